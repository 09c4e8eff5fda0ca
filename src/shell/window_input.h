// What keys, mouse buttons, mouse movement, the wheel and dropped files do. Each handler takes
// the workbench and the event as the platform delivered it (client coordinates; the view starts
// 30 rows down).
#pragma once

#include <cstdint>

#include "base/platform.h"

struct Workbench;

void HandleKeyDown(Workbench& wb, const WindowEvent& event);
void HandleLeftDown(Workbench& wb, const WindowEvent& event);
void HandleLeftUp(Workbench& wb, const WindowEvent& event);
void HandleRightDown(Workbench& wb, const WindowEvent& event);
void HandleRightUp(Workbench& wb, const WindowEvent& event);
void HandleMouseMove(Workbench& wb, const WindowEvent& event);
void HandleWheel(Workbench& wb, const WindowEvent& event);

// A file dropped on the window opens like "open new", without the picker.
void HandleDroppedFile(Workbench& wb, const WindowEvent& event);

// Moves the 512 x 512 texture picture by -dx columns and -dy rows in place; the rows and
// columns uncovered at the edge keep their old texels (the right-button texture drag).
void ScrollTexture(uint32_t* texture, int dx, int dy);

// Fills in the calls the menu makes to the window layer: the repaint (Present) and the key
// handler (HandleKeyDown). Every workbench that shows a window or runs menu commands gets them.
void ConnectWindowCalls(Workbench& wb);

// "open new" (key N): the object picker (or the pending file), then the new object.
void OpenNewObject(Workbench& wb);
