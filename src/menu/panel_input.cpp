#include <algorithm>

#include "menu/dispatch.h"
#include "menu/menu_items.h"
#include "menu/menu_panel.h"
#include "menu/text.h"
#include "base/virtual_keys.h"
#include "menu/workbench.h"

namespace {

// The first record containing (x, y) among those shown in the list area, or -1. Records that
// are scrolled out of the list (into the statistics strip or the square editor below it, or
// above the top) are not on screen and cannot be hit.
template <typename Record>
int HitRecord(const std::vector<Record>& records, int x, int y, int listHeight) {
  if (y < 0 || y >= listHeight) return -1;
  for (size_t i = 0; i < records.size() && records[i].armed != 255; ++i) {
    const Record& r = records[i];
    if (r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1) return int(i);
  }
  return -1;
}

}  // namespace

void KeySelect(Workbench& wb, uint8_t key) {
  MenuUi& ui = wb.menuUi;
  const int item = FindItemByKey(key);
  if (item == 0) return;
  const int record = RecordOfItem(ui, item);
  if (MenuItems[item].valueCount == 0) {
    // No values to choose from: leave the item selected so the dispatch runs it like a click.
    ui.selection = uint16_t(item);
    return;
  }
  ui.selection = uint16_t(item) | kPopupOpen;
  OpenPopup(wb, record);
  DrawMenu(wb, MenuDrawMode::Popup, true);
}

namespace {

// Sets the open popup's item to value k and runs the item's command.
void ChoosePopupValue(Workbench& wb, int k) {
  MenuUi& ui = wb.menuUi;
  const int item = ui.selection & kSelectionItemMask;
  wb.menu[item] = uint8_t(k);
  ui.selection = uint16_t(item);
  DrawMenu(wb, MenuDrawMode::Normal, true);
  Dispatch(wb);
}

}  // namespace

bool PopupKey(Workbench& wb, int key) {
  MenuUi& ui = wb.menuUi;
  if (!(ui.selection & kPopupOpen)) return false;
  const int item = ui.selection & kSelectionItemMask;
  int values = 0;
  while (values < int(ui.popup.size()) && ui.popup[size_t(values)].armed != 255) ++values;
  if (item <= 0 || item > kMenuItemCount || values == 0) return false;
  if (key == KeyUp || key == KeyDown) {
    ui.popupHighlight = std::clamp(ui.popupHighlight + (key == KeyUp ? -1 : 1), 0, values - 1);
    DrawMenu(wb, MenuDrawMode::Normal, true);
    DrawMenu(wb, MenuDrawMode::Popup, true);
    Repaint(wb);
    return true;
  }
  if (key == KeyReturn) {
    ChoosePopupValue(wb, std::clamp(ui.popupHighlight, 0, values - 1));
    return true;
  }
  if (key == KeyEscape) {
    ui.selection = 0;
    DrawMenu(wb, MenuDrawMode::Normal, true);
    Repaint(wb);
    return true;
  }
  if (key > 0 && key < 256 && FindItemByKey(uint8_t(key)) == item) {
    ChoosePopupValue(wb, (wb.menu[item] + 1) % values);
    return true;
  }
  return false;
}

void PanelPress(Workbench& wb, int x, int y) {
  MenuUi& ui = wb.menuUi;
  const int px = x - wb.layout.viewWidth;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0, hit = -1;
  if (ui.selection & kPopupOpen) {
    hit = HitRecord(ui.popup, px, y, ui.listHeight);
    if (hit >= 0) {
      PopupRecord& r = ui.popup[size_t(hit)];
      r.armed = 1;
      x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
    }
  } else if (ui.selection == 0) {
    hit = HitRecord(ui.records, px, y, ui.listHeight);
    if (hit >= 0) {
      MenuRecord& r = ui.records[size_t(hit)];
      r.armed = 1;
      x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
    }
  }
  if (hit >= 0 && !wb.menuPanel.empty()) {
    const int width = wb.layout.panelWidth;
    DrawFrame(wb.menuPanel.data(), width, int(wb.menuPanel.size() / size_t(width)), x0 + 2,
              y0 + 3, x1 - 2, y1 - 2, kBoxGreen, width, ui.listHeight);
  }
  Repaint(wb);
}

void PanelRelease(Workbench& wb, int x, int y) {
  MenuUi& ui = wb.menuUi;
  const bool popupOpen = ui.selection & kPopupOpen;
  if (!popupOpen && ui.selection != 0) return;
  const int px = x - wb.layout.viewWidth;
  const int k = popupOpen ? HitRecord(ui.popup, px, y, ui.listHeight)
                          : HitRecord(ui.records, px, y, ui.listHeight);
  const bool armed = k >= 0 && (popupOpen ? ui.popup[size_t(k)].armed : ui.records[size_t(k)].armed) == 1;
  if (!armed) {
    ui.selection = 0;
    DrawMenu(wb, MenuDrawMode::Normal, true);
    return;
  }
  if (popupOpen) {
    ChoosePopupValue(wb, k);
    return;
  }
  ui.selection = ui.records[size_t(k)].item;
  OpenPopup(wb, k);
  DrawMenu(wb, MenuDrawMode::Popup, true);
  Dispatch(wb);
}

void PanelHover(Workbench& wb, int x, int y) {
  MenuUi& ui = wb.menuUi;
  const int px = x - wb.layout.viewWidth;
  const int k = px >= 0 && ui.selection == 0 ? HitRecord(ui.records, px, y, ui.listHeight) : -1;
  ui.hoverItem = k >= 0 ? ui.records[size_t(k)].item : 0;
}

void PanelWheel(Workbench& wb, int delta) {
  MenuUi& ui = wb.menuUi;
  ui.selection = 0;
  if (ui.records.size() < size_t(kMenuItemCount)) return;
  const MenuRecord& first = ui.records.front();
  const MenuRecord& last = ui.records[size_t(kMenuItemCount - 1)];
  // A fast wheel reports several notches in one event: each notch is tested and moved on its
  // own, so the list overshoots its limit by one notch at most however far it is turned.
  constexpr int kNotch = 60;
  bool moved = false;
  while (delta != 0) {
    const int step = std::clamp(delta, -kNotch, kNotch);
    const bool allowed = (step < 0 && last.y0 >= ui.listHeight - 10) || (step > 0 && first.y0 <= 0);
    if (!allowed) break;
    for (int i = 0; i < kMenuItemCount; ++i) {
      ui.records[size_t(i)].y0 = int16_t(ui.records[size_t(i)].y0 + step);
      ui.records[size_t(i)].y1 = int16_t(ui.records[size_t(i)].y1 + step);
    }
    delta -= step;
    moved = true;
  }
  if (!moved) return;
  DrawMenu(wb, MenuDrawMode::Normal, true);
  Repaint(wb);
}
