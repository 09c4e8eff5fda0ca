#include "render/lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render_fixture.h"
#include "menu/frame_settings.h"

namespace {

constexpr int kW = 40, kH = 30;

struct Picture {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kW * kH, 0);
  void Line(int x1, int y1, int x2, int y2) { DrawSolidLine(pixels.data(), kW, kH, x1, y1, x2, y2, 1); }
  std::vector<std::pair<int, int>> Lit() const {
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (pixels[size_t(y * kW + x)]) lit.push_back({x, y});
    return lit;
  }
};

}  // namespace

TEST(Lines, RunsOfVerticalHorizontalAndShallowLines) {
  Picture vertical;
  vertical.Line(10, 10, 10, 20);
  std::vector<std::pair<int, int>> expected;
  for (int y = 10; y <= 20; ++y) expected.push_back({10, y});
  EXPECT_EQ(vertical.Lit(), expected);

  Picture horizontal;  // one run, the far end pixel not drawn
  horizontal.Line(10, 10, 20, 10);
  expected.clear();
  for (int x = 10; x < 20; ++x) expected.push_back({x, 10});
  EXPECT_EQ(horizontal.Lit(), expected);

  Picture shallow;  // three runs of ten pixels
  shallow.Line(0, 0, 30, 2);
  expected.clear();
  for (int x = 0; x < 30; ++x) expected.push_back({x, x / 10});
  EXPECT_EQ(shallow.Lit(), expected);

  Picture point;  // both ends on one pixel: that pixel
  point.Line(5, 6, 5, 6);
  EXPECT_EQ(point.Lit(), (std::vector<std::pair<int, int>>{{5, 6}}));
}

TEST(Lines, RunsLeavingTheViewAreDroppedWhole) {
  Picture p;
  p.Line(35, 5, 45, 5);  // its one run reaches past the right edge
  EXPECT_TRUE(p.Lit().empty());
  Picture steep;
  steep.Line(5, -3, 5, 2);  // rows above the view are lost, the rest is drawn
  EXPECT_EQ(steep.Lit(), (std::vector<std::pair<int, int>>{{5, 0}, {5, 1}, {5, 2}}));
  Picture far;  // ends far outside the int16 range cost only the view's rows
  far.Line(3, -1000000000, 3, 1000000000);
  EXPECT_EQ(far.Lit().size(), size_t(kH));
}

TEST(Lines, ValuesAndDepthRunOnAlongTheLine) {
  std::vector<uint32_t> pixels(kW * kH, 0);
  std::vector<float> depth(kW * kH, kEmptyDepth);
  LineTarget t;
  t.pixels = pixels.data();
  t.depth = depth.data();
  t.width = kW;
  t.height = kH;
  // Vertical, rows 0..10: value from 0 to 100 in steps of 10, depth 0 to 10.
  const LineEndpoint a{2, 0, 0.0f, {0, 0, 0, 0}}, b{2, 10, 10.0f, {100, 0, 0, 0}};
  WalkLine(a, b, ShadedLinePixels, t);
  EXPECT_EQ(pixels[5 * kW + 2], 50u);
  EXPECT_FLOAT_EQ(depth[10 * kW + 2], 10.0f);
  // A second line at equal depth does not pass the strict test; a nearer one does.
  const LineEndpoint c{0, 5, 5.0f, {7, 0, 0, 0}}, d{4, 5, 5.0f, {7, 0, 0, 0}};
  WalkLine(c, d, ShadedLinePixels, t);
  EXPECT_EQ(pixels[5 * kW + 2], 50u);
  EXPECT_EQ(pixels[5 * kW + 1], 7u);
  const LineEndpoint e{0, 5, 1.0f, {9, 0, 0, 0}}, f{4, 5, 1.0f, {9, 0, 0, 0}};
  WalkLine(e, f, ShadedLinePixels, t);
  EXPECT_EQ(pixels[5 * kW + 2], 9u);
}

TEST(Lines, MappedPixelsUseValueZeroAsRow) {
  std::vector<uint32_t> pixels(kW * kH, 0), map(262144);
  std::vector<float> depth(kW * kH, kEmptyDepth);
  FillPattern(map);
  LineTarget t;
  t.pixels = pixels.data();
  t.depth = depth.data();
  t.width = kW;
  t.height = kH;
  t.map = map.data();
  const LineEndpoint a{3, 3, 0.0f, {20.4f, 300.6f, 0, 0}};
  WalkLine(a, a, MappedLinePixels, t);
  EXPECT_EQ(pixels[3 * kW + 3], map[20 * 512 + 301]);
}

namespace {

struct LineModeFixture {
  Workbench wb;
  LineModeFixture() {
    SizeView(wb, 64, 48);
    // Two edges sharing vertex 0; vertex 3 lies exactly on the right edge once rounded.
    SetMesh(wb.mesh, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {});
    wb.mesh.viewVertices[0] = {10, 10, 1};
    wb.mesh.viewVertices[1] = {10, 20, 1};
    wb.mesh.viewVertices[2] = {30, 10, 1};
    wb.mesh.viewVertices[3] = {63.6f, 5, 1};
    wb.mesh.edges = {{0, 1}, {1, 2}};
    wb.mesh.edgeCount = 2;
    for (int i = 0; i < 4; ++i) wb.mesh.viewVertexNormals[size_t(i)] = {0, 0, -1};
    std::fill(wb.view.depthBuffer.begin(), wb.view.depthBuffer.end(), kEmptyDepth);
  }
  uint32_t Pixel(int x, int y) const { return wb.view.viewBuffer[size_t(y * 64 + x)]; }
  size_t LitCount() const {
    return size_t(std::count_if(wb.view.viewBuffer.begin(), wb.view.viewBuffer.end(),
                                [](uint32_t p) { return p != 0; }));
  }
};

}  // namespace

TEST(Lines, PlainLinesAreGreenOverEverything) {
  LineModeFixture f;
  f.wb.menu[ItemDisplayingModel] = 13;
  std::fill(f.wb.view.depthBuffer.begin(), f.wb.view.depthBuffer.end(), -1e9f);
  DrawLineModes(FrameStateOf(f.wb));
  EXPECT_EQ(f.Pixel(10, 15), 0x0000FF00u);
  EXPECT_EQ(f.Pixel(20, 15), 0x0000FF00u);  // on the slanted edge, mid-way: row 15, x 20
}

TEST(Lines, CullingDecidesByTheFirstVertex) {
  LineModeFixture f;
  f.wb.menu[ItemDisplayingModel] = 13;
  f.wb.menu[ItemBackfaceCulling] = 0;
  f.wb.mesh.viewVertexNormals[0].z = 0.5f;   // edge 0-1 goes although vertex 1 faces us
  f.wb.mesh.viewVertexNormals[2].z = 0.5f;   // edge 1-2 stays although vertex 2 faces away
  DrawLineModes(FrameStateOf(f.wb));
  EXPECT_EQ(f.Pixel(10, 15), 0u);
  EXPECT_EQ(f.Pixel(20, 15), 0x0000FF00u);
}

TEST(Lines, SmoothLinesReadTheLightMapTransposed) {
  LineModeFixture f;
  f.wb.menu[ItemDisplayingModel] = 9;
  const Vec3 n{0.2f, -0.4f, -0.89f};  // row round(255 * 0.2 + 255) = 306, column 153
  for (int i = 0; i < 3; ++i) f.wb.mesh.viewVertexNormals[size_t(i)] = n;
  f.wb.pictures.smoothLightMap[306 * 512 + 153] = 0x00345678;
  DrawLineModes(FrameStateOf(f.wb));
  EXPECT_EQ(f.Pixel(10, 15) & 0xFFFFFF, 0x345678u);
}

TEST(Lines, NodesAreWhitePixelsInsideTheView) {
  LineModeFixture f;
  f.wb.menu[ItemDisplayingModel] = 14;
  f.wb.mesh.viewVertices[1] = {-0.6f, 3, 0};  // rounds to -1: outside
  DrawLineModes(FrameStateOf(f.wb));
  EXPECT_EQ(f.Pixel(10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(f.Pixel(30, 10), 0xFFFFFFFFu);
  EXPECT_EQ(f.LitCount(), 2u);  // vertex 3 rounds to x = 64, the view's width: not drawn
}
