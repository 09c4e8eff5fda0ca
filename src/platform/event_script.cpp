#include "platform/event_script.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "menu/virtual_keys.h"

namespace {

struct NamedKey {
  const char* name;
  int key;
};

constexpr NamedKey kNamedKeys[] = {
    {"Escape", KeyEscape}, {"Return", KeyReturn},   {"Tab", KeyTab},
    {"Space", KeySpace},   {"Pause", KeyPause},     {"Backspace", KeyBackspace},
    {"Up", KeyUp},         {"Down", KeyDown},       {"Left", KeyLeft},
    {"Right", KeyRight},   {"PageUp", KeyPageUp},   {"PageDown", KeyPageDown},
    {"Home", KeyHome},     {"End", KeyEnd},         {"Plus", KeyNumpadPlus},
    {"Minus", KeyNumpadMinus},
};

bool ParsePair(const std::string& text, int& a, int& b) {
  char tail = 0;
  return std::sscanf(text.c_str(), "%d,%d%c", &a, &b, &tail) == 2;
}

bool ParseInt(const std::string& text, int& value) {
  char tail = 0;
  return std::sscanf(text.c_str(), "%d%c", &value, &tail) == 1;
}

// `pointer` is where the last mouse item left the pointer; a wheel turns there, as a real wheel
// reports the pointer's position.
bool ParseItem(const std::string& item, ScriptStep& step, int (&pointer)[2]) {
  const size_t colon = item.find(':');
  const std::string verb = item.substr(0, colon);
  const std::string arg = colon == std::string::npos ? "" : item.substr(colon + 1);
  WindowEvent& e = step.event;
  if (verb == "close" && arg.empty()) {
    e.type = EventType::Destroy;
    return true;
  }
  if (verb == "key") {
    e.type = EventType::KeyDown;
    e.key = KeyFromName(arg);
    return e.key != 0;
  }
  if (verb == "wait") return ParseInt(arg, step.waits) && step.waits >= 0;
  if (verb == "wheel") {
    // "N" turns at the pointer; "N@X,Y" moves the pointer to X,Y first.
    e.type = EventType::Wheel;
    const size_t at = arg.find('@');
    if (!ParseInt(arg.substr(0, at), e.wheel)) return false;
    if (at != std::string::npos && !ParsePair(arg.substr(at + 1), pointer[0], pointer[1])) return false;
    e.wheel *= 120;
    e.x = pointer[0];
    e.y = pointer[1];
    return true;
  }
  if (verb == "size") {
    e.type = EventType::Size;
    return ParsePair(arg, e.width, e.height) && e.width >= 0 && e.height >= 0;
  }
  if (verb == "drop") {
    e.type = EventType::DropFile;
    e.path = arg;
    return !arg.empty();
  }
  static const struct {
    const char* verb;
    EventType type;
  } kMouse[] = {{"down", EventType::LeftDown},   {"up", EventType::LeftUp},
                {"rdown", EventType::RightDown}, {"rup", EventType::RightUp},
                {"move", EventType::MouseMove}};
  for (const auto& m : kMouse) {
    if (verb == m.verb) {
      e.type = m.type;
      if (!ParsePair(arg, e.x, e.y)) return false;
      pointer[0] = e.x;
      pointer[1] = e.y;
      return true;
    }
  }
  return false;
}

}  // namespace

int KeyFromName(const std::string& name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    if (ParseInt(name.substr(1), n) && n >= 1 && n <= 12 && name[1] != '0') return KeyF1 + n - 1;
    return 0;
  }
  for (const NamedKey& k : kNamedKeys)
    if (name == k.name) return k.key;
  return 0;
}

bool ParseEventScript(const std::string& script, std::vector<ScriptStep>& steps) {
  steps.clear();
  std::stringstream in(script);
  std::string item;
  int pendingWaits = 0;
  int pointer[2] = {0, 0};
  while (std::getline(in, item, ';')) {
    if (item.empty()) continue;
    ScriptStep step;
    if (!ParseItem(item, step, pointer)) {
      steps.clear();
      return false;
    }
    if (step.event.type == EventType::None) {
      pendingWaits += step.waits;
      continue;
    }
    step.waits = pendingWaits;
    pendingWaits = 0;
    steps.push_back(step);
  }
  if (pendingWaits > 0) {
    ScriptStep rest;
    rest.waits = pendingWaits;
    steps.push_back(rest);
  }
  return true;
}
