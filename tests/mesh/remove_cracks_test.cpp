/*
 * Tests the closing of cracks where a vertex of neighbouring faces lies on another face's long
 * side. Each mesh has its topology prepared before removeCracks splits the long face at such a
 * vertex. The tests then check the split, the facing and the border edges, and that a closed box
 * is left alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"
#include "mesh_fixtures.h"
#include "solid_fixtures.h"

namespace {

// The result is not unit length; the test uses only the sign of a dot product between two of them.
Vec3 Normal(const Mesh& m, const Face& f) {
  const Vec3* v = m.vertices.data();
  return cross(v[f.b] - v[f.a], v[f.c] - v[f.a]);
}

bool HasCorners(const Face& f, int32_t a, int32_t b) {
  return (f.a == a || f.b == a || f.c == a) && (f.a == b || f.b == b || f.c == b);
}

}  // namespace

TEST(RemoveCracks, SplitsTheLongSideAtTheJunctionKeepingTheFacing) {
  const Face tops[] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};  // either winding, any first corner
  for (const Face top : tops) {
    Mesh m = TJunction(top).Build();
    PrepareTopology(m);
    const Vec3 facing = Normal(m, top);
    EXPECT_EQ(removeCracks(m), 2);
    ASSERT_EQ(m.faceCount, 4);
    int throughJunction = 0;
    for (int32_t f = 0; f < m.faceCount; ++f) {
      const Face face = m.faces[size_t(f)];
      EXPECT_FALSE(HasCorners(face, 1, 2)) << f;
      // The two halves of the split face share the new edge 0-4, so exactly two faces hold both
      // corners.
      if (HasCorners(face, 0, 4)) {
        ++throughJunction;
        EXPECT_GT(dot(Normal(m, face), facing), 0) << f;
      }
    }
    EXPECT_EQ(throughJunction, 2);
    recomputeMesh(m);
    EXPECT_EQ(m.faceCount, 4);
    // The crack is closed: every edge inside the patch has two faces.
    int32_t border = 0;
    for (int32_t e = 0; e < m.edgeCount; ++e) border += TestBit(m.borderEdgeBits, size_t(e));
    EXPECT_EQ(border, 4);
  }
}

TEST(RemoveCracks, OneSplitPerSideAndRunAndNothingWithoutCracks) {
  // Side 1-2 carries two junction vertices, 4 and 5.
  MeshBuilder b;
  b.Vertex({0, 1, 0});
  b.Vertex({-1, 0, 0});
  b.Vertex({1, 0, 0});
  b.Vertex({0, -1, 0});
  b.Vertex({-0.5f, 0, 0});
  b.Vertex({0.5f, 0, 0});
  b.Triangle(0, 1, 2);
  b.Triangle(1, 3, 4);
  b.Triangle(4, 3, 5);
  b.Triangle(5, 3, 2);
  Mesh m = b.Build();
  PrepareTopology(m);
  // One call splits side 1-2 at one junction only, so it takes two, with the topology prepared
  // again in between. Each returns 2, yet together they take the mesh from 4 faces to 6, so the
  // result is not the number of faces added.
  EXPECT_EQ(removeCracks(m), 2);
  PrepareTopology(m);
  EXPECT_EQ(removeCracks(m), 2);
  PrepareTopology(m);
  EXPECT_EQ(removeCracks(m), 0);
  EXPECT_EQ(m.faceCount, 6);

  // A closed box has no cracks: nothing changes.
  MeshBuilder box;
  box.Box({0, 0, 0}, {1, 1, 1}, 2);
  Mesh closed = box.Build();
  PrepareTopology(closed);
  const std::vector<Face> before(closed.faces.begin(), closed.faces.begin() + closed.faceCount);
  EXPECT_EQ(removeCracks(closed), 0);
  for (size_t f = 0; f < before.size(); ++f)
    EXPECT_TRUE(SameFace(closed.faces[f], before[f].a, before[f].b, before[f].c)) << f;
}
