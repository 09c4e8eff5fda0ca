/*
 * Checks the generated 512 x 512 textures and the small 32 x 32 texture sampled from them.
 * Generators fill the large texture and then refresh the small one, so a change to the large
 * texture by hand needs its own CopySmallTexture call.
 */
#include "surface/textures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

uint32_t Texel(const Pictures& p, int row, int col) { return p.texture[size_t(row * 512 + col)]; }

}  // namespace

TEST(Textures, StripesAreSixteenWideWhiteThenRed) {
  auto p = std::make_unique<Pictures>();
  GenerateStripes(*p);
  struct Case { int row, col; uint32_t texel; };
  // The colour follows the parity of col / 16: column 496 gives 31, odd and red, while 480 gives
  // 30, even and white.
  for (Case c : {Case{0, 0, 0xFFFFFFFF}, Case{0, 15, 0xFFFFFFFF}, Case{0, 16, 0x00FF140A},
                 Case{0, 31, 0x00FF140A}, Case{0, 32, 0xFFFFFFFF}, Case{511, 496, 0x00FF140A},
                 Case{300, 511, 0x00FF140A}, Case{123, 480, 0xFFFFFFFF}})
    EXPECT_EQ(Texel(*p, c.row, c.col), c.texel) << c.row << "," << c.col;
  for (int row = 1; row < 512; ++row)  // every row is the same
    ASSERT_TRUE(std::equal(p->texture.begin(), p->texture.begin() + 512,
                           p->texture.begin() + row * 512));
}

TEST(Textures, XorAndBlankTexels) {
  auto p = std::make_unique<Pictures>();
  GenerateXor(*p);
  struct Case { int row, col; uint32_t texel; };
  // The low eight bits of row ^ col are repeated in three bytes: 5 ^ 3 = 6 gives 0x060606, and 300
  // ^ 45 = 257 wraps to 1.
  for (Case c : {Case{0, 0, 0}, Case{0, 255, 0xFFFFFF}, Case{0, 256, 0}, Case{5, 3, 0x060606},
                 Case{511, 0, 0xFFFFFF}, Case{300, 44, 0}, Case{300, 45, 0x010101}})
    EXPECT_EQ(Texel(*p, c.row, c.col), c.texel) << c.row << "," << c.col;
  GenerateBlank(*p);
  for (uint32_t t : p->texture) ASSERT_EQ(t, 0xFFFFFFFFu);
  for (uint32_t t : p->smallTexture) ASSERT_EQ(t, 0xFFFFFFFFu);
}

TEST(Textures, SmallTextureIsTheSkewedSample) {
  auto p = std::make_unique<Pictures>();
  // Each texel holds its own index, so a small texel reveals where it was read from.
  for (int i = 0; i < kTexelCount; ++i) p->texture[size_t(i)] = uint32_t(i);
  CopySmallTexture(*p);
  EXPECT_EQ(p->smallTexture[0], 0u);
  EXPECT_EQ(p->smallTexture[31], 31u);
  // Row 1 starts with texels 508..511 of texture row 0, then row 1's first texels.
  EXPECT_EQ(p->smallTexture[32], 508u);
  EXPECT_EQ(p->smallTexture[35], 511u);
  EXPECT_EQ(p->smallTexture[36], 512u);
  // Small rows start 508 texels apart, so the last texel is 508 * 31 + 31 = 15779, in texture row
  // 30, column 419.
  EXPECT_EQ(p->smallTexture[31 * 32 + 31], uint32_t(508 * 31 + 31));
  // Every generator refreshes it.
  GenerateXor(*p);
  EXPECT_EQ(p->smallTexture[32], Texel(*p, 0, 508));
}
