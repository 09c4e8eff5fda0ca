// The state behind the three shadow effects: the planar shadow's plane, the per-light depth maps
// of "show RP shadows" and the strength of "display RP bumps". The drawing itself is done by the
// renderer (render/planar_shadow.h, render/shadow_map.h); this file holds the data and the menu
// handlers that change it.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh.h"
#include "surface/lights.h"

// Light i's depth map as seen along its direction, and what it is built from.
struct ShadowMapSet {
  std::vector<Vec3> lightVertices;  // rotated into the light's view; room for vertexCapacity
  std::vector<float> depthMap;      // one depth per view pixel, row-major with the view's pitch
  float rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major; a row vector times it
  int32_t width = 0, height = 0;    // the view size the depth map was made for
  int32_t vertexCapacity = 0;       // vertices the light-space array holds
};

// (0.5, 0.5, 1) scaled to unit length.
constexpr float kInitialShadowPlaneNormal[4] = {0.40824829f, 0.40824829f, 0.81649658f, 0.0f};

struct ShadowState {
  // Unit normal of the plane the planar shadow falls on (through the origin of the screen-space
  // coordinates); the fourth component is 0.
  float planeNormal[4] = {kInitialShadowPlaneNormal[0], kInitialShadowPlaneNormal[1],
                          kInitialShadowPlaneNormal[2], kInitialShadowPlaneNormal[3]};
  float rpBumpFactor[2] = {0.0f, 0.0f};  // the same value twice
  std::vector<ShadowMapSet> maps;        // none while "show RP shadows" is off, else one per light
};

enum class RpShadowMode { Off, On, Rebuild };

// "show RP shadows": Off releases the three map sets, On allocates them for the given view and
// vertex count (keeping sets that already fit), Rebuild releases and allocates them again. A
// Rebuild while none exist ("show RP shadows" is off) does nothing.
void SetRpShadows(ShadowState& shadows, RpShadowMode mode, int32_t viewWidth, int32_t viewHeight,
                  int32_t vertexCount);

// True when the map sets exist and were made for this view size and at least this many vertices.
bool ShadowMapsFit(const ShadowState& shadows, int32_t viewWidth, int32_t viewHeight,
                   int32_t vertexCount);

// "display RP bumps" with state s ("off ", "1", "2", "3" = 0..3): factor 0.0043 x 3 x s.
void SetRpBumps(ShadowState& shadows, uint8_t state);

// "randomize shadow": four draws, in order: light 0's position x and y (each in -1000..999),
// then the plane normal's x and y (each 0..254, divided by 255); the normal is then scaled to
// unit length with its z as it was. Light 0's z and direction stay.
void RandomiseShadow(ShadowState& shadows, Lights& lights, uint32_t& seed);
