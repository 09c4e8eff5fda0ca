#include "shell/window_input.h"

#include "menu/virtual_keys.h"
#include "shell/open_file.h"
#include "shell/window_proc.h"
#include "shell/workbench.h"

void HandleKeyDown(Workbench& wb, const WindowEvent& event) {
  switch (event.key) {
    case 'N': OpenNewObject(wb); break;
    case KeyEscape: PostQuit(wb, 0); break;
    default: break;
  }
}

void HandleLeftDown(Workbench&, const WindowEvent&) {}
void HandleLeftUp(Workbench&, const WindowEvent&) {}
void HandleRightDown(Workbench&, const WindowEvent&) {}
void HandleRightUp(Workbench&, const WindowEvent&) {}
void HandleMouseMove(Workbench&, const WindowEvent&) {}
void HandleWheel(Workbench&, const WindowEvent&) {}

void HandleDroppedFile(Workbench& wb, const WindowEvent& event) {
  if (event.path.empty()) return;
  wb.shell.pendingOpenPath = event.path;
  OpenNewObject(wb);
}

void OpenNewObject(Workbench& wb) {
  OpenAndReadFile(wb, FileDialog::Objects);
}
