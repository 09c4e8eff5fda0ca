/*
 * Bursts a mesh into loose triangles that fly along their normals, spin and fall. StartShatter
 * runs once and gives each kept face three vertices of its own; StepShatter then advances one
 * frame per call, writing view positions and normals and leaving the model vertices alone. Were
 * corners still shared, one face's result would overwrite another's.
 */
#include <algorithm>
#include <cmath>

#include "mesh/mesh_ops.h"
#include "shapes/animation.h"

namespace {

// A number in [0.5, 2.5) fixed for face i, so that neighbouring faces spin about different
// axes.
float SpinFactor(int32_t i) {
  // The products wrap modulo 2^32. The result depends on i alone, so a face keeps its factor from
  // frame to frame; face 0 gets 0.5.
  uint32_t h = uint32_t(i) * 2654435761u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return 0.5f + float(h % 2000u) / 1000.0f;
}

// The rotation by `angle` about the unit axis a, for row vectors (p * R).
Mat3 AxisAngle(Vec3 a, float angle) {
  const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  return {t * a.x * a.x + c,       t * a.x * a.y + s * a.z, t * a.x * a.z - s * a.y,
          t * a.x * a.y - s * a.z, t * a.y * a.y + c,       t * a.y * a.z + s * a.x,
          t * a.x * a.z + s * a.y, t * a.y * a.z - s * a.x, t * a.z * a.z + c};
}

}  // namespace

void StartShatter(Mesh& mesh, AnimationState& animation) {
  animation.frameCounter = 0;
  clampMeshCounts(mesh);
  const int32_t faces = mesh.faceCount;
  MeshArray<Vec3> vertices = ZeroedArray<Vec3>(3 * (size_t(faces) + 100) + kVertexSpare);
  int32_t kept = 0;
  for (int32_t i = 0; i < faces; ++i) {
    // Kept faces move down in place; kept never passes i, so no unread face is overwritten. If
    // face 1 of three is skipped, face 2 lands in slot 1 with vertices 3, 4 and 5.
    Face& f = mesh.faces[size_t(i)];
    // A face that names no real vertex has nothing to copy; it stays deleted.
    if (!faceInRange(f, mesh.vertexCount)) continue;
    vertices[size_t(3 * kept)] = mesh.vertices[size_t(f.a)];
    vertices[size_t(3 * kept + 1)] = mesh.vertices[size_t(f.b)];
    vertices[size_t(3 * kept + 2)] = mesh.vertices[size_t(f.c)];
    // Tested on the old indices, because three fresh ones would differ and bring a deleted face
    // back.
    const bool deleted = f.a == f.b || f.b == f.c || f.a == f.c;
    mesh.faces[size_t(kept)] =
        deleted ? Face{3 * kept, 3 * kept, 3 * kept} : Face{3 * kept, 3 * kept + 1, 3 * kept + 2};
    ++kept;
  }
  mesh.vertices = std::move(vertices);
  mesh.faceCount = kept;
  mesh.vertexCount = 3 * kept;
}

void StepShatter(Mesh& mesh, AnimationState& animation, float zoom, float centreX, float centreY) {
  // Positions follow from the frame number, not from the last frame: at n = 100 a face has moved
  // 100 normals, fallen 28 in y and turned 4 radians.
  const int32_t n = ++animation.frameCounter;
  const float fn = float(n);
  const float fall = 0.000028f * fn * fn * fn;
  const Mat3 noTurn = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const size_t faces = std::min({size_t(std::max(mesh.faceCount, 0)), mesh.faces.size(),
                                 mesh.viewFaceNormals.size()});
  const size_t vertices = std::min({size_t(std::max(mesh.vertexCount, 0)), mesh.vertices.size(),
                                    mesh.viewVertices.size(), mesh.viewVertexNormals.size()});
  for (size_t i = 0; i < faces; ++i) {
    const Face f = mesh.faces[i];
    if (!faceInRange(f, int32_t(vertices))) continue;
    const Vec3 shift = mesh.viewFaceNormals[i] * fn + Vec3{0, fall, 0};
    const int32_t corner[3] = {f.a, f.b, f.c};
    Vec3 p[3];
    for (int k = 0; k < 3; ++k) p[k] = mesh.vertices[size_t(corner[k])] * zoom + shift;
    const Vec3 m = (p[0] + p[1] + p[2]) * 0.33333f;
    Vec3 axis = (p[0] - m) * SpinFactor(int32_t(i)) - (p[1] - m);
    normalise(axis);
    // A face without area has no plane to spin in; it only flies and falls.
    const bool spins = dot(axis, axis) > 0.5f;
    const Mat3 turn = spins ? AxisAngle(axis, 0.04f * fn) : noTurn;
    for (int k = 0; k < 3; ++k) {
      Vec3 q = transformVector(turn, p[k] - m) + m;
      q.x += centreX;
      q.y += centreY;
      mesh.viewVertices[size_t(corner[k])] = q;
      Vec3& normal = mesh.viewVertexNormals[size_t(corner[k])];
      // The angle is the total since the start, so the normal read here must be this frame's
      // unturned one.
      normal = transformVector(turn, normal);
    }
  }
}
