/*
 * Calls the surface commands directly, without Dispatch, and checks the pictures, light positions
 * and texture coordinates they rebuild. Each test starts from SetUpLightsAndPictures, writes the
 * menu value or light field the command reads, and then calls it. Values planted beforehand show
 * what a command overwrites, and copies taken beforehand show what it leaves alone.
 */
#include "menu/surface_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "menu/workbench.h"
#include "surface/tex_coords.h"
#include "surface/textures.h"

namespace {

// One vertex at (1, -1, 0) is enough to work out the texture coordinates by hand: x and y give
// opposite offsets from 256, and z gives none.
std::unique_ptr<Workbench> StartedWorkbench() {
  auto wb = std::make_unique<Workbench>();
  SetUpLightsAndPictures(*wb);
  wb->mesh.vertexCount = 1;
  wb->mesh.vertices = {{1, -1, 0}};
  return wb;
}

}  // namespace

TEST(SurfaceCommands, StartUpFillsEveryPicture) {
  auto wb = StartedWorkbench();
  const Pictures& p = wb->pictures;
  EXPECT_EQ(p.texture[0], 0xFFFFFFFFu);       // stripes
  EXPECT_EQ(p.texture[16], 0x00FF140Au);
  EXPECT_EQ(p.smallTexture[0], 0xFFFFFFFFu);
  EXPECT_NE(wb->randomSeed, kInitialRandomSeed);  // random bumps were drawn
  int distinct = 0;
  for (int i = 1; i < 512; ++i) distinct += p.bumpMap[size_t(i)] != p.bumpMap[0];
  EXPECT_GT(distinct, 0);
  // Light 0 straight at the viewer lights the middle of the smooth map fully.
  const uint32_t middle = p.smoothLightMap[256 * 512 + 256];
  EXPECT_GE(middle & 0xFF, 235u);
  EXPECT_EQ(middle >> 8 & 0xFF, 255u);
  EXPECT_GE(middle >> 16 & 0xFF, 5u);
  EXPECT_EQ(middle >> 24, 0xFFu);
  EXPECT_EQ(p.environmentMap[0] >> 24, 0xFFu);
  const float* d0 = wb->lights.shading[0].direction;
  EXPECT_FLOAT_EQ(wb->lights.positions[0].z, -500 * d0[2]);
  // With z = -500 * d0[2], this needs a direction whose z is below -0.98, almost straight along
  // the axis.
  EXPECT_GT(wb->lights.positions[0].z, 490.0f);  // behind the viewer, in front of the object
}

TEST(SurfaceCommands, TextureContentRegeneratesTextureBumpsAndPositions) {
  auto wb = StartedWorkbench();
  // The mode has to be set before the command, which makes the bump map from the new texture only
  // in this mode's way.
  wb->menu[ItemBumpsMode] = BumpsTextureDependent;
  wb->lights.positions[0].x = 77;  // moved by "randomize shadow"
  wb->menu[ItemTextureContent] = ContentNone;
  TextureContentChosen(*wb);
  EXPECT_EQ(wb->pictures.texture[16], 0xFFFFFFFFu);
  EXPECT_EQ(wb->pictures.bumpMap[12345], 254);
  // The planted 77 is gone because the position is derived again from the light's direction.
  EXPECT_FLOAT_EQ(wb->lights.positions[0].x, -500 * wb->lights.shading[0].direction[0]);

  wb->menu[ItemTextureContent] = ContentXor;
  TextureContentChosen(*wb);
  EXPECT_EQ(wb->pictures.texture[255], 0xFFFFFFu);

  // "random" bumps are drawn anew with every texture.
  wb->menu[ItemBumpsMode] = BumpsRandom;
  const uint32_t seed = wb->randomSeed;
  BumpsModeChosen(*wb);
  EXPECT_NE(wb->randomSeed, seed);
}

TEST(SurfaceCommands, TextureFactorSteps) {
  auto wb = StartedWorkbench();
  TexturePlusChosen(*wb);
  TextureMinusChosen(*wb);
  // Plus multiplies the factor by 0.8 and minus by 1.2, so one of each gives 255 * 0.96 = 244.8.
  // The vertex's u is then 0.5 * 244.8 + 256 = 378.4.
  EXPECT_NEAR(wb->pictures.textureFactor, 255 * 0.96f, 1e-3f);  // not back to 255
  EXPECT_NEAR(wb->mesh.vertexUV[0].u, 0.5f * 255 * 0.96f + 256, 1e-3f);

  wb->pictures.textureFactor = kInitialTextureFactor;
  for (int i = 0; i < 10; ++i) TexturePlusChosen(*wb);
  EXPECT_NEAR(wb->pictures.textureFactor, 255 * std::pow(0.8, 10), 1e-3);
  // Ten steps leave a factor of about 27.38, and y = -1 puts v at 256 - 13.69 = 242.31.
  EXPECT_NEAR(wb->mesh.vertexUV[0].v, 256 - 0.5 * 255 * std::pow(0.8, 10), 1e-3);
  const uint32_t stripe = wb->pictures.texture[16];
  EXPECT_EQ(stripe, 0x00FF140Au);  // the texture itself is untouched

  wb->menu[ItemTextureMapping] = MappingYZ;
  TextureMappingChosen(*wb);
  EXPECT_NEAR(wb->mesh.vertexUV[0].u, 256, 1e-4);  // z = 0
}

TEST(SurfaceCommands, RandomLightsRebuildsMapsAndPositions) {
  auto wb = StartedWorkbench();
  // These are copies, since a reference would follow the rebuilt map and the comparison could
  // never differ.
  const std::vector<uint32_t> smooth = wb->pictures.smoothLightMap;
  const std::vector<uint32_t> environment = wb->pictures.environmentMap;
  wb->lights.positions[0].y = 5;
  RandomLightsChosen(*wb);
  EXPECT_NE(wb->pictures.smoothLightMap, smooth);
  EXPECT_NE(wb->pictures.environmentMap, environment);
  for (int i = 0; i < kLightCount; ++i) {
    const Vec3& d = wb->lights.sources[size_t(i)].direction;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A direction of length zero is accepted beside unit length, as it cannot be normalised.
    EXPECT_TRUE(len == 0 || std::fabs(len - 1) < 1e-5f) << i;
    EXPECT_FLOAT_EQ(wb->lights.positions[size_t(i)].y,
                    -500 * wb->lights.shading[size_t(i)].direction[1]);
  }
  // Each light's spot in the environment map now shows its new specular colour.
  const LightSource& light = wb->lights.sources[1];
  // Direction components map to texels around the centre 256: 0 gives 256, 0.5 gives 384 and -1
  // gives 0.
  const int col = int(std::lround(256 + 256 * light.direction.x));
  const int row = int(std::lround(256 + 256 * light.direction.y));
  const uint32_t texel = wb->pictures.environmentMap[size_t(row * 512 + col)];
  // The test asks for at least the specular value in each channel, so a brighter texel passes too.
  for (int k = 0; k < 3; ++k) EXPECT_GE(texel >> (8 * k) & 0xFF, light.specular[k]);
}

TEST(SurfaceCommands, DisplayingModelRebuildsOnlyTheSmoothMap) {
  auto wb = StartedWorkbench();
  const std::vector<uint32_t> environment = wb->pictures.environmentMap;
  // The change is made in the light source only; the smooth map shows it once the command has
  // rebuilt it, while the environment map must keep its old contents.
  wb->lights.sources[0].specular[1] = 100;  // light 0 no longer saturates green
  DisplayingModelChosen(*wb);
  EXPECT_LT(wb->pictures.smoothLightMap[256 * 512 + 256] >> 8 & 0xFF, 255u);
  EXPECT_EQ(wb->pictures.environmentMap, environment);
}
