// Arithmetic shared by the shaded and the depth-only triangle walkers. Both must make the same
// choices, so that a face covers exactly the same pixels in every pass.
#pragma once

#include <cstdint>
#include <utility>

#include "raster/pixel_math.h"

// One reciprocal of an edge's height serves its slope and all its value gradients; a zero
// height gives a slope and gradients that are never read.
inline float Reciprocal(int32_t height) { return height != 0 ? 1.0f / float(height) : 0.0f; }

// 1 / n for the run widths and edge heights the walkers divide by: read from a table below
// kSize (filled with the same division, so the same floats), divided above it.
struct ReciprocalTable {
  static constexpr int32_t kSize = 4096;
  float v[kSize];
  constexpr ReciprocalTable() : v() {
    for (int32_t n = 1; n < kSize; ++n) v[n] = 1.0f / float(n);
  }
};
inline constexpr ReciprocalTable kReciprocals{};

// 1 / n for n > 0.
inline float ReciprocalOf(int32_t n) {
  return n < ReciprocalTable::kSize ? kReciprocals.v[n] : 1.0f / float(n);
}

// Edge slope in 10-bit fixed point.
inline int32_t EdgeSlope(int32_t dx, float inverseHeight) {
  return RoundToInt(float(dx) * 1024.0f * inverseHeight);
}

// Orders the corners top to bottom with a stable bubble sort: equal rows keep the face's corner
// order, which decides which edge counts as the long one and so the exact pixels of a shared
// edge.
template <class Corner>
inline void SortCornersByRow(const Corner*& top, const Corner*& middle, const Corner*& bottom) {
  for (;;) {
    if (top->y > middle->y) std::swap(top, middle);
    if (middle->y > bottom->y) {
      std::swap(middle, bottom);
      continue;
    }
    break;
  }
}

// SortCornersByRow on corners given as indices with their rows: the same stable order, with the
// rows sorted along.
template <class Index>
inline void SortIndicesByRow(Index& top, Index& middle, Index& bottom, int32_t& topY,
                             int32_t& middleY, int32_t& bottomY) {
  for (;;) {
    if (topY > middleY) {
      std::swap(top, middle);
      std::swap(topY, middleY);
    }
    if (middleY > bottomY) {
      std::swap(middle, bottom);
      std::swap(middleY, bottomY);
      continue;
    }
    break;
  }
}
