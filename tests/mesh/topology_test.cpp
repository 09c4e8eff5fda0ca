// Chunks and the edge table on small meshes.
#include <gtest/gtest.h>

#include <vector>

#include "mesh/mesh_ops.h"
#include "mesh_fixtures.h"

namespace {

struct EdgeCase {
  const char* name;
  Mesh mesh;
  std::vector<Edge> edges;
  std::vector<bool> border;
  int chunks;
};

}  // namespace

TEST(EdgeTable, UniqueEdgesAndBorderBits) {
  const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0}, d{1, 1, 0}, e{0, 0, 1}, f{2, 0, 0};
  std::vector<EdgeCase> cases;
  cases.push_back({"single triangle", MakeMesh({a, b, c}, {{0, 1, 2}}),
                   {{0, 1}, {0, 2}, {1, 2}}, {true, true, true}, 1});
  cases.push_back({"shared edge", MakeMesh({a, b, c, d}, {{0, 1, 2}, {2, 1, 3}}),
                   {{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}}, {true, true, false, true, true}, 1});
  cases.push_back({"tetrahedron", Tetrahedron(),
                   {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}},
                   {false, false, false, false, false, false}, 1});
  cases.push_back({"two separate triangles", MakeMesh({d, e, f, a, b, c}, {{3, 4, 5}, {0, 1, 2}}),
                   {{3, 4}, {3, 5}, {4, 5}, {0, 1}, {0, 2}, {1, 2}},
                   {true, true, true, true, true, true}, 2});
  // Three faces on the edge 0-1: it occurs once and is not a border edge.
  cases.push_back({"non-manifold edge", MakeMesh({a, b, c, d, e}, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}),
                   {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}},
                   {false, true, true, true, true, true, true}, 1});
  for (EdgeCase& c : cases) {
    // Normalisation and compaction keep the indices of these meshes, so the expected edges can
    // be named by the original vertex numbers.
    recomputeMesh(c.mesh, kTagFirs);
    const Mesh& m = c.mesh;
    EXPECT_EQ(m.chunkCount, c.chunks) << c.name;
    ASSERT_EQ(m.edgeCount, int32_t(c.edges.size())) << c.name;
    for (size_t i = 0; i < c.edges.size(); ++i) {
      EXPECT_EQ(m.edges[i].a, c.edges[i].a) << c.name << " edge " << i;
      EXPECT_EQ(m.edges[i].b, c.edges[i].b) << c.name << " edge " << i;
      EXPECT_EQ(TestBit(m.borderEdgeBits, i), c.border[i]) << c.name << " edge " << i;
    }
  }
}

TEST(EdgeTable, LargeOpenGridCountsAndShrinks) {
  // An n x n grid of quads: (n+1)^2 vertices, 2n^2 faces, 3n^2 + 2n edges, 4n on the border.
  const int n = 150;
  Mesh m;
  m.vertexCount = (n + 1) * (n + 1);
  m.faceCount = 2 * n * n;
  allocateMesh(m, kTagAlla);
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) m.vertices[size_t(y * (n + 1) + x)] = {float(x), float(y), 0};
  int f = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int v = y * (n + 1) + x;
      m.faces[size_t(f++)] = {v, v + 1, v + n + 1};
      m.faces[size_t(f++)] = {v + 1, v + n + 2, v + n + 1};
    }
  recomputeMesh(m, kTagFirs);
  ASSERT_EQ(m.edgeCount, 3 * n * n + 2 * n);
  int border = 0;
  for (int i = 0; i < m.edgeCount; ++i) border += TestBit(m.borderEdgeBits, size_t(i));
  EXPECT_EQ(border, 4 * n);
  for (int i = 1; i < m.edgeCount; ++i) {
    const Edge p = m.edges[size_t(i - 1)], q = m.edges[size_t(i)];
    ASSERT_TRUE(p.a < q.a || (p.a == q.a && p.b < q.b)) << i;
  }
  // 3 x faceCount - edgeCount > 40000 here, so the table was cut to its size.
  EXPECT_EQ(m.edges.size(), size_t(m.edgeCount) + 100);
}

TEST(Chunks, ConnectionThroughOneVertexJoins) {
  const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0}, d{-1, 0, 0}, e{0, -1, 0}, f{3, 3, 3};
  Mesh touching = MakeMesh({a, b, c, d, e}, {{0, 1, 2}, {0, 3, 4}});
  recomputeMesh(touching, kTagFirs);
  EXPECT_EQ(touching.chunkCount, 1);
  EXPECT_TRUE(touching.chunks.empty());

  // Chunk numbers follow the lowest face index of each chunk; faces end grouped by chunk.
  Mesh apart = MakeMesh({a, b, c, d, e, f}, {{0, 1, 2}, {3, 4, 5}, {1, 2, 0}});
  detectChunks(apart);
  ASSERT_EQ(apart.chunkCount, 2);
  EXPECT_EQ(apart.chunkOfFace[0], 0);
  EXPECT_EQ(apart.chunkOfFace[1], 1);
  EXPECT_EQ(apart.chunkOfFace[2], 0);
  sortFacesByChunk(apart);
  EXPECT_EQ(apart.chunkOfFace[0], 0);
  EXPECT_EQ(apart.chunkOfFace[1], 0);
  EXPECT_EQ(apart.chunkOfFace[2], 1);
  EXPECT_TRUE(SameFace(apart.faces[2], 3, 4, 5));
  ASSERT_GE(apart.chunks.size(), 2u);
  EXPECT_EQ(apart.chunks[0].faceCount, 2);
  EXPECT_EQ(apart.chunks[1].faceStart, 2);
  EXPECT_EQ(apart.chunks[1].vertexCount, 0);
}
