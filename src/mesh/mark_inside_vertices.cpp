#include <algorithm>
#include <bit>
#include <vector>

#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"
#include "mesh/visibility_raster.h"
#include "raster/spans.h"

namespace {

constexpr float kEmptyDepth = 6000.1f;
constexpr float kDepthTolerance = 0.0001f;
constexpr int kDirectionStep = 24;

// One thread's raster and marks; reused for every direction the thread draws.
struct VertexVisibilityScratch {
  std::vector<float> depth;
  std::vector<DepthCorner> corners;
  std::vector<uint8_t> seen;  // one bit per vertex
};

// What the raster says about one vertex: whether it lies outside the raster, on an empty
// pixel, in front of what was drawn there or on it.
enum class Sight { Outside, Empty, InFront, OnSurface, Behind };

Sight Look(const DepthCorner& p, const std::vector<float>& depth, int side) {
  if (p.x < 0 || p.x >= side || p.y < 0 || p.y >= side) return Sight::Outside;
  const float d = depth[size_t(p.y) * size_t(side) + size_t(p.x)];
  if (d == kEmptyDepth) return Sight::Empty;
  if (p.z <= d - kDepthTolerance) return Sight::InFront;
  if (p.z <= d + kDepthTolerance) return Sight::OnSurface;
  return Sight::Behind;
}

// Draws the faces (all, or one chunk's) from one direction and sets the seen bit of every
// vertex the picture shows. A vertex of the drawn faces is seen where the raster holds its own
// surface; in chunk mode any other vertex is seen wherever the chunk does not hide it.
void MarkSeenVertices(const Mesh& mesh, int32_t chunk, const std::vector<uint8_t>& ownVertex,
                      ByteDirection d, int side, VertexVisibilityScratch& s) {
  ProjectForVisibility(mesh, d, true, side, s.corners);
  std::fill(s.depth.begin(), s.depth.end(), kEmptyDepth);
  DepthSpanTarget target;
  target.depth = s.depth.data();
  target.pitch = side;
  target.band = {0, side, 0, side};
  DrawVisibilityFaces(mesh, s.corners, target, DepthSpan, chunk);
  for (size_t v = 0; v < s.corners.size(); ++v) {
    const Sight sight = Look(s.corners[v], s.depth, side);
    const bool own = chunk < 0 || ownVertex[v];
    const bool seen = sight == Sight::Outside || sight == Sight::Empty ||
                      sight == Sight::OnSurface || (!own && sight == Sight::InFront);
    if (seen) SetBit(s.seen, v);
  }
}

// One byte per vertex: 1 when a face of the chunk uses it. Chunks are vertex-connected, so
// these are exactly the vertices of the chunk's run once the chunks are optimised.
std::vector<uint8_t> VerticesOfChunk(const Mesh& mesh, int32_t chunk) {
  const int32_t vertexCount = VisibleVertexCount(mesh);
  std::vector<uint8_t> own(size_t(vertexCount), 0);
  for (int32_t f = 0; f < VisibleFaceCount(mesh); ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (mesh.chunkOfFace[size_t(f)] != chunk || !faceInRange(face, vertexCount)) continue;
    own[size_t(face.a)] = own[size_t(face.b)] = own[size_t(face.c)] = 1;
  }
  return own;
}

}  // namespace

InsideVertexMarks markInsideVertices(const Mesh& mesh, int32_t chunk, int jobs,
                                     const MeshHooks& hooks, int raster) {
  ShowMeshProgress(hooks, "Mark inside vertices..");
  InsideVertexMarks marks;
  const int32_t vertexCount = VisibleVertexCount(mesh), faceCount = VisibleFaceCount(mesh);
  if (raster < 1) return marks;
  if (chunk != kWholeObject &&
      (chunk < 0 || chunk >= std::max(mesh.chunkCount, 1) ||
       mesh.chunkOfFace.size() < size_t(faceCount)))
    return marks;
  const size_t bytes = size_t(vertexCount) / 8 + 16;
  const std::vector<uint8_t> own =
      chunk == kWholeObject ? std::vector<uint8_t>{} : VerticesOfChunk(mesh, chunk);

  const auto groups = VisibilityDirectionGroups(kDirectionStep);
  std::vector<VertexVisibilityScratch> scratch(size_t(VisibilityThreads(jobs)));
  for (VertexVisibilityScratch& s : scratch) {
    s.depth.resize(size_t(raster) * size_t(raster));
    s.seen.assign(bytes, 0);
  }
  RunVisibilityGroups(jobs, [&](int group, int slot) {
    for (const ByteDirection& d : groups[size_t(group)])
      MarkSeenVertices(mesh, chunk, own, d, raster, scratch[size_t(slot)]);
  });

  std::vector<uint8_t> seen(bytes, 0);
  for (const VertexVisibilityScratch& s : scratch)
    for (size_t i = 0; i < bytes; ++i) seen[i] |= s.seen[i];
  scratch.clear();

  // Whole object: the bit says "seen". Chunk mode: every bit starts set and seeing clears it.
  marks.bits.assign(bytes, 0);
  for (int32_t v = 0; v < vertexCount; ++v)
    if (TestBit(seen, size_t(v)) == (chunk == kWholeObject)) SetBit(marks.bits, size_t(v));
  int32_t set = 0;
  for (const uint8_t byte : marks.bits) set += std::popcount(byte);
  marks.count = vertexCount - set;
  return marks;
}

void installInsideVertexMarks(Mesh& mesh, InsideVertexMarks&& marks, int32_t chunk) {
  mesh.insideVertexBits = std::move(marks.bits);
  mesh.insideVertexCount = marks.count;
  mesh.insideVertexChunk = chunk;
  mesh.hasInsideVertexBits = true;
}

void releaseInsideVertexMarks(Mesh& mesh) {
  std::vector<uint8_t>().swap(mesh.insideVertexBits);
  mesh.hasInsideVertexBits = false;
  mesh.insideVertexCount = 0;
}

namespace {

bool MarksCoverVertices(const Mesh& mesh) {
  return mesh.hasInsideVertexBits &&
         mesh.insideVertexBits.size() * 8 >= size_t(std::max(mesh.vertexCount, 0));
}

}  // namespace

bool hasWholeObjectInsideMarks(const Mesh& mesh) {
  return MarksCoverVertices(mesh) && mesh.insideVertexChunk == kWholeObject;
}

bool hasChunkInsideMarks(const Mesh& mesh) {
  return MarksCoverVertices(mesh) && mesh.insideVertexChunk != kWholeObject;
}
