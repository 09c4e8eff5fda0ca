// The renumbering steps are written without the record sort where the order of equal keys
// cannot reach the result. These tests run the record-sort formulation next to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mesh/mesh_ops.h"
#include "mesh/sort.h"
#include "mesh_fixtures.h"

namespace {

uint32_t Next(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// Faces over a random subset of the vertices, some repeated, in a scattered order.
Mesh SparseUse(uint32_t seed, int vertices, int faces) {
  Mesh m;
  m.vertexCount = vertices;
  m.faceCount = faces;
  allocateMesh(m, kTagAlla);
  for (int v = 0; v < vertices; ++v) m.vertices[size_t(v)] = {float(v), float(v * 7 % 11), float(v % 5)};
  for (int f = 0; f < faces; ++f) {
    const int a = int(Next(seed) % uint32_t(vertices));
    m.faces[size_t(f)] = {a, (a + 1 + int(Next(seed) % 3)) % vertices, (a + 5) % vertices};
  }
  return m;
}

int32_t& Corner(Face& f, int c) { return c == 0 ? f.a : c == 1 ? f.b : f.c; }

// (vertex, slot) records sorted by vertex; the k-th run gives its vertex the number k.
void ReferenceRenumber(std::vector<Face>& faces, int faceCount, const MeshArray<Vec3>& in,
                       std::vector<Vec3>& out, int lo = 0, int hi = -1) {
  if (hi < 0) hi = faceCount;
  std::vector<SortRecord> records, scratch(3 * size_t(hi - lo));
  for (int f = lo; f < hi; ++f)
    for (int c = 0; c < 3; ++c) records.push_back({Corner(faces[size_t(f)], c), 3 * f + c});
  sortRecords(records.data(), scratch.data(), int(records.size()));
  int k = int(out.size()) - 1;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i == 0 || records[i].key != records[i - 1].key) {
      out.push_back(in[size_t(records[i].key)]);
      ++k;
    }
    Corner(faces[size_t(records[i].value / 3)], records[i].value % 3) = k;
  }
}

void ExpectSameMesh(const Mesh& m, const std::vector<Face>& faces, const std::vector<Vec3>& vertices) {
  ASSERT_EQ(m.vertexCount, int32_t(vertices.size()));
  for (int f = 0; f < m.faceCount; ++f)
    ASSERT_TRUE(SameFace(m.faces[size_t(f)], faces[size_t(f)].a, faces[size_t(f)].b, faces[size_t(f)].c)) << f;
  for (size_t v = 0; v < vertices.size(); ++v) {
    ASSERT_EQ(m.vertices[v].x, vertices[v].x) << v;
    ASSERT_EQ(m.vertices[v].y, vertices[v].y) << v;
  }
}

}  // namespace

TEST(SortEquivalence, RemoveUnusedVerticesMatchesTheRecordSort) {
  for (uint32_t seed : {5u, 6u, 7u}) {
    Mesh m = SparseUse(seed, 3000, 700);
    std::vector<Face> faces(m.faces.begin(), m.faces.begin() + m.faceCount);
    std::vector<Vec3> want;
    ReferenceRenumber(faces, m.faceCount, m.vertices, want);
    removeUnusedVertices(m);
    ExpectSameMesh(m, faces, want);
  }
}

TEST(SortEquivalence, OptimiseChunksMatchesTheRecordSortPerChunk) {
  for (uint32_t seed : {8u, 9u}) {
    Mesh m = SparseUse(seed, 4000, 500);
    recomputeMesh(m, kTagFirs);
    ASSERT_GT(m.chunkCount, 3);
    std::vector<Face> faces(m.faces.begin(), m.faces.begin() + m.faceCount);
    std::vector<Vec3> want;
    for (int c = 0; c < m.chunkCount; ++c)
      ReferenceRenumber(faces, m.faceCount, m.vertices, want, m.chunks[size_t(c)].faceStart,
                        m.chunks[size_t(c)].faceStart + m.chunks[size_t(c)].faceCount);
    optimiseChunks(m);
    ExpectSameMesh(m, faces, want);
  }
}

TEST(SortEquivalence, VertexNormalsMatchSumsAlongTheRecordSort) {
  Mesh m = SparseUse(10, 2000, 900);
  recomputeMesh(m, kTagFirs);
  std::vector<SortRecord> records, scratch(3 * size_t(m.faceCount));
  for (int f = 0; f < m.faceCount; ++f)
    for (int c = 0; c < 3; ++c) records.push_back({Corner(m.faces[size_t(f)], c), f});
  sortRecords(records.data(), scratch.data(), int(records.size()));
  std::vector<Vec3> want;
  std::vector<int> terms;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i == 0 || records[i].key != records[i - 1].key) {
      want.push_back({0, 0, 0});
      terms.push_back(0);
    }
    want.back() = want.back() + m.faceNormals[size_t(records[i].value)];
    ++terms.back();
  }
  ASSERT_EQ(int32_t(want.size()), m.vertexCount);
  // The sums differ only in the order of the additions: a rounding error of a few units in
  // the last place of each term, which only matters where the terms nearly cancel.
  for (size_t v = 0; v < want.size(); ++v) {
    const float length = std::sqrt(dot(want[v], want[v]));
    const double tolerance = 1e-6 * terms[v] / std::max(length, 1e-6f);
    normalise(want[v]);
    EXPECT_NEAR(m.vertexNormals[v].x, want[v].x, tolerance) << v;
    EXPECT_NEAR(m.vertexNormals[v].y, want[v].y, tolerance) << v;
    EXPECT_NEAR(m.vertexNormals[v].z, want[v].z, tolerance) << v;
  }
}
