/*
 * Places the menu items, picks sizes for the screen height and allocates the panel. LayoutMenu
 * first stacks the records in default units, then scales them for small or large views, and last
 * derives list height, text metrics and panel size from the result. It also clears the selection
 * and the popup and blanks the panel, so the menu has to be drawn again afterwards.
 */
#include <algorithm>
#include <cmath>

#include "menu/menu_items.h"
#include "menu/menu_panel.h"
#include "menu/workbench.h"

namespace {

int16_t Scale(int16_t value, float factor) {
  return int16_t(std::nearbyint(float(value) * factor));  // ties to even
}

}  // namespace

void LayoutMenu(Workbench& wb) {
  MenuUi& ui = wb.menuUi;
  Layout& layout = wb.layout;
  ui.records.clear();
  ui.popup.assign(1, PopupRecord{255, 0, 0, 0, 0, nullptr});
  ui.selection = 0;

  int y = 0;
  for (uint8_t item : MenuOrder) {
    const MenuItem& m = MenuItems[item];
    y += 2;
    if (m.header) y += 20;
    MenuRecord r{};
    r.x0 = 2;
    r.y0 = int16_t(y);
    r.x1 = 210;
    r.y1 = int16_t(y + 18 * m.rows);
    // The value count sits in the low five bits, 0x20 marks a header and the bits from 6 up hold
    // rows - 1: 4 values, a header and 2 rows give 0x64.
    r.layoutBits = uint8_t(m.valueCount | (m.header ? 0x20 : 0) | ((m.rows - 1) << 6));
    r.item = item;
    r.key1 = m.keys[0];
    r.key2 = m.keys[1];
    ui.records.push_back(r);
    y = r.y1;
  }
  // The record with 255 ends the list; drawing and RecordOfItem stop there.
  ui.records.push_back(MenuRecord{255, 0, 0, 0, 0, 0, 0, 0, 0});

  const int viewHeight = layout.viewHeight;
  ui.sizeClass = viewHeight < 900    ? MenuSizeClass::Small
                 : viewHeight > 1300 ? MenuSizeClass::Large
                                     : MenuSizeClass::Default;
  layout.panelWidth = 400;
  layout.squareTop = 590;
  ui.listHeight = 450;
  ui.metrics = TextMetrics{8, 0x00FF, 16};
  if (ui.sizeClass == MenuSizeClass::Large) {
    layout.panelWidth = 600;
    ui.metrics.glyphWidth = 12;
    ui.metrics.advanceMask = 0x0B6D;
    std::copy(std::begin(kHandleDefaults600), std::end(kHandleDefaults600),
              layout.handleDefaults);
    std::copy(std::begin(kHandleDefaults600), std::end(kHandleDefaults600),
              layout.handlePositions);
  }
  if (ui.sizeClass != MenuSizeClass::Default) {
    const bool small = ui.sizeClass == MenuSizeClass::Small;
    const float sx = small ? 1.0f : 12.0f / 8.0f;
    // The division by 64 is a whole-number one: a height of 1440 gives 22, hence a factor of 1.1.
    const float sy = small ? 13.0f / 20.0f : float(viewHeight / 64) / 20.0f;
    for (int i = 0; i < kMenuItemCount; ++i) {
      MenuRecord& r = ui.records[size_t(i)];
      r.x0 = Scale(r.x0, sx);
      r.x1 = Scale(r.x1, sx);
      r.y0 = Scale(r.y0, sy);
      r.y1 = Scale(r.y1, sy);
    }
    const int y23 = ui.records[22].y0;
    // For large views y23 cancels out, leaving a list height of viewHeight - 532: 908 rows at
    // 1440, with squareTop at 1048.
    const int extra = small ? 0 : viewHeight - y23 - 540;
    ui.listHeight = y23 + 8 + extra;
    layout.squareTop = ui.listHeight + 140;
  }
  // Whole-number arithmetic: width 8 gives 13, width 12 gives 19.
  ui.lineAdvance = ui.metrics.glyphWidth * 13 / 8;
  ui.rowHeight = ui.records[0].y1 - ui.records[0].y0;
  ui.metrics.rows = std::max(1, ui.rowHeight - 2);

  // Room for the panel as the first layout saw the screen, and never less than the panel itself.
  const size_t panelPixels = size_t(layout.panelWidth) * size_t(layout.squareTop + 400);
  // A negative height is raised to 0 before the conversion, which would otherwise give a huge
  // size.
  wb.menuPanel.assign(std::max(size_t(std::max(viewHeight, 0)) * 2400, panelPixels), 0);
}

int RecordOfItem(const MenuUi& ui, int item) {
  for (size_t i = 0; i < ui.records.size() && ui.records[i].armed != 255; ++i)
    if (ui.records[i].item == item) return int(i);
  return -1;
}

void Repaint(Workbench& wb) {
  if (wb.shell.repaint) wb.shell.repaint(wb);
}
