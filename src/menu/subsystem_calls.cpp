#include "menu/subsystem_calls.h"

#include <chrono>

#include "menu/status.h"
#include "shell/workbench.h"
#include "surface/tex_coords.h"
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

void ReloadFileObject(Workbench& wb) { (void)wb; }

void ReplaceObject(Workbench& wb) { (void)wb; }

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
