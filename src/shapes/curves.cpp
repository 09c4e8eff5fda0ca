#include "shapes/curves.h"

#include <cmath>
#include <numbers>

#include "mesh/vector_math.h"
#include "surface/random.h"

namespace {

// Unit length of v, or `fallback` when v has no direction.
Vec3 UnitOr(Vec3 v, Vec3 fallback) {
  const float length = std::sqrt(dot(v, v));
  if (!(length > 1e-12f)) return fallback;
  return v * (1.0f / length);
}

// Any unit vector at right angles to the unit vector a.
Vec3 Perpendicular(Vec3 a) {
  const Vec3 helper = std::fabs(a.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  return UnitOr(cross(a, helper), Vec3{0, 0, 1});
}

// p turned by the angle (cosine c, sine s) about the unit axis a.
Vec3 Rotate(Vec3 p, Vec3 a, float c, float s) {
  return p * c + cross(a, p) * s + a * (dot(a, p) * (1.0f - c));
}

}  // namespace

Vec3 WallAxisFromHandle(int x1, int y1) {
  return UnitOr(Vec3{float(x1 - 200), float(y1 - 200), 1.0f}, Vec3{0, 0, 1});
}

void MakeControlRing(Vec3 start, int count, bool jitter, std::span<int16_t> jitterTable,
                     uint32_t& seed, Vec3* destination) {
  int h = jitter ? count >> 3 : count;
  h >>= 1;
  if (h < 1) h = 1;
  const float step = std::numbers::pi_v<float> / float(h);
  if (jitter)
    for (int16_t& value : jitterTable) value = int16_t(NextRandom(seed, -210, 210));
  // The tilt about x comes first, so it leaves a start point on the x axis where it is.
  const float ct = std::cos(step), st = std::sin(step);
  const Vec3 tilted{start.x, start.y * ct - start.z * st, start.y * st + start.z * ct};
  for (int j = 0; j < count; ++j) {
    const float c = std::cos(float(j) * step), s = std::sin(float(j) * step);
    Vec3 p{tilted.x * c - tilted.y * s, tilted.x * s + tilted.y * c, tilted.z};
    if (jitter && size_t(3 * j + 2) < jitterTable.size()) {
      p.x += float(jitterTable[size_t(3 * j)]) / 1000.0f;
      p.y += float(jitterTable[size_t(3 * j + 1)]) / 1000.0f;
      p.z += float(jitterTable[size_t(3 * j + 2)]) / 1000.0f;
    }
    destination[j] = p;
  }
}

int EvaluateCurve(const Vec3* control, int segments, int samplesPerSegment, CurveType type,
                  HermiteParameters hermite, Vec3* destination) {
  const int n = samplesPerSegment / 4 * 4;
  if (n <= 0 || segments <= 0) return 0;
  const float tangentScale1 = (1 - hermite.tension) * (1 + hermite.bias) / 2;
  const float tangentScale2 = (1 - hermite.tension) * (1 - hermite.bias) / 2;
  Vec3* out = destination;
  for (int i = 0; i < segments; ++i) {
    const Vec3* p = control + (type == CurveType::Bezier ? 3 * i : i);
    for (int k = 1; k <= n; ++k) {
      const float t = float(k) / float(samplesPerSegment);
      const float t2 = t * t, t3 = t2 * t, u = 1 - t;
      float b0, b1, b2, b3;
      switch (type) {
        case CurveType::Bezier:
          b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t2 * u, b3 = t3;
          break;
        case CurveType::Bspline:
          b0 = u * u * u / 6, b1 = (3 * t3 - 6 * t2 + 4) / 6, b2 = (-3 * t3 + 3 * t2 + 3 * t + 1) / 6,
          b3 = t3 / 6;
          break;
        case CurveType::CatmullRom:
          b0 = (-t3 + 2 * t2 - t) / 2, b1 = (3 * t3 - 5 * t2 + 2) / 2, b2 = (-3 * t3 + 4 * t2 + t) / 2,
          b3 = (t3 - t2) / 2;
          break;
        default: {
          // From P1 to P2 with tangents m1 = s1 (P2 - P0), m2 = s2 (P3 - P1).
          const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h11 = t3 - t2,
                      h01 = 3 * t2 - 2 * t3;
          b0 = -h10 * tangentScale1;
          b1 = h00 - h11 * tangentScale2;
          b2 = h01 + h10 * tangentScale1;
          b3 = h11 * tangentScale2;
        }
      }
      *out++ = p[0] * b0 + p[1] * b1 + p[2] * b2 + p[3] * b3;
    }
  }
  return int(out - destination);
}

SweepCounts SweepCurve(const Vec3* samples, int rings, int sides, float radius,
                       const Vec3* wallAxis, Vec3* vertices, Face* faces) {
  if (rings <= 0 || sides <= 0) return {};
  const float angleStep = 2 * std::numbers::pi_v<float> / float(sides);
  for (int j = 0; j < rings; ++j) {
    const Vec3 p = samples[j];
    Vec3 axis, offset;
    if (wallAxis) {
      axis = *wallAxis;
      offset = p;
    } else {
      // Where the curve runs along z or doubles back, the frame falls back to any direction
      // at right angles to what is known, so the ring still has its radius.
      const Vec3 f = UnitOr(samples[j + 1] - p, Vec3{1, 0, 0});
      axis = UnitOr(samples[j + 1] - samples[j + 2], f * -1.0f);
      const Vec3 w = UnitOr(cross(Vec3{0, 0, -1}, f), Perpendicular(f));
      offset = UnitOr(cross(axis, w), Perpendicular(axis)) * radius;
    }
    for (int i = 0; i < sides; ++i) {
      const float angle = float(i) * angleStep;
      vertices[j * sides + i] = p + Rotate(offset, axis, std::cos(angle), std::sin(angle));
    }
  }
  int32_t f = 0;
  for (int j = 0; j + 2 < rings; ++j) {
    const int32_t v = j * sides, k = sides;
    for (int32_t i = 0; i + 1 < k; ++i) {
      faces[f++] = {v + i, v + i + 1, v + i + k};
      faces[f++] = {v + i + k + 1, v + i + k, v + i + 1};
    }
    faces[f++] = {v + k - 1, v + k, v + 2 * k - 1};
    faces[f++] = {v, v + k, v + k - 1};
  }
  return {f, int32_t(rings * sides)};
}
