// The three fixed lights in their two stored forms and the positions derived from them.
//
// LightSource is what the light maps are built from (and what "point light" reads for light 0's
// colours); ShadingLight is what the per-pixel lighting modes read. The two tables start out
// independent and are tied together only by "random lights".
#pragma once

#include <array>
#include <cstdint>

#include "mesh/mesh.h"

constexpr int kLightCount = 3;

struct LightSource {
  Vec3 direction;         // unit length after start-up; z <= 0 for generated lights
  uint16_t diffuse[3];    // blue, green, red
  uint16_t ambient[3];    // blue, green, red
  uint16_t specular[4];   // blue, green, red, and a fourth that only reaches byte 3 of a texel
};

// Four floats per vector so the shading spans can load each one whole.
struct alignas(16) ShadingLight {
  float direction[4];  // unit x, y, z, 0
  float diffuse[4];    // blue, green, red, 0
  float ambient[4];    // blue, green, red, 0
  float specular[4];   // blue, green, red, fourth
};

// Always -500 x the ShadingLight direction (until "randomize shadow" moves light 0's x and y).
struct alignas(16) LightPosition {
  float x, y, z, w;
};

constexpr std::array<LightSource, kLightCount> kInitialLightSources = {{
    {{0.0f, 0.0f, -1.0f}, {51, 71, 11}, {15, 99, 17}, {235, 255, 5, 0}},
    {{-0.3f, 0.3f, -1.0f}, {1, 255, 1}, {1, 1, 1}, {200, 255, 255, 0}},
    {{0.3f, -0.3f, -1.0f}, {13, 1, 1}, {70, 30, 70}, {25, 255, 255, 0}},
}};

constexpr std::array<ShadingLight, kLightCount> kInitialShadingLights = {{
    {{0.1f, 0.1f, -1.0f, 0.0f}, {50, 49, 44, 0}, {30, 41, 30, 0}, {235, 235, 5, 1}},
    {{-0.5f, -0.5f, -1.0f, 0.0f}, {32, 27, 17, 0}, {1, 1, 1, 0}, {253, 253, 235, 0}},
    {{0.5f, 0.5f, -1.0f, 0.0f}, {13, 1, 1, 0}, {7, 3, 7, 0}, {25, 255, 253, 0}},
}};

struct Lights {
  std::array<LightSource, kLightCount> sources = kInitialLightSources;
  std::array<ShadingLight, kLightCount> shading = kInitialShadingLights;
  std::array<LightPosition, kLightCount> positions{};
};

// Scales each LightSource direction to unit length in place. A zero direction stays zero (the
// light then contributes only its ambient term) instead of turning into NaNs.
void NormaliseLightSources(Lights& lights);

// Scales each ShadingLight direction to unit length and sets its fourth component to 0; a zero
// direction stays zero.
void NormaliseShadingLights(Lights& lights);

// Recomputes the three positions as -500 x the ShadingLight directions (fourth 0). This also
// discards a light 0 position moved by "randomize shadow".
void UpdateLightPositions(Lights& lights);

// "random lights": draws new LightSource directions and colours from the seed (14 draws per
// light, light 0 first) and rebuilds the ShadingLight table from them. The caller normalises
// the sources and rebuilds positions and maps afterwards.
void RandomiseLights(Lights& lights, uint32_t& seed);
