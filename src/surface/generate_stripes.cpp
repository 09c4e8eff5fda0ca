/*
 * Draws vertical stripes: the 32-texel period divides the 512-texel row, so rows line up.
 */
#include "surface/textures.h"

void GenerateStripes(Pictures& pictures) {
  uint32_t* texel = pictures.texture.data();
  for (int i = 0; i < kTexelCount; ++i)
    texel[i] = (i & 16) ? 0x00FF140Au : 0xFFFFFFFFu;  // 16 white, 16 red, from column 0
  CopySmallTexture(pictures);
}
