// Whatever a broken file or a careless caller leaves in the Mesh, the operations must neither
// read outside the arrays nor leave faces that point outside them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mesh/mesh_ops.h"
#include "mesh_fixtures.h"

namespace {

// Builds repeatable damaged meshes and runs them through long chains of mesh operations, checking
// counts, indices and coordinates between stages. One mesh passes through the whole chain, so each
// operation starts from whatever the previous ones left, and only the steps before the first
// recompute see the raw damage. Two further tests use well-formed meshes: one degrades a face by
// hand, the other exceeds the range of chunk numbers. The same seed gives the same mesh, so a
// failing round can be repeated.
Mesh Garbage(uint32_t seed, int vertices, int faces) {
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  Mesh m;
  m.vertexCount = vertices;
  m.faceCount = faces;
  allocateMesh(m, kTagAlla);
  const float unusual[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -3e38f, 0.0f, 1e-30f};
  for (int v = 0; v < vertices; ++v) {
    const uint32_t r = next();
    m.vertices[size_t(v)] = {r % 50 == 0 ? unusual[r % 5] : float(int(r >> 16) % 100) * 0.1f,
                             float(int(next() >> 20) % 7), float(int(next() >> 24) % 3)};
  }
  const int32_t odd[] = {-1, vertices, INT32_MAX, INT32_MIN, vertices + 5};
  for (int f = 0; f < faces; ++f) {
    int32_t idx[3];
    for (int32_t& i : idx) {
      const uint32_t r = next();
      // The low bits of this generator repeat quickly, so the index comes from the higher ones.
      // The max keeps the modulo from dividing by zero when there are no vertices.
      i = r % 23 == 0 ? odd[(r >> 8) % 5] : int32_t((r >> 8) % uint32_t(std::max(vertices, 1)));
    }
    m.faces[size_t(f)] = {idx[0], idx[1], idx[2]};
  }
  return m;
}

void ExpectSound(const Mesh& m) {
  // A negative count turns into a huge size_t and fails here, before the loops index anything. A
  // failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_LE(size_t(m.faceCount), m.faces.size());
  ASSERT_LE(size_t(m.vertexCount), m.vertices.size());
  for (int f = 0; f < m.faceCount; ++f) ASSERT_TRUE(faceUsable(m.faces[size_t(f)], m.vertexCount)) << f;
  for (int v = 0; v < m.vertexCount; ++v) {
    const Vec3 p = m.vertices[size_t(v)], n = m.vertexNormals[size_t(v)];
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << v;
    ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) << v;
  }
  for (int e = 0; e < m.edgeCount; ++e) {
    // With a below b, the next check on b bounds both ends from above.
    ASSERT_LT(m.edges[size_t(e)].a, m.edges[size_t(e)].b);
    ASSERT_LT(m.edges[size_t(e)].b, m.vertexCount);
  }
}

}  // namespace

TEST(MeshRobustness, GarbageInputSurvivesEveryOperation) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    Mesh m = Garbage(seed, 60 + int(seed) * 7, 150);
    // Operations that callers may run before any recompute.
    computeFaceNormals(m);
    computeVertexNormals(m);
    buildEdgeTable(m);
    fixNormalVectors(m, seed * 0x01010101u);
    invertChunk(m, 0);
    recomputeMesh(m, kTagFirs);
    ExpectSound(m);
    // And the chunk and merge operations on what is left.
    MergeSettings s = mergeSettingsFromStates(3, 2, int(seed % 3));
    s.area[2] = s.area[3] = 1e9f;
    for (int v = 0; v < m.vertexCount; ++v) {
      m.viewVertices[size_t(v)] = m.vertices[size_t(v)] * 100.0f;
      m.viewVertexNormals[size_t(v)] = m.vertexNormals[size_t(v)];
    }
    mergeVerticesCommand(m, s);
    ExpectSound(m);
    sortChunksCommand(m);
    const Mat3 identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    mirrorChunk(m, 0, identity, 1.0f, 0, 0);
    finishChunkEdit(m);
    ExpectSound(m);
    // Chunk 1 and face 3 are requested without checking that they exist, and both edits share one
    // finishing call.
    deleteChunk(m, 1);
    removeFace(m, 3);
    finishChunkEdit(m);
    removeDummyTrianglesCommand(m);
    removeUnusedVerticesCommand(m);
    ExpectSound(m);
  }
}

TEST(MeshRobustness, CommandSequencesDropDummyTrianglesAndOrphans) {
  Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {7, 7, 7}}, {{0, 1, 2}, {1, 3, 2}});
  recomputeMesh(m, kTagFirs);
  m.faces[1] = {1, 1, 2};  // a dummy triangle
  removeDummyTrianglesCommand(m);
  // Only face 0 remains, so three vertices and three edges are expected from the single command,
  // without another recompute.
  EXPECT_EQ(m.faceCount, 1);
  EXPECT_EQ(m.vertexCount, 3);
  EXPECT_EQ(m.edgeCount, 3);
}

// Chunk numbers are 16 bits: past 65536 chunks the rest share the last number and are still
// kept apart from the others.
TEST(MeshRobustness, MoreChunksThanNumbers) {
  const int n = 65536 + 3;
  Mesh m = SeparateTriangles(n);
  recomputeMesh(m, kTagFirs);
  EXPECT_EQ(m.chunkCount, 65536);
  EXPECT_EQ(m.chunkOfFace[size_t(n - 1)], 65535);
  // Numbers 0 to 65534 take one triangle each, which leaves 65539 - 65535 = 4 for the last.
  EXPECT_EQ(m.chunks[65535].faceCount, 4);
  EXPECT_EQ(m.edgeCount, 3 * n);
}
