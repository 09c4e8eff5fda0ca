/*
 * Keeps one timed message in the workbench and words the outcome of a save through it. Showing a
 * message stores its text and deadline, and later frames ask for it until the deadline passes.
 */
#include "menu/status_notice.h"

#include <cstdio>

#include "menu/menu_panel.h"
#include "menu/status.h"
#include "menu/workbench.h"

namespace {

constexpr auto kNoticeTime = std::chrono::milliseconds(3000);

}  // namespace

void ShowNotice(Workbench& wb, const std::string& text) {
  wb.notice.text = text;
  wb.notice.until = std::chrono::steady_clock::now() + kNoticeTime;
  wb.menuUi.resultFrames = 0;  // the newer message wins over a command's result line
  ShowProgress(wb, wb.notice.text.c_str());
}

// The pointer leads into the stored text, so it holds only until the next ShowNotice. Expired text
// is not erased, just no longer returned.
const char* CurrentNotice(const Workbench& wb) {
  if (wb.notice.text.empty() || std::chrono::steady_clock::now() >= wb.notice.until) return nullptr;
  return wb.notice.text.c_str();
}

// The unit is chosen before rounding: 1536 bytes give "1.5 KB", while 1048575 bytes still count as
// KB and print "1024.0 KB".
std::string FormatFileSize(size_t bytes) {
  char text[32];
  if (bytes < 1024)
    std::snprintf(text, sizeof text, "%zu bytes", bytes);
  else if (bytes < 1024 * 1024)
    std::snprintf(text, sizeof text, "%.1f KB", double(bytes) / 1024.0);
  else
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
  return text;
}

void ReportSave(Workbench& wb, const std::string& name, bool written, size_t bytes,
                const std::string& failure) {
  if (written)
    ShowNotice(wb, "Saved " + name + ", " + FormatFileSize(bytes));
  else
    ShowNotice(wb, "Save failed: " + name + ": " +
                       (failure.empty() ? "the file could not be written" : failure));
}
