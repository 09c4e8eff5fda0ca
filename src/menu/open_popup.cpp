/*
 * Stacks the values of one item as rectangles to the right of the list and ends them with a
 * marker, at which hit tests and PopupKey's count stop.
 */
#include <algorithm>

#include "menu/menu_items.h"
#include "menu/menu_panel.h"
#include "menu/workbench.h"

void OpenPopup(Workbench& wb, int recordIndex) {
  MenuUi& ui = wb.menuUi;
  ui.popup.clear();
  const PopupRecord endMarker{255, 0, 0, 0, 0, nullptr};
  // The gap below reads records 0 and 1, hence the minimum of two.
  if (recordIndex < 0 || recordIndex >= kMenuItemCount || ui.records.size() < 2) {
    ui.popup.push_back(endMarker);
    return;
  }
  const MenuRecord& record = ui.records[size_t(recordIndex)];
  const MenuItem& item = MenuItems[record.item];
  const int h = ui.rowHeight;
  const int gap = ui.records[1].y0 - ui.records[0].y1;
  int lines = 0;
  for (int v = 0; v < item.valueCount; ++v) lines += TextLineCount(item.values[v]);

  int y = record.y0;
  const int limit = ui.listHeight - 10;
  // With listHeight 450, rows of 18 and 22 one-line values, a record at 100 would reach 496, past
  // 440; 440 - 396 - 54 is -10, so y becomes 3.
  if (y + lines * h >= limit) y = std::max(3, limit - lines * h - 3 * h);
  // A record scrolled above the list (an item chosen by its key) still gets its popup inside
  // the panel.
  y = std::max(y, 3);
  const uint8_t current = wb.menu[record.item];
  // A state that is no value index, such as 255, highlights the first value.
  ui.popupHighlight = current < item.valueCount ? current : 0;
  for (int v = 0; v < item.valueCount; ++v) {
    PopupRecord p{};
    p.x0 = int16_t(ui.records[0].x1 + 4);
    p.x1 = int16_t(wb.layout.panelWidth - 4);
    p.y0 = int16_t(y);
    p.y1 = int16_t(y + TextLineCount(item.values[v]) * h);
    p.text = item.values[v];
    ui.popup.push_back(p);
    y = p.y1 + gap;
  }
  ui.popup.push_back(endMarker);
}
