#include "mesh/mesh_ops.h"

// Adding each face's normal to its corners in face order is the same as summing along a stable
// grouping of (vertex, face) records; the sums are then scaled to unit length.
void computeVertexNormals(Mesh& mesh) {
  clampMeshCounts(mesh);
  const int32_t vertexCount = mesh.vertexCount;
  if (mesh.vertexNormals.size() < size_t(vertexCount))
    mesh.vertexNormals.assign(size_t(vertexCount) + kDerivedSpare, Vec3{});
  Vec3* sums = mesh.vertexNormals.data();
  for (int32_t v = 0; v < vertexCount; ++v) sums[v] = {0.0f, 0.0f, 0.0f};
  if (mesh.faceNormals.size() < size_t(mesh.faceCount)) return;
  const Face* faces = mesh.faces.data();
  const Vec3* faceNormals = mesh.faceNormals.data();
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = faces[f];
    if (!faceInRange(face, vertexCount)) continue;
    const Vec3 n = faceNormals[f];
    sums[face.a] = sums[face.a] + n;
    sums[face.b] = sums[face.b] + n;
    sums[face.c] = sums[face.c] + n;
  }
  for (int32_t v = 0; v < vertexCount; ++v) normalise(sums[v]);
}
