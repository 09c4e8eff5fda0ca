// The menu's item table: texts, value lists, initial states, display order and keys of the 76
// items. Item numbers are the identities used everywhere (see menu_states.h); positions give the
// order in the panel, top to bottom.
#pragma once

#include <cstdint>
#include <string>

#include "menu/menu_states.h"

struct MenuItem {
  uint8_t number;            // 1 to 76
  uint8_t position;          // 1 to 76
  const char* header;        // group header drawn above the item, or nullptr
  const char* caption;       // 1 to 3 lines separated by the byte 1
  uint8_t rows;              // height in text rows: the larger of caption and longest value
  uint8_t valueCount;        // 0 to 22
  const char* const* values; // valueCount names, lines separated by the byte 1
  uint8_t initialState;      // 255 for an action item, else the index of the first value shown
  uint8_t keys[2];           // virtual keys that open the item, 0 for none
  bool action;               // whether the item has a command of its own
};

// Indexed by item number; entry 0 is an empty placeholder.
extern const MenuItem MenuItems[kMenuItemCount + 1];

// The item numbers in position order: MenuOrder[p - 1] is the item at position p.
extern const uint8_t MenuOrder[kMenuItemCount];

// The first item in position order holding `key` as its first or second key, or 0 for none.
int FindItemByKey(uint8_t key);

// The name of the item's current value, or nullptr for an action item (state 255), an item
// without values, or a state past the value list.
const char* CurrentValueName(const MenuStates& states, int item);

// The name of a menu key as the user reads it: "F3", "Num +", "Space", "Tab", "Pause", "Q";
// empty for 0.
std::string KeyName(uint8_t key);

// What the item's keys are, for the status strip and the README: "Key: F3 or Num +", "No key",
// or, for a key that an item higher in the panel holds too (the higher one opens),
// "Key: T (opens remove inside faces)".
std::string ItemKeyText(int item);

// The README's table of the keys: a Markdown table, one row per item in panel order, with the
// caption (lines joined by spaces) and ItemKeyText without its "Key: " prefix.
std::string MenuKeysTable();

// Number of lines (separated by the byte 1) of a stored text.
int TextLineCount(const char* text);
