/*
 * Keeps only the faces that can be seen from outside, found by drawing the object from many
 * directions and noting which face owns each pixel at the end. Threads draw groups of directions
 * into their own scratch, the marks are then merged, and the marked faces are copied in their old
 * order. A face that wins no pixel in any drawing is dropped, so the raster size affects how small
 * a visible face may be and still survive.
 */
#include <algorithm>
#include <vector>

#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"
#include "mesh/visibility_raster.h"
#include "raster/spans.h"

namespace {

constexpr float kEmptyDepth = 60000.1f;
constexpr int kDirectionStep = 32;

// One thread's raster and marks; reused for every direction the thread draws.
struct FaceVisibilityScratch {
  std::vector<float> depth;
  std::vector<uint32_t> faceOfPixel;
  std::vector<DepthCorner> corners;
  std::vector<uint8_t> seen;  // one byte per face
};

// Draws the object from one direction and marks every face that owns a pixel afterwards.
void MarkSeenFaces(const Mesh& mesh, ByteDirection d, int side, FaceVisibilityScratch& s) {
  // Pixels that no face covers keep this value; it exceeds any possible faceCount, so the loop
  // below skips them without a separate test.
  constexpr uint32_t kNone = 0xFFFFFFFFu;
  ProjectForVisibility(mesh, d, false, side, s.corners);
  std::fill(s.depth.begin(), s.depth.end(), kEmptyDepth);
  std::fill(s.faceOfPixel.begin(), s.faceOfPixel.end(), kNone);
  DepthSpanTarget target;
  target.depth = s.depth.data();
  target.values = s.faceOfPixel.data();
  target.pitch = side;
  target.band = {0, side, 0, side};
  DrawVisibilityFaces(mesh, s.corners, target, ValueSpan, -1);
  const uint32_t faceCount = uint32_t(mesh.faceCount);
  for (const uint32_t f : s.faceOfPixel)
    if (f < faceCount) s.seen[f] = 1;
}

}  // namespace

int32_t removeInsideFaces(Mesh& mesh, int jobs, const MeshHooks& hooks, int raster) {
  ShowMeshProgress(hooks, "Remove inside faces..");
  clampMeshCounts(mesh);
  const int32_t faceCount = mesh.faceCount;
  if (faceCount == 0 || raster < 1) return 0;

  const auto groups = VisibilityDirectionGroups(kDirectionStep);
  std::vector<FaceVisibilityScratch> scratch(size_t(VisibilityThreads(jobs)));
  for (FaceVisibilityScratch& s : scratch) {
    // Depth and face index take 4 bytes each, so a raster of 1000 costs 8 MB per scratch.
    s.depth.resize(size_t(raster) * size_t(raster));
    s.faceOfPixel.resize(size_t(raster) * size_t(raster));
    s.seen.assign(size_t(faceCount), 0);
  }
  // The slot chooses the scratch, so groups running in different slots write separate buffers and
  // marks.
  RunVisibilityGroups(jobs, [&](int group, int slot) {
    for (const ByteDirection& d : groups[size_t(group)]) MarkSeenFaces(mesh, d, raster, scratch[size_t(slot)]);
  });

  // Merging by OR makes the result independent of which thread drew which direction.
  std::vector<uint8_t> seen(size_t(faceCount), 0);
  for (const FaceVisibilityScratch& s : scratch)
    for (size_t f = 0; f < seen.size(); ++f) seen[f] |= s.seen[f];
  scratch.clear();

  const int32_t kept = int32_t(std::count(seen.begin(), seen.end(), uint8_t(1)));
  // Nothing seen at all means nothing could be drawn (no usable faces): better to keep them.
  if (kept == 0 || kept == faceCount) return 0;
  MeshArray<Face> faces;
  faces.reserve(size_t(kept) + 85);
  for (int32_t f = 0; f < faceCount; ++f)
    if (seen[size_t(f)]) faces.push_back(mesh.faces[size_t(f)]);
  faces.resize(size_t(kept) + 85, Face{-1, -1, -1});
  mesh.faces.swap(faces);
  mesh.faceCount = kept;
  return faceCount - kept;
}
