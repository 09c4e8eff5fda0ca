/*
 * Checks how a painted stroke becomes a selection of mesh vertices and how painted pixels become
 * small tetrahedra. The selection tests build a SketchScene, paint into its mask, pass its buffers
 * on through View() and then look up vertices by pixel position in the returned lists. List A
 * carries its entry count in element 0, which Listed skips. The last test appends to a mesh that
 * already has content, so the offsets of the new vertices and faces are checked too.
 */
#include "shapes/sketch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shapes/builtin_objects.h"

namespace {

constexpr int kW = 64, kH = 64;
constexpr float kEmpty = 60000.1f;

// A 64 x 64 view whose object covers pixels 10..50 in x and y, with a vertex every 4 pixels
// over the whole view and a face per vertex (its two right-hand neighbours).
struct SketchScene {
  // Holds 1040 bytes, or 8320 bits, of which Paint reaches the first 4096, one per pixel.
  std::vector<uint8_t> mask = std::vector<uint8_t>(2 * kW * kH / 8 + 16, 0);
  std::vector<float> depth = std::vector<float>(size_t(kW) * kH, kEmpty);
  std::vector<Vec3> positions;
  std::vector<Face> faces;
  SketchScene() {
    for (int y = 10; y <= 50; ++y)
      for (int x = 10; x <= 50; ++x) depth[size_t(y * kW + x)] = 100;
    for (int y = 0; y < kH; y += 4)
      for (int x = 0; x < kW; x += 4) positions.push_back({float(x), float(y), 100});
    for (int32_t i = 0; i + 2 < int32_t(positions.size()); ++i) faces.push_back({i, i + 1, i + 2});
  }
  void Paint(int x, int y) { SetBit(mask, size_t(y * kW + x)); }
  // The view holds pointers into this scene, so the scene must outlive it and its vectors must not
  // grow while it is in use.
  SketchView View() {
    return {&mask, depth.data(), kW, kH, positions.data(), int32_t(positions.size()), faces.data(),
            int32_t(faces.size())};
  }
  // Divides by the vertex spacing: (28, 12) is row 3, column 7, so 3 * 16 + 7 = 55. Other
  // positions round down to the vertex above and to the left.
  int32_t VertexAt(int x, int y) const { return (y / 4) * (kW / 4) + x / 4; }
};

// Element 0 could be mistaken for a vertex number, so the search starts behind it; the size test
// keeps begin() + 1 valid on an empty list.
bool Listed(const std::vector<int32_t>& list, int32_t v) {
  return list.size() > 1 && std::find(list.begin() + 1, list.end(), v) != list.end();
}

TEST(SketchedArea, NinePaintedPixelsSelectNothing) {
  SketchScene s;
  for (int x = 20; x < 29; ++x) s.Paint(x, 30);
  const SketchSelection sel = SelectSketchedArea(s.View(), true);
  EXPECT_FALSE(sel.selected);
  EXPECT_TRUE(sel.listA.empty());
  EXPECT_TRUE(sel.listB.empty());
  EXPECT_EQ(sel.rigid[0], -1);
}

TEST(SketchedArea, AStrokeOverAnEmptyViewSelectsNothing) {
  SketchScene s;
  std::fill(s.depth.begin(), s.depth.end(), kEmpty);
  s.positions.clear();
  s.faces.clear();
  // The next test paints these same 21 pixels over a filled view and gets a selection, so the
  // empty view is what rejects the stroke here.
  for (int x = 20; x <= 40; ++x) s.Paint(x, 30);
  EXPECT_FALSE(SelectSketchedArea(s.View(), false).selected);
}

TEST(SketchedArea, TheChordAtTheStartBoundsTheSelectionAndTheBackgroundStopsIt) {
  SketchScene s;
  for (int x = 20; x <= 40; ++x) s.Paint(x, 30);
  const SketchSelection sel = SelectSketchedArea(s.View(), false);
  ASSERT_TRUE(sel.selected);
  EXPECT_EQ(sel.listA[0], int32_t(sel.listA.size() - 1));
  EXPECT_TRUE(Listed(sel.listA, s.VertexAt(44, 44)));
  EXPECT_TRUE(Listed(sel.listA, s.VertexAt(28, 12)));
  EXPECT_FALSE(Listed(sel.listA, s.VertexAt(12, 12))) << "beyond the chord at the stroke's start";
  EXPECT_FALSE(Listed(sel.listA, s.VertexAt(60, 60))) << "over the background";
  EXPECT_TRUE(sel.listB.empty());
}

TEST(SketchedArea, WithRigidTheRegionPastTheEndIsListBAndFourFacesAreRigid) {
  SketchScene s;
  for (int x = 20; x <= 36; ++x) s.Paint(x, 30);
  const SketchSelection sel = SelectSketchedArea(s.View(), true);
  ASSERT_TRUE(sel.selected);
  EXPECT_TRUE(Listed(sel.listA, s.VertexAt(28, 44)));
  EXPECT_FALSE(Listed(sel.listA, s.VertexAt(48, 44))) << "past the chord at the stroke's end";
  ASSERT_GT(sel.listB[0], 5);
  EXPECT_TRUE(Listed(sel.listB, s.VertexAt(48, 44)));
  // Stops at the first negative entry, which cannot be a vertex number.
  for (size_t i = 1; i < sel.listB.size() && sel.listB[i] >= 0; ++i)
    EXPECT_FALSE(Listed(sel.listA, sel.listB[i])) << "list B leaves out list A";
  for (int32_t v : sel.rigid) EXPECT_GE(v, 0);
  // The first rigid face belongs to the lowest listed vertex.
  const int32_t lowest = sel.rigid[0];
  // Rows grow downward, so lowest means a large y: the object ends at row 50, which leaves vertex
  // rows 40, 44 and 48.
  EXPECT_GE(s.positions[size_t(lowest)].y, 40);
}

TEST(SketchedArea, AStrokeThatClosesOnItselfSelectsTheObjectAroundIt) {
  SketchScene s;
  for (int k = 0; k <= 16; ++k) {  // a square ring of side 16 around (30, 30)
    s.Paint(22 + k, 22), s.Paint(22 + k, 38), s.Paint(22, 22 + k), s.Paint(38, 22 + k);
  }
  const SketchSelection sel = SelectSketchedArea(s.View(), false);
  ASSERT_TRUE(sel.selected);
  // Either side of the ring will do: (28, 28) lies inside it, (44, 44) outside but still on the
  // object.
  EXPECT_TRUE(Listed(sel.listA, s.VertexAt(28, 28)) || Listed(sel.listA, s.VertexAt(44, 44)));
  EXPECT_FALSE(Listed(sel.listA, s.VertexAt(60, 4)));
}

TEST(SketchObject, ThreePaintedPixelsAddTwelveVerticesAndFaces) {
  Mesh mesh;
  BuildTetrahedron(mesh);
  const int32_t v0 = mesh.vertexCount, f0 = mesh.faceCount;
  std::vector<uint8_t> mask(kW * kH / 8, 0);
  for (int x : {5, 6, 40}) SetBit(mask, size_t(20 * kW + x));
  const Mat3 identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
  BuildSketchObject(mesh, mask, kW, kH, 32, identity);
  EXPECT_EQ(mesh.vertexCount, v0 + 12);
  EXPECT_EQ(mesh.faceCount, f0 + 12);
  // A painted pixel adds four vertices and four faces, so face f0 + 4 opens the second tetrahedron
  // and its indices are shifted by v0 + 4.
  EXPECT_EQ(mesh.faces[size_t(f0 + 4)].a, v0 + 4 + kTetrahedronFaces[0].a);
  // The third tetrahedron's top corner (0, 1, 0) x 10 / 32 sits over pixel (40, 20).
  EXPECT_FLOAT_EQ(mesh.vertices[size_t(v0 + 8 + 2)].x, 40.0f / 32);
  // For row 20 this is 30 / 32 = 0.9375.
  EXPECT_FLOAT_EQ(mesh.vertices[size_t(v0 + 8 + 2)].y, (20.0f + 10) / 32);
  EXPECT_TRUE(std::all_of(mask.begin(), mask.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
