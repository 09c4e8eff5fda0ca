/*
 * Drops every face that lacks three corners inside a rectangle, testing the positions passed in
 * rather than the mesh's own vertices; survivors keep their order.
 */
#include <algorithm>

#include "mesh/tessellate_ops.h"

int32_t cropFaces(Mesh& mesh, const Vec3* positions, const float area[4]) {
  clampMeshCounts(mesh);
  const int32_t faceCount = mesh.faceCount;
  if (!positions || faceCount == 0) return 0;
  auto inside = [&](int32_t v) {
    const Vec3 p = positions[size_t(v)];
    // The bounds are half-open: with an area of 10, 10, 20, 20 a corner at x = 10 is inside and
    // one at x = 20 is not. NaN fails too.
    return area[0] <= p.x && p.x < area[2] && area[1] <= p.y && p.y < area[3];
  };
  MeshArray<Face> kept(size_t(faceCount) + 2, Face{-1, -1, -1});
  int32_t keptCount = 0;
  for (int32_t f = 0; f < faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    // A deleted face has no place on screen; it goes with the others outside the area.
    if (faceInRange(face, mesh.vertexCount) && inside(face.a) && inside(face.b) && inside(face.c))
      kept[size_t(keptCount++)] = face;
  }
  const int32_t removed = faceCount - keptCount;
  if (removed == 0) return 0;
  mesh.faces.swap(kept);
  mesh.faceCount = keptCount;
  return removed;
}
