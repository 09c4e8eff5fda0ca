// The open-file picker, drawn by the program itself in the view: a directory listing filtered
// by the dialog's file types, worked with the keyboard, the mouse and the wheel. Enter (or a
// click on the marked entry) opens, Escape cancels.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "shell/open_file.h"

struct Workbench;

struct PickerEntry {
  std::string name;
  bool directory = false;
};

struct FilePicker {
  std::span<const FileFilter> filters;
  int filter = 0;                      // index into filters
  std::string directory;               // absolute
  std::vector<PickerEntry> entries;    // "..", then directories, then matching files
  int selected = 0;
  int top = 0;                         // first entry shown
};

enum class PickerResult { Continue, Open, Cancel };

// Picker geometry in view pixels: the entry list starts at kPickerListTop, one entry per
// kPickerRowHeight rows.
constexpr int kPickerListTop = 56;
constexpr int kPickerRowHeight = 18;

// True when `name` fits the filter pattern "*.ext" (letter case ignored) or "*.*" (anything).
bool MatchesFilter(const std::string& name, const char* pattern);

// Lists `directory` with the current filter and marks the entry named `select` (or the first).
// An unreadable directory lists only "..".
void PickerOpenDirectory(FilePicker& picker, const std::string& directory,
                         const std::string& select);

// How many entries fit in a view of `viewHeight` rows (at least 1).
int PickerVisibleRows(int viewHeight);

// A key: arrows, page keys, Home/End and letters move the mark, Tab or Left/Right change the
// file type, Backspace goes up, Enter opens the marked entry, Escape cancels. Open gives the
// chosen file's path in `chosen`.
PickerResult PickerKey(FilePicker& picker, int key, int visibleRows, std::string& chosen);

// A left press at view point (x, y): on an entry marks it, and on the marked entry opens it;
// on the file-type line changes the type.
PickerResult PickerPress(FilePicker& picker, int x, int y, int visibleRows, std::string& chosen);

// The wheel (+-120 per notch) moves the mark three entries per notch.
void PickerWheel(FilePicker& picker, int wheel, int visibleRows);

// Draws the picker over the whole view (row length and width `width`, `height` rows).
void DrawFilePicker(const FilePicker& picker, uint32_t* view, int width, int height);

// Shows the picker in the window until the user opens a file or cancels; starts in the
// directory of `lastPath` with that file marked under the first file type that lists it, or in
// the current directory with the first file type. A closed window
// or a missing event source counts as a cancel. Returns true with the path in `chosen`.
bool RunFilePicker(Workbench& wb, std::span<const FileFilter> filters, const std::string& lastPath,
                   std::string& chosen);
