#include <gtest/gtest.h>

#include "file_fixtures.h"
#include "files/texture_image.h"
#include "surface/pictures.h"

namespace {

constexpr uint32_t kOld = 0x00ABCDEF;

// A BMP with the Windows information header (or the OS/2 core header), a palette of
// 2^bits entries for 4 and 8 bits (entry k = 0x00kk00kk + 0x010000 * (k & 1)), rows padded to
// 4 bytes, and pixel values from `pixel` (palette index or 0x00RRGGBB).
template <typename PixelFn>
Bytes Bmp(int width, int height, int bits, PixelFn pixel, bool core = false) {
  Bytes b = {'B', 'M'};
  PutLE(b, 0, 12);  // file size, reserved, data offset: not read
  if (core) {
    PutLE(b, 12, 4);
    PutLE(b, uint32_t(width), 2);
    PutLE(b, uint32_t(height), 2);
    PutLE(b, 1, 2);
    PutLE(b, uint32_t(bits), 2);
  } else {
    PutLE(b, 40, 4);
    PutLE(b, uint32_t(width), 4);
    PutLE(b, uint32_t(height), 4);
    PutLE(b, 1, 2);
    PutLE(b, uint32_t(bits), 2);
    PutLE(b, 0, 24);
  }
  if (bits <= 8)
    for (uint32_t k = 0; k < (1u << bits); ++k) {
      const uint32_t entry = k | k << 16 | (k & 1) << 16;
      PutLE(b, entry, core ? 3 : 4);
    }
  for (int i = 0; i < height; ++i) {
    Bytes row;
    for (int j = 0; j < width; ++j) {
      const uint32_t v = pixel(i, j);
      if (bits == 8) row.push_back(uint8_t(v));
      if (bits == 4) {
        if (j % 2 == 0) row.push_back(uint8_t(v << 4));
        else row.back() |= uint8_t(v & 15);
      }
      if (bits >= 24) PutLE(row, v, bits / 8);
    }
    while (row.size() % 4) row.push_back(0xEE);
    Append(b, row);
  }
  return b;
}

uint32_t PaletteEntry(uint32_t k) { return k | k << 16 | (k & 1) << 16; }

struct TextureTest : ::testing::Test {
  std::vector<uint32_t> texture = std::vector<uint32_t>(kTexelCount, kOld);
  uint32_t At(int row, int column) const { return texture[size_t(row) * kTextureSize + size_t(column)]; }
};

TEST_F(TextureTest, TrueColourPicturesTurnByHalfATurn) {
  const auto colour = [](int i, int j) {
    return uint32_t(i & 255) << 16 | uint32_t(j & 255) << 8 | uint32_t(i >> 8) << 1 | uint32_t(j >> 8);
  };
  ASSERT_TRUE(LoadTextureImage(Bmp(512, 512, 24, colour), texture));
  EXPECT_EQ(At(511, 511), colour(0, 0));  // bottom-left file pixel
  EXPECT_EQ(At(0, 0), colour(511, 511));
  EXPECT_EQ(At(100, 7), colour(411, 504));
  EXPECT_EQ(std::count(texture.begin(), texture.end(), kOld), 0);

  // A narrow 32-bit picture keeps its top byte; a 3-pixel 24-bit row carries 3 bytes of
  // padding that must be skipped.
  ASSERT_TRUE(LoadTextureImage(Bmp(2, 2, 32, [](int i, int j) { return 0x7F000000u | uint32_t(i * 2 + j); }), texture));
  EXPECT_EQ(At(510, 510), 0x7F000003u);
  ASSERT_TRUE(LoadTextureImage(Bmp(3, 2, 24, colour), texture));
  EXPECT_EQ(At(510, 509), colour(1, 2));
  EXPECT_EQ(At(510, 511), colour(1, 0));
}

TEST_F(TextureTest, PalettePicturesFillTheTopLeftUpsideDown) {
  ASSERT_TRUE(LoadTextureImage(Bmp(256, 256, 8, [](int i, int j) { return uint32_t(i + j) & 255; }), texture));
  EXPECT_EQ(At(0, 0), PaletteEntry(0));
  EXPECT_EQ(At(255, 3), PaletteEntry(2));
  EXPECT_EQ(At(10, 255), PaletteEntry(9));
  EXPECT_EQ(At(256, 0), kOld);
  EXPECT_EQ(At(0, 256), kOld);

  // OS/2 palettes have 3-byte entries; 4-bit rows hold two pixels per byte, left one high.
  ASSERT_TRUE(LoadTextureImage(Bmp(5, 3, 8, [](int i, int j) { return uint32_t(7 * i + j); }, true), texture));
  EXPECT_EQ(At(2, 4) & 0xFFFFFF, PaletteEntry(18));
  ASSERT_TRUE(LoadTextureImage(Bmp(5, 3, 4, [](int i, int j) { return uint32_t(i * 5 + j) & 15; }), texture));
  EXPECT_EQ(At(0, 0), PaletteEntry(0));
  EXPECT_EQ(At(0, 1), PaletteEntry(1));
  EXPECT_EQ(At(2, 4), PaletteEntry(14));
}

TEST_F(TextureTest, RawImagesNeedTheFullSize) {
  Bytes raw(kTexelCount * 3);
  for (size_t k = 0; k < raw.size(); ++k) raw[k] = uint8_t(k * 7);
  Bytes shortRaw(raw.begin(), raw.end() - 1);
  EXPECT_FALSE(LoadTextureImage(shortRaw, texture));
  EXPECT_EQ(At(0, 0), kOld);
  ASSERT_TRUE(LoadTextureImage(raw, texture));
  EXPECT_EQ(At(0, 1), 0x00231C15u);  // bytes 3, 4, 5 as blue, green, red
}

TEST_F(TextureTest, UnusableImagesChangeNothing) {
  const auto zero = [](int, int) { return 0u; };
  Bytes topDown = Bmp(4, 4, 24, zero);
  topDown[22] = 0xFC, topDown[23] = 0xFF, topDown[24] = 0xFF, topDown[25] = 0xFF;  // height -4
  Bytes truncated = Bmp(64, 64, 8, zero);
  truncated.resize(truncated.size() - 200);
  Bytes wideHeader = Bmp(4, 4, 8, zero);
  wideHeader[18] = 0xFF, wideHeader[19] = 0xFF;  // width 65535 over a tiny file
  const Bytes cases[] = {Bmp(8, 8, 1, zero), Bmp(8, 8, 16, zero), topDown, truncated, wideHeader,
                         Bytes{'B', 'M', 0, 0}, Bytes{}};
  for (const Bytes& image : cases) EXPECT_FALSE(LoadTextureImage(image, texture));
  EXPECT_EQ(std::count(texture.begin(), texture.end(), kOld), kTexelCount);
}

TEST(TextureFile, SampleBitmapsRefreshTheSmallTexture) {
  Pictures pictures;
  ASSERT_TRUE(LoadTextureFile(pictures, ReadTestFile("models/bmp/faerie2.bmp")));
  // 220 x 193 pixels: the rest of the texture stays as it was.
  EXPECT_EQ(pictures.texture[193 * kTextureSize], 0u);
  EXPECT_NE(std::count(pictures.smallTexture.begin(), pictures.smallTexture.end(), 0u), kSmallTexelCount);
  // 308 x 193 pixels of 8 bits: row 0 of the texture is the bottom row of the picture.
  Pictures sydney;
  const Bytes sydneyFile = ReadTestFile("models/bmp/sydney.bmp");
  ASSERT_TRUE(LoadTextureFile(sydney, sydneyFile));
  const uint8_t bottomLeft = sydneyFile[1078];
  uint32_t entry;
  std::memcpy(&entry, &sydneyFile[54 + 4 * bottomLeft], 4);
  EXPECT_EQ(sydney.texture[0], entry);
  EXPECT_EQ(sydney.texture[308], 0u);
  Pictures white;
  ASSERT_TRUE(LoadTextureFile(white, ReadTestFile("models/bmp/white.bmp")));
  EXPECT_EQ(white.texture[kTexelCount - 1], 0x00FFFFFFu);
}

}  // namespace
