/*
 * Checks vertex merging, in which vertices whose positions and normals agree within tolerances
 * become one and the faces of the absorbed vertex are redirected. Most tests build a strip mesh
 * from chosen view data, merge it and judge the vertex count and renumbered faces. Two of them use
 * pseudo-random strips: they copy the mesh, run mergeVertices on one copy and a plain pairwise
 * merge on the other, and require equal faces.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "mesh/mesh_ops.h"
#include "mesh_fixtures.h"

namespace {

// A strip of faces (k, k+1, k+2) over n vertices (every vertex used), with given view
// positions and normals.
Mesh Strip(const std::vector<Vec3>& view, const std::vector<Vec3>& normals) {
  // The counts are set first because allocateMesh sizes the arrays from them. Object x holds the
  // vertex number, so after renumbering it still tells which original vertex sits in a slot.
  Mesh m;
  m.vertexCount = int32_t(view.size());
  m.faceCount = m.vertexCount - 2;
  allocateMesh(m, kTagAlla);
  for (int v = 0; v < m.vertexCount; ++v) {
    m.vertices[size_t(v)] = {float(v), float(v % 3), 0};
    m.viewVertices[size_t(v)] = view[size_t(v)];
    m.viewVertexNormals[size_t(v)] = normals[size_t(v)];
  }
  for (int f = 0; f < m.faceCount; ++f) m.faces[size_t(f)] = {f, f + 1, f + 2};
  return m;
}

MergeSettings Settings(float t, float tol, bool useZ) {
  MergeSettings s;
  s.positionTolerance = t;
  s.normalTolerance = {tol, tol, tol};
  s.useZ = useZ;
  s.area[0] = 0;
  s.area[1] = 0;
  s.area[2] = 1000;
  s.area[3] = 1000;
  return s;
}

// The merge in its plainest form: every candidate against every other vertex.
void ReferenceMerge(Mesh& m, const MergeSettings& s) {
  const int32_t n = m.vertexCount;
  // An excluded vertex neither absorbs nor is absorbed. The set starts with the vertices outside
  // the area and gains each one that is merged away.
  std::vector<bool> excluded(static_cast<size_t>(n));
  const auto& p = m.viewVertices;
  const auto& q = m.viewVertexNormals;
  for (int v = 0; v < n; ++v)
    excluded[size_t(v)] = !(p[size_t(v)].x >= s.area[0] && p[size_t(v)].x < s.area[2] &&
                            p[size_t(v)].y >= s.area[1] && p[size_t(v)].y < s.area[3]);
  auto range = [&](int i) -> std::pair<int, int> {
    if (s.flags & kMergeChunkGiven) {
      const ChunkRecord& r = m.chunks[size_t(s.chunk)];
      return {r.vertexStart, r.vertexStart + r.vertexCount};
    }
    if (s.flags & kMergeChunkOfEachVertex) {
      for (int c = 0; c < m.chunkCount; ++c) {
        const ChunkRecord& r = m.chunks[size_t(c)];
        if (i >= r.vertexStart && i < r.vertexStart + r.vertexCount)
          return {r.vertexStart, r.vertexStart + r.vertexCount};
      }
      // A vertex in no chunk gets an empty range, so the i >= hi test below skips it.
      return {0, 0};
    }
    return {0, n};
  };
  // Both intervals are half open, but on opposite sides: with a = 10 and t = 2, within accepts 8
  // up to but not including 12, while near accepts values above 8 up to and including 12. With t =
  // 0 neither accepts even equal values, and NaN fails both.
  auto within = [](float a, float b, float t) { return a - t <= b && b < a + t; };
  auto near = [](float a, float b, float t) { return a - t < b && b <= a + t; };
  // Faces of each vertex before any merging, as the incidence table records them.
  std::vector<std::vector<int>> facesOf(static_cast<size_t>(n));
  // This table is not updated as corners are redirected. If j took over k's faces and is later
  // absorbed by i, only j's own original faces move on to i; faces taken from k alone keep naming
  // j, which therefore stays in use.
  for (int f = 0; f < m.faceCount; ++f)
    for (int v : {m.faces[size_t(f)].a, m.faces[size_t(f)].b, m.faces[size_t(f)].c})
      facesOf[size_t(v)].push_back(f);
  for (int i = 0; i < n; ++i) {
    auto [lo, hi] = range(i);
    if (excluded[size_t(i)] || i < lo || i >= hi) continue;
    // The scan starts at lo, not i + 1, because the position bound is one-sided: with t = 2, a
    // vertex at x = 10 does not take one at 12, but the one at 12 can later take the one at 10.
    for (int j = lo; j < hi; ++j) {
      if (j == i || excluded[size_t(j)]) continue;
      const Vec3 a = p[size_t(i)], b = p[size_t(j)], na = q[size_t(i)], nb = q[size_t(j)];
      const float t = s.positionTolerance;
      if (!within(a.x, b.x, t) || !within(a.y, b.y, t) || (s.useZ && !within(a.z, b.z, t))) continue;
      if (!near(na.x, nb.x, s.normalTolerance.x) || !near(na.y, nb.y, s.normalTolerance.y) ||
          !near(na.z, nb.z, s.normalTolerance.z))
        continue;
      for (int f : facesOf[size_t(j)]) {
        Face& face = m.faces[size_t(f)];
        if (face.a == j) face.a = i;
        if (face.b == j) face.b = i;
        if (face.c == j) face.c = i;
      }
      excluded[size_t(j)] = true;
    }
  }
  removeUnusedVertices(m);
}

}  // namespace

TEST(MergeVertices, ToleranceDepthNormalAndAreaCases) {
  const Vec3 up{0, 0, 1};
  struct Case {
    const char* name;
    std::vector<Vec3> view;
    MergeSettings settings;
    int wantVertices;
  };
  const std::vector<Vec3> apart = {{10, 10, 0}, {11.5f, 10, 0}, {50, 50, 0}, {80, 10, 0}};
  const std::vector<Vec3> deep = {{10, 10, 0}, {10, 10, 5}, {50, 50, 0}, {80, 10, 0}};
  MergeSettings outside = Settings(2, 1e-3f, true);
  outside.area[0] = 10.5f;  // vertex 0 lies left of the area
  std::vector<Case> cases = {
      {"1.5 pixels apart", apart, Settings(2, 8e-6f, true), 3},
      {"normal tolerance 0", apart, Settings(2, 0, true), 4},
      {"different depths, z ignored", deep, Settings(2, 8e-6f, false), 3},
      {"different depths, z compared", deep, Settings(2, 8e-6f, true), 4},
      {"outside the area", apart, outside, 4},
  };
  for (Case& c : cases) {
    Mesh m = Strip(c.view, {up, up, up, up});
    mergeVertices(m, c.settings);
    EXPECT_EQ(m.vertexCount, c.wantVertices) << c.name;
    // Face 0 goes from (0, 1, 2) to (0, 0, 2), then to (0, 0, 1) once vertex 1 is dropped; the
    // collapsed face stays in the list. An x of 2 in slot 1 marks the former vertex 2.
    if (c.wantVertices == 3) {
      // The lower-numbered vertex survived and kept its position.
      EXPECT_TRUE(SameFace(m.faces[0], 0, 0, 1)) << c.name;
      EXPECT_EQ(m.vertices[0].x, 0) << c.name;
      EXPECT_EQ(m.vertices[1].x, 2) << c.name;
    }
  }
}

TEST(MergeVertices, SettingsFromMenuStates) {
  const MergeSettings first = mergeSettingsFromStates(0, 0, 0);
  // The two position states checked, 0 giving 2 and 11 giving 24, fit 2 * (state + 1).
  EXPECT_EQ(first.positionTolerance, 2);
  EXPECT_EQ(first.normalTolerance.x, 0);
  EXPECT_FALSE(first.useZ);
  const MergeSettings s = mergeSettingsFromStates(11, 11, 2);
  EXPECT_EQ(s.positionTolerance, 24);
  EXPECT_NEAR(s.normalTolerance.y, 92.27, 0.01);
  EXPECT_NEAR(mergeSettingsFromStates(0, 1, 1).normalTolerance.z, 8e-6, 1e-12);
  EXPECT_TRUE(s.useZ);
  EXPECT_EQ(s.flags, kMergeChunkOfEachVertex);
}

// The grid search must give what comparing every pair gives, including the one-sided bounds
// (positions on a lattice hit p_i +- t exactly) and the chunk ranges.
TEST(MergeVertices, SameResultAsComparingEveryPair) {
  uint32_t seed = 4242;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  // With normal tolerance 5e-6 the first two match, being 4e-6 apart in y, and the third matches
  // neither.
  const Vec3 normals[3] = {{0, 0, 1}, {0, 0.000004f, 1}, {0, 1, 0}};
  for (int round = 0; round < 12; ++round) {
    const int n = 400;
    std::vector<Vec3> view, nrm;
    for (int v = 0; v < n; ++v) {
      view.push_back({float(next(40)), float(next(40)), float(next(6))});
      nrm.push_back(normals[next(3)]);
    }
    MergeSettings s = Settings(float(1 + round % 3), 5e-6f, round % 2 == 0);
    s.area[0] = 3;
    s.area[2] = 37;
    Mesh a = Strip(view, nrm);
    a.chunkCount = 3;
    // These runs do not cover all 400 vertices, so the per-vertex rounds also meet vertices that
    // belong to no chunk and must stay unmerged.
    a.chunks = {{0, 150, 0, 0}, {0, 100, 150, 0}, {0, 120, 260, 0}};
    if (round % 4 == 1) s.flags = kMergeChunkGiven, s.chunk = 1;
    if (round % 4 == 3) s.flags = kMergeChunkOfEachVertex;
    Mesh b = a;
    mergeVertices(a, s);
    ReferenceMerge(b, s);
    ASSERT_EQ(a.vertexCount, b.vertexCount) << round;
    ASSERT_LT(a.vertexCount, n) << "the case should merge something";
    for (int f = 0; f < a.faceCount; ++f)
      ASSERT_TRUE(SameFace(a.faces[size_t(f)], b.faces[size_t(f)].a, b.faces[size_t(f)].b,
                           b.faces[size_t(f)].c))
          << round << " face " << f;
  }
}

TEST(MergeVertices, NormalsDifferingInXMatchAsComparingEveryPair) {
  // Crowded positions whose normals differ in x, around the tolerance and beyond, with one
  // normal that is not a number.
  uint32_t seed = 77;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // At tolerance 0.25, -0.2 matches 0 but 0.3 does not; at 5e-6, 0 matches 0.000004 but not
  // 0.000009. NaN fails each comparison, so its vertices must stay unmerged.
  const float xs[6] = {-0.2f, 0, 0.000004f, 0.000009f, 0.3f, nan};
  for (float tol : {0.0f, 5e-6f, 0.25f}) {
    std::vector<Vec3> view, nrm;
    for (int v = 0; v < 300; ++v) {
      view.push_back({float(next(8)), float(next(8)), 0});
      nrm.push_back({xs[next(6)], 0, 1});
    }
    const MergeSettings s = Settings(2, tol, false);
    Mesh a = Strip(view, nrm), b = a;
    mergeVertices(a, s);
    ReferenceMerge(b, s);
    ASSERT_EQ(a.vertexCount, b.vertexCount) << tol;
    // Tolerance 0 matches no normals, so a drop in the count is expected only for the other two.
    if (tol > 0) {
      EXPECT_LT(a.vertexCount, 300) << tol;
    }
    for (int f = 0; f < a.faceCount; ++f)
      ASSERT_TRUE(SameFace(a.faces[size_t(f)], b.faces[size_t(f)].a, b.faces[size_t(f)].b,
                           b.faces[size_t(f)].c))
          << tol << " face " << f;
  }
}

TEST(MergeVertices, ObjectFrameComparesTurnedBackPositions) {
  // With the view rotation scaled by zoom 2, the object-frame positions are the vertices
  // themselves; vertex 3 lies outside the +-0.9 square.
  Mesh m = Strip({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  // All four view positions are equal, so comparing those would leave one vertex. In the object
  // frame vertices 0 and 1 are 0.05 apart, inside the tolerance of 0.1, and merge; the others are
  // too far apart, which leaves three.
  const Vec3 object[4] = {{0.1f, 0.1f, 0}, {0.15f, 0.1f, 0}, {0.5f, 0.5f, 0}, {0.95f, 0.1f, 0}};
  for (int v = 0; v < 4; ++v) m.vertices[size_t(v)] = object[v];
  MergeSettings s = Settings(0.1f, 1e-3f, true);
  s.flags = kMergeObjectFrame;
  s.scaledViewRotation = {2, 0, 0, 0, 2, 0, 0, 0, 2};
  s.zoom = 2;
  mergeVertices(m, s);
  EXPECT_EQ(m.vertexCount, 3);
  EXPECT_FLOAT_EQ(m.vertices[0].x, 0.1f);
  EXPECT_FLOAT_EQ(m.vertices[2].x, 0.95f);
}
