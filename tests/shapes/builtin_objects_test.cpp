/*
 * Checks the objects that are generated in code: their vertex and face counts, their extent and,
 * for the moving spheres, how bodies start, bounce and carry their mesh along. Random draws go
 * through a seed that the caller keeps and hands from one call to the next. The sphere scene holds
 * positions and velocities, and its mesh is placed from them after each step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mesh/mesh_ops.h"
#include "shapes/builtin_objects.h"

namespace {

TEST(BuiltinObjects, TetrahedronFillsTheUnitBox) {
  Mesh mesh;
  BuildTetrahedron(mesh);
  ASSERT_EQ(mesh.vertexCount, 4);
  ASSERT_EQ(mesh.faceCount, 4);
  const Bounds b = normaliseBounds(mesh.vertices.data(), 4, kTagMax);
  for (float lo : {b.min.x, b.min.y, b.min.z}) EXPECT_EQ(lo, -1.0f);
  for (float hi : {b.max.x, b.max.y, b.max.z}) EXPECT_EQ(hi, 1.0f);
  EXPECT_EQ(mesh.faces[2].a, 2);
  EXPECT_EQ(mesh.faces[2].c, 3);
}

TEST(BuiltinObjects, HeartHasItsPipeAndEmblem) {
  Mesh mesh;
  SplineState spline;
  uint32_t seed = 4750;
  BuildHeart(mesh, spline, seed, false);
  ASSERT_EQ(mesh.vertexCount, 2688 * 8 + 52);
  // The pipe has 2688 rings of 8 vertices, and two triangles per side over 2686 bands, two fewer
  // than the rings: 42976 faces. With the emblem's 94 that makes 43070.
  ASSERT_EQ(mesh.faceCount, 2 * 8 * (2688 - 2) + 94);
  for (int32_t i = 0; i < mesh.vertexCount; ++i) {
    const Vec3 v = mesh.vertices[size_t(i)];
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << i;
    ASSERT_LT(std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z), 6.0f) << i;
  }
  // The emblem faces come last and use only the emblem points, which were scaled on their own.
  const int32_t emblem = mesh.vertexCount - 52;
  // These are faces 42976 to 43069, and their indices must lie in 21504 to 21555, so no triangle
  // joins the emblem to the pipe.
  for (int32_t f = mesh.faceCount - 94; f < mesh.faceCount; ++f) {
    const Face& face = mesh.faces[size_t(f)];
    for (int32_t i : {face.a, face.b, face.c}) ASSERT_TRUE(i >= emblem && i < mesh.vertexCount);
  }
  const Bounds emblemBox = normaliseBounds(&mesh.vertices[size_t(emblem)], 52, kTagMax);
  EXPECT_NEAR(std::max({emblemBox.max.x, emblemBox.max.y, emblemBox.max.z}), 1.0f, 1e-3f);

  // The jitter and the bumps draw random numbers, so the next heart differs.
  const Vec3 first = mesh.vertices[100];
  // The rebuild reuses mesh, spline and seed without resetting them. Vertex 100 is below 21504 and
  // so belongs to the pipe.
  BuildHeart(mesh, spline, seed, false);
  EXPECT_NE(mesh.vertices[100].x, first.x);
  recomputeMesh(mesh, kTagFirs);
  EXPECT_GT(mesh.faceCount, 40000);
  EXPECT_GT(mesh.edgeCount, 0);
}

TEST(BuiltinObjects, SphereSceneStartsAndMoves) {
  SphereScene scene;
  // Set before the start, which overwrites x and y but must leave this z as it is.
  scene.position[2].z = 0.7f;
  uint32_t seed = 4750;
  StartSpheres(scene, seed);
  EXPECT_EQ(scene.position[3].x, 0.3f);
  EXPECT_EQ(scene.position[3].y, 0.0f);
  EXPECT_EQ(scene.position[2].z, 0.7f);  // z is kept
  for (const Vec3& v : scene.velocity)
    for (float c : {v.x, v.y, v.z}) EXPECT_TRUE(c >= -1.0f && c < 1.0f);

  // Two bodies closing in reflect off each other; body 0 is the first to turn.
  SphereScene pair;
  // Bodies 0 and 1 are 0.015 apart and approach at speed 2, while 2 and 3 are placed far off so
  // that they touch nothing.
  pair.position[0] = {0, 0, 0};
  pair.position[1] = {0.015f, 0, 0};
  pair.position[2] = {5, 5, 5};
  pair.position[3] = {-5, -5, -5};
  pair.velocity[0] = {1, 0, 0};
  pair.velocity[1] = {-1, 0, 0};
  StepSpheres(pair, 0.01f);
  EXPECT_NEAR(pair.velocity[0].x, -1.0f, 1e-6f);
  EXPECT_NEAR(pair.velocity[1].x, 1.0f, 1e-6f);
  // With its old velocity body 0 would have reached 1 * 0.01 = 0.01, so a value below 0.002 shows
  // that it turned within this step.
  EXPECT_LT(pair.position[0].x, 0.002f);
  EXPECT_EQ(pair.velocity[2].x, 0.0f);

  Mesh mesh;
  StartSphereScene(scene, mesh, seed, {});
  EXPECT_EQ(mesh.vertexCount, 16);
  EXPECT_EQ(mesh.faceCount, 16);
  EXPECT_EQ(mesh.chunkCount, 4);
  const Vec3 before = scene.position[1];
  StepSphereScene(scene, mesh);
  // Each body owns four consecutive vertices, so vertex 6 is corner 2 of body 1, here at 0.15
  // times its unit position from the body's centre. The position is read after the step, so the
  // mesh must have been placed after the move.
  EXPECT_NEAR(mesh.vertices[6].y, scene.position[1].y + 0.15f, 1e-6f);  // corner (0, 1, 0)
  EXPECT_NE(scene.position[1].x, before.x);
}

}  // namespace
