// Starting the workbench.
#pragma once

#include <string>

struct Workbench;

// Exit code when the window cannot be opened.
constexpr int kNoWindowExitCode = 1;

// Runs the start-up sequence on `wb` (whose platform is already set): processor masks, layout
// from the screen size, menu panel, view buffers, the window, the first object (`firstFile`,
// or the picker when it is empty) and the picture set-up; then the main loop. Returns the exit
// code the loop ended with.
int StartUp(Workbench& wb, const std::string& firstFile);
