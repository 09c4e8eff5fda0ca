// A platform without a window for shell tests: events come from a queue, and every service
// call is written to a log so a test can check the order of frames, pauses and events.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/platform.h"

struct FakePlatform {
  std::deque<WindowEvent> queue;
  std::vector<std::string> log;         // "present", "sleep 8", "event <type>/<key>", ...
  std::vector<std::vector<Blit>> blits;  // every present's blits
  std::vector<std::string> messages;
  int screenWidth = 1920, screenHeight = 1080;
  int windowWidth = 0, windowHeight = 0;
  bool background = false;  // also offer presents that end later ("present later", "finish present")

  static WindowEvent Key(int key) {
    WindowEvent e;
    e.type = EventType::KeyDown;
    e.key = key;
    return e;
  }
  static WindowEvent Of(EventType type, int a = 0, int b = 0) {
    WindowEvent e;
    e.type = type;
    e.x = e.width = a;
    e.y = e.height = b;
    return e;
  }

  Platform Make() {
    Platform p;
    p.screenSize = [this](int& w, int& h) {
      w = screenWidth;
      h = screenHeight;
    };
    p.openWindow = [this](int w, int h) {
      windowWidth = w;
      windowHeight = h;
      return true;
    };
    p.pollEvent = [this](WindowEvent& e) {
      if (queue.empty()) return false;
      e = queue.front();
      queue.pop_front();
      log.push_back("event " + std::to_string(int(e.type)) + "/" + std::to_string(e.key));
      return true;
    };
    p.present = [this](const Blit* b, int count) {
      log.push_back("present");
      blits.emplace_back(b, b + count);
    };
    if (background) {
      p.presentInBackground = [this](const Blit* b, int count, std::function<void()> afterwards) {
        log.push_back("present later");
        blits.emplace_back(b, b + count);
        if (afterwards) afterwards();
      };
      p.finishPresent = [this] { log.push_back("finish present"); };
    }
    p.sleep = [this](int ms) { log.push_back("sleep " + std::to_string(ms)); };
    p.showMessage = [this](const char* text) { messages.push_back(text); };
    return p;
  }
};
