#include <gtest/gtest.h>

#include <memory>

#include "surface/random.h"
#include "surface/textures.h"

TEST(BumpMap, HeightOfTexelIsThirdOfChannelSumRoundedDown) {
  struct Case { uint32_t texel; uint8_t height; };
  for (Case c : {Case{0xFFFFFFFF, 254}, Case{0x00FFFFFF, 254}, Case{0x00FF140A, 94},
                 Case{0, 0}, Case{0x000001, 0}, Case{0x010101, 0}, Case{0x000004, 1},
                 Case{0x030303, 2}, Case{0xFF000000, 0}})
    EXPECT_EQ(BumpHeightOfTexel(c.texel), c.height) << std::hex << c.texel;
}

TEST(BumpMap, SmoothingPassIsInPlaceAndWraps) {
  std::vector<uint8_t> m(kTexelCount);
  m[1] = 200;
  SmoothBumpMapOnce(m);
  struct Case { size_t index; uint8_t height; };
  // m[0] is computed first (200 / 4); the texels after it already see the new values, and the
  // last texel of the map wraps round to the new m[0].
  for (Case c : {Case{0, 50}, Case{1, 12}, Case{2, 3}, Case{3, 0}, Case{512, 12}, Case{513, 6},
                 Case{511, 0}, Case{261632, 12}, Case{262143, 12}, Case{261631, 0}})
    EXPECT_EQ(m[c.index], c.height) << c.index;
}

TEST(BumpMap, TextureDependentModeFollowsTheTexture) {
  auto p = std::make_unique<Pictures>();
  uint32_t seed = 77;
  GenerateBlank(*p);
  GenerateBumpMap(*p, BumpsTextureDependent, seed);
  for (uint8_t h : p->bumpMap) ASSERT_EQ(h, 254);  // a flat white texture gives a flat map
  EXPECT_EQ(seed, 77u);                          // and draws nothing

  // Stripes: 254 under white and 94 under red before smoothing, so the smoothed map lies
  // between them and is brighter in the middle of a white stripe than of a red one.
  GenerateStripes(*p);
  GenerateBumpMap(*p, BumpsTextureDependent, seed);
  for (uint8_t h : p->bumpMap) {
    ASSERT_GE(h, 93);
    ASSERT_LE(h, 254);
  }
  EXPECT_GT(p->bumpMap[100 * 512 + 8], p->bumpMap[100 * 512 + 24] + 100);
}

TEST(BumpMap, RandomModeSmoothsOneDrawPerTexel) {
  auto p = std::make_unique<Pictures>();
  uint32_t seed = kInitialRandomSeed;
  GenerateBumpMap(*p, BumpsRandom, seed);

  uint32_t replay = kInitialRandomSeed;
  std::vector<uint8_t> expected(kTexelCount);
  for (auto& h : expected) h = uint8_t(NextRandom(replay, 0, 255));
  for (int pass = 0; pass < 4; ++pass) SmoothBumpMapOnce(expected);
  EXPECT_EQ(seed, replay);
  EXPECT_EQ(p->bumpMap, expected);
  // The next map differs: the seed moved on.
  GenerateBumpMap(*p, BumpsRandom, seed);
  EXPECT_NE(p->bumpMap, expected);
}
