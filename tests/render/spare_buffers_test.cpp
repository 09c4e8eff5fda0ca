#include "render/spare_buffers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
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
// wherever it lies, is filled again; a spare of another size is replaced by a filled one. The
// refill goes row by row, so every case runs with rows of several lengths: one long row (0),
// whole and partial blocks of the row scan, and a length that leaves a short last row.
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
  // Strays placed by row: `row` is the row, the offsets count from its start (kLast: its end).
  constexpr size_t kLast = ~size_t(0);
  struct RowCase { const char* name; size_t row; std::vector<size_t> offsets; bool wholeRow; };
  const RowCase rowCases[] = {
      {"the first pixel of a row", 2, {0}, false},
      {"the last pixel of a row", 2, {kLast}, false},
      {"both ends of a row, fill between", 3, {0, kLast}, false},
      {"a pixel just past a block of the row scan", 1, {16}, false},
      {"a pixel just before the last block of the row scan", 1, {kLast - 16}, false},
      {"a whole row", 4, {}, true},
  };
  const size_t widths[] = {0, kPixels, 16, 40, 37, 333};
  const uint32_t background = 0xFFFFFFFFu;
  auto check = [&](const char* name, size_t width, const std::vector<size_t>& strays, bool resized) {
    SCOPED_TRACE(std::string(name) + ", rows of " + std::to_string(width));
    ViewBuffers b = BuffersAfterAFrame(background);
    const size_t spareSize = resized ? kPixels / 2 : kPixels;
    b.spareView.assign(spareSize, background);
    b.sparePick.assign(spareSize, -1);
    b.spareDepth.assign(resized ? spareSize : 4 * kPixels, kEmptyDepth);
    for (size_t i : strays) {
      if (i >= spareSize) continue;
      b.spareView[i] = 0x00123456u;
      b.sparePick[i] = int32_t(i);
      b.spareDepth[i] = i % 2 ? std::nanf("") : -0.0f;
    }
    FillSpareBuffers(b, width);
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
  };
  for (size_t width : widths) {
    for (const Case& c : cases) check(c.name, width, c.strays, c.resized);
    if (width == 0 || width == kPixels || width < 20) continue;  // rows too short for the cases
    for (const RowCase& c : rowCases) {
      const size_t start = c.row * width;
      std::vector<size_t> strays;
      if (c.wholeRow)
        for (size_t x = 0; x < width; ++x) strays.push_back(start + x);
      for (size_t offset : c.offsets)
        strays.push_back(offset >= kLast - 16 ? start + width - 1 - (kLast - offset) : start + offset);
      check(c.name, width, strays, false);
    }
  }
}
