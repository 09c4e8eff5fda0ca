#include <algorithm>

#include "mesh/mesh_ops.h"

// Renumbers the vertices chunk by chunk: within a chunk the distinct vertices keep their
// ascending order. (Grouping a chunk's corner records by vertex and walking the groups in
// ascending order gives exactly this numbering.)
void optimiseChunks(Mesh& mesh, const MeshHooks& hooks) {
  if (mesh.chunkCount <= 1) return;
  ShowMeshProgress(hooks, "Optimize chunks..");
  clampMeshCounts(mesh);
  const int32_t faceCount = mesh.faceCount, vertexCount = mesh.vertexCount;
  if (mesh.chunkOfFace.size() < size_t(faceCount)) return;
  recountChunkRuns(mesh);

  const bool haveNormals = mesh.vertexNormals.size() >= size_t(vertexCount);
  MeshArray<Vec3> vertices, normals;
  vertices.reserve(size_t(vertexCount) + 30);
  if (haveNormals) normals.reserve(size_t(vertexCount) + 30);
  // stamp[v] = chunk + 1 while v has its new number `renumbered[v]` in that chunk.
  std::vector<int32_t> stamp(size_t(vertexCount), 0), renumbered(size_t(vertexCount), 0);
  std::vector<int32_t> distinct;
  for (int32_t c = 0; c < mesh.chunkCount; ++c) {
    ChunkRecord& r = mesh.chunks[size_t(c)];
    const int32_t start = int32_t(vertices.size());
    distinct.clear();
    for (int32_t f = r.faceStart; f < r.faceStart + r.faceCount; ++f) {
      const Face& face = mesh.faces[size_t(f)];
      if (!faceInRange(face, vertexCount)) continue;
      for (int32_t v : {face.a, face.b, face.c})
        if (stamp[size_t(v)] != c + 1) {
          stamp[size_t(v)] = c + 1;
          distinct.push_back(v);
        }
    }
    std::sort(distinct.begin(), distinct.end());
    for (int32_t v : distinct) {
      renumbered[size_t(v)] = int32_t(vertices.size());
      vertices.push_back(mesh.vertices[size_t(v)]);
      if (haveNormals) normals.push_back(mesh.vertexNormals[size_t(v)]);
    }
    for (int32_t f = r.faceStart; f < r.faceStart + r.faceCount; ++f) {
      Face& face = mesh.faces[size_t(f)];
      if (!faceInRange(face, vertexCount)) continue;
      face = {renumbered[size_t(face.a)], renumbered[size_t(face.b)], renumbered[size_t(face.c)]};
    }
    r.vertexStart = start;
    r.vertexCount = int32_t(vertices.size()) - start;
  }
  mesh.vertexCount = int32_t(vertices.size());
  vertices.resize(vertices.size() + 30, Vec3{});
  mesh.vertices.swap(vertices);
  if (haveNormals) {
    normals.resize(std::max(normals.size() + 30, mesh.vertexNormals.size()), Vec3{});
    mesh.vertexNormals.swap(normals);
  }
}
