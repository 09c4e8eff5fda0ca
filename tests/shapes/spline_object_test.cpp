/*
 * Checks the path from a ring of control points to a finished swept mesh. ApplySplineSegments lays
 * out the ring, UpdateSplineEditor derives screen positions and curve samples from it and the
 * settings, and BuildSplineObject or SweepCurve puts rings of vertices around those samples. The
 * fixture's spline carries the state between these calls, so after a change to control points or
 * settings the editor update has to run before the curve is read. The drag test also follows a
 * move on screen back into the control list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "mesh/mesh_ops.h"
#include "shapes/spline_object.h"

namespace {

float Distance(Vec3 a, Vec3 b) { return std::sqrt(dot(a - b, a - b)); }

struct SplineFixture : ::testing::Test {
  SplineState spline;
  SplineSettings settings;
  void SetUp() override {
    ApplySplineSegments(spline, 2);  // 8 segments, the start value
    settings.scaledViewRotation = {100, 0, 0, 0, 100, 0, 0, 0, 100};
    settings.centreX = 400;
    settings.centreY = 300;
  }
};

TEST_F(SplineFixture, SegmentCountsGiveClosedRings) {
  const struct {
    // The length is 3 * segments + 4, so 8 segments give 28 points.
    int state, segments, length;
  } cases[] = {{0, 2, 10}, {1, 4, 16}, {2, 8, 28}, {3, 16, 52}};
  for (const auto& c : cases) {
    ApplySplineSegments(spline, c.state);
    EXPECT_EQ(spline.segments, c.segments);
    EXPECT_EQ(spline.listLength, c.length);
    // Element 0 stays; the ring starts at element 1 with points 360 / L degrees apart.
    EXPECT_EQ(Distance(spline.controlList[0], {0, 0, 0}), 0.0f);
    // For 28 points the step is 90 / 7 degrees, which puts element 8 (j = 7) at (0, 1, 0).
    const float step = 2 * std::numbers::pi_v<float> / float(c.length);
    for (int j = 0; j < c.length; ++j)
      EXPECT_LT(Distance(spline.controlList[size_t(j + 1)], {std::cos(j * step), std::sin(j * step), 0}),
                1e-5f);
  }
}

TEST_F(SplineFixture, PipeAndWallCountsForEveryCurveType) {
  // 8 segments of n = 8 samples: Bezier sweeps 64 rings, the other types 192; 9 sides each,
  // 2 x 9 x (rings - 2) faces before the recompute drops the unjoined last ring.
  const struct {
    CurveType type;
    int rings, lines;
  } cases[] = {{CurveType::Bezier, 64, 24}, {CurveType::Bspline, 192, 26},
               {CurveType::CatmullRom, 192, 26}, {CurveType::Hermite, 192, 26}};
  for (bool wall : {false, true})
    for (const auto& c : cases) {
      settings.curveType = c.type;
      settings.wall = wall;
      UpdateSplineEditor(spline, settings);
      EXPECT_EQ(spline.polygonLines, c.lines);
      Mesh mesh;
      BuildSplineObject(mesh, spline, settings, {});
      // For 64 rings this is 2 * 9 * 62 = 1116 faces and 9 * 63 = 567 vertices; 192 rings give
      // 3420 and 1719.
      EXPECT_EQ(mesh.faceCount, 2 * 9 * (c.rings - 2)) << int(c.type) << wall;
      EXPECT_EQ(mesh.vertexCount, 9 * (c.rings - 1)) << int(c.type) << wall;
      // Centred and scaled like every object.
      const Bounds box = normaliseBounds(mesh.vertices.data(), mesh.vertexCount, kTagMax);
      EXPECT_NEAR(box.halfExtent, 1.0f, 1e-4f);
    }
}

TEST_F(SplineFixture, PipeRingsHaveTheRadius) {
  settings.radius = 6;
  UpdateSplineEditor(spline, settings);
  // Takes 66 samples for 64 rings, two more than the ring centres compared below.
  std::vector<Vec3> vertices(64 * 9), samples(spline.curveBuffer.begin(), spline.curveBuffer.begin() + 66);
  std::vector<Face> faces(2 * 9 * 62);
  const SweepCounts counts = SweepCurve(samples.data(), 64, 9, settings.radius, nullptr,
                                        vertices.data(), faces.data());
  // The sweep is called directly, without the recompute, so the unjoined last ring is still
  // counted: 9 * 64 = 576 vertices against 567 in a built object.
  EXPECT_EQ(counts.vertexCount, 576);
  EXPECT_EQ(counts.faceCount, 1116);
  // Ring j fills vertices 9 * j to 9 * j + 8 and has sample j as its centre.
  for (int j = 0; j < 64; ++j)
    for (int i = 0; i < 9; ++i) ASSERT_NEAR(Distance(vertices[size_t(9 * j + i)], samples[size_t(j)]), 6.0f, 1e-3f);
}

TEST_F(SplineFixture, ZeroLengthCurveGivesAFiniteObject) {
  // With the control points all in one place the curve has no direction; normalising a zero vector
  // would divide by zero and put NaN into the vertices.
  for (Vec3& p : spline.controlList) p = {0.25f, 0.25f, 0.25f};
  for (bool wall : {false, true}) {
    settings.wall = wall;
    UpdateSplineEditor(spline, settings);
    Mesh mesh;
    BuildSplineObject(mesh, spline, settings, {});
    for (int32_t i = 0; i < mesh.vertexCount; ++i) {
      const Vec3 p = mesh.vertices[size_t(i)];
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << wall;
    }
    for (int32_t f = 0; f < mesh.faceCount; ++f) ASSERT_TRUE(faceInRange(mesh.faces[size_t(f)], mesh.vertexCount));
  }
}

TEST_F(SplineFixture, DraggedMarkerMovesOnScreenAndIsWrittenBack) {
  // In a tilted view a screen offset no longer maps to single object axes, so the write-back must
  // undo a real rotation, which the plain matrix from SetUp would not exercise.
  settings.scaledViewRotation = rotationFromByteAngles(30, 60, 5);
  scale3x3(settings.scaledViewRotation, 100);
  UpdateSplineEditor(spline, settings);
  const Vec3 before = spline.screenList[4];
  const std::vector<Vec3> curveBefore(spline.curveBuffer.begin(), spline.curveBuffer.begin() + 72);
  settings.dragElement = 4;
  settings.dragX = 25;
  settings.dragY = -40;
  UpdateSplineEditor(spline, settings);
  EXPECT_NEAR(spline.screenList[4].x, before.x + 25, 1e-3f);
  EXPECT_NEAR(spline.screenList[4].y, before.y - 40, 1e-3f);
  // With 8 samples per segment, sample 12 lies in the middle of segment 1 (8 to 15) and sample 7
  // is the last of segment 0.
  EXPECT_GT(Distance(spline.curveBuffer[12], curveBefore[12]), 1.0f);  // segment 1 (points 3-6) bends
  EXPECT_EQ(Distance(spline.curveBuffer[7], curveBefore[7]), 0.0f);    // segment 0 does not

  WriteBackSplinePoint(spline, 4, settings, 100);
  // With the drag switched off, the marker can stay at its new place only if the offset went into
  // the control list.
  settings.dragElement = -1;
  UpdateSplineEditor(spline, settings);
  EXPECT_LT(Distance(spline.screenList[4], {before.x + 25, before.y - 40, before.z}), 1e-3f);

  // Elements outside the used list are not touched.
  const Vec3 far = spline.controlList[40];
  // The ring ends at element 28, so 40 is stored but unused, and -1 lies before the list.
  WriteBackSplinePoint(spline, 40, settings, 100);
  WriteBackSplinePoint(spline, -1, settings, 100);
  EXPECT_EQ(Distance(spline.controlList[40], far), 0.0f);
}

TEST(SplineSettingsFromItems, SamplesAndRadius) {
  EXPECT_EQ(SplineSamplesPerSegment(0), 8);
  // Both values fit 8 + 4 * item: 8 + 4 * 11 = 52.
  EXPECT_EQ(SplineSamplesPerSegment(11), 52);
  EXPECT_FLOAT_EQ(SplineRadius(1), 6.0f);
}

}  // namespace
