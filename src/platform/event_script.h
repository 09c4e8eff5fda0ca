// A scripted event source for runs without a user: a list of window events, separated by ';',
// that the platform hands out before (and between) the real ones. Used by tests that start the
// real program under SDL's dummy video driver (QUARNEL_TEST_EVENTS).
//
//   key:NAME        key down; NAME is a letter or digit, F1-F12, Escape, Return, Tab, Space,
//                   Pause, Backspace, Up, Down, Left, Right, PageUp, PageDown, Home, End,
//                   Plus, Minus (numeric pad), Slash (or /); held modifiers go in front:
//                   key:Ctrl+Z, key:Ctrl+Shift+Z, key:Shift+Tab
//   down:X,Y  up:X,Y  rdown:X,Y  rup:X,Y  move:X,Y     mouse, client coordinates
//   wheel:N         N notches (negative: towards the user) at the pointer, that is at the
//                   position of the script's last mouse item (0,0 before any)
//   wheel:N@X,Y     the same with the pointer moved to X,Y first, e.g. over the menu panel
//   size:W,H        new client size
//   drop:PATH       a file dropped on the window
//   close           the window is closed
//   wait:N          N polls that find no scripted event (one frame each in the main loop)
//   monkey:SEED,COUNT,W,H[,DIR]
//                   COUNT random events for a window of W x H (see MonkeyEvents)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/platform.h"

struct ScriptStep {
  int waits = 0;       // empty polls before the event
  WindowEvent event;   // type None: only waiting
};

// The virtual key named NAME (see above), or 0 when there is none.
int KeyFromName(const std::string& name);

// A key with its modifiers, "Ctrl+Shift+Z": the key and the kModCtrl / kModShift bits. False
// when the key has no name.
bool ParseKeyChord(const std::string& text, int& key, int& mods);

// COUNT random events from the generator seeded with SEED, for robustness runs: clicks and
// drags with either button over the whole W x H window, pointer moves, wheel notches, keys
// (menu keys, arrows, Ctrl+Z/Y/F, /, F10; never Escape, so the run is not cut short), resizes
// and drops of the files in DIR (none without DIR). The same seed gives the same events.
std::vector<ScriptStep> MonkeyEvents(uint32_t seed, int count, int width, int height,
                                     const std::string& dropDirectory);

// Parses a script. Returns false (and leaves `steps` empty) on any malformed item, so a typo
// in a test shows up as a failure instead of a shorter run.
bool ParseEventScript(const std::string& script, std::vector<ScriptStep>& steps);
