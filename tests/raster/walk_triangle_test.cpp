#include "raster/walk_triangle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recorded {
  int32_t y, xl, xr;
  float zl, zr;
};

std::vector<Recorded>* gRuns = nullptr;

void RecordSpan(const SpanContext&, int32_t y, int32_t xl, int32_t xr, const float* left,
                const float* right) {
  gRuns->push_back({y, xl, xr, left[0], right[0]});
}

std::vector<Recorded> Walk(WalkCorner a, WalkCorner b, WalkCorner c, BandRect band) {
  std::vector<Recorded> runs;
  gRuns = &runs;
  SpanContext ctx;
  ctx.band = band;
  WalkTriangle<1>(a, b, c, ctx, RecordSpan);
  gRuns = nullptr;
  return runs;
}

WalkCorner C(int32_t x, int32_t y, float z = 0) { return {x, y, {z}}; }

const BandRect kWholeView{0, 100, 0, 100};

}  // namespace

TEST(WalkTriangle, FiftyFivePixelTriangle) {
  const auto runs = Walk(C(10, 10), C(20, 10), C(10, 20), kWholeView);
  ASSERT_EQ(runs.size(), 10u);
  int pixels = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].y, 10 + int32_t(i));
    EXPECT_EQ(runs[i].xl, 10);
    EXPECT_EQ(runs[i].xr, 20 - int32_t(i));
    pixels += runs[i].xr - runs[i].xl;
  }
  EXPECT_EQ(pixels, 55);
}

TEST(WalkTriangle, CornerOrderDoesNotChangeThePixels) {
  const auto expected = Walk(C(10, 10), C(20, 10), C(10, 20), kWholeView);
  const auto rotated = Walk(C(10, 20), C(10, 10), C(20, 10), kWholeView);
  const auto mirrored = Walk(C(20, 10), C(10, 20), C(10, 10), kWholeView);
  for (const auto* runs : {&rotated, &mirrored}) {
    ASSERT_EQ(runs->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ((*runs)[i].y, expected[i].y);
      EXPECT_EQ((*runs)[i].xl, expected[i].xl);
      EXPECT_EQ((*runs)[i].xr, expected[i].xr);
    }
  }
}

TEST(WalkTriangle, BandsSplitRowsExactly) {
  // Two bands together draw exactly the rows of the whole view, each row once.
  const WalkCorner a = C(3, 1, 1.0f), b = C(60, 30, 2.0f), c = C(17, 77, 3.0f);
  const auto whole = Walk(a, b, c, kWholeView);
  auto top = Walk(a, b, c, {0, 40, 0, 100});
  const auto bottom = Walk(a, b, c, {40, 100, 0, 100});
  for (const auto& r : top) EXPECT_LT(r.y, 40);
  for (const auto& r : bottom) EXPECT_GE(r.y, 40);
  top.insert(top.end(), bottom.begin(), bottom.end());
  ASSERT_EQ(top.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(top[i].y, whole[i].y);
    EXPECT_EQ(top[i].xl, whole[i].xl);
    EXPECT_EQ(top[i].xr, whole[i].xr);
    EXPECT_EQ(top[i].zl, whole[i].zl);
  }
  EXPECT_EQ(whole.front().y, 2);  // row 1 is the top corner alone: no width
  EXPECT_EQ(whole.back().y, 76);  // the bottom row is never drawn
}

TEST(WalkTriangle, InterpolatesValuesDownTheEdges) {
  // Long edge from depth 0 at row 0 to depth 8 at row 8: row 4 starts at depth 4.
  const auto runs = Walk(C(0, 0, 0.0f), C(8, 0, 0.0f), C(0, 8, 8.0f), kWholeView);
  ASSERT_EQ(runs.size(), 8u);
  EXPECT_FLOAT_EQ(runs[4].zl, 4.0f);
  // The short edge runs from (8, 0) at depth 0 to (0, 8) at depth 8 likewise.
  EXPECT_FLOAT_EQ(runs[4].zr, 4.0f);
}

TEST(WalkTriangle, DegenerateAndOutsideTrianglesDrawNothing) {
  EXPECT_TRUE(Walk(C(0, 5), C(50, 5), C(90, 5), kWholeView).empty());   // one row
  EXPECT_TRUE(Walk(C(5, 0), C(5, 0), C(5, 30), kWholeView).empty());    // no width
  EXPECT_TRUE(Walk(C(0, 0), C(9, 0), C(0, 9), {20, 40, 0, 100}).empty());  // above the band
  EXPECT_TRUE(Walk(C(-50, 0), C(-20, 0), C(-50, 9), kWholeView).empty());  // left of the view
}

TEST(WalkTriangle, SaturatedCornersStayInRange) {
  // Corners at the int16 limits walk without overflow; only the band's rows are visited.
  const auto runs = Walk(C(-32768, -32768), C(32767, -32768), C(32767, 32767), kWholeView);
  ASSERT_EQ(runs.size(), 100u);
  for (int32_t y = 0; y < 100; ++y) {
    EXPECT_EQ(runs[size_t(y)].y, y);
    EXPECT_EQ(runs[size_t(y)].xl, y);
    EXPECT_EQ(runs[size_t(y)].xr, 32767);
  }
}
