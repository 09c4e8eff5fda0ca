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
