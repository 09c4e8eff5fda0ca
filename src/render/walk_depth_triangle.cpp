#include "render/walk_depth_triangle.h"

#include <utility>

#include "render/pixel_math.h"

namespace {

// The same slope and gradient arithmetic as WalkTriangle, so that a face covers the same
// pixels in the depth passes as in the shaded ones.
inline int32_t Slope(int32_t dx, int32_t dy) {
  if (dy == 0) return 0;
  return RoundToInt(float(dx) * 1024.0f / float(dy));
}

inline float Gradient(float upper, float lower, int32_t height) {
  const float inv = height != 0 ? 1.0f / float(height) : 0.0f;
  return (lower - upper) * inv;
}

inline void Row(const DepthSpanTarget& target, DepthSpanFn span, uint32_t value, int32_t y,
                int32_t longX, int32_t shortX, float longZ, float shortZ) {
  int32_t xl = longX >> 10, xr = shortX >> 10;
  if (xl == xr) return;
  if (xl > xr) {
    std::swap(xl, xr);
    std::swap(longZ, shortZ);
  }
  if (xl >= target.band.xmax || xr <= target.band.xmin) return;
  span(target, value, y, xl, xr, longZ, shortZ);
}

}  // namespace

void WalkDepthTriangle(const DepthCorner& a, const DepthCorner& b, const DepthCorner& c,
                       const DepthSpanTarget& target, DepthSpanFn span, uint32_t value) {
  const DepthCorner* t = &a;
  const DepthCorner* m = &b;
  const DepthCorner* btm = &c;
  for (;;) {
    if (t->y > m->y) std::swap(t, m);
    if (m->y > btm->y) {
      std::swap(m, btm);
      continue;
    }
    break;
  }
  if (t->y == btm->y) return;
  // Rows outside the band are the span's to skip; leaving them out here changes nothing and
  // saves walking far-off rows.
  const int32_t ymin = target.band.ymin, ymax = target.band.ymax;
  if (btm->y <= ymin || t->y >= ymax) return;

  const int32_t longSlope = Slope(btm->x - t->x, btm->y - t->y);
  const float longGrad = Gradient(t->z, btm->z, btm->y - t->y);
  float shortGrad = Gradient(t->z, m->z, m->y - t->y);
  float longZ = t->z, shortZ = t->z;
  int32_t longX = t->x * 1024, shortX = t->x * 1024;
  int32_t shortSlope = Slope(m->x - t->x, m->y - t->y);
  int32_t y = t->y;
  // Rows from y up to (not including) yEnd; false once past the band.
  auto walkRows = [&](int32_t yEnd) {
    for (; y < yEnd; ++y) {
      if (y >= ymax) return false;
      if (y >= ymin) Row(target, span, value, y, longX, shortX, longZ, shortZ);
      longX += longSlope;
      shortX += shortSlope;
      longZ += longGrad;
      shortZ += shortGrad;
    }
    return true;
  };
  if (!walkRows(m->y)) return;
  shortX = m->x * 1024;
  shortSlope = Slope(btm->x - m->x, btm->y - m->y);
  shortGrad = Gradient(m->z, btm->z, btm->y - m->y);
  shortZ = m->z;
  walkRows(btm->y);
}
