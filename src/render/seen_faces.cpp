/*
 * Finds visible faces by drawing face numbers under a depth test and reading back which ones
 * survive. `seen` entries are set to 1 and never cleared here, so calls for several directions add
 * up.
 */
#include "render/seen_faces.h"

#include <algorithm>

#include "mesh/mesh_ops.h"
#include "raster/pixel_math.h"
#include "raster/spans.h"

void MarkFacesSeenFrom(const Mesh& mesh, const Vec3* positions, const Mat3& rotation,
                       SeenFacesRaster& raster, uint8_t* seen) {
  const size_t pixels = size_t(kSeenRasterSize) * kSeenRasterSize;
  // This value marks a pixel without a face; it fails the id < faceCount test at the end.
  raster.ids.assign(pixels, 0xFFFFFFFFu);
  raster.depth.assign(pixels, 60000.1f);  // farther than any placed corner
  raster.corners.resize(size_t(mesh.vertexCount));
  for (int32_t v = 0; v < mesh.vertexCount; ++v) {
    // A turned coordinate of -1 lands at 10 and 1 at 990, inside the 1000-pixel raster.
    const Vec3 q = transformVector(rotation, positions[size_t(v)]) * 490.0f + Vec3{500, 500, 500};
    raster.corners[size_t(v)] = {RoundToPixel16(q.x), RoundToPixel16(q.y), q.z};
  }
  DepthSpanTarget target;
  target.depth = raster.depth.data();
  target.values = raster.ids.data();
  target.pitch = kSeenRasterSize;
  target.band = {0, kSeenRasterSize, 0, kSeenRasterSize};
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (!faceUsable(face, mesh.vertexCount)) continue;
    WalkDepthTriangle(raster.corners[size_t(face.a)], raster.corners[size_t(face.b)],
                      raster.corners[size_t(face.c)], target, ValueSpan, uint32_t(f));
  }
  const uint32_t faceCount = uint32_t(mesh.faceCount);
  for (const uint32_t id : raster.ids)
    if (id < faceCount) seen[id] = 1;
}
