#include <cstring>

#include "mesh/mesh_ops.h"

namespace {

// True when every coordinate of the first `count` points is finite (exponent bits not all
// set). Written over the raw bits so that the loop vectorises.
bool AllFinite(const Vec3* points, int32_t count) {
  uint32_t bad = 0;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t bits[3];
    std::memcpy(bits, &points[i], sizeof bits);
    for (uint32_t b : bits) bad |= uint32_t((b & 0x7F800000u) == 0x7F800000u);
  }
  return bad == 0;
}

bool Finite(const Vec3& p) { return AllFinite(&p, 1); }

}  // namespace

void compactFaces(Mesh& mesh) {
  clampMeshCounts(mesh);
  Face* faces = mesh.faces.data();
  const Vec3* vertices = mesh.vertices.data();
  const int32_t vertexCount = mesh.vertexCount;
  // Besides the marked faces, a face that points outside the vertex array or at a corner
  // without a finite position (a broken file) can only do harm later: it goes too. Corners are
  // only looked up when some vertex is not finite.
  const bool allFinite = AllFinite(vertices, vertexCount);
  auto keep = [&](const Face& face) {
    return faceUsable(face, vertexCount) &&
           (allFinite || (Finite(vertices[face.a]) && Finite(vertices[face.b]) && Finite(vertices[face.c])));
  };
  // Faces before the first dropped one stay where they are.
  int32_t kept = 0;
  while (kept < mesh.faceCount && keep(faces[kept])) ++kept;
  for (int32_t f = kept + 1; f < mesh.faceCount; ++f)
    if (keep(faces[f])) faces[kept++] = faces[f];
  mesh.faceCount = kept;
}
