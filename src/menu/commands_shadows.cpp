/*
 * Passes item states, view size and vertex count from the workbench on to the shadow operations.
 * Switching on and rebuilding differ only in the mode given to SetRpShadows, so both size their
 * maps from the current view and mesh.
 */
#include "menu/commands_shadows.h"

#include "menu/workbench.h"
#include "surface/shadows.h"

void RandomizeShadowCommand(Workbench& wb, const DispatchSnapshot&) {
  RandomiseShadow(wb.shadows, wb.lights, wb.randomSeed);
}

void ShowRpShadowsCommand(Workbench& wb, const DispatchSnapshot&) {
  const RpShadowMode mode = wb.menu[ItemShowRPShadows] == 0 ? RpShadowMode::Off : RpShadowMode::On;
  SetRpShadows(wb.shadows, mode, wb.layout.viewWidth, wb.layout.viewHeight, wb.mesh.vertexCount);
}

void DisplayRpBumpsCommand(Workbench& wb, const DispatchSnapshot&) {
  SetRpBumps(wb.shadows, wb.menu[ItemDisplayRPBumps]);
}

void RebuildRpShadows(Workbench& wb) {
  SetRpShadows(wb.shadows, RpShadowMode::Rebuild, wb.layout.viewWidth, wb.layout.viewHeight,
               wb.mesh.vertexCount);
}
