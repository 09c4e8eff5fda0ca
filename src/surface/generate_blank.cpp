/*
 * Paints the texture white, then refreshes the small sample from it.
 */
#include <algorithm>

#include "surface/textures.h"

void GenerateBlank(Pictures& pictures) {
  std::fill(pictures.texture.begin(), pictures.texture.begin() + kTexelCount, 0xFFFFFFFFu);
  CopySmallTexture(pictures);
}
