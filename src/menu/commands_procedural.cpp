/*
 * Switches the object between the user's mesh and generated ones. For the Bezier, spline and
 * shatter items, state 0 brings the current object back through ReplaceObject and other states
 * build or start the effect. The items that change spline parameters rebuild the spline object at
 * once. The wave picture and the sound saves are made from the current view.
 */
#include "menu/commands_procedural.h"

#include "menu/menu_panel.h"
#include "menu/status.h"
#include "menu/subsystem_calls.h"
#include "mesh/mesh_ops.h"
#include "render/procedural_steps.h"
#include "shapes/animation.h"
#include "menu/workbench.h"
#include "menu/frame_settings.h"

namespace {

constexpr uint8_t kOff = 0, kOn = 1;
constexpr uint8_t kSplinePipe = 2, kSplineWall = 3;

}  // namespace

void SelectBezierObjectCommand(Workbench& wb, const DispatchSnapshot&) {
  ResetModes(wb, KeepBit(ItemSelectBezierObject) | KeepBit(ItemEditBezierObject), false);
  // The joined part described the old object, so it is forgotten both when a Bezier object is
  // chosen and when it is switched off.
  wb.joinedPart = {};
  const uint8_t object = wb.menu[ItemSelectBezierObject];
  if (object == kOff) {
    wb.interaction.selectedElement = -1;
    wb.interaction.pickedControlPoint = kNoControlPoint;
    wb.bezier.object = BezierOff;
    ReplaceObject(wb);
    return;
  }
  SetUpBezierObject(wb.bezier, object, wb.mesh);
  DrawStatistics(wb);
}

void SplineObjectCommand(Workbench& wb, const DispatchSnapshot&) {
  ResetModes(wb, KeepBit(ItemSplineObject), false);
  const uint8_t state = wb.menu[ItemSplineObject];
  if (state == kOff) {
    ReplaceObject(wb);
    DrawMenu(wb, MenuDrawMode::Normal, true);
    return;
  }
  if (state != kSplinePipe && state != kSplineWall) return;  // "edit" only shows the editor
  RebuildSplineObject(wb);
  DrawStatistics(wb);
  DrawMenu(wb, MenuDrawMode::Normal, true);
}

void SplineSegmentsCountCommand(Workbench& wb, const DispatchSnapshot&) {
  // The new count must be in wb.spline before the rebuild, which takes its settings from the
  // workbench.
  ApplySplineSegments(wb.spline, wb.menu[ItemSplineSegmentsCount]);
  RebuildSplineObject(wb);
}

void FactorToleranceCommand(Workbench& wb, const DispatchSnapshot&) {
  // The same menu value also serves TextureIntoObject, so without a spline object there is nothing
  // to rebuild.
  if (wb.menu[ItemSplineObject] != kOff) RebuildSplineObject(wb);
}

void ShatterEffectCommand(Workbench& wb, const DispatchSnapshot&) {
  if (wb.menu[ItemShatterEffect] == kOff) {
    ReplaceObject(wb);
    return;
  }
  // StartShatter needs the mesh intact, so it has to run before the release below.
  StartShatter(wb.mesh, wb.animation);
  releaseMesh(wb.mesh, kTagNotp);
  allocateMesh(wb.mesh, 0);
  recomputeMesh(wb.mesh, kTagFirs, CommandHooks(wb));
  DrawStatistics(wb);
}

void DrawWaveCommand(Workbench& wb, const DispatchSnapshot&) {
  // The old wave is freed in both states; only "on" makes a new one.
  std::vector<uint8_t>().swap(wb.currentWave);
  if (wb.menu[ItemDrawWave] == kOn) RebuildWave(wb);
}

// Returns the writer's result, which ProcessSave uses to decide whether to report a size or a
// failure.
bool SaveSound(Workbench& wb, bool module, const char* name) {
  const WavePicture picture = CurrentViewPicture(wb.layout, wb.view);
  const WaveTone tone = CurrentWaveTone(wb.layout);
  return module ? WriteMod(name, picture, tone) : WriteWav(name, picture, tone);
}
