/*
 * Runs the shadow items of the menu through Dispatch and checks the state they leave in the
 * workbench: light 0, the plane normal, the random seed, the shadow maps and the bump factor.
 * Dispatch finds its item in the selection, so RunItem stores the value first and the selection
 * second.
 */
#include <gtest/gtest.h>

#include "menu/load_object.h"
#include "menu/dispatch.h"
#include "menu/subsystem_calls.h"
#include "menu_fixture.h"
#include "surface/random.h"

namespace {

// Runs the command of `item` as the menu does after a value (or the action) was chosen.
void RunItem(Workbench& wb, int item, int value = -1) {
  // The default of -1 leaves the menu byte alone, for items such as "randomize shadow" that are
  // actions without a value.
  if (value >= 0) wb.menu[size_t(item)] = uint8_t(value);
  wb.menuUi.selection = uint16_t(item);
  Dispatch(wb);
}

TEST(ShadowCommands, RandomizeShadowMovesLight0AndThePlane) {
  auto wb = MenuWorkbench(440, 240);
  wb->lights.positions[0] = {-50, -50, 500, 0};
  const uint32_t seed = wb->randomSeed;
  RunItem(*wb, ItemRandomizeShadow);
  // The command has to leave the seed where four draws from the same start leave it, so an added
  // or dropped draw fails here.
  uint32_t replay = seed;
  for (int i = 0; i < 4; ++i) NextRandom(replay, 0, 1);
  EXPECT_EQ(wb->randomSeed, replay);
  EXPECT_NE(wb->lights.positions[0].x, -50.0f);
  EXPECT_EQ(wb->lights.positions[0].z, 500.0f);
  const float* n = wb->shadows.planeNormal;
  EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5f);
}

TEST(ShadowCommands, RpShadowsFollowTheItemAndNewObjects) {
  auto wb = MenuWorkbench(440, 240);
  RunItem(*wb, ItemShowRPShadows, 1);
  ASSERT_EQ(wb->shadows.maps.size(), 3u);
  EXPECT_EQ(wb->shadows.maps[0].width, 240);
  // A new object while on: sets made again for its vertex count.
  LoadObject(*wb, 'r', MenuLoadHooks(*wb));
  ASSERT_GT(wb->mesh.vertexCount, 0);
  EXPECT_TRUE(ShadowMapsFit(wb->shadows, 240, 440, wb->mesh.vertexCount));
  // The capacity is the vertex count plus 20 spare entries.
  EXPECT_EQ(wb->shadows.maps[0].vertexCapacity, wb->mesh.vertexCount + 20);
  RunItem(*wb, ItemShowRPShadows, 0);
  EXPECT_TRUE(wb->shadows.maps.empty());
  LoadObject(*wb, 'r', MenuLoadHooks(*wb));  // off: nothing is allocated
  EXPECT_TRUE(wb->shadows.maps.empty());
}

TEST(ShadowCommands, RpBumpsSetTheFactor) {
  auto wb = MenuWorkbench(440, 240);
  RunItem(*wb, ItemDisplayRPBumps, 3);
  EXPECT_NEAR(wb->shadows.rpBumpFactor[0], 0.0387f, 1e-6f);
  RunItem(*wb, ItemDisplayRPBumps, 0);
  EXPECT_EQ(wb->shadows.rpBumpFactor[0], 0.0f);
}

}  // namespace
