/*
 * Turns a script of items separated by semicolons into a list of input events, each with the
 * number of waits that precede it, and generates pseudo-random event streams from a seed.
 * ParseEventScript carries two things from item to item: waits not yet attached to an event, and
 * the last pointer position. A monkey item is expanded in place by MonkeyEvents. One bad item
 * rejects the whole script and empties the list.
 */
#include "platform/event_script.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "base/virtual_keys.h"

namespace {

struct NamedKey {
  const char* name;
  int key;
};

// Matched exactly, including case, after single characters and F keys have been tried. "+" alone
// is not a key name, so a chord has to say "Ctrl+Plus".
constexpr NamedKey kNamedKeys[] = {
    {"Escape", KeyEscape}, {"Return", KeyReturn},   {"Tab", KeyTab},
    {"Space", KeySpace},   {"Pause", KeyPause},     {"Backspace", KeyBackspace},
    {"Up", KeyUp},         {"Down", KeyDown},       {"Left", KeyLeft},
    {"Right", KeyRight},   {"PageUp", KeyPageUp},   {"PageDown", KeyPageDown},
    {"Home", KeyHome},     {"End", KeyEnd},         {"Plus", KeyNumpadPlus},
    {"Minus", KeyNumpadMinus}, {"Slash", KeySlash},
};

// The extra %c detects trailing text: "12,34" converts two fields, "12,34x" three, and "12" one.
// On failure a and b may already have been overwritten.
bool ParsePair(const std::string& text, int& a, int& b) {
  char tail = 0;
  return std::sscanf(text.c_str(), "%d,%d%c", &a, &b, &tail) == 2;
}

bool ParseInt(const std::string& text, int& value) {
  char tail = 0;
  return std::sscanf(text.c_str(), "%d%c", &value, &tail) == 1;
}

// "SEED,COUNT,W,H[,DIR]" of a monkey item.
bool ParseMonkey(const std::string& arg, std::vector<ScriptStep>& steps) {
  unsigned seed = 0;
  int count = 0, width = 0, height = 0, used = 0;
  // %n stores how many characters were consumed and is not counted in the result. For
  // "7,100,800,600" used is 13, the whole length; anything after that must start with a comma.
  if (std::sscanf(arg.c_str(), "%u,%d,%d,%d%n", &seed, &count, &width, &height, &used) != 4 ||
      count < 0 || count > 10000000 || width <= 0 || height <= 0)
    return false;
  std::string directory;
  if (size_t(used) < arg.size()) {
    if (arg[size_t(used)] != ',') return false;
    directory = arg.substr(size_t(used) + 1);
  }
  const std::vector<ScriptStep> events = MonkeyEvents(seed, count, width, height, directory);
  steps.insert(steps.end(), events.begin(), events.end());
  return true;
}

// `pointer` is where the last mouse item left the pointer; a wheel turns there, as a real wheel
// reports the pointer's position.
bool ParseItem(const std::string& item, ScriptStep& step, int (&pointer)[2]) {
  // Only the first colon splits, so a path in a drop item may contain more of them.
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
    return ParseKeyChord(arg, e.key, e.mods);
  }
  // Leaves the event type at None, by which ParseEventScript recognises a wait.
  if (verb == "wait") return ParseInt(arg, step.waits) && step.waits >= 0;
  if (verb == "wheel") {
    // "N" turns at the pointer; "N@X,Y" moves the pointer to X,Y first.
    e.type = EventType::Wheel;
    const size_t at = arg.find('@');
    if (!ParseInt(arg.substr(0, at), e.wheel)) return false;
    if (at != std::string::npos && !ParsePair(arg.substr(at + 1), pointer[0], pointer[1])) return false;
    // The script counts steps of 120, so "wheel:-2" becomes -240.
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

// Modifiers may come in either order, each once: "Shift+Ctrl+Z" needs a second pass to find Ctrl.
// A repeated modifier or a bare "Ctrl+" stays in rest, which then names no key and fails. mods is
// written even on failure.
bool ParseKeyChord(const std::string& text, int& key, int& mods) {
  static const struct {
    const char* prefix;
    int mod;
  } kModifiers[] = {{"Ctrl+", kModCtrl}, {"Shift+", kModShift}};
  std::string rest = text;
  mods = 0;
  for (bool found = true; found;) {
    found = false;
    for (const auto& m : kModifiers) {
      const size_t n = std::strlen(m.prefix);
      if (rest.size() > n && rest.compare(0, n, m.prefix) == 0 && !(mods & m.mod)) {
        mods |= m.mod;
        rest.erase(0, n);
        found = true;
      }
    }
  }
  key = KeyFromName(rest);
  return key != 0;
}

int KeyFromName(const std::string& name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c == '/') return KeySlash;
    // Both cases give the same key code, and an upper-case letter does not imply Shift.
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    // "F12" becomes KeyF1 + 11, which relies on consecutive codes; "F0", "F01" and "F13" are
    // refused.
    if (ParseInt(name.substr(1), n) && n >= 1 && n <= 12 && name[1] != '0') return KeyF1 + n - 1;
    return 0;
  }
  for (const NamedKey& k : kNamedKeys)
    if (name == k.name) return k.key;
  return 0;
}

// "wait:2;key:A;wait:1;wait:3" gives the key with waits = 2, then a step without an event with
// waits = 4. Empty items are skipped, so an empty script succeeds with no steps.
bool ParseEventScript(const std::string& script, std::vector<ScriptStep>& steps) {
  steps.clear();
  std::stringstream in(script);
  std::string item;
  int pendingWaits = 0;
  int pointer[2] = {0, 0};
  while (std::getline(in, item, ';')) {
    if (item.empty()) continue;
    if (item.rfind("monkey:", 0) == 0) {
      const size_t first = steps.size();
      if (!ParseMonkey(item.substr(7), steps)) {
        steps.clear();
        return false;
      }
      // Added to the first generated event, which may have a wait of its own. A monkey item with
      // count 0 yields no event, so the waits pass on to the next item. The generated events do
      // not move the pointer a later wheel item uses.
      if (first < steps.size()) {
        steps[first].waits += pendingWaits;
        pendingWaits = 0;
      }
      continue;
    }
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

// count must not be negative. Each random choice advances one shared state, so adding, removing or
// reordering a draw changes everything after it.
std::vector<ScriptStep> MonkeyEvents(uint32_t seed, int count, int width, int height,
                                     const std::string& dropDirectory) {
  // The added constant keeps seed 0 from giving state 0, where the xor and shift steps would stay
  // stuck.
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
  auto next = [&state](uint32_t below) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // The state has already advanced here, so a call with below = 0 still uses up a draw.
    return below ? uint32_t((state >> 11) % below) : 0u;
  };
  std::vector<std::string> files;
  std::error_code error;
  if (!dropDirectory.empty())
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dropDirectory, error))
      if (entry.is_regular_file(error)) files.push_back(entry.path().string());
  // Directory iteration has no specified order; sorting makes a given draw pick the same file for
  // the same set of paths.
  std::sort(files.begin(), files.end());

  // Z and Y come from the undo and redo branch instead. Escape is not listed and no branch below
  // produces a Destroy event.
  static constexpr int kKeys[] = {
      'A', 'B', 'C', 'D', 'E', 'F', 'H', 'I', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W',
      'X', '1', KeyF1, KeyF2, KeyF3, KeyF4, KeyF5, KeyF6, KeyF7, KeyF8, KeyF9, KeyF10, KeyF11,
      KeyF12, KeySpace, KeyTab, KeyPause, KeyReturn, KeyBackspace, KeyUp, KeyDown, KeyLeft,
      KeyRight, KeyPageUp, KeyPageDown, KeyHome, KeyEnd, KeyNumpadPlus, KeyNumpadMinus, KeySlash};
  std::vector<ScriptStep> steps;
  auto add = [&steps, &next](EventType type, int x, int y) {
    ScriptStep step;
    step.waits = next(4) == 0 ? 1 : 0;
    step.event.type = type;
    step.event.x = x;
    step.event.y = y;
    steps.push_back(step);
    // The pointer is valid until the next push_back, so callers fill in the event before adding
    // another.
    return &steps.back().event;
  };
  while (int(steps.size()) < count) {
    const int x = int(next(uint32_t(width))), y = int(next(uint32_t(height)));
    // The thresholds are cumulative percentages per pick, not per event: 25 moves, 15 clicks, 10
    // drags, 8 wheel turns, 4 undo or redo, 33 keys, 3 drops and 2 sizes.
    const uint32_t pick = next(100);
    if (pick < 25) {
      add(EventType::MouseMove, x, y);
    } else if (pick < 40) {  // a click
      add(EventType::LeftDown, x, y);
      add(EventType::LeftUp, x, y);
    } else if (pick < 50) {  // a drag with the left or right button
      const bool right = next(3) == 0;
      add(right ? EventType::RightDown : EventType::LeftDown, x, y);
      for (int k = 0; k < 3; ++k) add(EventType::MouseMove, int(next(uint32_t(width))), int(next(uint32_t(height))));
      add(right ? EventType::RightUp : EventType::LeftUp, int(next(uint32_t(width))), int(next(uint32_t(height))));
    } else if (pick < 58) {
      add(EventType::Wheel, x, y)->wheel = (next(2) ? 120 : -120) * int(1 + next(3));
    } else if (pick < 62) {  // undo and redo
      WindowEvent* e = add(EventType::KeyDown, 0, 0);
      e->key = next(2) ? 'Z' : 'Y';
      e->mods = kModCtrl | (next(3) == 0 ? kModShift : 0);
    } else if (pick < 95) {
      WindowEvent* e = add(EventType::KeyDown, 0, 0);
      e->key = kKeys[next(uint32_t(std::size(kKeys)))];
      if (e->key == 'F' && next(2)) e->mods = kModCtrl;
    } else if (pick < 98) {
      // Without files the pick adds nothing and the loop draws again; the other branches still
      // bring it to its end.
      if (files.empty()) continue;
      add(EventType::DropFile, 0, 0)->path = files[next(uint32_t(files.size()))];
    } else {
      WindowEvent* e = add(EventType::Size, 0, 0);
      // The + 1 makes the full width possible, and zero can occur as well.
      e->width = int(next(uint32_t(width) + 1));
      e->height = int(next(uint32_t(height) + 1));
    }
  }
  // A click adds two steps and a drag five, so the list can overshoot by up to four. Cutting it
  // may leave a button press without its release.
  steps.resize(size_t(count));
  return steps;
}
