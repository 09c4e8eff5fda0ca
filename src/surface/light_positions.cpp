/*
 * Places each light opposite its shading direction, 500 units out once that direction is
 * normalised.
 */
#include "surface/lights.h"

void UpdateLightPositions(Lights& lights) {
  for (int i = 0; i < kLightCount; ++i) {
    const float* d = lights.shading[size_t(i)].direction;
    lights.positions[size_t(i)] = {-500.0f * d[0], -500.0f * d[1], -500.0f * d[2], 0.0f};
  }
}
