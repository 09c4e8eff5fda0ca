// What the mouse is doing: drags, picks and the sketch, as window input leaves them for the
// frame and the commands to read. Everything starts idle.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh.h"

struct InteractionState {
  // Left button drag: press and current client position.
  bool leftDragActive = false;
  int16_t leftDragPress[2] = {0, 0};
  int16_t leftDragCurrent[2] = {0, 0};
  // Client position at which a rotation drag began; x == 0 means none.
  int16_t rotationDragStart[2] = {0, 0};
  // Right button texture drag and its last pointer position.
  bool textureDragActive = false;
  int16_t textureDragLast[2] = {0, 0};
  uint8_t cornerDrag = 0;   // 0 none, 1 corner B, 2 corner A of the area rectangle
  uint8_t sketchState = 0;  // 0 idle, 1 painting, 2 finished
  int16_t sketchStart[2] = {0, 0};
  int16_t sketchEnd[2] = {0, 0};
  uint8_t handleDrag = 0;   // square-editor handle 1 to 9 being dragged, 0 none
  int32_t selectedElement = -1;
  int32_t currentParticle = -1;
  uint16_t pickedControlPoint = 2;  // 0xFFFF none
  bool controlPointPicked = false;  // the press of the current drag picked a control point
  // Element drag: press and current view position, and the depth offset the wheel changes.
  int16_t editDragPress[2] = {0, 0};
  int16_t editDragCurrent[2] = {0, 0};
  int16_t editDragDepth = 0;
  bool submitEdit = false;
  // Bits per view pixel painted by a sketch; present only while a command needs it.
  bool hasSelectionMask = false;
  std::vector<uint8_t> selectionMask;
  // The vertices of the two sketched areas, each a count followed by vertex indices (ended
  // early by -1); an empty list or a count of -1: no such area. The first list is list A: a
  // drag with "choose part to edit" at "protuding parts" also fills it, with the parts it
  // selects, and their positions at that moment go to listAPositions.
  std::vector<int32_t> sketchedAreas[2];
  std::vector<Vec3> listAPositions;
  // The rigid part of a sketched selection: the corners of four faces, -1 when absent.
  int32_t rigidPart[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
