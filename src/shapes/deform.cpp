#include "shapes/deform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "mesh/mesh_ops.h"

namespace {

struct Weights {
  float w[4];
};

Weights Bernstein(float t) {
  const float s = 1 - t;
  return {{s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t}};
}

// The trivariate Bezier of 4 x 4 x 4 points at q, taken in order: layers across y (the first
// one at q.y = 1), rows along x within a layer, columns along z within a row. Summed one axis
// at a time: z within each row, then x, then y.
Vec3 VolumePoint(const Vec3* points, Vec3 q) {
  const Weights by = Bernstein(q.y), bx = Bernstein(q.x), bz = Bernstein(q.z);
  Vec3 v{};
  for (int w = 0; w < 4; ++w) {
    Vec3 layer{};
    for (int r = 0; r < 4; ++r) {
      const Vec3* row = points + 16 * w + 4 * r;
      layer = layer + (row[0] * bz.w[0] + row[1] * bz.w[1] + row[2] * bz.w[2] + row[3] * bz.w[3]) * bx.w[r];
    }
    v = v + layer * by.w[3 - w];
  }
  return v;
}

void DeformPatch(Vec3* points, int count, Vec3 o, float h, const DeformSettings& s) {
  Vec3 control[16];
  for (int k = 0; k < 16; ++k) control[k] = s.lattice[s.boxPatches[k]] * h + o;
  uint16_t order[16];
  for (uint16_t k = 0; k < 16; ++k) order[k] = k;
  for (int i = 0; i < count; ++i) {
    Vec3& p = points[i];
    const float u = p.x / h * 0.5f + 0.5f, v = p.y / h * 0.5f + 0.5f;
    const Vec3 b = EvaluatePatch(u, v, control, order);
    p.x = b.x - o.x;
    p.y = b.y - o.y;
  }
}

// The volume deformation moves every point by the difference of the trivariate Bezier of the
// edited lattice and that of the rest lattice; both are linear in their points, so one Bezier
// of the differences does (patches 0 to 3 of the box, turned by the view; the offset of the
// set cancels).
void DeformVolume(Vec3* points, int count, float h, const DeformSettings& s) {
  if (s.volumeFactor == 0) return;
  const float f = float(s.volumeFactor);
  Vec3 moved[64];
  for (int k = 0; k < 64; ++k) {
    const uint16_t i = s.boxPatches[k];
    moved[k] = transformVector(s.viewRotation, s.lattice[i] - s.latticeRest[i]) * (h * f);
  }
  for (int i = 0; i < count; ++i) {
    Vec3& p = points[i];
    p = p + VolumePoint(moved, p * (0.5f / h) + Vec3{0.5f, 0.5f, 0.5f});
  }
}

void DeformSpline(Vec3* points, int count, float h, const DeformSettings& s) {
  for (int i = 0; i < count; ++i) {
    Vec3& p = points[i];
    const Vec3 q = p * (1 / h) + Vec3{0.5f, 0.5f, 0.5f};
    p = p + EvaluateSplineCage(s.cageLive, q, s.hermite) - EvaluateSplineCage(s.cageRest, q, s.hermite);
  }
}

void DeformTwist(Vec3* points, int count, float h, int turns) {
  const float k = float(turns) / (h * std::numbers::pi_v<float>);
  for (int i = 0; i < count; ++i) {
    Vec3& p = points[i];
    const float a = p.y * k, sa = std::sin(a), ca = std::cos(a);
    const float x = p.x * sa - p.z * ca, z = p.x * ca + p.z * sa;
    p.x = x;
    p.z = z;
  }
}

}  // namespace

EditTransform EditTransformOfHandles(const int16_t* words, const int16_t* defaults) {
  float d[kHandleWordCount];
  for (int k = 0; k < kHandleWordCount; ++k) d[k] = float(int16_t(words[k] - defaults[k]));
  EditTransform e;
  e.scale = {1 + (d[4] + d[7]) / 200, 1 + (d[4] + d[8]) / 200, 1 + 2 * d[4] / 200};
  e.rotation = rotationFromByteAngles(0, uint8_t(int(d[5]) & 255), uint8_t(int(d[6]) & 255));
  e.shift = {2 * d[0], 2 * d[1], 2 * d[2]};
  return e;
}

void Deform(Vec3* points, int count, Vec3 offset, float h, const DeformSettings& s) {
  if (!points || count <= 0 || !(std::isfinite(h) && h != 0)) return;
  switch (s.kind) {
    case DeformKind::Patch:
      if (s.lattice && s.boxPatches) DeformPatch(points, count, offset, h, s);
      break;
    case DeformKind::Volume:
      if (s.lattice && s.latticeRest && s.boxPatches) DeformVolume(points, count, h, s);
      break;
    case DeformKind::Spline:
      if (s.cageLive && s.cageRest) DeformSpline(points, count, h, s);
      break;
    case DeformKind::Twist: DeformTwist(points, count, h, s.twistTurns); break;
    case DeformKind::Off: break;
  }
}

void ShapePart(Vec3* points, int count, float zoom, const EditTransform& edit,
               const Vec3* profile, Vec3 centre) {
  if (!points || count <= 0 || !(zoom != 0)) return;
  transformVectors(edit.rotation, points, points, count);
  for (int i = 0; i < count; ++i) {
    Vec3 q = points[i] * (1 / zoom);
    const float at = std::min(40 * q.x + 40, 70.0f);
    const int k = !(at >= 0) ? 0 : int(std::lround(at));
    q.y += 3 * profile[k].y;
    const Vec3 p = q * zoom;
    points[i] = Vec3{p.x * edit.scale.x, p.y * edit.scale.y, p.z * edit.scale.z} + centre;
  }
}

void DragVertices(Vec3* positions, int positionCount, const int32_t* moved, int movedCount,
                  Vec3 drag, bool sticked) {
  if (!positions || movedCount <= 0) return;
  Vec3 p0{};
  bool havePivot = false;
  for (int i = 0; i < movedCount; ++i) {
    const int32_t v = moved[i];
    if (v < 0 || v >= positionCount) continue;
    if (!havePivot) p0 = positions[v], havePivot = true;
    positions[v] = positions[v] + drag;
  }
  if (!sticked || !havePivot) return;
  for (int i = 0; i < positionCount; ++i) {
    const Vec3 r = positions[i] - p0;
    const float d2 = dot(r, r);
    if (d2 == 0) continue;
    positions[i] = positions[i] + drag * (1 / (0.2f * d2));
  }
}
