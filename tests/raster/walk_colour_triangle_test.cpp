#include "raster/walk_colour_triangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "raster/spans.h"
#include "raster/walk_triangle.h"

namespace {

// A view of both buffers, filled with a depth some faces pass and some do not.
template <int W, int H>
struct TargetOf {
  static constexpr int kWidth = W, kHeight = H;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kWidth) * kHeight, 0x12345678u);
  std::vector<float> depth = std::vector<float>(size_t(kWidth) * kHeight, 250.0f);
  SpanContext Context(const BandRect& band) {
    SpanContext ctx;
    ctx.pixels = pixels.data();
    ctx.depth = depth.data();
    ctx.pitch = kWidth;
    ctx.band = band;
    return ctx;
  }
};
using Target = TargetOf<300, 200>;

// Whether two targets hold the same depths bit for bit (0 and -0 told apart).
template <int W, int H>
bool SameDepthBits(const TargetOf<W, H>& a, const TargetOf<W, H>& b) {
  return std::memcmp(a.depth.data(), b.depth.data(), a.depth.size() * sizeof(float)) == 0;
}

// A face's corner: pixel position and values (depth, blue, green, red).
struct Corner {
  int32_t x, y;
  __m128 values;
};

// Faces' corners laid out as the frame keeps its vertices: a pixel position and four values per
// vertex. Each face's corners go at the end, in a shuffled order of vertex indices, so a walker
// that mixes up a corner's index with its place in the face reads the wrong vertex.
struct Vertices {
  std::vector<int16_t> pixel;
  std::vector<float> values;
  uint32_t index[3] = {};
  // Stores the face's corners and returns their three vertex indices, in the face's order.
  const uint32_t* Face(const Corner& a, const Corner& b, const Corner& c) {
    const uint32_t first = uint32_t(pixel.size() / 2);
    static constexpr uint32_t kPlace[3] = {2, 0, 1};  // corner k goes to vertex first + kPlace[k]
    pixel.resize(pixel.size() + 6);
    values.resize(values.size() + 12);
    const Corner* corners[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
      index[k] = first + kPlace[k];
      pixel[2 * index[k]] = int16_t(corners[k]->x);
      pixel[2 * index[k] + 1] = int16_t(corners[k]->y);
      _mm_storeu_ps(&values[4 * index[k]], corners[k]->values);
    }
    return index;
  }
  ColourVertices View() const { return {pixel.data(), values.data()}; }
};

}  // namespace

TEST(WalkColourTriangle, DrawsExactlyWhatTheGeneralWalkerAndColourSpanDraw) {
  // Overlapping faces drawn one after the other, so the depth test, the "<=" tie rule and every
  // rounding show; corners beyond the view and the band edges; colours below 0, above 255,
  // halfway, NaN; signed zero depths; shared rows (the stable corner order decides the long
  // edge).
  uint32_t seed = 4242;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return int32_t((seed >> 8) % uint32_t(range)) - range / 4;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float oddColours[] = {-3.0f, 255.5f, 254.5f, 300.0f, nan, -0.0f, 0.5f};
  const BandRect bands[] = {{0, 200, 0, 300}, {0, 100, 0, 300}, {100, 200, 0, 300},
                            {100, 200, 150, 300}, {0, 100, 0, 150}, {37, 38, 20, 21}};
  for (const BandRect& band : bands) {
    Target general, fused;
    Vertices vertices;
    for (int i = 0; i < 3000; ++i) {
      WalkCorner w[3];
      Corner c[3];
      for (int k = 0; k < 3; ++k) {
        w[k].x = next(400);
        w[k].y = next(270);
        w[k].values[0] = i % 7 == 0 ? (k == 1 ? -0.0f : 0.0f) : float(next(1000)) * 0.37f;
        for (int j = 1; j < 4; ++j)
          w[k].values[j] = (i + j + k) % 11 == 0 ? oddColours[(i + j) % 7]
                                                 : float(next(340)) * 0.91f;
      }
      if (i % 5 == 0) w[1].y = w[0].y;
      if (i % 13 == 0) w[2].y = w[0].y + 1;  // one- and two-row edges
      for (int k = 0; k < 3; ++k)
        c[k] = {w[k].x, w[k].y,
                _mm_setr_ps(w[k].values[0], w[k].values[1], w[k].values[2], w[k].values[3])};
      WalkTriangle<4>(w[0], w[1], w[2], general.Context(band), TexelSpanColour);
      const uint32_t* f = vertices.Face(c[0], c[1], c[2]);
      WalkColourTriangle(vertices.View(), f[0], f[1], f[2], fused.Context(band));
    }
    ASSERT_EQ(fused.pixels, general.pixels) << "band rows " << band.ymin << "-" << band.ymax;
    ASSERT_TRUE(SameDepthBits(fused, general));
    // The faces reached the band and wrote only inside it.
    int changed = 0;
    for (int y = 0; y < Target::kHeight; ++y)
      for (int x = 0; x < Target::kWidth; ++x) {
        const bool inside = y >= band.ymin && y < band.ymax && x >= band.xmin && x < band.xmax;
        const bool written = fused.depth[size_t(y) * Target::kWidth + size_t(x)] != 250.0f;
        if (!inside) {
          ASSERT_FALSE(written) << x << "," << y;
        }
        changed += written;
      }
    EXPECT_GT(changed, 0);
  }
}

TEST(WalkColourTriangle, LongRunsMatchThePixelLoopWhereTheStoredDepthsVary) {
  // Wide faces whose rows run through every length from one pixel to well past a few blocks of
  // four, drawn over stored depths that change from pixel to pixel: some hidden, some level
  // with the face (ties draw), NaN (never drawn over), -0. So blocks are hidden whole, drawn
  // whole and drawn in part; rows clipped by the band's columns start and end mid-block.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Face {
    int32_t x[3], y[3];
    float z[3], colour[3];  // one colour value per corner, spread over the three channels
  };
  const Face faces[] = {
      {{10, 130, 10}, {5, 5, 125}, {100.0f, 100.0f, 100.0f}, {0.0f, 255.0f, 128.0f}},
      {{290, 20, 290}, {10, 40, 190}, {0.0f, 300.0f, -20.0f}, {-40.0f, 300.0f, 254.5f}},
      {{-50, 350, 150}, {60, 61, 62}, {50.0f, 120.0f, 90.0f}, {12.0f, 200.0f, 99.5f}},
      {{30, 47, 30}, {100, 100, 199}, {-0.0f, -0.0f, -0.0f}, {1.0f, 2.0f, 3.0f}},
      {{5, 295, 150}, {150, 152, 199}, {nan, 40.0f, 40.0f}, {nan, 10.0f, 250.0f}},
      {{0, 300, 0}, {0, 0, 200}, {200.0f, 20.0f, 150.0f}, {255.5f, 0.5f, 100.0f}},
  };
  const BandRect bands[] = {{0, 200, 0, 300}, {0, 200, 37, 263}, {50, 150, 3, 298}};
  for (const BandRect& band : bands) {
    Target general, fused;
    for (Target* t : {&general, &fused})
      for (int y = 0; y < Target::kHeight; ++y)
        for (int x = 0; x < Target::kWidth; ++x) {
          const int k = (x * 7 + y * 3) % 11;
          t->depth[size_t(y) * Target::kWidth + size_t(x)] =
              k == 0 ? nan : k == 1 ? -0.0f : k == 2 ? 0.0f : k < 5 ? -5.0f : 100.0f + float(k);
        }
    Vertices vertices;
    for (const Face& f : faces) {
      WalkCorner w[3];
      Corner c[3];
      for (int k = 0; k < 3; ++k) {
        w[k] = {f.x[k], f.y[k], {f.z[k], f.colour[k], 255.0f - f.colour[k], f.colour[k] * 0.5f}};
        c[k] = {f.x[k], f.y[k], _mm_setr_ps(w[k].values[0], w[k].values[1], w[k].values[2],
                                            w[k].values[3])};
      }
      WalkTriangle<4>(w[0], w[1], w[2], general.Context(band), TexelSpanColour);
      const uint32_t* v = vertices.Face(c[0], c[1], c[2]);
      WalkColourTriangle(vertices.View(), v[0], v[1], v[2], fused.Context(band));
    }
    for (size_t i = 0; i < fused.pixels.size(); ++i) {
      ASSERT_EQ(fused.pixels[i], general.pixels[i])
          << "pixel " << i % Target::kWidth << "," << i / Target::kWidth << " band columns "
          << band.xmin << "-" << band.xmax;
      uint32_t a, b;
      std::memcpy(&a, &fused.depth[i], 4);
      std::memcpy(&b, &general.depth[i], 4);
      ASSERT_EQ(a, b) << "depth " << i % Target::kWidth << "," << i / Target::kWidth;
    }
    EXPECT_NE(fused.pixels, Target().pixels);
  }
}

TEST(WalkColourTriangle, FacesAsWideAsTheViewDrawWhatTheGeneralWalkerDraws) {
  // Runs of every width up to a few thousand pixels, on both sides of the widths whose
  // reciprocals the walker keeps in a table: each run's gradient must be the one the general
  // walker divides out.
  using Wide = TargetOf<4700, 24>;
  Wide general, fused;
  const int32_t rights[] = {4060, 4075, 4090, 4100, 4200, 4690};
  const BandRect band = {0, Wide::kHeight, 0, Wide::kWidth};
  Vertices vertices;
  for (int i = 0; i < 6; ++i) {
    // A thin face from one column near the left end to a right end near the table's width,
    // its runs growing from one pixel to nearly the face's width.
    const int32_t x[3] = {20, rights[i], 20}, y[3] = {4 * i, 4 * i + 1, 4 * i + 4};
    WalkCorner w[3];
    Corner c[3];
    for (int k = 0; k < 3; ++k) {
      w[k] = {x[k], y[k],
              {float(10 * i + 3 * k) + 0.3f, 12.5f * float(k), 250.0f - 40.0f * float(k),
               77.7f + float(i)}};
      c[k] = {x[k], y[k], _mm_loadu_ps(w[k].values)};
    }
    WalkTriangle<4>(w[0], w[1], w[2], general.Context(band), TexelSpanColour);
    const uint32_t* v = vertices.Face(c[0], c[1], c[2]);
    WalkColourTriangle(vertices.View(), v[0], v[1], v[2], fused.Context(band));
  }
  ASSERT_EQ(fused.pixels, general.pixels);
  ASSERT_TRUE(SameDepthBits(fused, general));
  const auto drawn = [](float z) { return z != 250.0f; };
  EXPECT_GT(std::count_if(fused.depth.begin(), fused.depth.end(), drawn), 6 * 4000);
}

TEST(WalkColourTriangle, OneRowFacesDrawTheirRunWithoutTheSetUp) {
  // Faces one row high with two corners on the upper row: WalkColourRow must draw what the
  // walker draws for them, with the third corner anywhere on the row below and in any of the
  // three corner places. Rows on and beside the band's edges, runs cut by its columns, runs of
  // every length around the four-pixel blocks, no run at all, odd values.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    int32_t y, px, qx, thirdX;
    float pz, qz;
  };
  const Row rows[] = {
      {50, 10, 11, 10, 40.0f, 40.0f},   {51, 11, 10, 30, 40.0f, 300.0f},
      {52, 20, 20, 21, 10.0f, 10.0f},   {53, -5, 40, 0, 5.0f, 80.0f},
      {54, 290, 320, 100, 1.0f, 2.0f},  {55, 30, 38, 0, 0.0f, -0.0f},
      {56, 36, 29, 299, 260.0f, 0.0f},  {57, 0, 300, 150, nan, 10.0f},
      {58, 42, 49, 42, 249.5f, 250.5f}, {37, 20, 60, 40, 1.0f, 1.0f},
      {36, 20, 60, 40, 1.0f, 1.0f},     {99, 20, 60, 40, 1.0f, 1.0f},
      {100, 20, 60, 40, 1.0f, 1.0f},    {149, 260, 264, 0, 3.0f, 3.0f},
      {150, 260, 264, 0, 3.0f, 3.0f},   {0, -40, 5, 7, 2.0f, 2.0f},
      {199, 295, 310, 200, 2.0f, 2.0f}, {-1, 5, 9, 5, 2.0f, 2.0f},
  };
  const BandRect bands[] = {{0, 200, 0, 300}, {37, 100, 37, 263}, {50, 150, 3, 298}};
  for (const BandRect& band : bands) {
    for (int place = 0; place < 3; ++place) {  // where the lower corner sits in the face
      Target general, row;
      for (Target* t : {&general, &row})
        for (size_t i = 0; i < t->depth.size(); ++i)
          t->depth[i] = i % 7 == 0 ? nan : i % 5 == 0 ? 30.0f : 250.0f;
      for (const Row& r : rows) {
        const Corner p = {r.px, r.y, _mm_setr_ps(r.pz, 12.5f, 300.0f, -4.0f)};
        const Corner q = {r.qx, r.y, _mm_setr_ps(r.qz, 254.5f, nan, 100.0f)};
        const Corner low = {r.thirdX, r.y + 1, _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f)};
        const Corner* c[3] = {&p, &q, &low};
        std::swap(c[2], c[place]);
        Vertices vertices;
        const uint32_t* v = vertices.Face(*c[0], *c[1], *c[2]);
        WalkColourTriangle(vertices.View(), v[0], v[1], v[2], general.Context(band));
        const int pPlace = place == 0 ? 2 : 0, qPlace = place == 1 ? 2 : 1;  // where p, q went
        WalkColourRow(vertices.View(), v[pPlace], v[qPlace], row.Context(band));
      }
      ASSERT_EQ(row.pixels, general.pixels) << "band rows " << band.ymin << " place " << place;
      ASSERT_TRUE(SameDepthBits(row, general));
      EXPECT_NE(row.pixels, Target().pixels);
    }
  }
}

TEST(WalkColourTriangle, TwoRowFacesDrawWhatTheWalkerDraws) {
  // Faces two rows high in each arrangement of their rows (one corner on each row, one on top
  // and two below, two on top and one below) and each order of their corners, slivers and wide
  // ones crossing each other, on and beside the band's edges, with odd values.
  uint32_t seed = 777;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return int32_t((seed >> 8) % uint32_t(range));
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float odd[] = {nan, -0.0f, 254.5f, 300.0f, -7.0f};
  const int32_t rowsOf[3][3] = {{0, 1, 2}, {0, 2, 2}, {0, 0, 2}};
  const BandRect bands[] = {{0, 200, 0, 300}, {37, 100, 37, 263}, {36, 37, 3, 298}};
  for (const BandRect& band : bands) {
    Target general, two;
    Vertices vertices;
    for (int i = 0; i < 3000; ++i) {
      const int32_t top = i % 4 == 0 ? band.ymin - 2 + i % 5 : next(204) - 2;
      const int32_t* rows = rowsOf[i % 3];
      const int shift = (i / 3) % 3;  // which corner of the face gets which row
      const int32_t x = next(340) - 20, width = i % 2 == 0 ? 3 : 120;
      Corner c[3];
      for (int k = 0; k < 3; ++k) {
        const float z = i % 17 == 0 ? odd[(i + k) % 5] : float(next(500)) * 0.5f;
        c[k] = {x + next(width) - width / 2, top + rows[(k + shift) % 3],
                _mm_setr_ps(z, float(next(300)) * 0.93f, i % 13 == k ? odd[i % 5] : 17.5f,
                            float(next(256)))};
      }
      const uint32_t* v = vertices.Face(c[0], c[1], c[2]);
      WalkColourTriangle(vertices.View(), v[0], v[1], v[2], general.Context(band));
      WalkColourTwoRows(vertices.View(), v[0], v[1], v[2], two.Context(band));
    }
    ASSERT_EQ(two.pixels, general.pixels) << "band rows " << band.ymin << "-" << band.ymax;
    ASSERT_TRUE(SameDepthBits(two, general));
    EXPECT_NE(two.pixels, Target().pixels);
  }
}

TEST(WalkColourTriangle, BandsWithoutColumnsOrRowsGetNothing) {
  // A band with no columns (or columns the wrong way round) or no rows: faces running through
  // and around it, one, two and many rows high, leave both buffers as they were.
  const BandRect bands[] = {{0, 200, 150, 150}, {0, 200, 160, 150}, {0, 200, 0, 0},
                            {0, 200, 300, 300}, {80, 80, 0, 300},   {90, 80, 0, 300}};
  const int32_t faces[][6] = {
      {100, 50, 200, 51, 140, 51},  {100, 50, 200, 50, 150, 51},  {120, 79, 180, 79, 150, 80},
      {100, 40, 200, 41, 150, 120}, {140, 70, 160, 72, 155, 90},  {-20, 0, 320, 100, 10, 199},
      {149, 10, 151, 12, 150, 150}, {0, 78, 299, 79, 150, 81},    {-5, 60, 5, 61, 0, 62},
      {295, 10, 305, 60, 300, 99},
  };
  for (const BandRect& band : bands) {
    Target target;
    for (const int32_t* f : faces) {
      Corner c[3];
      for (int k = 0; k < 3; ++k)
        c[k] = {f[2 * k], f[2 * k + 1], _mm_setr_ps(1.0f + float(k), 40.0f, 80.0f, 120.0f)};
      Vertices vertices;
      const uint32_t* v = vertices.Face(c[0], c[1], c[2]);
      WalkColourTriangle(vertices.View(), v[0], v[1], v[2], target.Context(band));
      WalkColourTwoRows(vertices.View(), v[0], v[1], v[2], target.Context(band));
      WalkColourRow(vertices.View(), v[0], v[1], target.Context(band));
    }
    const Target untouched;
    EXPECT_EQ(target.pixels, untouched.pixels)
        << "band " << band.ymin << "-" << band.ymax << " x " << band.xmin << "-" << band.xmax;
    EXPECT_EQ(target.depth, untouched.depth)
        << "band " << band.ymin << "-" << band.ymax << " x " << band.xmin << "-" << band.xmax;
  }
}

TEST(WalkColourTriangle, FacesCloseBesideTheBandColumnsDrawWhatTheGeneralWalkerDraws) {
  // Faces that lie inside the band's columns go without the column tests; the ones whose
  // corners come within a few pixels of a side, tall slivers whose edges' rounding strays
  // furthest, must still write nothing beyond it and draw what the general walker draws.
  uint32_t seed = 77;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return int32_t((seed >> 8) % uint32_t(range));
  };
  const BandRect band = {0, 200, 40, 260};
  Target general, fused;
  Vertices vertices;
  for (int i = 0; i < 4000; ++i) {
    const int32_t side = i % 2 == 0 ? band.xmin : band.xmax;
    const int32_t height = 1 + next(i % 3 == 0 ? 199 : 12);
    const int32_t top = next(Target::kHeight - height);
    WalkCorner w[3];
    Corner c[3];
    for (int k = 0; k < 3; ++k) {
      w[k].x = side - 4 + next(9);
      w[k].y = k == 0 ? top : k == 1 ? top + height : top + next(height + 1);
      w[k].values[0] = float(next(500)) * 0.5f;
      for (int j = 1; j < 4; ++j) w[k].values[j] = float(next(256));
      c[k] = {w[k].x, w[k].y,
              _mm_setr_ps(w[k].values[0], w[k].values[1], w[k].values[2], w[k].values[3])};
    }
    WalkTriangle<4>(w[0], w[1], w[2], general.Context(band), TexelSpanColour);
    const uint32_t* f = vertices.Face(c[0], c[1], c[2]);
    WalkColourTriangle(vertices.View(), f[0], f[1], f[2], fused.Context(band));
  }
  ASSERT_EQ(fused.pixels, general.pixels);
  ASSERT_TRUE(SameDepthBits(fused, general));
  int written = 0;
  for (int y = 0; y < Target::kHeight; ++y)
    for (int x = 0; x < Target::kWidth; ++x) {
      const bool drawn = fused.depth[size_t(y) * Target::kWidth + size_t(x)] != 250.0f;
      if (x < band.xmin || x >= band.xmax) {
        ASSERT_FALSE(drawn) << x << "," << y;
      }
      written += drawn;
    }
  EXPECT_GT(written, 1000);
}

TEST(WalkColourTriangle, EveryCornerOrderDrawsWhatTheGeneralWalkerDraws) {
  // The corners are sorted by row as vertex indices: each of the six orders of a face's corners,
  // with two corners on the top row, two on the bottom row, all on different rows and the
  // middle one a row below the top, must draw what the general walker draws for that order
  // (equal rows keep the face's order, which picks the long edge and so the pixels of the
  // shared edges), in bands that cut the face on each of its sides.
  struct Shape {
    const char* what;
    int32_t x[3], y[3];
  };
  const Shape shapes[] = {
      {"two on top", {20, 90, 40}, {20, 20, 80}},
      {"two at the bottom", {50, 10, 95}, {15, 70, 70}},
      {"all rows apart", {30, 100, 5}, {10, 45, 90}},
      {"middle a row down", {60, 8, 110}, {12, 13, 75}},
      {"two on top, a sliver", {50, 51, 54}, {30, 30, 90}},
      {"steep left edge", {50, 49, 130}, {5, 95, 50}},
  };
  const BandRect bands[] = {{0, 120, 0, 150}, {40, 120, 0, 150}, {0, 50, 0, 150},
                            {0, 120, 45, 150}, {0, 120, 0, 60},  {31, 32, 0, 150}};
  const int order[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const Shape& shape : shapes)
    for (const BandRect& band : bands)
      for (const int* o : order) {
        WalkCorner w[3];
        Corner c[3];
        for (int k = 0; k < 3; ++k) {
          const int i = o[k];
          const float value = float(i) * 100.0f + 3.3f;
          w[k] = {shape.x[i], shape.y[i], {float(i + 1) * 7.0f, value, 250.0f - value, 80.0f}};
          c[k] = {w[k].x, w[k].y, _mm_setr_ps(w[k].values[0], w[k].values[1], w[k].values[2],
                                              w[k].values[3])};
        }
        Target general, fused;
        Vertices vertices;
        const uint32_t* v = vertices.Face(c[0], c[1], c[2]);
        WalkTriangle<4>(w[0], w[1], w[2], general.Context(band), TexelSpanColour);
        WalkColourTriangle(vertices.View(), v[0], v[1], v[2], fused.Context(band));
        ASSERT_EQ(fused.pixels, general.pixels)
            << shape.what << ", order " << o[0] << o[1] << o[2] << ", band " << band.ymin << "-"
            << band.ymax << " x " << band.xmin << "-" << band.xmax;
        ASSERT_TRUE(SameDepthBits(fused, general));
        EXPECT_NE(fused.pixels, Target().pixels) << shape.what;
      }
}

TEST(WalkColourTriangle, CountsTheTiesThatChangeAPixel) {
  // A second face drawn with the ties counted over a first one on the same corners: it must
  // draw exactly what the plain walker draws, and count a tie only where it draws at the stored
  // depth and changes the pixel or the depth's bits. Narrow faces (runs of a few pixels), wide
  // ones (blocks of four), and faces of one and two rows (their own walkers).
  struct Shape {
    int32_t x[3], y[3];
  };
  const Shape shapes[] = {
      {{40, 46, 41}, {20, 60, 100}},     // narrow
      {{10, 280, 60}, {30, 50, 160}},    // wide
      {{20, 200, 90}, {70, 70, 71}},     // one row
      {{20, 24, 22}, {80, 80, 81}},      // one short row
      {{15, 190, 100}, {100, 101, 102}},  // two rows
  };
  struct Second {
    const char* name;
    float depthShift;  // added to the first face's depths
    bool otherColour, negativeZero;
    int changes;       // whether the second face changes the buffers: 1, 0, -1 for either
  };
  // (-0 steps to +0 after one addition, so only a run's first pixel keeps it.)
  const Second seconds[] = {
      {"the same face again", 0.0f, false, false, 0},
      {"other colours at the same depths", 0.0f, true, false, 1},
      {"nearer by one", -1.0f, true, false, 1},
      {"the same colours at -0 over 0", 0.0f, false, true, -1},
  };
  const BandRect band{0, Target::kHeight, 0, Target::kWidth};
  for (const Shape& shape : shapes)
    for (const Second& second : seconds) {
      Target plain, watched;
      Vertices vertices;
      Corner first[3], other[3];
      for (int k = 0; k < 3; ++k) {
        const float z = second.negativeZero ? 0.0f : 50.0f + 10.0f * float(k);
        first[k] = {shape.x[k], shape.y[k], _mm_setr_ps(z, 30.0f * k, 200.0f, 90.0f)};
        const float z2 = second.negativeZero ? -0.0f : z + second.depthShift;
        other[k] = {shape.x[k], shape.y[k],
                    _mm_setr_ps(z2, second.otherColour ? 250.0f - 30.0f * k : 30.0f * k,
                                200.0f, 90.0f)};
      }
      const uint32_t* a = vertices.Face(first[0], first[1], first[2]);
      const uint32_t fa[3] = {a[0], a[1], a[2]};
      const uint32_t* b = vertices.Face(other[0], other[1], other[2]);
      const uint32_t fb[3] = {b[0], b[1], b[2]};
      const bool oneRow = shape.y[2] - shape.y[0] == 1, twoRows = shape.y[2] - shape.y[0] == 2;
      ColourTies ties;
      Target afterFirst;
      for (Target* t : {&plain, &watched}) {
        const SpanContext ctx = t->Context(band);
        const auto draw = [&](const uint32_t* f, ColourTies* count) {
          if (oneRow) {
            count ? WalkColourRow(vertices.View(), f[0], f[1], ctx, *count)
                  : WalkColourRow(vertices.View(), f[0], f[1], ctx);
          } else if (twoRows) {
            count ? WalkColourTwoRows(vertices.View(), f[0], f[1], f[2], ctx, *count)
                  : WalkColourTwoRows(vertices.View(), f[0], f[1], f[2], ctx);
          } else {
            count ? WalkColourTriangle(vertices.View(), f[0], f[1], f[2], ctx, *count)
                  : WalkColourTriangle(vertices.View(), f[0], f[1], f[2], ctx);
          }
        };
        draw(fa, nullptr);
        if (t == &watched) afterFirst = *t;
        draw(fb, t == &watched ? &ties : nullptr);
      }
      const std::string where = std::string(second.name) + ", corners at x " +
                                std::to_string(shape.x[0]) + ", y " + std::to_string(shape.y[0]);
      EXPECT_TRUE(watched.pixels == plain.pixels) << where;
      EXPECT_TRUE(SameDepthBits(watched, plain)) << where;
      EXPECT_NE(plain.pixels, Target().pixels) << where;
      const bool changed =
          watched.pixels != afterFirst.pixels || !SameDepthBits(watched, afterFirst);
      if (second.changes >= 0) {
        EXPECT_EQ(changed, second.changes == 1) << where;
      }
      // At the same depths every change is a tie that changed a pixel; nearer, none is a tie.
      EXPECT_EQ(ties.count > 0, changed && second.depthShift == 0.0f)
          << where << ": " << ties.count << " ties";
      // The ties lie between the first and last pixel that changed.
      if (ties.count > 0) {
        size_t first = SIZE_MAX, last = 0;
        for (size_t k = 0; k < plain.pixels.size(); ++k)
          if (watched.pixels[k] != afterFirst.pixels[k] ||
              std::memcmp(&watched.depth[k], &afterFirst.depth[k], 4) != 0) {
            first = std::min(first, k);
            last = std::max(last, k);
          }
        EXPECT_GE(ties.first, first) << where;
        EXPECT_LE(ties.last, last) << where;
        EXPECT_LE(ties.first, ties.last) << where;
        if (second.otherColour) {  // every pixel changed is a tie
          EXPECT_EQ(ties.first, first) << where;
          EXPECT_EQ(ties.last, last) << where;
        }
      }
    }
}
