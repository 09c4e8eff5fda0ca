/*
 * Copies menu states into the plain records that the turning, editing and drawing steps read.
 * FrameSettingsOf includes the result of PartEditSettingsOf, and FrameStateOf joins those settings
 * with references to the workbench's own pieces. An item that a drawing step needs must be copied
 * here, since those steps do not see the menu.
 */
#include "menu/frame_settings.h"

#include "menu/workbench.h"

ViewTurnSettings ViewTurnSettingsOf(const MenuStates& menu) {
  constexpr uint8_t kAxleCustom = 3, kRun = 1, kEditOff = 0, kSplineOff = 0;
  ViewTurnSettings turn;
  // Either condition is enough: a spline object follows the drag whatever the rotary axle is set
  // to.
  turn.followDrag = menu[ItemSplineObject] != kSplineOff || menu[ItemRotaryAxle] == kAxleCustom;
  // Both conditions must hold, so editing the mesh stops the turning even while the run item stays
  // on.
  turn.turning = menu[ItemRunStop] == kRun && menu[ItemEditMesh] == kEditOff;
  turn.rotaryAxle = menu[ItemRotaryAxle];
  return turn;
}

PartEditSettings PartEditSettingsOf(const MenuStates& menu) {
  PartEditSettings s;
  s.choosePartToEdit = menu[ItemChoosePartToEdit];
  s.chooseDeformation = menu[ItemChooseDeformation];
  s.factorTolerance = menu[ItemFactorTolerance];
  s.factorDisplacement = menu[ItemFactorDisplacement];
  s.editMesh = menu[ItemEditMesh];
  s.stickedEdit = menu[ItemStickedEdit];
  s.selectBezierObject = menu[ItemSelectBezierObject];
  s.setTesselateArea = menu[ItemSetTesselateArea];
  return s;
}

FrameSettings FrameSettingsOf(const MenuStates& menu) {
  FrameSettings s;
  s.displayingModel = menu[ItemDisplayingModel];
  s.backfaceCulling = menu[ItemBackfaceCulling];
  s.smallTextureMode = menu[ItemSmallTextureMode];
  s.textureMapping = menu[ItemTextureMapping];
  s.textureContent = menu[ItemTextureContent];
  s.displayShadow = menu[ItemDisplayShadow];
  s.showRPShadows = menu[ItemShowRPShadows];
  s.displayRPBumps = menu[ItemDisplayRPBumps];
  s.motionBlur = menu[ItemMotionBlur];
  s.splineObject = menu[ItemSplineObject];
  s.selectCurveType = menu[ItemSelectCurveType];
  s.editBezierObject = menu[ItemEditBezierObject];
  s.makeSpheresAnimation = menu[ItemMakeSpheresAnimation];
  s.shatterEffect = menu[ItemShatterEffect];
  s.morph = menu[ItemMorph];
  s.drawNormalVectors = menu[ItemDrawNormalVectors];
  s.drawValenceEdges = menu[ItemDrawValenceEdges];
  s.markIntersectedEdges = menu[ItemMarkIntersectedEdges];
  s.chunkOrTriangle = menu[ItemChunkOrTriangle];
  s.showChunks = menu[ItemShowChunks];
  s.showOctalTree = menu[ItemShowOctalTree];
  // The edit steps get their values through the same function, so both records agree on one menu.
  s.edit = PartEditSettingsOf(menu);
  return s;
}

FrameState FrameStateOf(Workbench& wb) {
  // The values are matched to FrameState's members by position, so their order here must follow
  // its declaration. The settings are built from the menu at this moment: a later menu change
  // needs a new FrameState, while changes to the referenced pieces show through.
  return FrameState{FrameSettingsOf(wb.menu), wb.mesh, wb.layout, wb.view, wb.viewState,
                    wb.pictures, wb.lights, wb.frameVertices, wb.perPixel, wb.shadows,
                    wb.furNoise, wb.randomSeed, wb.joinedPart, wb.interaction, wb.editControls,
                    wb.bezier, wb.spline, wb.spheres, wb.animation, wb.currentWave, wb.menuPanel,
                    wb.commandSettings.splineDeformation, wb.commandSettings.submitDeformation};
}
