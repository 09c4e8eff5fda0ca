/*
 * Runs a modal file list inside the view: RunFilePicker lists a directory, then draws and handles
 * events until an entry is opened, the user cancels or the program quits. The key, press and wheel
 * handlers change the same FilePicker and may push the mark past the list's ends, so Clamp follows
 * such a change before the mark is drawn or opened. Entering a directory or changing the file type
 * reads the disk again through PickerOpenDirectory. The path reaches the caller in `chosen`, which
 * counts only with an Open result.
 */
#include "shell/file_picker.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "menu/text.h"
#include "base/virtual_keys.h"
#include "shell/present.h"
#include "shell/window_proc.h"
#include "menu/workbench.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kPickerMarkBackground = 0x00203870;
constexpr uint32_t kPickerDirectoryColour = 0x00FFFF00;
constexpr int kWheelStep = 3;

bool LessIgnoringCase(const PickerEntry& a, const PickerEntry& b) {
  return std::lexicographical_compare(
      a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
      [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

// Brings the mark into the list, then scrolls just far enough to show it: with 10 rows from entry
// 0, a mark at 12 gives top 3. An empty list ends with both at 0.
void Clamp(FilePicker& picker, int visibleRows) {
  const int count = int(picker.entries.size());
  picker.selected = std::clamp(picker.selected, 0, std::max(count - 1, 0));
  if (picker.selected < picker.top) picker.top = picker.selected;
  if (picker.selected >= picker.top + visibleRows) picker.top = picker.selected - visibleRows + 1;
  picker.top = std::clamp(picker.top, 0, std::max(count - visibleRows, 0));
}

// Opens the marked entry: a directory is entered, a file is the result.
PickerResult Activate(FilePicker& picker, std::string& chosen) {
  if (picker.entries.empty()) return PickerResult::Continue;
  // `entry` refers into a list that PickerOpenDirectory clears, so the branches pass freshly built
  // strings and return without touching it again.
  const PickerEntry& entry = picker.entries[size_t(picker.selected)];
  const fs::path here(picker.directory);
  if (entry.name == "..") {
    // Passing the name of the directory being left puts the mark on it in the parent's list.
    PickerOpenDirectory(picker, here.parent_path().string(), here.filename().string());
    return PickerResult::Continue;
  }
  if (entry.directory) {
    PickerOpenDirectory(picker, (here / entry.name).string(), "");
    return PickerResult::Continue;
  }
  chosen = (here / entry.name).string();
  return PickerResult::Open;
}

void NextFilter(FilePicker& picker, int step) {
  const int count = int(picker.filters.size());
  if (count == 0) return;
  // Adding `count` keeps the result from going negative: a step of -1 from 0 with 3 types gives
  // (-1 + 3) % 3 = 2.
  picker.filter = ((picker.filter + step) % count + count) % count;
  // Copied before the list is rebuilt; if the new type hides that file, the mark falls back to the
  // first entry.
  const std::string keep =
      picker.entries.empty() ? "" : picker.entries[size_t(picker.selected)].name;
  PickerOpenDirectory(picker, picker.directory, keep);
}

// The next entry after the mark whose name starts with `letter`, wrapping around.
void JumpToLetter(FilePicker& picker, int letter) {
  const int count = int(picker.entries.size());
  // The last step comes back to the marked entry, so pressing a letter repeatedly walks through
  // its names. `letter` must be upper case.
  for (int step = 1; step <= count; ++step) {
    const int i = (picker.selected + step) % count;
    const std::string& name = picker.entries[size_t(i)].name;
    if (!name.empty() && std::toupper(static_cast<unsigned char>(name[0])) == letter) {
      picker.selected = i;
      return;
    }
  }
}

void FillRect(uint32_t* view, int width, int height, int x0, int y0, int x1, int y1,
              uint32_t colour) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  for (int y = y0; y < y1; ++y) std::fill(view + size_t(y) * width + x0, view + size_t(y) * width + x1, colour);
}

// One line of text cut to the view's width (the text drawing does not clip on the right).
void DrawLine(uint32_t* view, int width, int height, int x, int y, const std::string& text,
              uint32_t colour) {
  const int room = (width - x) / 8;
  if (room <= 0 || text.empty() || y + 16 > height) return;
  // Works on a copy, since bytes are replaced: a zero would end the text early, and a UTF-8
  // character of two bytes shows as two question marks.
  std::string line = text.substr(0, size_t(room));
  for (char& c : line)
    if (c == '\0' || c == '\x01' || static_cast<unsigned char>(c) > 126) c = '?';
  DrawText(view, width, height, x, y, line.c_str(), colour);
}

}  // namespace

// Compares the end of the name, ignoring case, with each part from its first dot on. With
// "*.jpg;*.png", "a.PNG" matches the second part; ".png" alone fails, as something must precede
// the extension.
bool MatchesFilter(const std::string& name, const char* pattern) {
  if (std::strcmp(pattern, "*.*") == 0) return true;
  // Several patterns are separated by ';'; each is "*" and an extension.
  for (const char* part = pattern; *part; ) {
    const char* stop = std::strchr(part, ';');
    const size_t length = stop ? size_t(stop - part) : std::strlen(part);
    const char* ext = static_cast<const char*>(std::memchr(part, '.', length));
    const size_t n = ext ? length - size_t(ext - part) : 0;
    bool same = ext && name.size() > n;
    for (size_t i = 0; same && i < n; ++i)
      same = std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) ==
             std::tolower(static_cast<unsigned char>(ext[i]));
    if (same) return true;
    part += length + (stop ? 1 : 0);
  }
  return false;
}

void PickerOpenDirectory(FilePicker& picker, const std::string& directory,
                         const std::string& select) {
  std::error_code error;
  // `directory` may be picker.directory itself, so it is resolved into `dir` before that field is
  // overwritten.
  fs::path dir = fs::absolute(directory.empty() ? "." : directory, error).lexically_normal();
  // Normalising "/a/b/.." leaves "/a/", whose file name is empty. Without cutting the slash, the
  // parent of "/a/" would be "/a" again and going up would stay in place.
  if (dir.has_filename() == false && dir != dir.root_path()) dir = dir.parent_path();
  picker.directory = dir.string();
  picker.entries.clear();
  if (dir != dir.root_path()) picker.entries.push_back({"..", true});

  std::vector<PickerEntry> directories, files;
  const char* pattern =
      picker.filters.empty() ? "*.*" : picker.filters[size_t(picker.filter)].pattern;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden files stay hidden
    // Kept apart from `error`, which ends the loop: an entry whose type cannot be read is treated
    // as a file and the listing goes on.
    std::error_code typeError;
    if (it->is_directory(typeError))
      directories.push_back({name, true});
    else if (MatchesFilter(name, pattern))
      files.push_back({name, false});
  }
  std::sort(directories.begin(), directories.end(), LessIgnoringCase);
  std::sort(files.begin(), files.end(), LessIgnoringCase);
  picker.entries.insert(picker.entries.end(), directories.begin(), directories.end());
  picker.entries.insert(picker.entries.end(), files.begin(), files.end());

  picker.selected = 0;
  picker.top = 0;
  for (size_t i = 0; i < picker.entries.size(); ++i)
    if (picker.entries[i].name == select) picker.selected = int(i);
}

int PickerVisibleRows(int viewHeight) {
  // The 28 pixels below the list leave room for the help line. At least one row is reported, so
  // paging still moves the mark in a tiny view.
  return std::max((viewHeight - kPickerListTop - 28) / kPickerRowHeight, 1);
}

PickerResult PickerKey(FilePicker& picker, int key, int visibleRows, std::string& chosen) {
  PickerResult result = PickerResult::Continue;
  switch (key) {
    case KeyEscape: return PickerResult::Cancel;
    case KeyReturn: result = Activate(picker, chosen); break;
    case KeyUp: --picker.selected; break;
    case KeyDown: ++picker.selected; break;
    case KeyPageUp: picker.selected -= visibleRows; break;
    case KeyPageDown: picker.selected += visibleRows; break;
    case KeyHome: picker.selected = 0; break;
    case KeyEnd: picker.selected = int(picker.entries.size()) - 1; break;
    case KeyTab:
    case KeyRight: NextFilter(picker, 1); break;
    case KeyLeft: NextFilter(picker, -1); break;
    case KeyBackspace:
      // The root has no ".." entry, so Backspace does nothing there.
      if (!picker.entries.empty() && picker.entries[0].name == "..") {
        picker.selected = 0;
        result = Activate(picker, chosen);
      }
      break;
    default:
      if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) JumpToLetter(picker, key);
      break;
  }
  Clamp(picker, visibleRows);
  return result;
}

PickerResult PickerPress(FilePicker& picker, int x, int y, int visibleRows, std::string& chosen) {
  if (y >= kPickerListTop - 28 && y < kPickerListTop - 8) {  // the file-type line
    NextFilter(picker, 1);
    Clamp(picker, visibleRows);
    return PickerResult::Continue;
  }
  // Without this test a press just above the list would count as row 0, as integer division rounds
  // towards zero.
  if (y < kPickerListTop) return PickerResult::Continue;
  const int row = (y - kPickerListTop) / kPickerRowHeight;
  const int index = picker.top + row;
  if (row >= visibleRows || index >= int(picker.entries.size())) return PickerResult::Continue;
  // The first press marks an entry and a press on the marked one opens it, however much time lies
  // between.
  if (index != picker.selected) {
    picker.selected = index;
    Clamp(picker, visibleRows);
    return PickerResult::Continue;
  }
  PickerResult result = Activate(picker, chosen);
  Clamp(picker, visibleRows);
  return result;
}

void PickerWheel(FilePicker& picker, int wheel, int visibleRows) {
  // A wheel value of 240 moves the mark 240 / 120 x 3 = 6 entries up; values below 120 in size
  // move nothing.
  picker.selected -= wheel / 120 * kWheelStep;
  Clamp(picker, visibleRows);
}

void DrawFilePicker(const FilePicker& picker, uint32_t* view, int width, int height) {
  if (!view || width <= 0 || height <= 0) return;
  std::fill(view, view + size_t(width) * height, 0u);
  DrawLine(view, width, height, 8, 4, "Open  " + picker.directory, kTextWhite);
  if (!picker.filters.empty())
    DrawLine(view, width, height, 8, kPickerListTop - 26,
             std::string("Files of type: ") + picker.filters[size_t(picker.filter)].label,
             kTextWhite);
  const int rows = PickerVisibleRows(height);
  for (int row = 0; row < rows; ++row) {
    const int index = picker.top + row;
    if (index >= int(picker.entries.size())) break;
    const PickerEntry& entry = picker.entries[size_t(index)];
    const int y = kPickerListTop + row * kPickerRowHeight;
    if (index == picker.selected) {
      FillRect(view, width, height, 4, y - 1, width - 4, y + kPickerRowHeight - 1,
               kPickerMarkBackground);
      DrawFrame(view, width, height, 4, y - 1, width - 5, y + kPickerRowHeight - 2, kBoxGreen,
                width, height);
    }
    DrawLine(view, width, height, 12, y, entry.directory ? entry.name + "/" : entry.name,
             entry.directory ? kPickerDirectoryColour : kTextWhite);
  }
  DrawLine(view, width, height, 8, height - 22,
           "Enter: open   Backspace: up   Tab: file type   Esc: cancel", kTextWhite);
}

bool RunFilePicker(Workbench& wb, std::span<const FileFilter> filters, const std::string& lastPath,
                   std::string& chosen) {
  const Platform& platform = wb.shell.platform;
  if (!platform.pollEvent) return false;
  FilePicker picker;
  picker.filters = filters;
  const fs::path last(lastPath);
  // Show the file type of the file chosen last, so that it is listed and marked again.
  if (!lastPath.empty()) {
    for (size_t i = 0; i < filters.size(); ++i) {
      if (MatchesFilter(last.filename().string(), filters[i].pattern)) {
        picker.filter = int(i);
        break;
      }
    }
  }
  // A last path without a directory part gives an empty string here, which PickerOpenDirectory
  // reads as ".".
  PickerOpenDirectory(picker, lastPath.empty() ? "." : last.parent_path().string(),
                      last.filename().string());

  PickerResult result = PickerResult::Continue;
  bool redraw = true;
  while (result == PickerResult::Continue && !wb.shell.quitPosted) {
    const Layout& l = wb.layout;
    const int rows = PickerVisibleRows(l.viewHeight);
    // Looked up again on every pass, since Size events are handled inside this loop. A buffer too
    // small for the layout gives null, and drawing is skipped.
    uint32_t* view = wb.view.viewBuffer.size() >= size_t(l.viewWidth) * l.viewHeight
                         ? wb.view.viewBuffer.data()
                         : nullptr;
    if (redraw) {
      // Needed before drawing, as the row count may have changed and the first listing has not yet
      // been scrolled to its mark.
      Clamp(picker, rows);
      DrawFilePicker(picker, view, l.viewWidth, l.viewHeight);
      Present(wb);
      redraw = false;
    }
    WindowEvent event;
    if (!platform.pollEvent(event)) {
      if (platform.sleep) platform.sleep(8);
      continue;
    }
    redraw = true;
    switch (event.type) {
      case EventType::KeyDown: result = PickerKey(picker, event.key, rows, chosen); break;
      case EventType::LeftDown:
        result = PickerPress(picker, event.x, event.y - kViewTop, rows, chosen);
        break;
      case EventType::Wheel: PickerWheel(picker, event.wheel, rows); break;
      // A dropped file is taken whatever the current file type; an empty path keeps the picker
      // open.
      case EventType::DropFile:
        chosen = event.path;
        result = event.path.empty() ? PickerResult::Continue : PickerResult::Open;
        break;
      case EventType::Paint:
      case EventType::Size:
      case EventType::Destroy: WindowProc(wb, event); break;
      default: redraw = false; break;
    }
  }
  // The picker's picture must not stay in the view until the next frame replaces it.
  const size_t n = size_t(wb.layout.viewWidth) * wb.layout.viewHeight;
  std::fill_n(wb.view.viewBuffer.begin(), std::min(n, wb.view.viewBuffer.size()), 0u);
  // A quit with nothing chosen leaves `result` at Continue, so the caller gets false.
  return result == PickerResult::Open;
}
