#include <algorithm>

#include "mesh/mesh_ops.h"

// Grouping the corners by vertex index and numbering the groups in ascending order is the same
// as keeping the used vertices in their order, so a used-mark and a running count give exactly
// the renumbering a sort of (vertex, slot) records would.
int32_t removeUnusedVertices(MeshArray<Face>& faces, int32_t faceCount,
                             MeshArray<Vec3>& vertices, int32_t vertexCount,
                             const MeshHooks& hooks) {
  ShowMeshProgress(hooks, "Remove unused vertices..");
  faceCount = std::clamp<int32_t>(faceCount, 0, int32_t(faces.size()));
  vertexCount = std::clamp<int32_t>(vertexCount, 0, int32_t(vertices.size()));

  std::vector<int32_t> newIndex(size_t(vertexCount), -1);
  for (int32_t f = 0; f < faceCount; ++f) {
    const Face& face = faces[size_t(f)];
    if (!faceInRange(face, vertexCount)) continue;
    newIndex[size_t(face.a)] = 0;
    newIndex[size_t(face.b)] = 0;
    newIndex[size_t(face.c)] = 0;
  }
  // Room for the larger of 2 x faceCount and vertexCount + 33, as callers that grow the object
  // in place expect.
  const size_t capacity = std::max<size_t>(2 * size_t(faceCount), size_t(vertexCount) + 33);
  int32_t used = 0;
  for (int32_t v = 0; v < vertexCount; ++v)
    if (newIndex[size_t(v)] == 0) newIndex[size_t(v)] = used++;
  // Every vertex used (the usual case inside a recompute): the numbering is the identity and
  // the array already has the room, so there is nothing to rewrite.
  if (used == vertexCount && vertices.size() >= capacity) return used;
  MeshArray<Vec3> kept = ZeroedArray<Vec3>(capacity);
  for (int32_t v = 0; v < vertexCount; ++v)
    if (newIndex[size_t(v)] >= 0) kept[size_t(newIndex[size_t(v)])] = vertices[size_t(v)];
  if (used != vertexCount) {
    for (int32_t f = 0; f < faceCount; ++f) {
      Face& face = faces[size_t(f)];
      if (!faceInRange(face, vertexCount)) continue;
      face = {newIndex[size_t(face.a)], newIndex[size_t(face.b)], newIndex[size_t(face.c)]};
    }
  }
  vertices.swap(kept);
  return used;
}

int32_t removeUnusedVertices(Mesh& mesh, const MeshHooks& hooks) {
  clampMeshCounts(mesh);
  mesh.vertexCount =
      removeUnusedVertices(mesh.faces, mesh.faceCount, mesh.vertices, mesh.vertexCount, hooks);
  return mesh.vertexCount;
}
