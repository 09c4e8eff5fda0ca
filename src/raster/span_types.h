// What the triangle walkers hand to a span: the band a job may write and the buffers a span
// fills. Both walkers (the shaded one and the depth-only one) share these, so a span written for
// one band or one target works under either.
#pragma once

#include <cstdint>

// The part of the view one job owns: rows ymin <= y < ymax, columns xmin <= x < xmax. Jobs
// never write outside it, which is what lets them run side by side without locks.
struct BandRect {
  int32_t ymin, ymax, xmin, xmax;
};

// Buffers and settings of a depth-only span. Not every span reads every field: ValueSpan writes
// `values`, DepthSpan only `depth`, the layer spans `counts`.
struct DepthSpanTarget {
  float* depth = nullptr;      // one float per pixel (four in the nearest-four pass)
  uint32_t* values = nullptr;  // value per pixel: a colour or a pick number
  uint8_t* counts = nullptr;   // layer count per pixel
  int32_t pitch = 0;           // pixels per row of every buffer above
  BandRect band{};             // rows and columns this span may write
  uint32_t flags = 0;          // span-specific switches
};

// One horizontal run of a depth-only triangle: pixels xl <= x < xr of row y, depth zl at xl
// going to zr at xr. `value` is what the face stands for (its index or its colour).
using DepthSpanFn = void (*)(const DepthSpanTarget& target, uint32_t value, int32_t y, int32_t xl,
                             int32_t xr, float zl, float zr);
