// Which faces can be seen from a direction: the object is drawn with face numbers into a
// private 1000 x 1000 raster and every number left in it marks its face as seen. "crop front"
// samples directions near the view with it.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh.h"
#include "mesh/vector_math.h"
#include "raster/walk_depth_triangle.h"

constexpr int kSeenRasterSize = 1000;

// The raster and the placed corners, kept between directions so they are allocated once.
struct SeenFacesRaster {
  std::vector<uint32_t> ids;
  std::vector<float> depth;
  std::vector<DepthCorner> corners;
};

// Turns `positions` (one per vertex, inside the unit box) by `rotation`, scales them by 490 and
// moves them by 500 on every axis, draws every usable face (a pixel takes the face when its
// depth is not greater than the stored one, so on equal depth the later face wins) and sets
// seen[f] to 1 for every face that owns a pixel afterwards. `seen` has faceCount entries.
void MarkFacesSeenFrom(const Mesh& mesh, const Vec3* positions, const Mat3& rotation,
                       SeenFacesRaster& raster, uint8_t* seen);
