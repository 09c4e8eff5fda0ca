/*
 * Doubles the object by appending a copy shifted along x, with the originals first and the copies
 * after them in both the vertex and the face array.
 */
#include <algorithm>

#include "mesh/tessellate_ops.h"

void makeSeries(Mesh& mesh, float offset) {
  clampMeshCounts(mesh);
  const int32_t vertexCount = mesh.vertexCount, faceCount = mesh.faceCount;
  MeshArray<Vec3> vertices(2 * size_t(vertexCount) + 83, Vec3{});
  MeshArray<Face> faces(2 * size_t(faceCount) + 83, Face{-1, -1, -1});
  for (int32_t v = 0; v < vertexCount; ++v) {
    const Vec3 p = mesh.vertices[size_t(v)];
    vertices[size_t(v)] = p;
    vertices[size_t(vertexCount + v)] = {p.x + offset, p.y, p.z};
  }
  // Copied faces refer to the copied vertices: with 4 vertices, face (0, 1, 2) gets the copy (4,
  // 5, 6).
  for (int32_t f = 0; f < faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    faces[size_t(f)] = face;
    // A face already out of range stays out of range in the copy: it is deleted in both.
    faces[size_t(faceCount + f)] = faceInRange(face, vertexCount)
                                       ? Face{face.a + vertexCount, face.b + vertexCount,
                                              face.c + vertexCount}
                                       : Face{-1, -1, -1};
  }
  // Both loops read the old arrays, so the swap has to wait until here. Data derived from them,
  // such as face normals and edges, is not extended.
  mesh.vertices.swap(vertices);
  mesh.faces.swap(faces);
  mesh.vertexCount = 2 * vertexCount;
  mesh.faceCount = 2 * faceCount;
}
