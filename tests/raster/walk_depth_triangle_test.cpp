/*
 * Checks the depth-only triangle walker in two ways: by the pixels it fills through ValueSpan, and
 * by comparing its rows with those of the general walker. For the comparison, recording callbacks
 * replace the drawing spans and append each run to the list gRuns points at, so gRuns must be set
 * before each walk. Both lists must then agree in order, columns and end depths.
 */
#include "raster/walk_depth_triangle.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/spans.h"
#include "raster/walk_triangle.h"

namespace {

struct WalkRun {
  int32_t y, xl, xr;
  float zl, zr;
  // Depths compare with float ==, without tolerance, so a differently rounded edge step counts as
  // a mismatch.
  bool operator==(const WalkRun&) const = default;
};

// Spans that only record what the walkers hand them. The walkers are not re-entrant across
// threads here, so a file-level list is enough.
std::vector<WalkRun>* gRuns = nullptr;

void RecordDepthRun(const DepthSpanTarget&, uint32_t, int32_t y, int32_t xl, int32_t xr, float zl,
                    float zr) {
  gRuns->push_back({y, xl, xr, zl, zr});
}

void RecordShadedRun(const SpanContext&, int32_t y, int32_t xl, int32_t xr, const float* left,
                     const float* right) {
  // Element 0 is the depth, the one value WalkTriangle<1> carries here.
  gRuns->push_back({y, xl, xr, left[0], right[0]});
}

}  // namespace

TEST(WalkDepthTriangle, CoversTheRightPixels) {
  // (10, 10), (20, 10), (10, 20): 55 pixels, row 10 from 10 to 19, one shorter each row after.
  const int w = 32;
  std::vector<float> depth(size_t(w) * w, 60000.1f);
  // The fill differs from both face values, 7 and 9, so a drawn pixel can be told from an
  // untouched one.
  std::vector<uint32_t> values(size_t(w) * w, 0xFFFFFFFFu);
  DepthSpanTarget target;
  target.depth = depth.data();
  target.values = values.data();
  target.pitch = w;
  target.band = {0, w, 0, w};
  WalkDepthTriangle({10, 10, 5.0f}, {20, 10, 5.0f}, {10, 20, 5.0f}, target, ValueSpan, 7);
  int covered = 0;
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < w; ++x) {
      // Row 12, for example, covers x from 10 to 17, as 20 - (12 - 10) = 18 is excluded.
      const bool in = y >= 10 && y < 20 && x >= 10 && x < 20 - (y - 10);
      EXPECT_EQ(values[size_t(y * w + x)] == 7, in) << x << "," << y;
      covered += values[size_t(y * w + x)] == 7;
    }
  EXPECT_EQ(covered, 55);
  // All three corners on one row draw nothing.
  WalkDepthTriangle({1, 3, 1.0f}, {9, 3, 1.0f}, {5, 3, 1.0f}, target, ValueSpan, 9);
  for (uint32_t v : values) EXPECT_NE(v, 9u);
}

TEST(WalkDepthTriangle, WalksExactlyLikeTheShadedWalker) {
  uint32_t seed = 777;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    // Subtracting a quarter of the range also gives negative results: next(320) yields -80 to 239,
    // so corners fall outside the bands too.
    return int32_t((seed >> 8) % uint32_t(range)) - range / 4;
  };
  const BandRect bands[] = {{0, 200, 0, 300}, {50, 120, 0, 300}, {0, 200, 150, 300}};
  for (int i = 0; i < 20000; ++i) {
    DepthCorner c[3];
    WalkCorner w[3];
    for (int k = 0; k < 3; ++k) {
      c[k] = {next(320), next(260), float(next(1000)) * 0.37f};
      w[k] = {c[k].x, c[k].y, {c[k].z}};
    }
    // Shared rows, so the stable corner order matters.
    if (i % 5 == 0) c[1].y = w[1].y = c[0].y;
    for (const BandRect& band : bands) {
      std::vector<WalkRun> depthRuns, shadedRuns;
      DepthSpanTarget target;
      // The recorder ignores its target, so no buffers are attached.
      target.band = band;
      SpanContext ctx;
      ctx.band = band;
      gRuns = &depthRuns;
      WalkDepthTriangle(c[0], c[1], c[2], target, RecordDepthRun, 0);
      gRuns = &shadedRuns;
      WalkTriangle<1>(w[0], w[1], w[2], ctx, RecordShadedRun);
      ASSERT_EQ(depthRuns, shadedRuns) << "triangle " << i;
    }
  }
  gRuns = nullptr;
}
