// The platform services over SDL2: screen size, the one window (title "Quarnel", X11 class
// "Zorvel"), its events, 1:1 blits into the window surface, message boxes and sleep.
#pragma once

#include <string>

#include "base/platform.h"

// Starts SDL's video subsystem and fills `platform` with the services over it. `script` is an
// event script (event_script.h) handed out before the real events; empty for none. Returns
// false with `error` set when there is no video or the script is malformed. SDL shuts down
// when the last copy of the filled platform goes.
// SIGINT and SIGTERM close the window at the next poll, and end the process at once while a
// message box waits.
bool MakeSdlPlatform(Platform& platform, const std::string& script, std::string& error);

// True when the running video driver shows nothing on any screen (SDL's "dummy" and
// "offscreen" drivers, which SDL falls back to when there is no display).
bool SdlVideoIsHeadless();
