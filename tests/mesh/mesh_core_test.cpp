/*
 * Tests the basic mesh operations on small hand-made meshes: allocation by tag, dropping unusable
 * faces, dropping and renumbering unused vertices, centring and scaling, and the full recompute.
 * The earlier tests call one step at a time; the RecomputeMesh tests run the steps together, where
 * the order matters because a bad face must go before its vertices can count as unused. Empty,
 * unallocated and badly indexed meshes must end with zero counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "mesh/mesh_ops.h"
#include "mesh_fixtures.h"

TEST(MeshAlloc, TagsSelectWhatIsAllocatedAndReleased) {
  Mesh m;
  m.vertexCount = 10;
  m.faceCount = 20;
  allocateMesh(m, kTagAlla);
  EXPECT_GE(m.vertices.size(), 10u + 1);
  EXPECT_GE(m.faces.size(), 20u + 1);
  for (size_t size : {m.faceNormals.size(), m.viewFaceNormals.size()}) EXPECT_GE(size, 21u);
  for (size_t size : {m.vertexNormals.size(), m.viewVertices.size(), m.viewVertexNormals.size(),
                      m.vertexUV.size(), m.vertexUV16.size()})
    EXPECT_GE(size, 11u);
  // Room for three edges per face, 3 * 20 = 60, covers the case in which no two faces share an
  // edge.
  EXPECT_GE(m.edges.size(), 60u);

  m.chunkOfFace.assign(5, 1);
  releaseMesh(m, kTagNotp);
  EXPECT_FALSE(m.vertices.empty());
  EXPECT_FALSE(m.faces.empty());
  EXPECT_TRUE(m.faceNormals.empty() && m.vertexNormals.empty() && m.edges.empty() &&
              m.chunkOfFace.empty() && m.vertexUV.empty());
  EXPECT_EQ(m.faceNormals.capacity(), 0u);  // really given back

  allocateMesh(m, 0);
  EXPECT_GE(m.faceNormals.size(), 21u);
  releaseMesh(m, kTagFrea);
  EXPECT_TRUE(m.vertices.empty() && m.faces.empty() && m.faceNormals.empty());
}

TEST(CompactFaces, DropsDeletedAndUnusableFacesKeepingOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Vertices 5 and 7 are finite, so the second face can fail only by its repeated index. With
  // eight vertices, index 8 is the first one out of range.
  Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {0, 0, 0}, {nan, 0, 0},
                     {0, 0, 0}},
                    {{0, 1, 2},
                     {5, 5, 7},     // two equal indices
                     {1, 3, 2},
                     {-1, -1, -1},  // marked deleted
                     {3, -1, 4},    // index below zero
                     {1, 2, 8},     // index past the vertices
                     {1, 2, 6},     // corner without a finite position
                     {2, 3, 4}});
  compactFaces(m);
  ASSERT_EQ(m.faceCount, 3);
  EXPECT_TRUE(SameFace(m.faces[0], 0, 1, 2));
  EXPECT_TRUE(SameFace(m.faces[1], 1, 3, 2));
  EXPECT_TRUE(SameFace(m.faces[2], 2, 3, 4));
}

TEST(CompactFaces, CountsBeyondTheArraysAreCutBack) {
  Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  // The count is set past the array's real size, which can exceed the one face because of spare
  // entries. The negative vertex count becomes 0, and with no valid index left even the good face
  // goes.
  m.faceCount = int32_t(m.faces.size()) + 1000;
  m.vertexCount = -5;
  compactFaces(m);
  EXPECT_EQ(m.vertexCount, 0);
  EXPECT_EQ(m.faceCount, 0);
}

TEST(NormaliseBounds, TagsMeasureCentreOrScale) {
  struct Case {
    const char* tag;
    std::vector<Vec3> want;
    float factor;
  };
  const std::vector<Vec3> input = {{1, 2, 3}, {5, 4, 3}, {3, 3, 4}};  // centre (3, 3, 3.5), s = 2
  // Traced for the point (1, 2, 3): the first case only measures and leaves it, the second
  // subtracts the centre to give (-2, -1, -0.5), and the third also multiplies by 1 / 2 to give
  // (-1, -0.5, -0.25).
  for (const Case& c : {Case{"max", input, 0.0f},
                        Case{"ocen", {{-2, -1, -0.5f}, {2, 1, -0.5f}, {0, 0, 0.5f}}, 1.0f},
                        Case{"", {{-1, -0.5f, -0.25f}, {1, 0.5f, -0.25f}, {0, 0, 0.25f}}, 0.5f}}) {
    std::vector<Vec3> p = input;
    const Bounds b = normaliseBounds(p.data(), 3, MakeTag(c.tag));
    EXPECT_FLOAT_EQ(b.max.x, 5);
    EXPECT_FLOAT_EQ(b.min.y, 2);
    EXPECT_FLOAT_EQ(b.centre.z, 3.5f);
    EXPECT_FLOAT_EQ(b.halfExtent, 2);
    if (std::string(c.tag) != "max") {
      EXPECT_FLOAT_EQ(b.factor, c.factor) << c.tag;
    }
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(p[i].x, c.want[i].x) << c.tag << i;
      EXPECT_FLOAT_EQ(p[i].y, c.want[i].y) << c.tag << i;
      EXPECT_FLOAT_EQ(p[i].z, c.want[i].z) << c.tag << i;
    }
  }
}

TEST(NormaliseBounds, DegenerateSetsStayFinite) {
  std::vector<Vec3> one = {{4, 5, 6}};
  normaliseBounds(one.data(), 1, 0);
  EXPECT_EQ(one[0].x, 0);
  EXPECT_EQ(one[0].z, 0);
  std::vector<Vec3> same = {{1, 1, 1}, {1, 1, 1}};
  // Equal points have half extent 0, which cannot be divided by, so the factor is 1 and only the
  // centring applies.
  const Bounds b = normaliseBounds(same.data(), 2, 0);
  EXPECT_EQ(b.factor, 1.0f);
  EXPECT_EQ(same[1].y, 0);
  // The span of 6e38 is beyond the largest float, about 3.4e38, so max - min taken in float would
  // be infinite; the points must still land on -1 and 1.
  std::vector<Vec3> huge = {{-3e38f, 0, 0}, {3e38f, 1, 0}};
  normaliseBounds(huge.data(), 2, 0);
  EXPECT_FLOAT_EQ(huge[0].x, -1);
  EXPECT_FLOAT_EQ(huge[1].x, 1);
  EXPECT_EQ(normaliseBounds(nullptr, 0, 0).factor, 0.0f);
}

TEST(RemoveUnusedVertices, RenumbersUsedVerticesInOrder) {
  Mesh m = MakeMesh({{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {0, 1, 0}, {8, 8, 8}, {1, 1, 0}},
                    {{0, 2, 3}, {2, 3, 5}});
  // Vertices 1 and 4 are unused, so 0, 2, 3, 5 become 0, 1, 2, 3 and face (2, 3, 5) becomes (1, 2,
  // 3).
  EXPECT_EQ(removeUnusedVertices(m), 4);
  EXPECT_EQ(m.vertexCount, 4);
  EXPECT_TRUE(SameFace(m.faces[0], 0, 1, 2));
  EXPECT_TRUE(SameFace(m.faces[1], 1, 2, 3));
  EXPECT_EQ(m.vertices[3].x, 1);
  EXPECT_EQ(m.vertices[3].y, 1);
  EXPECT_GE(m.vertices.size(), 4u + 33);

  Mesh all = Tetrahedron();
  removeUnusedVertices(all);
  EXPECT_EQ(all.vertexCount, 4);
  EXPECT_TRUE(SameFace(all.faces[3], 1, 2, 3));
}

TEST(RemoveUnusedVertices, LeavesOutOfRangeFacesAlone) {
  MeshArray<Face> faces = {{0, 5, 1}, {-1, -1, -1}, {4, 3, 1}};
  MeshArray<Vec3> vertices(6, Vec3{1, 2, 3});
  // Index 5 is inside the array but past the count of 5, so the first face is ignored whole: even
  // its valid vertex 0 does not count as used. Only 1, 3 and 4 do, and they become 0, 1 and 2.
  EXPECT_EQ(removeUnusedVertices(faces, 3, vertices, 5, {}), 3);
  EXPECT_TRUE(SameFace(faces[0], 0, 5, 1));
  EXPECT_TRUE(SameFace(faces[2], 2, 1, 0));
}

namespace {

// Checks that the bounding box is centred on the origin and that its largest half extent is 1. The
// mesh needs at least one vertex, since the bounds start from vertex 0.
void ExpectUnitBox(const Mesh& m) {
  Vec3 lo = m.vertices[0], hi = m.vertices[0];
  for (int i = 0; i < m.vertexCount; ++i) {
    const Vec3 p = m.vertices[size_t(i)];
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  EXPECT_NEAR(lo.x + hi.x, 0, 1e-5);
  EXPECT_NEAR(lo.y + hi.y, 0, 1e-5);
  EXPECT_NEAR(lo.z + hi.z, 0, 1e-5);
  EXPECT_NEAR(std::max({hi.x, hi.y, hi.z}), 1, 1e-5);
}

}  // namespace

TEST(RecomputeMesh, CentresScalesAndIsIdempotent) {
  // Vertex 4 is named only by the last face, which repeats a corner, so it can be removed only
  // once that face has been dropped.
  Mesh m = MakeMesh({{10, 20, 30}, {14, 20, 30}, {10, 21, 30}, {10, 20, 32}, {99, 99, 99}},
                    {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {4, 4, 1}});
  std::vector<std::string> texts;
  MeshHooks hooks;
  hooks.progress = [&](const char* t) { texts.push_back(t); };
  int uvCalls = 0;
  hooks.textureCoordinates = [&](Mesh&) { ++uvCalls; };
  recomputeMesh(m, kTagFirs, hooks);
  EXPECT_EQ(m.faceCount, 4);
  EXPECT_EQ(m.vertexCount, 4);  // the unused vertex is gone
  ExpectUnitBox(m);
  EXPECT_EQ(m.edgeCount, 6);
  EXPECT_EQ(m.chunkCount, 1);
  EXPECT_EQ(uvCalls, 1);
  for (const char* t : {"Remove unused vertices..", "Calculating normals ..",
                        "Chunks detecting - first stage..", "Chunks detecting - second stage..",
                        "Calculating edges .."})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;

  // The mesh is already centred with half extent 1, so running both forms again must leave the
  // positions where they are.
  const std::vector<Vec3> before(m.vertices.begin(), m.vertices.begin() + 4);
  recomputeMesh(m, 0);
  recomputeMeshInPlace(m);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(m.vertices[i].x, before[i].x, 1e-6);
    EXPECT_NEAR(m.vertices[i].y, before[i].y, 1e-6);
    EXPECT_NEAR(m.vertices[i].z, before[i].z, 1e-6);
  }
  EXPECT_EQ(m.edgeCount, 6);
}

TEST(RecomputeMesh, EmptyAndBrokenMeshesAreValid) {
  Mesh empty = MakeMesh({{1, 2, 3}, {4, 5, 6}}, {});
  recomputeMesh(empty, kTagFirs);
  EXPECT_EQ(empty.vertexCount, 0);
  EXPECT_EQ(empty.faceCount, 0);
  EXPECT_EQ(empty.edgeCount, 0);
  EXPECT_EQ(empty.chunkCount, 0);
  recomputeMeshInPlace(empty);
  EXPECT_EQ(empty.edgeCount, 0);

  Mesh never;  // nothing allocated at all
  recomputeMesh(never, kTagFirs);
  recomputeMeshInPlace(never);
  EXPECT_EQ(never.faceCount, 0);

  // Every face points somewhere it must not; the mesh ends up empty rather than corrupt.
  Mesh broken = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                         {{0, 1, 3}, {-7, 1, 2}, {2147483647, 0, 1}, {0, 1, -2147483647 - 1}});
  // The bad indices are one past the end, negative, and both extremes of a 32-bit integer.
  // Dropping every face leaves every vertex unused, hence the zero vertex count.
  recomputeMesh(broken, kTagFirs);
  EXPECT_EQ(broken.faceCount, 0);
  EXPECT_EQ(broken.vertexCount, 0);
}

TEST(RecomputeMesh, InPlaceDropsDeletedFacesWithoutMisplacingNormals) {
  Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}},
                    {{0, 1, 4}, {0, 1, 2}, {0, 3, 1}});
  recomputeMesh(m, kTagFirs);
  ASSERT_EQ(m.faceCount, 3);
  // Delete the first face and rebuild in place, as an element-deleting command would.
  m.faces[0] = {0, 0, 0};
  recomputeMeshInPlace(m);
  ASSERT_EQ(m.faceCount, 2);
  for (int f = 0; f < 2; ++f) {
    const Face face = m.faces[size_t(f)];
    // Normals are stored by face slot, so when a face moves down its normal must match the new
    // slot. The expected one is worked out afresh from the corners, and a dot product near 1 shows
    // that the stored normal belongs to this face.
    Vec3 n = cross(m.vertices[size_t(face.b)] - m.vertices[size_t(face.a)],
                   m.vertices[size_t(face.c)] - m.vertices[size_t(face.a)]);
    normalise(n);
    EXPECT_NEAR(dot(n, m.faceNormals[size_t(f)]), 1, 1e-5) << f;
  }
}
