// The main loop: one frame per iteration, an 8 ms pause unless a full-speed mode is on, and at
// most one window event handled per iteration.
#pragma once

#include "menu/menu_states.h"

struct Workbench;

// True when the loop pauses 8 ms after a frame: "set speed" is "idle" and "select Bezier
// object", "edit mesh" and the spline item are all "off".
bool ShouldSleep(const MenuStates& menu);

// One iteration: frame, pause, and then either leaving on a posted quit (false) or handling at
// most one queued event (true).
bool MainLoopIteration(Workbench& wb);

// Runs iterations until the quit request is taken; returns its exit code.
int RunMainLoop(Workbench& wb);

// One iteration's picture work: clears the pick buffer, draws the frame, advances the rotation
// and presents the window.
void FrameStep(Workbench& wb);
