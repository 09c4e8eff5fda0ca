// How the object is turned and scaled in the view. The counters advance once per frame; the two
// matrices are rebuilt from them at the start of every frame.
#pragma once

#include <cstdint>

#include "mesh/vector_math.h"

struct ViewState {
  // Angle counters, one unit = pi/127 radian, always kept in 0..255 after a change.
  uint32_t angleY = 0, angleZ = 0, angleX = 0;
  float zoom = 0;                     // model units to view pixels; start-up sets viewHeight / 2
  Mat3 viewRotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row by row
  Mat3 scaledViewRotation = {};                      // viewRotation * zoom
  int16_t rotationDrag[2] = {0, 0};   // mouse travel (dx, dy) of the current or last drag
};
