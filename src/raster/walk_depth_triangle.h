// The depth-only triangle walker: the same walk as WalkTriangle with the depth as the only value.
// It serves the depth pre-passes, the shadow maps, the visibility tests of mesh operations and
// the rendering of face numbers.
#pragma once

#include <cstdint>

#include "raster/span_types.h"

// A corner: pixel position (the view position rounded, ties to even, saturated to int16) and
// the unrounded depth.
struct DepthCorner {
  int32_t x, y;
  float z;
};

// Rasterizes one triangle row by row exactly as WalkTriangle does (stable sort of the corners
// by y, 10-bit fixed-point edges, the short edge restarting at the middle corner, the bottom
// row never drawn) and calls `span` with `value` for every row of target.band that has pixels.
void WalkDepthTriangle(const DepthCorner& a, const DepthCorner& b, const DepthCorner& c,
                       const DepthSpanTarget& target, DepthSpanFn span, uint32_t value);
