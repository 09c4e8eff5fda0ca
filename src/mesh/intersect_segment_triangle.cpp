#include <cmath>

#include "mesh/inside_ops.h"
#include "mesh/vector_math.h"

// Moller-Trumbore without a test of the determinant's sign, so faces are hit from either side.
// The small tolerances let a segment through a shared side or corner hit both faces there.
// A segment that lies in the face's plane up to rounding counts as parallel: its determinant is
// rounding noise, and dividing by it would report crossings with faces far off the segment.
bool intersectSegmentTriangle(const Vec3& origin, const Vec3& direction, float length,
                              const Vec3& v0, const Vec3& v1, const Vec3& v2, float& t) {
  const Vec3 e1 = v1 - v0, e2 = v2 - v0;
  const Vec3 p = cross(direction, e2);
  const float det = dot(e1, p);
  if (!(std::fabs(det) > 1e-6f * std::sqrt(dot(e1, e1) * dot(e2, e2)))) return false;
  const Vec3 s = origin - v0;
  const float u = dot(s, p) / det;
  if (!(u > -0.0001f && u <= 1.0001f)) return false;
  const Vec3 q = cross(s, e1);
  const float v = dot(direction, q) / det;
  if (!(v > -0.0001f && u + v <= 1.0001f)) return false;
  const float distance = dot(e2, q) / det;
  if (!(distance > 0.0001f && distance <= length)) return false;
  t = distance;
  return true;
}
