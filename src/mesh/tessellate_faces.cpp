#include <algorithm>

#include "mesh/inside_ops.h"
#include "mesh/tessellate_ops.h"

namespace {

// The edges at each vertex: edgesAt[first[v]] .. edgesAt[first[v + 1] - 1]. Filled by counting,
// which groups the two endpoint records of every edge by vertex as a record sort would.
struct EndpointTable {
  std::vector<int32_t> first;
  std::vector<int32_t> edgesAt;
};

EndpointTable BuildEndpointTable(const Mesh& mesh, int32_t edgeCount) {
  EndpointTable t;
  t.first.assign(size_t(mesh.vertexCount) + 1, 0);
  for (int32_t e = 0; e < edgeCount; ++e) {
    const Edge& edge = mesh.edges[size_t(e)];
    ++t.first[size_t(edge.a) + 1];
    ++t.first[size_t(edge.b) + 1];
  }
  for (size_t v = 1; v < t.first.size(); ++v) t.first[v] += t.first[v - 1];
  t.edgesAt.resize(size_t(2) * size_t(edgeCount));
  std::vector<int32_t> fill(t.first.begin(), t.first.end() - 1);
  for (int32_t e = 0; e < edgeCount; ++e) {
    const Edge& edge = mesh.edges[size_t(e)];
    t.edgesAt[size_t(fill[size_t(edge.a)]++)] = e;
    t.edgesAt[size_t(fill[size_t(edge.b)]++)] = e;
  }
  return t;
}

// The edge joining a and b, or -1 when the table has none.
int32_t FindEdge(const Mesh& mesh, const EndpointTable& t, int32_t a, int32_t b) {
  const int32_t lo = std::min(a, b), hi = std::max(a, b);
  for (int32_t r = t.first[size_t(a)]; r < t.first[size_t(a) + 1]; ++r) {
    const Edge& edge = mesh.edges[size_t(t.edgesAt[size_t(r)])];
    if (edge.a == lo && edge.b == hi) return t.edgesAt[size_t(r)];
  }
  return -1;
}

bool InArea(const ViewPlacement& view, Vec3 p) {
  const Vec3 q = transformVector(view.scaledViewRotation, p);
  const float x = q.x + view.centreX, y = q.y + view.centreY;
  return view.area[0] <= x && x < view.area[2] && view.area[1] <= y && y < view.area[3];
}

// The z of the face normal turned by the view; its sign is that of the unscaled turn.
float TurnedNormalZ(const Mat3& m, Vec3 n) { return n.x * m[2] + n.y * m[5] + n.z * m[8]; }

// Inside vertex: the visibility search left its bit clear.
bool InsideVertex(const Mesh& mesh, int32_t v) { return !TestBit(mesh.insideVertexBits, size_t(v)); }

bool MarksCoverMesh(const Mesh& mesh) {
  return mesh.hasInsideVertexBits && mesh.hasCollidedEdgeBits &&
         mesh.insideVertexBits.size() * 8 >= size_t(mesh.vertexCount) &&
         mesh.collidedEdgeBits.size() * 8 >= size_t(mesh.edgeCount);
}

bool SelectedBySettings(const Mesh& mesh, int32_t f, const Face& face,
                        const TessellationSettings& settings) {
  if (!settings.wholeObject) {
    const Vec3* v = mesh.vertices.data();
    if (!InArea(settings.view, v[face.a]) || !InArea(settings.view, v[face.b]) ||
        !InArea(settings.view, v[face.c]))
      return false;
  }
  if (settings.frontOnly &&
      !(TurnedNormalZ(settings.view.scaledViewRotation, mesh.faceNormals[size_t(f)]) < 0.0f))
    return false;
  return true;
}

}  // namespace

TessellationResult tessellateFaces(const Mesh& mesh, ModeTag mode, int32_t chunk,
                                   const TessellationSettings& settings) {
  TessellationResult result;
  const int32_t vertexCount = std::clamp<int32_t>(mesh.vertexCount, 0, int32_t(mesh.vertices.size()));
  const int32_t faceCount = std::clamp<int32_t>(mesh.faceCount, 0, int32_t(mesh.faces.size()));
  const int32_t edgeCount = std::clamp<int32_t>(mesh.edgeCount, 0, int32_t(mesh.edges.size()));
  if (mode == kTagTiv && !MarksCoverMesh(mesh)) return result;
  if (mode == kTagChun && (mesh.chunkOfFace.size() < size_t(faceCount) || chunk < 0)) return result;
  if (settings.frontOnly && mesh.faceNormals.size() < size_t(faceCount)) return result;
  // A stale edge table that names vertices past the end cannot be used.
  for (int32_t e = 0; e < edgeCount; ++e) {
    const Edge& edge = mesh.edges[size_t(e)];
    if (uint32_t(edge.a) >= uint32_t(vertexCount) || uint32_t(edge.b) >= uint32_t(vertexCount))
      return result;
  }

  // Midpoints are taken in object space: the view transform is linear, so the midpoint of the
  // view positions turned back is the midpoint of the positions themselves.
  result.vertices.assign(size_t(vertexCount) + size_t(edgeCount) + 10, Vec3{});
  std::copy(mesh.vertices.begin(), mesh.vertices.begin() + vertexCount, result.vertices.begin());
  for (int32_t e = 0; e < edgeCount; ++e) {
    const Edge& edge = mesh.edges[size_t(e)];
    result.vertices[size_t(vertexCount + e)] =
        (mesh.vertices[size_t(edge.a)] + mesh.vertices[size_t(edge.b)]) * 0.5f;
  }
  result.vertexCount = vertexCount + edgeCount;
  result.faces.assign(size_t(4) * size_t(faceCount) + 5, Face{-1, -1, -1});
  std::copy(mesh.faces.begin(), mesh.faces.begin() + faceCount, result.faces.begin());
  result.faceCount = faceCount;

  const EndpointTable table = BuildEndpointTable(mesh, edgeCount);
  for (int32_t f = 0; f < faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (!faceUsable(face, vertexCount)) continue;
    if (mode == kTagChun && mesh.chunkOfFace[size_t(f)] != chunk) continue;
    if (mode == kTagTiv && !InsideVertex(mesh, face.a) && !InsideVertex(mesh, face.b) &&
        !InsideVertex(mesh, face.c))
      continue;
    if (!SelectedBySettings(mesh, f, face, settings)) continue;
    const int32_t eab = FindEdge(mesh, table, face.a, face.b);
    const int32_t ebc = FindEdge(mesh, table, face.b, face.c);
    const int32_t eca = FindEdge(mesh, table, face.c, face.a);
    if (mode == kTagTiv) {
      auto collided = [&](int32_t e) { return e >= 0 && TestBit(mesh.collidedEdgeBits, size_t(e)); };
      if (!collided(eab) && !collided(ebc) && !collided(eca)) continue;
    }
    if (eab < 0 || ebc < 0 || eca < 0) break;
    const int32_t ab = vertexCount + eab, bc = vertexCount + ebc, ca = vertexCount + eca;
    result.faces[size_t(f)] = {face.a, ab, ca};
    result.faces[size_t(result.faceCount++)] = {ab, bc, ca};
    result.faces[size_t(result.faceCount++)] = {ab, face.b, bc};
    result.faces[size_t(result.faceCount++)] = {ca, bc, face.c};
    ++result.splitCount;
  }
  return result;
}

namespace {

void Install(Mesh& mesh, TessellationResult& result) {
  mesh.vertices.swap(result.vertices);
  mesh.faces.swap(result.faces);
  mesh.vertexCount = result.vertexCount;
  mesh.faceCount = result.faceCount;
}

}  // namespace

int32_t tessellateSelectedPart(Mesh& mesh, const TessellationSettings& settings,
                               const MeshHooks& hooks) {
  TessellationResult result = tessellateFaces(mesh, 0, 0, settings);
  if (result.splitCount == 0) return 0;
  Install(mesh, result);
  if (!settings.wholeObject && settings.frontOnly) {
    // Only part of the surface was split: its border has T-junctions to close.
    recomputeMesh(mesh, 0, hooks);
    compactFaces(mesh);
    removeCracks(mesh, hooks);
  }
  recomputeMesh(mesh, 0, hooks);
  return result.splitCount;
}

int32_t tessellateMarkedFaces(Mesh& mesh, const TessellationSettings& settings,
                              const MeshHooks& hooks) {
  TessellationResult result = tessellateFaces(mesh, kTagTiv, 0, settings);
  if (result.splitCount == 0) return 0;
  Install(mesh, result);
  // The recompute brings chunks, their face order and the edge table up to date, which the
  // crack search walks.
  recomputeMesh(mesh, 0, hooks);
  removeCracks(mesh, hooks);
  recomputeMesh(mesh, 0, hooks);
  return result.splitCount;
}

int32_t tessellateChunk(Mesh& mesh, int32_t chunk, const TessellationSettings& settings,
                        const MeshHooks& hooks) {
  TessellationResult result = tessellateFaces(mesh, kTagChun, chunk, settings);
  if (result.splitCount == 0) return 0;
  Install(mesh, result);
  recomputeMesh(mesh, 0, hooks);
  return result.splitCount;
}
