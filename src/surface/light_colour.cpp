/*
 * Turns a lighting term into a packed colour, one weighted average per channel.
 */
#include <cmath>

#include "surface/light_maps.h"

namespace {

uint32_t ChannelColour(float d, float d16, float D, float A, float S) {
  const float sum = D + A + S;
  if (sum == 0.0f) return 0;
  const float value = std::nearbyint(S * (A + D * d + S * d16) / sum);  // ties to even
  if (!(value > 0.0f)) return 0;  // also a NaN term
  return value >= 255.0f ? 255u : uint32_t(value);
}

}  // namespace

uint32_t LightColour(float d, const LightSource& light) {
  // Four squarings in all take d through d^2, d^4 and d^8 to d^16.
  float d16 = d * d;
  d16 *= d16;
  d16 *= d16;
  d16 *= d16;
  uint32_t colour = 0;
  for (int k = 0; k < 3; ++k)
    colour |= ChannelColour(d, d16, light.diffuse[k], light.ambient[k], light.specular[k]) << (8 * k);
  // With D and A zero the sum is S, so this byte is S x d^16.
  colour |= ChannelColour(d, d16, 0.0f, 0.0f, light.specular[3]) << 24;
  return colour;
}
