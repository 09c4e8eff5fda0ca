// A colour strip's faces drawn in two sets. Faces drawn one after another with "z <= stored
// depth" leave at each pixel the nearest depth and, of the faces at that depth, the last one's
// colour. So the faces that turn away on the screen (on a closed object mostly hidden behind
// the others) can go after all the others, and then most of them are passed over unread
// because every tile they reach already holds nearer depths, without changing a pixel, as long
// as no tie between the two sets would go the other way. The second set is drawn with the
// walkers counting the ties that change a pixel (ColourTies), and a strip that meets one draws
// the rows of its ties again in plain order.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "raster/span_types.h"
#include "render/layout.h"

constexpr int32_t kSplitTile = 8;

// The tiles of a strip `rows` rows high and `width` columns wide: rows of tiles from the strip's
// first row, columns from the view's first column.
inline size_t SplitTileRows(int32_t rows) {
  return rows > 0 ? size_t((rows + kSplitTile - 1) / kSplitTile) : 0;
}
inline size_t SplitTileColumns(int32_t width) {
  return width > 0 ? size_t((width + kSplitTile - 1) / kSplitTile) : 0;
}

// True when the corners (x[k], y[k]) go round the way a face turned away from the viewer does
// on the screen. Only which faces are drawn first depends on it, never a pixel.
inline bool TurnsAway(const int32_t* x, const int32_t* y) {
  const int64_t cross = int64_t(x[1] - x[0]) * int64_t(y[2] - y[0]) -
                        int64_t(y[1] - y[0]) * int64_t(x[2] - x[0]);
  return cross > 0;
}

// Face f put off in `band`: z its corners' depths, x their columns, ymin .. ymax its rows (the
// face reaches the band's rows). Its nearest possible depth is the nearest corner's less a bound
// on the rounding of the steps from the corners to a pixel: a value steps along an edge a row at
// a time and then along a run a pixel at a time, each step rounding by at most half a unit in
// the last place of the largest value, and the steps themselves carry the rounding of a
// subtraction, a reciprocal and a product, all well inside (width + height + 32) times the sum
// of the corners' magnitudes over 2^20. A corner that is not a number makes the bound not a
// number, an infinite one makes it -infinity or not a number: such a face is never passed over.
// Its tiles are those of the rows and columns it can draw in (the edges stray from the corners'
// columns only by the rounding of their slopes).
[[gnu::always_inline]] inline DeferredFace Deferral(int32_t f, const float* z, const int32_t* x,
                                                    int32_t ymin, int32_t ymax,
                                                    const BandRect& band) {
  const float n01 = z[0] < z[1] ? z[0] : z[1], nearest = n01 < z[2] ? n01 : z[2];
  const float magnitudes = std::fabs(z[0]) + std::fabs(z[1]) + std::fabs(z[2]);
  const int32_t x01 = x[0] < x[1] ? x[0] : x[1], xmin = x01 < x[2] ? x01 : x[2];
  const int32_t X01 = x[0] > x[1] ? x[0] : x[1], xmax = X01 > x[2] ? X01 : x[2];
  const int32_t extent = xmax - xmin + ymax - ymin;
  float bound = nearest - float(extent + 32) * magnitudes * (1.0f / 1048576.0f);
  const int32_t margin = (extent >> 10) + 2;
  const int32_t c0 = xmin - margin > band.xmin ? xmin - margin : band.xmin;
  int32_t c1 = (xmax + margin < band.xmax ? xmax + margin : band.xmax) - 1;
  if (c1 < c0) {  // no column of the band: nothing to draw, so hidden
    bound = INFINITY;
    c1 = c0;
  }
  const int32_t r0 = (ymin > band.ymin ? ymin : band.ymin) - band.ymin;
  const int32_t r1 = (ymax < band.ymax ? ymax : band.ymax) - 1 - band.ymin;
  return {f, bound, uint16_t(uint32_t(r0) / kSplitTile),
          uint16_t(uint32_t(r1 > r0 ? r1 : r0) / kSplitTile), uint16_t(uint32_t(c0) / kSplitTile),
          uint16_t(uint32_t(c1) / kSplitTile)};
}

// The farthest depth of tile (tileRow, tileColumn) of `band`. A depth that is not a number does
// not count: no face ever draws over it (-infinity when the tile holds nothing else).
float TileFarthest(const float* depth, int32_t pitch, const BandRect& band, int32_t tileRow,
                   int32_t tileColumn);

// HiddenWhole for any number of tiles.
bool HiddenBehindTiles(const float* depth, int32_t pitch, const BandRect& band, float* tiles,
                       size_t tileColumns, const DeferredFace& d);

// True when every pixel deferred face d can draw lies behind the depth stored there: its
// nearest possible depth is farther than the farthest depth of every tile it reaches. `tiles`
// (tileColumns per row) holds each tile's farthest depth once asked for, NaN before; as faces
// are drawn the depths only get nearer, so a farthest depth found earlier still bounds its tile.
[[gnu::always_inline]] inline bool HiddenWhole(const float* depth, int32_t pitch,
                                               const BandRect& band, float* tiles,
                                               size_t tileColumns, const DeferredFace& d) {
  if (d.tileRow1 - d.tileRow0 > 1 || d.tileColumn1 - d.tileColumn0 > 1)
    return HiddenBehindTiles(depth, pitch, band, tiles, tileColumns, d);
  // At most two by two tiles, most faces of a fine mesh: the four corner tiles (some of them
  // the same one) without a loop.
  const float* upper = tiles + size_t(d.tileRow0) * tileColumns;
  const float* lower = tiles + size_t(d.tileRow1) * tileColumns;
  const float t0 = upper[d.tileColumn0], t1 = upper[d.tileColumn1];
  const float t2 = lower[d.tileColumn0], t3 = lower[d.tileColumn1];
  const float a = t0 > t1 ? t0 : t1, b = t2 > t3 ? t2 : t3;
  const float farthest = a > b ? a : b;
  // A tile not worked out yet holds NaN: the general loop works it out.
  if (!(t0 == t0 && t1 == t1 && t2 == t2 && t3 == t3))
    return HiddenBehindTiles(depth, pitch, band, tiles, tileColumns, d);
  return d.nearest > farthest;
}
