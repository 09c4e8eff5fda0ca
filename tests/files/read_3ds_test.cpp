#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "file_fixtures.h"
#include "files/readers.h"

namespace {

const std::vector<Vec3> kQuad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<Face> kQuadFaces = {{0, 1, 2}, {0, 2, 3}};
const std::vector<Vec3> kSix = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}, {2, 2, 5}, {3, 3, 6}};
const std::vector<Face> kSixFaces = {{0, 1, 2}, {3, 4, 5}, {5, 4, 0}};

struct Loaded {
  bool counted = false, loaded = false;
  ObjectCounts counts;
  std::vector<Vec3> vertices;
  std::vector<Face> faces;
};

Loaded Read(const Bytes& file) {
  Loaded r;
  r.counted = Count3DS(file, r.counts);
  if (!r.counted) return r;
  r.vertices.resize(size_t(r.counts.vertexCount));
  r.faces.resize(size_t(r.counts.faceCount));
  r.loaded = Load3DS(file, r.counts, r.vertices.data(), r.faces.data());
  return r;
}

void SetMainLength(Bytes& file, uint32_t length) {
  for (int i = 0; i < 4; ++i) file[2 + i] = uint8_t(length >> (8 * i));
}

TEST(Read3DS, MainChunkLengthMustEqualFileSize) {
  const Bytes good = File3DS({MeshObject3DS(kQuad, kQuadFaces)});
  for (int delta : {-1, 1}) {
    Bytes bad = good;
    SetMainLength(bad, uint32_t(int(good.size()) + delta));
    ObjectCounts counts;
    EXPECT_FALSE(Count3DS(bad, counts)) << "delta " << delta;
  }
  ObjectCounts counts;
  EXPECT_FALSE(Count3DS(Bytes{0x4D, 0x4D, 4, 0}, counts));  // too short for a header
  const Loaded r = Read(good);
  ASSERT_TRUE(r.loaded);
  EXPECT_EQ(r.counts.vertexCount, 4);
  EXPECT_EQ(r.counts.faceCount, 2);
}

TEST(Read3DS, LaterMeshIndicesAreRaisedByEarlierVertexLists) {
  const Loaded r = Read(File3DS({MeshObject3DS(kQuad, kQuadFaces), MeshObject3DS(kSix, kSixFaces)}));
  ASSERT_TRUE(r.loaded);
  ASSERT_EQ(r.counts.vertexCount, 10);
  ASSERT_EQ(r.counts.faceCount, 5);
  EXPECT_EQ(r.vertices[4].z, 5.0f);
  EXPECT_EQ(r.vertices[9].x, 3.0f);
  EXPECT_EQ(r.faces[1].c, 3);
  const Face expected[] = {{4, 5, 6}, {7, 8, 9}, {9, 8, 4}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.faces[2 + i].a, expected[i].a);
    EXPECT_EQ(r.faces[2 + i].b, expected[i].b);
    EXPECT_EQ(r.faces[2 + i].c, expected[i].c);
  }
}

TEST(Read3DS, ObjectWithoutMeshEndsTheReading) {
  // A light: a named object holding no triangle mesh. The search for the next mesh steps over
  // the following object as a whole.
  Bytes light = {'l', 0};
  Append(light, Chunk3DS(0x4600, Bytes(12, 0)));
  const Loaded r = Read(File3DS({MeshObject3DS(kQuad, kQuadFaces), Chunk3DS(0x4000, light),
                                 MeshObject3DS(kSix, kSixFaces)}));
  ASSERT_TRUE(r.loaded);
  EXPECT_EQ(r.counts.vertexCount, 4);
  EXPECT_EQ(r.counts.faceCount, 2);
}

TEST(Read3DS, RefusesFacesOutsideTheirMeshAndUnusableCoordinates) {
  const std::vector<Face> pastEnd = {{0, 1, 4}};
  ObjectCounts counts;
  EXPECT_FALSE(Count3DS(File3DS({MeshObject3DS(kQuad, pastEnd)}), counts));
  // Index 4 exists in the file, but not in the mesh that the face belongs to.
  EXPECT_FALSE(Count3DS(File3DS({MeshObject3DS(kQuad, pastEnd), MeshObject3DS(kSix, kSixFaces)}),
                        counts));
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    3e38f}) {
    std::vector<Vec3> v = kQuad;
    v[2].y = bad;
    EXPECT_FALSE(Count3DS(File3DS({MeshObject3DS(v, kQuadFaces)}), counts)) << bad;
  }
}

TEST(Read3DS, TruncatedListsAndDegenerateChunksEndTheWalk) {
  // A vertex list that claims more records than the file holds is not read.
  Bytes file = File3DS({MeshObject3DS(kQuad, kQuadFaces)});
  Bytes cut(file.begin(), file.end() - 40);  // inside the vertex records
  SetMainLength(cut, uint32_t(cut.size()));
  Loaded r = Read(cut);
  ASSERT_TRUE(r.loaded);
  EXPECT_EQ(r.counts.vertexCount, 0);
  EXPECT_EQ(r.counts.faceCount, 0);

  // A chunk of length 0 before the vertex list ends that object; one of length 3 in the editor
  // chunk cannot be stepped over. Neither may loop.
  Bytes mesh = Chunk3DS(0x4111, {});
  mesh[2] = 0;
  Bytes object = {'a', 0};
  Append(object, Chunk3DS(0x4100, mesh));
  r = Read(File3DS({Chunk3DS(0x4000, object)}));
  EXPECT_TRUE(r.loaded);
  EXPECT_EQ(r.counts.faceCount, 0);
  Bytes stuck = Chunk3DS(0x0100, {});
  stuck[2] = 3;
  r = Read(File3DS({stuck, MeshObject3DS(kQuad, kQuadFaces)}));
  EXPECT_TRUE(r.loaded);
  EXPECT_EQ(r.counts.faceCount, 0);
}

}  // namespace
