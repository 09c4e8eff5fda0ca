/*
 * Checks that a script of items split by semicolons turns into a list of steps, each an event with
 * the number of waits before it. The parser carries state between items: waits add up until an
 * event takes them, and the pointer position is kept for a later wheel. One malformed item fails
 * the whole script.
 */
#include "platform/event_script.h"

#include <gtest/gtest.h>

#include "base/virtual_keys.h"

TEST(EventScript, KeyNamesGiveTheirVirtualKeys) {
  struct Case { const char* name; int key; };
  // A result of 0 means no such key: the F keys stop at 12 and take no leading zero, and Escape
  // has no short form. Letters match in either case.
  const Case cases[] = {{"Escape", KeyEscape}, {"n", 'N'}, {"N", 'N'}, {"7", '7'},
                        {"F1", KeyF1},        {"F12", KeyF12}, {"Plus", KeyNumpadPlus},
                        {"F13", 0},           {"F0", 0},       {"F01", 0}, {"Esc", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

TEST(EventScript, ItemsBecomeEventsWithTheWaitsBeforeThem) {
  std::vector<ScriptStep> steps;
  ASSERT_TRUE(ParseEventScript("wait:2;key:Escape;down:10,40;wait:1;wait:2;wheel:-2;size:0,0;"
                               "drop:/tmp/a b.3ds;close;wait:4",
                               steps));
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].waits, 2);
  EXPECT_EQ(steps[0].event.type, EventType::KeyDown);
  EXPECT_EQ(steps[0].event.key, KeyEscape);
  EXPECT_EQ(steps[1].event.type, EventType::LeftDown);
  EXPECT_EQ(steps[1].event.x, 10);
  EXPECT_EQ(steps[1].event.y, 40);
  // The two waits before the wheel add up, 1 + 2 = 3, and one wheel notch counts 120, so -2 gives
  // -240.
  EXPECT_EQ(steps[2].waits, 3);
  EXPECT_EQ(steps[2].event.wheel, -240);
  EXPECT_EQ(steps[2].event.x, 10);  // the wheel turns where the pointer was left
  EXPECT_EQ(steps[2].event.y, 40);
  EXPECT_EQ(steps[3].event.type, EventType::Size);
  EXPECT_EQ(steps[4].event.path, "/tmp/a b.3ds");
  EXPECT_EQ(steps[5].event.type, EventType::Destroy);
  // Waits with no event after them end up in a last step of type None.
  EXPECT_EQ(steps[6].event.type, EventType::None);
  EXPECT_EQ(steps[6].waits, 4);
}

TEST(EventScript, TheWheelTurnsWhereTheScriptSays) {
  std::vector<ScriptStep> steps;
  ASSERT_TRUE(ParseEventScript("wheel:-3@1600,200;wheel:1", steps));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].event.type, EventType::Wheel);
  EXPECT_EQ(steps[0].event.wheel, -360);
  EXPECT_EQ(steps[0].event.x, 1600);
  EXPECT_EQ(steps[0].event.y, 200);
  EXPECT_EQ(steps[1].event.wheel, 120);  // the pointer stays where the last wheel left it
  EXPECT_EQ(steps[1].event.x, 1600);
  EXPECT_EQ(steps[1].event.y, 200);
  for (const char* bad : {"wheel:1@5", "wheel:1@", "wheel:@3,4", "wheel:1@3,4,5"})
    EXPECT_FALSE(ParseEventScript(bad, steps)) << bad;
}

TEST(EventScript, AMalformedItemRejectsTheWholeScript) {
  for (const char* bad : {"key:Esc", "down:1", "down:1,2,3", "wait:-1", "wait:x", "size:-5,3",
                          "drop:", "jump:1,2", "close:1", "key:Escape;move:1;key:N"}) {
    // Starting with one step lets the check below show that a failure empties the list.
    std::vector<ScriptStep> steps(1);
    EXPECT_FALSE(ParseEventScript(bad, steps)) << bad;
    EXPECT_TRUE(steps.empty()) << bad;
  }
  std::vector<ScriptStep> steps;
  EXPECT_TRUE(ParseEventScript("", steps));
  EXPECT_TRUE(steps.empty());
}

TEST(EventScript, ModifierKeysGoInFrontOfTheKey) {
  struct Case { const char* text; bool ok; int key; int mods; };
  // Modifiers may come in either order but each only once, and a key must follow. Rejected rows do
  // not have their key and mods compared.
  const Case cases[] = {
      {"Ctrl+Z", true, 'Z', kModCtrl},
      {"Ctrl+Shift+z", true, 'Z', kModCtrl | kModShift},
      {"Shift+Ctrl+Y", true, 'Y', kModCtrl | kModShift},
      {"Shift+Tab", true, KeyTab, kModShift},
      {"/", true, KeySlash, 0},
      {"Slash", true, KeySlash, 0},
      {"F10", true, KeyF10, 0},
      {"Ctrl+", false, 0, kModCtrl},
      {"Ctrl+Ctrl+Z", false, 0, kModCtrl},
      {"Alt+Z", false, 0, 0},
  };
  for (const Case& c : cases) {
    int key = 0, mods = 0;
    EXPECT_EQ(ParseKeyChord(c.text, key, mods), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(key, c.key) << c.text;
      EXPECT_EQ(mods, c.mods) << c.text;
    }
  }
  std::vector<ScriptStep> steps;
  ASSERT_TRUE(ParseEventScript("key:Ctrl+Shift+Z;key:z", steps));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].event.mods, kModCtrl | kModShift);
  // Modifiers belong to one item, so the plain z after the chord has none.
  EXPECT_EQ(steps[1].event.mods, 0);
  EXPECT_FALSE(ParseEventScript("key:Ctrl+Nothing", steps));
}
