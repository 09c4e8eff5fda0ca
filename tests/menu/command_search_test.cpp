#include "menu/command_search.h"

#include <gtest/gtest.h>

#include "menu/menu_items.h"
#include "menu/text.h"
#include "menu/undo.h"
#include "base/virtual_keys.h"
#include "menu_fixture.h"
#include "shell/window_input.h"

namespace {

WindowEvent Key(int key, int mods = 0) {
  WindowEvent e;
  e.type = EventType::KeyDown;
  e.key = key;
  e.mods = mods;
  return e;
}

void Type(Workbench& wb, const char* text) {
  for (const char* c = text; *c; ++c)
    HandleKeyDown(wb, Key(*c == ' ' ? KeySpace : (*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c)));
}

TEST(CommandSearch, MatchesCaptionsInPanelOrder) {
  const std::vector<int> all = MatchingItems("");
  ASSERT_EQ(all.size(), size_t(kMenuItemCount));
  EXPECT_EQ(all.front(), MenuOrder[0]);
  const std::vector<int> zoom = MatchingItems("ZOOM");
  EXPECT_EQ(zoom, (std::vector<int>{ItemZoomIn, ItemZoomOut}));
  // Multi-line captions read as one line.
  EXPECT_EQ(MatchingItems("chunk or triangle op"), std::vector<int>{ItemChunkOrTriangle});
  EXPECT_TRUE(MatchingItems("no such item").empty());
}

TEST(CommandSearch, TypingNarrowsArrowsMoveEnterRunsEscapeCloses) {
  auto wb = MenuWorkbench();
  wb->viewState.zoom = 500;
  HandleKeyDown(*wb, Key('F', kModCtrl));
  ASSERT_TRUE(wb->search.open);
  Type(*wb, "zoom");
  ASSERT_EQ(wb->search.matches.size(), 2u);
  HandleKeyDown(*wb, Key(KeyDown));
  HandleKeyDown(*wb, Key(KeyDown));  // stays on the last match
  EXPECT_EQ(wb->search.mark, 1);
  const float zoom = wb->viewState.zoom;
  HandleKeyDown(*wb, Key(KeyReturn));  // "zoom out" runs as a click would
  EXPECT_FALSE(wb->search.open);
  EXPECT_LT(wb->viewState.zoom, zoom);
  EXPECT_EQ(wb->menuUi.selection, 0);

  // An item with values opens its popup, waiting for the choice.
  HandleKeyDown(*wb, Key(KeySlash));
  Type(*wb, "displaying");
  HandleKeyDown(*wb, Key(KeyUp));
  HandleKeyDown(*wb, Key(KeyReturn));
  EXPECT_EQ(wb->menuUi.selection, ItemDisplayingModel | kPopupOpen);
  ClickPopupValue(*wb, 3);
  EXPECT_EQ(wb->menu[ItemDisplayingModel], 3);

  // Escape closes the list and does not end the program; Backspace widens the filter again.
  HandleKeyDown(*wb, Key(KeySlash));
  Type(*wb, "zz");
  EXPECT_TRUE(wb->search.matches.empty());
  HandleKeyDown(*wb, Key(KeyReturn));  // nothing to run
  EXPECT_TRUE(wb->search.open);
  HandleKeyDown(*wb, Key(KeyBackspace));
  HandleKeyDown(*wb, Key(KeyBackspace));
  EXPECT_EQ(wb->search.matches.size(), size_t(kMenuItemCount));
  HandleKeyDown(*wb, Key(KeyEscape));
  EXPECT_FALSE(wb->search.open);
  EXPECT_FALSE(wb->shell.quitPosted);
}

TEST(CommandSearch, DrawsOverTheListAndTheMenuComesBack) {
  auto wb = MenuWorkbench();
  DrawMenu(*wb, MenuDrawMode::Normal, true);
  const std::vector<uint32_t> drawn(wb->menuPanel.begin(),
                                    wb->menuPanel.begin() + wb->layout.panelWidth * wb->menuUi.listHeight);
  OpenCommandSearch(*wb);
  const std::vector<uint32_t> search(wb->menuPanel.begin(),
                                     wb->menuPanel.begin() + wb->layout.panelWidth * wb->menuUi.listHeight);
  EXPECT_NE(search, drawn);
  // The prompt is yellow in the first rows.
  bool yellow = false;
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 18; ++y) yellow |= PanelPixel(*wb, x, y) == kHeaderYellow;
  EXPECT_TRUE(yellow);
  // A click anywhere closes it and the item list is drawn as before.
  WindowEvent click;
  click.type = EventType::LeftDown;
  click.x = 5, click.y = 300;
  HandleLeftDown(*wb, click);
  EXPECT_FALSE(wb->search.open);
  const std::vector<uint32_t> after(wb->menuPanel.begin(),
                                    wb->menuPanel.begin() + wb->layout.panelWidth * wb->menuUi.listHeight);
  EXPECT_EQ(after, drawn);
}

}  // namespace
