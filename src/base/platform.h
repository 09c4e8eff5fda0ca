// What the shell needs from the window system, as plain data and a few callbacks. The SDL2
// layer in src/platform fills a Platform for the real window; tests fill one with fakes, so the
// main loop, painting and the file picker run without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class EventType : uint8_t {
  None,
  KeyDown,     // key: virtual key (keys.h)
  LeftDown,    // x, y: client position
  LeftUp,
  RightDown,
  RightUp,
  MouseMove,
  Wheel,       // wheel: +120 or -120 per notch (away from the user is positive); x, y: screen
  Paint,
  Size,        // width, height: new client size (0 x 0 when minimised)
  Destroy,     // the window is being closed
  DropFile,    // path: a file dropped on the window
};

// Modifier keys held with a key-down event.
constexpr int kModShift = 1;
constexpr int kModCtrl = 2;

struct WindowEvent {
  EventType type = EventType::None;
  int key = 0;
  int mods = 0;  // kModShift | kModCtrl with key down
  int x = 0, y = 0;
  int wheel = 0;
  int width = 0, height = 0;
  std::string path;
};

// One 1:1 copy of a 32-bit top-down 0x00RRGGBB picture to client position (x, y).
struct Blit {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0;  // also the row length of `pixels`
  int x = 0, y = 0;
};

// Any member may be left empty; the shell then skips that service (headless tests).
struct Platform {
  // The primary screen's size in pixels.
  std::function<void(int& width, int& height)> screenSize;
  // Opens the one window with the given client size; false when there is no window.
  std::function<bool(int clientWidth, int clientHeight)> openWindow;
  // Takes at most one queued event without waiting; false when the queue is empty.
  std::function<bool(WindowEvent& event)> pollEvent;
  // Copies the blits to the window in the given order and shows the result.
  std::function<void(const Blit* blits, int count)> present;
  // Like present, but the copy and the showing may still be running when it returns, and
  // `afterwards` (may be empty) runs after them on the same thread: the pictures and whatever
  // `afterwards` uses must stay untouched until finishPresent has returned. Every other service
  // waits for such a present to end first, so two never overlap.
  std::function<void(const Blit* blits, int count, std::function<void()> afterwards)>
      presentInBackground;
  // Waits until a present started in the background has ended, `afterwards` included (at once
  // when none runs).
  std::function<void()> finishPresent;
  std::function<void(int milliseconds)> sleep;
  // A modal message box (or a line on standard error without a display).
  std::function<void(const char* text)> showMessage;
};
