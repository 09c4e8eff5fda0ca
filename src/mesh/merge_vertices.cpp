#include <algorithm>
#include <cmath>
#include <limits>

#include "mesh/mesh_ops.h"

namespace {

// The vertex-index range that may take part together with vertex i, or an empty range.
struct IndexRange {
  int32_t lo, hi;
};

IndexRange RangeOf(const ChunkRecord& r) { return {r.vertexStart, r.vertexStart + r.vertexCount}; }

IndexRange RangeFor(const Mesh& mesh, const MergeSettings& s, int32_t i) {
  if (s.flags & kMergeChunkGiven) {
    if (s.chunk < 0 || s.chunk >= mesh.chunkCount || size_t(s.chunk) >= mesh.chunks.size())
      return {0, 0};
    return RangeOf(mesh.chunks[size_t(s.chunk)]);
  }
  if (s.flags & kMergeChunkOfEachVertex) {
    const int32_t n = std::min<int32_t>(mesh.chunkCount, int32_t(mesh.chunks.size()));
    for (int32_t c = 0; c < n; ++c) {
      const IndexRange r = RangeOf(mesh.chunks[size_t(c)]);
      if (i >= r.lo && i < r.hi) return r;
    }
    return {0, 0};  // a vertex in no chunk's run is not merged
  }
  return {0, mesh.vertexCount};
}

// A uniform grid over the area with cells at least as wide as the tolerance, holding the
// vertices inside the area. Every j that can match i lies in the cells that cover [p - t, p + t]
// in x and y, widened by one cell against rounding. Inside a cell the vertices are ordered by
// the x of their normal, so a search looks only at the slice whose normal x can match: many
// vertices on a few pixels (a dense model seen small, a seam of split normals) then cost a
// binary search each instead of a walk through the whole cell, and a normal tolerance of 0
// finds nothing at once.
struct Grid {
  float x0 = 0, y0 = 0, cell = 1;
  int32_t columns = 0, rows = 0;
  std::vector<int32_t> first;     // columns * rows + 1
  std::vector<int32_t> vertices;  // by cell, ascending by normal x inside each cell
  std::vector<float> normalX;     // the sort key of each entry of `vertices`

  int32_t Column(float x) const { return Index((x - x0) / cell, columns); }
  int32_t Row(float y) const { return Index((y - y0) / cell, rows); }
  static int32_t Index(float f, int32_t n) {
    f = std::floor(f);
    if (!(f >= 0.0f)) return 0;
    return f >= float(n - 1) ? n - 1 : int32_t(f);
  }
};

// The normal x a cell is ordered by; a normal that is not a number matches nothing and goes
// last.
float NormalKey(float x) { return x == x ? x : std::numeric_limits<float>::infinity(); }

Grid BuildGrid(const MeshArray<Vec3>& p, const MeshArray<Vec3>& n,
               const std::vector<uint8_t>& excluded, int32_t count, const float area[4], float t) {
  Grid g;
  g.x0 = area[0];
  g.y0 = area[1];
  const float width = area[2] - area[0], height = area[3] - area[1];
  // Keep the grid to a few million cells whatever the tolerance.
  g.cell = std::max({t, width / 2048.0f, height / 2048.0f, 1e-20f});
  g.columns = Grid::Index(width / g.cell, 2049) + 1;
  g.rows = Grid::Index(height / g.cell, 2049) + 1;
  g.first.assign(size_t(g.columns) * size_t(g.rows) + 1, 0);
  for (int32_t v = 0; v < count; ++v)
    if (!excluded[size_t(v)]) ++g.first[size_t(g.Row(p[size_t(v)].y) * g.columns + g.Column(p[size_t(v)].x)) + 1];
  for (size_t c = 1; c < g.first.size(); ++c) g.first[c] += g.first[c - 1];
  g.vertices.assign(size_t(g.first.back()), 0);
  std::vector<int32_t> next(g.first.begin(), g.first.end() - 1);
  for (int32_t v = 0; v < count; ++v)
    if (!excluded[size_t(v)])
      g.vertices[size_t(next[size_t(g.Row(p[size_t(v)].y) * g.columns + g.Column(p[size_t(v)].x))]++)] = v;
  auto byNormal = [&](int32_t a, int32_t b) { return NormalKey(n[size_t(a)].x) < NormalKey(n[size_t(b)].x); };
  for (size_t c = 0; c + 1 < g.first.size(); ++c)
    if (g.first[c + 1] - g.first[c] > 1)
      std::sort(g.vertices.begin() + g.first[c], g.vertices.begin() + g.first[c + 1], byNormal);
  g.normalX.resize(g.vertices.size());
  for (size_t k = 0; k < g.vertices.size(); ++k) g.normalX[k] = NormalKey(n[size_t(g.vertices[k])].x);
  return g;
}

}  // namespace

MergeSettings mergeSettingsFromStates(int toleranceIndex, int displacementIndex, int zCareState) {
  MergeSettings s;
  s.positionTolerance = 2.0f * float(toleranceIndex + 1);
  const float tol = float(2e-6 * displacementIndex * std::pow(4.0, displacementIndex));
  s.normalTolerance = {tol, tol, tol};
  s.useZ = zCareState != 0;
  s.flags = zCareState == 2 ? kMergeChunkOfEachVertex : 0;
  return s;
}

void mergeVertices(Mesh& mesh, const MergeSettings& s, const MeshHooks& hooks) {
  ShowMeshProgress(hooks, "Remove redundant vertices..");
  IncidenceTable incidence = buildIncidence(mesh, hooks);
  const int32_t count = mesh.vertexCount;
  if (count == 0) return;
  if (mesh.viewVertices.size() < size_t(count)) mesh.viewVertices.resize(size_t(count) + kDerivedSpare);
  if (mesh.viewVertexNormals.size() < size_t(count))
    mesh.viewVertexNormals.resize(size_t(count) + kDerivedSpare);
  float area[4] = {s.area[0], s.area[1], s.area[2], s.area[3]};
  if (s.flags & kMergeObjectFrame) {
    transformVectors(inverseViewRotation(s.scaledViewRotation, s.zoom), mesh.vertices.data(),
                     mesh.viewVertices.data(), count);
    area[0] = area[1] = -0.9f;
    area[2] = area[3] = 0.9f;
  }
  const MeshArray<Vec3>& p = mesh.viewVertices;
  const MeshArray<Vec3>& n = mesh.viewVertexNormals;
  const float t = s.positionTolerance;
  const Vec3 tol = s.normalTolerance;

  std::vector<uint8_t> excluded(size_t(count), 0);
  for (int32_t v = 0; v < count; ++v) {
    const Vec3 q = p[size_t(v)];
    if (!(q.x >= area[0] && q.x < area[2] && q.y >= area[1] && q.y < area[3])) excluded[size_t(v)] = 1;
  }
  const Grid grid = BuildGrid(p, n, excluded, count, area, t);

  for (int32_t i = 0; i < count; ++i) {
    if (excluded[size_t(i)]) continue;
    const IndexRange range = RangeFor(mesh, s, i);
    if (i < range.lo || i >= range.hi) continue;
    const Vec3 pi = p[size_t(i)], ni = n[size_t(i)];
    // Which j are tested first does not matter: absorbing one j changes nothing another j is
    // tested on. What matters, the ascending order of the absorbing i, is kept by this loop.
    const int32_t c0 = grid.Column(pi.x - t) - 1, c1 = grid.Column(pi.x + t) + 1;
    const int32_t r0 = grid.Row(pi.y - t) - 1, r1 = grid.Row(pi.y + t) + 1;
    for (int32_t r = std::max(r0, 0); r <= std::min(r1, grid.rows - 1); ++r)
      for (int32_t c = std::max(c0, 0); c <= std::min(c1, grid.columns - 1); ++c) {
        const size_t cell = size_t(r) * size_t(grid.columns) + size_t(c);
        // Only normals with ni.x - tol < nj.x <= ni.x + tol can match.
        const float* keys = grid.normalX.data();
        const int32_t begin = int32_t(std::upper_bound(keys + grid.first[cell], keys + grid.first[cell + 1],
                                                       ni.x - tol.x) - keys);
        const int32_t end = int32_t(std::upper_bound(keys + begin, keys + grid.first[cell + 1],
                                                     ni.x + tol.x) - keys);
        for (int32_t k = begin; k < end; ++k) {
          const int32_t j = grid.vertices[size_t(k)];
          if (j == i || excluded[size_t(j)] || j < range.lo || j >= range.hi) continue;
          const Vec3 pj = p[size_t(j)], nj = n[size_t(j)];
          if (!(pi.x - t <= pj.x && pj.x < pi.x + t && pi.y - t <= pj.y && pj.y < pi.y + t)) continue;
          if (s.useZ && !(pi.z - t <= pj.z && pj.z < pi.z + t)) continue;
          if (!(ni.x - tol.x < nj.x && nj.x <= ni.x + tol.x && ni.y - tol.y < nj.y &&
                nj.y <= ni.y + tol.y && ni.z - tol.z < nj.z && nj.z <= ni.z + tol.z))
            continue;
          // j is absorbed: its faces take i instead; i keeps its own position.
          for (int32_t rec = incidence.firstRecord[size_t(j)]; rec < incidence.firstRecord[size_t(j) + 1]; ++rec) {
            Face& face = mesh.faces[size_t(incidence.faceOfRecord[size_t(rec)])];
            if (face.a == j) face.a = i;
            if (face.b == j) face.b = i;
            if (face.c == j) face.c = i;
          }
          excluded[size_t(j)] = 1;
        }
      }
  }
  removeUnusedVertices(mesh, hooks);
}
