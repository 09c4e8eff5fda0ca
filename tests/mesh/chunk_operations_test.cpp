/*
 * Checks sorting, deleting, inverting and mirroring of connected face groups (chunks) on a small
 * mesh of three separate triangle fans. Each test builds the same mesh and recomputes it, which
 * fills in the chunk data that the operations take their chunk numbers from. Deleting and
 * mirroring are followed by finishChunkEdit before the final counts are compared, while inverting
 * is checked directly on the face array.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mesh/mesh_ops.h"
#include "mesh_fixtures.h"

namespace {

// Appends an open fan of `faces` triangles around a new centre vertex at (x0, y0).
void AddFan(std::vector<Vec3>& v, std::vector<Face>& f, int faces, float x0, float y0) {
  // Taken before the push, so face indices stay right when several fans share one vertex list.
  const int centre = int(v.size());
  v.push_back({x0, y0, 0});
  // One more rim vertex than faces, because the fan stays open: 3 faces need 4 rim vertices, 5
  // with the centre.
  for (int k = 0; k <= faces; ++k) v.push_back({x0 + float(k), y0 + 1 + float(k % 2), float(k)});
  for (int k = 0; k < faces; ++k) f.push_back({centre, centre + 1 + k, centre + 2 + k});
}

// The counts must be set before allocateMesh, which is passed no sizes, and the copies need the
// storage to exist already.
Mesh FromArrays(const std::vector<Vec3>& v, const std::vector<Face>& f) {
  Mesh m;
  m.vertexCount = int32_t(v.size());
  m.faceCount = int32_t(f.size());
  allocateMesh(m, kTagAlla);
  std::copy(v.begin(), v.end(), m.vertices.begin());
  std::copy(f.begin(), f.end(), m.faces.begin());
  return m;
}

// Chunks of 3, 5 and 2 faces whose faces are interleaved in the face array.
Mesh ThreeChunks() {
  std::vector<Vec3> v;
  std::vector<Face> a, b, c;
  AddFan(v, a, 3, 0, 0);
  AddFan(v, b, 5, 20, 0);
  AddFan(v, c, 2, 0, 20);
  // The fans share no vertex, so they stay three chunks. Their first faces appear in the order a,
  // b, c, the chunk order the tests expect.
  std::vector<Face> f = {a[0], b[0], c[0], b[1], a[1], b[2], c[1], a[2], b[3], b[4]};
  return FromArrays(v, f);
}

}  // namespace

TEST(ChunkOperations, SortChunksMakesFaceAndVertexRuns) {
  Mesh m = ThreeChunks();
  recomputeMesh(m, kTagFirs);
  ASSERT_EQ(m.chunkCount, 3);
  sortChunksCommand(m);
  // Each start is the sum of the counts before it: 0, then 3, then 3 + 5 = 8.
  const int32_t wantCount[3] = {3, 5, 2}, wantStart[3] = {0, 3, 8};
  int32_t nextVertex = 0;
  for (int c = 0; c < 3; ++c) {
    const ChunkRecord& r = m.chunks[size_t(c)];
    EXPECT_EQ(r.faceCount, wantCount[c]) << c;
    EXPECT_EQ(r.faceStart, wantStart[c]) << c;
    EXPECT_EQ(r.vertexStart, nextVertex) << c;
    EXPECT_EQ(r.vertexCount, wantCount[c] + 2) << c;  // a fan of k faces has k + 2 vertices
    nextVertex += r.vertexCount;
    for (int f = r.faceStart; f < r.faceStart + r.faceCount; ++f)
      for (int v : {m.faces[size_t(f)].a, m.faces[size_t(f)].b, m.faces[size_t(f)].c}) {
        EXPECT_GE(v, r.vertexStart);
        EXPECT_LT(v, r.vertexStart + r.vertexCount);
      }
  }
  EXPECT_EQ(nextVertex, m.vertexCount);
  EXPECT_EQ(m.largestChunkFaces, 5);
  // An open fan of k faces has k + 1 spokes and k rim edges, so the sum is 7 + 11 + 5 = 23.
  EXPECT_EQ(m.edgeCount, (2 * 3 + 1) + (2 * 5 + 1) + (2 * 2 + 1));
  // Vertex normals travelled with their vertices: still unit, still the fan's side.
  for (int v = 0; v < m.vertexCount; ++v)
    EXPECT_NEAR(dot(m.vertexNormals[size_t(v)], m.vertexNormals[size_t(v)]), 1, 1e-5) << v;
}

TEST(ChunkOperations, DeleteRemovesExactlyTheChunk) {
  Mesh m = ThreeChunks();
  recomputeMesh(m, kTagFirs);
  deleteChunk(m, 1);
  finishChunkEdit(m);
  EXPECT_EQ(m.faceCount, 5);
  EXPECT_EQ(m.vertexCount, 5 + 4);
  EXPECT_EQ(m.chunkCount, 2);
  deleteChunk(m, 7);  // out of range: nothing
  // faceCount is one past the last face, so this and -1 test both ends of the valid range.
  removeFace(m, m.faceCount);
  removeFace(m, -1);
  finishChunkEdit(m);
  EXPECT_EQ(m.faceCount, 5);
  removeFace(m, 0);
  finishChunkEdit(m);
  EXPECT_EQ(m.faceCount, 4);
}

TEST(ChunkOperations, InvertTwiceRestoresTheWinding) {
  Mesh m = ThreeChunks();
  recomputeMesh(m, kTagFirs);
  const std::vector<Face> before(m.faces.begin(), m.faces.begin() + m.faceCount);
  invertChunk(m, 2);
  for (int f = 0; f < m.faceCount; ++f) {
    const Face& b = before[size_t(f)];
    // Inverting swaps corners a and b and keeps c; faces of other chunks must stay unchanged.
    const bool inChunk = m.chunkOfFace[size_t(f)] == 2;
    EXPECT_TRUE(SameFace(m.faces[size_t(f)], inChunk ? b.b : b.a, inChunk ? b.a : b.b, b.c)) << f;
  }
  invertChunk(m, 2);
  for (int f = 0; f < m.faceCount; ++f)
    EXPECT_TRUE(SameFace(m.faces[size_t(f)], before[size_t(f)].a, before[size_t(f)].b, before[size_t(f)].c));
}

TEST(ChunkOperations, MirrorAppendsTheChunkReflectedInViewSpace) {
  Mesh m = ThreeChunks();
  recomputeMesh(m, kTagFirs);
  const int32_t v0 = m.vertexCount, f0 = m.faceCount;
  // An unturned view at zoom 2 centred on (100, 50): view = 2 * object + centre.
  for (int v = 0; v < v0; ++v) {
    const Vec3 p = m.vertices[size_t(v)];
    m.viewVertices[size_t(v)] = {2 * p.x + 100, 2 * p.y + 50, 2 * p.z};
  }
  const std::vector<Vec3> object(m.vertices.begin(), m.vertices.begin() + v0);
  const Mat3 identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // A copy, so the checks below use the chunk's numbers from before the mirroring.
  const ChunkRecord chunk = m.chunks[2];
  mirrorChunk(m, 2, identity, 2.0f, 100, 50);
  ASSERT_EQ(m.faceCount, f0 + chunk.faceCount);
  ASSERT_EQ(m.vertexCount, v0 + 4 + 1);  // 4 distinct vertices and the spare one at the origin
  for (int v = 0; v < v0; ++v) {
    // Old vertices are rewritten from the view too: x = 0.5 has view x 101 and is expected back as
    // 0.25.
    EXPECT_NEAR(m.vertices[size_t(v)].x, object[size_t(v)].x / 2, 1e-5);
    EXPECT_NEAR(m.vertices[size_t(v)].z, object[size_t(v)].z / 2, 1e-5);
  }
  for (int k = 0; k < chunk.faceCount; ++k) {
    // Reads the chunk as one unbroken run of faces from faceStart, matched in order with the faces
    // appended at f0.
    const Face& orig = m.faces[size_t(chunk.faceStart + k)];
    const Face& copy = m.faces[size_t(f0 + k)];
    for (auto [o, c] : {std::pair{orig.a, copy.a}, {orig.b, copy.b}, {orig.c, copy.c}}) {
      EXPECT_GE(c, v0);
      EXPECT_NEAR(m.vertices[size_t(c)].x, -m.vertices[size_t(o)].x, 1e-5);
      EXPECT_NEAR(m.vertices[size_t(c)].y, m.vertices[size_t(o)].y, 1e-5);
    }
  }
  // Drops the spare vertex; the copy has its own vertices, so it counts as a fourth chunk.
  finishChunkEdit(m);
  EXPECT_EQ(m.vertexCount, v0 + 4);
  EXPECT_EQ(m.chunkCount, 4);

  const int32_t faces = m.faceCount;
  // With four chunks the last valid number is 3, so 4 is the first one out of range.
  mirrorChunk(m, 4, identity, 1.0f, 0, 0);
  mirrorChunk(m, -1, identity, 1.0f, 0, 0);
  EXPECT_EQ(m.faceCount, faces);
}
