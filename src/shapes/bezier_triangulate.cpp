/*
 * Joins loose points into triangles greedily: it first pairs points by distance, then gives each
 * pair the point nearest its second member as third corner. Corners may be reused, so one point
 * can appear in several faces.
 */
#include <vector>

#include "shapes/bezier_objects.h"

namespace {

float DistanceSquared(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return dot(d, d);
}

}  // namespace

// `faces` needs room for n / 2 entries, at most one per pair. Points at x = 0, 1, 2, 3 pair as (0,
// 1) and (2, 3) and give the faces {0, 1, 2} and {2, 3, 1}.
int TriangulateSamples(const Vec3* points, int n, Face* faces) {
  if (n < 3) return 0;
  // Pairs farther apart than these are not joined.
  constexpr float kPairLimit = 100000.0f * 100000.0f, kCornerLimit = 10000.0f * 10000.0f;
  std::vector<uint8_t> used(size_t(n), 0);
  std::vector<Face> pairs;
  int p = 0;
  for (;;) {
    while (p < n && used[size_t(p)]) ++p;
    if (p >= n) break;
    int best = -1;
    float bestDistance = kPairLimit;
    for (int q = p + 1; q < n; ++q) {
      if (used[size_t(q)]) continue;
      const float d = DistanceSquared(points[p], points[q]);
      if (d <= bestDistance) {  // a later point at the same distance takes over
        bestDistance = d;
        best = q;
      }
    }
    if (best < 0) break;
    used[size_t(p)] = used[size_t(best)] = 1;
    pairs.push_back({p, best, -1});
  }

  int count = 0;
  for (const Face& pair : pairs) {
    const Vec3 q = points[pair.b];
    int corner = -1;
    float bestDistance = kCornerLimit;
    for (int r = 0; r < n; ++r) {
      if (r == pair.a || r == pair.b) continue;
      const float d = DistanceSquared(q, points[r]);
      if (d < bestDistance) {  // the lowest-numbered point wins a tie
        bestDistance = d;
        corner = r;
      }
    }
    if (corner >= 0) faces[count++] = {pair.a, pair.b, corner};
  }
  return count;
}
