// Command search: Ctrl+F or / opens a list of the menu items over the panel that narrows as
// the user types; Up and Down move the mark, Enter runs the marked item as a click on it would,
// Escape closes the list.
#pragma once

#include <string>
#include <vector>

struct Workbench;

struct CommandSearch {
  bool open = false;
  std::string text;          // what was typed, lower case
  std::vector<int> matches;  // item numbers in panel order
  int mark = 0;              // index into matches
  int first = 0;             // first match shown (the list scrolls with the mark)
};

// The items whose caption (on one line, any case) contains `text`, in panel order; every item
// for an empty text.
std::vector<int> MatchingItems(const std::string& text);

void OpenCommandSearch(Workbench& wb);
void CloseCommandSearch(Workbench& wb);

// A key while the search is open: letters, digits and Space type, Backspace deletes, Up and
// Down move the mark, Enter runs the marked item, Escape closes. Other keys are ignored.
void CommandSearchKey(Workbench& wb, int key);

// Draws the search over the list area of the menu panel.
void DrawCommandSearch(Workbench& wb);

// Runs `item` as a click on it would: an item with values opens its popup, an item without
// runs its command.
void RunItemAsClick(Workbench& wb, int item);
