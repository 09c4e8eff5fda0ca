// "display shadow": the object's shadow cast from light 0's position onto a plane, drawn under
// the object by darkening the pixels it covers.
#pragma once

#include <cstdint>

#include "mesh/mesh.h"
#include "raster/span_types.h"
#include "surface/lights.h"

// The 4 x 4 matrix (row-major) that casts a point along the unit ray direction r onto the plane
// through the origin with normal n (n[3] = 0): row i = n_i (r_x, r_y, r_z, 1), plus r . n on the
// diagonal. A point v (as a row vector with fourth component 1) lands at the first three
// components of v M, that is (r . n) v + (v . n) r.
void ShadowProjection(const float r[3], const float n[4], float m[16]);

// Where the shadow of view position v falls: r = unit(v - light), then v through
// ShadowProjection(r). A point on the plane (v . n = 0) lands at (r . n) v.
Vec3 ShadowPoint(const Vec3& v, const float planeNormal[4], const LightPosition& light);

// Draws the shadow of every face into rows ymin..ymax-1 and columns xmin..xmax-1 of `band`:
// each face's three shadow corners (rounded) span a triangle whose pixels are darkened by 0x44
// in blue, green and red (saturating at 0). `mask` holds one bit per view pixel and must be
// clear at the start of the frame: a pixel whose bit is already set is left, so overlapping
// shadows darken a pixel only once per frame. Faces whose shadow misses the band are skipped.
// Jobs of different bands may run at once (mask bytes shared across a band border are set
// atomically). Reads viewVertices (after the screen placement).
void DrawPlanarShadow(const Mesh& mesh, const float planeNormal[4], const LightPosition& light,
                      const BandRect& band, uint32_t* pixels, uint8_t* mask, int32_t pitch);

// The span of DrawPlanarShadow (target.values = the pixels, target.counts = the mask).
void ShadowSpan(const DepthSpanTarget& target, uint32_t value, int32_t y, int32_t xl, int32_t xr,
                float zl, float zr);
