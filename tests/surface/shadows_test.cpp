/*
 * Checks the shadow state: when map sets are created, resized and dropped, how the bump state
 * becomes a factor, and how a random shadow changes the first light and the plane normal. The map
 * test is one sequence on a single state, so each step depends on the mode and sizes left by the
 * one before.
 */
#include "surface/shadows.h"

#include <gtest/gtest.h>

#include <cmath>

#include "surface/random.h"

namespace {

TEST(RpShadowSets, OffOnRebuildFollowTheViewAndVertexCount) {
  ShadowState s;
  SetRpShadows(s, RpShadowMode::Rebuild, 64, 48, 10);  // off: a rebuild does nothing
  EXPECT_TRUE(s.maps.empty());
  SetRpShadows(s, RpShadowMode::On, 64, 48, 10);
  ASSERT_EQ(s.maps.size(), 3u);
  for (const ShadowMapSet& m : s.maps) {
    EXPECT_EQ(m.lightVertices.size(), 30u);       // vertices + 20
    EXPECT_EQ(m.depthMap.size(), 64u * 48 + 40);  // pixels + 40
  }
  // The 20 spare vertices count as room: sets made for 10 vertices hold 30, so 30 fits and 31 does
  // not.
  EXPECT_TRUE(ShadowMapsFit(s, 64, 48, 30));
  EXPECT_FALSE(ShadowMapsFit(s, 64, 48, 31));  // a larger object
  EXPECT_FALSE(ShadowMapsFit(s, 72, 48, 10));  // a resized view
  SetRpShadows(s, RpShadowMode::Off, 64, 48, 10);
  EXPECT_TRUE(s.maps.empty());
  SetRpShadows(s, RpShadowMode::On, 64, 48, 10);
  // Repeating the call while already on must not add a second group of sets.
  SetRpShadows(s, RpShadowMode::On, 64, 48, 10);
  EXPECT_EQ(s.maps.size(), 3u);  // off and on again: exactly three sets
  SetRpShadows(s, RpShadowMode::Rebuild, 80, 40, 500);
  ASSERT_EQ(s.maps.size(), 3u);
  EXPECT_TRUE(ShadowMapsFit(s, 80, 40, 500));
  SetRpShadows(s, RpShadowMode::On, 96, 40, 500);  // on with a stale size makes new sets
  EXPECT_TRUE(ShadowMapsFit(s, 96, 40, 500));
}

TEST(RpBumps, FactorFollowsTheState) {
  ShadowState s;
  const float expected[4] = {0.0f, 0.0129f, 0.0258f, 0.0387f};
  for (uint8_t state = 0; state < 4; ++state) {
    // Each state adds 0.0129, so state 3 gives 0.0387, and both factors stay equal.
    SetRpBumps(s, state);
    EXPECT_NEAR(s.rpBumpFactor[0], expected[state], 1e-6f) << int(state);
    EXPECT_EQ(s.rpBumpFactor[0], s.rpBumpFactor[1]);
  }
}

TEST(RandomiseShadow, FourDrawsInOrderAndAUnitPlaneNormal) {
  ShadowState s;
  Lights lights;
  lights.positions[0] = {1, 2, 3, 0};
  uint32_t seed = 777;
  RandomiseShadow(s, lights, seed);

  uint32_t replay = 777;
  const float x = float(NextRandom(replay, -1000, 1000));
  const float y = float(NextRandom(replay, -1000, 1000));
  // Separate statements keep the draws in the order x, y, nx, ny. The normal parts come from 0 to
  // 254, so they lie from 0 to just under 1.
  const float nx = float(NextRandom(replay, 0, 255)) / 255.0f;
  const float ny = float(NextRandom(replay, 0, 255)) / 255.0f;
  EXPECT_EQ(seed, replay);  // exactly four draws
  EXPECT_EQ(lights.positions[0].x, x);
  EXPECT_EQ(lights.positions[0].y, y);
  EXPECT_EQ(lights.positions[0].z, 3.0f);
  // The old z takes part in the length, so all three components are scaled together after the two
  // draws.
  const float z = kInitialShadowPlaneNormal[2];  // z keeps its value until the scaling
  const float length = std::sqrt(nx * nx + ny * ny + z * z);
  EXPECT_NEAR(s.planeNormal[0], nx / length, 1e-6f);
  EXPECT_NEAR(s.planeNormal[1], ny / length, 1e-6f);
  EXPECT_NEAR(s.planeNormal[2], z / length, 1e-6f);
  EXPECT_EQ(s.planeNormal[3], 0.0f);
  EXPECT_NE(lights.positions[0].x, 1.0f);
}

}  // namespace
