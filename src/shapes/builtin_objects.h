// The built-in objects: the heart, the tetrahedron and the scene of four small moving bodies.
// Builders replace the vertices and faces of the mesh; the caller recomputes afterwards.
#pragma once

#include <cstdint>

#include "mesh/mesh.h"
#include "shapes/curves.h"

// The tetrahedron's table, also the shape of the sphere scene's bodies.
constexpr Vec3 kTetrahedronVertices[4] = {{-1, -1, 1}, {1, -1, 1}, {0, 1, 0}, {0, -1, -1}};
constexpr Face kTetrahedronFaces[4] = {{0, 1, 2}, {2, 3, 0}, {2, 1, 3}, {1, 0, 3}};

// The tetrahedron: 4 vertices in [-1, 1] on every axis and 4 faces.
void BuildTetrahedron(Mesh& mesh);

// The heart: a jittered ring sampled as a B-spline and swept into a thin pipe (or a wall when
// `wall` is set), bent into a heart shape, randomly bumped, with the heart-and-cross emblem
// appended. Every heart differs, since the jitter and the bumps draw from `seed`. Uses the
// control list and curve buffer of `spline`.
void BuildHeart(Mesh& mesh, SplineState& spline, uint32_t& seed, bool wall);

// The four bodies of the "make spheres animation" scene.
struct SphereScene {
  Vec3 position[4] = {};
  Vec3 velocity[4] = {};
};

// New random velocities in [-1, 1) and positions (k / 10, 0, z) with z kept from before.
void StartSpheres(SphereScene& scene, uint32_t& seed);
// Moves every body by 0.002 x its velocity and reflects bodies closer than 2r to another.
void StepSpheres(SphereScene& scene, float r);
// Writes the bodies as four small tetrahedra into vertices and faces 0 to 15.
void BuildSpheresMesh(const SphereScene& scene, Mesh& mesh);

// "make spheres animation" on: a 16-vertex, 16-face mesh of the started scene, recomputed.
void StartSphereScene(SphereScene& scene, Mesh& mesh, uint32_t& seed, const MeshHooks& hooks);
// The per-frame step while the scene runs: StepSpheres (r = 0.01), then BuildSpheresMesh.
void StepSphereScene(SphereScene& scene, Mesh& mesh);
