#include "menu/subsystem_calls.h"

#include <chrono>

#include "files/texture_image.h"
#include "menu/commands_shadows.h"
#include "menu/menu_panel.h"
#include "menu/status.h"
#include "menu/status_notice.h"
#include "render/part_edit.h"
#include "render/procedural_steps.h"
#include "menu/workbench.h"
#include "surface/tex_coords.h"
#include "menu/frame_settings.h"

ObjectLoadHooks MenuLoadHooks(Workbench& wb) {
  ObjectLoadHooks hooks;
  hooks.mesh = CommandHooks(wb);
  // The element numbers of the old object mean nothing for the new one.
  hooks.resetEditState = [&wb] {
    wb.interaction.selectedElement = -1;
    wb.interaction.currentParticle = -1;
  };
  hooks.rebuildShadows = [&wb] { RebuildRpShadows(wb); };
  hooks.redraw = [&wb] {
    DrawStatistics(wb);
    DrawMenu(wb, MenuDrawMode::Normal, true);
  };
  return hooks;
}

void ReloadFileObject(Workbench& wb) { LoadObject(wb, 'f', MenuLoadHooks(wb)); }
void ReplaceObject(Workbench& wb) { LoadObject(wb, 'r', MenuLoadHooks(wb)); }
LoadResult LoadObjectFromImage(Workbench& wb, bool join) {
  const LoadResult result = LoadObject(wb, join ? 'm' : 'n', MenuLoadHooks(wb));
  if (result.refused) ShowNotice(wb, "File read error: " + result.failure);
  return result;
}

namespace {

// The pipe or wall of the control list as `settings` see it.
void BuildSplineFrom(Workbench& wb, const SplineSettings& settings) {
  UpdateSplineEditor(wb.spline, settings);
  // A drag rebuilds on every move: only texture coordinates, no progress texts.
  MeshHooks hooks;
  hooks.textureCoordinates = TexCoordHook(wb.pictures, wb.menu[ItemTextureMapping]);
  BuildSplineObject(wb.mesh, wb.spline, settings, hooks);
}

bool SplineObjectShown(const Workbench& wb) {
  constexpr uint8_t kSplinePipe = 2, kSplineWall = 3;
  return wb.menu[ItemSplineObject] == kSplinePipe || wb.menu[ItemSplineObject] == kSplineWall;
}

}  // namespace

void RebuildSplineObject(Workbench& wb) {
  if (SplineObjectShown(wb)) BuildSplineFrom(wb, CurrentSplineSettings(FrameStateOf(wb)));
}

void RebuildWave(Workbench& wb) {
  wb.currentWave = BuildWavImage(CurrentViewPicture(wb.layout, wb.view), kWaveExponentPicture, CurrentWaveTone(wb.layout));
}

void WriteBackDraggedPoint(Workbench& wb) {
  const InteractionState& in = wb.interaction;
  // Only a press that picked a control point moves one; a drag elsewhere (the panel, the view
  // background) leaves the points alone.
  const uint8_t deformation = wb.menu[ItemChooseDeformation];
  if (!in.controlPointPicked) return;
  if (deformation == 0) {
    if (wb.menu[ItemSelectBezierObject] != 0)
      WriteBackControlPoint(wb.bezier, in.pickedControlPoint, CurrentBezierView(FrameStateOf(wb)),
                            wb.viewState.zoom);
    return;
  }
  // A deformation control: the spline cage keeps the live cage; a lattice point keeps where it
  // was dropped (the frame has already moved its copy by the drag).
  EditControls& e = wb.editControls;
  const uint16_t k = in.pickedControlPoint;
  if (deformation == 3) {
    if (k < 4 && e.cageFitted) std::copy_n(e.cageLive, 4, e.cageCommitted);
    return;
  }
  if ((deformation != 1 && deformation != 2) || k >= kLatticePointCount) return;
  if (deformation == 2 && wb.menu[ItemSelectBezierObject] != 0) return;
  if (wb.bezier.points.size() < size_t(kLatticeFirstPoint + kLatticePointCount)) return;
  const Vec3 drag{float(in.leftDragCurrent[0] - in.leftDragPress[0]),
                  float(in.leftDragCurrent[1] - in.leftDragPress[1]), 0.0f};
  Vec3& point = wb.bezier.points[size_t(kLatticeFirstPoint + k)];
  if (deformation == 1 && e.lastSize != 0)
    point = point + drag * (1 / e.lastSize);
  else if (deformation == 2)
    point = point + transformVector(inverseViewRotation(wb.viewState.scaledViewRotation, wb.viewState.zoom), drag);
}

void WriteBackSplinePoint(Workbench& wb) {
  SplineSettings settings = CurrentSplineSettings(FrameStateOf(wb));
  WriteBackSplinePoint(wb.spline, settings.dragElement, settings, wb.viewState.zoom);
  // The point now sits where it was dropped; the object follows without the drag.
  settings.dragElement = -1;
  if (SplineObjectShown(wb))
    BuildSplineFrom(wb, settings);
  else if (wb.mesh.vertexCount > 0)
    TexCoordHook(wb.pictures, wb.menu[ItemTextureMapping])(wb.mesh);
}

void DrawSquareEditorIfAny(Workbench& wb) {
  RedrawSquareEditor(wb.menuPanel, wb.layout, wb.editControls);
}

void LoadTextureFromImage(Workbench& wb) {
  if (!wb.files.textureFileImage.empty()) LoadTextureFile(wb.pictures, wb.files.textureFileImage);
}

MeshHooks CommandHooks(Workbench& wb) {
  MeshHooks hooks = ProgressHooks(wb);
  hooks.textureCoordinates = TexCoordHook(wb.pictures, wb.menu[ItemTextureMapping]);
  return hooks;
}

uint32_t CycleCounterBytes(Workbench& wb) {
  if (wb.commandSettings.cycleCounter) return wb.commandSettings.cycleCounter();
#if defined(__x86_64__) || defined(__i386__)
  return uint32_t(__builtin_ia32_rdtsc());  // the time-stamp counter, without the intrinsics header
#else
  return uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

MergeSettings MenuMergeSettings(const Workbench& wb) {
  MergeSettings settings = mergeSettingsFromStates(
      wb.menu[ItemFactorTolerance], wb.menu[ItemFactorDisplacement], wb.menu[ItemZCoordinateChunkCare]);
  for (int i = 0; i < 4; ++i) settings.area[i] = wb.layout.areaRect[i];
  return settings;
}
