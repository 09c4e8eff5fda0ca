// The menu panel: item rectangles, their drawing, value popups and the mouse and key paths that
// end in the command dispatch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/font.h"

struct Workbench;

// One per item, in position order, followed by an end marker whose armed byte is 255.
// A point is inside when x0 <= x < x1 and y0 <= y < y1 (panel pixels; y negative once scrolled
// above the top).
struct MenuRecord {
  uint8_t armed;       // 0 or 1; 255 in the end marker
  int16_t x0, y0, x1, y1;
  uint8_t layoutBits;  // bits 0-4 value count, bit 5 group header, bits 6-7 extra rows
  uint16_t item;
  uint8_t key1, key2;
};

// One per value of the selected item, followed by an end marker (armed 255).
struct PopupRecord {
  uint8_t armed;
  int16_t x0, y0, x1, y1;
  const char* text;
};

// Bit of the selection word that is set while the selected item's value popup is open.
constexpr uint16_t kPopupOpen = 0x8000;
constexpr uint16_t kSelectionItemMask = 0x7FFF;

enum class MenuSizeClass { Small, Default, Large };

struct MenuUi {
  std::vector<MenuRecord> records;  // kMenuItemCount + end marker once laid out
  std::vector<PopupRecord> popup;   // values of the selected item + end marker
  uint16_t selection = 0;           // item number, kPopupOpen while its popup waits
  int popupHighlight = -1;          // the popup value that Up, Down and Enter act on
  std::string resultText;           // what the last command did, shown for resultFrames frames
  int resultFrames = 0;
  int hoverItem = 0;                // the item under the pointer (no popup open), else 0
  TextMetrics metrics;              // glyph width, column mask and text rows of every text
  MenuSizeClass sizeClass = MenuSizeClass::Default;
  int listHeight = 450;             // panel rows the item list may use
  int lineAdvance = 13;             // distance of the lines of a multi-line text
  int rowHeight = 18;               // height of one text row of a record
};

// Lays the menu out for the current layout.viewHeight: builds the records, chooses the size
// class, sets panelWidth, squareTop, the text metrics and the handle defaults, and allocates the
// menu panel picture. Runs once at start-up.
void LayoutMenu(Workbench& wb);

enum class MenuDrawMode { Normal, Popup };

// Redraws the list area of the menu panel. Popup mode darkens the list and draws the value
// popup (and sets the popup bit of the selection); it does nothing when there is no popup.
// Normal mode draws every fully visible item with its header and current value, first clearing
// the list area when `clear` is true.
void DrawMenu(Workbench& wb, MenuDrawMode mode, bool clear);

// Builds the popup records for the values of the record at `recordIndex` (position - 1).
void OpenPopup(Workbench& wb, int recordIndex);

// The key path of the menu: selects the first item in position order holding `key`. An item
// with values opens its popup and waits for a choice; an item without values stays selected so
// that the following Dispatch runs its command, as a click would.
void KeySelect(Workbench& wb, uint8_t key);

// Keys while a popup is open: Up and Down move the highlight (it starts on the current value),
// Enter chooses the highlighted value, Escape closes the popup without a change, and a key of
// the item itself chooses the value after the current one (so Space, Space steps the display
// mode). A choice runs the item's command as a click on the value does. Returns whether the key
// was one of these.
bool PopupKey(Workbench& wb, int key);

// Left button pressed at client (x, y) beyond the view: arms the record under the pointer.
void PanelPress(Workbench& wb, int x, int y);

// Left button released at client (x, y), anywhere: acts on an armed record under the pointer
// (opens its popup, chooses a value or runs its command), else closes the selection.
void PanelRelease(Workbench& wb, int x, int y);

// The pointer moved to client (x, y): remembers the item under it (none while a popup is open
// or off the list), whose keys the status strip then shows.
void PanelHover(Workbench& wb, int x, int y);

// Wheel turned over the panel; delta is +-60 per notch. Scrolls the list within its limits.
void PanelWheel(Workbench& wb, int delta);

// Index (position - 1) of the record of `item`, or -1.
int RecordOfItem(const MenuUi& ui, int item);

// Asks the shell for a synchronous repaint of the window, if it has given a way to do it.
void Repaint(Workbench& wb);
