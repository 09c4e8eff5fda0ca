// Key codes of the key-down events the menu and the window input understand. The platform layer
// translates its own key symbols into these; letters are their upper-case ASCII codes ('A').
#pragma once

#include <cstdint>

enum VirtualKey : uint8_t {
  KeyBackspace = 0x08,
  KeyTab = 0x09,
  KeyReturn = 0x0D,
  KeyPause = 0x13,
  KeyEscape = 0x1B,
  KeySpace = 0x20,
  KeyPageUp = 0x21,
  KeyPageDown = 0x22,
  KeyEnd = 0x23,
  KeyHome = 0x24,
  KeyLeft = 0x25,
  KeyUp = 0x26,
  KeyRight = 0x27,
  KeyDown = 0x28,
  KeyNumpadPlus = 0x6B,
  KeyNumpadMinus = 0x6D,
  KeyF1 = 0x70,
  KeyF2, KeyF3, KeyF4, KeyF5, KeyF6, KeyF7, KeyF8, KeyF9, KeyF10, KeyF11, KeyF12,
  KeySlash = 0xBF,
};
