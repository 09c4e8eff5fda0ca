/*
 * Draws one row of a triangle at a time, testing each pixel against a depth buffer before writing
 * a colour, a normal, a face value or the depth alone. PrepareRun clips the run and supplies start
 * values and gradients; the loops then walk the remaining columns and add the gradients after
 * every pixel, drawn or not. Texels are looked up only once the depth test has passed. The colour
 * spans use y unchecked, so their caller must keep it inside the band, while NormalSpan, ValueSpan
 * and DepthSpan skip rows outside it themselves.
 */
#include "raster/spans.h"

#include "raster/simd.h"

#include <cmath>

#include "raster/pixel_math.h"
#include "raster/span_run.h"

namespace {

// Per byte floor(a * b / 256), on all four bytes.
inline uint32_t MultiplyBytes(uint32_t a, uint32_t b) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wa = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a)), zero);
  const __m128i wb = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(b)), zero);
  // The largest product, 255 * 255 = 65025, still fits 16 unsigned bits, so the low half is the
  // whole product. The shift must be the logical one, as products above 32767 have the top bit
  // set. Full times full gives 65025 >> 8 = 254, not 255.
  __m128i p = _mm_srli_epi16(_mm_mullo_epi16(wa, wb), 8);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
}

// Bilinear sample at (u, v): integer parts truncated toward zero, the four weights scaled to
// 255 and rounded, each channel (sum of texel * weight) >> 8 saturated to 0..255.
inline uint32_t BilinearTexel(const TexelAddressing& a, float u, float v) {
  const int32_t ui = TruncToInt(u), vi = TruncToInt(v);
  // Truncation goes toward zero, so a negative coordinate has a negative fraction: u = -0.25 gives
  // ui = 0 and fu = -0.25, and the weights below then extrapolate (319 and -64 when fv is 0).
  const float fu = u - float(ui), fv = v - float(vi);
  const int32_t w00 = RoundToInt((1.0f - fu) * (1.0f - fv) * 255.0f);
  const int32_t w10 = RoundToInt(fu * (1.0f - fv) * 255.0f);
  const int32_t w01 = RoundToInt((1.0f - fu) * fv * 255.0f);
  const int32_t w11 = RoundToInt(fu * fv * 255.0f);
  const uint32_t i = TexelIndex(a, ui, vi);
  // The neighbours are found by index and masked as a whole, so a step past the last texel comes
  // back to the start of the texture instead of reading beyond it.
  const uint32_t j = (i + uint32_t(a.pitch)) & a.mask;
  const uint32_t t00 = a.texture[i], t10 = a.texture[(i + 1) & a.mask];
  const uint32_t t01 = a.texture[j], t11 = a.texture[(j + 1) & a.mask];
  // Interleave the bytes of the two texels of a row so one multiply-add per channel takes both.
  const __m128i zero = _mm_setzero_si128();
  const __m128i top =
      _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t00)), _mm_cvtsi32_si128(int(t10))), zero);
  const __m128i bottom =
      _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t01)), _mm_cvtsi32_si128(int(t11))), zero);
  // Each 32-bit lane holds the left texel's weight in its low word and the right one's in its high
  // word, the order in which the bytes were interleaved. The uint16_t casts keep the sign bits of
  // a negative low weight out of the high word.
  const __m128i wTop = _mm_set1_epi32(int((uint32_t(uint16_t(w10)) << 16) | uint16_t(w00)));
  const __m128i wBottom = _mm_set1_epi32(int((uint32_t(uint16_t(w11)) << 16) | uint16_t(w01)));
  __m128i sum = _mm_add_epi32(_mm_madd_epi16(top, wTop), _mm_madd_epi16(bottom, wBottom));
  // The shift is arithmetic because extrapolating weights can make a sum negative: texels 0 and
  // 200 with weights 319 and -64 give -12800, then -50, which the final pack clamps to 0.
  sum = _mm_srai_epi32(sum, 8);
  sum = _mm_packs_epi32(sum, sum);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

}  // namespace

void TexelSpanColour(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                     const float* right) {
  Run<4> run;
  // With xl == xr the gradients come out infinite or NaN, but PrepareRun returns false for such a
  // run, so none of them is used.
  if (!PrepareRun<4>(ctx.band, xl, xr, left, right, run)) return;
  uint32_t* pixel = ctx.pixels + size_t(y) * size_t(ctx.pitch);
  float* depth = ctx.depth + size_t(y) * size_t(ctx.pitch);
  float z = run.v[0];
  // Lane 3 starts at zero and has a zero step, so the top byte of every pixel written is 0.
  __m128 colour = _mm_setr_ps(run.v[1], run.v[2], run.v[3], 0.0f);
  const __m128 step = _mm_setr_ps(run.g[1], run.g[2], run.g[3], 0.0f);
  for (int32_t x = run.x0; x < run.x1; ++x) {
    if (z <= depth[x]) {
      depth[x] = z;
      pixel[x] = PackChannels(colour);
    }
    // The values advance for hidden pixels too; otherwise the next visible pixel would get those
    // of an earlier column.
    z += run.g[0];
    colour = _mm_add_ps(colour, step);
  }
}

void TexelSpanTexture(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                      const float* right) {
  Run<3> run;
  if (!PrepareRun<3>(ctx.band, xl, xr, left, right, run)) return;
  uint32_t* pixel = ctx.pixels + size_t(y) * size_t(ctx.pitch);
  float* depth = ctx.depth + size_t(y) * size_t(ctx.pitch);
  float z = run.v[0], u = run.v[1], v = run.v[2];
  for (int32_t x = run.x0; x < run.x1; ++x) {
    if (z <= depth[x]) {
      depth[x] = z;
      pixel[x] = BilinearTexel(ctx.addressing, u, v);
    }
    z += run.g[0];
    u += run.g[1];
    v += run.g[2];
  }
}

void TexelSpanTextureColour(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                            const float* left, const float* right) {
  Run<6> run;
  if (!PrepareRun<6>(ctx.band, xl, xr, left, right, run)) return;
  uint32_t* pixel = ctx.pixels + size_t(y) * size_t(ctx.pitch);
  float* depth = ctx.depth + size_t(y) * size_t(ctx.pitch);
  float z = run.v[0], u = run.v[4], v = run.v[5];
  __m128 colour = _mm_setr_ps(run.v[1], run.v[2], run.v[3], 0.0f);
  const __m128 step = _mm_setr_ps(run.g[1], run.g[2], run.g[3], 0.0f);
  for (int32_t x = run.x0; x < run.x1; ++x) {
    if (z <= depth[x]) {
      depth[x] = z;
      // The colour's top byte is 0, so the product clears the texel's top byte as well.
      pixel[x] = MultiplyBytes(BilinearTexel(ctx.addressing, u, v), PackChannels(colour));
    }
    z += run.g[0];
    u += run.g[4];
    v += run.g[5];
    colour = _mm_add_ps(colour, step);
  }
}

void MapSpanEnvironment(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                        const float* left, const float* right) {
  Run<3> run;
  if (!PrepareRun<3>(ctx.band, xl, xr, left, right, run)) return;
  uint32_t* pixel = ctx.pixels + size_t(y) * size_t(ctx.pitch);
  float* depth = ctx.depth + size_t(y) * size_t(ctx.pitch);
  const TexelAddressing& a = ctx.addressing;
  float z = run.v[0], eu = run.v[1], ev = run.v[2];
  for (int32_t x = run.x0; x < run.x1; ++x) {
    if (z <= depth[x]) {
      depth[x] = z;
      // Takes the nearest texel without blending. The environment map is indexed with the
      // texture's addressing, so it must have the same layout.
      pixel[x] = ctx.environmentMap[TexelIndex(a, RoundToInt(eu), RoundToInt(ev))];
    }
    z += run.g[0];
    eu += run.g[1];
    ev += run.g[2];
  }
}

namespace {

// Modes 4, 7 and 8 share one loop: the bump offsets move the environment look-up (the
// horizontal height difference moves its row, the vertical one its column) and the texture
// texel tints it.
template <bool kBump, bool kTexture>
inline void MapSpanShaded(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                          const float* left, const float* right) {
  Run<5> run;
  if (!PrepareRun<5>(ctx.band, xl, xr, left, right, run)) return;
  uint32_t* pixel = ctx.pixels + size_t(y) * size_t(ctx.pitch);
  float* depth = ctx.depth + size_t(y) * size_t(ctx.pitch);
  const TexelAddressing& a = ctx.addressing;
  // Unsigned, so that i - 1 and i - p below wrap around at index 0 and the mask brings them back
  // into the map: with i = 0, i - 1 becomes the last index.
  const uint32_t p = uint32_t(a.pitch), mask = a.mask;
  float z = run.v[0], eu = run.v[1], ev = run.v[2], u = run.v[3], v = run.v[4];
  for (int32_t x = run.x0; x < run.x1; ++x) {
    if (z <= depth[x]) {
      depth[x] = z;
      const uint32_t i = TexelIndex(a, RoundToInt(u), RoundToInt(v));
      int32_t dhx = 0, dhy = 0;
      if (kBump) {
        const uint8_t* h = ctx.bumpMap;
        // Central differences, from -255 to 255: a right neighbour of 120 and a left one of 100
        // move the environment look-up by 20 rows.
        dhx = int32_t(h[(i + 1) & mask]) - int32_t(h[(i - 1) & mask]);
        dhy = int32_t(h[(i + p) & mask]) - int32_t(h[(i - p) & mask]);
      }
      const uint32_t e = TexelIndex(a, RoundToInt(eu) + dhy, RoundToInt(ev) + dhx);
      const uint32_t environment = ctx.environmentMap[e];
      // Without kTexture the texture is never read, just as the bump map is not without kBump, so
      // a mode needs only the maps it uses.
      pixel[x] = kTexture ? MultiplyBytes(environment, a.texture[i]) : environment;
    }
    z += run.g[0];
    eu += run.g[1];
    ev += run.g[2];
    u += run.g[3];
    v += run.g[4];
  }
}

}  // namespace

void MapSpanBump(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                 const float* right) {
  MapSpanShaded<true, false>(ctx, y, xl, xr, left, right);
}

void MapSpanEnvironmentTexture(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                               const float* left, const float* right) {
  MapSpanShaded<false, true>(ctx, y, xl, xr, left, right);
}

void MapSpanBumpTexture(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                        const float* left, const float* right) {
  MapSpanShaded<true, true>(ctx, y, xl, xr, left, right);
}

void NormalSpan(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                const float* right) {
  if (y < ctx.band.ymin || y >= ctx.band.ymax) return;
  Run<4> run;
  if (!PrepareRun<4>(ctx.band, xl, xr, left, right, run)) return;
  // Rows are band.xmax pixels long here and ctx.pitch is ignored, so the band's right edge must be
  // the buffers' right edge.
  const size_t pitch = size_t(ctx.band.xmax);
  float* depth = ctx.depth + size_t(y) * pitch;
  float* normal = ctx.normals + size_t(y) * pitch * 3;
  const bool inverse = (ctx.flags & kSpanInverseDepth) != 0;
  float z = run.v[0], nx = run.v[1], ny = run.v[2], nz = run.v[3];
  for (int32_t x = run.x0; x < run.x1; ++x) {
    // In the inverse case larger depths win and a tie goes to the later face; otherwise a tie
    // keeps the earlier one. The depth buffer must be cleared to suit the chosen direction.
    if (inverse ? z >= depth[x] : z < depth[x]) {
      depth[x] = z;
      // Interpolation between unit normals shortens them, so each pixel is normalised again:
      // halfway from (1, 0, 0) to (0, 1, 0) lies (0.5, 0.5, 0), which becomes about (0.707, 0.707,
      // 0).
      const float length2 = nx * nx + ny * ny + nz * nz;
      // A zero-length normal (opposite corner normals cancelling) has no direction; leave
      // zeros rather than NaNs for the caller.
      const float k = length2 > 0.0f ? 1.0f / std::sqrt(length2) : 0.0f;
      normal[3 * x] = nx * k;
      normal[3 * x + 1] = ny * k;
      normal[3 * x + 2] = nz * k;
    }
    z += run.g[0];
    nx += run.g[1];
    ny += run.g[2];
    nz += run.g[3];
  }
}

void ValueSpan(const DepthSpanTarget& target, uint32_t value, int32_t y, int32_t xl, int32_t xr,
               float zl, float zr) {
  // Rejecting empty runs here also keeps PrepareRun from dividing by a zero width.
  if (y < target.band.ymin || y >= target.band.ymax || xl >= xr) return;
  const float left[1] = {zl}, right[1] = {zr};
  Run<1> run;
  if (!PrepareRun<1>(target.band, xl, xr, left, right, run)) return;
  uint32_t* out = target.values + size_t(y) * size_t(target.pitch);
  float* depth = target.depth + size_t(y) * size_t(target.pitch);
  float z = run.v[0];
  for (int32_t x = run.x0; x < run.x1; ++x) {
    if (z <= depth[x]) {
      out[x] = value;
      depth[x] = z;
    }
    z += run.g[0];
  }
}

// The face value is left unnamed because only the depth is stored; the parameter stays so that the
// signature matches DepthSpanFn. The target's values buffer is not touched.
void DepthSpan(const DepthSpanTarget& target, uint32_t, int32_t y, int32_t xl, int32_t xr,
               float zl, float zr) {
  if (y < target.band.ymin || y >= target.band.ymax || xl >= xr) return;
  const float left[1] = {zl}, right[1] = {zr};
  Run<1> run;
  if (!PrepareRun<1>(target.band, xl, xr, left, right, run)) return;
  float* depth = target.depth + size_t(y) * size_t(target.pitch);
  float z = run.v[0];
  for (int32_t x = run.x0; x < run.x1; ++x) {
    // A NaN depth fails the comparison, so it never replaces a stored one.
    if (z < depth[x]) depth[x] = z;
    z += run.g[0];
  }
}
