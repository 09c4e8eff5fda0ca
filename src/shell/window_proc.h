// The window procedure: every window event goes through here, one per main-loop iteration.
#pragma once

#include "base/platform.h"

struct Workbench;

// Handles paint, size and destroy here and passes input events to the window input handlers.
void WindowProc(Workbench& wb, const WindowEvent& event);

// A new client size: the layout is computed for (width, height + 30), each raised to at least
// 640 x 440, and the view buffers are allocated again for it. The menu panel, zoom and the
// selection mask stay as they are.
void HandleSize(Workbench& wb, int clientWidth, int clientHeight);

// Asks the main loop to end with `exitCode` once the current event has been handled.
void PostQuit(Workbench& wb, int exitCode);
