// The tessellation, displacement, series, crop, octree and optimisation operations on meshes a
// careless file or user can produce: each must end with a mesh whose recompute succeeds and
// whose indices all lie in range.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "mesh/tessellate_ops.h"
#include "mesh_fixtures.h"
#include "render/crop_front.h"
#include "shapes/optimise.h"

namespace {

// With `check` off the mesh may still be as broken as it came (an operation that finds
// nothing to do leaves it alone); only reading outside the arrays counts then.
bool check = true;

void ExpectValid(const Mesh& m, const char* step) {
  if (!check) return;
  ASSERT_LE(size_t(m.faceCount), m.faces.size()) << step;
  ASSERT_LE(size_t(m.vertexCount), m.vertices.size()) << step;
  for (int f = 0; f < m.faceCount; ++f) ASSERT_TRUE(faceUsable(m.faces[size_t(f)], m.vertexCount)) << step;
  for (int v = 0; v < m.vertexCount; ++v) {
    const Vec3 p = m.vertices[size_t(v)];
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << step;
  }
  for (int e = 0; e < m.edgeCount; ++e) ASSERT_LT(m.edges[size_t(e)].b, m.vertexCount) << step;
  if (m.chunkCount > 0) { ASSERT_GE(m.chunkOfFace.size(), size_t(m.faceCount)) << step; }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct BadMesh {
  const char* name;
  std::function<Mesh()> make;
};

const BadMesh kBadMeshes[] = {
    {"empty", [] { return MakeMesh({}, {}); }},
    {"single face", [] { return MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}); }},
    {"non-manifold", [] {
       // Four faces on one edge and a bow-tie through vertex 0.
       return MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                        {-1, -1, -1}, {-1, -0.5f, -1}},
                       {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {1, 0, 5}, {0, 6, 7}});
     }},
    {"coincident", [] {
       return MakeMesh({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{0, 1, 2}, {1, 3, 2}, {0, 2, 3}});
     }},
    {"NaN and bad indices", [] {
       return MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {kNaN, 0, 0}, {1, 1, 0}},
                       {{0, 1, 2}, {1, 3, 2}, {1, 4, 2}, {0, 9, 2}, {-5, 1, 2}});
     }},
};

// Every operation, each followed by the closing steps its command runs.
void RunEveryOperation(Mesh& m, int32_t chunk) {
  const MeshHooks hooks;
  TessellationSettings whole;
  tessellateSelectedPart(m, whole);
  ExpectValid(m, "tessellate");
  TessellationSettings area;
  area.wholeObject = false;
  area.frontOnly = true;
  area.view.area[0] = area.view.area[1] = -0.5f;
  area.view.area[2] = area.view.area[3] = 0.5f;
  tessellateSelectedPart(m, area);
  ExpectValid(m, "tessellate area");
  tessellateChunk(m, chunk, whole);
  ExpectValid(m, "tessellate chunk");
  m.hasInsideVertexBits = m.hasCollidedEdgeBits = true;
  m.insideVertexBits.assign(size_t(m.vertexCount) / 8 + 1, 0);
  m.collidedEdgeBits.assign(size_t(m.edgeCount) / 8 + 1, 0xFF);
  tessellateMarkedFaces(m, whole);
  ExpectValid(m, "tessellate marked");

  std::vector<uint32_t> texture(512 * 512, 0x00808080);
  DisplacementSettings displacement;
  displacement.texture = texture.data();
  if (displaceVertices(m, displacement) > 0) recomputeMeshInPlace(m);
  ExpectValid(m, "displacement");

  for (const ModeTag mode : {kOptimiseFillHoles, kOptimiseDeform, kOptimiseShortestEdge, kOptimiseClenched}) {
    optimiseCommand(m, mode, -1);
    ExpectValid(m, "optimise");
    optimiseCommand(m, (mode & 0xFF) | (ModeTag('c') << 8), chunk);
    ExpectValid(m, "optimise chunk");
  }
  buildOctreeCounts(m);
  ASSERT_EQ(m.octreeFaceCounts.size(), size_t(kOctreeTableSize));

  std::vector<Vec3> view(m.vertices.begin(), m.vertices.begin() + m.vertexCount);
  // The 27 renders are slow under the sanitizers: once per mesh is enough.
  if (chunk == 0 && check && cropFront(m, view.data()) > 0) {
    removeUnusedVertices(m);
    recomputeMesh(m);
  }
  ExpectValid(m, "crop front");
  view.assign(m.vertices.begin(), m.vertices.begin() + m.vertexCount);
  const float area4[4] = {-0.5f, -2, 2, 2};
  if (cropFaces(m, view.data(), area4) > 0) recomputeMesh(m);
  ExpectValid(m, "crop faces");
  makeSeries(m, 0.3f);
  recomputeMesh(m);
  ExpectValid(m, "series");
}

}  // namespace

TEST(ReshapeRobustness, BadMeshesStayValidThroughEveryOperation) {
  for (const BadMesh& bad : kBadMeshes) {
    SCOPED_TRACE(bad.name);
    for (const int32_t chunk : {0, 3, -1, 70000}) {
      Mesh m = bad.make();
      recomputeMesh(m, kTagFirs);
      check = true;
      RunEveryOperation(m, chunk);
      // The same on the mesh before its first recompute, with no derived data at all.
      Mesh raw = bad.make();
      check = false;
      RunEveryOperation(raw, chunk);
      check = true;
      recomputeMesh(raw);
      ExpectValid(raw, "after the raw run");
    }
  }
}

// 65,535 separate triangles: chunk numbers reach the top of their 16 bits.
TEST(ReshapeRobustness, ChunkOperationsAtTheChunkLimit) {
  const int n = 65535;
  Mesh m = SeparateTriangles(n);
  recomputeMesh(m, kTagFirs);
  ASSERT_EQ(m.chunkCount, n);
  EXPECT_EQ(tessellateChunk(m, n - 1, TessellationSettings{}), 1);
  EXPECT_EQ(m.faceCount, n + 3);
  EXPECT_EQ(tessellateChunk(m, n, TessellationSettings{}), 0);
  EXPECT_EQ(optimiseCommand(m, MakeTag("ec"), n - 1), 0);  // four faces, no closed fan
  makeSeries(m, 0.5f);
  recomputeMesh(m);
  ExpectValid(m, "series past the limit");
  EXPECT_EQ(m.faceCount, 2 * (n + 3));
}
