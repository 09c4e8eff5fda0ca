// A scripted event source for runs without a user: a list of window events, separated by ';',
// that the platform hands out before (and between) the real ones. Used by tests that start the
// real program under SDL's dummy video driver (QUARNEL_TEST_EVENTS).
//
//   key:NAME        key down; NAME is a letter or digit, F1-F12, Escape, Return, Tab, Space,
//                   Pause, Backspace, Up, Down, Left, Right, PageUp, PageDown, Home, End,
//                   Plus, Minus (numeric pad)
//   down:X,Y  up:X,Y  rdown:X,Y  rup:X,Y  move:X,Y     mouse, client coordinates
//   wheel:N         N notches (negative: towards the user) at the pointer, that is at the
//                   position of the script's last mouse item (0,0 before any)
//   wheel:N@X,Y     the same with the pointer moved to X,Y first, e.g. over the menu panel
//   size:W,H        new client size
//   drop:PATH       a file dropped on the window
//   close           the window is closed
//   wait:N          N polls that find no scripted event (one frame each in the main loop)
#pragma once

#include <string>
#include <vector>

#include "shell/platform.h"

struct ScriptStep {
  int waits = 0;       // empty polls before the event
  WindowEvent event;   // type None: only waiting
};

// The virtual key named NAME (see above), or 0 when there is none.
int KeyFromName(const std::string& name);

// Parses a script. Returns false (and leaves `steps` empty) on any malformed item, so a typo
// in a test shows up as a failure instead of a shorter run.
bool ParseEventScript(const std::string& script, std::vector<ScriptStep>& steps);
