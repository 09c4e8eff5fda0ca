#include <algorithm>
#include <cmath>

#include "surface/light_maps.h"

namespace {

// Per-byte maximum of the blue, green and red bytes.
uint32_t MaxBytes(uint32_t a, uint32_t b) {
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8)
    result |= std::max((a >> shift) & 0xFFu, (b >> shift) & 0xFFu) << shift;
  return result;
}

}  // namespace

void BuildSmoothLightMap(const Lights& lights, Pictures& pictures) {
  uint32_t* map = pictures.smoothLightMap.data();
  for (int r = 0; r < kTextureSize; ++r) {
    const float a = float(r - 256) / 256.0f;  // the row stands for the normal's x
    for (int c = 0; c < kTextureSize; ++c) {
      const float b = float(c - 256) / 256.0f;
      // Outside the unit disc the absolute value keeps the root real.
      const float nz = -std::sqrt(std::fabs(a * a + b * b - 1.0f));
      uint32_t texel = 0;
      for (const LightSource& light : lights.sources) {
        const Vec3& l = light.direction;
        const float d = std::clamp(l.x * a + l.y * b + l.z * nz, 0.0f, 1.0f);
        texel = MaxBytes(texel, LightColour(d, light));
      }
      map[r * kTextureSize + c] = texel | 0xFF000000u;
    }
  }
}

void BuildEnvironmentMap(const Lights& lights, Pictures& pictures) {
  uint32_t* map = pictures.environmentMap.data();
  for (int r = 0; r < kTextureSize; ++r) {
    const float py = float(r - 256);  // the row stands for the normal's y
    for (int c = 0; c < kTextureSize; ++c) {
      const float px = float(c - 256);
      uint32_t texel = 0;
      for (const LightSource& light : lights.sources) {
        const float dx = px - 256.0f * light.direction.x;
        const float dy = py - 256.0f * light.direction.y;
        const float t = std::clamp((255.0f - std::sqrt(dx * dx + dy * dy)) * 1.05f / 255.0f,
                                   0.0f, 1.0f);
        texel = MaxBytes(texel, LightColour(t, light));
      }
      map[r * kTextureSize + c] = texel | 0xFF000000u;
    }
  }
}
