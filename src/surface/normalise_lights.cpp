#include <cmath>

#include "surface/lights.h"

namespace {

// Scales (x, y, z) to unit length; a zero vector has no direction and is left as it is.
void NormaliseDirection(float& x, float& y, float& z) {
  const float lengthSquared = x * x + y * y + z * z;
  if (!(lengthSquared > 0.0f)) return;
  const float scale = 1.0f / std::sqrt(lengthSquared);
  x *= scale;
  y *= scale;
  z *= scale;
}

}  // namespace

void NormaliseLightSources(Lights& lights) {
  for (LightSource& light : lights.sources)
    NormaliseDirection(light.direction.x, light.direction.y, light.direction.z);
}

void NormaliseShadingLights(Lights& lights) {
  for (ShadingLight& light : lights.shading) {
    NormaliseDirection(light.direction[0], light.direction[1], light.direction[2]);
    light.direction[3] = 0.0f;
  }
}
