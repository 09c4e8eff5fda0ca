// The curve tools shared by the heart builder, the spline objects and the deformations: a ring
// of control points, a cubic curve sampler and the sweep of a ring of vertices along a curve.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "mesh/mesh.h"

// The values of "select curve type" (item 29), in menu order.
enum class CurveType : uint8_t { Bezier = 0, Bspline = 1, CatmullRom = 2, Hermite = 3 };

// Tension and bias of the Hermite curve; the square editor's handle 5 sets them.
struct HermiteParameters {
  float tension = 0.0f;
  float bias = 0.3f;
};

constexpr int kControlListSize = 256;    // room for the heart's 201 points and 3 more it samples
constexpr int kJitterCount = 63750;      // 21250 triples
constexpr int kCurveBufferSize = 32768;  // samples

// The state the curve tools keep for the whole run.
struct SplineState {
  // Element 0 is the origin until the user drags it; MakeControlRing writes from element 1.
  std::vector<Vec3> controlList = std::vector<Vec3>(kControlListSize);
  std::vector<int16_t> jitter = std::vector<int16_t>(kJitterCount);
  std::vector<Vec3> curveBuffer = std::vector<Vec3>(kCurveBufferSize);
  HermiteParameters hermite;
  // Unit axis of the "wall" sweep, from the square editor's handle 1 ((0, 0, 1) at rest).
  Vec3 wallAxis{0.0f, 0.0f, 1.0f};
  // The spline objects' editor: segments (2, 4, 8 or 16), the used length of the control list
  // (3 x segments + 4), this frame's screen copy of it and the number of polygon lines drawn
  // over it (its markers are points 0 to that number).
  int segments = 8;
  int listLength = 28;
  std::vector<Vec3> screenList = std::vector<Vec3>(kControlListSize);
  int polygonLines = 0;
};

// The wall axis for handle 1 at (x1, y1) in editor pixels: unit (x1 - 200, y1 - 200, 1).
Vec3 WallAxisFromHandle(int x1, int y1);

// Writes `count` points: `start` tilted by the angle step about the x axis, then turned by
// j x step about the z axis, with step = pi / h, h = count (count / 8 with jitter) halved. With
// jitter the table is first refilled with fresh NextRandom(-210, 210) values and triple j / 1000
// is added to point j. `destination` must hold `count` points.
void MakeControlRing(Vec3 start, int count, bool jitter, std::span<int16_t> jitterTable,
                     uint32_t& seed, Vec3* destination);

// Samples `segments` cubic segments of the control points at t = 1/n .. n'/n, n' = 4 floor(n/4)
// (segment i starts at control point 3i for Bezier, at i otherwise) into `destination`.
// Returns the number of samples, segments x n'.
int EvaluateCurve(const Vec3* control, int segments, int samplesPerSegment, CurveType type,
                  HermiteParameters hermite, Vec3* destination);

struct SweepCounts {
  int32_t faceCount = 0;
  int32_t vertexCount = 0;
};

// Sweeps a ring of `sides` vertices along `rings` samples (two more samples must follow the
// last ring) into `vertices` (rings x sides) and `faces` (2 x sides x (rings - 2)). A pipe
// (wallAxis null) puts a circle of `radius` around the curve; a wall turns every sample about
// the wall axis.
SweepCounts SweepCurve(const Vec3* samples, int rings, int sides, float radius,
                       const Vec3* wallAxis, Vec3* vertices, Face* faces);
