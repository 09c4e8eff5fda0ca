/*
 * Holds the fixed data of the menu and derives lookups and key texts from it. A key goes through
 * FindItemByKey to an item number, which indexes MenuItems; KeysOfItem runs the same lookup
 * backwards to tell whether an item's own key really opens it, and both ItemKeyText and
 * MenuKeysTable build on its result. Nothing here changes at run time: current values arrive as
 * the MenuStates argument of CurrentValueName. The tables must agree, so that the item at position
 * p is also MenuOrder[p - 1], and the initial states match those that InitialMenuStates sets.
 */
#include "menu/menu_items.h"

#include "base/virtual_keys.h"

namespace {

// The break stays a literal of its own because a hex escape swallows every hex digit after it:
// written as one literal, "\x01depend" would read d and e as part of the number.
#define NL "\x01"  // line break inside a caption or value name

// Short name that keeps the table rows narrow. Some items without values start at 0 instead, such
// as 6 "random lights", so a missing value list does not imply this state.
constexpr uint8_t A = kActionState;

// In this and the following lists the index of a name is the state byte stored for the item.
// Inserting or reordering names changes what stored states and the initial states mean; here state
// 0 is the y axle, not x.
const char* const kRotaryAxle[] = {"y", "z", "x", "custom"};
// Both orders of on and off are in use: with this list state 0 means on, with kOffOn it means off.
// Check which list an item has before testing its state.
const char* const kOnOff[] = {"on", "off"};
const char* const kOffOn[] = {"off", "on"};
const char* const kTextureMapping[] = {"xy coordinates", "xz coordinates", "yz coordinates",
                                       "spherical"};
// Names are not unique: "flat" stands at index 1 and again at index 10, so a mode is identified by
// its index and not by its text. With 22 names this is the longest list, and the count still fits
// the five bits that layoutBits has for it.
const char* const kDisplayingModel[] = {
    "point light", "flat", "Gourad", "environment", "bump", "texture", "Gourad + texture",
    "environment + texture", "bump + texture", "lines - smooth", "flat", "lines - environment",
    "textured lines", "lines", "nodes", "real Phong", "real Phong + texture",
    "Phong + transparency", "Phong + trans. + tex.", "Phong + weighted trans.", "depth peeling",
    "fur"};
const char* const kBumpsMode[] = {"random", "texture dependent"};
const char* const kTextureContent[] = {"stripes", "xor", "Mandelbrot", "none"};
const char* const kSaveFormat[] = {"3ds", "stl", "ply", "asc", "chunks", "wav", "mod"};
const char* const kCurrentObject[] = {"file", "heart", "tetrahedron"};
const char* const kEditMesh[] = {"off", "vertex", "face", "edge"};
const char* const kTransparentColor[] = {"white", "black"};
// State k shows the number k + 1, so the initial state 1 of "2 factor - tolerance" reads "2".
const char* const kTwelve[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
const char* const kBezierObject[] = {"off", "pot", "cup", "spoon", "box", "triangle"};
const char* const kPartToTesselate[] = {"whole object", "Z coordinate positive" NL "vertices only"};
const char* const kSpeed[] = {"idle", "full"};
const char* const kSpline[] = {"off", "edit", "pipe", "wall"};
// State k stands for 2 << k: the initial state 2 shows "8".
const char* const kSegments[] = {"2", "4", "8", "16"};
const char* const kCurveType[] = {"Bezier", "Bspline", "Catmull-Rom", "Hermite"};
// The entries of three lines are why item 31 has 3 rows although its caption has one line. A
// longer entry needs a larger row count in the table.
const char* const kPartToEdit[] = {
    "off ", "joined object", "chunk", "whole object", "area",
    "sketched vector area" NL "dependent with rigid" NL "part",
    "sketched vector area" NL "dependent without rigid" NL "part", "protuding parts"};
const char* const kNormalVectors[] = {"off", "triangles", "vertices"};
const char* const kChunkCare[] = {"off", "on", "chunk"};
const char* const kChunkOperations[] = {
    "off", "invert normal vectors" NL "in selected chunk", "tesselate chunk",
    "mirror chunk X axis" NL "depend", "delete chunk", "change geometry" NL "of chunk",
    "merge vertices in chunk", "remove triangle", "mark inside vertices" NL "in selected chunk",
    "delete front faces in" NL "selected chunk"};
const char* const kTesselateTarget[] = {"area", "whole object"};
const char* const kRunStop[] = {"stop", "run"};
const char* const kDeformation[] = {"off ", "patch", "volume", "spline", "twist"};
const char* const kRpBumps[] = {"off ", "1", "2", "3"};
const char* const kOptimization[] = {"fill holes", "deform geometry", "decrease shortest edge",
                                     "remove clenched" NL "triangles"};

// Fills two neighbouring fields of MenuItem, valueCount and values, from one array, so the count
// follows the list when names are added; kDisplayingModel gives 22. The argument must be the array
// itself, since sizeof on a pointer would give a wrong count.
#define VALUES(list) uint8_t(sizeof(list) / sizeof(list[0])), list
// The count of 0 makes CurrentValueName return before it would index the null list.
#define NONE 0, nullptr

}  // namespace

// clang-format off
const MenuItem MenuItems[kMenuItemCount + 1] = {
  {0, 0, nullptr, "", 0, NONE, 0, {0, 0}, false},
  {1, 1, nullptr, "rotary axle", 1, VALUES(kRotaryAxle), 0, {KeyF12, 0}, false},
  {2, 73, "effects", "motion blur", 1, VALUES(kOnOff), 1, {KeyF1, 0}, false},
  {3, 2, nullptr, "zoom in", 1, NONE, A, {KeyF3, KeyNumpadPlus}, true},
  {4, 3, nullptr, "zoom out", 1, NONE, A, {KeyF4, KeyNumpadMinus}, true},
  {5, 59, nullptr, "texture mapping", 1, VALUES(kTextureMapping), 0, {KeyF5, 0}, true},
  {6, 4, nullptr, "random lights", 1, NONE, 0, {KeyTab, 0}, true},
  {7, 5, nullptr, "displaying model", 1, VALUES(kDisplayingModel), 0, {KeySpace, 0}, true},
  {8, 6, nullptr, "bumps mode", 1, VALUES(kBumpsMode), 0, {KeyF6, 0}, true},
  {9, 60, nullptr, "texture content", 1, VALUES(kTextureContent), 0, {KeyF7, 0}, true},
  {10, 37, "file", "select save format", 1, VALUES(kSaveFormat), 0, {KeyF8, 0}, false},
  {11, 38, nullptr, "process save", 1, NONE, 0, {0, 0}, true},
  {12, 7, nullptr, "backface culling", 1, VALUES(kOnOff), 1, {KeyF9, 0}, false},
  {13, 48, nullptr, "do displacement", 1, NONE, A, {'D', 0}, true},
  {14, 43, nullptr, "tesselate selected part", 1, NONE, A, {'T', 0}, true},
  {15, 8, nullptr, "set current object", 1, VALUES(kCurrentObject), 0, {KeyF2, 0}, true},
  {16, 53, "shadow parameters", "randomize shadow", 1, NONE, 0, {'U', 0}, true},
  {17, 65, nullptr, "edit mesh", 1, VALUES(kEditMesh), 0, {'V', 0}, true},
  {18, 42, nullptr, "set tesselate area", 1, VALUES(kOnOff), 1, {'W', 0}, false},
  {19, 9, nullptr, "set transparent color", 1, VALUES(kTransparentColor), 0, {'C', 0}, true},
  {20, 10, nullptr, "1 factor - displacement", 1, VALUES(kTwelve), 0, {'F', 0}, true},
  {21, 68, "Bezier objects", "select Bezier object", 1, VALUES(kBezierObject), 0, {'B', 0}, true},
  {22, 11, nullptr, "2 factor - tolerance", 1, VALUES(kTwelve), 1, {'A', 0}, true},
  {23, 69, nullptr, "edit Bezier object", 1, VALUES(kOffOn), 0, {'E', 0}, false},
  {24, 41, "tess./displacement", "set part to tesselate" NL "and displacement", 2,
   VALUES(kPartToTesselate), 0, {0, 0}, false},
  {25, 12, nullptr, "set speed", 1, VALUES(kSpeed), 0, {'S', 0}, false},
  {26, 13, nullptr, "remove unused vertices", 1, NONE, A, {KeyPause, 0}, true},
  {27, 70, "splines objects", "pipe / solid with wall" NL "based on rotated spline", 2,
   VALUES(kSpline), 0, {'P', 0}, true},
  {28, 71, nullptr, "spline segments count", 1, VALUES(kSegments), 2, {'I', 0}, true},
  {29, 72, nullptr, "select curve type", 1, VALUES(kCurveType), 0, {'I', 0}, false},
  {30, 75, nullptr, "shatter effect", 1, VALUES(kOffOn), 0, {'I', 0}, true},
  {31, 61, "edit/deform", "choose part to edit", 3, VALUES(kPartToEdit), 0, {'H', 0}, true},
  {32, 14, nullptr, "merge vertices", 1, NONE, A, {'Q', 0}, true},
  {33, 15, nullptr, "draw normal vectors", 1, VALUES(kNormalVectors), 0, {'O', 0}, false},
  {34, 49, nullptr, "Z coordinate & chunk care", 1, VALUES(kChunkCare), 1, {'R', 0}, false},
  {35, 29, "inner elements", "remove inside faces", 1, NONE, A, {'T', 0}, true},
  {36, 16, nullptr, "mark intersected edges", 1, VALUES(kOffOn), 0, {0, 0}, true},
  {37, 58, nullptr, "small texture mode", 1, VALUES(kOffOn), 0, {0, 0}, false},
  {38, 30, nullptr, "smooth inside edges", 1, NONE, A, {0, 0}, true},
  {39, 17, nullptr, "crop faces", 1, NONE, A, {0, 0}, true},
  {40, 50, "chunk", "chunk or triangle" NL "operations", 2, VALUES(kChunkOperations), 0, {0, 0},
   true},
  {41, 18, nullptr, "crop front", 1, NONE, A, {0, 0}, true},
  {42, 54, nullptr, "show RP shadows", 1, VALUES(kOffOn), 0, {0, 0}, true},
  {43, 31, nullptr, "smooth inside edges 2", 1, NONE, A, {0, 0}, true},
  {44, 44, nullptr, "tesselate triangles" NL "with inner vertices " NL "and intersected edges", 3,
   NONE, A, {0, 0}, true},
  {45, 32, nullptr, "mark inside vertices", 1, VALUES(kOffOn), 0, {0, 0}, true},
  {46, 33, nullptr, "remove triangles with" NL "inside vertices and" NL "without intersected edges",
   3, NONE, A, {0, 0}, true},
  {47, 19, nullptr, "remove dummy triangles", 1, NONE, A, {0, 0}, true},
  {48, 47, nullptr, "remove cracks", 1, NONE, A, {0, 0}, true},
  {49, 45, nullptr, "tesselate and displacement" NL "target", 2, VALUES(kTesselateTarget), 1,
   {0, 0}, false},
  {50, 51, nullptr, "show chunks", 1, VALUES(kOffOn), 0, {0, 0}, true},
  {51, 56, "texture parameters", "texture +", 1, NONE, A, {0, 0}, true},
  {52, 57, nullptr, "texture -", 1, NONE, A, {0, 0}, true},
  {53, 20, nullptr, "fix normal vector", 1, NONE, A, {0, 0}, true},
  {54, 21, nullptr, "make serie", 1, NONE, A, {0, 0}, true},
  {55, 52, nullptr, "sort chunks", 1, NONE, A, {0, 0}, true},
  {56, 63, nullptr, "submit deformation", 1, NONE, 0, {0, 0}, true},
  {57, 64, nullptr, "zero edit values", 1, NONE, 0, {0, 0}, true},
  {58, 22, nullptr, "run / stop", 1, VALUES(kRunStop), 1, {KeyF11, 0}, false},
  {59, 55, nullptr, "display shadow", 1, VALUES(kOffOn), 0, {0, 0}, false},
  {60, 62, nullptr, "choose deformation", 1, VALUES(kDeformation), 0, {0, 0}, true},
  {61, 23, nullptr, "display RP bumps", 1, VALUES(kRpBumps), 0, {0, 0}, true},
  {62, 66, nullptr, "make deformation joined" NL "(N key) object dependent", 2, NONE, A, {0, 0},
   true},
  {63, 24, nullptr, "draw valence edges", 1, VALUES(kOffOn), 0, {0, 0}, false},
  {64, 25, nullptr, "texture into object" NL "transformation", 2, NONE, 0, {0, 0}, true},
  {65, 35, "optimization/deform", "select optimization", 2, VALUES(kOptimization), 0, {0, 0},
   false},
  {66, 36, nullptr, "process optimization", 1, NONE, A, {0, 0}, true},
  {67, 74, nullptr, "morph", 1, VALUES(kOffOn), 0, {0, 0}, true},
  {68, 26, nullptr, "draw wave", 1, VALUES(kOffOn), 0, {0, 0}, true},
  {69, 34, nullptr, "remove triangles with all" NL "corners marked as inner" NL "vertices", 3, NONE,
   A, {0, 0}, true},
  {70, 46, nullptr, "tesselate - put new vertex" NL "in edge-triangle" NL "intersection point", 3,
   NONE, A, {0, 0}, true},
  {71, 27, nullptr, "sketch new object", 1, VALUES(kOffOn), 0, {0, 0}, true},
  {72, 28, nullptr, "show octal tree", 1, VALUES(kOffOn), 0, {0, 0}, true},
  {73, 76, nullptr, "make spheres animation", 1, VALUES(kOffOn), 0, {0, 0}, true},
  {74, 39, nullptr, "open new", 1, NONE, A, {0, 0}, true},
  {75, 40, nullptr, "open - join", 1, NONE, A, {0, 0}, true},
  {76, 67, nullptr, "sticked edit", 1, VALUES(kOffOn), 0, {0, 0}, false},
};
// clang-format on

const uint8_t MenuOrder[kMenuItemCount] = {
    1,  3,  4,  6,  7,  8,  12, 15, 19, 20, 22, 25, 26, 32, 33, 36, 39, 41, 47,
    53, 54, 58, 61, 63, 64, 68, 71, 72, 35, 38, 43, 45, 46, 69, 65, 66, 10, 11,
    74, 75, 24, 18, 14, 44, 49, 70, 48, 13, 34, 40, 50, 55, 16, 42, 59, 51, 52,
    37, 5,  9,  31, 60, 56, 57, 17, 62, 76, 21, 23, 27, 28, 29, 2,  67, 30, 73};

int FindItemByKey(uint8_t key) {
  // An unused key slot in the table holds 0, so without this test key 0 would match item 1, whose
  // second slot is empty.
  if (key == 0) return 0;
  // Walking in panel order decides who gets a shared key. 'T' belongs to items 14 and 35; 35 is at
  // position 29 and 14 at position 43, so 35 wins. 'I' is held by 28, 29 and 30 and finds 28.
  for (uint8_t item : MenuOrder)
    if (MenuItems[item].keys[0] == key || MenuItems[item].keys[1] == key) return item;
  // Also the result for 'N' and 'M', which no table row holds.
  return 0;
}

const char* CurrentValueName(const MenuStates& states, int item) {
  // Comes before both array reads below, as neither of them checks its index.
  if (item < 1 || item > kMenuItemCount) return nullptr;
  const uint8_t state = states[item];
  const MenuItem& entry = MenuItems[item];
  // The second test covers items without values whose state is 0, since 0 >= 0, and keeps a state
  // past the list from reading beyond its end.
  if (state == kActionState || state >= entry.valueCount) return nullptr;
  return entry.values[state];
}

int TextLineCount(const char* text) {
  int lines = 1;
  // Counts separators on top of the first line: two breaks give 3, and an empty text still counts
  // as 1. The text must not be null.
  for (; *text; ++text) lines += *text == '\x01';
  return lines;
}

std::string KeyName(uint8_t key) {
  // Relies on the function keys having consecutive codes, so the distance from KeyF1 gives the
  // number: KeyF3 is 2 away and becomes "F3".
  if (key >= KeyF1 && key <= KeyF12) return "F" + std::to_string(key - KeyF1 + 1);
  switch (key) {
    // Without this case the default would return a string of one zero byte, which is not empty.
    case 0: return "";
    case KeyNumpadPlus: return "Num +";
    case KeyNumpadMinus: return "Num -";
    case KeySpace: return "Space";
    case KeyTab: return "Tab";
    case KeyPause: return "Pause";
    // The table stores letter keys as their upper-case characters, so 'Q' becomes "Q" directly. A
    // key of another kind needs its own case above.
    default: return std::string(1, char(key));
  }
}

namespace {

// The caption with its lines joined by spaces.
std::string OneLine(const char* text) {
  std::string line;
  for (; *text; ++text) {
    // A break becomes a space unless the text already ends in one: "with inner vertices " followed
    // by a break gets no second space. The empty() test must come first, because back() on an
    // empty string is undefined.
    if (*text != '\x01') line += *text;
    else if (line.empty() || line.back() != ' ') line += ' ';
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Keys the window input handles itself that do what an item does (window_input.cpp).
struct WindowKey {
  uint8_t item;
  uint8_t key;
};
// Items 74 and 75 have no keys in MenuItems, so this list is what makes N and M appear in the key
// texts. It does not take part in FindItemByKey.
constexpr WindowKey kWindowKeys[] = {{74, 'N'}, {75, 'M'}};

// "F3 or Num +", "T (opens remove inside faces)", or "" for an item without keys.
std::string KeysOfItem(int item) {
  // Indexes MenuItems unchecked, so callers pass 1 to 76: ItemKeyText tests the range and
  // MenuKeysTable takes its numbers from MenuOrder.
  std::string text;
  for (uint8_t key : MenuItems[item].keys) {
    if (key == 0) continue;
    if (!text.empty()) text += " or ";
    text += KeyName(key);
    // Never 0 here, because the key comes from the item's own row and MenuOrder contains that
    // item. For item 14 the lookup of 'T' returns 35, which adds "(opens remove inside faces)".
    const int opened = FindItemByKey(key);
    if (opened != item) text += " (opens " + OneLine(MenuItems[opened].caption) + ")";
  }
  // No check for another opener is needed here, since no table row holds these keys.
  for (const WindowKey& w : kWindowKeys) {
    if (w.item != item) continue;
    if (!text.empty()) text += " or ";
    text += KeyName(w.key);
  }
  return text;
}

}  // namespace

std::string ItemKeyText(int item) {
  // Item 0, which hoverItem holds when the pointer is on no item, gives an empty text; the
  // placeholder row would otherwise read "No key".
  if (item < 1 || item > kMenuItemCount) return "";
  const std::string keys = KeysOfItem(item);
  return keys.empty() ? "No key" : "Key: " + keys;
}

std::string MenuKeysTable() {
  std::string table = "| Item | Key |\n|---|---|\n";
  for (uint8_t item : MenuOrder) {
    const std::string keys = KeysOfItem(item);
    // An item without keys shows "-" where ItemKeyText says "No key". Captions go in unescaped, so
    // they must not contain '|', which would end the cell.
    table += "| " + OneLine(MenuItems[item].caption) + " | " + (keys.empty() ? "-" : keys) + " |\n";
  }
  return table;
}
