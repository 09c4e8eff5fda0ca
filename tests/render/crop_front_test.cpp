#include <gtest/gtest.h>

#include <cmath>

#include "../mesh/mesh_fixtures.h"
#include "mesh/tessellate_ops.h"
#include "render/crop_front.h"

namespace {

// A sphere of 512 faces: the octahedron split three times, pushed out onto the unit sphere.
Mesh Sphere() {
  Mesh m = Octahedron();
  recomputeMesh(m, kTagFirs);
  for (int k = 0; k < 3; ++k) tessellateSelectedPart(m, TessellationSettings{});
  for (int32_t v = 0; v < m.vertexCount; ++v) normalise(m.vertices[size_t(v)]);
  recomputeMesh(m);
  return m;
}

// View positions as a frame places them: scaled by the zoom and moved to the view centre.
std::vector<Vec3> ViewOf(const Mesh& m) {
  std::vector<Vec3> view(size_t(m.vertexCount));
  for (int32_t v = 0; v < m.vertexCount; ++v) view[size_t(v)] = m.vertices[size_t(v)] * 300.0f + Vec3{700, 500, 0};
  return view;
}

}  // namespace

TEST(CropFront, KeepsTheHalfOfAClosedObjectThatFacesTheViewer) {
  Mesh m = Sphere();
  ASSERT_EQ(m.faceCount, 512);
  const std::vector<Vec3> view = ViewOf(m);
  const Mesh before = m;
  const int32_t removed = cropFront(m, view.data());
  EXPECT_EQ(m.faceCount, 512 - removed);
  EXPECT_GT(m.faceCount, 200);
  // The sampled directions lean up to about 30 degrees off the view, so a band beyond the
  // outline is seen as well: about (1 + sin 30) / 2 of a sphere.
  EXPECT_LT(m.faceCount, 420);
  // Faces turned well toward the viewer (normal z < 0 is toward it) all stay, faces turned
  // away all go, and the kept ones are in their old order.
  int32_t next = 0;
  for (int32_t f = 0; f < before.faceCount; ++f) {
    const Face face = before.faces[size_t(f)];
    const float z = before.faceNormals[size_t(f)].z;
    const bool kept = next < m.faceCount && SameFace(m.faces[size_t(next)], face.a, face.b, face.c);
    if (kept) ++next;
    if (z < -0.5f) { EXPECT_TRUE(kept) << f; }
    if (z > 0.6f) { EXPECT_FALSE(kept) << f; }
  }
  EXPECT_EQ(next, m.faceCount);
}

TEST(CropFront, NothingToRemoveLeavesTheMeshAlone) {
  // One triangle facing the viewer is seen; no faces at all is nothing to do either.
  Mesh one = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 2, 1}});
  const std::vector<Vec3> view = {{100, 100, 0}, {200, 100, 0}, {100, 200, 0}};
  EXPECT_EQ(cropFront(one, view.data()), 0);
  EXPECT_EQ(one.faceCount, 1);
  Mesh empty = MakeMesh({}, {});
  EXPECT_EQ(cropFront(empty, nullptr), 0);
  EXPECT_EQ(cropFront(empty, view.data()), 0);
}
