// The per-light depth maps of "show RP shadows": the object seen along each light's direction.
#pragma once

#include <cstdint>

#include "mesh/mesh.h"
#include "render/layout.h"
#include "surface/lights.h"
#include "surface/shadows.h"

// The row-major 3 x 3 rotation that carries the unit direction d onto the viewing axis
// (0, 0, 1) when a row vector is multiplied by it: about the axis d x (0, 0, 1) by the angle
// between them. d = (0, 0, 1) gives the identity, d = (0, 0, -1) a half turn about the x axis.
void ShadowRotation(const float d[3], float m[9]);

// Builds light `light`'s depth map into `set` (a job body: it writes only `set`): every view
// position (turned and scaled, before the view-centre offset) times the light's rotation goes
// into the light-space vertices, and all faces are drawn depth-only (nearest wins) into the
// depth map with (centreX, centreY) added to x and y. The map is filled with the empty depth
// first. Nothing is drawn when the set is smaller than the view or the vertex count.
void BuildShadowMap(const Mesh& mesh, const ShadingLight& light, int32_t viewWidth,
                    int32_t viewHeight, float centreX, float centreY, ShadowMapSet& set);

// The frame's shadow-map step: while `shown` ("show RP shadows" is on), makes sure the three
// sets of `shadows` fit the layout's view and the mesh's vertex count (re-creating them after a resize or a larger object) and builds
// the three maps in parallel, one job per shading light. `placed`: the view positions already hold the
// view-centre offset (a Bezier object tessellated straight onto the screen), so none is added.
// True when the maps were built.
bool RunShadowMapJobs(const Mesh& mesh, const Lights& lights, const Layout& layout, bool shown,
                      ShadowState& shadows, bool placed = false);
