/*
 * Turns a list of control points into a tube mesh. ApplySplineSegments lays out the points,
 * UpdateSplineEditor projects them to the screen and samples the curve into curveBuffer, and
 * BuildSplineObject sweeps rings along those samples, so it needs an update with the same settings
 * first. A drag shifts only the screen copy until WriteBackSplinePoint stores it.
 */
#include "shapes/spline_object.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_ops.h"

namespace {

constexpr int kSides = 9;

// Rings swept for the current segments: a Bezier segment takes three control points, the other
// types one.
int RingCount(const SplineState& spline, const SplineSettings& settings) {
  // Rounds down to a multiple of 4. With 4 segments and 10 samples, n is 8: 32 rings for Bezier,
  // 96 otherwise.
  const int n = settings.samplesPerSegment / 4 * 4;
  return (settings.curveType == CurveType::Bezier ? 1 : 3) * spline.segments * n;
}

Vec3 ScreenPoint(Vec3 p, const SplineSettings& settings) {
  Vec3 s = transformVector(settings.scaledViewRotation, p);
  s.x += settings.centreX;
  s.y += settings.centreY;
  return s;
}

}  // namespace

int SplineSamplesPerSegment(int displacementState) { return 4 * (displacementState + 2); }
float SplineRadius(int toleranceState) { return 6.0f * float(toleranceState); }

void ApplySplineSegments(SplineState& spline, int segmentsState) {
  // States 0 to 3 give 2, 4, 8 and 16 segments, hence list lengths of 10, 16, 28 and 52.
  spline.segments = 2 << std::clamp(segmentsState, 0, 3);
  spline.listLength = 3 * spline.segments + 4;
  uint32_t unusedSeed = 0;  // no jitter, no draws
  MakeControlRing({1, 0, 0}, spline.listLength, false, spline.jitter, unusedSeed,
                  &spline.controlList[1]);
}

int UpdateSplineEditor(SplineState& spline, const SplineSettings& settings) {
  const int length = std::min(spline.listLength, int(spline.controlList.size()));
  spline.screenList.resize(spline.controlList.size());
  for (int i = 0; i < length; ++i)
    spline.screenList[size_t(i)] = ScreenPoint(spline.controlList[size_t(i)], settings);
  if (settings.dragElement >= 0 && settings.dragElement < length) {
    spline.screenList[size_t(settings.dragElement)].x += settings.dragX;
    spline.screenList[size_t(settings.dragElement)].y += settings.dragY;
  }
  const bool bezier = settings.curveType == CurveType::Bezier;
  spline.polygonLines = 3 * spline.segments + (bezier ? 0 : 2);
  // One segment more than the sweep's rings need, so it finds the two samples it reads after
  // its last ring.
  const int segments = (bezier ? spline.segments : 3 * spline.segments) + 1;
  const int n = std::clamp(settings.samplesPerSegment, 4, kCurveBufferSize);
  // Four Bezier segments of 8 samples need (4 + 1) * 8 = 40 entries. When they do not fit, the
  // buffer keeps its earlier curve.
  if (segments * (n / 4 * 4) > int(spline.curveBuffer.size())) return 0;
  return EvaluateCurve(spline.screenList.data(), segments, n, settings.curveType, spline.hermite,
                       spline.curveBuffer.data());
}

void BuildSplineObject(Mesh& mesh, SplineState& spline, const SplineSettings& settings,
                       const MeshHooks& hooks) {
  const int rings = std::min(RingCount(spline, settings), int(spline.curveBuffer.size()) - 2);
  releaseMesh(mesh, kTagFrea);
  // These counts are the capacity to allocate and must cover the sweep's output; 96 rings need 864
  // vertices and 1728 faces, so the 50000 decides. The real counts replace them after the sweep.
  mesh.vertexCount = std::max(50000, rings * kSides);
  mesh.faceCount = std::max(50000, 2 * kSides * rings);
  allocateMesh(mesh, kTagAlla);
  const SweepCounts counts =
      SweepCurve(spline.curveBuffer.data(), rings, kSides, settings.radius,
                 settings.wall ? &spline.wallAxis : nullptr, mesh.vertices.data(), mesh.faces.data());
  mesh.vertexCount = counts.vertexCount;
  mesh.faceCount = counts.faceCount;
  recomputeMesh(mesh, kTagFirs, hooks);
}

// Once the point is stored, the drag must be cleared, or the next update adds it again.
void WriteBackSplinePoint(SplineState& spline, int32_t element, const SplineSettings& settings,
                          float zoom) {
  if (element < 0 || element >= std::min(spline.listLength, int(spline.controlList.size())) ||
      !(zoom != 0))
    return;
  Vec3& point = spline.controlList[size_t(element)];
  Vec3 s = ScreenPoint(point, settings);
  if (settings.dragElement == element) {
    s.x += settings.dragX;
    s.y += settings.dragY;
  }
  // ScreenPoint adds the centre after rotating, so it comes off before the inverse rotation.
  s.x -= settings.centreX;
  s.y -= settings.centreY;
  const Vec3 model = transformVector(inverseViewRotation(settings.scaledViewRotation, zoom), s);
  if (std::isfinite(model.x) && std::isfinite(model.y) && std::isfinite(model.z)) point = model;
}
