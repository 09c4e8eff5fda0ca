// A short message in the status strip ("Saved objectC.ply, 14.4 KB", "Undone: merge vertices")
// that stands in place of the display-mode text for a few seconds.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

struct Workbench;

struct StatusNotice {
  std::string text;
  std::chrono::steady_clock::time_point until{};
};

// Shows `text` in the status strip at once and keeps it there for the next few seconds of
// frames, after which the display-mode text comes back.
void ShowNotice(Workbench& wb, const std::string& text);

// The notice to show now, or nullptr once it has run out.
const char* CurrentNotice(const Workbench& wb);

// Says in the status strip how a save went: "Saved objectC.ply, 14.4 KB", or
// "Save failed: objectC.ply: <reason>".
void ReportSave(Workbench& wb, const std::string& name, bool written, size_t bytes,
                const std::string& failure);

// "512 bytes", "14.4 KB", "3.2 MB" (1 KB = 1024 bytes).
std::string FormatFileSize(size_t bytes);
