#include "mesh/mesh_ops.h"

namespace {

// With "firs" the caller promises derived arrays sized for the current counts; a caller that
// got the counts wrong must not make the later steps write past the arrays.
bool DerivedArraysFit(const Mesh& mesh) {
  const size_t f = size_t(mesh.faceCount), v = size_t(mesh.vertexCount);
  return mesh.faceNormals.size() >= f && mesh.viewFaceNormals.size() >= f &&
         mesh.vertexNormals.size() >= v && mesh.viewVertices.size() >= v &&
         mesh.viewVertexNormals.size() >= v && mesh.vertexUV.size() >= v &&
         mesh.vertexUV16.size() >= v;
}

void FinishRecompute(Mesh& mesh, const MeshHooks& hooks) {
  buildEdgeTable(mesh, hooks);
  if (hooks.textureCoordinates) hooks.textureCoordinates(mesh);
}

}  // namespace

void recomputeMesh(Mesh& mesh, ModeTag tag, const MeshHooks& hooks) {
  compactFaces(mesh);
  removeUnusedVertices(mesh, hooks);
  if (tag != kTagFirs || !DerivedArraysFit(mesh)) {
    // As releaseMesh with "notp" and allocateMesh with 0 would leave them.
    allocateMesh(mesh, 0);
    std::vector<uint16_t>().swap(mesh.chunkOfFace);
  }
  normaliseBounds(mesh.vertices.data(), mesh.vertexCount, 0);
  // Normals come before the chunk steps: sorting faces by chunk carries the face normals along.
  computeFaceNormals(mesh, hooks);
  computeVertexNormals(mesh);
  detectChunks(mesh, hooks);
  compactFaces(mesh);
  removeUnusedVertices(mesh, hooks);
  sortFacesByChunk(mesh);
  FinishRecompute(mesh, hooks);
}

void recomputeMeshInPlace(Mesh& mesh, const MeshHooks& hooks) {
  // Deleted faces must be gone before the normals are computed: the later compaction inside
  // chunk detection would otherwise move faces away from their normals. On a mesh whose callers
  // compacted already, both steps change nothing.
  compactFaces(mesh);
  removeUnusedVertices(mesh, hooks);
  normaliseBounds(mesh.vertices.data(), mesh.vertexCount, 0);
  computeFaceNormals(mesh, hooks);
  computeVertexNormals(mesh);
  detectChunks(mesh, hooks);
  sortFacesByChunk(mesh);
  compactFaces(mesh);
  removeUnusedVertices(mesh, hooks);
  sortFacesByChunk(mesh);
  FinishRecompute(mesh, hooks);
}
