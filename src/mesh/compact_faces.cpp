#include <cmath>

#include "mesh/mesh_ops.h"

namespace {

bool Finite(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

void compactFaces(Mesh& mesh) {
  clampMeshCounts(mesh);
  Face* faces = mesh.faces.data();
  const Vec3* vertices = mesh.vertices.data();
  const int32_t vertexCount = mesh.vertexCount;
  // Besides the marked faces, a face that points outside the vertex array or at a corner
  // without a finite position (a broken file) can only do harm later: it goes too. Corners are
  // only looked up when some vertex is not finite.
  bool allFinite = true;
  for (int32_t v = 0; v < vertexCount && allFinite; ++v) allFinite = Finite(vertices[v]);
  int32_t kept = 0;
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = faces[f];
    if (!faceUsable(face, vertexCount)) continue;
    if (!allFinite &&
        (!Finite(vertices[face.a]) || !Finite(vertices[face.b]) || !Finite(vertices[face.c])))
      continue;
    faces[kept++] = face;
  }
  mesh.faceCount = kept;
}
