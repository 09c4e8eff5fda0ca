#include "render/draw_faces_depth_only.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "raster/spans.h"
#include "render_fixture.h"
#include "menu/frame_settings.h"

namespace {

// Two overlapping faces in pixel positions: face 0 at depth 5 covers the top-left, face 1 at
// depth 2 (nearer) the middle; face 2 belongs to another chunk and lies far right.
struct PickFixture {
  Workbench wb;
  std::vector<Vec3> positions = {{0, 0, 5},  {20, 0, 5},  {0, 20, 5},  {5, 5, 2},
                                 {25, 5, 2}, {5, 25, 2},  {30, 0, 1},  {39, 0, 1}, {30, 9, 1}};
  PickFixture() {
    SizeView(wb, 40, 30);
    SetMesh(wb.mesh, positions, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}});
    wb.mesh.chunkOfFace[2] = 1;
    std::fill(wb.view.pickBuffer.begin(), wb.view.pickBuffer.end(), -1);
    std::fill(wb.view.depthBuffer.begin(), wb.view.depthBuffer.end(), kEmptyDepth);
  }
  DepthOnlyRequest Request() {
    DepthOnlyRequest r;
    r.positions = positions.data();
    r.span = ValueSpan;
    r.target.depth = wb.view.depthBuffer.data();
    r.target.values = reinterpret_cast<uint32_t*>(wb.view.pickBuffer.data());
    r.target.pitch = 40;
    r.target.band = {0, 30, 0, 40};
    return r;
  }
  int32_t Pick(int x, int y) const { return wb.view.pickBuffer[size_t(y * 40 + x)]; }
};

}  // namespace

TEST(DrawFacesDepthOnly, PicksTheNearestFaceAndLeavesEmptyPixels) {
  PickFixture f;
  DrawFacesDepthOnly(FrameStateOf(f.wb), kTagIv, f.Request());
  EXPECT_EQ(f.Pick(1, 1), 0);
  EXPECT_EQ(f.Pick(7, 7), 1);     // both faces cover it; face 1 is nearer
  EXPECT_EQ(f.Pick(31, 1), 2);
  EXPECT_EQ(f.Pick(39, 29), -1);  // no face
  EXPECT_FLOAT_EQ(f.wb.view.depthBuffer[7 * 40 + 7], 2.0f);
}

TEST(DrawFacesDepthOnly, ChunkAndScaledVariants) {
  PickFixture chunk;
  DepthOnlyRequest r = chunk.Request();
  r.chunk = 1;
  DrawFacesDepthOnly(FrameStateOf(chunk.wb), kTagIc, r);
  EXPECT_EQ(chunk.Pick(1, 1), -1);
  EXPECT_EQ(chunk.Pick(31, 1), 2);

  PickFixture scaled;  // halve x and move everything 2 rows down
  r = scaled.Request();
  r.scale = {0.5f, 1, 1};
  r.offset = {0, 2, 0};
  DrawFacesDepthOnly(FrameStateOf(scaled.wb), kTagIn, r);
  EXPECT_EQ(scaled.Pick(1, 1), -1);
  EXPECT_EQ(scaled.Pick(1, 3), 0);
  EXPECT_EQ(scaled.Pick(16, 3), 2);  // face 2 now starts at x = 15

  PickFixture none;  // an unknown tag in a mode without a depth pass draws nothing
  DrawFacesDepthOnly(FrameStateOf(none.wb), 0, none.Request());
  EXPECT_EQ(none.Pick(1, 1), -1);
}
