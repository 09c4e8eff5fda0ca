#include <gtest/gtest.h>

#include <cmath>

#include "mesh/mesh_ops.h"
#include "mesh_fixtures.h"

namespace {

void ExpectVec(Vec3 got, Vec3 want, float tol = 1e-6f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

TEST(Normals, SingleTriangleFacesItsCounterClockwiseSide) {
  Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  computeFaceNormals(m);
  computeVertexNormals(m);
  ExpectVec(m.faceNormals[0], {0, 0, 1});
  for (int v = 0; v < 3; ++v) ExpectVec(m.vertexNormals[size_t(v)], {0, 0, 1});
}

TEST(Normals, VertexNormalIsThePlainSumOfUnitFaceNormals) {
  // A tiny face pointing +z and a large one pointing +y share vertex 0: area must not matter.
  Mesh m = MakeMesh({{0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}, {0, 0, -50}, {50, 0, 0}},
                    {{0, 1, 2}, {0, 4, 3}});
  computeFaceNormals(m);
  computeVertexNormals(m);
  ExpectVec(m.faceNormals[1], {0, 1, 0});
  ExpectVec(m.vertexNormals[0], {0, 0.70710678f, 0.70710678f}, 1e-5f);
  ExpectVec(m.vertexNormals[3], {0, 1, 0});
}

TEST(Normals, DegenerateFacesAndCancellingSumsGiveZeroNotNaN) {
  // Face 0 is collinear; faces 1 and 2 are the same triangle wound both ways, so their normals
  // cancel at vertices 3, 4 and 5.
  Mesh m = MakeMesh({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                    {{0, 1, 2}, {3, 4, 5}, {3, 5, 4}});
  computeFaceNormals(m);
  computeVertexNormals(m);
  ExpectVec(m.faceNormals[0], {0, 0, 0});
  for (int v = 0; v < 6; ++v) {
    const Vec3 n = m.vertexNormals[size_t(v)];
    EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z)) << v;
  }
  ExpectVec(m.vertexNormals[4], {0, 0, 0});
}

TEST(Normals, WithoutFacesNothingIsWritten) {
  Mesh m = MakeMesh({}, {});
  computeFaceNormals(m);
  computeVertexNormals(m);
  EXPECT_EQ(m.faceCount, 0);
}

TEST(Normals, ClosedSolidHasOutwardNormalsAfterRecompute) {
  Mesh m = Tetrahedron();
  recomputeMesh(m, kTagFirs);
  // Every face normal points away from the centroid of the solid.
  Vec3 centre{0, 0, 0};
  for (int v = 0; v < 4; ++v) centre = centre + m.vertices[size_t(v)] * 0.25f;
  for (int f = 0; f < 4; ++f) {
    const Face face = m.faces[size_t(f)];
    EXPECT_GT(dot(m.faceNormals[size_t(f)], m.vertices[size_t(face.a)] - centre), 0) << f;
    EXPECT_NEAR(dot(m.faceNormals[size_t(f)], m.faceNormals[size_t(f)]), 1, 1e-5);
  }
}
