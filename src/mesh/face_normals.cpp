/*
 * Derives each face's normal from the cross product of its two sides at corner a, so the winding
 * decides which way it points.
 */
#include <cmath>

#include "mesh/mesh_ops.h"

void computeFaceNormals(Mesh& mesh, const MeshHooks& hooks) {
  ShowMeshProgress(hooks, "Calculating normals ..");
  clampMeshCounts(mesh);
  // Only an array that is too short is replaced; in a longer one the entries past faceCount keep
  // their old values.
  if (mesh.faceNormals.size() < size_t(mesh.faceCount))
    mesh.faceNormals.assign(size_t(mesh.faceCount) + kDerivedSpare, Vec3{});
  const Face* faces = mesh.faces.data();
  const Vec3* p = mesh.vertices.data();
  Vec3* normals = mesh.faceNormals.data();
  const int32_t vertexCount = mesh.vertexCount;
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = faces[f];
    if (!faceInRange(face, vertexCount)) {
      normals[f] = {0.0f, 0.0f, 0.0f};
      continue;
    }
    Vec3 n = cross(p[face.b] - p[face.a], p[face.c] - p[face.a]);
    normalise(n);
    normals[f] = n;
  }
}
