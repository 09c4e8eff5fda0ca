/*
 * Fills the bump map with random bytes or texture brightness, then smooths it in place four times.
 */
#include "surface/random.h"
#include "surface/textures.h"

uint8_t BumpHeightOfTexel(uint32_t texel) {
  // 64 bits wide because white gives 765 x 1431655765, which overflows 32 bits.
  const uint64_t sum = (texel & 0xFFu) + ((texel >> 8) & 0xFFu) + ((texel >> 16) & 0xFFu);
  // A multiply by (2^32 - 1) / 3 and a shift: floor((sum - 1) / 3), 0 for black, 254 for white.
  return uint8_t((sum * 1431655765u) >> 32);
}

void SmoothBumpMapOnce(std::vector<uint8_t>& heights) {
  uint8_t* m = heights.data();
  for (uint32_t i = 0; i < uint32_t(kTexelCount); ++i) {
    // The mask wraps indices around the map: for i = 0 the left neighbour is texel 262143.
    const uint32_t sum = m[(i - 1) & kTextureMask] + m[(i + 1) & kTextureMask] +
                         m[(i - kTextureSize) & kTextureMask] + m[(i + kTextureSize) & kTextureMask];
    // Written in place, so later texels average neighbours that are already smoothed.
    m[i] = uint8_t(sum >> 2);
  }
}

void GenerateBumpMap(Pictures& pictures, int bumpsMode, uint32_t& seed) {
  uint8_t* m = pictures.bumpMap.data();
  if (bumpsMode == BumpsRandom) {
    for (int i = 0; i < kTexelCount; ++i) m[i] = uint8_t(NextRandom(seed, 0, 255));
  } else {
    const uint32_t* texel = pictures.texture.data();
    for (int i = 0; i < kTexelCount; ++i) m[i] = BumpHeightOfTexel(texel[i]);
  }
  for (int pass = 0; pass < 4; ++pass) SmoothBumpMapOnce(pictures.bumpMap);
}
