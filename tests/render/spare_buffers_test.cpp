#include "render/spare_buffers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Buffers of 1000 pixels (not a whole number of the fill's 256-element blocks) with room for
// four depths per pixel, as the frames keep them.
constexpr size_t kPixels = 1000;

ViewBuffers BuffersAfterAFrame(uint32_t background) {
  ViewBuffers b;
  b.viewBuffer.assign(kPixels, 0);
  b.pickBuffer.assign(kPixels, 0);
  b.depthBuffer.assign(4 * kPixels, 0.0f);
  b.lastFills.pixels = kPixels;
  b.lastFills.view = b.lastFills.pick = b.lastFills.depth = true;
  b.lastFills.background = background;
  return b;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// A spare comes back holding an older picture: whatever in its first n elements is not the fill,
// wherever it lies, is filled again; a spare of another size is replaced by a filled one.
TEST(SpareBuffers, RefillingLeavesOnlyTheFillInTheFirstPixels) {
  struct Case { const char* name; std::vector<size_t> strays; bool resized; };
  const Case cases[] = {
      {"nothing but the fill", {}, false},
      {"the first pixel", {0}, false},
      {"the ends of a block", {255, 256}, false},
      {"the last pixel, in the short last block", {kPixels - 1}, false},
      {"many scattered", {3, 300, 511, 700, 998}, false},
      {"a spare of another size", {10}, true},
  };
  const uint32_t background = 0xFFFFFFFFu;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewBuffers b = BuffersAfterAFrame(background);
    const size_t spareSize = c.resized ? kPixels / 2 : kPixels;
    b.spareView.assign(spareSize, background);
    b.sparePick.assign(spareSize, -1);
    b.spareDepth.assign(c.resized ? spareSize : 4 * kPixels, kEmptyDepth);
    for (size_t i : c.strays) {
      if (i >= spareSize) continue;
      b.spareView[i] = 0x00123456u;
      b.sparePick[i] = int32_t(i);
      b.spareDepth[i] = i % 2 ? std::nanf("") : -0.0f;
    }
    FillSpareBuffers(b);
    EXPECT_TRUE(b.spareFills.view && b.spareFills.pick && b.spareFills.depth);
    EXPECT_EQ(b.spareFills.pixels, kPixels);
    ASSERT_EQ(b.spareView.size(), kPixels);
    ASSERT_EQ(b.sparePick.size(), kPixels);
    ASSERT_EQ(b.spareDepth.size(), 4 * kPixels);
    for (size_t i = 0; i < kPixels; ++i) {
      ASSERT_EQ(b.spareView[i], background) << i;
      ASSERT_EQ(b.sparePick[i], -1) << i;
      ASSERT_TRUE(SameBits(b.spareDepth[i], kEmptyDepth)) << i;
    }
  }
}
