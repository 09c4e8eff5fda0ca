#include "raster/walk_colour_triangle.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "raster/span_run.h"
#include "raster/walk_common.h"

namespace {

// Runs at least this long go four pixels at a time. The runs of a fine mesh are mostly one to
// four pixels; they stay on the plain pixel loop, which keeps the set-up per row small.
constexpr int32_t kLongRun = 8;

// Bits of a float, for telling apart depths that compare equal (0 and -0).
inline uint32_t FloatBits(float z) {
  uint32_t bits;
  std::memcpy(&bits, &z, sizeof bits);
  return bits;
}

// Ties that changed the pixels from `first` to `last` (at most four, on one row).
[[gnu::noinline]] void NoteTies(ColourTies* ties, const float* first, const float* last) {
  ++ties->count;
  const size_t from = size_t(first - ties->depth), to = size_t(last - ties->depth);
  if (from < ties->first) ties->first = from;
  if (to > ties->last) ties->last = to;
}

// One pixel: drawn when its depth is at or in front of the stored one. kWatch: a pixel drawn
// at the depth already stored that changes the stored pixel or depth bits goes in *ties.
template <bool kWatch>
inline void ColourPixel(float* depth, uint32_t* pixel, __m128 v, ColourTies* ties) {
  const float z = _mm_cvtss_f32(v);
  if (z <= *depth) {
    // The depth lane packs into the lowest byte, the colour bytes above it; shifted down in
    // the vector, the colour goes from the vector straight to the pixel.
    __m128i c = _mm_cvtps_epi32(v);
    c = _mm_packs_epi32(c, c);
    c = _mm_packus_epi16(c, c);
    const uint32_t colour = uint32_t(_mm_cvtsi128_si32(_mm_srli_epi32(c, 8)));
    if constexpr (kWatch) {
      if (z == *depth && (colour != *pixel || FloatBits(z) != FloatBits(*depth)))
        NoteTies(ties, depth, depth);
    }
    *depth = z;
    *pixel = colour;
  }
}

// Four pixels from `depth` / `pixel` on, the first with the values `v` and each next one `step`
// further (added one after the other, as the pixel loop adds them), each drawn exactly as
// ColourPixel draws it. Returns the values of the pixel after them. Blocks that are hidden
// whole or drawn whole, nearly all of them, are tested and written with one vector each.
template <bool kWatch>
[[gnu::always_inline]] inline __m128 ColourBlock(float* depth, uint32_t* pixel, __m128 v,
                                                 __m128 step, ColourTies* ties) {
  const __m128 v0 = v;
  const __m128 v1 = _mm_add_ps(v0, step);
  const __m128 v2 = _mm_add_ps(v1, step);
  const __m128 v3 = _mm_add_ps(v2, step);
  const __m128 z = _mm_shuffle_ps(_mm_shuffle_ps(v0, v1, 0), _mm_shuffle_ps(v2, v3, 0),
                                  _MM_SHUFFLE(2, 0, 2, 0));
  const __m128 stored = _mm_loadu_ps(depth);
  const __m128 pass = _mm_cmple_ps(z, stored);
  const int passed = _mm_movemask_ps(pass);
  if (passed == 0) return _mm_add_ps(v3, step);
  const __m128 colour = _mm_castsi128_ps(_mm_srli_epi32(
      _mm_packus_epi16(_mm_packs_epi32(_mm_cvtps_epi32(v0), _mm_cvtps_epi32(v1)),
                       _mm_packs_epi32(_mm_cvtps_epi32(v2), _mm_cvtps_epi32(v3))),
      8));
  __m128i* pixels = reinterpret_cast<__m128i*>(pixel);
  if constexpr (kWatch) {
    const __m128 tied = _mm_and_ps(pass, _mm_cmpeq_ps(z, stored));
    if (_mm_movemask_ps(tied) != 0) {
      const __m128i old = _mm_loadu_si128(pixels);
      const __m128 same =
          _mm_and_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(old, _mm_castps_si128(colour))),
                     _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(stored), _mm_castps_si128(z))));
      const int changed = _mm_movemask_ps(_mm_andnot_ps(same, tied));
      if (changed != 0)
        NoteTies(ties, depth + __builtin_ctz(unsigned(changed)),
                 depth + (31 - __builtin_clz(unsigned(changed))));
    }
  }
  if (passed == 15) {
    _mm_storeu_ps(depth, z);
    _mm_storeu_si128(pixels, _mm_castps_si128(colour));
  } else {
    // Bit selects, so the pixels that stay keep every bit.
    _mm_storeu_ps(depth, _mm_or_ps(_mm_and_ps(pass, z), _mm_andnot_ps(pass, stored)));
    const __m128 old = _mm_castsi128_ps(_mm_loadu_si128(pixels));
    _mm_storeu_si128(pixels, _mm_castps_si128(_mm_or_ps(_mm_and_ps(pass, colour),
                                                        _mm_andnot_ps(pass, old))));
  }
  return _mm_add_ps(v3, step);
}

// `count` pixels from `depth` / `pixel` on: blocks of four, then the last few one by one.
template <bool kWatch>
[[gnu::noinline]] void LongColourRun(float* depth, uint32_t* pixel, int32_t count, __m128 v,
                                     __m128 step, ColourTies* ties) {
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) v = ColourBlock<kWatch>(depth + i, pixel + i, v, step, ties);
  for (; i < count; ++i) {
    ColourPixel<kWatch>(depth + i, pixel + i, v, ties);
    v = _mm_add_ps(v, step);
  }
}

// Pixels xl <= x < xr of the row starting at index `row` (xl < xr, the run reaches the band's
// columns, of which there is at least one), values going from `left` at xl to `right` at xr.
// The gradient is taken over the unclipped run, and a run clipped on the left starts that many
// gradients further, as PrepareRun does. kClip false: the run lies inside the band's columns
// and is narrower than the reciprocal table. `pixels` and `depths` are the context's buffers.
template <bool kWatch, bool kClip>
inline void ColourRun(const SpanContext& ctx, uint32_t* pixels, float* depths, size_t row,
                      intptr_t xl, intptr_t xr, __m128 left, __m128 right, ColourTies* ties) {
  const intptr_t length = xr - xl;
  const float inverse = kClip ? 1.0f / float(length) : kReciprocals.v[length];
  const __m128 step = _mm_mul_ps(_mm_sub_ps(right, left), _mm_set1_ps(inverse));
  __m128 v = left;
  intptr_t x = xl, end = xr;
  if constexpr (kClip) {
    if (xl < ctx.band.xmin) {
      v = _mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(float(ctx.band.xmin - xl)), step));
      x = ctx.band.xmin;
    }
    if (xr > ctx.band.xmax) end = ctx.band.xmax;
  }
  uint32_t* pixel = pixels + row;
  float* depth = depths + row;
  if ((!kClip || length >= kLongRun) && end - x >= kLongRun) {
    LongColourRun<kWatch>(depth + x, pixel + x, int32_t(end - x), v, step, ties);
    return;
  }
  do {  // x < end: the run reaches into the band's columns
    ColourPixel<kWatch>(depth + x, pixel + x, v, ties);
    v = _mm_add_ps(v, step);
  } while (++x < end);
}

// A corner read from the vertex arrays: pixel position and values.
struct Corner {
  int32_t x, y;
  __m128 values;
};

inline Corner CornerOf(ColourVertices v, uint32_t i, int32_t y) {
  return {v.pixel[2 * size_t(i)], y, _mm_loadu_ps(v.values + 4 * size_t(i))};
}

inline int32_t RowOf(ColourVertices v, uint32_t i) { return v.pixel[2 * size_t(i) + 1]; }

// The face's three corners top to bottom, in the order of SortCornersByRow.
inline void SortedCorners(ColourVertices v, uint32_t a, uint32_t b, uint32_t c, Corner& t,
                          Corner& m, Corner& btm) {
  int32_t ya = RowOf(v, a), yb = RowOf(v, b), yc = RowOf(v, c);
  SortIndicesByRow(a, b, c, ya, yb, yc);
  t = CornerOf(v, a, ya);
  m = CornerOf(v, b, yb);
  btm = CornerOf(v, c, yc);
}

// Slope and value gradient of an edge from `upper` to `lower`; zero for an edge of one row,
// which is never stepped along.
inline void EdgeSteps(const Corner& upper, const Corner& lower, int32_t& slope,
                      __m128& gradient) {
  slope = 0;
  gradient = _mm_setzero_ps();
  const int32_t height = lower.y - upper.y;
  if (height > 1) {
    const float inverse = ReciprocalOf(height);
    slope = EdgeSlope(lower.x - upper.x, inverse);
    gradient = _mm_mul_ps(_mm_sub_ps(lower.values, upper.values), _mm_set1_ps(inverse));
  }
}

// The row starting at index `row` of a face (inside the band's rows; the band has columns)
// between its long and short edge at the fixed-point columns longX and shortX, with the edges'
// values there. kClip false: the face lies inside the band's columns (InsideColumns).
template <bool kWatch, bool kClip = true>
inline void ColourRowBetween(const SpanContext& ctx, uint32_t* pixels, float* depths, size_t row,
                             intptr_t longX, intptr_t shortX, __m128 longV, __m128 shortV,
                             ColourTies* ties) {
  const intptr_t xl = longX >> 10, xr = shortX >> 10;
  if (xl < xr) {
    if (!kClip || (xl < ctx.band.xmax && xr > ctx.band.xmin))
      ColourRun<kWatch, kClip>(ctx, pixels, depths, row, xl, xr, longV, shortV, ties);
  } else if (xr < xl) {
    if (!kClip || (xr < ctx.band.xmax && xl > ctx.band.xmin))
      ColourRun<kWatch, kClip>(ctx, pixels, depths, row, xr, xl, shortV, longV, ties);
  }
}

template <bool kWatch, bool kClip = true>
inline void ColourRowBetween(const SpanContext& ctx, size_t row, int32_t longX, int32_t shortX,
                             __m128 longV, __m128 shortV, ColourTies* ties) {
  ColourRowBetween<kWatch, kClip>(ctx, ctx.pixels, ctx.depth, row, longX, shortX, longV, shortV,
                                  ties);
}

// Whether every run of a face `height` rows high with corners in columns xa, xb, xc lies inside
// the band's columns, and is narrower than the reciprocal table (which then holds each run's
// 1 / width): the edges stray from the corners' columns only by their slope rounding (well
// under (width + height) / 1024 pixels over the face) and the rounding down to a column.
inline bool InsideColumns(const SpanContext& ctx, int32_t xa, int32_t xb, int32_t xc,
                          int32_t height) {
  const int32_t xmin = std::min(xa, std::min(xb, xc)), xmax = std::max(xa, std::max(xb, xc));
  const int32_t margin = int32_t(uint32_t(xmax - xmin + height) >> 10) + 2;  // both at least 0
  return xmin - margin >= ctx.band.xmin && xmax + margin <= ctx.band.xmax &&
         xmax - xmin + 2 * margin < ReciprocalTable::kSize;
}

// Index of the first pixel of row y (a row of the band).
inline size_t RowStart(const SpanContext& ctx, int32_t y) {
  return size_t(y) * size_t(ctx.pitch);
}

// Column (fixed point) and values one row down an edge of two rows from `upper` to `lower`:
// EdgeSteps with the height 2, stepped once.
inline void HalfWayDown(const Corner& upper, const Corner& lower, int32_t& x,
                        __m128& values) {
  const float inverse = Reciprocal(2);
  x = upper.x * 1024 + EdgeSlope(lower.x - upper.x, inverse);
  values = _mm_add_ps(upper.values,
                      _mm_mul_ps(_mm_sub_ps(lower.values, upper.values), _mm_set1_ps(inverse)));
}

template <bool kWatch>
[[gnu::always_inline]] inline void Triangle(ColourVertices v, uint32_t a, uint32_t b, uint32_t c,
                                            const SpanContext& ctx, ColourTies* ties) {
  int32_t ya = RowOf(v, a), yb = RowOf(v, b), yc = RowOf(v, c);
  SortIndicesByRow(a, b, c, ya, yb, yc);
  if (ya == yc) return;
  const int32_t ymin = ctx.band.ymin, ymax = ctx.band.ymax;
  if (yc <= ymin || ya >= ymax || ctx.band.xmax <= ctx.band.xmin) return;
  const Corner top = CornerOf(v, a, ya), middle = CornerOf(v, b, yb), bottom = CornerOf(v, c, yc);
  const Corner* t = &top;
  const Corner* m = &middle;
  const Corner* btm = &bottom;

  int32_t longSlope, shortSlope;
  __m128 longGrad, shortGrad;
  EdgeSteps(*t, *btm, longSlope, longGrad);
  EdgeSteps(*t, *m, shortSlope, shortGrad);
  __m128 longV = t->values, shortV = t->values;
  // Pointer-sized, so the columns index the buffers as they are.
  intptr_t longX = t->x * 1024, shortX = t->x * 1024;

  // The upper half (rows t->y to m->y - 1), then the lower half, where the short edge restarts
  // exactly at the middle corner: one loop over both, so its state stays in registers. Rows
  // above the band are only stepped over; the rows are counted down, to the band's last one and
  // to the middle corner.
  int32_t y = t->y;
  const int32_t yMid = m->y;
  // The lower short edge is worked out before the rows, so that only its four values stay
  // live through them rather than both corners it joins.
  int32_t lowerSlope;
  __m128 lowerGrad;
  EdgeSteps(*m, *btm, lowerSlope, lowerGrad);
  const intptr_t middleX = m->x * 1024;
  const __m128 middleV = m->values;
  const auto restart = [&] {
    shortX = middleX;
    shortSlope = lowerSlope;
    shortGrad = lowerGrad;
    shortV = middleV;
  };
  if (yMid == y) restart();
  for (; y < ymin; ++y) {
    longX += longSlope;
    shortX += shortSlope;
    longV = _mm_add_ps(longV, longGrad);
    shortV = _mm_add_ps(shortV, shortGrad);
    if (y + 1 == yMid) restart();
  }
  const size_t pitch = size_t(ctx.pitch);
  size_t row = size_t(y) * pitch;
  int32_t toMiddle = yMid - y;  // at or below zero once the middle corner is passed
  // Held here: the pixel stores could change the context's pointers for all the compiler knows.
  uint32_t* const pixels = ctx.pixels;
  float* const depths = ctx.depth;
  const auto rows = [&](auto clip) {
    for (int32_t n = (btm->y < ymax ? btm->y : ymax) - y; n > 0; --n) {
      ColourRowBetween<kWatch, decltype(clip)::value>(ctx, pixels, depths, row, longX, shortX,
                                                      longV, shortV, ties);
      row += pitch;
      longX += longSlope;
      shortX += shortSlope;
      longV = _mm_add_ps(longV, longGrad);
      shortV = _mm_add_ps(shortV, shortGrad);
      if (--toMiddle == 0) restart();
    }
  };
  // Most faces lie clear of the band's sides: their rows go without the column tests.
  if (InsideColumns(ctx, top.x, middle.x, bottom.x, bottom.y - top.y)) rows(std::false_type{});
  else rows(std::true_type{});
}

template <bool kWatch>
inline void Row(ColourVertices v, uint32_t p, uint32_t q, const SpanContext& ctx, ColourTies* ties) {
  const int32_t y = RowOf(v, p);
  if (y >= ctx.band.ymin && y < ctx.band.ymax && ctx.band.xmin < ctx.band.xmax) {
    const Corner left = CornerOf(v, p, y), right = CornerOf(v, q, y);
    ColourRowBetween<kWatch>(ctx, RowStart(ctx, y), left.x * 1024, right.x * 1024, left.values,
                             right.values, ties);
  }
}

template <bool kWatch>
inline void TwoRows(ColourVertices v, uint32_t a, uint32_t b, uint32_t c, const SpanContext& ctx,
                    ColourTies* ties) {
  if (ctx.band.xmax <= ctx.band.xmin) return;
  Corner top, middle, bottom;
  SortedCorners(v, a, b, c, top, middle, bottom);
  const Corner* t = &top;
  const Corner* m = &middle;
  const Corner* btm = &bottom;
  const int32_t y = t->y;
  // With one corner on top both edges leave it together, so the upper row is empty.
  if (m->y == y) {
    if (y >= ctx.band.ymin && y < ctx.band.ymax)
      ColourRowBetween<kWatch>(ctx, RowStart(ctx, y), t->x * 1024, m->x * 1024, t->values,
                               m->values, ties);
  }
  if (y + 1 < ctx.band.ymin || y + 1 >= ctx.band.ymax) return;
  int32_t longX, shortX;
  __m128 longV, shortV;
  HalfWayDown(*t, *btm, longX, longV);
  if (m->y == y + 1) {
    shortX = m->x * 1024;  // the short edge restarts at the middle corner
    shortV = m->values;
  } else {
    HalfWayDown(m->y == y ? *m : *t, m->y == y ? *btm : *m, shortX, shortV);
  }
  ColourRowBetween<kWatch>(ctx, RowStart(ctx, y + 1), longX, shortX, longV, shortV, ties);
}

}  // namespace

void WalkColourTriangle(ColourVertices v, uint32_t a, uint32_t b, uint32_t c,
                        const SpanContext& ctx) {
  Triangle<false>(v, a, b, c, ctx, nullptr);
}

void WalkColourRow(ColourVertices v, uint32_t p, uint32_t q, const SpanContext& ctx) {
  Row<false>(v, p, q, ctx, nullptr);
}

void WalkColourTwoRows(ColourVertices v, uint32_t a, uint32_t b, uint32_t c,
                       const SpanContext& ctx) {
  TwoRows<false>(v, a, b, c, ctx, nullptr);
}

void WalkColourTriangle(ColourVertices v, uint32_t a, uint32_t b, uint32_t c,
                        const SpanContext& ctx, ColourTies& ties) {
  ties.depth = ctx.depth;
  Triangle<true>(v, a, b, c, ctx, &ties);
}

void WalkColourRow(ColourVertices v, uint32_t p, uint32_t q, const SpanContext& ctx,
                   ColourTies& ties) {
  ties.depth = ctx.depth;
  Row<true>(v, p, q, ctx, &ties);
}

void WalkColourTwoRows(ColourVertices v, uint32_t a, uint32_t b, uint32_t c,
                       const SpanContext& ctx, ColourTies& ties) {
  ties.depth = ctx.depth;
  TwoRows<true>(v, a, b, c, ctx, &ties);
}
