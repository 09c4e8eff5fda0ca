/*
 * Checks how light directions are normalised, how positions are derived from them and how random
 * lights are drawn. Normalising runs first, because the positions are taken from the unit shading
 * directions. The random tests either replay the same seed through NextRandom in step with the
 * lights, or compare the two light tables with each other over many rounds.
 */
#include "surface/lights.h"

#include <gtest/gtest.h>

#include <cmath>

#include "surface/random.h"

namespace {

float Length(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

}  // namespace

TEST(Lights, NormalisingAndPositions) {
  Lights lights;
  // A stray fourth component shows that normalising resets it to 0 and keeps it out of the length.
  lights.shading[1].direction[3] = 7;
  NormaliseLightSources(lights);
  NormaliseShadingLights(lights);
  for (int i = 0; i < kLightCount; ++i) {
    const Vec3& d = lights.sources[size_t(i)].direction;
    EXPECT_NEAR(Length(d.x, d.y, d.z), 1.0f, 1e-6f) << i;
    const float* s = lights.shading[size_t(i)].direction;
    EXPECT_NEAR(Length(s[0], s[1], s[2]), 1.0f, 1e-6f) << i;
    EXPECT_EQ(s[3], 0.0f);
  }
  // The expected value is the starting x of -0.3 over the starting length, whose square is 1.18,
  // so about -0.276.
  EXPECT_NEAR(lights.sources[1].direction.x, -0.3f / std::sqrt(1.18f), 1e-6f);
  EXPECT_NEAR(lights.shading[2].direction[2], -1.0f / std::sqrt(1.5f), 1e-6f);
  // The colours are left alone.
  EXPECT_EQ(lights.sources[0].specular[1], 255);
  EXPECT_EQ(lights.shading[0].specular[3], 1.0f);

  // This value must be overwritten, since the update rebuilds the position as -500 times the
  // shading direction.
  lights.positions[0].x = 123;  // as "randomize shadow" would
  UpdateLightPositions(lights);
  for (int i = 0; i < kLightCount; ++i) {
    const LightPosition& p = lights.positions[size_t(i)];
    const float* d = lights.shading[size_t(i)].direction;
    EXPECT_FLOAT_EQ(p.x, -500 * d[0]);
    EXPECT_FLOAT_EQ(p.y, -500 * d[1]);
    EXPECT_FLOAT_EQ(p.z, -500 * d[2]);
    EXPECT_EQ(p.w, 0.0f);
  }
}

TEST(Lights, ZeroDirectionStaysZero) {
  Lights lights;
  // A zero vector has no length to divide by; a plain division would give NaN, which fails these
  // equality checks.
  lights.sources[2].direction = {0, 0, 0};
  lights.shading[2].direction[0] = lights.shading[2].direction[1] = 0;
  lights.shading[2].direction[2] = 0;
  NormaliseLightSources(lights);
  NormaliseShadingLights(lights);
  EXPECT_EQ(lights.sources[2].direction.z, 0.0f);
  EXPECT_EQ(lights.shading[2].direction[2], 0.0f);
  EXPECT_EQ(lights.shading[2].direction[0], 0.0f);
}

TEST(Lights, RandomiseDrawsInTheFixedOrder) {
  const uint32_t start = 4242;
  Lights lights;
  uint32_t seed = start;
  RandomiseLights(lights, seed);

  uint32_t replay = start;
  for (int i = 0; i < kLightCount; ++i) {
    const LightSource& s = lights.sources[size_t(i)];
    // Declarators in one statement are initialised left to right, so x is drawn before y. A draw
    // of 600 becomes (600 - 400) / 400 = 0.5.
    const int x = NextRandom(replay, 0, 800), y = NextRandom(replay, 0, 800);
    // The result is dropped, but the draw must stay: without it the replay falls one step behind
    // and the later values no longer match.
    NextRandom(replay, 0, 800);
    const int z = NextRandom(replay, 0, 1000);
    EXPECT_FLOAT_EQ(s.direction.x, (x - 400) / 400.0f) << i;
    EXPECT_FLOAT_EQ(s.direction.y, (y - 400) / 400.0f) << i;
    EXPECT_FLOAT_EQ(s.direction.z, -z / 800.0f) << i;
    int specular[4], diffuse[3];
    // The draw is stored while it is compared, because each specular value is the exclusive upper
    // bound of the matching diffuse draw, and diffuse bounds ambient in the same way.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s.specular[k], specular[k] = NextRandom(replay, 230, 255));
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(s.diffuse[k], diffuse[k] = NextRandom(replay, 70, specular[k]));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.ambient[k], NextRandom(replay, 1, diffuse[k]));
  }
  EXPECT_EQ(seed, replay);  // 14 draws per light, nothing more
}

TEST(Lights, RandomisedRangesAndShadingTable) {
  Lights lights;
  uint32_t seed = kInitialRandomSeed;
  // The seed carries over between rounds, so each round checks new lights.
  for (int round = 0; round < 200; ++round) {
    RandomiseLights(lights, seed);
    for (int i = 0; i < kLightCount; ++i) {
      const LightSource& s = lights.sources[size_t(i)];
      const ShadingLight& g = lights.shading[size_t(i)];
      ASSERT_LE(s.direction.z, 0.0f);
      for (int k = 0; k < 4; ++k) {
        ASSERT_GE(s.specular[k], 230);
        ASSERT_LE(s.specular[k], 254);
      }
      for (int k = 0; k < 3; ++k) {
        ASSERT_GE(s.diffuse[k], 70);
        ASSERT_LT(s.diffuse[k], s.specular[k]);
        ASSERT_GE(s.ambient[k], 1);
        ASSERT_LT(s.ambient[k], s.diffuse[k]);
        // The halving is done on integers before the conversion, so 71 gives 35.0 and not 35.5.
        // Specular is copied without halving.
        ASSERT_EQ(g.diffuse[k], float(s.diffuse[k] / 2));
        ASSERT_EQ(g.ambient[k], float(s.ambient[k] / 2));
        ASSERT_EQ(g.specular[k], float(s.specular[k]));
      }
      ASSERT_EQ(g.diffuse[3], 0.0f);
      ASSERT_EQ(g.ambient[3], 0.0f);
      ASSERT_EQ(g.specular[3], 0.0f);
      ASSERT_EQ(g.direction[3], 0.0f);
      ASSERT_NEAR(Length(g.direction[0], g.direction[1], g.direction[2]), 1.0f, 1e-5f);
      // The shading direction is the source direction with z made non-positive, normalised.
      const float len = Length(s.direction.x, s.direction.y, s.direction.z);
      // Multiplying by the source length undoes the normalising and avoids a division in the
      // check.
      ASSERT_NEAR(g.direction[0] * len, s.direction.x, 1e-5f);
      ASSERT_NEAR(g.direction[2] * len, -std::fabs(s.direction.z), 1e-5f);
    }
  }
}
