#include "menu/subsystem_calls.h"

#include <chrono>

#include "files/texture_image.h"
#include "menu/menu_panel.h"
#include "menu/status.h"
#include "shell/workbench.h"
#include "surface/tex_coords.h"
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

ObjectLoadHooks MenuLoadHooks(Workbench& wb) {
  ObjectLoadHooks hooks;
  hooks.mesh = CommandHooks(wb);
  // The element numbers of the old object mean nothing for the new one.
  hooks.resetEditState = [&wb] {
    wb.interaction.selectedElement = -1;
    wb.interaction.currentParticle = -1;
  };
  hooks.redraw = [&wb] {
    DrawStatistics(wb);
    DrawMenu(wb, MenuDrawMode::Normal, true);
  };
  return hooks;
}

void ReloadFileObject(Workbench& wb) { LoadObject(wb, 'f', MenuLoadHooks(wb)); }
void ReplaceObject(Workbench& wb) { LoadObject(wb, 'r', MenuLoadHooks(wb)); }
void LoadObjectFromImage(Workbench& wb, bool join) {
  LoadObject(wb, join ? 'm' : 'n', MenuLoadHooks(wb));
}

// Parts of the program that are not built yet: their steps do nothing for now.
void RebuildSplineObject(Workbench&) {}
void DrawSquareEditorIfAny(Workbench&) {}
void RebuildWave(Workbench&) {}
void FinishSketch(Workbench&) {}
void WriteBackDraggedPoint(Workbench&) {}
void WriteBackSplinePoint(Workbench&) {}
void WheelEdit(Workbench&, int, int, int) {}

void LoadTextureFromImage(Workbench& wb) {
  if (!wb.files.textureFileImage.empty()) LoadTextureFile(wb.pictures, wb.files.textureFileImage);
}

MeshHooks CommandHooks(Workbench& wb) {
  MeshHooks hooks = ProgressHooks(wb);
  hooks.textureCoordinates = TexCoordHook(wb.pictures, wb.menu);
  return hooks;
}

uint32_t CycleCounterBytes(Workbench& wb) {
  if (wb.commandSettings.cycleCounter) return wb.commandSettings.cycleCounter();
#if defined(__x86_64__) || defined(__i386__)
  return uint32_t(__rdtsc());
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
