// Broken and borderline meshes through every inside, crack and collision operation: nothing
// reads outside the arrays, and the mesh recomputes to a valid one afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"
#include "solid_fixtures.h"

namespace {

constexpr int kRaster = 32;

struct BadMesh {
  const char* name;
  MeshBuilder builder;
};

std::vector<BadMesh> BadMeshes() {
  std::vector<BadMesh> list;
  list.push_back({"empty", {}});
  MeshBuilder one;
  one.Triangle(one.Vertex({0, 0, 0}), one.Vertex({1, 0, 0}), one.Vertex({0, 1, 0}));
  list.push_back({"single face", one});
  MeshBuilder fin;  // three faces on edge 0-1
  fin.Vertex({0, 0, 0});
  fin.Vertex({1, 0, 0});
  for (Vec3 p : {Vec3{0.5f, 1, 0}, Vec3{0.5f, -1, 0.2f}, Vec3{0.5f, 0, 1}}) fin.Triangle(0, 1, fin.Vertex(p));
  list.push_back({"non-manifold edge", fin});
  MeshBuilder same;  // two faces on the same places, and a face with its corners at one point
  same.Triangle(same.Vertex({0, 0, 0}), same.Vertex({1, 0, 0}), same.Vertex({0, 1, 0}));
  same.Triangle(same.Vertex({0, 0, 0}), same.Vertex({1, 0, 0}), same.Vertex({0, 1, 0}));
  same.Triangle(same.Vertex({2, 2, 2}), same.Vertex({2, 2, 2}), same.Vertex({2, 2, 2}));
  list.push_back({"coincident vertices", same});
  MeshBuilder nan = EdgeThroughTriangle();
  nan.vertices[4].y = std::numeric_limits<float>::quiet_NaN();
  nan.Triangle(1, 2, nan.Vertex({std::numeric_limits<float>::infinity(), 0, 0}));
  list.push_back({"NaN and infinite vertices", nan});
  return list;
}

// Every operation with its ordinary and its out-of-range arguments.
std::vector<std::pair<std::string, std::function<void(Mesh&)>>> Operations() {
  auto marks = [](Mesh& m, int32_t chunk) {
    installInsideVertexMarks(m, markInsideVertices(m, chunk, 2, {}, kRaster), chunk);
  };
  return {
      {"remove inside faces", [](Mesh& m) { removeInsideFaces(m, 2, {}, kRaster); }},
      {"mark and remove all inner", [&](Mesh& m) { marks(m, kWholeObject); removeAllInnerFaces(m); }},
      {"mark chunk and delete", [&](Mesh& m) { marks(m, 0); deleteInnerFacesOfChunk(m, 0); }},
      {"chunk out of range", [&](Mesh& m) {
         marks(m, 70000);
         marks(m, -5);
         deleteInnerFacesOfChunk(m, 3);
       }},
      {"uncrossed inside faces", [&](Mesh& m) {
         marks(m, kWholeObject);
         collideEdges(m, kCollideMark, -1, 2);
         removeUncrossedInsideFaces(m);
       }},
      {"remove cracks", [](Mesh& m) { removeCracks(m); }},
      {"mark collided edges", [](Mesh& m) {
         collideEdges(m, kCollideMark, -1, 3);
         collideEdges(m, kCollideChunk, 0, 3);
         collideEdges(m, kCollideChunk, 99, 3);
       }},
      {"smooth inside edges", [](Mesh& m) { collideEdges(m, kCollideSmoothInner, -1, 2); }},
      {"smooth inside edges 2", [](Mesh& m) { collideEdges(m, kCollideSmoothLoose, -1, 2); }},
      {"split at intersections", [](Mesh& m) { collideEdges(m, kCollideSplit, -1, 2); }},
  };
}

}  // namespace

TEST(InsideRobustness, BadMeshesEndValid) {
  for (const BadMesh& bad : BadMeshes())
    for (const auto& [name, op] : Operations()) {
      Mesh m = bad.builder.Build();
      PrepareTopology(m);
      op(m);
      recomputeMesh(m);
      EXPECT_TRUE(IndicesInRange(m)) << bad.name << " / " << name;
      EXPECT_LE(m.faceCount, int32_t(bad.builder.faces.size()) * 4) << bad.name << " / " << name;
    }
}

// Chunk numbers are 16 bits: the last of 65,535 chunks works, the next number matches none.
TEST(InsideRobustness, TheLastOfTheMostChunks) {
  MeshBuilder b;
  for (int k = 0; k < 65535; ++k) {
    const float x = float(k % 256) * 3, y = float(k / 256) * 3;
    b.Triangle(b.Vertex({x, y, 0}), b.Vertex({x + 1, y, 0}), b.Vertex({x, y + 1, 0}));
  }
  Mesh m = b.Build();
  recomputeMesh(m, kTagFirs);
  ASSERT_EQ(m.chunkCount, 65535);
  EXPECT_TRUE(markInsideVertices(m, 65535, 2, {}, kRaster).bits.empty());
  EXPECT_EQ(collideEdges(m, kCollideChunk, 65535, 2), 0);
  EXPECT_EQ(collideEdges(m, kCollideChunk, 65534, 2), 0);
  // Marks of the last chunk that hold every vertex hidden delete exactly its one face.
  InsideVertexMarks all;
  all.bits.assign(size_t(m.vertexCount) / 8 + 16, 0xFF);
  installInsideVertexMarks(m, std::move(all), 65534);
  EXPECT_EQ(deleteInnerFacesOfChunk(m, 65535), 0);
  EXPECT_EQ(deleteInnerFacesOfChunk(m, 65534), 1);
  compactFaces(m);
  recomputeMesh(m);
  EXPECT_EQ(m.faceCount, 65534);
  EXPECT_EQ(m.chunkCount, 65534);
  EXPECT_TRUE(IndicesInRange(m));
}
