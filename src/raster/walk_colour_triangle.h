// The triangle walker of the per-corner colour modes ("point light", "Gourad") with its span
// built in. It draws exactly the pixels and colours of WalkTriangle<4> with TexelSpanColour, but
// keeps the four values of a corner, an edge and a run (depth, blue, green, red) in one vector
// and steps them with one addition, without a span call per row: the triangles of a fine mesh
// are a few pixels, so the set-up per row and per triangle is most of their cost.
#pragma once

#include "raster/simd.h"

#include <cstddef>
#include <cstdint>

#include "raster/walk_triangle.h"

// The per-vertex inputs of the walker, as the frame keeps them: vertex i's pixel position at
// pixel[2 * i] (x) and pixel[2 * i + 1] (y), and its four values (depth, blue, green, red) at
// values[4 * i]. The walker reads the corners it needs itself, so a face goes in as three vertex
// indices (which must lie inside both arrays) and nothing is stored for the call.
struct ColourVertices {
  const int16_t* pixel;
  const float* values;
};

// Rasterizes the triangle of vertices a, b, c into ctx.pixels / ctx.depth within ctx.band, with
// the rules of WalkTriangle (corners sorted stably by row, 10-bit fixed-point edges, bottom row
// not drawn) and of TexelSpanColour (z <= stored depth draws, colour rounded and saturated per
// channel).
void WalkColourTriangle(ColourVertices v, uint32_t a, uint32_t b, uint32_t c,
                        const SpanContext& ctx);

// The one row of a triangle one row high whose two upper corners are vertices p and q (the third
// corner lies on the row below, which is not drawn): the run between p and q, exactly as
// WalkColourTriangle draws such a triangle, without its set-up. Nothing when p and q share a
// column.
void WalkColourRow(ColourVertices v, uint32_t p, uint32_t q, const SpanContext& ctx);

// A triangle two rows high (its corners span rows y to y + 2, the last not drawn): exactly what
// WalkColourTriangle draws for it, its one or two runs found without the row loop.
void WalkColourTwoRows(ColourVertices v, uint32_t a, uint32_t b, uint32_t c,
                       const SpanContext& ctx);

// The ties a walker drew that changed a pixel (see below): how many, and the first and last
// pixel index (into the span context's buffers, counted from the start of the view) among them.
// `depth` is the buffer the indices count in; the walkers set it.
struct ColourTies {
  uint32_t count = 0;
  size_t first = SIZE_MAX, last = 0;
  const float* depth = nullptr;
};

// The three walkers above, each also noting in `ties` the pixels it draws at exactly the depth
// already stored there while changing the stored pixel or the depth's bits (0 over -0): where
// such a pixel ends up depends on which face comes last, so a caller that draws faces out of
// their order can tell whether, and where, its order changed the picture.
void WalkColourTriangle(ColourVertices v, uint32_t a, uint32_t b, uint32_t c,
                        const SpanContext& ctx, ColourTies& ties);
void WalkColourRow(ColourVertices v, uint32_t p, uint32_t q, const SpanContext& ctx,
                   ColourTies& ties);
void WalkColourTwoRows(ColourVertices v, uint32_t a, uint32_t b, uint32_t c,
                       const SpanContext& ctx, ColourTies& ties);
