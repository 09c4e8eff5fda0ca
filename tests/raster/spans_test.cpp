#include "raster/spans.h"

#include <gtest/gtest.h>

#include <vector>

#include "../render/render_fixture.h"
#include "render/layout.h"

namespace {

// A 16 x 4 target with empty depth, and the full 512 x 512 maps.
struct SpanFixture {
  static constexpr int kW = 16, kH = 4;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kW * kH, 0);
  std::vector<float> depth = std::vector<float>(kW * kH, kEmptyDepth);
  std::vector<uint32_t> texture = std::vector<uint32_t>(262144);
  std::vector<uint32_t> environment = std::vector<uint32_t>(262144);
  std::vector<uint8_t> bump = std::vector<uint8_t>(262144, 0);
  SpanContext ctx;

  SpanFixture() {
    FillPattern(texture);
    FillPattern(environment);
    for (auto& e : environment) e ^= 0x00A0A0A0;  // differ from the texture
    ctx.pixels = pixels.data();
    ctx.depth = depth.data();
    ctx.pitch = kW;
    ctx.band = {0, kH, 0, kW};
    ctx.addressing.texture = texture.data();
    ctx.environmentMap = environment.data();
    ctx.bumpMap = bump.data();
  }
  DepthSpanTarget DepthTarget() {
    DepthSpanTarget t;
    t.depth = depth.data();
    t.values = pixels.data();
    t.pitch = kW;
    t.band = {0, kH, 0, kW};
    return t;
  }
};

uint32_t Channel(uint32_t p, int k) { return (p >> (8 * k)) & 255; }

}  // namespace

TEST(Spans, ColourSpanRoundsAndDrawsOnEqualDepth) {
  SpanFixture f;
  const float first[4] = {5.0f, 10.4f, 10.5f, 300.0f}, firstR[4] = {5.0f, 10.4f, 10.5f, 300.0f};
  TexelSpanColour(f.ctx, 1, 2, 6, first, firstR);
  EXPECT_EQ(f.pixels[16 + 2], (255u << 16) | (10u << 8) | 10u);  // 10.5 rounds to even
  EXPECT_EQ(f.pixels[16 + 6], 0u);                                // xr itself is not drawn
  EXPECT_FLOAT_EQ(f.depth[16 + 3], 5.0f);
  // A later face at the same depth wins; one behind it does not.
  const float later[4] = {5.0f, 1, 2, 3};
  TexelSpanColour(f.ctx, 1, 2, 4, later, later);
  EXPECT_EQ(f.pixels[16 + 2], 0x030201u);
  const float behind[4] = {5.5f, 9, 9, 9};
  TexelSpanColour(f.ctx, 1, 2, 6, behind, behind);
  EXPECT_EQ(f.pixels[16 + 2], 0x030201u);
  EXPECT_EQ(f.pixels[16 + 5], (255u << 16) | (10u << 8) | 10u);
}

TEST(Spans, ValueSpanLaterWinsDepthSpanOnlyNearer) {
  SpanFixture f;
  DepthSpanTarget t = f.DepthTarget();
  ValueSpan(t, 7, 0, 0, 4, 2.0f, 2.0f);
  ValueSpan(t, 8, 0, 0, 2, 2.0f, 2.0f);
  EXPECT_EQ(f.pixels[0], 8u);
  EXPECT_EQ(f.pixels[2], 7u);
  // DepthSpan writes only a strictly nearer depth.
  DepthSpan(t, 0, 0, 0, 4, 3.0f, 3.0f);
  EXPECT_FLOAT_EQ(f.depth[0], 2.0f);
  DepthSpan(t, 0, 0, 0, 4, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(f.depth[0], 1.0f);
  EXPECT_EQ(f.pixels[0], 8u);
  // Rows outside the band are skipped.
  t.band = {2, 4, 0, 16};
  ValueSpan(t, 9, 1, 0, 4, 0.0f, 0.0f);
  EXPECT_EQ(f.pixels[16], 0u);
}

TEST(Spans, ClippedLeftEndStartsItsValuesFurtherOn) {
  SpanFixture f;
  f.ctx.band = {0, 4, 4, 12};
  // Depth 0 at x = -4 rising to 16 at x = 12: x = 4 has depth 8 when clipped at the band edge.
  const float left[4] = {0.0f, 0, 0, 0}, right[4] = {16.0f, 160, 0, 0};
  TexelSpanColour(f.ctx, 0, -4, 12, left, right);
  EXPECT_EQ(f.pixels[3], 0u);
  EXPECT_FLOAT_EQ(f.depth[4], 8.0f);
  EXPECT_EQ(Channel(f.pixels[4], 0), 80u);
  EXPECT_FLOAT_EQ(f.depth[11], 15.0f);
  EXPECT_FLOAT_EQ(f.depth[12], kEmptyDepth);
}

TEST(Spans, BilinearWeightsAtHalfTexel) {
  SpanFixture f;
  const float at[3] = {1.0f, 10.5f, 20.0f};
  TexelSpanTexture(f.ctx, 0, 0, 1, at, at);
  const uint32_t t00 = f.texture[20 * 512 + 10], t10 = f.texture[20 * 512 + 11];
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(Channel(f.pixels[0], k), (Channel(t00, k) + Channel(t10, k)) * 128 >> 8) << k;
  // A quarter of the way down the next row: weights 191/64 between the rows.
  const float lower[3] = {1.0f, 3.0f, 7.25f};
  TexelSpanTexture(f.ctx, 0, 1, 2, lower, lower);
  const uint32_t a = f.texture[7 * 512 + 3], b = f.texture[8 * 512 + 3];
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(Channel(f.pixels[1], k), (Channel(a, k) * 191 + Channel(b, k) * 64) >> 8) << k;
}

TEST(Spans, TextureTimesColourRoundsColourFirst) {
  SpanFixture f;
  const float v[6] = {1.0f, 127.6f, 255.0f, 0.0f, 4.0f, 9.0f};  // z, b, g, r, u, v
  TexelSpanTextureColour(f.ctx, 0, 0, 1, v, v);
  // At whole coordinates the filter's weight 255 gives floor(t * 255 / 256), then the colour.
  const uint32_t t = f.texture[9 * 512 + 4];
  EXPECT_EQ(Channel(f.pixels[0], 0), (Channel(t, 0) * 255 >> 8) * 128 / 256);
  EXPECT_EQ(Channel(f.pixels[0], 1), (Channel(t, 1) * 255 >> 8) * 255 / 256);
  EXPECT_EQ(Channel(f.pixels[0], 2), 0u);
}

TEST(Spans, MapSpansLookUpEnvironmentBumpAndTexture) {
  SpanFixture f;
  // Environment: (eu, ev) = (100.4, 200.6) reads column 100, row 201.
  const float env[3] = {1.0f, 100.4f, 200.6f};
  MapSpanEnvironment(f.ctx, 0, 0, 1, env, env);
  EXPECT_EQ(f.pixels[0], f.environment[201 * 512 + 100]);

  // Bump: heights around texel (u, v) = (30, 40) move the environment look-up; the horizontal
  // difference moves the row, the vertical one the column.
  const uint32_t i = 40 * 512 + 30;
  f.bump[i + 1] = 9;
  f.bump[i - 1] = 4;    // dh_x = 5
  f.bump[i + 512] = 1;
  f.bump[i - 512] = 3;  // dh_y = -2
  const float bump[5] = {1.0f, 100.0f, 200.0f, 30.0f, 40.0f};
  MapSpanBump(f.ctx, 0, 1, 2, bump, bump);
  const uint32_t e = f.environment[(200 + 5) * 512 + (100 - 2)];
  EXPECT_EQ(f.pixels[1], e);
  MapSpanBumpTexture(f.ctx, 0, 2, 3, bump, bump);
  const uint32_t t = f.texture[i];
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(Channel(f.pixels[2], k), Channel(e, k) * Channel(t, k) / 256) << k;
  // Without bumps the environment texel is the unmoved one.
  MapSpanEnvironmentTexture(f.ctx, 0, 3, 4, bump, bump);
  const uint32_t plain = f.environment[200 * 512 + 100];
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(Channel(f.pixels[3], k), Channel(plain, k) * Channel(t, k) / 256) << k;
}

TEST(Spans, SmallTextureAddressingWraps) {
  TexelAddressing a;
  a.shift = 5;
  a.pitch = 32;
  a.mask = 1023;
  EXPECT_EQ(TexelIndex(a, 3, 2), 67u);
  EXPECT_EQ(TexelIndex(a, 35, 2), 99u);   // a column past the edge spills into the next row
  EXPECT_EQ(TexelIndex(a, -1, 0), 1023u);
  EXPECT_EQ(TexelIndex(a, 0, 32), 0u);
}

TEST(Spans, NormalSpanStoresUnitNormalsByDepthRule) {
  std::vector<float> depth(8 * 2, 10.0f), normals(8 * 2 * 3, 0.0f);
  SpanContext ctx;
  ctx.depth = depth.data();
  ctx.normals = normals.data();
  ctx.band = {0, 2, 2, 8};
  const float v[4] = {5.0f, 0.0f, 3.0f, 4.0f};
  NormalSpan(ctx, 1, 0, 4, v, v);
  EXPECT_FLOAT_EQ(depth[8 + 1], 10.0f);  // left of the band's columns
  EXPECT_FLOAT_EQ(depth[8 + 2], 5.0f);
  EXPECT_FLOAT_EQ(normals[(8 + 2) * 3 + 1], 0.6f);
  EXPECT_FLOAT_EQ(normals[(8 + 2) * 3 + 2], 0.8f);
  ctx.flags = kSpanInverseDepth;  // now only depths at or behind the stored one pass
  const float nearer[4] = {1.0f, 1.0f, 0.0f, 0.0f}, farther[4] = {7.0f, 1.0f, 0.0f, 0.0f};
  NormalSpan(ctx, 1, 2, 3, nearer, nearer);
  EXPECT_FLOAT_EQ(depth[8 + 2], 5.0f);
  NormalSpan(ctx, 1, 2, 3, farther, farther);
  EXPECT_FLOAT_EQ(depth[8 + 2], 7.0f);
  EXPECT_FLOAT_EQ(normals[(8 + 2) * 3], 1.0f);
}
