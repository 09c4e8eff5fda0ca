#include "raster/walk_triangle.h"

#include <utility>

#include "raster/walk_common.h"

namespace {

template <int N>
inline void Gradient(const float* upper, const float* lower, float inverseHeight, float* out) {
  for (int k = 0; k < N; ++k) out[k] = (lower[k] - upper[k]) * inverseHeight;
}

template <int N>
inline void Advance(float* v, const float* g) {
  for (int k = 0; k < N; ++k) v[k] += g[k];
}

// One row between the long and the short edge, in either order.
inline void Row(const SpanContext& ctx, SpanFn span, int32_t y, int32_t longX, int32_t shortX,
                const float* longV, const float* shortV) {
  int32_t xl = longX >> 10, xr = shortX >> 10;
  if (xl == xr) return;
  const float* left = longV;
  const float* right = shortV;
  if (xl > xr) {
    std::swap(xl, xr);
    std::swap(left, right);
  }
  if (xl >= ctx.band.xmax || xr <= ctx.band.xmin) return;
  span(ctx, y, xl, xr, left, right);
}

}  // namespace

template <int N>
void WalkTriangle(const WalkCorner& a, const WalkCorner& b, const WalkCorner& c,
                  const SpanContext& ctx, SpanFn span) {
  const WalkCorner* t = &a;
  const WalkCorner* m = &b;
  const WalkCorner* btm = &c;
  SortCornersByRow(t, m, btm);
  if (t->y == btm->y) return;
  const int32_t ymin = ctx.band.ymin, ymax = ctx.band.ymax;
  if (btm->y <= ymin || t->y >= ymax) return;  // no row of this band

  // An edge's slope and gradients are used only to step to its next row: an edge one row high
  // (most edges of a fine mesh) needs neither, and they are left at zero.
  float longGrad[N] = {}, shortGrad[N] = {}, longV[N], shortV[N];
  int32_t longSlope = 0, shortSlope = 0;
  if (btm->y - t->y > 1) {
    const float invLong = Reciprocal(btm->y - t->y);
    longSlope = EdgeSlope(btm->x - t->x, invLong);
    Gradient<N>(t->values, btm->values, invLong, longGrad);
  }
  if (m->y - t->y > 1) {
    const float invUpper = Reciprocal(m->y - t->y);
    shortSlope = EdgeSlope(m->x - t->x, invUpper);
    Gradient<N>(t->values, m->values, invUpper, shortGrad);
  }
  for (int k = 0; k < N; ++k) longV[k] = shortV[k] = t->values[k];
  int32_t longX = t->x * 1024, shortX = t->x * 1024;

  int32_t y = t->y;
  // Rows from y up to (not including) yEnd; false once past the band.
  auto walkRows = [&](int32_t yEnd) {
    for (; y < yEnd; ++y) {
      if (y >= ymax) return false;
      if (y >= ymin) Row(ctx, span, y, longX, shortX, longV, shortV);
      longX += longSlope;
      shortX += shortSlope;
      Advance<N>(longV, longGrad);
      Advance<N>(shortV, shortGrad);
    }
    return true;
  };
  if (!walkRows(m->y)) return;

  // The short edge restarts exactly at the middle corner, so its rounding error does not carry
  // into the lower half.
  shortX = m->x * 1024;
  shortSlope = 0;
  for (int k = 0; k < N; ++k) shortGrad[k] = 0.0f;
  if (btm->y - m->y > 1) {
    const float invLower = Reciprocal(btm->y - m->y);
    shortSlope = EdgeSlope(btm->x - m->x, invLower);
    Gradient<N>(m->values, btm->values, invLower, shortGrad);
  }
  for (int k = 0; k < N; ++k) shortV[k] = m->values[k];
  walkRows(btm->y);
}

template void WalkTriangle<1>(const WalkCorner&, const WalkCorner&, const WalkCorner&,
                              const SpanContext&, SpanFn);
template void WalkTriangle<3>(const WalkCorner&, const WalkCorner&, const WalkCorner&,
                              const SpanContext&, SpanFn);
template void WalkTriangle<4>(const WalkCorner&, const WalkCorner&, const WalkCorner&,
                              const SpanContext&, SpanFn);
template void WalkTriangle<5>(const WalkCorner&, const WalkCorner&, const WalkCorner&,
                              const SpanContext&, SpanFn);
template void WalkTriangle<6>(const WalkCorner&, const WalkCorner&, const WalkCorner&,
                              const SpanContext&, SpanFn);
template void WalkTriangle<8>(const WalkCorner&, const WalkCorner&, const WalkCorner&,
                              const SpanContext&, SpanFn);
