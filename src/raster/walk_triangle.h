// The scanline triangle walker shared by every shaded display mode, and what it hands the spans.
//
// A corner carries its pixel position and a short vector of values that the walker interpolates
// down the edges; the span of the mode interpolates them across each run. values[0] is always the
// depth; the meaning of the rest is the span's (see spans.h for each span's layout).
#pragma once

#include <cstdint>

#include "raster/span_types.h"

constexpr int kMaxWalkValues = 8;

struct WalkCorner {
  int32_t x, y;  // pixel position: the view position rounded (ties to even), saturated to int16
  float values[kMaxWalkValues];  // [0] depth, then the span's attributes
};

// Which texture the texture look-ups read and how they address it ("small texture mode").
struct TexelAddressing {
  const uint32_t* texture = nullptr;
  int32_t shift = 9;          // texel index = (u + (v << shift)) & mask
  int32_t pitch = 512;        // texels per row
  uint32_t mask = 262143;
  float factor = 1.0f;        // scale of the per-vertex coordinates in the surface modes
};

struct PerPixelShading;

// Everything a shaded span reads or writes besides the run itself. A job fills one per band.
struct SpanContext {
  uint32_t* pixels = nullptr;  // target pixels, `pitch` per row
  float* depth = nullptr;      // depth per pixel, same indexing
  float* normals = nullptr;    // three floats per pixel (NormalSpan only)
  int32_t pitch = 0;
  BandRect band{};             // rows and columns this span may write
  TexelAddressing addressing{};
  const uint32_t* environmentMap = nullptr;
  const uint8_t* bumpMap = nullptr;
  uint32_t chunkColour = 0;    // of the face being drawn
  const PerPixelShading* shading = nullptr;  // lights and layers of the per-pixel modes
  uint32_t flags = 0;          // span-specific switches (kSpanInverseDepth)
};

// One run: pixels xl <= x < xr of row y, with the interpolated values at xl and at xr.
using SpanFn = void (*)(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                        const float* left, const float* right);

// Rasterizes one triangle row by row: sorts the corners by y (stable), walks the long edge and
// the two short edges in 10-bit fixed point and calls `span` once for every row of the band
// that has pixels. The bottom row is never drawn, nor is a triangle whose corners share a row.
// N is the number of values the corners carry (1 to kMaxWalkValues).
template <int N>
void WalkTriangle(const WalkCorner& a, const WalkCorner& b, const WalkCorner& c,
                  const SpanContext& ctx, SpanFn span);

extern template void WalkTriangle<1>(const WalkCorner&, const WalkCorner&, const WalkCorner&,
                                     const SpanContext&, SpanFn);
extern template void WalkTriangle<3>(const WalkCorner&, const WalkCorner&, const WalkCorner&,
                                     const SpanContext&, SpanFn);
extern template void WalkTriangle<4>(const WalkCorner&, const WalkCorner&, const WalkCorner&,
                                     const SpanContext&, SpanFn);
extern template void WalkTriangle<5>(const WalkCorner&, const WalkCorner&, const WalkCorner&,
                                     const SpanContext&, SpanFn);
extern template void WalkTriangle<6>(const WalkCorner&, const WalkCorner&, const WalkCorner&,
                                     const SpanContext&, SpanFn);
extern template void WalkTriangle<8>(const WalkCorner&, const WalkCorner&, const WalkCorner&,
                                     const SpanContext&, SpanFn);
