#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh/collide_engine.h"
#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"
#include "mesh_fixtures.h"
#include "solid_fixtures.h"

namespace {

TEST(IntersectSegmentTriangle, HitsFromEitherSideWithinTheSegment) {
  const Vec3 v0{0, 0, 0}, v1{1, 0, 0}, v2{0, 1, 0};
  struct Case {
    Vec3 origin, direction;
    float length;
    bool hit;
    float t;
  } cases[] = {
      {{0.2f, 0.2f, -1}, {0, 0, 1}, 2, true, 1},      // straight through
      {{0.2f, 0.2f, 1}, {0, 0, -1}, 2, true, 1},      // from the back side
      {{0.2f, 0.2f, 0}, {0, 0, 1}, 1, false, 0},      // only starts on the face
      {{0.2f, 0.2f, -1}, {0, 0, 1}, 1, true, 1},      // ends exactly on the face
      {{0.2f, 0.2f, -1}, {0, 0, 1}, 0.5f, false, 0},  // stops short
      {{0.2f, 0.2f, 1}, {1, 0, 0}, 5, false, 0},      // parallel to the face
      {{0.8f, 0.8f, -1}, {0, 0, 1}, 2, false, 0},     // beside the face
      {{0.5f, 0.5f, -1}, {0, 0, 1}, 2, true, 1},      // through the long side
  };
  for (const Case& c : cases) {
    float t = -1;
    EXPECT_EQ(intersectSegmentTriangle(c.origin, c.direction, c.length, v0, v1, v2, t), c.hit)
        << c.origin.x << " " << c.origin.z << " " << c.length;
    if (c.hit) {
      EXPECT_FLOAT_EQ(t, c.t);
    }
  }
}

// A segment in the plane of a tilted face has a determinant of rounding noise only: it misses
// instead of crossing wherever the noise puts it.
TEST(IntersectSegmentTriangle, SegmentInTheFacePlaneMisses) {
  const Vec3 v0{0.1f, -0.2f, 0.3f}, v1{1.1f, 0.13f, 0.47f}, v2{0.23f, 0.9f, 1.07f};
  const Vec3 e1 = v1 - v0, e2 = v2 - v0;
  for (float s : {0.05f, 0.2f, 0.35f}) {
    const Vec3 origin = v0 + e1 * s + e2 * 0.1f;
    Vec3 direction = e2 - e1 * 0.5f;
    const float length = std::sqrt(dot(direction, direction));
    normalise(direction);
    float t;
    EXPECT_FALSE(intersectSegmentTriangle(origin, direction, length, v0, v1, v2, t)) << s;
  }
}

// Box A from (0, 0, 0) to (2, 2, 2); box B, thinner, runs from inside A out through A's +x side,
// clear of that side's diagonal.
Mesh TwoBoxes() {
  MeshBuilder b;
  b.Box({0, 0, 0}, {2, 2, 2});
  b.Box({1, 0.3f, 1.1f}, {3, 0.9f, 1.7f});
  Mesh m = b.Build();
  PrepareTopology(m);
  return m;
}

TEST(CollideEdges, MarksTheEdgesOfOneBoxThatPassThroughTheOther) {
  Mesh m = TwoBoxes();
  EXPECT_EQ(collideEdges(m, kCollideMark, -1, 2), 8);
  ASSERT_TRUE(m.hasCollidedEdgeBits);
  EXPECT_EQ(m.collidedEdgeCount, 8);
  for (int32_t e = 0; e < m.edgeCount; ++e) {
    const Vec3 p = m.vertices[size_t(m.edges[size_t(e)].a)], q = m.vertices[size_t(m.edges[size_t(e)].b)];
    const bool ofB = p.y > 0.2f && p.y < 1 && q.y > 0.2f && q.y < 1 && p.z > 1 && q.z > 1;
    // B's four lengthwise edges and the diagonals of its four long sides cross x = 2.
    const bool crossesSide = ofB && std::min(p.x, q.x) < 2 && std::max(p.x, q.x) > 2;
    EXPECT_EQ(TestBit(m.collidedEdgeBits, size_t(e)), crossesSide) << e;
  }
  // Chunk mode counts only the faces of the chunk: B's edges cross A, A's edges cross nothing.
  const int32_t chunkOfA = 0;
  EXPECT_EQ(collideEdges(m, kCollideChunk, chunkOfA, 2), 8);
  EXPECT_EQ(collideEdges(m, kCollideChunk, 1 - chunkOfA, 2), 0);
  EXPECT_EQ(collideEdges(m, kCollideChunk, 7, 2), 0);  // no such chunk
}

// A flat fan of six triangles around vertex `centre` in its z plane, making it well surrounded.
void Fan(MeshBuilder& b, int32_t centre) {
  const Vec3 c = b.vertices[size_t(centre)];
  int32_t ring[6];
  for (int k = 0; k < 6; ++k) {
    const float angle = float(k) * 3.14159265f / 3;
    ring[k] = b.Vertex({c.x + 0.1f * std::cos(angle), c.y + 0.1f * std::sin(angle), c.z});
  }
  for (int k = 0; k < 6; ++k) b.Triangle(centre, ring[k], ring[(k + 1) % 6]);
}

TEST(CollideEdges, OneEdgeThroughOneTriangle) {
  Mesh m = EdgeThroughTriangle().Build();
  PrepareTopology(m);
  EXPECT_EQ(collideEdges(m, kCollideMark, -1, 1), 1);
  EXPECT_TRUE(TestBit(m.collidedEdgeBits, size_t(FindEdge(m, 3, 4))));

  // Splitting: T becomes three faces through the crossing point, wound as T was.
  EXPECT_EQ(collideEdges(m, kCollideSplit, -1, 1), 1);
  EXPECT_FALSE(m.hasCollidedEdgeBits);
  ASSERT_EQ(m.vertexCount, 6);
  const Vec3 k = m.vertices[5];
  EXPECT_NEAR(k.x, 0.3f, 1e-6f);
  EXPECT_NEAR(k.y, 0.3f, 1e-6f);
  EXPECT_NEAR(k.z, 0.0f, 1e-6f);
  EXPECT_EQ(m.faceCount, 5);
  EXPECT_TRUE(SameFace(m.faces[2], 1, 2, 5));
  EXPECT_TRUE(SameFace(m.faces[3], 0, 5, 2));
  EXPECT_TRUE(SameFace(m.faces[4], 5, 0, 1));
  recomputeMesh(m);
  EXPECT_EQ(m.faceCount, 4);
  EXPECT_EQ(m.vertexCount, 6);
  for (int32_t f = 0; f < m.faceCount; ++f) EXPECT_GE(m.faceNormals[size_t(f)].z, 0) << f;
}

TEST(CollideEdges, SmoothingMovesOneEndpointNextToTheCrossedFace) {
  const float s = kSmoothStandOff;
  struct Case {
    CollideMode mode;
    bool fanAt3, fanAt4;
    int32_t moved;      // the vertex that moves, or -1
    float z;            // and where it goes
  } cases[] = {
      {kCollideSmoothInner, false, false, 3, -s},  // 3 lies behind T (T faces +z)
      {kCollideSmoothLoose, false, false, 4, s},   // equal surroundings: the second end moves
      {kCollideSmoothLoose, false, true, 3, -s},   // 4 is surrounded: 3 moves
      {kCollideSmoothLoose, true, true, -1, 0},    // both surrounded: nothing moves
  };
  for (const Case& c : cases) {
    MeshBuilder b = EdgeThroughTriangle();
    if (c.fanAt3) Fan(b, 3);
    if (c.fanAt4) Fan(b, 4);
    Mesh m = b.Build();
    PrepareTopology(m);
    const std::vector<Vec3> before(m.vertices.begin(), m.vertices.begin() + m.vertexCount);
    EXPECT_EQ(collideEdges(m, c.mode, -1, 1), c.moved >= 0 ? 1 : 0) << c.mode << c.fanAt4;
    for (int32_t v = 0; v < m.vertexCount; ++v) {
      const Vec3 p = m.vertices[size_t(v)];
      if (v == c.moved) {
        EXPECT_NEAR(p.x, 0.3f, 1e-6f);
        EXPECT_NEAR(p.y, 0.3f, 1e-6f);
        EXPECT_NEAR(p.z, c.z, 1e-6f);
      } else {
        EXPECT_EQ(p.z, before[size_t(v)].z) << v;
      }
    }
    EXPECT_FALSE(m.hasCollidedEdgeBits);
  }
}

// Two boxes of many faces each, the second turned and pushed into the first.
Mesh BigBoxes() {
  MeshBuilder b;
  b.Box({-1, -1, -1}, {1, 1, 1}, 8);
  const size_t first = b.vertices.size();
  b.Box({-0.6f, -0.6f, -0.6f}, {0.6f, 0.6f, 0.6f}, 8);
  const Mat3 turn = rotationFromByteAngles(20, 40, 60);
  for (size_t v = first; v < b.vertices.size(); ++v)
    b.vertices[v] = transformVector(turn, b.vertices[v]) + Vec3{0.7f, 0.2f, 0.1f};
  Mesh m = b.Build();
  recomputeMesh(m, kTagFirs);
  return m;
}

// The first face in list order that each edge passes through, by trying every face.
std::vector<int32_t> FirstCrossedByScan(const Mesh& m, const CollisionFaceList& list) {
  std::vector<int32_t> first(size_t(m.edgeCount), -1);
  const Vec3* v = m.vertices.data();
  for (int32_t e = 0; e < m.edgeCount; ++e) {
    const int32_t a = m.edges[size_t(e)].a, b = m.edges[size_t(e)].b;
    const Vec3 d = v[b] - v[a];
    const float length = std::sqrt(dot(d, d));
    const Vec3 direction = d * (1.0f / length);
    for (size_t i = 0; i < list.corners.size(); ++i) {
      const Face f = list.corners[i];
      if (f.a == a || f.b == a || f.c == a || f.a == b || f.b == b || f.c == b) continue;
      float t;
      if (intersectSegmentTriangle(v[a], direction, length, v[f.a], v[f.b], v[f.c], t)) {
        first[size_t(e)] = int32_t(i);
        break;
      }
    }
  }
  return first;
}

std::vector<Vec3> Positions(const Mesh& m) { return {m.vertices.begin(), m.vertices.begin() + m.vertexCount}; }

bool SamePositions(const std::vector<Vec3>& x, const std::vector<Vec3>& y) {
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i].x != y[i].x || x[i].y != y[i].y || x[i].z != y[i].z) return false;
  return true;
}

}  // namespace

// The engine narrows each edge's search to the faces near it; what it finds must be what
// trying every face in list order finds, whatever the number of threads.
TEST(CollideEdgesJobs, FindsWhatAScanOfEveryFaceFinds) {
  const Mesh m = BigBoxes();
  ASSERT_GT(m.faceCount, 400);
  const CollisionFaceList list = BuildCollisionFaceList(m, -1);
  ASSERT_EQ(int32_t(list.corners.size()), m.faceCount);
  for (size_t i = 1; i < list.corners.size(); ++i) {
    const Vec3* v = m.vertices.data();
    auto minX = [&](Face f) { return std::round(std::min({v[f.a].x, v[f.b].x, v[f.c].x}) * 10000.0f); };
    ASSERT_LE(minX(list.corners[i - 1]), minX(list.corners[i])) << i;
  }
  const std::vector<int32_t> expected = FirstCrossedByScan(m, list);
  int32_t crossing = 0;
  for (int32_t e : expected) crossing += e >= 0;
  ASSERT_GT(crossing, 50);
  for (int jobs : {1, 3, 8}) {
    CollisionFindings findings;
    EXPECT_EQ(RunCollisionEngine(m, list, kCollideSplit, jobs, findings), crossing) << jobs;
    EXPECT_EQ(findings.hitEntry, expected) << jobs;
    for (int32_t e = 0; e < m.edgeCount; ++e)
      ASSERT_EQ(TestBit(findings.bits, size_t(e)), expected[size_t(e)] >= 0) << e;
  }
}

TEST(CollideEdgesJobs, EveryModeGivesTheSameMeshWithAnyNumberOfThreads) {
  for (CollideMode mode : {kCollideMark, kCollideSmoothInner, kCollideSmoothLoose, kCollideSplit}) {
    Mesh reference = BigBoxes();
    const int32_t result = collideEdges(reference, mode, -1, 1);
    EXPECT_GT(result, 0) << mode;
    for (int jobs : {2, 5}) {
      Mesh m = BigBoxes();
      EXPECT_EQ(collideEdges(m, mode, -1, jobs), result) << mode << " " << jobs;
      EXPECT_TRUE(SamePositions(Positions(m), Positions(reference))) << mode << " " << jobs;
      ASSERT_EQ(m.faceCount, reference.faceCount);
      for (int32_t f = 0; f < m.faceCount; ++f)
        ASSERT_TRUE(SameFace(m.faces[size_t(f)], reference.faces[size_t(f)].a,
                             reference.faces[size_t(f)].b, reference.faces[size_t(f)].c));
      EXPECT_EQ(m.collidedEdgeBits, reference.collidedEdgeBits);
    }
    recomputeMesh(reference);
    EXPECT_TRUE(IndicesInRange(reference));
  }
}
