// How the object is turned and scaled in the view. The counters advance once per frame; the two
// matrices are rebuilt from them at the start of every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/vector_math.h"

struct ViewState {
  // Angle counters, one unit = pi/127 radian, always kept in 0..255 after a change.
  uint32_t angleY = 0, angleZ = 0, angleX = 0;
  float zoom = 0;                     // model units to view pixels; start-up sets viewHeight / 2
  Mat3 viewRotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row by row
  Mat3 scaledViewRotation = {};                      // viewRotation * zoom
  int16_t rotationDrag[2] = {0, 0};   // mouse travel (dx, dy) of the current or last drag
};

// Per-vertex values of the current frame that every face job reads: filled once per frame after
// the screen placement (two halves in parallel), so that the jobs of both bands do not each
// round the same corners and look up the same colours again.
struct FrameVertices {
  std::vector<int16_t> pixel;   // x, y per vertex: the view position rounded (ties to even)
  // Corner colour from the smooth light map, by vertex normal ("flat", "Gourad + texture"; the
  // line modes fill it with their own map).
  std::vector<uint32_t> texel;
  // "point light" and "Gourad": the four values a corner hands the colour walker, depth, blue,
  // green, red per vertex (the point-light colour or the smooth light map texel as floats).
  std::vector<float> colour;
  // One byte per face, 1 where the turned face normal faces the viewer (IsFrontFacing), marked
  // by the turn when `frontMarked` is set: in a frame with back faces culled, whose culling test
  // reads it in place of the turned normals, and in a colour-strip frame with back faces drawn,
  // whose split drawing puts off the faces it leaves 0. Only that frame's face jobs read it.
  std::vector<uint8_t> front;
  bool frontMarked = false;
};
