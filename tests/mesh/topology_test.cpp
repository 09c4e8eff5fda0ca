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

TEST(EdgeTable, VertexWithManyEdgesOutOfOrder) {
  // A fan of 40 faces around vertex 0 listed last face first, then each face once more with the
  // other winding: vertex 0 has far more candidates than a short run, in falling order.
  const int n = 40;
  Mesh m;
  m.vertexCount = n + 2;
  m.faceCount = 2 * n;
  allocateMesh(m, kTagAlla);
  for (int i = 0; i <= n; ++i) m.vertices[size_t(i + 1)] = {float(i), 1.0f + float(i % 3), 0};
  for (int i = 0; i < n; ++i) {
    const int rim = n - i;
    m.faces[size_t(i)] = {0, rim, rim + 1};
    m.faces[size_t(n + i)] = {rim + 1, rim, 0};
  }
  recomputeMesh(m, kTagFirs);
  // Spokes 0-1 .. 0-(n+1) first, then the rim edges i-(i+1); every edge is doubled, so none is
  // a border edge.
  ASSERT_EQ(m.edgeCount, 2 * n + 1);
  for (int i = 0; i <= n; ++i) {
    EXPECT_TRUE(m.edges[size_t(i)].a == 0 && m.edges[size_t(i)].b == i + 1) << i;
    EXPECT_FALSE(TestBit(m.borderEdgeBits, size_t(i))) << i;
  }
  for (int i = 1; i <= n; ++i) {
    const Edge e = m.edges[size_t(n + i)];
    EXPECT_TRUE(e.a == i && e.b == i + 1) << i;
    EXPECT_FALSE(TestBit(m.borderEdgeBits, size_t(n + i))) << i;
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

namespace {

// Random meshes of several chunks: small fans and strips scattered over a shuffled vertex
// numbering, so that both the dense and the sparse way of sorting edge candidates run.
Mesh RandomChunks(uint32_t seed, int chunks) {
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  std::vector<std::vector<Face>> parts;
  int vertexCount = 0;
  for (int c = 0; c < chunks; ++c) {
    const int n = 1 + int(next(c % 3 == 0 ? 400 : 12));
    const int base = vertexCount;
    std::vector<Face> f;
    for (int k = 0; k < n; ++k) {
      // A strip with occasional extra faces on existing edges (non-manifold) and repeats.
      const int a = base + k, b = base + k + 1, d = base + k + 2;
      f.push_back(k % 2 ? Face{a, d, b} : Face{a, b, d});
      if (next(7) == 0) f.push_back({b, a, base + int(next(uint32_t(k + 3)))});
    }
    vertexCount += n + 2 + 1;
    parts.push_back(f);
  }
  // Shuffle the vertex numbers and interleave the chunks' faces.
  std::vector<int> perm(static_cast<size_t>(vertexCount));
  for (int v = 0; v < vertexCount; ++v) perm[size_t(v)] = v;
  for (int v = vertexCount - 1; v > 0; --v) std::swap(perm[size_t(v)], perm[next(uint32_t(v + 1))]);
  std::vector<Face> faces;
  for (size_t k = 0;; ++k) {
    bool any = false;
    for (auto& p : parts)
      if (k < p.size()) {
        const Face f = p[k];
        faces.push_back({perm[size_t(f.a)], perm[size_t(f.b)], perm[size_t(f.c)]});
        any = true;
      }
    if (!any) break;
  }
  Mesh m;
  m.vertexCount = vertexCount;
  m.faceCount = int32_t(faces.size());
  allocateMesh(m, kTagAlla);
  for (int v = 0; v < vertexCount; ++v) m.vertices[size_t(v)] = {float(v % 17), float(v % 5), float(v % 3)};
  std::copy(faces.begin(), faces.end(), m.faces.begin());
  return m;
}

// Chunk numbers as the flood fill from the lowest unreached face assigns them.
std::vector<int> FloodFillChunks(const Mesh& m) {
  std::vector<int> chunk(size_t(m.faceCount), -1);
  int next = 0;
  for (int seed = 0; seed < m.faceCount; ++seed) {
    if (chunk[size_t(seed)] >= 0) continue;
    std::vector<int> queue = {seed};
    chunk[size_t(seed)] = next;
    while (!queue.empty()) {
      const Face f = m.faces[size_t(queue.back())];
      queue.pop_back();
      for (int g = 0; g < m.faceCount; ++g) {
        const Face h = m.faces[size_t(g)];
        if (chunk[size_t(g)] >= 0) continue;
        for (int v : {f.a, f.b, f.c})
          if (v == h.a || v == h.b || v == h.c) {
            chunk[size_t(g)] = next;
            queue.push_back(g);
            break;
          }
      }
    }
    ++next;
  }
  return chunk;
}

}  // namespace

TEST(Chunks, NumbersMatchTheFloodFillAndEdgesMatchAPlainScan) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    Mesh m = RandomChunks(seed, 9);
    compactFaces(m);
    removeUnusedVertices(m);
    const std::vector<int> want = FloodFillChunks(m);
    detectChunks(m);
    int chunks = 0;
    for (int f = 0; f < m.faceCount; ++f) {
      ASSERT_EQ(m.chunkOfFace[size_t(f)], want[size_t(f)]) << seed << " face " << f;
      chunks = std::max(chunks, want[size_t(f)] + 1);
    }
    EXPECT_EQ(m.chunkCount, chunks);

    sortFacesByChunk(m);
    if (seed == 3) m.faces[5] = {0, 0, 0};  // a deleted face inside a chunk has no edges
    buildEdgeTable(m);
    // The plain way: per chunk, every candidate pair sorted, repeats clear the bit.
    std::vector<Edge> edges;
    std::vector<bool> border;
    for (int begin = 0; begin < m.faceCount;) {
      int end = begin;
      while (end < m.faceCount && m.chunkOfFace[size_t(end)] == m.chunkOfFace[size_t(begin)]) ++end;
      std::vector<std::pair<int, int>> c;
      for (int f = begin; f < end; ++f) {
        const Face x = m.faces[size_t(f)];
        if (x.a == x.b) continue;
        for (auto [p, q] : {std::pair{x.a, x.b}, {x.b, x.c}, {x.c, x.a}})
          c.push_back({std::min(p, q), std::max(p, q)});
      }
      std::sort(c.begin(), c.end());
      for (size_t i = 0; i < c.size(); ++i) {
        if (i + 1 < c.size() && c[i] == c[i + 1]) continue;
        edges.push_back({c[i].first, c[i].second});
        border.push_back(!(i > 0 && c[i - 1] == c[i]));
      }
      begin = end;
    }
    ASSERT_EQ(m.edgeCount, int32_t(edges.size())) << seed;
    for (size_t i = 0; i < edges.size(); ++i) {
      ASSERT_EQ(m.edges[i].a, edges[i].a) << seed << " edge " << i;
      ASSERT_EQ(m.edges[i].b, edges[i].b) << seed << " edge " << i;
      ASSERT_EQ(TestBit(m.borderEdgeBits, i), border[i]) << seed << " edge " << i;
    }
  }
}
