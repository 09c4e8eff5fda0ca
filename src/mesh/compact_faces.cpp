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
  int32_t kept = 0;
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = faces[f];
    // Besides the marked faces, a face that points outside the vertex array or at a corner
    // without a finite position (a broken file) can only do harm later: it goes too.
    if (!faceUsable(face, vertexCount) || !Finite(vertices[face.a]) || !Finite(vertices[face.b]) ||
        !Finite(vertices[face.c]))
      continue;
    faces[kept++] = face;
  }
  mesh.faceCount = kept;
}
