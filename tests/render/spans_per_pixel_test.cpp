#include "render/spans_per_pixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/fur_noise.h"
#include "render/layout.h"
#include "surface/pictures.h"
#include "surface/random.h"

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// One small view with a white texture, a flat bump map and lights set by each test. Shade()
// runs a span over a single pixel with the given depth, normal and texture position.
struct SpanRig {
  static constexpr int kW = 64, kH = 48;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kW * kH, 0);
  std::vector<float> depth = std::vector<float>(4 * kW * kH, kEmptyDepth);
  std::vector<uint32_t> texture = std::vector<uint32_t>(kTexelCount, 0x00FFFFFF);
  std::vector<uint8_t> bump = std::vector<uint8_t>(kTexelCount, 0);
  std::vector<uint8_t> fur = std::vector<uint8_t>(size_t(kFurLayers) * kFurLayerBytes, 0);
  Lights lights;
  PerPixelShading shading;
  SpanContext ctx;

  SpanRig() {
    for (ShadingLight& l : lights.shading) l = ShadingLight{{0, 0, -1, 0}, {}, {}, {}};
    ctx.pixels = pixels.data();
    ctx.depth = depth.data();
    ctx.pitch = kW;
    ctx.band = {0, kH, 0, kW};
    ctx.addressing.texture = texture.data();
    ctx.bumpMap = bump.data();
    ctx.chunkColour = 0x00FFFFFF;
    shading.furNoise = fur.data();
    ctx.shading = &shading;
    Apply();
  }
  // Light i shines along -z with these colours (blue, green, red); the others stay dark.
  void Light(int i, std::array<float, 3> diffuse, std::array<float, 3> ambient,
             std::array<float, 3> specular) {
    ShadingLight& l = lights.shading[size_t(i)];
    for (int k = 0; k < 3; ++k) {
      l.diffuse[k] = diffuse[size_t(k)];
      l.ambient[k] = ambient[size_t(k)];
      l.specular[k] = specular[size_t(k)];
    }
    Apply();
  }
  void Apply() { SetShadingLights(shading, lights); }
  uint32_t& Pixel(int x, int y) { return pixels[size_t(y * kW + x)]; }
  uint32_t Shade(SpanFn span, float z, Vec3 n, int x = 3, int y = 2, float u = 10, float v = 10) {
    const float values[kPerPixelValues] = {z, n.x, n.y, n.z, u, v};
    span(ctx, y, x, x + 1, values, values);
    return Pixel(x, y);
  }
};

// Two rigs drew the same: pixels and depths equal bit for bit (the first difference named).
::testing::AssertionResult SameDrawing(const SpanRig& got, const SpanRig& want) {
  for (size_t p = 0; p < got.pixels.size(); ++p)
    if (got.pixels[p] != want.pixels[p])
      return ::testing::AssertionFailure() << "pixel " << p << ": " << std::hex << got.pixels[p]
                                           << " instead of " << want.pixels[p];
  for (size_t p = 0; p < got.depth.size(); ++p)
    if (std::memcmp(&got.depth[p], &want.depth[p], sizeof(float)) != 0)
      return ::testing::AssertionFailure() << "depth " << p << ": " << got.depth[p]
                                           << " instead of " << want.depth[p];
  return ::testing::AssertionSuccess();
}

// How many pixels a rig's drawing left other than black.
long LitPixels(const SpanRig& rig) {
  return long(std::count_if(rig.pixels.begin(), rig.pixels.end(),
                            [](uint32_t p) { return p != 0; }));
}

// A standard light for the layer rules: diffuse (100, 50, 20), ambient 10, specular (40, 20, 0)
// in blue, green, red. Facing it (d = 1): diffuse + ambient = (110, 60, 30), specular +
// ambient = (50, 30, 10).
void StandardLight(SpanRig& rig) { rig.Light(0, {100, 50, 20}, {10, 10, 10}, {40, 20, 0}); }

TEST(PhongSpan, BothSidesAreLitAlikeAndNormalsAreScaledToUnitLength) {
  SpanRig rig;
  rig.Light(0, {100, 50, 20}, {0, 0, 0}, {0, 0, 0});
  rig.ctx.chunkColour = Rgb(50, 100, 200);
  // lighting x chunk colour >> 8 per channel: d = 1 gives (100 x 200, 50 x 100, 20 x 50) >> 8.
  const struct {
    Vec3 normal;
    uint32_t expected;
  } cases[] = {
      {{0, 0, -1}, Rgb(3, 19, 78)},
      {{0, 0, 1}, Rgb(3, 19, 78)},        // seen from behind: |d| lights it as brightly
      {{0, 0, -3}, Rgb(3, 19, 78)},       // not unit length
      {{0.6f, 0, -0.8f}, Rgb(3, 15, 62)}, // d = 0.8
      {{0.6f, 0, 0.8f}, Rgb(3, 15, 62)},
      {{1, 0, 0}, 0},                     // edge-on: no light
  };
  for (const auto& c : cases) {
    rig.depth.assign(rig.depth.size(), kEmptyDepth);
    EXPECT_EQ(rig.Shade(PhongSpanChunk, 5, c.normal), c.expected)
        << c.normal.x << " " << c.normal.y << " " << c.normal.z;
  }
}

TEST(PhongSpan, LightsCombineByMaximumAndTheDepthTestIsStrict) {
  SpanRig rig;
  rig.Light(0, {100, 0, 0}, {0, 0, 0}, {0, 0, 0});
  rig.Light(1, {60, 60, 60}, {0, 0, 0}, {0, 0, 0});
  // White chunk: c x 255 >> 8. Maximum (100, 60, 60), not the sum (160, 60, 60).
  EXPECT_EQ(rig.Shade(PhongSpanChunk, 5, {0, 0, -1}), Rgb(59, 59, 99));
  EXPECT_EQ(rig.depth[2 * SpanRig::kW + 3], 5.0f);
  rig.Pixel(3, 2) = 0x123456;
  EXPECT_EQ(rig.Shade(PhongSpanChunk, 5, {0, 0, -1}), 0x123456u);  // equal depth: not drawn
  EXPECT_EQ(rig.Shade(PhongSpanChunk, 4, {0, 0, -1}), Rgb(59, 59, 99));
}

TEST(PhongSpan, Light0IsOffWhereItsShadowMapHidesThePoint) {
  SpanRig rig;
  rig.Light(0, {200, 200, 200}, {0, 0, 0}, {0, 0, 0});
  rig.Light(2, {0, 40, 0}, {0, 0, 0}, {0, 0, 0});
  std::vector<float> map(SpanRig::kW * SpanRig::kH, kEmptyDepth);
  map[2 * SpanRig::kW + 3] = 7.0f;
  rig.shading.shadowDepth = map.data();
  const struct {
    float z;
    uint32_t expected;
  } cases[] = {
      {6.9f, Rgb(199, 199, 199)},  // nearer than the map: lit by light 0
      {7.0f, Rgb(0, 39, 0)},       // not nearer: only light 2 is left
      {9.0f, Rgb(0, 39, 0)},
  };
  for (const auto& c : cases) {
    rig.depth.assign(rig.depth.size(), kEmptyDepth);
    EXPECT_EQ(rig.Shade(PhongSpanChunk, c.z, {0, 0, -1}), c.expected) << c.z;
  }
}

TEST(PhongSpan, BumpsChangeOnlyTheBrightnessAndOnlyWhenOn) {
  SpanRig rig;
  rig.Light(0, {200, 200, 200}, {0, 0, 0}, {0, 0, 0});
  for (size_t i = 0; i < rig.bump.size(); ++i) rig.bump[i] = uint8_t((i % 512) * 40);
  rig.shading.bumpFactor[0] = rig.shading.bumpFactor[1] = 0.0387f;
  rig.shading.bumps = false;
  const uint32_t off = rig.Shade(PhongSpanChunk, 5, {0, 0, -1}, 3, 2, 100.5f, 100);
  EXPECT_EQ(off, Rgb(199, 199, 199));  // the bump map is not read
  rig.shading.bumps = true;
  rig.depth.assign(rig.depth.size(), kEmptyDepth);
  const uint32_t on = rig.Shade(PhongSpanChunk, 5, {0, 0, -1}, 3, 2, 100.5f, 100);
  EXPECT_LT(on & 255, off & 255);  // |N + b| > |N|: the normal gets shorter, the pixel darker
  EXPECT_EQ(on & 255, (on >> 8) & 255);
}

// Lights, a noisy texture and bump map, bumps and shadow map as the Phong comparisons use them.
void SetUpPhongRig(SpanRig& rig, bool bumps, const float* shadow) {
  rig.Light(0, {200, 120, 40}, {10, 20, 30}, {90, 60, 250});
  rig.Light(1, {30, 180, 90}, {5, 5, 5}, {40, 40, 40});
  rig.Light(2, {60, 60, 220}, {0, 9, 0}, {250, 10, 10});
  uint32_t texSeed = 7;
  for (size_t i = 0; i < rig.texture.size(); ++i) {
    texSeed = texSeed * 1103515245u + 12345u;
    rig.texture[i] = texSeed >> 8;
    rig.bump[i] = uint8_t(texSeed >> 24);
  }
  rig.shading.bumps = bumps;
  rig.shading.bumpFactor[0] = rig.shading.bumpFactor[1] = 0.0387f;
  rig.shading.shadowDepth = shadow;
}

// Three corners in and around a 64 x 48 view, the same for the general walker (w) and the
// vector walkers (q): depth, normal (none with `flat`) and texture position from `next`.
template <class Next>
void RandomCorners(Next& next, bool flat, WalkCorner* w, VectorCorner* q) {
  for (int k = 0; k < 3; ++k) {
    w[k].x = next(90);
    w[k].y = next(70);
    float* v = w[k].values;
    v[0] = float(next(400)) * 0.5f;
    v[1] = float(next(200)) * 0.01f;
    v[2] = float(next(200)) * 0.01f;
    v[3] = float(next(200)) * -0.01f;
    v[4] = float(next(600)) * 0.9f;
    v[5] = float(next(600)) * 0.9f;
    if (flat) v[1] = v[2] = v[3] = 0.0f;
    q[k] = {w[k].x, w[k].y, _mm_setr_ps(v[1], v[2], v[3], v[0]),
            _mm_setr_ps(v[4], v[5], 0.0f, 0.0f)};
  }
}

TEST(PhongTriangle, DrawsExactlyWhatTheWalkerWithThePhongSpansDraws) {
  // Overlapping triangles in and beyond the view, with and without texture, bumps and a shadow
  // map, in the whole view and in quadrants: both buffers bit for bit against WalkTriangle with
  // PhongSpanChunk / PhongSpanTexture.
  uint32_t seed = 99;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return int32_t((seed >> 8) % uint32_t(range)) - range / 4;
  };
  std::vector<float> shadow(size_t(SpanRig::kW) * SpanRig::kH);
  for (float& d : shadow) d = float(next(400)) * 0.5f;
  const BandRect bands[] = {{0, SpanRig::kH, 0, SpanRig::kW}, {0, 24, 32, 64}, {24, 48, 0, 32}};
  for (int variant = 0; variant < 8; ++variant) {
    const bool texture = variant & 1, bumps = variant & 2, shadowed = variant & 4;
    for (const BandRect& band : bands) {
      SpanRig general, fused;
      for (SpanRig* rig : {&general, &fused}) {
        SetUpPhongRig(*rig, bumps, shadowed ? shadow.data() : nullptr);
        rig->ctx.band = band;
      }
      for (int i = 0; i < 300; ++i) {
        WalkCorner w[3];
        VectorCorner q[3];
        RandomCorners(next, i % 17 == 0, w, q);  // every 17th with no direction at all
        if (i % 5 == 0) w[1].y = q[1].y = w[0].y;
        general.ctx.chunkColour = fused.ctx.chunkColour = uint32_t(i) * 0x9E3779B9u;
        WalkTriangle<kPerPixelValues>(w[0], w[1], w[2], general.ctx,
                                      texture ? PhongSpanTexture : PhongSpanChunk);
        PhongTriangle(q[0], q[1], q[2], fused.ctx, texture);
      }
      ASSERT_TRUE(SameDrawing(fused, general)) << "variant " << variant;
      EXPECT_GT(LitPixels(fused), 100);
    }
  }
}

TEST(PhongTriangle, AQueueSharedByManyTrianglesKeepsTheirDrawingOrder) {
  // Small triangles piled on a 12 x 10 patch, each with its own chunk colour, through one queue
  // flushed only at the end: a pixel is often queued again before its first entry is lit, and
  // must end with the colour of the last triangle that passed the depth test there. Split at
  // column 26, the view is drawn as its two halves would be, each walked on its own.
  uint32_t seed = 5;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return int32_t((seed >> 8) % uint32_t(range));
  };
  std::vector<float> shadow(size_t(SpanRig::kW) * SpanRig::kH);
  for (float& d : shadow) d = float(next(100));
  for (int variant = 0; variant < 16; ++variant) {
    const bool texture = variant & 1, bumps = variant & 2, shadowed = variant & 4;
    const int32_t split = variant & 8 ? 26 : SpanRig::kW;
    const BandRect halves[2] = {{0, SpanRig::kH, 0, split}, {0, SpanRig::kH, split, SpanRig::kW}};
    SpanRig general, queued;
    for (SpanRig* rig : {&general, &queued})
      SetUpPhongRig(*rig, bumps, shadowed ? shadow.data() : nullptr);
    PhongQueue queue(queued.shading);
    for (int i = 0; i < 400; ++i) {
      WalkCorner w[3];
      VectorCorner q[3];
      for (int k = 0; k < 3; ++k) {
        w[k].x = 20 + next(12);
        w[k].y = 10 + next(10);
        float* v = w[k].values;
        v[0] = float(next(200)) * 0.5f;
        v[1] = float(next(200) - 100) * 0.01f;
        v[2] = float(next(200) - 100) * 0.01f;
        v[3] = float(next(100)) * -0.01f;
        v[4] = float(next(600)) * 0.9f;
        v[5] = float(next(600)) * 0.9f;
        q[k] = {w[k].x, w[k].y, _mm_setr_ps(v[1], v[2], v[3], v[0]),
                _mm_setr_ps(v[4], v[5], 0.0f, 0.0f)};
      }
      general.ctx.chunkColour = queued.ctx.chunkColour = uint32_t(i + 1) * 0x9E3779B9u;
      for (const BandRect& half : halves) {
        general.ctx.band = half;
        WalkTriangle<kPerPixelValues>(w[0], w[1], w[2], general.ctx,
                                      texture ? PhongSpanTexture : PhongSpanChunk);
      }
      PhongTriangleQueued(q[0], q[1], q[2], queued.ctx, split, texture, queue);
    }
    FlushPhongQueue(queued.ctx, queue);
    ASSERT_TRUE(SameDrawing(queued, general)) << "variant " << variant;
    EXPECT_GT(LitPixels(queued), 80);
  }
}

TEST(BumpOffset, SignedStepsBlendedAndScaled) {
  std::vector<uint8_t> h(kTexelCount);
  // Rows rise by 3 per column (wrapping at 256): every horizontal difference h(i-1) - h(i+1) is
  // -6 read as a signed byte, also where the ramp wraps; columns rise by 5 per row.
  for (size_t i = 0; i < h.size(); ++i) h[i] = uint8_t(3 * (i % 512) + 5 * (i / 512));
  const float factor = 0.0043f * 9;
  const struct {
    float u, v;
  } positions[] = {{85.5f, 40.25f}, {10, 10}, {300.75f, 509.9f}, {-40, 700}, {600, -3}};
  for (const auto& p : positions) {
    float b[2];
    BumpOffset(h.data(), p.u, p.v, factor, b);
    EXPECT_NEAR(b[0], -6 * factor, 1e-5) << p.u << "," << p.v;
    if (p.v < 509) {
      EXPECT_NEAR(b[1], -10 * factor, 1e-5) << p.u << "," << p.v;
    }
  }
  std::vector<uint8_t> flat(kTexelCount, 77);
  float b[2];
  BumpOffset(flat.data(), 200.3f, 100.7f, factor, b);
  EXPECT_EQ(b[0], 0.0f);
  EXPECT_EQ(b[1], 0.0f);
}

TEST(BilinearTexel, UnroundedBlendLimitedToTheLastColumn) {
  std::vector<uint32_t> texture(kTexelCount, 0);
  TexelAddressing a;
  a.texture = texture.data();
  texture[20 * 512 + 10] = Rgb(0, 0, 10);
  texture[20 * 512 + 11] = Rgb(0, 0, 21);
  float t[3];
  BilinearTexel(a, 10.5f, 20.0f, t);
  EXPECT_FLOAT_EQ(t[0], 15.5f);
  BilinearTexel(a, 10.25f, 19.5f, t);  // half from row 19 (zero)
  EXPECT_FLOAT_EQ(t[0], 0.5f * (0.75f * 10 + 0.25f * 21));
  texture[20 * 512 + 511] = Rgb(0, 0, 100);
  BilinearTexel(a, 900.0f, 20.0f, t);  // u limited to 511: no blend into the next row's start
  EXPECT_FLOAT_EQ(t[0], 100.0f);
}

TEST(GlassSpan, EveryLayerAddsItsLight) {
  SpanRig rig;
  StandardLight(rig);
  const int p = 2 * SpanRig::kW + 3;
  rig.depth[p] = 5.0f;  // the nearest depth of the pixel
  // Front (within 1.5 of it): diffuse + ambient; behind: specular x d^16 + ambient.
  EXPECT_EQ(rig.Shade(GlassSpan, 6.4f, {0, 0, -1}), Rgb(30, 60, 110));
  EXPECT_EQ(rig.depth[p], 5.0f);  // no depth write
  EXPECT_EQ(rig.Shade(GlassSpan, 20, {0, 0, -1}), Rgb(40, 90, 160));  // plus (10, 30, 50)
  rig.Pixel(3, 2) = 0;
  EXPECT_EQ(rig.Shade(GlassSpan, 6.5f, {0, 0, 1}), Rgb(10, 30, 50));  // d^16 of d = -1 is 1
  rig.Pixel(3, 2) = 0;
  EXPECT_EQ(rig.Shade(GlassSpan, 3.5f, {0, 0, 1}), Rgb(10, 10, 10));  // front, facing away
  rig.Pixel(3, 2) = Rgb(250, 240, 0);
  EXPECT_EQ(rig.Shade(GlassSpan, 5, {0, 0, -1}), Rgb(255, 255, 110));  // saturating
  rig.Pixel(3, 2) = 0;
  EXPECT_EQ(rig.Shade(GlassSpanTexture, 5, {0, 0, -1}), Rgb(29, 59, 109));  // x white >> 8
}

TEST(WeightedSpan, LayerWeightsAndTheLightingOfEachLayer) {
  SpanRig rig;
  StandardLight(rig);
  const int p = 2 * SpanRig::kW + 3;
  const float nearest[4] = {10, 20, 30, 40};
  // add = (lighting x 255 x weight) >> 7 per channel.
  const struct {
    float z;
    uint32_t expected;
    const char* why;
  } cases[] = {
      {10, Rgb(21, 65, 109), "front: specular + ambient, weight 1.1"},
      {20.1f, Rgb(38, 77, 142), "layer 1: diffuse + ambient, weight 0.65"},
      {40, Rgb(17, 35, 65), "layer 3: weight 0.3"},
      {60, Rgb(65, 131, 241), "no layer: weight 1.1 of layer 0 with the diffuse lighting"},
      {10.2f, Rgb(65, 131, 241), "outside the 0.13 tolerance"},
  };
  for (const auto& c : cases) {
    std::copy(nearest, nearest + 4, rig.depth.begin() + 4 * p);
    rig.Pixel(3, 2) = 0;
    EXPECT_EQ(rig.Shade(WeightedSpan, c.z, {0, 0, -1}), c.expected) << c.why;
    EXPECT_EQ(rig.depth[4 * p + 3], 40.0f);
  }
}

TEST(PeelSpan, NearestLayerRuleWeightsAndChunkTint) {
  SpanRig rig;
  StandardLight(rig);
  std::vector<float> pool = {10, 20, 30, 0};
  std::vector<uint8_t> counts(SpanRig::kW * SpanRig::kH, 0);
  std::vector<uint32_t> start(SpanRig::kW * SpanRig::kH, 0);
  const int p = 2 * SpanRig::kW + 3;
  counts[p] = 3;
  rig.shading.layerPool = pool.data();
  rig.shading.layerCounts = counts.data();
  rig.shading.layerStart = start.data();
  // c = round(lighting x 255 x weight); add = (c x 127) >> 15 with the white chunk (255 >> 1).
  const struct {
    float z;
    uint32_t expected;
  } cases[] = {
      {10, Rgb(10, 32, 54)},    // front: specular + ambient, weight 1.1
      {20.5f, Rgb(19, 38, 70)}, // layer 1: diffuse + ambient, weight 0.65
      {99, Rgb(10, 32, 54)},    // no stored depth matches: shaded as the front
  };
  for (const auto& c : cases) {
    rig.Pixel(3, 2) = 0;
    EXPECT_EQ(rig.Shade(PeelSpan, c.z, {0, 0, -1}), c.expected) << c.z;
  }
  rig.ctx.chunkColour = Rgb(128, 0, 255);  // tint: red 64, green 0, blue 127
  rig.Pixel(3, 2) = 0;
  EXPECT_EQ(rig.Shade(PeelSpan, 10, {0, 0, -1}), Rgb((2805 * 64) >> 15, 0, 54));
  rig.Pixel(4, 2) = 0xABCDEF;  // count 0: left alone
  EXPECT_EQ(rig.Shade(PeelSpan, 10, {0, 0, -1}, 4, 2), 0xABCDEFu);
}

TEST(DepthPasses, NearestFourKeepsTheFourSmallestAscending) {
  std::vector<float> depth(4 * 8, kEmptyDepth);
  DepthSpanTarget t;
  t.depth = depth.data();
  t.pitch = 8;
  t.band = {0, 1, 0, 8};
  for (float z : {50.f, 10.f, 70.f, 30.f, 20.f, 60.f}) NearestFourSpan(t, 0, 0, 2, 3, z, z);
  EXPECT_EQ(std::vector<float>(depth.begin() + 8, depth.begin() + 12),
            (std::vector<float>{10, 20, 30, 50}));
  EXPECT_EQ(depth[4], kEmptyDepth);  // pixel 1 untouched
  NearestFourSpan(t, 0, 1, 2, 3, 1, 1);  // a row outside the band
  EXPECT_EQ(depth[8], 10.0f);
}

TEST(DepthPasses, LayerCountsSaturateAndPeelListsStaySorted) {
  std::vector<uint8_t> counts(8, 0);
  DepthSpanTarget t;
  t.counts = counts.data();
  t.pitch = 8;
  t.band = {0, 1, 2, 6};
  for (int k = 0; k < 300; ++k) LayerCountSpan(t, 0, 0, 0, 8, 1, 1);
  EXPECT_EQ(counts, (std::vector<uint8_t>{0, 0, 255, 255, 255, 255, 0, 0}));

  // Pixel 0 keeps its 3 nearest depths, pixel 1 its only one; runs lie one after the other.
  std::vector<float> pool(4 + 200, kEmptyDepth);
  std::vector<uint32_t> start = {0, 3};
  std::vector<uint8_t> n = {3, 1};
  DepthSpanTarget peel;
  peel.depth = pool.data();
  peel.values = start.data();
  peel.counts = n.data();
  peel.pitch = 2;
  peel.band = {0, 1, 0, 2};
  for (float z : {40.f, 10.f, 30.f, 20.f, 10.f}) PeelInsertSpan(peel, 0, 0, 0, 2, z, z);
  EXPECT_EQ(std::vector<float>(pool.begin(), pool.begin() + 5),
            (std::vector<float>{10, 10, 20, 10, kEmptyDepth}));
}

// A quadrant rig for the hairs: the band is the top-left 32 x 24 of the 64 x 48 view.
TEST(FurSpan, TipsFollowTheNormalAndStayInsideTheirQuadrant) {
  const BandRect quadrant{0, 24, 0, 32};
  const int i = 10 + 512 * 10;  // the noise byte of texture position (10, 10)
  const struct {
    int x, y;
    Vec3 normal;
    std::vector<std::pair<int, int>> tips;  // (x, y) of the tips drawn
  } cases[] = {
      {10, 12, {1, 0, 0}, {{14, 12}, {22, 12}}},      // layers 0 and 2: 4 and 12 pixels out
      {16, 12, {1, 0, 0}, {{20, 12}}},                // x 28 is within 5 of the border (27 max)
      {18, 12, {-1, 0, 0}, {{14, 12}, {6, 12}}},
      {12, 12, {-1, 0, 0}, {{8, 12}}},                // x 0 would be outside (6 min)
      {10, 7, {0, 1, 0}, {{10, 11}, {10, 19}}},       // 19 is the lowest row allowed (24 - 5)
      {10, 8, {0, 1, 0}, {{10, 12}}},
  };
  for (const auto& c : cases) {
    SpanRig rig;
    rig.ctx.band = quadrant;
    rig.fur[size_t(0) * kFurLayerBytes + i] = 5;   // tip 1 (4 pixels out): 5 x 32
    rig.fur[size_t(2) * kFurLayerBytes + i] = 3;   // tip 3 (12 pixels out): 3 x 32
    for (uint32_t& px : rig.pixels) px = 0xFFFFFFFF;
    rig.Shade(FurSpan, 50, c.normal, c.x, c.y);
    std::vector<std::pair<int, int>> drawn;
    for (int y = 0; y < SpanRig::kH; ++y)
      for (int x = 0; x < SpanRig::kW; ++x) {
        const uint32_t px = rig.Pixel(x, y);
        if ((x == c.x && y == c.y) || px == 0xFFFFFFFF) continue;
        EXPECT_TRUE(px == 160 || px == 96) << x << "," << y;
        EXPECT_EQ(rig.depth[size_t(y * SpanRig::kW + x)], 50.0f);  // tip depth z + 4k x 0
        drawn.push_back({x, y});
      }
    std::sort(drawn.begin(), drawn.end());
    auto expected = c.tips;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected) << c.x << "," << c.y;
  }
}

TEST(FurSpan, TipsBehindANearerSurfaceAreHidden) {
  SpanRig rig;
  rig.fur[10 + 512 * 10] = 5;
  rig.depth[12 * SpanRig::kW + 14] = 40;  // something nearer where tip 1 lands
  rig.Shade(FurSpan, 50, {1, 0, 0}, 10, 12);
  EXPECT_EQ(rig.Pixel(14, 12), 0u);
  // With a bad normal nothing is drawn off the pixel itself.
  SpanRig bad;
  bad.fur.assign(bad.fur.size(), 7);
  bad.Shade(FurSpan, 50, {std::nanf(""), 0, 0}, 10, 12);
  bad.Shade(FurSpan, 50, {0, 0, 0}, 20, 12);
  for (int y = 0; y < SpanRig::kH; ++y)
    for (int x = 0; x < SpanRig::kW; ++x)
      if (!((x == 10 || x == 20) && y == 12)) {
        EXPECT_EQ(bad.Pixel(x, y), 0u) << x << "," << y;
      }
}

TEST(GenerateFurNoise, LayerRangesAndTheSharedSeed) {
  std::vector<uint8_t> noise;
  uint32_t seed = 1234;
  GenerateFurNoise(noise, seed);
  ASSERT_EQ(noise.size(), size_t(kFurLayers) * kFurLayerBytes);
  uint32_t replay = 10001;
  for (int i = 0; i < kFurLayerBytes; ++i) NextRandom(replay, 0, 4);
  EXPECT_EQ(seed, replay);  // left where layer 8 ends
  const int maxima[kFurLayers] = {255, 255, 255, 255, 0, 0, 1, 2, 3};
  for (int layer = 0; layer < kFurLayers; ++layer) {
    const uint8_t* l = noise.data() + size_t(layer) * kFurLayerBytes;
    const int top = *std::max_element(l, l + kFurLayerBytes);
    EXPECT_EQ(top, maxima[layer]) << layer;
  }
  // Layer 3 is drawn from the restarted generator: its first bytes are the low bytes of the
  // first draws from seed 10001.
  uint32_t s = 10001;
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(noise[size_t(3) * kFurLayerBytes + size_t(i)], uint8_t(NextRandom(s, 0, -1) & 255));
}

}  // namespace

TEST(VectorTriangle, DrawsExactlyWhatTheWalkerWithTheLayerSpansDraws) {
  // Overlapping triangles in and beyond the view, in the whole view and in quadrants, with and
  // without bumps, over depth buffers, layer lists and fur noise as the frame's passes leave
  // them: both buffers bit for bit against WalkTriangle with the span.
  uint32_t seed = 31;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return int32_t((seed >> 8) % uint32_t(range)) - range / 4;
  };
  constexpr size_t kPixels = size_t(SpanRig::kW) * SpanRig::kH;
  // Per pixel 0 to 4 sorted layers for "depth peeling", runs laid out in pixel order.
  std::vector<uint8_t> counts(kPixels);
  std::vector<uint32_t> starts(kPixels);
  std::vector<float> pool;
  for (size_t p = 0; p < kPixels; ++p) {
    counts[p] = uint8_t(next(5) + 1);
    starts[p] = uint32_t(pool.size());
    const size_t first = pool.size();
    for (int k = 0; k < counts[p]; ++k) pool.push_back(float(next(400)) * 0.5f);
    std::sort(pool.begin() + ptrdiff_t(first), pool.end());
  }
  const SpanFn spans[] = {GlassSpan, GlassSpanTexture, WeightedSpan, PeelSpan, FurSpan};
  const BandRect bands[] = {{0, SpanRig::kH, 0, SpanRig::kW}, {0, 24, 32, 64}, {24, 48, 0, 32}};
  for (int s = 0; s < 5; ++s) {
    const SpanFn span = spans[s];
    const VectorTriangleFn triangle = VectorTriangleOf(span);
    ASSERT_NE(triangle, nullptr) << s;
    for (int bumps = 0; bumps < 2; ++bumps) {
      for (const BandRect& band : bands) {
        SpanRig general, fused;
        for (SpanRig* rig : {&general, &fused}) {
          SetUpPhongRig(*rig, bumps, nullptr);
          rig->ctx.band = band;
          rig->shading.layerCounts = counts.data();
          rig->shading.layerStart = starts.data();
          rig->shading.layerPool = pool.data();
          for (size_t i = 0; i < rig->fur.size(); i += 7) rig->fur[i] = uint8_t(i >> 5);
        }
        // Nearest depths (four ascending ones for the weighted layers).
        for (size_t p = 0; p < kPixels; ++p) {
          float d[4];
          for (float& v : d) v = float(next(400)) * 0.5f;
          std::sort(d, d + 4);
          for (int k = 0; k < 4; ++k) general.depth[4 * p + size_t(k)] = d[k];
        }
        if (span != WeightedSpan)
          for (size_t p = 0; p < kPixels; ++p) general.depth[p] = general.depth[4 * p];
        fused.depth = general.depth;
        for (int i = 0; i < 200; ++i) {
          WalkCorner w[3];
          VectorCorner q[3];
          RandomCorners(next, false, w, q);
          general.ctx.chunkColour = fused.ctx.chunkColour = uint32_t(i) * 0x9E3779B9u;
          WalkTriangle<kPerPixelValues>(w[0], w[1], w[2], general.ctx, span);
          triangle(q[0], q[1], q[2], fused.ctx);
        }
        ASSERT_TRUE(SameDrawing(fused, general)) << "span " << s << " bumps " << bumps;
        EXPECT_GT(LitPixels(fused), 100);
      }
    }
  }
  EXPECT_EQ(VectorTriangleOf(PhongSpanChunk), nullptr);
}
