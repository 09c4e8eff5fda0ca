#include <algorithm>
#include <vector>

#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"

namespace {

// The edge table sorted by its vertex pair, to find the edge of a face side. A pair occurs at
// most once: both vertices of an edge belong to one chunk.
struct EdgeLookup {
  std::vector<int32_t> order;  // edge indices ascending by (a, b)
  const MeshArray<Edge>* edges = nullptr;

  explicit EdgeLookup(const Mesh& mesh) : edges(&mesh.edges) {
    const int32_t count = std::clamp(mesh.edgeCount, 0, int32_t(mesh.edges.size()));
    order.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) order[size_t(i)] = i;
    std::sort(order.begin(), order.end(), [this](int32_t x, int32_t y) { return Less(x, y); });
  }
  bool Less(int32_t x, int32_t y) const {
    const Edge& p = (*edges)[size_t(x)];
    const Edge& q = (*edges)[size_t(y)];
    return p.a != q.a ? p.a < q.a : p.b < q.b;
  }
  // The index of edge (u, w) in either order, or -1.
  int32_t Find(int32_t u, int32_t w) const {
    const Edge key{std::min(u, w), std::max(u, w)};
    auto it = std::lower_bound(order.begin(), order.end(), key, [this](int32_t i, const Edge& k) {
      const Edge& e = (*edges)[size_t(i)];
      return e.a != k.a ? e.a < k.a : e.b < k.b;
    });
    if (it == order.end()) return -1;
    const Edge& e = (*edges)[size_t(*it)];
    return e.a == key.a && e.b == key.b ? *it : -1;
  }
};

}  // namespace

int32_t removeUncrossedInsideFaces(Mesh& mesh) {
  if (!hasWholeObjectInsideMarks(mesh) || !mesh.hasCollidedEdgeBits) return 0;
  clampMeshCounts(mesh);
  const int32_t faceCount = mesh.faceCount, vertexCount = mesh.vertexCount;
  if (mesh.collidedEdgeBits.size() * 8 < size_t(std::max(mesh.edgeCount, 0))) return 0;

  // The faces around each vertex in ascending order (counting sort of the corners).
  std::vector<int32_t> first(size_t(vertexCount) + 1, 0), around;
  for (int32_t f = 0; f < faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (!faceUsable(face, vertexCount)) continue;
    for (int32_t v : {face.a, face.b, face.c}) ++first[size_t(v) + 1];
  }
  for (size_t v = 0; v < size_t(vertexCount); ++v) first[v + 1] += first[v];
  around.resize(size_t(first.back()));
  std::vector<int32_t> fill(first.begin(), first.end() - 1);
  for (int32_t f = 0; f < faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (!faceUsable(face, vertexCount)) continue;
    for (int32_t v : {face.a, face.b, face.c}) around[size_t(fill[size_t(v)]++)] = f;
  }

  const EdgeLookup lookup(mesh);
  auto collided = [&](int32_t u, int32_t w) {
    const int32_t e = lookup.Find(u, w);
    return e >= 0 && TestBit(mesh.collidedEdgeBits, size_t(e));
  };
  int32_t deleted = 0;
  for (int32_t v = 0; v < vertexCount; ++v) {
    if (TestBit(mesh.insideVertexBits, size_t(v))) continue;
    for (int32_t k = first[size_t(v)]; k < first[size_t(v) + 1]; ++k) {
      Face& face = mesh.faces[size_t(around[size_t(k)])];
      // An earlier vertex's walk may have deleted the face already.
      if (face.a != v && face.b != v && face.c != v) continue;
      if (!faceUsable(face, vertexCount)) continue;
      if (collided(face.a, face.b) || collided(face.b, face.c) || collided(face.c, face.a)) break;
      face = {v, v, v};
      ++deleted;
    }
  }
  if (deleted > 0) compactFaces(mesh);
  return deleted;
}
