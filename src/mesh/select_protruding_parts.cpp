/*
 * Finds the chunk under the mouse and the chunks connected to it through collisions on the dragged
 * side, then returns their vertices. The faces are first drawn with their indices into the
 * caller's raster, and the pixel under the pointer names the starting face. From its chunk the
 * search spreads: each listed chunk goes through the collision engine, and chunks owning the edges
 * it reports may join the list. View positions serve picking and the side test, while the output
 * holds the positions from mesh.vertices.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "mesh/collide_engine.h"
#include "mesh/mesh_ops.h"
#include "raster/pixel_math.h"
#include "raster/spans.h"
#include "raster/walk_depth_triangle.h"

namespace {

constexpr float kEmptyDepth = 60000.1f;

// Draws every face at its view position into the raster, its index as the pick value.
void DrawFaceNumbers(const Mesh& mesh, const PickRaster& raster) {
  const size_t pixels = size_t(raster.width) * size_t(raster.height);
  std::fill(raster.depth, raster.depth + pixels, kEmptyDepth);
  // The depth and pick buffers must each hold width x height entries; -1 marks a pixel without a
  // face.
  std::fill(raster.pick, raster.pick + pixels, -1);
  DepthSpanTarget target;
  target.depth = raster.depth;
  target.values = reinterpret_cast<uint32_t*>(raster.pick);
  target.pitch = raster.width;
  target.band = {0, raster.height, 0, raster.width};
  const Vec3* p = mesh.viewVertices.data();
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (!faceUsable(face, mesh.vertexCount)) continue;
    const DepthCorner a{RoundToPixel16(p[face.a].x), RoundToPixel16(p[face.a].y), p[face.a].z};
    const DepthCorner b{RoundToPixel16(p[face.b].x), RoundToPixel16(p[face.b].y), p[face.b].z};
    const DepthCorner c{RoundToPixel16(p[face.c].x), RoundToPixel16(p[face.c].y), p[face.c].z};
    WalkDepthTriangle(a, b, c, target, ValueSpan, uint32_t(f));
  }
}

// The chunk whose vertex run holds vertex v, or -1. The runs follow each other in chunk order.
int32_t ChunkOfVertex(const Mesh& mesh, int32_t v) {
  // Finds the last run that starts at or before v. With runs starting at 0, 10 and 25, v = 12
  // stops at the third and steps back to chunk 1; the final test rejects a v past that run's end.
  // Where an empty run shares its start with the next one, the later run is chosen.
  const auto begin = mesh.chunks.begin(), end = begin + mesh.chunkCount;
  const auto after = std::upper_bound(begin, end, v, [](int32_t x, const ChunkRecord& r) {
    return x < r.vertexStart;
  });
  if (after == begin) return -1;
  const ChunkRecord& r = *(after - 1);
  return v < r.vertexStart + r.vertexCount ? int32_t(after - 1 - begin) : -1;
}

}  // namespace

bool selectProtrudingParts(const Mesh& mesh, const PickRaster& raster, int32_t mouseX,
                           int32_t mouseY, int32_t dragStartX, int32_t dragStartY, int jobs,
                           ProtrudingSelection& out) {
  if (mesh.chunkCount <= 1 || mesh.chunks.size() < size_t(mesh.chunkCount)) return false;
  if (mesh.chunks[1].vertexCount == 0) return false;  // the chunks have no vertex runs yet
  // The code below indexes these arrays by face and vertex number without further size checks.
  if (mesh.faceCount < 0 || mesh.faceCount > int32_t(mesh.faces.size()) ||
      mesh.vertexCount < 0 || mesh.viewVertices.size() < size_t(mesh.vertexCount) ||
      mesh.vertices.size() < size_t(mesh.vertexCount) ||
      mesh.chunkOfFace.size() < size_t(mesh.faceCount))
    return false;
  if (raster.depth == nullptr || raster.pick == nullptr || raster.width <= 0 || raster.height <= 0)
    return false;
  // Drawn before the pointer is tested, so the raster is overwritten even when the pointer lies
  // outside it and the call returns false.
  DrawFaceNumbers(mesh, raster);
  if (mouseX < 0 || mouseX >= raster.width || mouseY < 0 || mouseY >= raster.height) return false;
  const int32_t picked = raster.pick[size_t(mouseY) * size_t(raster.width) + size_t(mouseX)];
  if (picked < 0 || picked >= mesh.faceCount) return false;

  // Along the drag's main axis, the side of the pointer the drag went to.
  const int32_t dx = mouseX - dragStartX, dy = mouseY - dragStartY;
  const bool alongY = dy > dx;
  const int32_t drag = alongY ? dy : dx;
  const float pointer = float(alongY ? mouseY : mouseX);
  auto onDraggedSide = [&](int32_t vertex) {
    const Vec3& p = mesh.viewVertices[size_t(vertex)];
    const float at = alongY ? p.y : p.x;
    return drag > 0 ? at >= pointer : at <= pointer;
  };

  // This list is both the work queue and the result. It grows while the loop runs, which is why
  // the loop uses an index: push_back could invalidate an iterator.
  std::vector<int32_t> chunks{int32_t(mesh.chunkOfFace[size_t(picked)])};
  // Each chunk can enter the list only once, so the search ends after at most chunkCount rounds
  // even when chunks collide in a ring.
  std::vector<uint8_t> listed(size_t(mesh.chunkCount), 0);
  listed[size_t(chunks[0])] = 1;
  for (size_t k = 0; k < chunks.size(); ++k) {
    CollisionFindings findings;
    const CollisionFaceList list = BuildCollisionFaceList(mesh, chunks[k]);
    if (RunCollisionEngine(mesh, list, kCollideChunk, jobs, findings) == 0) continue;
    for (int32_t e = 0; e < std::min(mesh.edgeCount, int32_t(mesh.edges.size())); ++e) {
      if (!TestBit(findings.bits, size_t(e))) continue;
      const Edge edge = mesh.edges[size_t(e)];
      if (!faceInRange({edge.a, edge.b, edge.a}, mesh.vertexCount) || !onDraggedSide(edge.a))
        continue;
      const int32_t c = ChunkOfVertex(mesh, edge.a);
      // An edge counts only if both its ends belong to one chunk. The test for -1 must come before
      // listed is indexed.
      if (c < 0 || c != ChunkOfVertex(mesh, edge.b) || listed[size_t(c)]) continue;
      listed[size_t(c)] = 1;
      chunks.push_back(c);
    }
  }

  // The output is cleared only here, so a call that returns false leaves the caller's earlier
  // selection as it was.
  out.indices.clear();
  out.positions.clear();
  for (const int32_t c : chunks) {
    const ChunkRecord& r = mesh.chunks[size_t(c)];
    for (int32_t v = r.vertexStart; v < r.vertexStart + r.vertexCount && v < mesh.vertexCount; ++v) {
      // Both arrays grow together, so positions[i] belongs to vertex indices[i]; the picked chunk
      // comes first, the others in the order they were found.
      out.indices.push_back(v);
      out.positions.push_back(mesh.vertices[size_t(v)]);
    }
  }
  return true;
}
