#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "mesh/collide_engine.h"
#include "mesh/mesh_ops.h"

namespace {

int32_t CountBits(const std::vector<uint8_t>& bits) {
  int32_t n = 0;
  for (const uint8_t byte : bits) n += std::popcount(byte);
  return n;
}

// The new positions of the smoothing modes, taken edge by edge so that the last edge to move
// a vertex decides where it goes. Returns the number of vertices moved.
int32_t ApplyMoves(Mesh& mesh, const std::vector<EdgeMove>& moves) {
  std::vector<uint8_t> moved(size_t(mesh.vertexCount), 0);
  for (const EdgeMove& m : moves)
    if (m.vertex >= 0) {
      mesh.vertices[size_t(m.vertex)] = m.position;
      moved[size_t(m.vertex)] = 1;
    }
  return int32_t(std::count(moved.begin(), moved.end(), uint8_t(1)));
}

// Splits each crossed face at the point where the first edge (in edge order) crossing it goes
// through: the face is emptied (0, 0, 0) and three faces through the new vertex keep its
// winding. Returns the number of faces split.
int32_t SplitCrossedFaces(Mesh& mesh, const CollisionFaceList& list,
                          const std::vector<int32_t>& hitEntry) {
  const int32_t vertexCount = mesh.vertexCount, faceCount = mesh.faceCount;
  // Faces by their corners, so that "the first intact face with these corners" is a search.
  std::vector<int32_t> byCorners(static_cast<size_t>(faceCount));
  for (int32_t f = 0; f < faceCount; ++f) byCorners[size_t(f)] = f;
  auto cornersLess = [&](const Face& x, const Face& y) {
    return x.a != y.a ? x.a < y.a : x.b != y.b ? x.b < y.b : x.c < y.c;
  };
  std::sort(byCorners.begin(), byCorners.end(), [&](int32_t x, int32_t y) {
    const Face& p = mesh.faces[size_t(x)];
    const Face& q = mesh.faces[size_t(y)];
    return cornersLess(p, q) || (!cornersLess(q, p) && x < y);
  });
  MeshArray<Face> faces(mesh.faces.begin(), mesh.faces.begin() + faceCount);
  MeshArray<Vec3> vertices(mesh.vertices.begin(), mesh.vertices.begin() + vertexCount);
  int32_t splits = 0;
  for (int32_t e = 0; e < int32_t(hitEntry.size()); ++e) {
    const int32_t entry = hitEntry[size_t(e)];
    if (entry < 0) continue;
    const Face corners = list.corners[size_t(entry)];
    if (!faceInRange(corners, vertexCount)) continue;
    // The first face with these corners that no earlier edge of this run has split.
    const Face* original = mesh.faces.data();
    auto it = std::lower_bound(byCorners.begin(), byCorners.end(), corners,
                               [&](int32_t f, const Face& key) { return cornersLess(original[f], key); });
    auto end = std::upper_bound(it, byCorners.end(), corners,
                                [&](const Face& key, int32_t f) { return cornersLess(key, original[f]); });
    while (it != end && cornersLess(faces[size_t(*it)], corners)) ++it;  // split: (0, 0, 0)
    if (it == end) continue;
    const int32_t f = *it;
    const Edge edge = mesh.edges[size_t(e)];
    const Vec3 p = mesh.vertices[size_t(edge.a)], q = mesh.vertices[size_t(edge.b)];
    const Vec3 d = q - p;
    const float length = std::sqrt(dot(d, d));
    const Vec3 direction = d * (1.0f / length);
    float t;
    const Vec3* v = mesh.vertices.data();
    if (!intersectSegmentTriangle(p, direction, length, v[corners.a], v[corners.b], v[corners.c], t))
      continue;
    const int32_t k = int32_t(vertices.size());
    vertices.push_back(p + direction * t);
    faces[size_t(f)] = {0, 0, 0};
    faces.push_back({corners.b, corners.c, k});
    faces.push_back({corners.a, k, corners.c});
    faces.push_back({k, corners.a, corners.b});
    ++splits;
  }
  if (splits == 0) return 0;
  mesh.vertexCount = int32_t(vertices.size());
  mesh.faceCount = int32_t(faces.size());
  vertices.resize(vertices.size() + kVertexSpare, Vec3{});
  faces.resize(faces.size() + kFaceSpare, Face{-1, -1, -1});
  mesh.vertices.swap(vertices);
  mesh.faces.swap(faces);
  return splits;
}

}  // namespace

void releaseCollidedEdgeMarks(Mesh& mesh) {
  std::vector<uint8_t>().swap(mesh.collidedEdgeBits);
  mesh.hasCollidedEdgeBits = false;
  mesh.collidedEdgeCount = 0;
}

int32_t collideEdges(Mesh& mesh, CollideMode mode, int32_t chunk, int jobs,
                     const MeshHooks& hooks) {
  const bool smoothing = mode == kCollideSmoothInner || mode == kCollideSmoothLoose;
  ShowMeshProgress(hooks, smoothing ? "Smooth inside edges.." : "Collided edges detecting..");
  clampMeshCounts(mesh);
  const bool marking = mode == kCollideMark || mode == kCollideChunk;
  if (mode == kCollideChunk && (chunk < 0 || chunk >= mesh.chunkCount)) {
    releaseCollidedEdgeMarks(mesh);
    mesh.collidedEdgeBits.assign(size_t(std::max(mesh.edgeCount, 0)) / 8 + 32, 0);
    mesh.hasCollidedEdgeBits = true;
    return 0;
  }
  const CollisionFaceList list = BuildCollisionFaceList(mesh, mode == kCollideChunk ? chunk : -1);
  CollisionFindings findings;
  const int32_t crossed = RunCollisionEngine(mesh, list, mode, jobs, findings);
  if (marking) {
    mesh.collidedEdgeBits = std::move(findings.bits);
    mesh.hasCollidedEdgeBits = true;
    mesh.collidedEdgeCount = CountBits(mesh.collidedEdgeBits);
    return mesh.collidedEdgeCount;
  }
  if (smoothing) return crossed == 0 ? 0 : ApplyMoves(mesh, findings.moves);
  const int32_t splits = SplitCrossedFaces(mesh, list, findings.hitEntry);
  releaseCollidedEdgeMarks(mesh);
  return splits;
}
