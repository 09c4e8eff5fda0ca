#include <gtest/gtest.h>

#include <vector>

#include "menu/menu_items.h"
#include "menu/text.h"
#include "base/virtual_keys.h"
#include "menu_fixture.h"

namespace {

TEST(LayoutMenu, DefaultClassStacksRecordsWithGapsAndHeaders) {
  auto wb = MenuWorkbench(1008);
  const MenuUi& ui = wb->menuUi;
  ASSERT_EQ(ui.records.size(), size_t(kMenuItemCount + 1));
  EXPECT_EQ(ui.records.back().armed, 255);
  const MenuRecord& first = ui.records[0];
  EXPECT_EQ(first.item, ItemRotaryAxle);
  EXPECT_EQ((std::vector<int>{first.x0, first.y0, first.x1, first.y1}),
            (std::vector<int>{2, 2, 210, 20}));
  EXPECT_EQ(ui.records[22].y0, 442);  // 22 one-row items above it
  // "remove inside faces" (position 29) carries a header: 20 extra pixels above its box.
  EXPECT_EQ(ui.records[28].item, ItemRemoveInsideFaces);
  EXPECT_EQ(ui.records[28].y0 - ui.records[27].y1, 22);
  EXPECT_EQ(ui.records[28].layoutBits, 0x20);
  // "choose part to edit": 8 values, header, three rows.
  const MenuRecord& part = ui.records[size_t(RecordOfItem(ui, ItemChoosePartToEdit))];
  EXPECT_EQ(part.layoutBits, 8 | 0x20 | (2 << 6));
  EXPECT_EQ(part.y1 - part.y0, 54);
  EXPECT_EQ(ui.records[75].item, ItemMakeSpheresAnimation);
  EXPECT_EQ(wb->layout.panelWidth, 400);
  EXPECT_EQ(wb->layout.squareTop, 590);
  EXPECT_EQ(ui.listHeight, 450);
  EXPECT_EQ(ui.metrics.glyphWidth, 8);
  EXPECT_EQ(ui.metrics.rows, 16);
  EXPECT_EQ(ui.lineAdvance, 13);
  EXPECT_GE(wb->menuPanel.size(), size_t(400) * (590 + 400));
}

TEST(LayoutMenu, SmallAndLargeClassesScaleTheRecords) {
  struct Case {
    int viewHeight;
    int y23, listHeight, squareTop, panelWidth, glyphWidth, textRows, lineAdvance;
  };
  const Case cases[] = {
      {600, 287, 295, 435, 400, 8, 10, 13},
      {1400, 464, 868, 1008, 600, 12, 17, 19},
      {899, 287, 295, 435, 400, 8, 10, 13},   // still small
      {1300, 442, 450, 590, 400, 8, 16, 13},  // still default
  };
  for (const Case& c : cases) {
    auto wb = MenuWorkbench(c.viewHeight);
    const MenuUi& ui = wb->menuUi;
    SCOPED_TRACE(c.viewHeight);
    EXPECT_EQ(ui.records[22].y0, c.y23);
    EXPECT_EQ(ui.listHeight, c.listHeight);
    EXPECT_EQ(wb->layout.squareTop, c.squareTop);
    EXPECT_EQ(wb->layout.panelWidth, c.panelWidth);
    EXPECT_EQ(ui.metrics.glyphWidth, c.glyphWidth);
    EXPECT_EQ(ui.metrics.rows, c.textRows);
    EXPECT_EQ(ui.lineAdvance, c.lineAdvance);
    EXPECT_GE(wb->menuPanel.size(), size_t(c.panelWidth) * size_t(c.squareTop + 400));
  }
  auto large = MenuWorkbench(1400);
  EXPECT_EQ(large->layout.squareTop + 400, 1400 + 8);
  EXPECT_EQ(large->menuUi.metrics.advanceMask, 0x0B6D);
  EXPECT_EQ(large->menuUi.records[0].x1, 315);
  EXPECT_EQ(large->layout.handleDefaults[0], 300);
  EXPECT_EQ(large->layout.handleDefaults[5], 592);
}

TEST(DrawMenu, DrawsVisibleItemsHeadersAndValues) {
  auto wb = MenuWorkbench(1008);
  DrawMenu(*wb, MenuDrawMode::Normal, true);
  // Box of the first record, caption start and current value "y" beside it.
  EXPECT_EQ(PanelPixel(*wb, 2, 2), kBoxGreen);
  EXPECT_EQ(PanelPixel(*wb, 210, 20), kBoxGreen);
  auto countIn = [&](int x0, int y0, int x1, int y1, uint32_t colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += PanelPixel(*wb, x, y) == colour;
    return n;
  };
  EXPECT_GT(countIn(5, 3, 100, 19, kTextWhite), 0);    // "rotary axle"
  EXPECT_GT(countIn(213, 2, 221, 18, kTextWhite), 0);  // "y"
  EXPECT_EQ(countIn(221, 2, 400, 18, kTextWhite), 0);  // one letter only
  // Record 23 reaches past the list area: no box, nothing drawn at its place.
  EXPECT_EQ(countIn(0, 442, 400, 450, kBoxGreen), 0);
  // No header yet: "inner elements" belongs to a record below the list.
  EXPECT_EQ(countIn(0, 0, 400, 450, kHeaderYellow), 0);

  // Scrolled so that "remove inside faces" is the first record: its header is drawn 16 rows
  // above the box in yellow.
  const int shift = wb->menuUi.records[28].y0 - 30;
  for (int i = 0; i < kMenuItemCount; ++i) {
    wb->menuUi.records[size_t(i)].y0 = int16_t(wb->menuUi.records[size_t(i)].y0 - shift);
    wb->menuUi.records[size_t(i)].y1 = int16_t(wb->menuUi.records[size_t(i)].y1 - shift);
  }
  DrawMenu(*wb, MenuDrawMode::Normal, true);
  EXPECT_GT(countIn(5, 14, 120, 30, kHeaderYellow), 0);
  EXPECT_EQ(countIn(5, 0, 120, 14, kHeaderYellow), 0);
  EXPECT_EQ(PanelPixel(*wb, 2, 30), kBoxGreen);
}

TEST(DrawMenu, PopupDarkensTheListAndDrawsTheValues) {
  auto wb = MenuWorkbench(1008);
  DrawMenu(*wb, MenuDrawMode::Normal, true);
  // Pick a white caption pixel the popup will not cover (left column of the list).
  int wx = -1, wy = -1;
  for (int y = 3; y < 19 && wx < 0; ++y)
    for (int x = 5; x < 100; ++x)
      if (PanelPixel(*wb, x, y) == kTextWhite) { wx = x; wy = y; break; }
  ASSERT_GE(wx, 0);
  KeySelect(*wb, KeySpace);
  EXPECT_EQ(wb->menuUi.selection, ItemDisplayingModel | kPopupOpen);
  EXPECT_EQ(PanelPixel(*wb, wx, wy), 0x67676767u);  // 255 - 152 in every byte
  ASSERT_EQ(wb->menuUi.popup.size(), 23u);
  const PopupRecord& firstValue = wb->menuUi.popup[0];
  EXPECT_EQ(PanelPixel(*wb, firstValue.x0, firstValue.y0), kBoxGreen);
  // The selected item's own box is drawn again in full green.
  const MenuRecord& r = wb->menuUi.records[size_t(RecordOfItem(wb->menuUi, ItemDisplayingModel))];
  EXPECT_EQ(PanelPixel(*wb, r.x0, r.y0), kBoxGreen);
  // Without values there is no popup, and popup mode draws nothing.
  auto plain = MenuWorkbench(1008);
  DrawMenu(*plain, MenuDrawMode::Normal, true);
  std::vector<uint32_t> before = plain->menuPanel;
  OpenPopup(*plain, RecordOfItem(plain->menuUi, ItemZoomIn));
  DrawMenu(*plain, MenuDrawMode::Popup, true);
  EXPECT_EQ(plain->menuPanel, before);
  EXPECT_EQ(plain->menuUi.selection, 0);
}

TEST(OpenPopup, PlacesValuesBesideTheRecordOrMovesThemUp) {
  auto wb = MenuWorkbench(1008);
  // Two values fit below "bumps mode" (position 6): the popup starts at the record's top.
  OpenPopup(*wb, 5);
  const MenuRecord& bumps = wb->menuUi.records[5];
  ASSERT_EQ(wb->menuUi.popup.size(), 3u);
  const PopupRecord& p0 = wb->menuUi.popup[0];
  const PopupRecord& p1 = wb->menuUi.popup[1];
  EXPECT_EQ(p0.y0, bumps.y0);
  EXPECT_EQ((std::vector<int>{p0.x0, p0.x1, p0.y1}), (std::vector<int>{214, 396, bumps.y0 + 18}));
  EXPECT_EQ(p1.y0, p0.y1 + 2);
  EXPECT_STREQ(p1.text, "texture dependent");
  EXPECT_EQ(wb->menuUi.popup[2].armed, 255);

  // 22 display modes do not fit below position 5: moved up, but never above row 3.
  OpenPopup(*wb, 4);
  EXPECT_EQ(wb->menuUi.popup.size(), 23u);
  EXPECT_EQ(wb->menuUi.popup[0].y0, 3);
  // "choose part to edit" scrolled near the bottom: 12 lines of 18 rows, moved up to end
  // 3 row heights above the limit of 440.
  const int record = RecordOfItem(wb->menuUi, ItemChoosePartToEdit);
  wb->menuUi.records[size_t(record)].y0 = 300;
  OpenPopup(*wb, record);
  EXPECT_EQ(wb->menuUi.popup[0].y0, 440 - 12 * 18 - 3 * 18);
  EXPECT_EQ(wb->menuUi.popup[5].y1 - wb->menuUi.popup[5].y0, 54);  // a three-line value
}

TEST(PanelInput, ClickOpensPopupAndChoosingAValueSetsTheState) {
  auto wb = MenuWorkbench(1008);
  ClickItem(*wb, ItemDisplayingModel);
  EXPECT_EQ(wb->menuUi.selection, ItemDisplayingModel | kPopupOpen);
  ClickPopupValue(*wb, 15);
  EXPECT_EQ(wb->menu[ItemDisplayingModel], 15);
  EXPECT_EQ(wb->menuUi.selection, 0);

  // A release outside every record closes an open popup without a change.
  ClickItem(*wb, ItemRotaryAxle);
  ASSERT_EQ(wb->menuUi.selection, ItemRotaryAxle | kPopupOpen);
  PanelPress(*wb, wb->layout.viewWidth + 250, 500);
  PanelRelease(*wb, wb->layout.viewWidth + 250, 500);
  EXPECT_EQ(wb->menuUi.selection, 0);
  EXPECT_EQ(wb->menu[ItemRotaryAxle], 0);

  // A press on an unarmed popup entry then a release elsewhere does nothing either.
  ClickItem(*wb, ItemRotaryAxle);
  const PopupRecord& custom = wb->menuUi.popup[3];
  PanelRelease(*wb, wb->layout.viewWidth + custom.x0 + 5, custom.y0 + 5);  // never pressed
  EXPECT_EQ(wb->menu[ItemRotaryAxle], 0);
  EXPECT_EQ(wb->menuUi.selection, 0);
}

TEST(PanelInput, ReleaseActsOnTheArmedRecordUnderThePointer) {
  auto wb = MenuWorkbench(1008);
  int ax, ay, bx, by;
  ItemCentre(*wb, ItemBumpsMode, ax, ay);
  ItemCentre(*wb, ItemSetSpeed, bx, by);
  // Arm "set speed" first, close its popup by releasing on nothing.
  PanelPress(*wb, bx, by);
  PanelRelease(*wb, wb->layout.viewWidth + 300, 440);
  EXPECT_EQ(wb->menuUi.selection, 0);
  // Press on "bumps mode", release on the armed "set speed": the second item is run.
  PanelPress(*wb, ax, ay);
  PanelRelease(*wb, bx, by);
  EXPECT_EQ(wb->menuUi.selection, ItemSetSpeed | kPopupOpen);

  // Releasing on a record that was never armed only clears the selection.
  auto fresh = MenuWorkbench(1008);
  int cx, cy;
  ItemCentre(*fresh, ItemRotaryAxle, cx, cy);
  PanelRelease(*fresh, cx, cy);
  EXPECT_EQ(fresh->menuUi.selection, 0);
  // A press outside the list area, where records lie scrolled out of sight, arms nothing.
  const MenuRecord& hidden = fresh->menuUi.records[40];
  ASSERT_GE(hidden.y0, fresh->menuUi.listHeight);
  PanelPress(*fresh, fresh->layout.viewWidth + 50, hidden.y0 + 2);
  EXPECT_EQ(hidden.armed, 0);
}

TEST(PanelInput, WheelScrollsWithinItsLimits) {
  auto wb = MenuWorkbench(1008);
  MenuUi& ui = wb->menuUi;
  PanelWheel(*wb, 60);  // the first record's top is below 0: refused
  EXPECT_EQ(ui.records[0].y0, 2);
  const int lastTopAtStart = ui.records[kMenuItemCount - 1].y0;
  int steps = 0;
  for (; steps < 100; ++steps) {
    const int before = ui.records[0].y0;
    PanelWheel(*wb, -60);
    if (ui.records[0].y0 == before) break;
  }
  const int lastTop = ui.records[kMenuItemCount - 1].y0;
  const int limit = ui.listHeight - 10;
  EXPECT_LT(lastTop, limit);          // the test came before the last move ...
  EXPECT_GE(lastTop + 60, limit);     // ... so it overshoots by one step at most
  EXPECT_EQ(steps, (lastTopAtStart - limit) / 60 + 1);
  for (int i = 0; i < steps; ++i) PanelWheel(*wb, 60);
  EXPECT_EQ(ui.records[0].y0, 2);
  PanelWheel(*wb, 60);
  EXPECT_EQ(ui.records[0].y0, 2);
  // A fast wheel's many notches in one event stop at the same limits.
  PanelWheel(*wb, -60 * 1000);
  EXPECT_EQ(ui.records[kMenuItemCount - 1].y0, lastTop);
  PanelWheel(*wb, 60 * 1000);
  EXPECT_EQ(ui.records[0].y0, 2);
  // The wheel closes an open popup.
  KeySelect(*wb, KeyF12);
  PanelWheel(*wb, -60);
  EXPECT_EQ(ui.selection, 0);
}

TEST(OpenPopup, APopupOfAnItemScrolledAboveTheListStaysInThePanel) {
  auto wb = MenuWorkbench(1008);
  for (MenuRecord& r : wb->menuUi.records) {
    if (r.armed == 255) break;
    r.y0 = int16_t(r.y0 - 1600);
    r.y1 = int16_t(r.y1 - 1600);
  }
  KeySelect(*wb, 'I');  // "spline segments count", far above the list now
  ASSERT_EQ(wb->menuUi.popup.size(), 5u);
  for (size_t k = 0; k + 1 < wb->menuUi.popup.size(); ++k) {
    EXPECT_GE(wb->menuUi.popup[k].y0, 3) << k;
    EXPECT_LT(wb->menuUi.popup[k].y1, wb->menuUi.listHeight) << k;
  }
  EXPECT_EQ(PanelPixel(*wb, wb->menuUi.popup[0].x0, wb->menuUi.popup[0].y0), kBoxGreen);
}

TEST(DrawMenu, PopupValuesAreDrawnOnClearedBoxes) {
  // The same popup over a white list and over a black list looks the same inside its boxes.
  auto white = MenuWorkbench(1008), black = MenuWorkbench(1008);
  const size_t list = size_t(white->layout.panelWidth) * size_t(white->menuUi.listHeight);
  std::fill(white->menuPanel.begin(), white->menuPanel.begin() + long(list), kTextWhite);
  std::fill(black->menuPanel.begin(), black->menuPanel.begin() + long(list), 0u);
  KeySelect(*white, KeySpace);
  KeySelect(*black, KeySpace);
  for (const PopupRecord& r : white->menuUi.popup) {
    if (r.armed == 255) break;
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x)
        ASSERT_EQ(PanelPixel(*white, x, y), PanelPixel(*black, x, y)) << x << "," << y;
  }
}

TEST(PopupKey, UpDownEnterEscapeAndTheItemsOwnKey) {
  auto wb = MenuWorkbench(1008);
  wb->menu[ItemSplineSegmentsCount] = 1;
  KeySelect(*wb, 'I');
  EXPECT_EQ(wb->menuUi.popupHighlight, 1);  // starts on the current value
  // The current value is written in yellow.
  const PopupRecord current = wb->menuUi.popup[1];
  bool yellow = false;
  for (int y = current.y0; y < current.y1; ++y)
    for (int x = current.x0 + 3; x < current.x1; ++x) yellow |= PanelPixel(*wb, x, y) == kHeaderYellow;
  EXPECT_TRUE(yellow);
  EXPECT_TRUE(PopupKey(*wb, KeyDown));
  EXPECT_TRUE(PopupKey(*wb, KeyDown));
  EXPECT_TRUE(PopupKey(*wb, KeyDown));  // stops at the last value
  EXPECT_EQ(wb->menuUi.popupHighlight, 3);
  EXPECT_TRUE(PopupKey(*wb, KeyUp));
  EXPECT_EQ(wb->menuUi.popupHighlight, 2);
  const PopupRecord& h = wb->menuUi.popup[2];
  EXPECT_EQ(PanelPixel(*wb, h.x0 + 2, h.y0 + 3), kBoxGreen);  // the highlight's outline
  EXPECT_TRUE(PopupKey(*wb, KeyReturn));
  EXPECT_EQ(wb->menu[ItemSplineSegmentsCount], 2);
  EXPECT_EQ(wb->menuUi.selection & kPopupOpen, 0);

  // Escape closes without a change.
  KeySelect(*wb, 'I');
  EXPECT_TRUE(PopupKey(*wb, KeyDown));
  EXPECT_TRUE(PopupKey(*wb, KeyEscape));
  EXPECT_EQ(wb->menu[ItemSplineSegmentsCount], 2);
  EXPECT_EQ(wb->menuUi.selection, 0);
  EXPECT_FALSE(PopupKey(*wb, KeyDown));  // no popup: not a popup key

  // The item's own key steps to the next value, wrapping after the last.
  for (int expected : {3, 0, 1}) {
    KeySelect(*wb, 'I');
    EXPECT_TRUE(PopupKey(*wb, 'I'));
    EXPECT_EQ(wb->menu[ItemSplineSegmentsCount], expected);
  }
  KeySelect(*wb, 'I');
  EXPECT_FALSE(PopupKey(*wb, 'Q'));  // another item's key is no popup key
}

TEST(KeySelect, OpensPopupsForValuesAndSelectsPlainItems) {
  auto wb = MenuWorkbench(1008);
  KeySelect(*wb, 'I');
  EXPECT_EQ(wb->menuUi.selection, ItemSplineSegmentsCount | kPopupOpen);
  EXPECT_EQ(wb->menuUi.popup.size(), 5u);
  auto plain = MenuWorkbench(1008);
  KeySelect(*plain, 'T');
  EXPECT_EQ(plain->menuUi.selection, ItemRemoveInsideFaces);
  auto none = MenuWorkbench(1008);
  KeySelect(*none, 'Z');
  EXPECT_EQ(none->menuUi.selection, 0);
}

}  // namespace
