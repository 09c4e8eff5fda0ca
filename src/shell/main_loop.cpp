#include "shell/main_loop.h"

#include "render/procedural_steps.h"
#include "shell/window_proc.h"
#include "shell/workbench.h"

bool ShouldSleep(const MenuStates& menu) {
  constexpr uint8_t kFull = 1, kOff = 0;
  return menu[ItemSetSpeed] != kFull && menu[ItemSelectBezierObject] == kOff &&
         menu[ItemEditMesh] == kOff && menu[ItemSplineObject] == kOff;
}

bool MainLoopIteration(Workbench& wb) {
  if (wb.menu[ItemSplineObject] != 0) SplineEditorStep(wb);
  FrameStep(wb);
  const Platform& platform = wb.shell.platform;
  if (ShouldSleep(wb.menu) && platform.sleep) platform.sleep(8);
  if (wb.shell.quitPosted) return false;
  WindowEvent event;
  if (platform.pollEvent && platform.pollEvent(event)) WindowProc(wb, event);
  return true;
}

int RunMainLoop(Workbench& wb) {
  while (MainLoopIteration(wb)) {
  }
  return wb.shell.exitCode;
}
