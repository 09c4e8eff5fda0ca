/*
 * Fills the mesh with a four-vertex, four-face solid from constant tables, allocating while the
 * counts stand at 4000.
 */
#include "mesh/mesh_ops.h"
#include "shapes/builtin_objects.h"

void BuildTetrahedron(Mesh& mesh) {
  releaseMesh(mesh, kTagFrea);
  mesh.vertexCount = 4000;
  mesh.faceCount = 4000;
  allocateMesh(mesh, kTagAlla);
  for (int i = 0; i < 4; ++i) {
    mesh.vertices[size_t(i)] = kTetrahedronVertices[i];
    mesh.faces[size_t(i)] = kTetrahedronFaces[i];
  }
  mesh.vertexCount = 4;
  mesh.faceCount = 4;
}
