/*
 * Checks that a mesh can be broken into loose triangles that fly apart, and that corners are drawn
 * step by step toward fixed targets. A shatter first rewrites the mesh so that no two faces share
 * a corner; the mesh is then released, allocated and recomputed, and only after that do the steps
 * place the triangles on the screen. Both effects count their steps in the animation state's frame
 * counter, which must carry over from one step to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mesh/mesh_ops.h"
#include "shapes/animation.h"

namespace {

// A cube of 8 corners and 12 faces, recomputed as a loaded object would be.
Mesh Cube() {
  const Vec3 corners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  const Face faces[12] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                          {2, 3, 7}, {2, 7, 6}, {1, 2, 6}, {1, 6, 5}, {0, 4, 7}, {0, 7, 3}};
  Mesh mesh;
  mesh.vertexCount = 8;
  mesh.faceCount = 12;
  // The counts have to be set before this call, which is given no other sizes. The copies below
  // write through begin() and cannot make the arrays grow.
  allocateMesh(mesh, kTagAlla);
  std::copy(std::begin(corners), std::end(corners), mesh.vertices.begin());
  std::copy(std::begin(faces), std::end(faces), mesh.faces.begin());
  recomputeMesh(mesh, kTagFirs);
  return mesh;
}

float Distance(Vec3 a, Vec3 b) { return std::sqrt(dot(a - b, a - b)); }

TEST(Shatter, EveryFaceGetsItsOwnCorners) {
  Mesh mesh = Cube();
  // StartShatter rewrites vertices and faces in place, so the shared-corner mesh is copied first
  // for the comparison.
  const Mesh before = mesh;
  AnimationState animation;
  // Any value but 0 would do here: it makes the reset visible.
  animation.frameCounter = 57;
  StartShatter(mesh, animation);
  EXPECT_EQ(animation.frameCounter, 0);
  ASSERT_EQ(mesh.vertexCount, 36);
  ASSERT_EQ(mesh.faceCount, 12);
  for (int32_t i = 0; i < 12; ++i) {
    const Face f = mesh.faces[size_t(i)], old = before.faces[size_t(i)];
    // Faces keep their order and take consecutive triples, so face 5 owns vertices 15, 16 and 17.
    EXPECT_EQ(f.a, 3 * i);
    EXPECT_EQ(f.b, 3 * i + 1);
    EXPECT_EQ(f.c, 3 * i + 2);
    EXPECT_EQ(Distance(mesh.vertices[size_t(f.b)], before.vertices[size_t(old.b)]), 0.0f);
  }
  // The rebuild keeps the 36 separate vertices: twelve loose triangles.
  releaseMesh(mesh, kTagNotp);
  allocateMesh(mesh, 0);
  recomputeMesh(mesh, kTagFirs);
  EXPECT_EQ(mesh.vertexCount, 36);
  EXPECT_EQ(mesh.chunkCount, 12);
}

TEST(Shatter, FacesFlyFallAndSpinRigidly) {
  Mesh mesh = Cube();
  AnimationState animation;
  StartShatter(mesh, animation);
  releaseMesh(mesh, kTagNotp);
  allocateMesh(mesh, 0);
  recomputeMesh(mesh, kTagFirs);
  // The view normals as the frame's rotation left them (no turn here).
  std::copy_n(mesh.faceNormals.begin(), 12, mesh.viewFaceNormals.begin());
  std::copy_n(mesh.vertexNormals.begin(), 36, mesh.viewVertexNormals.begin());
  const float zoom = 100, cx = 400, cy = 300;
  for (int frame = 1; frame <= 100; ++frame) StepShatter(mesh, animation, zoom, cx, cy);
  EXPECT_EQ(animation.frameCounter, 100);
  for (int32_t i = 0; i < 12; ++i) {
    const Face f = mesh.faces[size_t(i)];
    // The starting centre is read after all the steps, so the check also relies on StepShatter
    // leaving the model vertices alone and writing the flight to viewVertices.
    const Vec3 m0 = (mesh.vertices[size_t(f.a)] + mesh.vertices[size_t(f.b)] + mesh.vertices[size_t(f.c)]) *
                    (zoom * 0.33333f);
    const Vec3 m = (mesh.viewVertices[size_t(f.a)] + mesh.viewVertices[size_t(f.b)] +
                    mesh.viewVertices[size_t(f.c)]) * 0.33333f;
    // The centre flew 100 pixels along the normal and fell 28 pixels.
    const Vec3 expected = m0 + mesh.viewFaceNormals[size_t(i)] * 100 + Vec3{cx, cy + 28, 0};
    // The tolerance covers the factor 0.33333: a centre coordinate near 600 comes from a sum near
    // 1800, which the shortened third puts about 0.006 too low.
    EXPECT_LT(Distance(m, expected), 0.05f) << i;
    // A spin keeps the triangle's shape.
    const float side = Distance(mesh.vertices[size_t(f.a)], mesh.vertices[size_t(f.b)]) * zoom;
    // Model lengths become pixels through zoom: face 0 runs from corner 0 to corner 2, 2.828 units
    // or about 282.8 pixels.
    EXPECT_NEAR(Distance(mesh.viewVertices[size_t(f.a)], mesh.viewVertices[size_t(f.b)]), side, 0.01f);
  }
}

TEST(Morph, OneStepPullsEachCornerTowardItsTarget) {
  Mesh mesh;
  mesh.vertexCount = 3;
  mesh.faceCount = 1;
  allocateMesh(mesh, kTagAlla);
  const Vec3 a{2, 3, 4}, b{-5, 0, 1}, c{0.5f, 0.5f, -7};
  mesh.vertices[0] = a, mesh.vertices[1] = b, mesh.vertices[2] = c;
  mesh.faces[0] = {0, 1, 2};
  AnimationState animation;
  StepMorph(mesh, animation);
  EXPECT_EQ(animation.frameCounter, 1);
  // Corners meet the targets in reverse order, corner 0 going to t2 and corner 2 to t0. With a
  // count of 1, corner 0 moves in x from 2 to 2 - 2 * 0.00004 = 1.99992.
  const Vec3 t0{-1, -1, 1}, t1{1, -1, 1}, t2{0, 1, 0};
  EXPECT_LT(Distance(mesh.vertices[0], a - (a - t2) * 0.00004f), 1e-6f);
  EXPECT_LT(Distance(mesh.vertices[1], b - (b - t1) * 0.00004f), 1e-6f);
  EXPECT_LT(Distance(mesh.vertices[2], c - (c - t0) * 0.00004f), 1e-6f);
  // The count goes on: the second step pulls twice as hard.
  const Vec3 a1 = mesh.vertices[0];
  StepMorph(mesh, animation);
  EXPECT_LT(Distance(mesh.vertices[0], a1 - (a1 - t2) * 0.00008f), 1e-6f);
}

}  // namespace
