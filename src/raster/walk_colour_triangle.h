// The triangle walker of the per-corner colour modes ("point light", "Gourad") with its span
// built in. It draws exactly the pixels and colours of WalkTriangle<4> with TexelSpanColour, but
// keeps the four values of a corner, an edge and a run (depth, blue, green, red) in one vector
// and steps them with one addition, without a span call per row: the triangles of a fine mesh
// are a few pixels, so the set-up per row and per triangle is most of their cost.
#pragma once

#include "raster/simd.h"

#include <cstdint>

#include "raster/walk_triangle.h"

struct ColourCorner {
  int32_t x, y;   // pixel position, as in WalkCorner
  __m128 values;  // depth, blue, green, red
};

// Rasterizes one triangle into ctx.pixels / ctx.depth within ctx.band, with the rules of
// WalkTriangle (corners sorted stably by row, 10-bit fixed-point edges, bottom row not drawn)
// and of TexelSpanColour (z <= stored depth draws, colour rounded and saturated per channel).
void WalkColourTriangle(const ColourCorner& a, const ColourCorner& b, const ColourCorner& c,
                        const SpanContext& ctx);

// The one row of a triangle one row high whose two upper corners are p and q (the third corner
// lies on the row below, which is not drawn): the run between p and q, exactly as
// WalkColourTriangle draws such a triangle, without its set-up. Nothing when p.x == q.x.
void WalkColourRow(const ColourCorner& p, const ColourCorner& q, const SpanContext& ctx);

// A triangle two rows high (its corners span rows y to y + 2, the last not drawn): exactly what
// WalkColourTriangle draws for it, its one or two runs found without the row loop.
void WalkColourTwoRows(const ColourCorner& a, const ColourCorner& b, const ColourCorner& c,
                       const SpanContext& ctx);
