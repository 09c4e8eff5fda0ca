// F10: the whole window as a PNG file beside the saves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Workbench;

// The window as the paint handler puts it together: the view 30 rows down, the status strip
// at (1, 1), the menu panel right of the view; black where no picture lies. Width and height
// of the picture come back through the arguments.
std::vector<uint32_t> ComposeWindow(Workbench& wb, int& width, int& height);

// Writes the window picture as screenA.png, screenB.png, ... (the letter runs A to Y and starts
// again, like the save letter, but on its own) into the current directory and says so in the
// status strip, or says why it could not. Returns whether the file was written.
bool TakeScreenshot(Workbench& wb);
