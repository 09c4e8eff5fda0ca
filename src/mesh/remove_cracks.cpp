/*
 * Splits a face in two where a vertex lies on one of its edges, reusing that vertex instead of
 * making a new one. Each entry of the edge table is tested against the far ends of edges that meet
 * it, and on a hit the first unsplit face holding the edge is replaced by two. The edge table must
 * therefore match the current vertices. The work happens on a copy of the faces, which replaces
 * the mesh's array only if something was split.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"

namespace {

constexpr float kTolerance = 0.0007f;

// For every vertex the edges that end at it, ascending by edge index.
struct EndpointTable {
  std::vector<int32_t> first;  // vertexCount + 1 entries
  std::vector<int32_t> edge;
};

// A counting sort: counts go one slot late, so the running sum turns them into run starts. With 3
// vertices and edges (0,1) and (1,2), first becomes 0, 1, 3, 4, and vertex 1 owns slots 1 and 2,
// holding edges 0 and 1.
EndpointTable BuildEndpoints(const MeshArray<Edge>& edges, int32_t edgeCount,
                             int32_t vertexCount) {
  EndpointTable t;
  t.first.assign(size_t(vertexCount) + 1, 0);
  for (int32_t i = 0; i < edgeCount; ++i) {
    ++t.first[size_t(edges[size_t(i)].a) + 1];
    ++t.first[size_t(edges[size_t(i)].b) + 1];
  }
  for (size_t v = 0; v < size_t(vertexCount); ++v) t.first[v + 1] += t.first[v];
  t.edge.resize(size_t(t.first.back()));
  // The write cursors are a copy because first must keep the run starts for VertexOnEdge.
  std::vector<int32_t> fill(t.first.begin(), t.first.end() - 1);
  for (int32_t i = 0; i < edgeCount; ++i) {
    t.edge[size_t(fill[size_t(edges[size_t(i)].a)]++)] = i;
    t.edge[size_t(fill[size_t(edges[size_t(i)].b)]++)] = i;
  }
  return t;
}

float Distance(Vec3 p, Vec3 q) { return std::sqrt(dot(p - q, p - q)); }

// The first vertex that an edge at pivot p leads to and that lies on edge (a, b), or -1.
int32_t VertexOnEdge(const Mesh& mesh, const EndpointTable& ends, int32_t self, int32_t a,
                     int32_t b, int32_t p, Vec3 u, float length) {
  const Vec3* v = mesh.vertices.data();
  for (int32_t k = ends.first[size_t(p)]; k < ends.first[size_t(p) + 1]; ++k) {
    const int32_t j = ends.edge[size_t(k)];
    if (j == self) continue;
    const Edge e = mesh.edges[size_t(j)];
    const int32_t n = e.a == p ? e.b : e.a;
    Vec3 along = v[n] - v[p];
    normalise(along);
    const float cosine = dot(along, u);
    // Written as a negation so that a NaN cosine is skipped too.
    if (!(cosine >= 1 - kTolerance && cosine < 1 + kTolerance)) continue;
    // On the edge, the distances to both ends add up to its length. With length 2 and a vertex
    // 0.01 beside the middle, the sum is about 2.0001, still inside the tolerance.
    const float through = Distance(v[n], v[a]) + Distance(v[n], v[b]);
    if (through >= length - kTolerance && through < length + kTolerance) return n;
  }
  return -1;
}

}  // namespace

int32_t removeCracks(Mesh& mesh, const MeshHooks& hooks) {
  ShowMeshProgress(hooks, "Remove cracks..");
  clampMeshCounts(mesh);
  const int32_t faceCount = mesh.faceCount, vertexCount = mesh.vertexCount;
  const int32_t edgeCount = std::clamp(mesh.edgeCount, 0, int32_t(mesh.edges.size()));
  // This check has to precede BuildEndpoints, which uses both ends as indices without testing
  // them.
  for (int32_t i = 0; i < edgeCount; ++i)
    if (!faceInRange({mesh.edges[size_t(i)].a, mesh.edges[size_t(i)].b, 0}, vertexCount))
      return 0;  // an edge table that does not belong to these vertices
  if (edgeCount == 0 || faceCount == 0) return 0;
  const EndpointTable ends = BuildEndpoints(mesh.edges, edgeCount, vertexCount);

  // The copied faces around each vertex, ascending, to find the first face with an edge.
  MeshArray<Face> faces(mesh.faces.begin(), mesh.faces.begin() + faceCount);
  std::vector<int32_t> first(size_t(vertexCount) + 1, 0), around;
  for (const Face& f : faces)
    if (faceUsable(f, vertexCount))
      for (int32_t v : {f.a, f.b, f.c}) ++first[size_t(v) + 1];
  for (size_t v = 0; v < size_t(vertexCount); ++v) first[v + 1] += first[v];
  around.resize(size_t(first.back()));
  {
    std::vector<int32_t> fill(first.begin(), first.end() - 1);
    for (int32_t f = 0; f < faceCount; ++f)
      if (faceUsable(faces[size_t(f)], vertexCount))
        for (int32_t v : {faces[size_t(f)].a, faces[size_t(f)].b, faces[size_t(f)].c})
          around[size_t(fill[size_t(v)]++)] = f;
  }
  // Gives the lowest-numbered original face that holds both vertices. The pieces of a split are
  // not entered in around, so an original face is split at most once and its pieces stay whole
  // during this call.
  auto firstFaceWith = [&](int32_t a, int32_t b) -> int32_t {
    for (int32_t k = first[size_t(a)]; k < first[size_t(a) + 1]; ++k) {
      const Face& f = faces[size_t(around[size_t(k)])];
      if (f.a == -1) continue;  // split already
      if (f.a == b || f.b == b || f.c == b) return around[size_t(k)];
    }
    return -1;
  };

  const Vec3* v = mesh.vertices.data();
  int32_t added = 0;
  for (int32_t i = 0; i < edgeCount; ++i) {
    const int32_t a = mesh.edges[size_t(i)].a, b = mesh.edges[size_t(i)].b;
    Vec3 u = v[a] - v[b];
    const float length = Distance(v[a], v[b]);
    normalise(u);
    int32_t n = VertexOnEdge(mesh, ends, i, a, b, a, u, length);
    if (n < 0) n = VertexOnEdge(mesh, ends, i, a, b, b, u, length);
    if (n < 0) continue;
    const int32_t f = firstFaceWith(a, b);
    if (f < 0) continue;
    // Taken by value, since the slot is overwritten next and push_back may move the array.
    const Face old = faces[size_t(f)];
    const int32_t c = old.a != a && old.a != b ? old.a : old.b != a && old.b != b ? old.b : old.c;
    faces[size_t(f)] = {-1, -1, -1};
    // (c, a, b) taken cyclically is the old face's winding exactly when a follows c in it.
    const bool sameWinding = (old.a == c && old.b == a) || (old.b == c && old.c == a) ||
                             (old.c == c && old.a == a);
    if (sameWinding) {
      faces.push_back({c, a, n});
      faces.push_back({c, n, b});
    } else {
      faces.push_back({c, n, a});
      faces.push_back({c, b, n});
    }
    added += 2;
  }
  if (added == 0) return 0;
  faces.resize(faces.size() + size_t(kFaceSpare), Face{-1, -1, -1});
  mesh.faces.swap(faces);
  // Both pieces are counted while the old face still holds its slot: one split of 10 faces gives
  // 12 here, one of them marked -1 for compactFaces.
  mesh.faceCount = faceCount + added;
  compactFaces(mesh);
  return added;
}
