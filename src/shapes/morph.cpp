/*
 * Draws the mesh a little further towards the tetrahedron's first triangle on each call, by a pull
 * that grows with the frame counter.
 */
#include <algorithm>

#include "mesh/mesh_ops.h"
#include "shapes/animation.h"
#include "shapes/builtin_objects.h"

void StepMorph(Mesh& mesh, AnimationState& animation) {
  const int32_t n = ++animation.frameCounter;
  const float pull = 0.00004f * float(n);
  const Vec3 t0 = kTetrahedronVertices[0], t1 = kTetrahedronVertices[1], t2 = kTetrahedronVertices[2];
  const int32_t vertices = int32_t(std::min(size_t(std::max(mesh.vertexCount, 0)), mesh.vertices.size()));
  const size_t faces = std::min(size_t(std::max(mesh.faceCount, 0)), mesh.faces.size());
  Vec3* v = mesh.vertices.data();
  for (size_t i = 0; i < faces; ++i) {
    const Face f = mesh.faces[i];
    if (!faceInRange(f, vertices)) continue;
    // Vertices move in place once per face corner, so shared ones move several times a frame. At
    // frame 100 the pull is 0.004.
    v[f.c] = v[f.c] - (v[f.c] - t0) * pull;
    v[f.b] = v[f.b] - (v[f.b] - t1) * pull;
    v[f.a] = v[f.a] - (v[f.a] - t2) * pull;
  }
}
