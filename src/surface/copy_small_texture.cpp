#include <algorithm>

#include "surface/textures.h"

void CopySmallTexture(Pictures& pictures) {
  // Row r starts at linear index 508 x r: each row begins 4 texels further left than a plain
  // 512-pitch copy would, which gives the small texture its diagonal skew.
  for (int r = 0; r < kSmallTextureSize; ++r) {
    const uint32_t* source = pictures.texture.data() + 508 * r;
    std::copy(source, source + kSmallTextureSize,
              pictures.smallTexture.data() + r * kSmallTextureSize);
  }
}
