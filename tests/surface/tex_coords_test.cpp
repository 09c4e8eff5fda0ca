/*
 * Checks how vertex positions become float texture coordinates and their rounded 16-bit copies.
 * Planar mappings pick two axes and compute value * factor / 2 + 256; the spherical one turns
 * angles into offsets from 256. Further tests cover vertex counts that disagree with the stored
 * vertices, and a hook that reads its settings at call time.
 */
#include "surface/tex_coords.h"

#include "menu/menu_states.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

Mesh OneVertex(Vec3 p) {
  Mesh mesh;
  mesh.vertexCount = 1;
  mesh.vertices = {p, {0, 0, 0}};  // one spare slot, as the mesh keeps
  return mesh;
}

}  // namespace

TEST(TexCoords, MappingsAndScale) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int mapping; Vec3 p; float factor; float u, v; int16_t u16, v16;
  };
  for (Case c : {
           // 1 * 127.5 + 256 = 383.5 and -127.5 + 256 = 128.5; both ties round to the even
           // neighbour, 384 and 128. The far-off case below is clamped to the 16-bit limits.
           Case{MappingXY, {1, -1, 0}, 255, 383.5f, 128.5f, 384, 128},
           Case{MappingXY, {-2, 2, 7}, 255, 1, 511, 1, 511},          // [-2, 2] spans 1..511
           Case{MappingXZ, {9, 1, -1}, 255, 383.5f, 128.5f, 384, 128},  // takes (y, z)
           Case{MappingYZ, {9, -1, 1}, 255, 383.5f, 128.5f, 384, 128},  // takes (z, y)
           Case{MappingXY, {1, 3, 0}, 1, 256.5f, 257.5f, 256, 258},      // ties go to even
           Case{MappingXY, {1e6f, -1e6f, 0}, 255, 1.275e8f + 256, -1.275e8f + 256, 32767, -32768},
           Case{MappingSpherical, {0, 0, 1}, 255, 256, 256, 256, 256},
           Case{MappingSpherical, {2, 0, 0}, 255, 384, 256, 384, 256},  // a quarter turn
           Case{MappingSpherical, {0, -3, 0}, 255, 256, 128, 256, 128},  // the south pole
           Case{MappingSpherical, {0, 0, -1}, 255, 512, 256, 512, 256},  // half a turn
           Case{MappingSpherical, {1, 0, 0}, 127.5f, 320, 256, 320, 256},
       }) {
    Mesh mesh = OneVertex(c.p);
    GenerateTexCoords(mesh, c.factor, c.mapping);
    ASSERT_GE(mesh.vertexUV.size(), 2u);
    ASSERT_GE(mesh.vertexUV16.size(), 2u);
    // The tolerance grows with the value: near 1.275e8 adjacent floats are 8 apart, so a fixed
    // 1e-3 could not serve there.
    EXPECT_NEAR(mesh.vertexUV[0].u, c.u, 1e-3f * std::max(1.0f, std::fabs(c.u))) << c.mapping;
    EXPECT_NEAR(mesh.vertexUV[0].v, c.v, 1e-3f * std::max(1.0f, std::fabs(c.v))) << c.mapping;
    EXPECT_EQ(mesh.vertexUV16[0].u, c.u16) << c.mapping << " " << c.p.x;
    EXPECT_EQ(mesh.vertexUV16[0].v, c.v16) << c.mapping << " " << c.p.x;
  }
  // NaN has no integer value, so its 16-bit copy is 0, while the valid y still gives 383.5,
  // rounded to 384.
  Mesh broken = OneVertex({nan, 1, 0});
  GenerateTexCoords(broken, 255, MappingXY);
  EXPECT_EQ(broken.vertexUV16[0].u, 0);
  EXPECT_EQ(broken.vertexUV16[0].v, 384);
}

TEST(TexCoords, EmptyOrInconsistentMeshes) {
  Mesh empty;
  GenerateTexCoords(empty, 255, MappingXY);
  EXPECT_TRUE(empty.vertexUV.empty());

  // A count beyond the stored vertices only covers the vertices that exist.
  Mesh overCounted = OneVertex({1, -1, 0});
  overCounted.vertexCount = 50;
  GenerateTexCoords(overCounted, 255, MappingSpherical);
  EXPECT_EQ(overCounted.vertexUV.size(), 2u);

  Mesh negative = OneVertex({1, -1, 0});
  // A negative count yields no coordinates, even though vertices are stored.
  negative.vertexCount = -3;
  GenerateTexCoords(negative, 255, MappingXY);
  EXPECT_TRUE(negative.vertexUV.empty());
}

TEST(TexCoords, HookUsesTheSettingsCurrentWhenItRuns) {
  Pictures pictures;
  MenuStates menu = InitialMenuStates();
  const auto hook = TexCoordHook(pictures, menu[ItemTextureMapping]);
  Mesh mesh = OneVertex({1, -1, 0.5f});
  // Both settings change after the hook is made, so it must refer to the originals and not to
  // copies; they have to outlive it. With MappingYZ the vertex supplies (z, y), giving 281 and
  // 206.
  pictures.textureFactor = 100;
  menu[ItemTextureMapping] = MappingYZ;
  hook(mesh);
  EXPECT_FLOAT_EQ(mesh.vertexUV[0].u, 0.5f * 50 + 256);
  EXPECT_FLOAT_EQ(mesh.vertexUV[0].v, -1 * 50 + 256);
}
