#include <algorithm>
#include <cmath>

#include "mesh/mesh_ops.h"

Bounds normaliseBounds(Vec3* points, int count, ModeTag tag) {
  Bounds b;
  if (count <= 0 || points == nullptr) return b;
  Vec3 lo = points[0], hi = points[0];
  for (int i = 1; i < count; ++i) {
    const Vec3 p = points[i];
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // Work in double so that huge but finite coordinates do not overflow the extent.
  const double hx = (double(hi.x) - lo.x) * 0.5, hy = (double(hi.y) - lo.y) * 0.5,
               hz = (double(hi.z) - lo.z) * 0.5;
  const double cx = hi.x - hx, cy = hi.y - hy, cz = hi.z - hz;
  const double s = std::max({hx, hy, hz});
  b.max = hi;
  b.min = lo;
  b.centre = {float(cx), float(cy), float(cz)};
  b.halfExtent = float(s);
  if (tag == kTagMax) return b;
  // Coinciding points have no size to scale by; they are only centred.
  const double factor = (tag == kTagOcen || !(s > 0.0) || !std::isfinite(s)) ? 1.0 : 1.0 / s;
  b.factor = float(factor);
  for (int i = 0; i < count; ++i) {
    Vec3& p = points[i];
    p = {float((p.x - cx) * factor), float((p.y - cy) * factor), float((p.z - cz) * factor)};
  }
  return b;
}
