// Lines and nodes: the line display modes ("lines - smooth", "lines - environment", "textured
// lines", "lines", "nodes") and the solid line that every overlay draws with.
//
// A line is walked as one horizontal run per pixel row; the per-run routine fills the run.
// Values and depth advance one step per drawn pixel and carry on from run to run along the line.
#pragma once

#include <cstdint>

#include "render/frame_state.h"

struct LineEndpoint {
  int32_t x, y;     // pixel position: the view position rounded (ties to even)
  float z;          // depth
  float value[4];   // a colour or a pair of map coordinates, by mode
};

// Where the per-run routines draw and what they read.
struct LineTarget {
  uint32_t* pixels = nullptr;
  float* depth = nullptr;           // unused by SolidLinePixels
  int32_t width = 0, height = 0;    // the clip box, also the row pitch
  const uint32_t* map = nullptr;    // MappedLinePixels: a 512 x 512 map
  uint32_t colour = 0;              // SolidLinePixels
};

// The running depth and value of one line.
struct LineWalk {
  float z, dz;
  float value[4], step[4];
};

using LinePixels = void (*)(const LineTarget& target, LineWalk& walk, int32_t y, int32_t x1,
                            int32_t x2);

// Depth-tested run of the value rounded per channel (blue, green, red, byte 3).
void ShadedLinePixels(const LineTarget& target, LineWalk& walk, int32_t y, int32_t x1, int32_t x2);
// Depth-tested run of map texels at ((round(value0) << 9) + round(value1)) & 262143.
void MappedLinePixels(const LineTarget& target, LineWalk& walk, int32_t y, int32_t x1, int32_t x2);
// Run of the target's colour; the depth buffer is neither read nor written.
void SolidLinePixels(const LineTarget& target, LineWalk& walk, int32_t y, int32_t x1, int32_t x2);

// Walks the line from the endpoint with the smaller y (endpoint 2 when both rows are equal)
// down to the other, one run per row: a line over dy rows has dy + 1 runs and spreads its
// horizontal distance evenly over them. A run that leaves the view is dropped whole.
void WalkLine(const LineEndpoint& e1, const LineEndpoint& e2, LinePixels pixels,
              const LineTarget& target);

// A solid line of `colour` into a width x height picture, without a depth test: the tool of the
// overlays, the spline polygon and the wave picture.
void DrawSolidLine(uint32_t* pixels, int32_t width, int32_t height, int32_t x1, int32_t y1,
                   int32_t x2, int32_t y2, uint32_t colour);

// The line path of a frame (main thread): the unique edges of the mesh in the current line
// mode, or the nodes in "nodes".
void DrawLineModes(const FrameState& frame);

// "nodes": every vertex whose rounded position lies in the view becomes one white pixel.
void DrawNodes(const FrameState& frame);
