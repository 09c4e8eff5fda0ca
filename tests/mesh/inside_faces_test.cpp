#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"
#include "solid_fixtures.h"

namespace {

// A small raster keeps the hundreds of renders of each call cheap; the boxes still cover
// thousands of its pixels.
constexpr int kRaster = 64;

// A closed box with a smaller closed box inside it (two chunks, the outer one first), each side
// split n x n, recomputed into the unit box: outer vertices at |coordinate| 1, inner ones at
// most 0.5.
Mesh BoxInBox(int n = 1) {
  MeshBuilder b;
  b.Box({-1, -1, -1}, {1, 1, 1}, n);
  b.Box({-0.5f, -0.4f, -0.3f}, {0.5f, 0.4f, 0.3f}, n);
  Mesh m = b.Build();
  recomputeMesh(m, kTagFirs);
  return m;
}

bool Outer(const Vec3& p) { return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}) > 0.99f; }

std::vector<Face> Faces(const Mesh& m) { return {m.faces.begin(), m.faces.begin() + m.faceCount}; }

bool SameFaces(const Mesh& x, const Mesh& y) {
  if (x.faceCount != y.faceCount) return false;
  for (int32_t f = 0; f < x.faceCount; ++f) {
    const Face p = x.faces[size_t(f)], q = y.faces[size_t(f)];
    if (p.a != q.a || p.b != q.b || p.c != q.c) return false;
  }
  return true;
}

std::vector<bool> Bits(const Mesh& m) {
  std::vector<bool> bits;
  for (int32_t v = 0; v < m.vertexCount; ++v) bits.push_back(TestBit(m.insideVertexBits, size_t(v)));
  return bits;
}

}  // namespace

// The visibility renders run on several threads; whatever their number, the result is the same.
TEST(InsideFacesJobs, BoxInsideBoxLosesTheInnerBoxWithAnyNumberOfThreads) {
  Mesh reference = BoxInBox(2);
  ASSERT_EQ(reference.faceCount, 96);
  EXPECT_EQ(removeInsideFaces(reference, 1, {}, kRaster), 48);
  ASSERT_EQ(reference.faceCount, 48);
  for (int32_t f = 0; f < reference.faceCount; ++f) {
    const Face face = reference.faces[size_t(f)];
    for (int32_t v : {face.a, face.b, face.c}) EXPECT_TRUE(Outer(reference.vertices[size_t(v)])) << f;
  }
  for (int jobs : {3}) {
    Mesh m = BoxInBox(2);
    removeInsideFaces(m, jobs, {}, kRaster);
    EXPECT_TRUE(SameFaces(m, reference)) << jobs;
  }
}

TEST(RemoveInsideFaces, InnerFaceStaysWhenAnOpeningShowsIt) {
  struct Case {
    int skipSide;
    int32_t removed;
  } cases[] = {{-1, 1}, {5, 0}};  // closed box; box without its +z side
  for (const Case& c : cases) {
    MeshBuilder b;
    b.Box({-1, -1, -1}, {1, 1, 1}, 1, c.skipSide);
    b.Triangle(b.Vertex({-0.3f, -0.3f, 0}), b.Vertex({0.3f, -0.3f, 0}), b.Vertex({0, 0.3f, 0}));
    Mesh m = b.Build();
    recomputeMesh(m, kTagFirs);
    const std::vector<Face> before = Faces(m);
    EXPECT_EQ(removeInsideFaces(m, 2, {}, kRaster), c.removed) << c.skipSide;
    if (c.removed == 0) {
      // Nothing to remove: the faces are exactly as they were.
      const std::vector<Face> after = Faces(m);
      ASSERT_EQ(after.size(), before.size());
      EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin(), [](Face x, Face y) {
        return x.a == y.a && x.b == y.b && x.c == y.c;
      }));
    }
  }
}

TEST(InsideVerticesJobs, BoxInsideBoxMarksTheInnerVerticesWithAnyNumberOfThreads) {
  Mesh m = BoxInBox(3);
  InsideVertexMarks marks = markInsideVertices(m, kWholeObject, 1, {}, kRaster);
  installInsideVertexMarks(m, std::move(marks), kWholeObject);
  int32_t inner = 0;
  for (int32_t v = 0; v < m.vertexCount; ++v) {
    const bool outer = Outer(m.vertices[size_t(v)]);
    inner += !outer;
    // A set bit: seen from some direction.
    EXPECT_EQ(TestBit(m.insideVertexBits, size_t(v)), outer) << v;
  }
  EXPECT_EQ(m.insideVertexCount, inner);
  EXPECT_EQ(inner, 56);  // the inner box's 6 x 3 x 3 grid has 56 points
  const std::vector<bool> reference = Bits(m);
  for (int jobs : {3}) {
    Mesh other = BoxInBox(3);
    installInsideVertexMarks(other, markInsideVertices(other, kWholeObject, jobs, {}, kRaster), kWholeObject);
    EXPECT_EQ(Bits(other), reference) << jobs;
    EXPECT_EQ(other.insideVertexCount, inner);
  }
}

TEST(InsideVertexRemovals, WholeObjectMarksRemoveTheInnerBox) {
  Mesh m = BoxInBox();
  EXPECT_EQ(removeAllInnerFaces(m), 0);  // no marks yet
  installInsideVertexMarks(m, markInsideVertices(m, kWholeObject, 2, {}, kRaster), kWholeObject);
  EXPECT_EQ(m.insideVertexCount, 8);
  EXPECT_EQ(removeAllInnerFaces(m), 12);
  compactFaces(m);
  removeUnusedVertices(m);
  recomputeMeshInPlace(m);
  EXPECT_EQ(m.faceCount, 12);
  EXPECT_EQ(m.vertexCount, 8);
}

// In chunk mode a set bit means hidden by the chosen chunk: the inner box's vertices inside the
// outer box, or vertices of the chunk that the chunk hides from itself.
TEST(InsideVertexRemovals, ChunkModeMarksWhatTheChunkHides) {
  Mesh m = BoxInBox();
  ASSERT_EQ(m.chunkCount, 2);
  const int32_t outerChunk = Outer(m.vertices[size_t(m.faces[0].a)]) ? 0 : 1;
  installInsideVertexMarks(m, markInsideVertices(m, outerChunk, 2, {}, kRaster), outerChunk);
  for (int32_t v = 0; v < m.vertexCount; ++v)
    EXPECT_EQ(TestBit(m.insideVertexBits, size_t(v)), !Outer(m.vertices[size_t(v)])) << v;
  EXPECT_EQ(m.insideVertexCount, 8);
  // The outer box's own corners are all seen, so none of its faces goes.
  EXPECT_EQ(deleteInnerFacesOfChunk(m, outerChunk), 0);
  // Chunk marks are not inside-vertex marks of the whole object.
  EXPECT_EQ(removeAllInnerFaces(m), 0);

  installInsideVertexMarks(m, markInsideVertices(m, 1 - outerChunk, 2, {}, kRaster), 1 - outerChunk);
  EXPECT_EQ(m.insideVertexCount, 16);  // the small box hides nothing

  // One chunk: the inner box hangs on the outer one by a triangle and hides behind it.
  MeshBuilder b;
  b.Box({-1, -1, -1}, {1, 1, 1});
  b.Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
  b.Triangle(8, 0, 1);  // inner corner to an outer edge
  Mesh one = b.Build();
  recomputeMesh(one, kTagFirs);
  ASSERT_EQ(one.chunkCount, 1);
  installInsideVertexMarks(one, markInsideVertices(one, 0, 2, {}, kRaster), 0);
  EXPECT_EQ(one.insideVertexCount, 8);
  EXPECT_EQ(deleteInnerFacesOfChunk(one, 0), 12);
  EXPECT_EQ(deleteInnerFacesOfChunk(one, 1), 0);  // out of range
}

// The walk around each inside vertex deletes faces until a face with a collided side.
TEST(InsideVertexRemovals, UncrossedFacesGoUntilACollidedSide) {
  // A fan of four triangles around vertex 0; vertex 0 is the only inside vertex.
  MeshBuilder b;
  b.Vertex({0, 0, 0});
  b.Vertex({1, 0, 0});
  b.Vertex({0, 1, 0});
  b.Vertex({-1, 0, 0});
  b.Vertex({0, -1, 0});
  b.Vertex({5, 5, 0});
  b.Triangle(0, 1, 2);
  b.Triangle(0, 2, 3);
  b.Triangle(0, 3, 4);
  b.Triangle(0, 4, 1);
  b.Triangle(1, 5, 2);  // not around vertex 0
  struct Case {
    int collidedFrom, collidedTo;  // a collided edge, or -1
    int32_t deleted;
  } cases[] = {{-1, -1, 4}, {2, 3, 1}, {0, 1, 0}, {1, 5, 4}};
  for (const Case& c : cases) {
    Mesh m = b.Build();
    PrepareTopology(m);
    InsideVertexMarks marks;
    marks.bits.assign(8, 0xFE);  // every vertex seen but vertex 0
    marks.count = 1;
    installInsideVertexMarks(m, std::move(marks), kWholeObject);
    EXPECT_EQ(removeUncrossedInsideFaces(m), 0) << "needs collided-edge marks";
    m.collidedEdgeBits.assign(8, 0);
    m.hasCollidedEdgeBits = true;
    if (c.collidedFrom >= 0) SetBit(m.collidedEdgeBits, size_t(FindEdge(m, c.collidedFrom, c.collidedTo)));
    EXPECT_EQ(removeUncrossedInsideFaces(m), c.deleted) << c.collidedFrom << c.collidedTo;
    EXPECT_EQ(m.faceCount, 5 - c.deleted);
    EXPECT_TRUE(IndicesInRange(m));
  }
}
