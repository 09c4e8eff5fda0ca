// Meshes the benchmarks and the peer programs draw and load: a closed torus built in memory and
// the same torus written as a binary little-endian PLY file.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "mesh/mesh_ops.h"
#include "menu/workbench.h"
#include "surface/tex_coords.h"

namespace bench {

// Vertex (i, j) of a torus of `rings` x `sides`: major radius 1, minor radius 0.4.
inline Vec3 TorusVertex(int i, int j, int rings, int sides) {
  const float pi = 3.14159265f;
  const float a = 2 * pi * float(i) / float(rings);
  const float b = 2 * pi * float(j) / float(sides);
  const float r = 1.0f + 0.4f * std::cos(b);
  return {r * std::cos(a), r * std::sin(a), 0.4f * std::sin(b)};
}

// The two outward faces of quad (i, j).
inline void TorusQuad(int i, int j, int rings, int sides, Face out[2]) {
  const int32_t v00 = i * sides + j, v01 = i * sides + (j + 1) % sides;
  const int32_t v10 = ((i + 1) % rings) * sides + j;
  const int32_t v11 = ((i + 1) % rings) * sides + (j + 1) % sides;
  out[0] = {v00, v10, v11};
  out[1] = {v00, v11, v01};
}

// A torus of rings x sides quads (2 x rings x sides faces) as the workbench's object, through
// the mesh core's recompute so normals, chunks, edges and texture coordinates are the program's
// own.
inline void BuildTorus(Workbench& wb, int rings, int sides) {
  Mesh& m = wb.mesh;
  releaseMesh(m, kTagFrea);
  m.vertexCount = rings * sides;
  m.faceCount = 2 * rings * sides;
  allocateMesh(m, kTagAlla);
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sides; ++j) m.vertices[size_t(i * sides + j)] = TorusVertex(i, j, rings, sides);
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sides; ++j) TorusQuad(i, j, rings, sides, &m.faces[size_t(2 * (i * sides + j))]);
  MeshHooks hooks;
  hooks.textureCoordinates = TexCoordHook(wb.pictures, wb.menu[ItemTextureMapping]);
  recomputeMesh(m, kTagFirs, hooks);
}

// Writes the torus as a binary PLY (float x y z; uchar-counted int lists). False on a write
// error.
inline bool WriteTorusPly(const char* path, int rings, int sides) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const long long vertices = 1LL * rings * sides, faces = 2 * vertices;
  std::fprintf(f,
               "ply\nformat binary_little_endian 1.0\nelement vertex %lld\n"
               "property float x\nproperty float y\nproperty float z\nelement face %lld\n"
               "property list uchar int vertex_indices\nend_header\n",
               vertices, faces);
  // All vertices, then all faces, a ring at a time.
  std::vector<uint8_t> buffer;
  for (int i = 0; i < rings; ++i) {
    buffer.clear();
    for (int j = 0; j < sides; ++j) {
      const Vec3 v = TorusVertex(i, j, rings, sides);
      const auto* p = reinterpret_cast<const uint8_t*>(&v);
      buffer.insert(buffer.end(), p, p + 12);
    }
    std::fwrite(buffer.data(), 1, buffer.size(), f);
  }
  for (int i = 0; i < rings; ++i) {
    buffer.clear();
    for (int j = 0; j < sides; ++j) {
      Face quad[2];
      TorusQuad(i, j, rings, sides, quad);
      for (const Face& q : quad) {
        buffer.push_back(3);
        const auto* p = reinterpret_cast<const uint8_t*>(&q);
        buffer.insert(buffer.end(), p, p + 12);
      }
    }
    std::fwrite(buffer.data(), 1, buffer.size(), f);
  }
  return std::fclose(f) == 0;
}

// Rings and sides of the tori the benchmarks use: 100k, 1M and 10M faces.
struct TorusSize {
  const char* name;
  int rings, sides;
};
inline constexpr TorusSize kTorusSizes[] = {
    {"100k", 250, 200}, {"1M", 1000, 500}, {"10M", 2500, 2000}};

}  // namespace bench
