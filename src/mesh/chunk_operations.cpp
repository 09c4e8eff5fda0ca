/*
 * Changes the faces of one chunk, or one single face. Deleting and inverting share one face walker
 * and edit the face array in place, so face indices stay valid. Mirroring instead builds larger
 * vertex and face arrays and swaps them in at the end. It takes its positions from the view
 * vertices and the face run from the chunk records, so both must match the current faces.
 */
#include <algorithm>

#include "mesh/mesh_ops.h"

namespace {

template <class Op>
void ForFacesOfChunk(Mesh& mesh, int32_t chunk, Op op) {
  // The counts are clamped first because op writes through them into the face array.
  clampMeshCounts(mesh);
  const int32_t n = std::min<int32_t>(mesh.faceCount, int32_t(mesh.chunkOfFace.size()));
  if (mesh.chunkCount <= 1 && chunk == 0) {
    // One chunk: every face belongs to it, whatever chunkOfFace holds.
    for (int32_t f = 0; f < mesh.faceCount; ++f) op(mesh.faces[size_t(f)]);
    return;
  }
  // n keeps the scan inside chunkOfFace when that is shorter than the face list.
  for (int32_t f = 0; f < n; ++f)
    if (mesh.chunkOfFace[size_t(f)] == chunk) op(mesh.faces[size_t(f)]);
}

}  // namespace

void deleteChunk(Mesh& mesh, int32_t chunk) {
  ForFacesOfChunk(mesh, chunk, [](Face& f) { f = {0, 0, 0}; });
}

void invertChunk(Mesh& mesh, int32_t chunk) {
  // Exchanging two corners reverses the winding: (4, 7, 9) becomes (7, 4, 9). A second call
  // restores it.
  ForFacesOfChunk(mesh, chunk, [](Face& f) { std::swap(f.a, f.b); });
}

void removeFace(Mesh& mesh, int32_t face) {
  if (face < 0 || face >= mesh.faceCount || size_t(face) >= mesh.faces.size()) return;
  // Two equal corners are enough to leave the face without area: (5, 7, 9) becomes (0, 0, 9).
  mesh.faces[size_t(face)].a = 0;
  mesh.faces[size_t(face)].b = 0;
}

void mirrorChunk(Mesh& mesh, int32_t chunk, const Mat3& viewRotation, float zoom, float centreX,
                 float centreY) {
  clampMeshCounts(mesh);
  if (chunk < 0 || chunk >= mesh.chunkCount) return;
  const int32_t vertexCount = mesh.vertexCount, faceCount = mesh.faceCount;
  if (mesh.viewVertices.size() < size_t(vertexCount)) return;
  int32_t first = 0, n = faceCount;
  if (mesh.chunkCount > 1) {
    if (mesh.chunks.size() <= size_t(chunk)) return;
    first = mesh.chunks[size_t(chunk)].faceStart;
    n = mesh.chunks[size_t(chunk)].faceCount;
    // Compared by subtraction, since first + n could overflow.
    if (first < 0 || n < 0 || first > faceCount - n) return;
  }

  // The chunk's distinct vertices, ascending; the k-th gets the mirrored copy vertexCount + k.
  std::vector<int32_t> distinct;
  distinct.reserve(3 * size_t(n));
  for (int32_t f = first; f < first + n; ++f) {
    const Face& face = mesh.faces[size_t(f)];
    if (!faceInRange(face, vertexCount)) continue;
    distinct.insert(distinct.end(), {face.a, face.b, face.c});
  }
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  const int32_t d = int32_t(distinct.size());

  // Work in view space around the view centre, where mirroring is negating x.
  MeshArray<Vec3> vertices = ZeroedArray<Vec3>(size_t(vertexCount) + size_t(d) + 1 + kVertexSpare);
  // With the centre at x = 100, a point at 130 becomes 30 and its copy -30.
  for (int32_t v = 0; v < vertexCount; ++v) {
    const Vec3 p = mesh.viewVertices[size_t(v)];
    vertices[size_t(v)] = {p.x - centreX, p.y - centreY, p.z};
  }
  for (int32_t k = 0; k < d; ++k) {
    const Vec3 p = vertices[size_t(distinct[size_t(k)])];
    vertices[size_t(vertexCount + k)] = {-p.x, p.y, p.z};
  }
  // With 10 vertices and distinct = {2, 5, 7}, vertex 5 has its copy at 11. The search needs v to
  // be in the list, which the same faceInRange test in both face loops ensures.
  auto copyOf = [&](int32_t v) {
    return vertexCount + int32_t(std::lower_bound(distinct.begin(), distinct.end(), v) - distinct.begin());
  };
  MeshArray<Face> faces = ZeroedArray<Face>(size_t(faceCount) + size_t(n) + kFaceSpare);
  std::copy(mesh.faces.begin(), mesh.faces.begin() + faceCount, faces.begin());
  int32_t added = 0;
  for (int32_t f = first; f < first + n; ++f) {
    const Face& face = mesh.faces[size_t(f)];
    if (!faceInRange(face, vertexCount)) continue;
    faces[size_t(faceCount + added++)] = {copyOf(face.a), copyOf(face.b), copyOf(face.c)};
  }
  // Back to object space (scaled by 1 / zoom, which the following recompute removes); the extra
  // last vertex stays at the origin, used by no face.
  const int32_t total = vertexCount + d + 1;
  transformVectors(inverseViewRotation(viewRotation, zoom * zoom > 0 ? zoom : 1.0f), vertices.data(),
                   vertices.data(), total);
  // Only vertices, faces and their counts are replaced. View vertices and chunk data still
  // describe the object before mirroring.
  mesh.vertices.swap(vertices);
  mesh.faces.swap(faces);
  mesh.vertexCount = total;
  mesh.faceCount = faceCount + added;
}
