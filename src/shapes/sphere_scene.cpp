#include <cmath>

#include "mesh/mesh_ops.h"
#include "shapes/builtin_objects.h"
#include "surface/random.h"

namespace {

constexpr float kStep = 0.002f;

}  // namespace

void StartSpheres(SphereScene& scene, uint32_t& seed) {
  for (Vec3& v : scene.velocity)
    for (float* c : {&v.x, &v.y, &v.z}) *c = float(NextRandom(seed, 0, 1024) - 512) / 512.0f;
  for (int k = 0; k < 4; ++k) {
    scene.position[k].x = float(k) / 10.0f;
    scene.position[k].y = 0;
  }
}

void StepSpheres(SphereScene& scene, float r) {
  for (int b = 0; b < 4; ++b) scene.position[b] = scene.position[b] + scene.velocity[b] * kStep;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (j == i) continue;
      const Vec3 d = scene.position[j] - scene.position[i];
      const float distance = std::sqrt(dot(d, d));
      // Coinciding bodies have no direction to reflect about.
      if (!(distance < 2 * r) || distance == 0) continue;
      const Vec3 n = d * (1.0f / distance);
      Vec3& v = scene.velocity[i];
      v = v - n * (2 * dot(v, n));
      // One step along the new velocity from where the body is, so it leaves the other body.
      scene.position[i] = scene.position[i] + v * kStep;
    }
  }
}

void BuildSpheresMesh(const SphereScene& scene, Mesh& mesh) {
  for (int b = 0; b < 4; ++b)
    for (int k = 0; k < 4; ++k) {
      mesh.vertices[size_t(4 * b + k)] = kTetrahedronVertices[k] * 0.15f + scene.position[b];
      const Face& f = kTetrahedronFaces[k];
      mesh.faces[size_t(4 * b + k)] = {f.a + 4 * b, f.b + 4 * b, f.c + 4 * b};
    }
}

void StartSphereScene(SphereScene& scene, Mesh& mesh, uint32_t& seed, const MeshHooks& hooks) {
  releaseMesh(mesh, kTagFrea);
  mesh.vertexCount = 16;
  mesh.faceCount = 16;
  allocateMesh(mesh, kTagAlla);
  StartSpheres(scene, seed);
  BuildSpheresMesh(scene, mesh);
  recomputeMesh(mesh, 0, hooks);
}

void StepSphereScene(SphereScene& scene, Mesh& mesh) {
  // A later command may have replaced the mesh; only a mesh with room for the bodies is drawn.
  if (mesh.vertices.size() < 16 || mesh.faces.size() < 16) return;
  StepSpheres(scene, 0.01f);
  BuildSpheresMesh(scene, mesh);
}
