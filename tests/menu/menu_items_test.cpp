/*
 * Checks the menu's item table for agreement with itself and with what is derived from it: the
 * panel order, the initial states, the key lookup, the key texts and the table in the README.
 * Items are numbered from 1, and 0 means no item. An item's number differs from its position in
 * the panel, and MenuOrder leads from position back to item. Adding or moving an item therefore
 * means keeping several of these in step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "menu/menu_items.h"
#include "base/virtual_keys.h"

namespace {

TEST(MenuItems, NumbersPositionsAndOrderAgree) {
  // A set drops duplicates, so a full size together with a smallest value of 1 and a largest of
  // kMenuItemCount proves that every position is used exactly once.
  std::set<int> positions;
  for (int item = 1; item <= kMenuItemCount; ++item) {
    EXPECT_EQ(MenuItems[item].number, item);
    positions.insert(MenuItems[item].position);
    // Positions count from 1 but MenuOrder is indexed from 0, so position 76 is found at
    // MenuOrder[75].
    EXPECT_EQ(MenuOrder[MenuItems[item].position - 1], item) << "item " << item;
  }
  EXPECT_EQ(positions.size(), size_t(kMenuItemCount));
  EXPECT_EQ(*positions.begin(), 1);
  EXPECT_EQ(*positions.rbegin(), kMenuItemCount);
  EXPECT_STREQ(MenuItems[MenuOrder[0]].caption, "rotary axle");
  EXPECT_STREQ(MenuItems[MenuOrder[75]].caption, "make spheres animation");
}

TEST(MenuItems, InitialStatesMatchTheSharedStateTable) {
  const MenuStates initial = InitialMenuStates();
  for (int item = 1; item <= kMenuItemCount; ++item) {
    const MenuItem& m = MenuItems[item];
    EXPECT_EQ(initial[item], m.initialState) << "item " << item << " " << m.caption;
    // For an item with values the state is an index into them and must stay below valueCount. An
    // item without values starts at kActionState or 0.
    if (m.valueCount > 0)
      EXPECT_LT(m.initialState, m.valueCount) << "item " << item;
    else
      EXPECT_TRUE(m.initialState == kActionState || m.initialState == 0) << "item " << item;
  }
  struct Start {
    int item;
    const char* value;
  };
  // Compared by text rather than by index, so reordering an item's values without adapting its
  // initial state is noticed.
  for (const Start& s : {Start{ItemSplineSegmentsCount, "8"}, {ItemFactorTolerance, "2"},
                         {ItemRunStop, "run"}, {ItemBackfaceCulling, "off"},
                         {ItemMotionBlur, "off"}, {ItemSetTesselateArea, "off"},
                         {ItemZCoordinateChunkCare, "on"}, {ItemTesselateTarget, "whole object"},
                         {ItemDisplayingModel, "point light"}})
    EXPECT_STREQ(CurrentValueName(initial, s.item), s.value) << "item " << s.item;
  EXPECT_EQ(CurrentValueName(initial, ItemZoomIn), nullptr);
  EXPECT_EQ(CurrentValueName(initial, ItemRandomLights), nullptr);  // state 0 but no values
}

TEST(MenuItems, RowsAreTheLongestTextAndCountsFit) {
  int displayModes = 0;
  for (int item = 1; item <= kMenuItemCount; ++item) {
    const MenuItem& m = MenuItems[item];
    // The row count is the largest line count among the caption and all values, so a new value
    // with more lines needs rows raised as well.
    int rows = TextLineCount(m.caption);
    for (int v = 0; v < m.valueCount; ++v) rows = std::max(rows, TextLineCount(m.values[v]));
    EXPECT_EQ(m.rows, rows) << "item " << item;
    EXPECT_LE(m.valueCount, 22);
    // The cast matters where char is signed: a byte such as 0xE4 would be negative there and pass
    // as below 128.
    for (int v = 0; v < m.valueCount; ++v)
      for (const char* p = m.values[v]; *p; ++p) EXPECT_LT(uint8_t(*p), 128u);
    if (item == ItemDisplayingModel) displayModes = m.valueCount;
  }
  EXPECT_EQ(displayModes, 22);
  EXPECT_STREQ(MenuItems[ItemDisplayingModel].values[21], "fur");
  EXPECT_STREQ(MenuItems[ItemChunkOrTriangle].values[9], "delete front faces in\x01" "selected chunk");
}

TEST(MenuItems, TrailingBlanksArePartOfTheTexts) {
  // The blank after "off" belongs to these three items' text, while the four below have none;
  // trimming or adding one fails the comparison.
  for (int item : {ItemChoosePartToEdit, ItemChooseDeformation, ItemDisplayRPBumps})
    EXPECT_STREQ(MenuItems[item].values[0], "off ") << item;
  for (int item : {ItemEditMesh, ItemSelectBezierObject, ItemMarkIntersectedEdges, ItemMorph})
    EXPECT_STREQ(MenuItems[item].values[0], "off") << item;
  // The literal is split after \x01 because a hex escape takes in every hex digit that follows:
  // joined to "and", it would read as the single character 0x1A and then "nd".
  EXPECT_STREQ(MenuItems[ItemTesselateInnerAndIntersected].caption,
               "tesselate triangles\x01" "with inner vertices \x01" "and intersected edges");
}

TEST(MenuItems, KeysReachTheFirstItemInPositionOrder) {
  struct Case {
    uint8_t key;
    int item;
  };
  // A key that opens nothing gives 0. That includes key code 0, although there are items without a
  // key.
  const Case cases[] = {
      {'T', ItemRemoveInsideFaces},   // position 29 beats item 14 at position 43
      {'I', ItemSplineSegmentsCount}, // beats items 29 and 30
      {KeyF3, ItemZoomIn},         {KeyNumpadPlus, ItemZoomIn},   {KeyF4, ItemZoomOut},
      {KeyNumpadMinus, ItemZoomOut}, {KeySpace, ItemDisplayingModel}, {KeyTab, ItemRandomLights},
      {KeyPause, ItemRemoveUnusedVertices}, {KeyF12, ItemRotaryAxle}, {'H', ItemChoosePartToEdit},
      {'N', 0},                    {'X', 0},                       {KeyEscape, 0}, {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindItemByKey(c.key), c.item) << int(c.key);
}

TEST(MenuItems, GroupHeadersSitOnTheTabledItems) {
  std::set<int> withHeader;
  for (int item = 1; item <= kMenuItemCount; ++item)
    if (MenuItems[item].header) withHeader.insert(item);
  // These are item numbers, not positions, so moving an item in the panel leaves the set
  // unchanged.
  EXPECT_EQ(withHeader, (std::set<int>{2, 10, 16, 21, 24, 27, 31, 35, 40, 51, 65}));
  EXPECT_STREQ(MenuItems[ItemSelectOptimization].header, "optimization/deform");
}

}  // namespace

namespace {

// The README's key table is made from the item table; this says when the two part (the message
// holds the table to paste between the markers).
TEST(MenuItems, ReadmeListsEveryKey) {
  std::ifstream in(QUARNEL_TEST_DATA "/../../README.md");
  ASSERT_TRUE(in) << "README.md not found";
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string begin = "<!-- keys table begin -->\n", end = "<!-- keys table end -->";
  const size_t from = readme.find(begin), to = readme.find(end);
  // Both markers must be found before substr, since arithmetic on npos would wrap around.
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // The begin marker includes its line break, so the cut text starts with the table's first
  // character and can be compared exactly.
  const std::string table = readme.substr(from + begin.size(), to - from - begin.size());
  EXPECT_EQ(table, MenuKeysTable()) << "README's key table should read:\n" << MenuKeysTable();
  // Every item has its row.
  for (int item = 1; item <= kMenuItemCount; ++item) {
    std::string caption = MenuItems[item].caption;
    std::replace(caption.begin(), caption.end(), '\x01', ' ');
    // Ten characters of the caption are enough to find the row: "rotary axle" is looked up as "|
    // rotary axl". The line separator was turned into a blank first, as the table shows it.
    EXPECT_NE(table.find("| " + caption.substr(0, 10)), std::string::npos) << item;
  }
}

TEST(MenuItems, KeyNamesAndKeyTexts) {
  EXPECT_EQ(KeyName(KeyF12), "F12");
  EXPECT_EQ(KeyName(KeyNumpadMinus), "Num -");
  EXPECT_EQ(KeyName(KeyPause), "Pause");
  EXPECT_EQ(KeyName('Q'), "Q");
  EXPECT_EQ(KeyName(0), "");
  EXPECT_EQ(ItemKeyText(ItemDisplayingModel), "Key: Space");
  EXPECT_EQ(ItemKeyText(ItemZoomOut), "Key: F4 or Num -");
  EXPECT_EQ(ItemKeyText(ItemOpenJoin), "Key: M");
  EXPECT_EQ(ItemKeyText(ItemProcessSave), "No key");
  // 'I' belongs to three items; the highest in the panel opens.
  EXPECT_EQ(ItemKeyText(ItemSplineSegmentsCount), "Key: I");
  // The bracket names the item that FindItemByKey gives for 'I', so moving one of the items
  // sharing that key can change this text too.
  EXPECT_EQ(ItemKeyText(ItemShatterEffect), "Key: I (opens spline segments count)");
  // Item 0 gives an empty text, unlike an existing item without a key, which says "No key".
  EXPECT_EQ(ItemKeyText(0), "");
}

}  // namespace
