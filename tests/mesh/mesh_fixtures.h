// Small meshes built in code for the mesh tests.
#pragma once

#include <initializer_list>

#include "mesh/mesh.h"
#include "mesh/mesh_ops.h"

// A mesh holding exactly these vertices and faces, with derived arrays allocated for them.
inline Mesh MakeMesh(std::initializer_list<Vec3> vertices, std::initializer_list<Face> faces) {
  Mesh m;
  m.vertexCount = int32_t(vertices.size());
  m.faceCount = int32_t(faces.size());
  allocateMesh(m, kTagAlla);
  int i = 0;
  for (const Vec3& v : vertices) m.vertices[size_t(i++)] = v;
  i = 0;
  for (const Face& f : faces) m.faces[size_t(i++)] = f;
  return m;
}

// A closed tetrahedron with every face wound outward.
inline Mesh Tetrahedron() {
  return MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                  {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
}

inline bool SameFace(const Face& f, int a, int b, int c) { return f.a == a && f.b == b && f.c == c; }

// A closed octahedron with corners on the axes (+x, -x, +y, -y, +z, -z as vertices 0 to 5),
// every face wound outward; each vertex has four faces around it.
inline Mesh Octahedron() {
  return MakeMesh({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
                  {{0, 2, 4}, {1, 4, 2}, {0, 4, 3}, {1, 3, 4},
                   {0, 5, 2}, {1, 2, 5}, {0, 3, 5}, {1, 5, 3}});
}

// n triangles that share no vertex, laid out on a grid of 300 per row: n chunks.
inline Mesh SeparateTriangles(int n) {
  Mesh m;
  m.vertexCount = 3 * n;
  m.faceCount = n;
  allocateMesh(m, kTagAlla);
  for (int k = 0; k < n; ++k) {
    for (int c = 0; c < 3; ++c)
      m.vertices[size_t(3 * k + c)] = {float(k % 300) + (c == 1), float(k / 300) + (c == 2), 0};
    m.faces[size_t(k)] = {3 * k, 3 * k + 1, 3 * k + 2};
  }
  return m;
}
