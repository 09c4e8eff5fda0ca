/*
 * Paints the item list into the menu panel, or a value popup over it. A normal draw walks the
 * records built by LayoutMenu and adds captions and current values; a popup draw darkens the
 * pixels already there, puts the value boxes on top and sets the popup flag in the selection word.
 * It therefore counts on a list drawn before it. Neither does anything until the layout has made
 * records and a large enough panel.
 */
#include <algorithm>

#include "menu/menu_items.h"
#include "menu/menu_panel.h"
#include "menu/text.h"
#include "menu/workbench.h"

namespace {

struct Panel {
  uint32_t* pixels;
  int pitch, height;
};

// Draws every line of a multi-line text, one line advance apart.
void DrawLines(const Panel& panel, const MenuUi& ui, int x, int y, const char* text,
               uint32_t colour) {
  for (;;) {
    const char* end = DrawText(panel.pixels, panel.pitch, panel.height, x, y, text, colour,
                               ui.metrics);
    // DrawText stops at a line break or at the end byte; only the break leaves more to draw.
    if (*end != kLineBreak) return;
    text = end + 1;
    y += ui.lineAdvance;
  }
}

template <typename Record>
bool FullyInside(const Record& r, int width, int height) {
  // Both corners are inclusive and must lie inside the list, because the popup fill writes up to
  // x1 and y1 with no clipping of its own.
  return r.x0 >= 0 && r.x0 < width && r.x1 >= 0 && r.x1 < width && r.y0 >= 0 && r.y0 < height &&
         r.y1 >= 0 && r.y1 < height;
}

}  // namespace

void DrawMenu(Workbench& wb, MenuDrawMode mode, bool clear) {
  MenuUi& ui = wb.menuUi;
  const int width = wb.layout.panelWidth;
  const int listHeight = ui.listHeight;
  if (ui.records.empty() || wb.menuPanel.size() < size_t(width) * size_t(listHeight)) return;
  const Panel panel{wb.menuPanel.data(), width, int(wb.menuPanel.size() / size_t(width))};
  const size_t listPixels = size_t(width) * size_t(listHeight);

  if (mode == MenuDrawMode::Popup) {
    if (ui.popup.empty() || ui.popup[0].armed == 255) return;
    // While this flag is set, Dispatch returns without running the command.
    ui.selection |= kPopupOpen;
    for (size_t i = 0; i < listPixels; ++i) {
      uint32_t p = panel.pixels[i], darker = 0;
      // Takes 152 from each of the four bytes and stops at 0, so 0x00FFFFFF becomes 0x00676767
      // (255 - 152 = 103). A second pass over the same pixels would bring 103 down to 0.
      for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t byte = (p >> shift) & 0xFF;
        darker |= (byte > 152 ? byte - 152 : 0) << shift;
      }
      panel.pixels[i] = darker;
    }
    // Each value box is cleared first, so the darkened list never shows through its text. The
    // current value is written in yellow; the highlight of the keys is an inner outline.
    const int item = ui.selection & kSelectionItemMask;
    // The position of a popup record is the value it stands for, so the state can be compared with
    // k directly; -1 matches no box.
    const int current = item > 0 && item < kMenuItemCount + 1 ? wb.menu[item] : -1;
    for (size_t k = 0; k < ui.popup.size(); ++k) {
      const PopupRecord& r = ui.popup[k];
      if (r.armed == 255) break;
      if (!FullyInside(r, width, listHeight)) continue;
      for (int y = r.y0; y <= r.y1; ++y)
        std::fill(panel.pixels + size_t(y) * size_t(width) + size_t(r.x0),
                  panel.pixels + size_t(y) * size_t(width) + size_t(r.x1) + 1, 0u);
      DrawFrame(panel.pixels, width, panel.height, r.x0, r.y0, r.x1, r.y1, kBoxGreen, width,
                listHeight);
      if (int(k) == ui.popupHighlight)
        DrawFrame(panel.pixels, width, panel.height, r.x0 + 2, r.y0 + 3, r.x1 - 2, r.y1 - 2,
                  kBoxGreen, width, listHeight);
      DrawLines(panel, ui, r.x0 + 3, r.y0, r.text, int(k) == current ? kHeaderYellow : kTextWhite);
    }
    // The frame of the chosen item was darkened with the list, so it is drawn again in full
    // colour.
    const int selected = RecordOfItem(ui, ui.selection & kSelectionItemMask);
    if (selected >= 0) {
      const MenuRecord& r = ui.records[size_t(selected)];
      if (FullyInside(r, width, listHeight))
        DrawFrame(panel.pixels, width, panel.height, r.x0, r.y0, r.x1, r.y1, kBoxGreen, width,
                  listHeight);
    }
    return;
  }

  // Clears the list rows only; the statistics strip below them keeps its pixels.
  if (clear) std::fill(panel.pixels, panel.pixels + listPixels, 0u);
  for (const MenuRecord& r : ui.records) {
    if (r.armed == 255) break;
    if (!FullyInside(r, width, listHeight)) continue;
    const MenuItem& item = MenuItems[r.item];
    DrawFrame(panel.pixels, width, panel.height, r.x0, r.y0, r.x1, r.y1, kBoxGreen, width,
              listHeight);
    // With a line advance of 13 the header starts 13 + 3 = 16 pixels above the box, within the 20
    // that LayoutMenu leaves for it.
    if (item.header)
      DrawLines(panel, ui, r.x0 + 3, r.y0 - ui.lineAdvance - ui.lineAdvance / 4, item.header,
                kHeaderYellow);
    DrawLines(panel, ui, r.x0 + 3, r.y0, item.caption, kTextWhite);
    if (const char* value = CurrentValueName(wb.menu, r.item))
      DrawLines(panel, ui, r.x1 + 3, r.y0, value, kTextWhite);
  }
}
