// The clipping and stepping every span starts with, and the rounding of a float colour to a
// pixel: shared by the map, texel and per-pixel lighting spans so they all cover the same pixels.
#pragma once

#include "raster/simd.h"

#include <cstdint>

#include "raster/span_types.h"

// A run after clipping: first and end column, the values at the first pixel and their
// per-pixel gradients (taken over the unclipped run).
template <int N>
struct Run {
  int32_t x0, x1;
  float v[N], g[N];
};

// Clips xl <= x < xr to the band's columns; false when nothing is left.
template <int N>
inline bool PrepareRun(const BandRect& band, int32_t xl, int32_t xr, const float* left,
                       const float* right, Run<N>& run) {
  const float inv = 1.0f / float(xr - xl);
  for (int k = 0; k < N; ++k) {
    run.g[k] = (right[k] - left[k]) * inv;
    run.v[k] = left[k];
  }
  run.x0 = xl;
  run.x1 = xr < band.xmax ? xr : band.xmax;
  if (xl < band.xmin) {
    const float skipped = float(band.xmin - xl);
    for (int k = 0; k < N; ++k) run.v[k] += skipped * run.g[k];
    run.x0 = band.xmin;
  }
  return run.x0 < run.x1;
}

// Rounds four float channels (blue, green, red, spare) to nearest and saturates each to a byte.
// A NaN channel gives 0.
inline uint32_t PackChannels(__m128 c) {
  __m128i i = _mm_cvtps_epi32(c);
  i = _mm_packs_epi32(i, i);
  i = _mm_packus_epi16(i, i);
  return uint32_t(_mm_cvtsi128_si32(i));
}
