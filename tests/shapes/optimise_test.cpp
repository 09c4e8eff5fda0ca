#include <gtest/gtest.h>

#include <cmath>

#include "../mesh/mesh_fixtures.h"
#include "mesh/mesh_ops.h"
#include "mesh/tessellate_ops.h"
#include "shapes/optimise.h"

namespace {

int32_t BorderEdges(const Mesh& m) {
  int32_t n = 0;
  for (int32_t e = 0; e < m.edgeCount; ++e) n += TestBit(m.borderEdgeBits, size_t(e));
  return n;
}

bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The octahedron without its first face: a hole of three edges whose rim vertices 0, 2 and 4
// keep three faces each.
Mesh OctahedronWithHole() {
  Mesh m = Octahedron();
  m.faces[0] = {-1, -1, -1};
  compactFaces(m);
  return m;
}

// A closed fan of four triangles around vertex 0 at the origin (a flat square pyramid seen from
// its apex), with the rim corners at the given distances along +x, +y, -x and -y.
Mesh Fan(const float (&length)[4]) {
  return MakeMesh({{0, 0, 0},
                   {length[0], 0, 0.3f},
                   {0, length[1], 0.3f},
                   {-length[2], 0, 0.3f},
                   {0, -length[3], 0.3f},
                   {0, 0, 2}},
                  {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1},
                   // a back cap so the rim vertices have fans of their own
                   {5, 2, 1}, {5, 3, 2}, {5, 4, 3}, {5, 1, 4}});
}

}  // namespace

TEST(Optimise, FillHolesClosesAHoleOfThreeEdgesWithOneFace) {
  Mesh m = OctahedronWithHole();
  recomputeMesh(m, kTagFirs);
  ASSERT_EQ(BorderEdges(m), 3);
  EXPECT_EQ(optimiseCommand(m, kOptimiseFillHoles, -1), 1);
  EXPECT_EQ(m.faceCount, 8);
  EXPECT_EQ(BorderEdges(m), 0);
  // A closed mesh has no rim: a second run finds nothing and changes nothing.
  const Mesh before = m;
  EXPECT_EQ(optimiseCommand(m, kOptimiseFillHoles, -1), 0);
  EXPECT_EQ(m.faceCount, 8);
  for (int32_t v = 0; v < m.vertexCount; ++v)
    EXPECT_TRUE(Same(m.vertices[size_t(v)], before.vertices[size_t(v)]));
}

TEST(Optimise, FillHolesAddsFacesBeforeTheOldOnes) {
  Mesh m = OctahedronWithHole();
  const Face first = m.faces[0];
  EXPECT_EQ(Optimise(m, kOptimiseFillHoles, -1), 1);
  ASSERT_EQ(m.faceCount, 8);
  // The rim is 0, 2, 4; vertex 0 is walked first and adds (n2, n1, v) = (4, 2, 0).
  EXPECT_TRUE(SameFace(m.faces[0], 4, 2, 0));
  EXPECT_TRUE(SameFace(m.faces[1], first.a, first.b, first.c));
}

TEST(Optimise, DecreaseShortestEdgeMovesInnerVerticesOnly) {
  Mesh closed = Octahedron();
  const Mesh before = closed;
  EXPECT_EQ(Optimise(closed, kOptimiseShortestEdge, -1), 6);
  for (int32_t v = 0; v < 6; ++v)
    EXPECT_FALSE(Same(closed.vertices[size_t(v)], before.vertices[size_t(v)])) << v;
  // Vertex 0 goes halfway to the lowest-numbered of its equally near neighbours (2).
  EXPECT_TRUE(Same(closed.vertices[0], Vec3{0.5f, 0.5f, 0}));

  Mesh open = OctahedronWithHole();
  const Mesh openBefore = open;
  EXPECT_EQ(Optimise(open, kOptimiseShortestEdge, -1), 3);
  for (int32_t v = 0; v < 6; ++v) {
    const bool rim = v == 0 || v == 2 || v == 4;
    EXPECT_EQ(Same(open.vertices[size_t(v)], openBefore.vertices[size_t(v)]), rim) << v;
  }
}

TEST(Optimise, DeformGeometryTreatsOnlyLopsidedFanTriangles) {
  // The centre (vertex 0, walked first) looks at its fan triangles (0, d, a) with the side
  // ratio |d0| / |a0|; only ratios outside 0.67 .. 1.5 make it step toward the far corner.
  struct Case {
    float lengths[4];
    bool moves;
  } cases[] = {
      {{1, 1, 1, 1}, false},
      {{1.49f, 1, 1, 1}, false},
      {{1, 0.68f, 1, 1}, false},
      {{2.5f, 1, 1, 1}, true},
  };
  for (const Case& c : cases) {
    Mesh m = Fan(c.lengths);
    Optimise(m, kOptimiseDeform, -1);
    EXPECT_EQ(!Same(m.vertices[0], Vec3{0, 0, 0}), c.moves) << c.lengths[0] << " " << c.lengths[1];
  }
}

TEST(Optimise, RemoveClenchedTakesTheFinOffAnEdgeOfThreeFaces) {
  // The octahedron with an extra fin face on its edge 0-2: that edge now has three faces.
  Mesh m = MakeMesh({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {2, 2, 0.5f}},
                    {{0, 2, 4}, {1, 4, 2}, {0, 4, 3}, {1, 3, 4},
                     {0, 5, 2}, {1, 2, 5}, {0, 3, 5}, {1, 5, 3}, {0, 6, 2}});
  EXPECT_EQ(optimiseCommand(m, kOptimiseClenched, -1), 1);
  EXPECT_EQ(m.faceCount, 8);
  EXPECT_EQ(m.vertexCount, 6);
  EXPECT_EQ(BorderEdges(m), 0);
  // Nothing clenched any more.
  EXPECT_EQ(Optimise(m, kOptimiseClenched, -1), 0);
}

TEST(Optimise, ChunkRestrictionTouchesOnlyThatChunk) {
  // Two octahedra with holes side by side; fill holes on chunk 1 closes only that one.
  Mesh a = OctahedronWithHole();
  makeSeries(a, 5);
  recomputeMesh(a, kTagFirs);
  ASSERT_EQ(a.chunkCount, 2);
  ASSERT_EQ(BorderEdges(a), 6);
  EXPECT_EQ(optimiseCommand(a, MakeTag("hc"), 1), 1);
  EXPECT_EQ(BorderEdges(a), 3);
  EXPECT_EQ(a.faceCount, 15);
  for (const int32_t chunk : {5, 65535}) EXPECT_EQ(Optimise(a, MakeTag("hc"), chunk), 0);
}

TEST(Optimise, ModesOfTheMenuStates) {
  EXPECT_EQ(optimisationMode(0), kOptimiseFillHoles);
  EXPECT_EQ(optimisationMode(1), kOptimiseDeform);
  EXPECT_EQ(optimisationMode(2), kOptimiseShortestEdge);
  EXPECT_EQ(optimisationMode(3), kOptimiseClenched);
  Mesh m = Octahedron();
  EXPECT_EQ(Optimise(m, optimisationMode(9), -1), 0);
}
