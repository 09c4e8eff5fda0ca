#include <algorithm>

#include "mesh/mesh_ops.h"

namespace {

// Gives the memory back for real: clear() alone would keep the capacity.
template <class V>
void Release(V& v) {
  V().swap(v);
}

// Gives an array n zero elements. An array that already has exactly that size is cleared in
// place rather than given back and taken again (its pages are resident already); a new one is
// fresh zero pages, touched only where it is later written.
template <class T>
void AllocateZeroed(MeshArray<T>& v, size_t n) {
  if (v.size() == n) {
    std::fill(v.begin(), v.end(), T{});
    return;
  }
  Release(v);
  v = ZeroedArray<T>(n);
}

}  // namespace

void allocateMesh(Mesh& mesh, ModeTag tag) {
  const size_t faces = size_t(std::max(mesh.faceCount, 0));
  const size_t vertices = size_t(std::max(mesh.vertexCount, 0));
  if (tag == kTagAlla) {
    // The caller may still hold the old arrays elsewhere; these are simply new ones.
    mesh.vertices = ZeroedArray<Vec3>(vertices + kVertexSpare);
    mesh.faces = ZeroedArray<Face>(faces + kFaceSpare);
  }
  AllocateZeroed(mesh.faceNormals, faces + kDerivedSpare);
  AllocateZeroed(mesh.viewFaceNormals, faces + kDerivedSpare);
  AllocateZeroed(mesh.vertexNormals, vertices + kDerivedSpare);
  AllocateZeroed(mesh.viewVertices, vertices + kDerivedSpare);
  AllocateZeroed(mesh.viewVertexNormals, vertices + kDerivedSpare);
  AllocateZeroed(mesh.vertexUV, vertices + kDerivedSpare);
  AllocateZeroed(mesh.vertexUV16, vertices + kDerivedSpare);
  AllocateZeroed(mesh.edges, 3 * (faces + kDerivedSpare));
}

void releaseMesh(Mesh& mesh, ModeTag tag) {
  if (tag != kTagFrea && tag != kTagNotp) return;
  if (tag == kTagFrea) {
    Release(mesh.vertices);
    Release(mesh.faces);
  }
  Release(mesh.faceNormals);
  Release(mesh.viewFaceNormals);
  Release(mesh.vertexNormals);
  Release(mesh.viewVertices);
  Release(mesh.viewVertexNormals);
  Release(mesh.vertexUV);
  Release(mesh.vertexUV16);
  Release(mesh.edges);
  Release(mesh.chunkOfFace);
}

void clampMeshCounts(Mesh& mesh) {
  mesh.faceCount = std::clamp<int64_t>(mesh.faceCount, 0, int64_t(mesh.faces.size()));
  mesh.vertexCount = std::clamp<int64_t>(mesh.vertexCount, 0, int64_t(mesh.vertices.size()));
}
