/*
 * Keeps a searchable list of menu items over the panel and runs the one the user chooses. The
 * state lives in the workbench: opening resets it, each accepted key changes the text or the mark,
 * and the panel is then redrawn and repainted. A change of text rebuilds the matches at once, so
 * the mark always refers to the current list. Choosing an item closes the search first, then
 * follows the path of a click through popup and dispatch.
 */
#include "menu/command_search.h"

#include <algorithm>
#include <cctype>

#include "menu/dispatch.h"
#include "menu/menu_items.h"
#include "menu/menu_panel.h"
#include "menu/text.h"
#include "menu/undo.h"
#include "base/virtual_keys.h"
#include "menu/workbench.h"

namespace {

std::string Lower(std::string text) {
  // The cast keeps characters above 127 from reaching tolower as negative values, which it does
  // not allow.
  for (char& c : text) c = char(std::tolower(uint8_t(c)));
  return text;
}

void Refilter(CommandSearch& search) {
  search.matches = MatchingItems(search.text);
  // Keeps the mark inside the new list: mark 5 with 3 matches becomes 2, and with no matches it
  // becomes 0.
  search.mark = std::clamp(search.mark, 0, std::max(int(search.matches.size()) - 1, 0));
}

}  // namespace

std::vector<int> MatchingItems(const std::string& text) {
  const std::string wanted = Lower(text);
  std::vector<int> items;
  for (int p = 0; p < kMenuItemCount; ++p) {
    const int item = MenuOrder[p];
    // An empty search text is found at position 0 of every label, so all items are listed.
    if (Lower(ItemLabel(item)).find(wanted) != std::string::npos) items.push_back(item);
  }
  return items;
}

void OpenCommandSearch(Workbench& wb) {
  CommandSearch& search = wb.search;
  // A popup waiting for its value is given up, as a click elsewhere in the panel would.
  wb.menuUi.selection = 0;
  search = CommandSearch{};
  search.open = true;
  Refilter(search);
  DrawCommandSearch(wb);
  Repaint(wb);
}

void CloseCommandSearch(Workbench& wb) {
  if (!wb.search.open) return;
  wb.search = CommandSearch{};
  DrawMenu(wb, MenuDrawMode::Normal, true);
  Repaint(wb);
}

void CommandSearchKey(Workbench& wb, int key) {
  CommandSearch& search = wb.search;
  if (!search.open) return;
  const int count = int(search.matches.size());
  if (key == KeyEscape) {
    CloseCommandSearch(wb);
    return;
  }
  if (key == KeyReturn) {
    if (count == 0) return;
    // The item number is copied first because closing resets the search and empties the matches.
    const int item = search.matches[size_t(search.mark)];
    CloseCommandSearch(wb);
    RunItemAsClick(wb, item);
    Repaint(wb);
    return;
  }
  if (key == KeyUp) {
    search.mark = std::max(search.mark - 1, 0);
  } else if (key == KeyDown) {
    search.mark = std::min(search.mark + 1, std::max(count - 1, 0));
  } else if (key == KeyBackspace) {
    if (!search.text.empty()) search.text.pop_back();
    // Deleting keeps the mark where it is, within the longer list, while typing sends it back to
    // the top.
    Refilter(search);
  } else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == KeySpace) {
    // At 40 characters further input is dropped, though the mark still returns to the first match.
    if (search.text.size() < 40) search.text.push_back(char(std::tolower(key)));
    search.mark = 0;
    Refilter(search);
  } else {
    return;
  }
  DrawCommandSearch(wb);
  Repaint(wb);
}

void DrawCommandSearch(Workbench& wb) {
  CommandSearch& search = wb.search;
  const MenuUi& ui = wb.menuUi;
  const int width = wb.layout.panelWidth, listHeight = ui.listHeight;
  if (width <= 0 || wb.menuPanel.size() < size_t(width) * size_t(listHeight)) return;
  uint32_t* pixels = wb.menuPanel.data();
  const int height = int(wb.menuPanel.size() / size_t(width));
  std::fill(pixels, pixels + size_t(width) * size_t(listHeight), 0u);

  const int row = ui.rowHeight + 2;
  const std::string prompt = "Find: " + search.text + "_";
  DrawText(pixels, width, height, 5, 2, prompt.c_str(), kHeaderYellow, ui.metrics);
  const int top = row + 4;
  // With a list height of 200 and a row of 14, top is 18 and (200 - 18) / 14 = 13 rows fit; at
  // least one is shown even in a tiny panel.
  const int shown = std::max((listHeight - top) / row, 1);
  // Scrolls just far enough to show the mark: with 13 rows shown from 0, mark 13 moves the first
  // row to 1.
  if (search.mark < search.first) search.first = search.mark;
  if (search.mark >= search.first + shown) search.first = search.mark - shown + 1;
  if (search.matches.empty()) {
    DrawText(pixels, width, height, 5, top, "no item matches", kTextWhite, ui.metrics);
    return;
  }
  for (int i = 0; i < shown && search.first + i < int(search.matches.size()); ++i) {
    const int index = search.first + i, y = top + i * row;
    const std::string label = ItemLabel(search.matches[size_t(index)]);
    DrawText(pixels, width, height, 6, y + 1, label.c_str(), kTextWhite, ui.metrics);
    if (index == search.mark)
      DrawFrame(pixels, width, height, 2, y, width - 4, y + row - 2, kBoxGreen, width, listHeight);
  }
}

void RunItemAsClick(Workbench& wb, int item) {
  MenuUi& ui = wb.menuUi;
  const int record = RecordOfItem(ui, item);
  if (record < 0) return;
  // The selection is set before the popup opens and before Dispatch runs, so both work on this
  // item.
  ui.selection = uint16_t(item);
  OpenPopup(wb, record);
  DrawMenu(wb, MenuDrawMode::Popup, true);
  Dispatch(wb);
}
