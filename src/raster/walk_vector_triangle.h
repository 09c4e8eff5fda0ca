// A triangle walker for spans that take their values as two vectors (up to eight values) and are
// handed in as a template argument, so the span is inlined into the row loop. It steps exactly as
// WalkTriangle does, value for value (each vector lane is one value of WalkTriangle's list), so
// the spans built on it draw the same pixels as their WalkTriangle counterparts.
#pragma once

#include "raster/simd.h"

#include <cstdint>

#include "raster/span_types.h"
#include "raster/walk_common.h"

struct VectorCorner {
  int32_t x, y;  // pixel position, as in WalkCorner
  __m128 a, b;   // the values, laid out as the span expects them
};

// The values of one run as the span gets them: those at the left end (at column xl), and their
// gradients per pixel taken over the unclipped run, already moved to the first column inside
// the band (x0), as PrepareRun does.
struct VectorRun {
  int32_t x0, x1;  // columns x0 <= x < x1, inside the band
  __m128 a, b;     // values at x0
  __m128 ga, gb;   // per-pixel steps
};

namespace walk_vector_detail {

inline void EdgeSteps(const VectorCorner& upper, const VectorCorner& lower, int32_t& slope,
                      __m128& ga, __m128& gb) {
  slope = 0;
  ga = gb = _mm_setzero_ps();
  const int32_t height = lower.y - upper.y;
  if (height > 1) {  // an edge of one row is never stepped along
    const float inverse = ReciprocalOf(height);
    slope = EdgeSlope(lower.x - upper.x, inverse);
    const __m128 k = _mm_set1_ps(inverse);
    ga = _mm_mul_ps(_mm_sub_ps(lower.a, upper.a), k);
    gb = _mm_mul_ps(_mm_sub_ps(lower.b, upper.b), k);
  }
}

// The part of run xl..xr between columns xmin and xmax (which it reaches), its values moved to
// its first column from the left end; the steps are already in `run`.
inline void Piece(int32_t xmin, int32_t xmax, int32_t xl, int32_t xr, __m128 la, __m128 lb,
                  VectorRun& run) {
  run.a = la;
  run.b = lb;
  run.x0 = xl;
  run.x1 = xr < xmax ? xr : xmax;
  if (xl < xmin) {
    const __m128 skipped = _mm_set1_ps(float(xmin - xl));
    run.a = _mm_add_ps(run.a, _mm_mul_ps(skipped, run.ga));
    run.b = _mm_add_ps(run.b, _mm_mul_ps(skipped, run.gb));
    run.x0 = xmin;
  }
}

// A run that reaches the band: the part left of `split`, then the part right of it, each as a
// band of its own columns would draw it. Kept inline so the row loop's state and the span's
// stay in registers.
template <class Span>
[[gnu::always_inline]] inline void Run(const BandRect& band, int32_t split, int32_t y, int32_t xl, int32_t xr, __m128 la,
                __m128 lb, __m128 ra, __m128 rb, Span& span) {
  VectorRun run;
  const __m128 inverse = _mm_set1_ps(ReciprocalOf(xr - xl));
  run.ga = _mm_mul_ps(_mm_sub_ps(ra, la), inverse);
  run.gb = _mm_mul_ps(_mm_sub_ps(rb, lb), inverse);
  const bool left = xl < split && xr > band.xmin;
  const bool right = split < band.xmax && xl < band.xmax && xr > split;
  for (int piece = left ? 0 : 1; piece < (right ? 2 : 1); ++piece) {
    if (piece == 0)
      Piece(band.xmin, split, xl, xr, la, lb, run);
    else
      Piece(split, band.xmax, xl, xr, la, lb, run);
    span(y, run);
  }
}

}  // namespace walk_vector_detail

// Rasterizes one triangle within `band` with WalkTriangle's rules and calls span(y, run) for
// every row that has pixels in the band. With `split` inside the band's columns the band is
// walked as two bands side by side (columns xmin..split and split..xmax): a row reaching both
// gives two runs, the right one with its values moved to column `split` from the row's left
// end, exactly as walking the triangle once in each of the two bands would give them.
template <class Span>
inline void WalkVectorTriangle(const VectorCorner& a, const VectorCorner& b,
                               const VectorCorner& c, const BandRect& band, int32_t split,
                               Span&& span) {
  using namespace walk_vector_detail;
  const VectorCorner* t = &a;
  const VectorCorner* m = &b;
  const VectorCorner* btm = &c;
  SortCornersByRow(t, m, btm);
  if (t->y == btm->y) return;
  if (btm->y <= band.ymin || t->y >= band.ymax) return;

  int32_t longSlope, shortSlope;
  __m128 longGa, longGb, shortGa, shortGb;
  EdgeSteps(*t, *btm, longSlope, longGa, longGb);
  EdgeSteps(*t, *m, shortSlope, shortGa, shortGb);
  __m128 longA = t->a, longB = t->b, shortA = t->a, shortB = t->b;
  int32_t longX = t->x * 1024, shortX = t->x * 1024;

  // The upper half, then the lower half, where the short edge restarts exactly at the middle
  // corner.
  int32_t y = t->y, yEnd = m->y;
  for (int half = 0; half < 2; ++half) {
    for (; y < yEnd; ++y) {
      if (y >= band.ymax) return;
      if (y >= band.ymin) {
        const int32_t xl = longX >> 10, xr = shortX >> 10;
        if (xl < xr) {
          if (xl < band.xmax && xr > band.xmin)
            Run(band, split, y, xl, xr, longA, longB, shortA, shortB, span);
        } else if (xr < xl) {
          if (xr < band.xmax && xl > band.xmin)
            Run(band, split, y, xr, xl, shortA, shortB, longA, longB, span);
        }
      }
      longX += longSlope;
      shortX += shortSlope;
      longA = _mm_add_ps(longA, longGa);
      longB = _mm_add_ps(longB, longGb);
      shortA = _mm_add_ps(shortA, shortGa);
      shortB = _mm_add_ps(shortB, shortGb);
    }
    shortX = m->x * 1024;
    EdgeSteps(*m, *btm, shortSlope, shortGa, shortGb);
    shortA = m->a;
    shortB = m->b;
    yEnd = btm->y;
  }
}

template <class Span>
inline void WalkVectorTriangle(const VectorCorner& a, const VectorCorner& b,
                               const VectorCorner& c, const BandRect& band, Span&& span) {
  WalkVectorTriangle(a, b, c, band, band.xmax, span);
}
