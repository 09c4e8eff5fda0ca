// A workbench with the menu laid out for a given view height, for the menu tests.
#pragma once

#include <cstdint>
#include <memory>

#include "menu/menu_panel.h"
#include "menu/workbench.h"
#include "shell/window_input.h"

inline std::unique_ptr<Workbench> MenuWorkbench(int viewHeight = 1008, int viewWidth = 1520) {
  auto wb = std::make_unique<Workbench>();
  ConnectWindowCalls(*wb);
  wb->layout.viewWidth = viewWidth;
  wb->layout.viewHeight = viewHeight;
  LayoutMenu(*wb);
  return wb;
}

inline uint32_t PanelPixel(const Workbench& wb, int x, int y) {
  return wb.menuPanel[size_t(y) * size_t(wb.layout.panelWidth) + size_t(x)];
}

// Client coordinates of the centre of the record of `item`.
inline void ItemCentre(const Workbench& wb, int item, int& x, int& y) {
  const MenuRecord& r = wb.menuUi.records[size_t(RecordOfItem(wb.menuUi, item))];
  x = wb.layout.viewWidth + (r.x0 + r.x1) / 2;
  y = (r.y0 + r.y1) / 2;
}

inline void ClickItem(Workbench& wb, int item) {
  int x, y;
  ItemCentre(wb, item, x, y);
  PanelPress(wb, x, y);
  PanelRelease(wb, x, y);
}

// Chooses value `value` of the popup that is open.
inline void ClickPopupValue(Workbench& wb, int value) {
  const PopupRecord& r = wb.menuUi.popup[size_t(value)];
  const int x = wb.layout.viewWidth + (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
  PanelPress(wb, x, y);
  PanelRelease(wb, x, y);
}
