// A small workbench for the renderer tests: a view of a chosen size with its buffers allocated,
// and hand-built meshes with their per-frame arrays sized as the mesh code would leave them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/layout.h"
#include "render/render_frame.h"
#include "menu/workbench.h"
#include "menu/surface_commands.h"
#include "menu/frame_settings.h"

inline void SizeView(Workbench& wb, int width, int height) {
  wb.layout.viewWidth = width;
  wb.layout.viewHeight = height;
  wb.layout.viewCentreX = width / 2;
  wb.layout.viewCentreY = height / 2;
  AllocateViewBuffers(wb.view, wb.layout);
  wb.viewState.zoom = float(height / 2);
}

// The start-up maps and lights, built once for all frames of a test program.
inline const Workbench& StartUpPictures() {
  static const Workbench* built = [] {
    auto* wb = new Workbench;
    SetUpLightsAndPictures(*wb);
    return wb;
  }();
  return *built;
}

// A view of w x h with the start-up maps and lights, for whole frames.
struct Frame {
  Workbench wb;
  explicit Frame(int w = 96, int h = 64) {
    SizeView(wb, w, h);
    wb.pictures = StartUpPictures().pictures;
    wb.lights = StartUpPictures().lights;
  }
  size_t Pixels() const { return size_t(wb.layout.viewWidth) * size_t(wb.layout.viewHeight); }
  size_t Count(uint32_t colour) const {
    return size_t(std::count(wb.view.viewBuffer.begin(),
                             wb.view.viewBuffer.begin() + ptrdiff_t(Pixels()), colour));
  }
  std::vector<uint32_t> View() const {
    return {wb.view.viewBuffer.begin(), wb.view.viewBuffer.begin() + ptrdiff_t(Pixels())};
  }
  uint32_t At(int x, int y) const {
    return wb.view.viewBuffer[size_t(y) * size_t(wb.layout.viewWidth) + size_t(x)];
  }
  void Draw(int mode) {
    wb.menu[ItemDisplayingModel] = uint8_t(mode);
    RenderFrame(FrameStateOf(wb));
  }
};

// Installs vertices and faces and sizes every derived array; normals are filled by the caller
// or by SetNormalsFromGeometry.
inline void SetMesh(Mesh& m, const std::vector<Vec3>& vertices, const std::vector<Face>& faces) {
  m.vertexCount = int32_t(vertices.size());
  m.faceCount = int32_t(faces.size());
  m.vertices.assign(vertices.begin(), vertices.end());
  m.vertices.resize(vertices.size() + 4);
  m.faces.assign(faces.begin(), faces.end());
  m.faces.resize(faces.size() + 4);
  m.faceNormals.assign(faces.size() + 4, Vec3{0, 0, -1});
  m.viewFaceNormals.assign(faces.size() + 4, Vec3{0, 0, 0});
  m.vertexNormals.assign(vertices.size() + 4, Vec3{0, 0, -1});
  m.viewVertices.assign(vertices.size() + 4, Vec3{0, 0, 0});
  m.viewVertexNormals.assign(vertices.size() + 4, Vec3{0, 0, 0});
  m.vertexUV.assign(vertices.size() + 4, TexCoord{0, 0});
  m.vertexUV16.assign(vertices.size() + 4, TexCoord16{0, 0});
  m.chunkOfFace.assign(faces.size() + 4, 0);
  m.chunkCount = faces.empty() ? 0 : 1;
}

inline Vec3 Unit(Vec3 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0 ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{0, 0, 0};
}

// Face normals from the corner order ((b - a) x (c - a)) and vertex normals as the unit sum of
// the face normals around each vertex.
inline void SetNormalsFromGeometry(Mesh& m) {
  std::vector<Vec3> sum(size_t(m.vertexCount), Vec3{0, 0, 0});
  for (int32_t f = 0; f < m.faceCount; ++f) {
    const Face& face = m.faces[size_t(f)];
    const Vec3 a = m.vertices[size_t(face.a)], b = m.vertices[size_t(face.b)],
               c = m.vertices[size_t(face.c)];
    const Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    const Vec3 n = Unit({u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x});
    m.faceNormals[size_t(f)] = n;
    for (int32_t i : {face.a, face.b, face.c}) {
      sum[size_t(i)].x += n.x;
      sum[size_t(i)].y += n.y;
      sum[size_t(i)].z += n.z;
    }
  }
  for (int32_t i = 0; i < m.vertexCount; ++i) m.vertexNormals[size_t(i)] = Unit(sum[size_t(i)]);
}

// Unique edges of the faces, smaller index first, in first-seen order.
inline void SetEdgesFromFaces(Mesh& m) {
  m.edges.clear();
  for (int32_t f = 0; f < m.faceCount; ++f) {
    const Face& face = m.faces[size_t(f)];
    const int32_t c[3] = {face.a, face.b, face.c};
    for (int k = 0; k < 3; ++k) {
      Edge e{std::min(c[k], c[(k + 1) % 3]), std::max(c[k], c[(k + 1) % 3])};
      bool seen = false;
      for (const Edge& o : m.edges) seen = seen || (o.a == e.a && o.b == e.b);
      if (!seen) m.edges.push_back(e);
    }
  }
  m.edgeCount = int32_t(m.edges.size());
  m.borderEdgeBits.assign(m.edges.size() / 8 + 1, 0);
}

// A closed octahedron in the unit box with outward faces and planar texture coordinates.
inline void SetOctahedron(Mesh& m) {
  SetMesh(m, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
          {{0, 4, 2}, {2, 4, 1}, {1, 4, 3}, {3, 4, 0}, {2, 5, 0}, {1, 5, 2}, {3, 5, 1}, {0, 5, 3}});
  SetNormalsFromGeometry(m);
  SetEdgesFromFaces(m);
  for (int32_t i = 0; i < m.vertexCount; ++i) {
    const Vec3 p = m.vertices[size_t(i)];
    m.vertexUV[size_t(i)] = {p.x * 127.5f + 256.0f, p.y * 127.5f + 256.0f};
  }
}

// A fixed scramble of a face list (Fisher-Yates driven by a linear congruential generator), so
// frames are drawn in an order no builder produces by itself.
inline void ShuffleFaces(std::vector<Face>& faces, uint32_t seed) {
  for (size_t k = faces.size() - 1; k > 0 && k < faces.size(); --k) {
    seed = seed * 1664525u + 1013904223u;
    std::swap(faces[k], faces[size_t(seed >> 8) % (k + 1)]);
  }
}

// FNV-1a over the bytes of n pixels: a whole picture pinned in one number.
inline uint64_t Fnv1a(const uint32_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i)
    for (int k = 0; k < 32; k += 8) h = (h ^ ((p[i] >> k) & 255)) * 1099511628211ull;
  return h;
}

// A recognisable pattern for a picture buffer: every texel differs from its neighbours.
inline void FillPattern(std::vector<uint32_t>& buffer) {
  for (size_t i = 0; i < buffer.size(); ++i)
    buffer[i] = uint32_t((i * 2654435761u) & 0x00FFFFFF) | 0x10101;
}
