/*
 * Samples view directions, projects the mesh for one of them and rasterises its faces with a span
 * supplied by the caller. The directions are split into four groups, which are also the unit of
 * work handed to threads. For each direction the corners must be projected before the faces are
 * drawn, since drawing reads the projected corners and not the vertices.
 */
#include "mesh/visibility_raster.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_ops.h"
#include "raster/pixel_math.h"
#include "base/job_runner.h"

constexpr int kVisibilityGroups = 4;

// step must be positive, or the loops do not end. With step 64 the angle 256 wraps to 0, leaving
// 16 pitch and yaw pairs per roll; group 0 gets rolls 0, 64 and 128 (48 directions), group 1 adds
// only 192 (16), and groups 2 and 3 stay empty.
std::vector<std::vector<ByteDirection>> VisibilityDirectionGroups(int step) {
  std::vector<std::vector<ByteDirection>> groups(kVisibilityGroups);
  std::vector<bool> taken(size_t(1) << 24, false);
  for (int j = 0; j < kVisibilityGroups; ++j)
    for (int k = 0; k < 3; ++k)
      for (int pitch = 0; pitch <= 256; pitch += step)
        for (int yaw = 0; yaw <= 256; yaw += step) {
          const ByteDirection d{uint8_t(yaw), uint8_t(pitch), uint8_t(64 * j + k * step)};
          const size_t key = size_t(d.roll) << 16 | size_t(d.pitch) << 8 | d.yaw;
          if (taken[key]) continue;
          taken[key] = true;
          groups[size_t(j)].push_back(d);
        }
  return groups;
}

int VisibilityThreads(int jobs) { return std::clamp(jobs, 1, kVisibilityGroups); }

// With jobs = 3, slot 0 takes groups 0 and 3, slot 1 group 1 and slot 2 group 2. Zero or negative
// jobs count as one.
int RunVisibilityGroups(int jobs, const std::function<void(int group, int slot)>& work) {
  const int threads = VisibilityThreads(jobs);
  RunJob(
      [&](uint32_t part) {
        const int slot = int(part);
        for (int group = slot; group < kVisibilityGroups; group += threads) work(group, slot);
      },
      threads, 0);
  return threads;
}

int32_t VisibleVertexCount(const Mesh& mesh) {
  return std::clamp(mesh.vertexCount, 0, int32_t(mesh.vertices.size()));
}
int32_t VisibleFaceCount(const Mesh& mesh) {
  return std::clamp(mesh.faceCount, 0, int32_t(mesh.faces.size()));
}

// For side 1000 a turned coordinate of -1 lands at 10 and +1 at 990. The two scaling orders can
// differ in float rounding, and so in the pixel chosen.
void ProjectForVisibility(const Mesh& mesh, ByteDirection d, bool scaleRotation, int side,
                          std::vector<DepthCorner>& out) {
  const float kScale = float(side) * 0.49f, kOffset = float(side) * 0.5f;
  Mat3 rotation = rotationFromByteAngles(d.yaw, d.pitch, d.roll);
  if (scaleRotation) scale3x3(rotation, kScale);
  const float after = scaleRotation ? 1.0f : kScale;
  out.resize(size_t(VisibleVertexCount(mesh)));
  for (size_t v = 0; v < out.size(); ++v) {
    const Vec3 p = transformVector(rotation, mesh.vertices[v]);
    out[v] = {RoundToPixel16(p.x * after + kOffset), RoundToPixel16(p.y * after + kOffset),
              p.z * after + kOffset};
  }
}

void DrawVisibilityFaces(const Mesh& mesh, const std::vector<DepthCorner>& corners,
                         const DepthSpanTarget& target, DepthSpanFn span, int32_t chunk) {
  const int32_t vertexCount = std::min(mesh.vertexCount, int32_t(corners.size()));
  const bool oneChunk = chunk >= 0;
  const int32_t faceCount = VisibleFaceCount(mesh);
  if (oneChunk && mesh.chunkOfFace.size() < size_t(faceCount)) return;
  for (int32_t f = 0; f < faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (!faceUsable(face, vertexCount)) continue;
    if (oneChunk && int32_t(mesh.chunkOfFace[size_t(f)]) != chunk) continue;
    // Testing z is enough to catch a NaN or infinity in any coordinate of the vertex, as all three
    // enter the turned z.
    const DepthCorner& a = corners[size_t(face.a)];
    const DepthCorner& b = corners[size_t(face.b)];
    const DepthCorner& c = corners[size_t(face.c)];
    // A corner at a non-finite position has no place on the raster.
    if (!std::isfinite(a.z) || !std::isfinite(b.z) || !std::isfinite(c.z)) continue;
    // The value is the index in mesh.faces, not a count of drawn faces, so skipped faces leave
    // gaps.
    WalkDepthTriangle(a, b, c, target, span, uint32_t(f));
  }
}
