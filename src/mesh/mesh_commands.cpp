// The menu commands that are nothing but sequences of mesh operations.
#include "mesh/mesh_ops.h"

void removeUnusedVerticesCommand(Mesh& mesh, const MeshHooks& hooks) {
  removeUnusedVertices(mesh, hooks);
  compactFaces(mesh);
  recomputeMeshInPlace(mesh, hooks);
}

void removeDummyTrianglesCommand(Mesh& mesh, const MeshHooks& hooks) {
  compactFaces(mesh);
  removeUnusedVertices(mesh, hooks);
  recomputeMeshInPlace(mesh, hooks);
}

void mergeVerticesCommand(Mesh& mesh, const MergeSettings& settings, const MeshHooks& hooks) {
  mergeVertices(mesh, settings, hooks);
  recomputeMeshInPlace(mesh, hooks);
}

void sortChunksCommand(Mesh& mesh, const MeshHooks& hooks) {
  compactFaces(mesh);
  removeUnusedVertices(mesh, hooks);
  sortFacesByChunk(mesh);
  // Regrouping the vertices relies on the chunk runs that sortFacesByChunk has just laid out, so
  // the faces must be sorted first.
  optimiseChunks(mesh, hooks);
  // Edges store vertex indices, so the table has to wait until the last renumbering is done.
  buildEdgeTable(mesh, hooks);
  if (hooks.textureCoordinates) hooks.textureCoordinates(mesh);
}

void finishChunkEdit(Mesh& mesh, const MeshHooks& hooks) {
  compactFaces(mesh);
  removeUnusedVertices(mesh, hooks);
  // Tag 0 reallocates the derived arrays, since mirrorChunk may have appended faces beyond their
  // old sizes.
  recomputeMesh(mesh, 0, hooks);
}
