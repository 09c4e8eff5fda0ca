// Running the command of the selected menu item, the reset that keeps mutually exclusive modes
// apart, and the chunk operations a click in the view applies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "menu/menu_states.h"

struct Workbench;

// What the mesh looked like just before a command ran; several commands hand these values of
// the moment before to their steps.
struct DispatchSnapshot {
  int32_t vertexCount = 0;
  int32_t faceCount = 0;
  MenuStates states;
};

// Settings that commands store for the operations that read them later.
struct CommandSettings {
  uint32_t displacementDivisor = 6800;       // 3400 * 2^(s + 1) for "1 factor - displacement"
  uint32_t transparentColour = 0x00FFFFFF;   // "set transparent color": white or black
  char saveLetter = 'A';                     // the letter of the next "process save"
  bool splineDeformation = false;            // raised by "choose deformation" "spline"
  bool submitDeformation = false;            // the next frame writes the deformation back
  std::function<uint32_t()> cycleCounter;    // replaces the cycle counter (tests)
  int visibilityRaster = 1000;               // side of the inside-face and -vertex rasters
  std::string saveExtension;                 // "quarnel --save-as EXT": "process save" writes
                                             // the object in this format instead of the
                                             // menu's 3ds/stl/ply/asc (empty: the menu's)
};

// The mode group, in bit order: "edit mesh", "select Bezier object", "edit Bezier object",
// the spline item, "choose deformation", "show chunks", "chunk or triangle operations",
// "mark intersected edges", "mark inside vertices".
constexpr int kModeGroup[9] = {ItemEditMesh,          ItemSelectBezierObject, ItemEditBezierObject,
                               ItemSplineObject,      ItemChooseDeformation,  ItemShowChunks,
                               ItemChunkOrTriangle,   ItemMarkIntersectedEdges,
                               ItemMarkInsideVertices};
constexpr uint16_t kKeepAll = 0xFFFF;

// The keep-mask bit of an item of the mode group (0 for other items).
constexpr uint16_t KeepBit(int item) {
  for (int i = 0; i < 9; ++i)
    if (kModeGroup[i] == item) return uint16_t(1u << i);
  return 0;
}

// Runs the command of the item in the selection word and clears the selection. Does nothing
// while a value popup waits for its choice; an item without a command only clears it.
void Dispatch(Workbench& wb);

// Sets every item of the mode group whose keep bit is clear back to its first value (reloading
// the file object first when a Bezier or spline object would be dropped), then, unless
// keepMarks, switches the two marking items off and drops the inside-vertex and collided-edge
// marks; redraws the menu. With kKeepAll only the marks are dealt with.
void ResetModes(Workbench& wb, uint16_t keepMask, bool keepMarks);

// Applies the "chunk or triangle operations" value `operation` to the chunk or face `picked`
// (the pick value under the pointer).
void ChunkOperation(Workbench& wb, int32_t picked, int operation);

// The name "process save" writes under for the save format `format` ("select save format"
// index) and letter: "objectA.3ds", "chunksB.bin", "sounddC.wav" and so on. Empty for an unknown
// format.
const char* SaveName(int format, char letter, char (&name)[16]);

// The letter after `letter` in the save sequence: A to Y, then A again.
char NextSaveLetter(char letter);
