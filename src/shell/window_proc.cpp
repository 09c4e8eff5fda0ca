/*
 * Routes each window event to one handler by its type; an event of type None does nothing.
 * Resizing recomputes the layout and then the view buffers, while quitting only records a flag and
 * an exit code in the workbench.
 */
#include "shell/window_proc.h"

#include "shell/present.h"
#include "shell/window_input.h"
#include "menu/workbench.h"

void WindowProc(Workbench& wb, const WindowEvent& event) {
  switch (event.type) {
    case EventType::Paint: PaintWindow(wb); break;
    case EventType::Size: HandleSize(wb, event.width, event.height); break;
    case EventType::Destroy: PostQuit(wb, 0); break;
    case EventType::KeyDown: HandleKeyDown(wb, event); break;
    case EventType::LeftDown: HandleLeftDown(wb, event); break;
    case EventType::LeftUp: HandleLeftUp(wb, event); break;
    case EventType::RightDown: HandleRightDown(wb, event); break;
    case EventType::RightUp: HandleRightUp(wb, event); break;
    case EventType::MouseMove: HandleMouseMove(wb, event); break;
    case EventType::Wheel: HandleWheel(wb, event); break;
    case EventType::DropFile: HandleDroppedFile(wb, event); break;
    case EventType::None: break;
  }
}

// A client area of 800 x 600 is laid out as 800 x 630.
void HandleSize(Workbench& wb, int clientWidth, int clientHeight) {
  // The layout rule counts the status strip into the height it is given.
  ComputeLayout(wb.layout, clientWidth, clientHeight + kViewTop);
  // Must follow ComputeLayout, since the buffers take their size from the layout just written.
  AllocateViewBuffers(wb.view, wb.layout);
}

void PostQuit(Workbench& wb, int exitCode) {
  wb.shell.quitPosted = true;
  wb.shell.exitCode = exitCode;
}
