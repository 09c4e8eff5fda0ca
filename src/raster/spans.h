// The span family: each routine fills one horizontal run of a triangle.
//
// Shared rules: the run covers xl <= x < xr, clipped to the band's columns; the horizontal
// gradient of every value is (right - left) / (xr - xl), taken before clipping, and a clipped
// left end starts its values that many gradients further. The colour spans draw when the depth
// z <= the stored depth (so of two faces at the same depth the later one wins) and store z
// first; DepthSpan needs a strictly smaller depth (the first face stays).
//
// Value layouts of the shaded spans (values[0] is always the depth z):
//   TexelSpanColour          z, blue, green, red                     ("point light", "Gourad")
//   TexelSpanTexture         z, u, v                                 ("texture")
//   TexelSpanTextureColour   z, blue, green, red, u, v               ("Gourad + texture")
//   MapSpanEnvironment       z, eu, ev                               ("environment")
//   MapSpanBump / ...        z, eu, ev, u, v                         ("bump", "environment +
//                                                                      texture", "bump + texture")
//   NormalSpan               z, nx, ny, nz
#pragma once

#include <cstdint>

#include "raster/span_types.h"
#include "raster/walk_triangle.h"

// Per-pixel colour, each channel rounded to nearest and saturated to 0..255.
void TexelSpanColour(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                     const float* right);
// Bilinear texel of the addressed texture.
void TexelSpanTexture(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                      const float* right);
// Bilinear texel times the colour, per byte floor(texel * colour / 256).
void TexelSpanTextureColour(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                            const float* left, const float* right);

// Environment map texel at (eu, ev).
void MapSpanEnvironment(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                        const float* left, const float* right);
// Environment texel moved by the bump map's height differences at (u, v).
void MapSpanBump(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                 const float* right);
// Environment texel times the texture texel at (u, v).
void MapSpanEnvironmentTexture(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                               const float* left, const float* right);
// Bumped environment texel times the texture texel.
void MapSpanBumpTexture(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                        const float* left, const float* right);

// Depth and unit normal into the buffers of ctx (depth and normals, pitch = band.xmax). With
// kSpanInverseDepth in ctx.flags the test is z >= D instead of z < D.
constexpr uint32_t kSpanInverseDepth = 1;
void NormalSpan(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                const float* right);

// Depth-only spans (for WalkDepthTriangle). ValueSpan: where z <= D, write `value` into
// target.values and z into D; rows outside [ymin, ymax) are skipped, runs clipped to the
// band's columns. DepthSpan: where z < D, D = z; nothing else.
void ValueSpan(const DepthSpanTarget& target, uint32_t value, int32_t y, int32_t xl, int32_t xr,
               float zl, float zr);
void DepthSpan(const DepthSpanTarget& target, uint32_t value, int32_t y, int32_t xl, int32_t xr,
               float zl, float zr);

// The texel index of integer coordinates: (u + (v << shift)) & mask, u the column, v the row.
inline uint32_t TexelIndex(const TexelAddressing& a, int32_t u, int32_t v) {
  return (uint32_t(u) + (uint32_t(v) << a.shift)) & a.mask;
}
