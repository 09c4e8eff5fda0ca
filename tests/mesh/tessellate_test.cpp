#include <gtest/gtest.h>

#include <cmath>

#include "mesh/tessellate_ops.h"
#include "mesh_fixtures.h"

namespace {

bool Near(Vec3 a, Vec3 b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

Vec3 Midpoint(Vec3 a, Vec3 b) { return (a + b) * 0.5f; }

// A view that puts the unit box at pixels 400..600 on both axes, looking down -z.
TessellationSettings AreaSettings(float x0, float y0, float x1, float y1) {
  TessellationSettings s;
  s.view.scaledViewRotation = {100, 0, 0, 0, 100, 0, 0, 0, 100};
  s.view.centreX = 500;
  s.view.centreY = 500;
  s.view.area[0] = x0, s.view.area[1] = y0, s.view.area[2] = x1, s.view.area[3] = y1;
  s.wholeObject = false;
  return s;
}

// Two triangles sharing the edge 1-2; after the recompute the left one (0, 1, 2) lies at view
// x 400..500 and the right one reaches x = 600.
Mesh TwoTriangles() {
  Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0.5f, 0}}, {{0, 1, 2}, {1, 3, 2}});
  recomputeMesh(m, kTagFirs);
  return m;
}

}  // namespace

TEST(Tessellation, SingleTriangleBecomesFourWithSixVertices) {
  Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  recomputeMesh(m, kTagFirs);
  const Face f = m.faces[0];
  const TessellationResult r = tessellateFaces(m, 0, 0, TessellationSettings{});
  ASSERT_EQ(r.splitCount, 1);
  EXPECT_EQ(r.faceCount, 4);
  EXPECT_EQ(r.vertexCount, 6);
  // The corners keep their numbers; the midpoints are the vertices after them.
  const Face outer = r.faces[0], middle = r.faces[1];
  EXPECT_EQ(outer.a, f.a);
  const Vec3* v = r.vertices.data();
  EXPECT_TRUE(Near(v[outer.b], Midpoint(v[f.a], v[f.b])));
  EXPECT_TRUE(Near(v[outer.c], Midpoint(v[f.c], v[f.a])));
  EXPECT_TRUE(SameFace(middle, outer.b, r.faces[2].c, outer.c));  // (ab, bc, ca)
  EXPECT_TRUE(Near(v[middle.b], Midpoint(v[f.b], v[f.c])));
  EXPECT_TRUE(SameFace(r.faces[2], outer.b, f.b, middle.b));
  EXPECT_TRUE(SameFace(r.faces[3], outer.c, middle.b, f.c));
  // The four faces keep the winding of the face they come from.
  const Vec3 n = cross(v[f.b] - v[f.a], v[f.c] - v[f.a]);
  for (int i = 0; i < 4; ++i) {
    const Face g = r.faces[size_t(i)];
    EXPECT_GT(dot(cross(v[g.b] - v[g.a], v[g.c] - v[g.a]), n), 0) << i;
  }
}

TEST(Tessellation, WholeObjectCommandQuadruplesAClosedMesh) {
  Mesh m = Octahedron();
  recomputeMesh(m, kTagFirs);
  EXPECT_EQ(tessellateSelectedPart(m, TessellationSettings{}), 8);
  EXPECT_EQ(m.faceCount, 32);
  EXPECT_EQ(m.vertexCount, 6 + 12);
  EXPECT_EQ(m.edgeCount, 48);
  for (int32_t e = 0; e < m.edgeCount; ++e) EXPECT_FALSE(TestBit(m.borderEdgeBits, size_t(e)));
}

TEST(Tessellation, AreaSplitsOnlyFacesWithAllCornersInside) {
  Mesh m = TwoTriangles();
  ASSERT_EQ(m.edgeCount, 5);
  // Find which stored face is the left one (the recompute keeps one chunk in its order).
  const TessellationResult r = tessellateFaces(m, 0, 0, AreaSettings(390, 0, 550, 1000));
  EXPECT_EQ(r.splitCount, 1);
  EXPECT_EQ(r.faceCount, 5);
  EXPECT_EQ(r.vertexCount, 4 + 5);  // every edge gets its midpoint, used or not
  EXPECT_TRUE(SameFace(r.faces[1], m.faces[1].a, m.faces[1].b, m.faces[1].c));

  // The area's right edge is open: a corner exactly on it leaves the face out.
  EXPECT_EQ(tessellateFaces(m, 0, 0, AreaSettings(400, 0, 500, 1000)).splitCount, 0);
  EXPECT_EQ(tessellateFaces(m, 0, 0, AreaSettings(400, 0, 500.01f, 1000)).splitCount, 1);
}

TEST(Tessellation, PartialFrontSplitClosesTheCrackInItsNeighbour) {
  // The two triangles turned toward the viewer; only the left one lies in the area.
  Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0.5f, 0}}, {{0, 2, 1}, {1, 2, 3}});
  recomputeMesh(m, kTagFirs);
  TessellationSettings s = AreaSettings(390, 0, 550, 1000);
  s.frontOnly = true;
  ASSERT_EQ(tessellateSelectedPart(m, s), 1);
  // Four faces of the split one, and its neighbour cut in two at the shared side's midpoint.
  ASSERT_EQ(m.faceCount, 6);
  // The recompute rescales the object; map its box back onto the fixture's 2 x 1 box.
  Vec3 lo = m.vertices[0], hi = m.vertices[0];
  for (int32_t v = 0; v < m.vertexCount; ++v) {
    const Vec3 p = m.vertices[size_t(v)];
    lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), 0};
    hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), 0};
  }
  const auto original = [&](int32_t v) {
    const Vec3 p = m.vertices[size_t(v)];
    return Vec3{2 * (p.x - lo.x) / (hi.x - lo.x), (p.y - lo.y) / (hi.y - lo.y), 0};
  };
  const Vec3 b{1, 0, 0}, c{0, 1, 0}, middle = Midpoint(b, c);
  int throughMiddle = 0;
  for (int32_t f = 0; f < m.faceCount; ++f) {
    const Face face = m.faces[size_t(f)];
    const Vec3 corners[3] = {original(face.a), original(face.b), original(face.c)};
    bool hasB = false, hasC = false, hasMiddle = false;
    for (const Vec3& p : corners) {
      hasB |= Near(p, b), hasC |= Near(p, c), hasMiddle |= Near(p, middle);
    }
    EXPECT_FALSE(hasB && hasC) << "face " << f << " still spans the split side";
    throughMiddle += hasMiddle;
  }
  EXPECT_EQ(throughMiddle, 5);  // three of the split face's four, both halves of the neighbour
}

TEST(Tessellation, FrontOnlySplitsFacesTurnedTowardTheViewer) {
  // Two separate triangles, one facing +z (away from the viewer) and one facing -z.
  Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 0, 0}, {4, 0, 0}, {3, 1, 0}},
                    {{0, 1, 2}, {3, 5, 4}});
  recomputeMesh(m, kTagFirs);
  TessellationSettings s;
  s.frontOnly = true;
  const TessellationResult r = tessellateFaces(m, 0, 0, s);
  ASSERT_EQ(r.splitCount, 1);
  for (int32_t f = 0; f < 2; ++f) {
    const bool split = !SameFace(r.faces[size_t(f)], m.faces[size_t(f)].a, m.faces[size_t(f)].b,
                                 m.faces[size_t(f)].c);
    EXPECT_EQ(split, m.faceNormals[size_t(f)].z < 0) << f;
  }
}

TEST(Tessellation, ChunkModeSplitsOnlyThatChunk) {
  Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 0, 0}, {4, 0, 0}, {3, 1, 0}},
                    {{0, 1, 2}, {3, 4, 5}});
  recomputeMesh(m, kTagFirs);
  ASSERT_EQ(m.chunkCount, 2);
  const TessellationResult r = tessellateFaces(m, kTagChun, 1, TessellationSettings{});
  EXPECT_EQ(r.splitCount, 1);
  EXPECT_TRUE(SameFace(r.faces[0], m.faces[0].a, m.faces[0].b, m.faces[0].c));
  for (const int32_t chunk : {2, 7, -1, 65535})
    EXPECT_EQ(tessellateFaces(m, kTagChun, chunk, TessellationSettings{}).splitCount, 0) << chunk;

  Mesh before = m;
  EXPECT_EQ(tessellateChunk(m, 0, TessellationSettings{}), 1);
  EXPECT_EQ(m.faceCount, 5);
  EXPECT_EQ(m.chunkCount, 2);
  // Nothing to split: the mesh stays exactly as it was, without a recompute.
  EXPECT_EQ(tessellateChunk(before, 9, TessellationSettings{}), 0);
  EXPECT_EQ(before.faceCount, 2);
}

TEST(Tessellation, MarkedModeNeedsBothMarksAndSplitsAroundInsideVertices) {
  Mesh m = TwoTriangles();
  EXPECT_EQ(tessellateFaces(m, kTagTiv, 0, TessellationSettings{}).splitCount, 0);
  EXPECT_EQ(tessellateMarkedFaces(m, TessellationSettings{}), 0);
  EXPECT_EQ(m.faceCount, 2);

  // Vertex of the left face only is inside (clear bit); the shared edge collided.
  const Face left = m.faces[0];
  const int32_t only = left.a != m.faces[1].a && left.a != m.faces[1].b && left.a != m.faces[1].c
                           ? left.a
                           : left.b != m.faces[1].a && left.b != m.faces[1].b && left.b != m.faces[1].c
                                 ? left.b
                                 : left.c;
  m.hasInsideVertexBits = m.hasCollidedEdgeBits = true;
  m.insideVertexBits.assign(1, 0xFF);
  m.insideVertexBits[0] &= uint8_t(~(1u << only));
  m.collidedEdgeBits.assign(1, 0);
  for (int32_t e = 0; e < m.edgeCount; ++e) {
    const Edge edge = m.edges[size_t(e)];
    const bool shared = edge.a != only && edge.b != only &&
                        (edge.a == left.a || edge.a == left.b || edge.a == left.c) &&
                        (edge.b == left.a || edge.b == left.b || edge.b == left.c);
    if (shared) SetBit(m.collidedEdgeBits, size_t(e));
  }
  const TessellationResult r = tessellateFaces(m, kTagTiv, 0, TessellationSettings{});
  EXPECT_EQ(r.splitCount, 1);
  EXPECT_EQ(r.faceCount, 5);
  EXPECT_TRUE(SameFace(r.faces[1], m.faces[1].a, m.faces[1].b, m.faces[1].c));

  // Marks left from a larger mesh do not cover this one: nothing happens.
  m.insideVertexBits.clear();
  EXPECT_EQ(tessellateFaces(m, kTagTiv, 0, TessellationSettings{}).splitCount, 0);
}

TEST(Tessellation, MissingSideEndsTheSplittingThere) {
  Mesh m = Octahedron();
  recomputeMesh(m, kTagFirs);
  m.edgeCount = 0;  // a stale table: no side can be found
  const TessellationResult r = tessellateFaces(m, 0, 0, TessellationSettings{});
  EXPECT_EQ(r.splitCount, 0);
  EXPECT_EQ(r.faceCount, 8);
}

TEST(Displacement, MovesAlongNormalsByTexelBrightness) {
  Mesh m = Octahedron();
  recomputeMesh(m, kTagFirs);
  std::vector<uint32_t> texture(512 * 512, 0);  // black everywhere
  for (int32_t v = 0; v < m.vertexCount; ++v) m.vertexUV16[size_t(v)] = {int16_t(v), 0};
  texture[1] = 0x00010203;          // vertex 1: brightness 6
  texture[2 * 512 + 3] = 0x00FFFFFF;  // vertex 2 reads (515, -510): wraps to column 3, row 2
  m.vertexUV16[2] = {515, -510};
  DisplacementSettings s;
  s.texture = texture.data();
  s.transparentColour = 0;  // black texels move nothing
  s.divisor = 6800;
  const Mesh before = m;
  EXPECT_EQ(displaceVertices(m, s), 2);
  for (int32_t v = 0; v < m.vertexCount; ++v) {
    const float amount = v == 1 ? 6.0f / 6800 : v == 2 ? 765.0f / 6800 : 0.0f;
    const Vec3 want = before.vertices[size_t(v)] + before.vertexNormals[size_t(v)] * amount;
    EXPECT_TRUE(Near(m.vertices[size_t(v)], want)) << v;
  }
}

TEST(Displacement, TransparentColourAndFrontOnly) {
  Mesh m = Octahedron();
  recomputeMesh(m, kTagFirs);
  std::vector<uint32_t> white(512 * 512, 0xFFFFFFFFu);  // byte 3 is not part of the colour
  DisplacementSettings s;
  s.texture = white.data();
  s.transparentColour = 0x00FFFFFF;
  EXPECT_EQ(displaceVertices(m, s), 0);
  s.transparentColour = 0;
  s.frontOnly = true;  // only normals with negative z: the -z vertex alone
  const Mesh before = m;
  EXPECT_EQ(displaceVertices(m, s), 1);
  for (int32_t v = 0; v < m.vertexCount; ++v) {
    const bool front = before.vertexNormals[size_t(v)].z < 0;
    EXPECT_EQ(Near(m.vertices[size_t(v)], before.vertices[size_t(v)]), !front) << v;
  }
  s.frontOnly = false;
  EXPECT_EQ(displaceVertices(m, s), 6);
  s.texture = nullptr;
  EXPECT_EQ(displaceVertices(m, s), 0);
}

TEST(Series, DoublesTheObjectWithTheCopyMovedAlongX) {
  Mesh m = Tetrahedron();
  makeSeries(m, 2.5f);
  ASSERT_EQ(m.vertexCount, 8);
  ASSERT_EQ(m.faceCount, 8);
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = m.vertices[size_t(i)], q = m.vertices[size_t(i + 4)];
    EXPECT_TRUE(Near(q, {p.x + 2.5f, p.y, p.z})) << i;
    const Face f = m.faces[size_t(i)], g = m.faces[size_t(i + 4)];
    EXPECT_TRUE(SameFace(g, f.a + 4, f.b + 4, f.c + 4)) << i;
  }
  recomputeMesh(m);
  EXPECT_EQ(m.chunkCount, 2);

  Mesh on = Tetrahedron();
  makeSeries(on, 0);  // the copy lies exactly on the first
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(on.vertices[size_t(i)], on.vertices[size_t(i + 4)]));
}

TEST(CropFaces, KeepsFacesInsideTheArea) {
  // Face 0 touches x = 0 (the left edge), face 1 touches x = 10 (the right edge).
  Mesh m = MakeMesh({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {10, 5, 0}, {5, 9, 0}},
                    {{0, 1, 2}, {1, 3, 2}, {2, 1, 4}});
  const std::vector<Vec3> positions(m.vertices.begin(), m.vertices.begin() + 5);
  struct Case {
    float area[4];
    int removed;
    int firstKept;  // index in the old face array of the first kept face, -1 for none
  } cases[] = {
      {{-1, -1, 11, 11}, 0, 0},   // the whole view: nothing changes
      {{0, 0, 10, 10}, 1, 0},     // x = 10 lies outside, x = 0 inside
      {{0.001f, 0, 11, 10}, 1, 1},
      {{20, 20, 30, 30}, 3, -1},  // nothing inside: the mesh ends empty
  };
  for (const Case& c : cases) {
    Mesh t = m;
    EXPECT_EQ(cropFaces(t, positions.data(), c.area), c.removed);
    EXPECT_EQ(t.faceCount, 3 - c.removed);
    if (c.firstKept >= 0) {
      const Face want = m.faces[size_t(c.firstKept)];
      EXPECT_TRUE(SameFace(t.faces[0], want.a, want.b, want.c));
    }
    recomputeMesh(t);
    EXPECT_EQ(t.faceCount, 3 - c.removed);
    if (c.removed == 3) { EXPECT_EQ(t.vertexCount, 0); }
  }
}

TEST(Octree, FacesEndInTheDeepestCellHoldingAllCorners) {
  struct Case {
    Vec3 p[3];
    int entry;  // the one finer entry that counts the face
    int level2;  // the overlay entry that counts it too, -1 for none
  } cases[] = {
      // Small face in the +x +y +z corner region, away from the split planes: level 3.
      {{{0.55f, 0.55f, 0.55f}, {0.6f, 0.55f, 0.55f}, {0.55f, 0.6f, 0.55f}},
       kOctreeLevel3 + 6 + 8 * 6 + 64 * 6, kOctreeLevel2 + 3 + 4 * 3 + 16 * 3},
      // Across x = 0: stays at the root.
      {{{-0.1f, 0.5f, 0.5f}, {0.1f, 0.5f, 0.5f}, {0, 0.6f, 0.5f}}, 0, -1},
      // Inside the octant -x -y -z but across its centre plane x = -0.5: level 1.
      {{{-0.6f, -0.7f, -0.7f}, {-0.4f, -0.7f, -0.7f}, {-0.5f, -0.8f, -0.7f}}, kOctreeLevel1 + 0, -1},
      // Across the level-2 cell's centre plane: ends at level 2 in cell (1, 0, 0).
      {{{-0.3f, -0.9f, -0.9f}, {-0.2f, -0.9f, -0.9f}, {-0.25f, -0.6f, -0.9f}},
       kOctreeOnlyLevel2 + 1, kOctreeLevel2 + 1},
      // A corner exactly on a split plane counts as the lower half.
      {{{0, -0.9f, -0.9f}, {-0.1f, -0.9f, -0.9f}, {-0.05f, -0.95f, -0.9f}},
       kOctreeLevel3 + 3, kOctreeLevel2 + 1},
  };
  for (const Case& c : cases) {
    Mesh m = MakeMesh({c.p[0], c.p[1], c.p[2]}, {{0, 1, 2}});
    buildOctreeCounts(m);
    ASSERT_EQ(m.octreeFaceCounts.size(), size_t(kOctreeTableSize));
    int total = 0;
    for (int i = 0; i < kOctreeTableSize; ++i) {
      const bool counted = i == c.entry || i == c.level2;
      EXPECT_EQ(m.octreeFaceCounts[size_t(i)], counted ? 1 : 0) << c.entry << " entry " << i;
      total += m.octreeFaceCounts[size_t(i)];
    }
    EXPECT_EQ(total, c.level2 >= 0 ? 2 : 1);
  }
}

TEST(Octree, CountsAddUpOverAKnownLayout) {
  // Eight small faces, one per octant near its far corner, and one large face through the
  // middle: the overlay sees one face in each of the eight corner cells of level 2.
  Mesh m;
  m.vertexCount = 27;
  m.faceCount = 9;
  allocateMesh(m, kTagAlla);
  int k = 0;
  for (int o = 0; o < 8; ++o) {
    const float sx = (o & 1) ? 1 : -1, sy = (o & 2) ? 1 : -1, sz = (o & 4) ? 1 : -1;
    m.vertices[size_t(3 * o)] = {0.9f * sx, 0.9f * sy, 0.9f * sz};
    m.vertices[size_t(3 * o + 1)] = {0.8f * sx, 0.9f * sy, 0.9f * sz};
    m.vertices[size_t(3 * o + 2)] = {0.9f * sx, 0.8f * sy, 0.9f * sz};
    m.faces[size_t(k++)] = {3 * o, 3 * o + 1, 3 * o + 2};
  }
  m.vertices[24] = {-0.5f, 0, 0};
  m.vertices[25] = {0.5f, 0.1f, 0};
  m.vertices[26] = {0, 0.5f, 0.2f};
  m.faces[size_t(k++)] = {24, 25, 26};
  buildOctreeCounts(m);
  EXPECT_EQ(m.octreeFaceCounts[0], 1);
  int corners = 0;
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool corner = (x == 0 || x == 3) && (y == 0 || y == 3) && (z == 0 || z == 3);
        EXPECT_EQ(m.octreeFaceCounts[size_t(kOctreeLevel2 + x + 4 * y + 16 * z)], corner ? 1 : 0);
        corners += corner;
      }
  EXPECT_EQ(corners, 8);
}
