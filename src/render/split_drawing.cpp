/*
 * Decides whether a put-off face is hidden as a whole, by comparing its nearest possible depth
 * with the farthest depth stored in each tile it reaches. HiddenBehindTiles asks TileFarthest only
 * for tiles whose entry in `tiles` is still NaN and keeps the answer there for later faces. An
 * entry may have become farther than the depths now stored, which can only let fewer faces be
 * passed over.
 */
#include "render/split_drawing.h"

#include "raster/simd.h"

float TileFarthest(const float* depth, int32_t pitch, const BandRect& band, int32_t tileRow,
                   int32_t tileColumn) {
  const int32_t y0 = band.ymin + tileRow * kSplitTile;
  const int32_t y1 = y0 + kSplitTile < band.ymax ? y0 + kSplitTile : band.ymax;
  // Columns are clipped to the band: with band.xmin 20, tile column 2 covers 20 to 23 instead of
  // 16 to 23 and takes the one-by-one loop below.
  const int32_t x0 = tileColumn * kSplitTile > band.xmin ? tileColumn * kSplitTile : band.xmin;
  const int32_t x1 = tileColumn * kSplitTile + kSplitTile < band.xmax
                         ? tileColumn * kSplitTile + kSplitTile
                         : band.xmax;
  if (x1 - x0 == kSplitTile) {
    // A whole tile, four depths a vector. The vector maximum hands back its second operand
    // where the first is not a number, so such depths drop out.
    static_assert(kSplitTile % 4 == 0, "whole vectors a row");
    __m128 farthest = _mm_set1_ps(-INFINITY);
    for (int32_t y = y0; y < y1; ++y) {
      const float* row = depth + size_t(y) * size_t(pitch) + x0;
      for (int32_t x = 0; x < kSplitTile; x += 4)
        farthest = _mm_max_ps(_mm_loadu_ps(row + x), farthest);
    }
    float lanes[4];
    _mm_storeu_ps(lanes, farthest);
    const float m01 = lanes[0] > lanes[1] ? lanes[0] : lanes[1];
    const float m23 = lanes[2] > lanes[3] ? lanes[2] : lanes[3];
    return m01 > m23 ? m01 : m23;
  }
  float farthest = -INFINITY;
  for (int32_t y = y0; y < y1; ++y) {
    const float* row = depth + size_t(y) * size_t(pitch);
    for (int32_t x = x0; x < x1; ++x)
      if (row[x] > farthest) farthest = row[x];
  }
  return farthest;
}

bool HiddenBehindTiles(const float* depth, int32_t pitch, const BandRect& band, float* tiles,
                       size_t tileColumns, const DeferredFace& d) {
  const float bound = d.nearest;
  for (uint32_t ty = d.tileRow0; ty <= d.tileRow1; ++ty) {
    float* row = tiles + size_t(ty) * tileColumns;
    for (uint32_t tx = d.tileColumn0; tx <= d.tileColumn1; ++tx) {
      float farthest = row[tx];
      if (farthest != farthest)
        row[tx] = farthest = TileFarthest(depth, pitch, band, int32_t(ty), int32_t(tx));
      // Written as a negation so that a NaN bound also ends in false. Equal depths count as not
      // hidden, since a face at the stored depth still draws.
      if (!(bound > farthest)) return false;
    }
  }
  return true;
}
