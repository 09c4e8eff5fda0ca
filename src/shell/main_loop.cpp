#include "shell/main_loop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "render/procedural_steps.h"
#include "shell/present.h"
#include "shell/window_proc.h"
#include "menu/workbench.h"
#include "menu/frame_settings.h"

bool ShouldSleep(const MenuStates& menu) {
  constexpr uint8_t kFull = 1, kOff = 0;
  return menu[ItemSetSpeed] != kFull && menu[ItemSelectBezierObject] == kOff &&
         menu[ItemEditMesh] == kOff && menu[ItemSplineObject] == kOff;
}

bool MainLoopIteration(Workbench& wb) {
  if (wb.menu[ItemSplineObject] != 0) SplineEditorStep(FrameStateOf(wb));
  FrameStep(wb);
  // The frame's present runs on during the pause; nothing below may change the pictures before
  // it has ended.
  const Platform& platform = wb.shell.platform;
  if (ShouldSleep(wb.menu) && platform.sleep) platform.sleep(8);
  FinishPresent(wb);
  if (wb.shell.quitPosted) return false;
  WindowEvent event;
  if (platform.pollEvent && platform.pollEvent(event)) WindowProc(wb, event);
  return true;
}

namespace {

// The frame-rate readout for measuring (QUARNEL_FPS set in the environment): every 100 main
// loop iterations the rate of those frames goes to standard error, and at the end the rate over
// all frames after the first 10 (which include the start-up work).
struct FrameRateMeter {
  using Clock = std::chrono::steady_clock;
  bool on = std::getenv("QUARNEL_FPS") != nullptr;
  long frames = 0;
  Clock::time_point start, block;

  static double Rate(long frames, Clock::time_point since) {
    const double seconds = std::chrono::duration<double>(Clock::now() - since).count();
    return seconds > 0 ? double(frames) / seconds : 0.0;
  }
  void Frame() {
    if (!on) return;
    ++frames;
    if (frames == 10) start = block = Clock::now();
    if (frames > 10 && (frames - 10) % 100 == 0) {
      std::fprintf(stderr, "frames per second: %.1f\n", Rate(100, block));
      block = Clock::now();
    }
  }
  void Finish() const {
    if (on && frames > 10)
      std::fprintf(stderr, "frames per second over %ld frames: %.1f\n", frames - 10,
                   Rate(frames - 10, start));
  }
};

}  // namespace

int RunMainLoop(Workbench& wb) {
  FrameRateMeter meter;
  while (MainLoopIteration(wb)) meter.Frame();
  meter.Finish();
  return wb.shell.exitCode;
}
