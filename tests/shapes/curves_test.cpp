#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "mesh/vector_math.h"
#include "shapes/curves.h"

namespace {

float Distance(Vec3 a, Vec3 b) { return std::sqrt(dot(a - b, a - b)); }

TEST(Curves, ControlRingWithoutJitterClosesTheUnitCircle) {
  std::vector<int16_t> jitter(kJitterCount, 99);
  uint32_t seed = 1;
  Vec3 ring[10];
  MakeControlRing({1, 0, 0}, 10, false, jitter, seed, ring);
  for (int j = 0; j < 10; ++j) {
    const float angle = float(j) * 36.0f * std::numbers::pi_v<float> / 180.0f;
    EXPECT_NEAR(ring[j].x, std::cos(angle), 1e-5f) << j;
    EXPECT_NEAR(ring[j].y, std::sin(angle), 1e-5f) << j;
    EXPECT_NEAR(ring[j].z, 0.0f, 1e-6f);
  }
  EXPECT_EQ(seed, 1u);  // no random draws without jitter
  EXPECT_EQ(jitter[0], 99);
}

TEST(Curves, JitteredRingStaysWithinItsJitter) {
  std::vector<int16_t> jitter(kJitterCount);
  uint32_t seed = 4750;
  std::vector<Vec3> ring(200);
  MakeControlRing({1, 0, 0}, 200, true, jitter, seed, ring.data());
  EXPECT_NE(seed, 4750u);
  for (int16_t v : jitter) ASSERT_TRUE(v >= -210 && v < 210);
  const float step = std::numbers::pi_v<float> / 12;  // 200 >> 3 >> 1 = 12
  for (int j = 0; j < 200; ++j) {
    const Vec3 exact{std::cos(j * step), std::sin(j * step), 0};
    EXPECT_NEAR(ring[j].x - exact.x, jitter[3 * j] / 1000.0f, 1e-4f);
    EXPECT_NEAR(ring[j].z, jitter[3 * j + 2] / 1000.0f, 1e-4f);
  }
}

TEST(Curves, EveryCurveTypeReproducesCoincidentPoints) {
  const Vec3 p{0.5f, -2.0f, 3.0f};
  std::vector<Vec3> control(16, p);
  for (CurveType type : {CurveType::Bezier, CurveType::Bspline, CurveType::CatmullRom, CurveType::Hermite}) {
    std::vector<Vec3> out(64);
    ASSERT_EQ(EvaluateCurve(control.data(), 3, 10, type, {}, out.data()), 3 * 8);  // n' = 8
    for (int i = 0; i < 24; ++i) EXPECT_LT(Distance(out[i], p), 1e-5f) << int(type) << " " << i;
  }
}

TEST(Curves, SegmentsStartWhereTheirTypeSays) {
  std::vector<Vec3> control;
  for (int i = 0; i < 10; ++i) control.push_back({float(i), float(i * i), 0});
  Vec3 out[8];
  // Bezier segment 1 runs from control point 3 to 6; its last sample is point 6.
  EvaluateCurve(control.data(), 2, 4, CurveType::Bezier, {}, out);
  EXPECT_LT(Distance(out[3], control[3]), 1e-5f);
  EXPECT_LT(Distance(out[7], control[6]), 1e-5f);
  // Catmull-Rom passes through its inner points; Hermite with tension 1 has no tangents and
  // is halfway between P1 and P2 at t = 1/2.
  EvaluateCurve(control.data(), 2, 4, CurveType::CatmullRom, {}, out);
  EXPECT_LT(Distance(out[3], control[2]), 1e-5f);
  EvaluateCurve(control.data(), 1, 4, CurveType::Hermite, {1.0f, 0.3f}, out);
  EXPECT_LT(Distance(out[1], (control[1] + control[2]) * 0.5f), 1e-5f);
  // The B-spline at t = 1 is (P1 + 4 P2 + P3) / 6.
  EvaluateCurve(control.data(), 1, 4, CurveType::Bspline, {}, out);
  EXPECT_LT(Distance(out[3], (control[1] + control[2] * 4 + control[3]) * (1.0f / 6)), 1e-4f);
}

TEST(Curves, PipeSweepPutsRingsAroundTheCurve) {
  // 8 Bezier segments of 8 samples: 64 rings of 9 sides.
  std::vector<Vec3> control(28);
  std::vector<int16_t> jitter(kJitterCount);
  uint32_t seed = 0;
  MakeControlRing({1, 0, 0}, 28, false, jitter, seed, control.data());
  std::vector<Vec3> samples(80);
  ASSERT_EQ(EvaluateCurve(control.data(), 9, 8, CurveType::Bezier, {}, samples.data()), 72);
  std::vector<Vec3> vertices(64 * 9);
  std::vector<Face> faces(2 * 9 * 62);
  const SweepCounts counts = SweepCurve(samples.data(), 64, 9, 0.1f, nullptr, vertices.data(), faces.data());
  EXPECT_EQ(counts.vertexCount, 576);
  EXPECT_EQ(counts.faceCount, 1116);
  for (int j = 0; j < 64; ++j)
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(Distance(vertices[j * 9 + i], samples[j]), 0.1f, 1e-4f);
  for (const Face& f : faces) {
    ASSERT_TRUE(f.a >= 0 && f.b >= 0 && f.c >= 0 && f.a < 576 && f.b < 576 && f.c < 576);
    EXPECT_TRUE(f.a != f.b && f.b != f.c && f.a != f.c);
  }
}

TEST(Curves, SweepHandlesCurvesAlongZAndWalls) {
  // A curve straight along z, with a repeated sample, has no defined frame.
  const Vec3 samples[6] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}};
  Vec3 vertices[4 * 5];
  Face faces[2 * 5 * 2];
  SweepCurve(samples, 4, 5, 0.5f, nullptr, vertices, faces);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Distance(vertices[j * 5 + i], samples[j]), 0.5f, 1e-5f);
  // A wall turns each sample about the axis: the first vertex of a ring is twice the sample.
  const Vec3 axis{0, 0, 1};
  const Vec3 wallSamples[5] = {{1, 0, 0}, {0, 2, 1}, {3, 0, 2}, {0, 0, 0}, {0, 0, 0}};
  SweepCurve(wallSamples, 3, 4, 0.5f, &axis, vertices, faces);
  EXPECT_LT(Distance(vertices[4], Vec3{0, 4, 2}), 1e-5f);
  EXPECT_LT(Distance(vertices[6], Vec3{0, 0, 2}), 1e-5f);  // half a turn brings it to the axis
}

}  // namespace
