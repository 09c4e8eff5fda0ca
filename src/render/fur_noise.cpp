/*
 * Fills the layers one after another from a fixed seed, so the value `seed` has on entry does not
 * matter.
 */
#include "render/fur_noise.h"

#include "render/spans_per_pixel.h"
#include "surface/random.h"

void GenerateFurNoise(std::vector<uint8_t>& noise, uint32_t& seed) {
  noise.resize(size_t(kFurLayers) * kFurLayerBytes);
  uint8_t* out = noise.data();
  for (int layer = 0; layer < kFurLayers; ++layer) {
    seed = 10001;
    for (int i = 0; i < kFurLayerBytes; ++i)
      *out++ = uint8_t(NextRandom(seed, 0, layer - 4) & 255);
  }
}
