#include <cmath>
#include <cstdlib>

#include "surface/lights.h"
#include "surface/random.h"

void RandomiseLights(Lights& lights, uint32_t& seed) {
  // The draw order is fixed (14 per light, light 0 first) so that a given seed always gives
  // the same lights.
  for (int i = 0; i < kLightCount; ++i) {
    LightSource& source = lights.sources[size_t(i)];
    const float x = float(NextRandom(seed, 0, 800) - 400) / 400.0f;
    const float y = float(NextRandom(seed, 0, 800) - 400) / 400.0f;
    NextRandom(seed, 0, 800);  // a z of the same kind, replaced by the next draw
    const float z = -float(NextRandom(seed, 0, 1000)) / 800.0f;
    source.direction = {x, y, z};
    for (int k = 0; k < 4; ++k) source.specular[k] = uint16_t(NextRandom(seed, 230, 255));
    for (int k = 0; k < 3; ++k) source.diffuse[k] = uint16_t(NextRandom(seed, 70, source.specular[k]));
    for (int k = 0; k < 3; ++k) source.ambient[k] = uint16_t(NextRandom(seed, 1, source.diffuse[k]));
  }
  for (int i = 0; i < kLightCount; ++i) {
    const LightSource& source = lights.sources[size_t(i)];
    ShadingLight& shading = lights.shading[size_t(i)];
    float dx = source.direction.x, dy = source.direction.y, dz = -std::fabs(source.direction.z);
    const float lengthSquared = dx * dx + dy * dy + dz * dz;
    if (lengthSquared > 0.0f) {  // the draws can give (0, 0, 0): then the light has no direction
      const float scale = 1.0f / std::sqrt(lengthSquared);
      dx *= scale, dy *= scale, dz *= scale;
    }
    shading = {};
    shading.direction[0] = dx, shading.direction[1] = dy, shading.direction[2] = dz;
    for (int k = 0; k < 3; ++k) {
      shading.diffuse[k] = float(source.diffuse[k] / 2);
      shading.ambient[k] = float(source.ambient[k] / 2);
      shading.specular[k] = float(source.specular[k]);
    }
  }
}
