#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "mesh/mesh_ops.h"
#include "shapes/bezier_objects.h"
#include "shapes/builtin_objects.h"

namespace {

constexpr Mat3 kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

BezierState Unpacked() {
  BezierState state;
  UnpackBezierTables(state);
  return state;
}

float Distance(Vec3 a, Vec3 b) { return std::sqrt(dot(a - b, a - b)); }

TEST(BezierTables, ObjectsHaveTheirPatchAndPointCounts) {
  const struct {
    uint8_t object;
    int patches, points;
  } cases[] = {{BezierPot, 32, 306}, {BezierCup, 26, 251}, {BezierSpoon, 16, 256}, {BezierBox, 6, 56},
               {BezierTriangle, 0, 10}};
  BezierState state = Unpacked();
  ASSERT_EQ(state.points.size(), size_t(kBezierPointCount));
  ASSERT_EQ(state.indices.size(), size_t(kBezierIndexCount));
  for (const auto& c : cases) {
    state.object = c.object;
    EXPECT_EQ(BezierPatchCount(state), c.patches) << int(c.object);
    EXPECT_EQ(BezierPointCount(state), c.points) << int(c.object);
    // Every patch index names one of the object's own points.
    const uint16_t* indices = BezierPatchIndices(state);
    for (int i = 0; i < 16 * c.patches; ++i) ASSERT_LT(indices[i], c.points) << int(c.object);
  }
  // The objects follow each other in both tables without overlapping.
  EXPECT_EQ(kBezierObjects[BezierSpoon].firstPoint + 256, kBezierObjects[BezierCup].firstPoint);
  EXPECT_EQ(kBezierObjects[BezierCup].firstPoint + 251, kBezierObjects[BezierPot].firstPoint);
  EXPECT_EQ(kBezierObjects[BezierPot].firstPoint + 306, kBezierObjects[BezierBox].firstPoint);
  EXPECT_EQ(kBezierObjects[BezierBox].firstIndex + 16 * 6, kBezierIndexCount);
}

TEST(BezierTables, RecordsDecodeToTheScaledTeaSet) {
  // The first record starts with the teaspoon's first point.
  const std::vector<float> first = UnpackCoordinateRecords(kPackedBezierCoordinates, 1);
  ASSERT_EQ(first.size(), 8u);
  EXPECT_FLOAT_EQ(first[0], 0.0f);
  EXPECT_FLOAT_EQ(first[1], 0.974f);
  EXPECT_FLOAT_EQ(first[2], 0.015f);

  BezierState state = Unpacked();
  state.object = BezierPot;
  const Vec3 p = BezierControlPoints(state)[0];
  EXPECT_FLOAT_EQ(p.x, 0.349f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  EXPECT_FLOAT_EQ(p.z, 0.253f);

  const uint16_t* indices = BezierPatchIndices(state);
  const uint16_t second[16] = {3, 16, 17, 18, 7, 19, 20, 21, 11, 22, 23, 24, 15, 25, 26, 27};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(indices[i], i);
    EXPECT_EQ(indices[16 + i], second[i]) << i;
  }
  // The box rest copy is the unpacked box, and the box corner (-1, -1, 1) survives packing.
  ASSERT_EQ(state.latticeRest.size(), size_t(kLatticePointCount));
  EXPECT_FLOAT_EQ(state.latticeRest[0].x, -1.0f);
  EXPECT_FLOAT_EQ(state.latticeRest[0].y, -1.0f);
  EXPECT_FLOAT_EQ(state.latticeRest[0].z, 1.0f);
  EXPECT_FLOAT_EQ(state.latticeRest[55].y, 0.333f);
}

TEST(BezierTables, FieldsCrossByteBoundaries) {
  // Eight 9-bit fields 1, 2, ..., 8 and 11-bit fields 0, 2047, ... packed by hand.
  uint8_t nine[9] = {}, eleven[11] = {};
  auto put = [](uint8_t* bytes, int bit, int bits, uint32_t v) {
    for (int b = 0; b < bits; ++b)
      if (v >> b & 1) bytes[(bit + b) / 8] |= uint8_t(1 << ((bit + b) % 8));
  };
  const uint32_t wide[8] = {0, 2047, 1010, 1, 2046, 1024, 3, 1500};
  for (int k = 0; k < 8; ++k) {
    put(nine, 9 * k, 9, uint32_t(k + 1) * 60);
    put(eleven, 11 * k, 11, wide[k]);
  }
  const std::vector<uint16_t> indices = UnpackIndexRecords(nine, 1);
  const std::vector<float> values = UnpackCoordinateRecords(eleven, 1);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(indices[size_t(k)], (k + 1) * 60);
    EXPECT_FLOAT_EQ(values[size_t(k)], (float(wide[k]) - 1010) / 1000) << k;
  }
}

TEST(BezierPatch, CornersAndFlatPatches) {
  // A patch on the plane z = 2 x + 3 y - 1 with uneven spacing stays on that plane.
  Vec3 points[16];
  uint16_t patch[16];
  const float xs[4] = {0, 0.2f, 0.9f, 1}, ys[4] = {0, 0.5f, 0.6f, 2};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const float x = xs[c] + 0.1f * r, y = ys[r];
      points[4 * r + c] = {x, y, 2 * x + 3 * y - 1};
      patch[4 * r + c] = uint16_t(4 * r + c);
    }
  EXPECT_LT(Distance(EvaluatePatch(0, 0, points, patch), points[0]), 1e-6f);
  EXPECT_LT(Distance(EvaluatePatch(1, 0, points, patch), points[3]), 1e-6f);
  EXPECT_LT(Distance(EvaluatePatch(0, 1, points, patch), points[12]), 1e-6f);
  EXPECT_LT(Distance(EvaluatePatch(1, 1, points, patch), points[15]), 1e-6f);
  for (float u : {0.1f, 0.37f, 0.8f})
    for (float v : {0.25f, 0.5f, 0.93f}) {
      const Vec3 p = EvaluatePatch(u, v, points, patch);
      EXPECT_NEAR(p.z, 2 * p.x + 3 * p.y - 1, 1e-5f) << u << " " << v;
    }
}

struct TessellatedObject : ::testing::Test {
  BezierState state = Unpacked();
  Mesh mesh;
  BezierView view;
  void SetUp() override {
    view.scaledViewRotation = kIdentity;
    scale3x3(view.scaledViewRotation, 100);
    view.centreX = 400;
    view.centreY = 300;
  }
};

TEST_F(TessellatedObject, PatchObjectsHaveTheirCountsEveryFrame) {
  const struct {
    uint8_t object;
    int vertices, faces;
  } cases[] = {{BezierPot, 2304, 3840}, {BezierCup, 1872, 3120}, {BezierSpoon, 1152, 1920},
               {BezierBox, 432, 720}};
  for (const auto& c : cases) {
    SetUpBezierObject(state, c.object, mesh);
    for (int frame = 0; frame < 2; ++frame) {
      ASSERT_TRUE(TessellateBezierObject(state, mesh, view, {}));
      EXPECT_EQ(mesh.vertexCount, c.vertices) << int(c.object);
      EXPECT_EQ(mesh.faceCount, c.faces) << int(c.object);
    }
    // The vertices are on the screen: view and model positions agree, depth moved by 200.
    EXPECT_EQ(mesh.viewVertices[5].x, mesh.vertices[5].x);
    EXPECT_EQ(mesh.viewVertices[5].z, mesh.vertices[5].z);
    EXPECT_GT(mesh.chunkCount, 0);
    EXPECT_GT(mesh.edgeCount, 0);
  }
}

TEST_F(TessellatedObject, BoxFaceSitsWhereItsControlPointsAre) {
  SetUpBezierObject(state, BezierBox, mesh);
  ASSERT_TRUE(TessellateBezierObject(state, mesh, view, {}));
  // Every vertex lies on the surface of the cube of half-size 100 around (400, 300, 200).
  for (int32_t i = 0; i < mesh.vertexCount; ++i) {
    const Vec3 p = mesh.vertices[size_t(i)] - Vec3{400, 300, 200};
    const float m = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    ASSERT_NEAR(m, 100.0f, 0.05f) << i;
  }
  // Screen copy of the control points: point k * 100 + centre.
  EXPECT_FLOAT_EQ(state.screenPoints[0].x, 300);
  EXPECT_FLOAT_EQ(state.screenPoints[0].y, 200);
  EXPECT_FLOAT_EQ(state.screenPoints[0].z, 100);
}

TEST_F(TessellatedObject, FreshTriangleIsFlatAndTheSameEveryFrame) {
  SetUpBezierObject(state, BezierTriangle, mesh);
  EXPECT_FALSE(TessellateBezierObject(state, mesh, view, {}));
  const std::vector<Vec3> first(mesh.vertices.begin(), mesh.vertices.begin() + mesh.vertexCount);
  ASSERT_GT(mesh.faceCount, 100);
  ASSERT_LE(mesh.faceCount, 400);
  // The tetrahedron's first face (-1, -1, 1), (1, -1, 1), (0, 1, 0) lies in the plane
  // y + 2z = 1; centring and scaling keep the samples on one plane of that normal.
  const float level = first[0].y + 2 * first[0].z;
  for (const Vec3& p : first) EXPECT_NEAR(p.y + 2 * p.z, level, 1e-5f);
  EXPECT_FALSE(TessellateBezierObject(state, mesh, view, {}));
  ASSERT_EQ(size_t(mesh.vertexCount), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(Distance(first[i], mesh.vertices[i]), 0.0f);
}

TEST_F(TessellatedObject, DraggedPointMovesTheSurfaceAndIsWrittenBack) {
  SetUpBezierObject(state, BezierPot, mesh);
  view.scaledViewRotation = rotationFromByteAngles(40, 20, 10);
  scale3x3(view.scaledViewRotation, 100);
  ASSERT_TRUE(TessellateBezierObject(state, mesh, view, {}));
  const std::vector<Vec3> before(mesh.vertices.begin(), mesh.vertices.begin() + mesh.vertexCount);
  const Vec3 model = BezierControlPoints(state)[5];

  view.dragPoint = 5;
  view.dragX = 30;
  view.dragY = -12;
  ASSERT_TRUE(TessellateBezierObject(state, mesh, view, {}));
  const Vec3 dragged = state.screenPoints[5];
  int moved = 0;
  for (size_t i = 0; i < before.size(); ++i) moved += Distance(before[i], mesh.vertices[i]) > 0.01f;
  EXPECT_GT(moved, 10);
  EXPECT_LT(moved, int(before.size()) / 2);  // only the patches that use point 5

  WriteBackControlPoint(state, 5, view, 100);
  EXPECT_GT(Distance(BezierControlPoints(state)[5], model), 0.3f);
  // After the release the point is seen where it was dropped, without any drag.
  view.dragPoint = -1;
  ASSERT_TRUE(TessellateBezierObject(state, mesh, view, {}));
  EXPECT_LT(Distance(state.screenPoints[5], dragged), 1e-3f);

  // Nothing is written for "none" or a number past the object's points.
  const Vec3 kept = BezierControlPoints(state)[0];
  WriteBackControlPoint(state, kNoControlPoint, view, 100);
  WriteBackControlPoint(state, 306, view, 100);
  EXPECT_EQ(Distance(BezierControlPoints(state)[0], kept), 0.0f);
}

TEST_F(TessellatedObject, CoincidentControlPointsGiveAFiniteObject) {
  SetUpBezierObject(state, BezierBox, mesh);
  for (int k = 0; k < BezierPointCount(state); ++k) BezierControlPoints(state)[k] = {0.5f, 0.5f, 0.5f};
  ASSERT_TRUE(TessellateBezierObject(state, mesh, view, {}));
  EXPECT_EQ(mesh.vertexCount, 432);
  EXPECT_EQ(mesh.faceCount, 720);
  for (int32_t i = 0; i < mesh.vertexCount; ++i) {
    EXPECT_LT(Distance(mesh.vertices[size_t(i)], {450, 350, 250}), 1e-3f);
    const Vec3 n = mesh.vertexNormals[size_t(i)];
    ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
  }
}

TEST(TriangulateSamples, PairsNearestPointsAndClosesEachPair) {
  // Two clusters: 0 and 2 are nearest each other, 1 and 3 too; 4 is left alone.
  const Vec3 points[5] = {{0, 0, 0}, {10, 0, 0}, {0.5f, 0, 0}, {10.4f, 0, 0}, {5, 0, 0}};
  Face faces[3];
  ASSERT_EQ(TriangulateSamples(points, 5, faces), 2);
  EXPECT_EQ(faces[0].a, 0);
  EXPECT_EQ(faces[0].b, 2);
  EXPECT_EQ(faces[0].c, 4);  // the point nearest to 2 other than 0
  EXPECT_EQ(faces[1].a, 1);
  EXPECT_EQ(faces[1].b, 3);
  EXPECT_EQ(faces[1].c, 4);
}

TEST(TriangulateSamples, CoincidentPointsAndTooFewPoints) {
  // All points at one place: a later point wins the pairing tie, the lowest one the corner.
  const Vec3 same[6] = {};
  Face faces[3];
  ASSERT_EQ(TriangulateSamples(same, 6, faces), 3);
  EXPECT_EQ(faces[0].a, 0);
  EXPECT_EQ(faces[0].b, 5);
  EXPECT_EQ(faces[0].c, 1);
  EXPECT_EQ(faces[1].a, 1);
  EXPECT_EQ(faces[1].b, 4);
  EXPECT_EQ(faces[1].c, 0);
  EXPECT_EQ(TriangulateSamples(same, 2, faces), 0);
}

}  // namespace
