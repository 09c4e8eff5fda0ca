#include <algorithm>
#include <cmath>
#include <vector>

#include "mesh/mesh_ops.h"
#include "raster/pixel_math.h"
#include "raster/spans.h"
#include "raster/walk_depth_triangle.h"

namespace {

constexpr int kRaster = 1000;           // the private depth raster is kRaster x kRaster
constexpr float kClearDepth = 6000.1f;  // farther than anything the unit-box object reaches
constexpr float kVisibleTolerance = 1.3f;

struct Projected {
  int32_t row, column;
  float depth;
};

// Draws the faces (all, or only those turned toward the viewer) into a freshly cleared raster.
void DrawDepth(const Mesh& mesh, const std::vector<Projected>& p, const std::vector<Vec3>& normals,
               bool frontOnly, std::vector<float>& depth) {
  std::fill(depth.begin(), depth.end(), kClearDepth);
  DepthSpanTarget target;
  target.depth = depth.data();
  target.pitch = kRaster;
  target.band = {0, kRaster, 0, kRaster};
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (!faceInRange(face, mesh.vertexCount)) continue;
    if (frontOnly && !(normals[size_t(f)].z < 0.0f)) continue;
    const Projected& a = p[size_t(face.a)];
    const Projected& b = p[size_t(face.b)];
    const Projected& c = p[size_t(face.c)];
    WalkDepthTriangle({a.column, a.row, a.depth}, {b.column, b.row, b.depth},
                      {c.column, c.row, c.depth}, target, DepthSpan, uint32_t(f));
  }
}

// Whether the raster shows the face's own surface at its centroid.
bool Visible(const Face& face, const std::vector<Projected>& p, const std::vector<float>& depth) {
  const Projected& a = p[size_t(face.a)];
  const Projected& b = p[size_t(face.b)];
  const Projected& c = p[size_t(face.c)];
  const int32_t row = (a.row + b.row + c.row) / 3;
  const int32_t column = (a.column + b.column + c.column) / 3;
  if (row < 0 || row >= kRaster || column < 0 || column >= kRaster) return false;
  const float z = (a.depth + b.depth + c.depth) / 3.0f;
  const float d = depth[size_t(row) * kRaster + size_t(column)];
  return d > z - kVisibleTolerance && d <= z + kVisibleTolerance;
}

}  // namespace

void fixNormalVectors(Mesh& mesh, uint32_t randomWord) {
  clampMeshCounts(mesh);
  const int32_t faceCount = mesh.faceCount, vertexCount = mesh.vertexCount;
  if (faceCount == 0) return;
  const Mat3 rotation = rotationFromByteAngles(uint8_t(randomWord >> 8), uint8_t(randomWord),
                                               uint8_t(randomWord >> 24));
  // The face normals are taken from the geometry rather than from faceNormals, so a caller
  // that has not recomputed yet still gets the right sides.
  std::vector<Vec3> normals(static_cast<size_t>(faceCount));
  for (int32_t f = 0; f < faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (!faceInRange(face, vertexCount)) continue;
    const Vec3* v = mesh.vertices.data();
    normals[size_t(f)] = transformVector(rotation, cross(v[face.b] - v[face.a], v[face.c] - v[face.a]));
  }
  // The object fills the unit box; 490 and an offset of 500 place it in the middle of the raster.
  Mat3 scaled = rotation;
  scale3x3(scaled, 490.0f);
  std::vector<Projected> p(static_cast<size_t>(vertexCount));
  for (int32_t v = 0; v < vertexCount; ++v) {
    const Vec3 q = transformVector(scaled, mesh.vertices[size_t(v)]) + Vec3{500, 500, 500};
    p[size_t(v)] = {RoundToPixel16(q.y), RoundToPixel16(q.x), q.z};
  }

  std::vector<float> depth(size_t(kRaster) * kRaster);
  std::vector<uint8_t> seen(size_t(faceCount), 0);
  DrawDepth(mesh, p, normals, false, depth);
  for (int32_t f = 0; f < faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (faceInRange(face, vertexCount)) seen[size_t(f)] = Visible(face, p, depth);
  }
  DrawDepth(mesh, p, normals, true, depth);
  for (int32_t f = 0; f < faceCount; ++f) {
    if (!seen[size_t(f)]) continue;
    Face& face = mesh.faces[size_t(f)];
    // Seen from outside, but its own surface vanished with the back faces: it is wound inward.
    if (!Visible(face, p, depth)) std::swap(face.a, face.b);
  }
}
