// The five picture buffers the shaded display modes sample: the texture, its 32 x 32 sample,
// the bump map and the two light maps. They are filled at start-up and afterwards change only
// through the texture, bump and light commands (and texture image loading). Each is addressed
// row-major from its first element; the rasterizers wrap indices with the masks below.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kTextureSize = 512;                          // texels per row and rows
constexpr int kTexelCount = kTextureSize * kTextureSize;   // 262144
constexpr uint32_t kTextureMask = kTexelCount - 1;         // 262143
constexpr int kTextureShift = 9;

constexpr int kSmallTextureSize = 32;
constexpr int kSmallTexelCount = kSmallTextureSize * kSmallTextureSize;  // 1024
constexpr uint32_t kSmallTextureMask = kSmallTexelCount - 1;            // 1023
constexpr int kSmallTextureShift = 5;

// Texture coordinates are in texel units scaled by this factor; "texture +" and "texture -"
// change it.
constexpr float kInitialTextureFactor = 255.0f;

struct Pictures {
  // Pixels are 0x00RRGGBB (byte 0 blue, 1 green, 2 red). The light maps set byte 3 to 0xFF.
  // Kept on the heap so a Workbench is cheap to build; every buffer is zero until start-up.
  std::vector<uint32_t> texture = std::vector<uint32_t>(kTexelCount);
  std::vector<uint32_t> smallTexture = std::vector<uint32_t>(kSmallTexelCount);
  std::vector<uint8_t> bumpMap = std::vector<uint8_t>(kTexelCount);
  std::vector<uint32_t> environmentMap = std::vector<uint32_t>(kTexelCount);  // row = normal y
  std::vector<uint32_t> smoothLightMap = std::vector<uint32_t>(kTexelCount);  // row = normal x
  float textureFactor = kInitialTextureFactor;
};
