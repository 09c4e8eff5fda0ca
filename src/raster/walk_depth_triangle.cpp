/*
 * Steps the long edge, top corner to bottom, and the current short edge down the rows in lockstep.
 * Each row becomes a run with a depth at either end for the span. The row counter and the long
 * edge carry on from the upper half into the lower, so the halves must run in that order.
 */
#include "raster/walk_depth_triangle.h"

#include <utility>

#include "raster/walk_common.h"

namespace {

// The same gradient arithmetic as WalkTriangle.
inline float Gradient(float upper, float lower, float inverseHeight) {
  return (lower - upper) * inverseHeight;
}

inline void Row(const DepthSpanTarget& target, DepthSpanFn span, uint32_t value, int32_t y,
                int32_t longX, int32_t shortX, float longZ, float shortZ) {
  // From column 10 to 13 over two rows the slope is 1536, so the second row has 11776 >> 10 =
  // column 11.
  int32_t xl = longX >> 10, xr = shortX >> 10;
  if (xl == xr) return;
  if (xl > xr) {
    std::swap(xl, xr);
    std::swap(longZ, shortZ);
  }
  // The run goes on unclipped, so the span must clip its columns itself.
  if (xl >= target.band.xmax || xr <= target.band.xmin) return;
  span(target, value, y, xl, xr, longZ, shortZ);
}

}  // namespace

void WalkDepthTriangle(const DepthCorner& a, const DepthCorner& b, const DepthCorner& c,
                       const DepthSpanTarget& target, DepthSpanFn span, uint32_t value) {
  const DepthCorner* t = &a;
  const DepthCorner* m = &b;
  const DepthCorner* btm = &c;
  SortCornersByRow(t, m, btm);
  if (t->y == btm->y) return;
  // Rows outside the band are the span's to skip; leaving them out here changes nothing and
  // saves walking far-off rows.
  const int32_t ymin = target.band.ymin, ymax = target.band.ymax;
  if (btm->y <= ymin || t->y >= ymax) return;

  const float invLong = Reciprocal(btm->y - t->y), invUpper = Reciprocal(m->y - t->y);
  const int32_t longSlope = EdgeSlope(btm->x - t->x, invLong);
  const float longGrad = Gradient(t->z, btm->z, invLong);
  float shortGrad = Gradient(t->z, m->z, invUpper);
  float longZ = t->z, shortZ = t->z;
  int32_t longX = t->x * 1024, shortX = t->x * 1024;
  int32_t shortSlope = EdgeSlope(m->x - t->x, invUpper);
  int32_t y = t->y;
  // Rows from y up to (not including) yEnd; false once past the band.
  auto walkRows = [&](int32_t yEnd) {
    for (; y < yEnd; ++y) {
      if (y >= ymax) return false;
      // Rows above the band are still stepped through, so the sums on entering it do not depend on
      // where it starts.
      if (y >= ymin) Row(target, span, value, y, longX, shortX, longZ, shortZ);
      longX += longSlope;
      shortX += shortSlope;
      longZ += longGrad;
      shortZ += shortGrad;
    }
    return true;
  };
  // With top and middle on one row this walks nothing, so the zero reciprocal's slope goes unused.
  if (!walkRows(m->y)) return;
  shortX = m->x * 1024;
  const float invLower = Reciprocal(btm->y - m->y);
  shortSlope = EdgeSlope(btm->x - m->x, invLower);
  shortGrad = Gradient(m->z, btm->z, invLower);
  shortZ = m->z;
  walkRows(btm->y);
}
