/*
 * Draws a grey pattern from row XOR column that repeats every 256 texels, the multiply copying one
 * byte into three channels.
 */
#include "surface/textures.h"

void GenerateXor(Pictures& pictures) {
  uint32_t* texel = pictures.texture.data();
  for (uint32_t row = 0; row < uint32_t(kTextureSize); ++row)
    for (uint32_t col = 0; col < uint32_t(kTextureSize); ++col)
      texel[row * kTextureSize + col] = ((row ^ col) & 255u) * 0x010101u;
  CopySmallTexture(pictures);
}
