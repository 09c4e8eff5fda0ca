/*
 * Checks how a client size and panel width become a view size, and how that view size fixes the
 * length of the per-pixel buffers. ComputeLayout fills a Layout in place from the panel width
 * already in it, and AllocateViewBuffers then sizes the buffers from that Layout, so the calls
 * must come in this order.
 */
#include "render/layout.h"

#include <gtest/gtest.h>

TEST(ComputeLayout, SizesFollowTheRoundingAndMinimumRules) {
  struct Case {
    int width, height, panelWidth;
    int clientWidth, clientHeight, viewWidth, viewHeight;
  };
  // The figures fit client sides cut to multiples of 4, then the panel width and 72 rows taken off
  // and the view cut to multiples of 8: 1038 gives 1036, less 400 is 636, cut to 632.
  const Case cases[] = {
      {1920, 1080, 400, 1920, 1080, 1520, 1008},  // a full-HD screen at start-up
      {1904, 1001 + 30, 400, 1904, 1028, 1504, 952},  // a later client area of 1904 x 1001
      {1038, 800, 400, 1036, 800, 632, 728},
      {0, 0 + 30, 400, 640, 440, 240, 368},       // minimised: raised to 640 x 440
      {0, 0 + 30, 600, 640, 440, 40, 368},        // the large panel still leaves a view
      {2561, 1603, 600, 2560, 1600, 1960, 1528},
  };
  for (const Case& c : cases) {
    Layout l;
    l.panelWidth = c.panelWidth;
    ComputeLayout(l, c.width, c.height);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(l.clientWidth, c.clientWidth);
    EXPECT_EQ(l.clientHeight, c.clientHeight);
    EXPECT_EQ(l.viewWidth, c.viewWidth);
    EXPECT_EQ(l.viewHeight, c.viewHeight);
    EXPECT_EQ(l.viewCentreX, c.viewWidth / 2);
    EXPECT_EQ(l.viewCentreY, c.viewHeight / 2);
    EXPECT_EQ(l.mouseClampMax[0], c.viewWidth - 6);
    EXPECT_EQ(l.mouseClampMax[1], c.viewHeight - 6);
    EXPECT_EQ(l.areaRect[2], float(c.viewWidth - 7));
    EXPECT_EQ(l.areaRect[3], float(c.viewHeight - 7));
  }
}

TEST(ComputeLayout, KeepsCornerAOfTheAreaRectangle) {
  Layout l;
  l.areaRect[0] = 33;
  l.areaRect[1] = 44;
  ComputeLayout(l, 1920, 1080);
  EXPECT_EQ(l.areaRect[0], 33);
  EXPECT_EQ(l.areaRect[1], 44);
}

TEST(ViewBuffers, AllocationGivesTheTabledSizesZeroFilled) {
  Layout l;
  ComputeLayout(l, 1920, 1080);
  // Relies on a default panel width of 400, as the test sets none.
  const size_t n = 1520 * 1008;
  ViewBuffers b;
  b.pickBuffer.assign(10, -1);  // anything held before is replaced
  AllocateViewBuffers(b, l);
  // Each buffer has room for 262,144 pixels beyond the view, at its own size per pixel: 4 bytes
  // here, 16 for depth, an eighth for the shadow mask.
  EXPECT_EQ(b.viewBuffer.size() * 4, 4 * n + 1048576);
  EXPECT_EQ(b.scratchImage.size() * 4, 4 * n + 1048576);
  EXPECT_EQ(b.layerLists.size() * 4, 4 * n + 1048576);
  EXPECT_EQ(b.pickBuffer.size() * 4, 4 * n + 1048576);
  EXPECT_EQ(b.depthBuffer.size() * 4, 16 * n + 4194304);
  EXPECT_EQ(b.layerCounts.size(), n + 262144);
  EXPECT_EQ(b.handleMarks.size(), n / 4 + 65536);
  EXPECT_EQ(b.shadowMask.size(), n / 8 + 32768);
  for (int32_t v : b.pickBuffer) ASSERT_EQ(v, 0);
  for (float v : b.depthBuffer) ASSERT_EQ(v, 0.0f);

  ReleaseViewBuffers(b);
  // Zero capacity, not just zero size, shows that the storage itself was given back.
  EXPECT_EQ(b.viewBuffer.capacity(), 0u);
  EXPECT_EQ(b.depthBuffer.capacity(), 0u);
  EXPECT_EQ(b.shadowMask.capacity(), 0u);
}
