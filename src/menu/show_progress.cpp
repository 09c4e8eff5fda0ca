/*
 * Writes one line of text into the status bar pixels, either at once with a repaint or as part of
 * a frame. Command results and their countdown live in the menu UI state, where the per-frame
 * function picks them up.
 */
#include <algorithm>

#include "menu/menu_items.h"
#include "menu/menu_panel.h"
#include "menu/status.h"
#include "menu/status_notice.h"
#include "menu/text.h"
#include "mesh/mesh.h"
#include "render/render_frame.h"
#include "menu/workbench.h"

namespace {

void WriteStatusLine(Workbench& wb, const char* text) {
  std::fill(wb.statusBar.begin(), wb.statusBar.end(), 0u);
  DrawText(wb.statusBar.data(), kStatusBarWidth, kStatusBarHeight, 1, 1, text, kTextWhite,
           wb.menuUi.metrics);
}

}  // namespace

void ShowProgress(Workbench& wb, const char* text) {
  WriteStatusLine(wb, text);
  Repaint(wb);
}

// The first source that applies wins: a command result, a running notice, the hovered item's key
// text, then the display mode.
void ShowDisplayModeText(Workbench& wb) {
  MenuUi& ui = wb.menuUi;
  if (ui.resultFrames > 0) {
    // Counts calls, not time: 300 calls after ShowResult use up the text.
    --ui.resultFrames;
    WriteStatusLine(wb, ui.resultText.c_str());
    return;
  }
  if (const char* notice = CurrentNotice(wb)) {
    WriteStatusLine(wb, notice);
  } else if (ui.hoverItem != 0) {
    WriteStatusLine(wb, ItemKeyText(ui.hoverItem).c_str());
  } else {
    WriteStatusLine(wb, DisplayModeStatusText(wb.menu[ItemDisplayingModel]));
  }
}

void ShowResult(Workbench& wb, const std::string& text) {
  wb.menuUi.resultText = text;
  wb.menuUi.resultFrames = kResultFrames;
  ShowProgress(wb, text.c_str());
}

std::string CountOf(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

MeshHooks ProgressHooks(Workbench& wb) {
  MeshHooks hooks;
  // The hook holds a reference, so the workbench must outlive it.
  hooks.progress = [&wb](const char* text) { ShowProgress(wb, text); };
  return hooks;
}
