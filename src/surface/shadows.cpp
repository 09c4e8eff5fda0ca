/*
 * Changes the shadow state on behalf of the menu: it allocates and frees the per-light depth maps,
 * sets the bump factor and draws a random shadow. SetRpShadows keeps the existing sets if
 * ShadowMapsFit accepts them, and otherwise builds new ones with MakeSet. RandomiseShadow also
 * moves light 0 and advances the caller's seed.
 */
#include "surface/shadows.h"

#include <cmath>

#include "surface/random.h"

namespace {

// Extra room past the counts, so a set made for one object also takes a slightly larger one.
constexpr int32_t kSpareVertices = 20;
constexpr size_t kSparePixels = 40;

ShadowMapSet MakeSet(int32_t viewWidth, int32_t viewHeight, int32_t vertexCount) {
  ShadowMapSet set;
  set.width = viewWidth > 0 ? viewWidth : 0;
  set.height = viewHeight > 0 ? viewHeight : 0;
  set.vertexCapacity = (vertexCount > 0 ? vertexCount : 0) + kSpareVertices;
  set.lightVertices.resize(size_t(set.vertexCapacity));
  set.depthMap.resize(size_t(set.width) * size_t(set.height) + kSparePixels);
  return set;
}

}  // namespace

// The view size must match exactly, but spare vertex room is accepted: a set made for 100 vertices
// has capacity 120 and fits up to 120.
bool ShadowMapsFit(const ShadowState& shadows, int32_t viewWidth, int32_t viewHeight,
                   int32_t vertexCount) {
  if (shadows.maps.size() != size_t(kLightCount)) return false;
  for (const ShadowMapSet& set : shadows.maps)
    if (set.width != viewWidth || set.height != viewHeight || set.vertexCapacity < vertexCount)
      return false;
  return true;
}

void SetRpShadows(ShadowState& shadows, RpShadowMode mode, int32_t viewWidth, int32_t viewHeight,
                  int32_t vertexCount) {
  if (mode == RpShadowMode::Rebuild && shadows.maps.empty()) return;
  if (mode == RpShadowMode::On && ShadowMapsFit(shadows, viewWidth, viewHeight, vertexCount))
    return;
  // Swapping with an empty vector gives the memory back, which clear() need not do, and does so
  // before the new sets are allocated.
  std::vector<ShadowMapSet>().swap(shadows.maps);
  if (mode == RpShadowMode::Off) return;
  shadows.maps.reserve(size_t(kLightCount));
  for (int i = 0; i < kLightCount; ++i)
    shadows.maps.push_back(MakeSet(viewWidth, viewHeight, vertexCount));
}

void SetRpBumps(ShadowState& shadows, uint8_t state) {
  const float factor = 0.0043f * 3.0f * float(state);
  shadows.rpBumpFactor[0] = factor;
  shadows.rpBumpFactor[1] = factor;
}

void RandomiseShadow(ShadowState& shadows, Lights& lights, uint32_t& seed) {
  LightPosition& light = lights.positions[0];
  light.x = float(NextRandom(seed, -1000, 1000));
  light.y = float(NextRandom(seed, -1000, 1000));
  float* n = shadows.planeNormal;
  n[0] = float(NextRandom(seed, 0, 255)) / 255.0f;
  n[1] = float(NextRandom(seed, 0, 255)) / 255.0f;
  // z is not drawn, so the result depends on the previous normal as well as on the seed.
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length > 0.0f) {
    for (int k = 0; k < 3; ++k) n[k] /= length;
  }
  n[3] = 0.0f;
}
