/*
 * Checks two mesh operations: turning the coloured runs of a 512 x 512 texture into boxes, and
 * moving object vertices onto a part joined to the mesh.
 */
#include "shapes/texture_object.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> BlackTexture() { return std::vector<uint32_t>(512 * 512, 0xFF000000u); }

TEST(TextureObject, ARunRepeatedOverRowsIsOneBoxAndTouchingBoxesShareCorners) {
  std::vector<uint32_t> t = BlackTexture();
  for (int y = 10; y < 14; ++y)
    for (int x = 20; x < 30; ++x) t[size_t(y) * 512 + size_t(x)] = 0x12FF0000u;  // byte 3 ignored
  // The first box spans x 20 to 30 and y 10 to 14, this one x 30 to 35 and y 14 to 15. They meet
  // in one corner, at z 0 and at z 6, hence two shared vertices.
  for (int x = 30; x < 35; ++x) t[size_t(14) * 512 + size_t(x)] = 0x00FF00u;    // touches at (30, 14)
  Mesh m;
  ASSERT_TRUE(TextureToObject(t.data(), 0, 6, m));
  EXPECT_EQ(m.faceCount, 24);
  EXPECT_EQ(m.vertexCount, 16 - 2) << "the two boxes share the corner column at (30, 14)";
  float maxZ = 0, maxX = 0;
  for (int32_t i = 0; i < m.vertexCount; ++i) maxZ = std::max(maxZ, m.vertices[size_t(i)].z), maxX = std::max(maxX, m.vertices[size_t(i)].x);
  EXPECT_EQ(maxZ, 6);
  EXPECT_EQ(maxX, 35);
}

TEST(TextureObject, AnEmptyOrTooBusyTextureChangesNothing) {
  Mesh m;
  m.vertexCount = 7;
  std::vector<uint32_t> t = BlackTexture();
  EXPECT_FALSE(TextureToObject(t.data(), 0, 2, m));
  // Stepping by two over rows of even width leaves 256 separate one-pixel runs in a row: 256 * 512
  // = 131072.
  for (size_t i = 0; i < t.size(); i += 2) t[i] = 0xFFFFFF;  // 131072 runs
  EXPECT_FALSE(TextureToObject(t.data(), 0, 2, m));
  EXPECT_EQ(m.vertexCount, 7);
}

TEST(JoinedDeformation, VerticesBehindTheJoinedPartComeForwardOntoIt) {
  // A joined square at z = -0.5 over x, y in [-0.5, 0.5]; three object vertices: behind it,
  // in front of it, and beside it.
  Mesh m;
  m.vertices = {{0, 0, 0.8f}, {0.1f, 0.1f, -0.9f}, {0.9f, 0.9f, 0.8f},
                {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}};
  m.faces = {{0, 1, 2}, {3, 4, 5}, {3, 5, 6}};
  m.vertexCount = 7;
  m.faceCount = 3;
  const Mat3 identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The joined part is the last 4 vertices and the last 2 faces. Vertex 0 lies on the diagonal
  // that both faces share and still counts once.
  EXPECT_EQ(JoinedDeformation(m, 4, 2, identity), 1);
  EXPECT_NEAR(m.vertices[0].z, -0.5f, 1e-5f);
  EXPECT_EQ(m.vertices[1].z, -0.9f);
  EXPECT_EQ(m.vertices[2].z, 0.8f);
  EXPECT_EQ(JoinedDeformation(m, 0, 0, identity), 0) << "no joined part: nothing happens";
}

}  // namespace
