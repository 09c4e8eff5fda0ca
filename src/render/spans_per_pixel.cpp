#include "render/spans_per_pixel.h"

#include "raster/simd.h"

#include <bit>

#include "raster/pixel_math.h"
#include "raster/span_run.h"
#include "raster/spans.h"
#include "raster/walk_vector_triangle.h"
#include "surface/pictures.h"

namespace {

inline __m128 Load(const float* v) { return _mm_load_ps(v); }
template <int I>
inline __m128 Broadcast(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(I, I, I, I));
}

// The three dot products L_i . n at once, light i in lane i.
inline __m128 LightDots(const PerPixelShading& s, __m128 n) {
  return _mm_add_ps(_mm_add_ps(_mm_mul_ps(Load(s.lightX), Broadcast<0>(n)),
                               _mm_mul_ps(Load(s.lightY), Broadcast<1>(n))),
                    _mm_mul_ps(Load(s.lightZ), Broadcast<2>(n)));
}

// n scaled by 1 / |m|; m is n, or n plus the bump offset. The reciprocal is a true square root
// and division, not the approximate reciprocal-square-root instruction: that one differs between
// processors, and the powers up to d^64 would show its error as banding of the highlights.
inline __m128 ScaleByInverseLength(__m128 n, __m128 m) {
  __m128 sq = _mm_mul_ps(m, m);
  sq = _mm_add_ss(_mm_add_ss(sq, _mm_shuffle_ps(sq, sq, 1)), _mm_shuffle_ps(sq, sq, 2));
  const __m128 inverse = _mm_div_ss(_mm_set_ss(1.0f), _mm_sqrt_ss(sq));
  return _mm_mul_ps(n, Broadcast<0>(inverse));
}

inline __m128 Square(__m128 v) { return _mm_mul_ps(v, v); }

// Per-channel maximum of the three light contributions, starting from 0, limited to 255. A
// contribution that is not a number (a degenerate normal) is dropped: the maximum instruction
// keeps its second operand then.
inline __m128 CombineLights(__m128 c0, __m128 c1, __m128 c2) {
  __m128 acc = _mm_setzero_ps();
  acc = _mm_max_ps(c0, acc);
  acc = _mm_max_ps(c1, acc);
  acc = _mm_max_ps(c2, acc);
  return _mm_min_ps(acc, _mm_set1_ps(255.0f));
}

// One light's term a_i x colourA_i + b_i x colourB_i + colourC_i with a_i, b_i from lane i.
template <int I>
inline __m128 Term(__m128 a, const float* colourA, __m128 b, const float* colourB) {
  return _mm_add_ps(_mm_mul_ps(Broadcast<I>(a), Load(colourA)),
                    _mm_mul_ps(Broadcast<I>(b), Load(colourB)));
}
template <int I>
inline __m128 TermPlus(__m128 a, const float* colourA, const float* constant) {
  return _mm_add_ps(_mm_mul_ps(Broadcast<I>(a), Load(colourA)), Load(constant));
}

// Rounds the channels to integers, shifts them right (arithmetic: a NaN channel becomes 0) and
// saturates them to bytes.
inline uint32_t PackShifted(__m128 c, int shift) {
  __m128i i = _mm_sra_epi32(_mm_cvtps_epi32(c), _mm_cvtsi32_si128(shift));
  i = _mm_packs_epi32(i, i);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(i, i)));
}

// Per-byte saturating sum of the pixel and the addition.
inline uint32_t AddSaturated(uint32_t pixel, uint32_t add) {
  return uint32_t(_mm_cvtsi128_si32(
      _mm_adds_epu8(_mm_cvtsi32_si128(int(pixel)), _mm_cvtsi32_si128(int(add)))));
}

inline __m128 ColourChannels(uint32_t c) {
  return _mm_setr_ps(float(c & 255), float((c >> 8) & 255), float((c >> 16) & 255), 0.0f);
}

// Blue, green and red of texel t as floats in lanes 0 to 2, lane 3 zero.
inline __m128 TexelChannels(uint32_t t) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_cvtsi32_si128(int(t & 0xFFFFFFu));
  return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// BilinearTexel with the three channels in the lanes of one vector (lane 3 zero): each lane sums
// its four weighted texels in the same order as a channel done alone, so the bits are the same.
inline __m128 BilinearTexelChannels(const TexelAddressing& a, float u, float v) {
  const float limit = float(a.pitch - 1);
  u = u < limit ? u : limit;
  v = v < limit ? v : limit;
  const int32_t ui = TruncToInt(u), vi = TruncToInt(v);
  const float fu = u - float(ui), fv = v - float(vi);
  const uint32_t i = TexelIndex(a, ui, vi);
  const uint32_t j = (i + uint32_t(a.pitch)) & a.mask;
  const float w00 = (1.0f - fu) * (1.0f - fv), w10 = fu * (1.0f - fv), w01 = (1.0f - fu) * fv,
              w11 = fu * fv;
  __m128 sum = _mm_mul_ps(TexelChannels(a.texture[i]), _mm_set1_ps(w00));
  sum = _mm_add_ps(sum, _mm_mul_ps(TexelChannels(a.texture[(i + 1) & a.mask]), _mm_set1_ps(w10)));
  sum = _mm_add_ps(sum, _mm_mul_ps(TexelChannels(a.texture[j]), _mm_set1_ps(w01)));
  return _mm_add_ps(sum, _mm_mul_ps(TexelChannels(a.texture[(j + 1) & a.mask]), _mm_set1_ps(w11)));
}

inline __m128 Texel(const TexelAddressing& a, float u, float v) {
  return BilinearTexelChannels(a, u, v);
}

// The normal the lighting uses: N / |N + b| with b the bump offset when bumps are on.
inline __m128 LitNormal(const SpanContext& ctx, __m128 n, float u, float v) {
  const PerPixelShading& s = *ctx.shading;
  if (!s.bumps) return ScaleByInverseLength(n, n);
  alignas(16) float b[4] = {0, 0, 0, 0};
  BumpOffset(ctx.bumpMap, u, v, s.bumpFactor[0], b);
  return ScaleByInverseLength(n, _mm_add_ps(n, _mm_load_ps(b)));
}

// Walks one run of a per-pixel span: clips it to the band, then hands every pixel its index in
// the view, its column, depth, interpolated normal (x, y, z, 0) and texture position.
template <class Pixel>
inline void ForEachPixel(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                         const float* left, const float* right, Pixel&& pixel) {
  Run<kPerPixelValues> run;
  if (!PrepareRun<kPerPixelValues>(ctx.band, xl, xr, left, right, run)) return;
  const size_t row = size_t(y) * size_t(ctx.pitch);
  float z = run.v[0], u = run.v[4], v = run.v[5];
  __m128 n = _mm_setr_ps(run.v[1], run.v[2], run.v[3], 0.0f);
  const __m128 step = _mm_setr_ps(run.g[1], run.g[2], run.g[3], 0.0f);
  for (int32_t x = run.x0; x < run.x1; ++x) {
    pixel(row + size_t(x), x, z, n, u, v);
    z += run.g[0];
    n = _mm_add_ps(n, step);
    u += run.g[4];
    v += run.g[5];
  }
}

// Modes 15 and 16: |L . N'| lights both sides alike; light 0 is off where its shadow map says
// the point is hidden from it. One pixel: index p in the view, depth z, interpolated normal in
// lanes 0 to 2 of n (lane 3 is not read), texture position (u, v).
template <bool kTexture>
struct PhongPixel {
  const SpanContext& ctx;
  const PerPixelShading& s;
  __m128 chunk;
  __m128 signBit;
  explicit PhongPixel(const SpanContext& c)
      : ctx(c), s(*c.shading), chunk(ColourChannels(c.chunkColour)), signBit(_mm_set1_ps(-0.0f)) {}
  inline void operator()(size_t p, float z, __m128 n, float u, float v) const {
    if (!(z < ctx.depth[p])) return;
    ctx.depth[p] = z;
    const __m128 d = _mm_andnot_ps(signBit, LightDots(s, LitNormal(ctx, n, u, v)));
    const __m128 d16 = Square(Square(Square(Square(d))));
    const bool shadowed = s.shadowDepth != nullptr && !(z < s.shadowDepth[p]);
    const __m128 c0 = shadowed ? _mm_setzero_ps() : Term<0>(d, s.diffuse[0], d16, s.specular[0]);
    const __m128 lighting = CombineLights(c0, Term<1>(d, s.diffuse[1], d16, s.specular[1]),
                                          Term<2>(d, s.diffuse[2], d16, s.specular[2]));
    const __m128 base = kTexture ? Texel(ctx.addressing, u, v) : chunk;
    ctx.pixels[p] = PackShifted(_mm_mul_ps(lighting, base), 8);
  }
};

template <bool kTexture>
inline void Phong(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                  const float* right) {
  const PhongPixel<kTexture> pixel(ctx);
  ForEachPixel(ctx, y, xl, xr, left, right,
               [&](size_t p, int32_t, float z, __m128 n, float u, float v) {
                 pixel(p, z, n, u, v);
               });
}

// Rows 0 to 3 of `rows` as columns: lane k of x, y, z is lane 0, 1, 2 of rows[k].
inline void Transpose(const __m128* rows, __m128& x, __m128& y, __m128& z) {
  const __m128 t0 = _mm_shuffle_ps(rows[0], rows[1], _MM_SHUFFLE(1, 0, 1, 0));
  const __m128 t1 = _mm_shuffle_ps(rows[0], rows[1], _MM_SHUFFLE(3, 2, 3, 2));
  const __m128 t2 = _mm_shuffle_ps(rows[2], rows[3], _MM_SHUFFLE(1, 0, 1, 0));
  const __m128 t3 = _mm_shuffle_ps(rows[2], rows[3], _MM_SHUFFLE(3, 2, 3, 2));
  x = _mm_shuffle_ps(t0, t2, _MM_SHUFFLE(2, 0, 2, 0));
  y = _mm_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 1, 3, 1));
  z = _mm_shuffle_ps(t1, t3, _MM_SHUFFLE(2, 0, 2, 0));
}

// Four pixels of "real Phong" / "Phong + texture" lit at once, one per lane: the normal
// (nx, ny, nz) scaled by 1 / |(mx, my, mz)|, light 0 off in the lanes set in `shadowed`, times
// the base colour's blue, green and red; the steps are PhongPixel's, channel by channel, so
// every lane gets the bits the one-pixel span gives it. Returns the four pixels (b g r 0 bytes).
[[gnu::always_inline]] inline __m128i LightFour(const PhongQueue& q, __m128 nx, __m128 ny,
                                                __m128 nz, __m128 mx, __m128 my, __m128 mz,
                                                __m128 shadowed, const __m128 base[3]) {
  const __m128 sq =
      _mm_add_ps(_mm_add_ps(_mm_mul_ps(mx, mx), _mm_mul_ps(my, my)), _mm_mul_ps(mz, mz));
  const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(sq));
  nx = _mm_mul_ps(nx, inverse);
  ny = _mm_mul_ps(ny, inverse);
  nz = _mm_mul_ps(nz, inverse);
  // |L_i . N'| and its 16th power for light i.
  const __m128 signBit = _mm_set1_ps(-0.0f);
  auto dot = [&](int i) {
    return _mm_andnot_ps(signBit, _mm_add_ps(_mm_add_ps(_mm_mul_ps(q.lightX[i], nx),
                                                        _mm_mul_ps(q.lightY[i], ny)),
                                             _mm_mul_ps(q.lightZ[i], nz)));
  };
  const __m128 d0 = dot(0), d1 = dot(1), d2 = dot(2);
  const __m128 e0 = Square(Square(Square(Square(d0))));
  const __m128 e1 = Square(Square(Square(Square(d1))));
  const __m128 e2 = Square(Square(Square(Square(d2))));
  // Channel k of every pixel, rounded and shifted as PackShifted does.
  auto channel = [&](int k) {
    auto term = [&](int i, __m128 d, __m128 e) {
      return _mm_add_ps(_mm_mul_ps(d, q.diffuse[i][k]), _mm_mul_ps(e, q.specular[i][k]));
    };
    const __m128 lighting =
        CombineLights(_mm_andnot_ps(shadowed, term(0, d0, e0)), term(1, d1, e1), term(2, d2, e2));
    return _mm_srai_epi32(_mm_cvtps_epi32(_mm_mul_ps(lighting, base[k])), 8);
  };
  const __m128i blue = channel(0), green = channel(1), red = channel(2);
  // Saturated to bytes and interleaved: (b, r) and (g, 0) byte lanes, then pixel k's
  // b g r 0 from words k and 4 + k.
  const __m128i br = _mm_packs_epi32(blue, red), g0 = _mm_packs_epi32(green, _mm_setzero_si128());
  const __m128i words = _mm_unpacklo_epi8(_mm_packus_epi16(br, br), _mm_packus_epi16(g0, g0));
  return _mm_unpacklo_epi16(words, _mm_unpackhi_epi64(words, words));
}

// Entries e to e + 3 of the queue lit, one per lane (LightFour), into out[e] to out[e + 3].
template <bool kBumps>
[[gnu::always_inline]] inline void LightQueuedFour(const PhongQueue& q, int e, uint32_t* out) {
  __m128 nx, ny, nz;
  Transpose(q.normal + e, nx, ny, nz);
  __m128 mx = nx, my = ny, mz = nz;
  if (kBumps) Transpose(q.lit + e, mx, my, mz);
  __m128 base[3];
  Transpose(q.base + e, base[0], base[1], base[2]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + e),
                   LightFour(q, nx, ny, nz, mx, my, mz, _mm_load_ps(q.shadowMask + e), base));
}

// Lights the first `count` queued pixels (the entries past them repeat entry 0) and writes them
// in queue order. The two groups of four are independent, so the processor works on both at
// once instead of waiting on one group's chain of square root, division and powers.
template <bool kBumps>
void ShadeQueue(const SpanContext& ctx, PhongQueue& q, int count) {
  for (int k = count; k < PhongQueue::kSize; ++k) {
    q.normal[k] = q.normal[0];
    if (kBumps) q.lit[k] = q.lit[0];
    q.base[k] = q.base[0];
    q.shadowMask[k] = q.shadowMask[0];
  }
  alignas(16) uint32_t out[PhongQueue::kSize];
  LightQueuedFour<kBumps>(q, 0, out);
  if (count > 4) LightQueuedFour<kBumps>(q, 4, out);
  for (int e = 0; e < count; ++e) ctx.pixels[q.pixel[e]] = out[e];
}

inline void ShadeQueue(const SpanContext& ctx, PhongQueue& q) {
  if (q.count == 0) return;
  if (ctx.shading->bumps)
    ShadeQueue<true>(ctx, q, q.count);
  else
    ShadeQueue<false>(ctx, q, q.count);
  q.count = 0;
}

template <bool kTexture, bool kBumps>
void PhongTriangleWith(const VectorCorner& a, const VectorCorner& b, const VectorCorner& c,
                       const SpanContext& ctx, int32_t split, PhongQueue& q) {
  const PerPixelShading& s = *ctx.shading;
  const __m128 chunk = ColourChannels(ctx.chunkColour);
  const float* shadowDepth = s.shadowDepth;
  float* depth = ctx.depth;
  const float kHidden = std::bit_cast<float>(~0u);
  int count = q.count;
  WalkVectorTriangle(a, b, c, ctx.band, split, [&](int32_t y, const VectorRun& run) {
    const size_t row = size_t(y) * size_t(ctx.pitch);
    __m128 normalDepth = run.a, uv = run.b;
    for (int32_t x = run.x0; x < run.x1; ++x) {
      const size_t p = row + size_t(x);
      const float z = _mm_cvtss_f32(_mm_shuffle_ps(normalDepth, normalDepth, _MM_SHUFFLE(3, 3, 3, 3)));
      if (z < depth[p]) {
        depth[p] = z;
        const float u = _mm_cvtss_f32(uv);
        const float v = _mm_cvtss_f32(_mm_shuffle_ps(uv, uv, _MM_SHUFFLE(1, 1, 1, 1)));
        q.normal[count] = normalDepth;
        if (kBumps) {
          alignas(16) float bump[4] = {0, 0, 0, 0};
          BumpOffset(ctx.bumpMap, u, v, s.bumpFactor[0], bump);
          q.lit[count] = _mm_add_ps(normalDepth, _mm_load_ps(bump));
        }
        q.base[count] = kTexture ? Texel(ctx.addressing, u, v) : chunk;
        float hidden = 0.0f;
        if (shadowDepth != nullptr && !(z < shadowDepth[p])) hidden = kHidden;
        q.shadowMask[count] = hidden;
        q.pixel[count] = p;
        if (++count == PhongQueue::kSize) {
          ShadeQueue<kBumps>(ctx, q, PhongQueue::kSize);
          count = 0;
        }
      }
      normalDepth = _mm_add_ps(normalDepth, run.ga);
      uv = _mm_add_ps(uv, run.gb);
    }
  });
  q.count = count;
}

// Modes 17 and 18: every layer adds light; the nearest its diffuse and ambient light, the
// others their highlights and ambient light. One pixel as the span functors below take it: index
// p in the view, column x, row y, depth z, interpolated normal in lanes 0 to 2 of n (lane 3 is
// not read), texture position (u, v).
template <bool kTexture>
struct GlassPixel {
  const SpanContext& ctx;
  inline void operator()(size_t p, int32_t, int32_t, float z, __m128 n, float u, float v) const {
    const PerPixelShading& s = *ctx.shading;
    const __m128 zero = _mm_setzero_ps();
    const float nearest = ctx.depth[p];
    const bool front = nearest - kGlassTolerance <= z && z < nearest + kGlassTolerance;
    const __m128 d = LightDots(s, LitNormal(ctx, n, u, v));
    __m128 lighting;
    if (front) {
      const __m128 dp = _mm_max_ps(d, zero);
      lighting = CombineLights(TermPlus<0>(dp, s.diffuse[0], s.ambient[0]),
                               TermPlus<1>(dp, s.diffuse[1], s.ambient[1]),
                               TermPlus<2>(dp, s.diffuse[2], s.ambient[2]));
    } else {
      const __m128 d16 = Square(Square(Square(Square(d))));
      lighting = CombineLights(TermPlus<0>(d16, s.specular[0], s.ambient[0]),
                               TermPlus<1>(d16, s.specular[1], s.ambient[1]),
                               TermPlus<2>(d16, s.specular[2], s.ambient[2]));
    }
    const uint32_t add = kTexture
                             ? PackShifted(_mm_mul_ps(lighting, Texel(ctx.addressing, u, v)), 8)
                             : PackChannels(lighting);
    ctx.pixels[p] = AddSaturated(ctx.pixels[p], add);
  }
};

// The front layer's highlights and ambient light, or the diffuse and ambient light of a layer
// behind it (with d limited at 0 when `clampBehind`).
inline __m128 LayerLighting(const PerPixelShading& s, __m128 d, bool front, bool clampBehind) {
  if (front) {
    const __m128 d64 = Square(Square(Square(Square(Square(Square(d))))));
    return CombineLights(TermPlus<0>(d64, s.specular[0], s.ambient[0]),
                         TermPlus<1>(d64, s.specular[1], s.ambient[1]),
                         TermPlus<2>(d64, s.specular[2], s.ambient[2]));
  }
  if (clampBehind) d = _mm_max_ps(d, _mm_setzero_ps());
  return CombineLights(TermPlus<0>(d, s.diffuse[0], s.ambient[0]),
                       TermPlus<1>(d, s.diffuse[1], s.ambient[1]),
                       TermPlus<2>(d, s.diffuse[2], s.ambient[2]));
}

// The lowest layer k below `count` whose depth lies within `tolerance` of z, or 0 when none.
inline int MatchingLayer(const float* depths, int count, float z, float tolerance) {
  for (int k = 0; k < count; ++k)
    if (depths[k] - tolerance <= z && z < depths[k] + tolerance) return k;
  return 0;
}

inline bool LayerMatches(const float* depths, int k, float z, float tolerance) {
  return depths[k] - tolerance <= z && z < depths[k] + tolerance;
}

struct WeightedPixel {
  const SpanContext& ctx;
  inline void operator()(size_t p, int32_t, int32_t, float z, __m128 n, float u, float v) const {
    const PerPixelShading& s = *ctx.shading;
    const float* nearest = ctx.depth + 4 * p;
    const int layer = MatchingLayer(nearest, 4, z, kWeightedTolerance);
    const bool front = LayerMatches(nearest, 0, z, kWeightedTolerance);
    const __m128 d = LightDots(s, ScaleByInverseLength(n, n));
    const __m128 lighting = LayerLighting(s, d, front, false);
    __m128 c = _mm_mul_ps(_mm_mul_ps(lighting, Texel(ctx.addressing, u, v)),
                          _mm_set1_ps(kLayerWeights[layer]));
    c = _mm_min_ps(c, _mm_set1_ps(65025.0f));
    ctx.pixels[p] = AddSaturated(ctx.pixels[p], PackShifted(c, 7));
  }
};

struct PeelPixel {
  const SpanContext& ctx;
  __m128 tint;  // the chunk colour's bytes halved
  explicit PeelPixel(const SpanContext& c) : ctx(c) {
    const uint32_t chunk = c.chunkColour;
    tint = _mm_setr_ps(float((chunk & 255) >> 1), float(((chunk >> 8) & 255) >> 1),
                       float(((chunk >> 16) & 255) >> 1), 0.0f);
  }
  inline void operator()(size_t p, int32_t, int32_t, float z, __m128 n, float u, float v) const {
    const PerPixelShading& s = *ctx.shading;
    const int count = s.layerCounts[p];
    if (count == 0) return;
    const float* list = s.layerPool + s.layerStart[p];
    const int layer = MatchingLayer(list, count < 8 ? count : 8, z, kPeelTolerance);
    const __m128 d = LightDots(s, ScaleByInverseLength(n, n));
    const __m128 lighting = LayerLighting(s, d, layer == 0, true);
    __m128 c = _mm_mul_ps(_mm_mul_ps(lighting, Texel(ctx.addressing, u, v)),
                          _mm_set1_ps(kLayerWeights[layer < 6 ? layer : 6]));
    // Rounded, then (c x (chunk byte >> 1)) >> 15 in integers; the product stays below 2^24,
    // so the float product is exact.
    c = _mm_cvtepi32_ps(_mm_cvtps_epi32(_mm_min_ps(c, _mm_set1_ps(65025.0f))));
    ctx.pixels[p] = AddSaturated(ctx.pixels[p], PackShifted(_mm_mul_ps(c, tint), 15));
  }
};

struct FurPixel {
  const SpanContext& ctx;
  inline void operator()(size_t p, int32_t x, int32_t y, float z, __m128 n, float u,
                         float v) const {
    if (!(z < ctx.depth[p])) return;
    const PerPixelShading& s = *ctx.shading;
    const __m128 cap = _mm_set1_ps(255.0f);
    const BandRect& band = ctx.band;
    const int64_t pitch = ctx.pitch;
    ctx.depth[p] = z;
    const __m128 unit = ScaleByInverseLength(n, n);
    const __m128 d = LightDots(s, unit);
    const __m128 d8 = Square(Square(Square(d)));
    const __m128 lighting =
        CombineLights(_mm_min_ps(Term<0>(d, s.diffuse[0], d8, s.specular[0]), cap),
                      _mm_min_ps(Term<1>(d, s.diffuse[1], d8, s.specular[1]), cap),
                      _mm_min_ps(Term<2>(d, s.diffuse[2], d8, s.specular[2]), cap));
    ctx.pixels[p] = PackChannels(lighting);

    // Hairs: up to seven tips along the normal, 4 pixels apart.
    alignas(16) float nn[4];
    _mm_store_ps(nn, unit);
    const int32_t hu = TruncToInt(u > 0.0f ? u : 0.0f);
    const int32_t hv = TruncToInt(v > 0.0f ? v : 0.0f);
    const uint32_t i = (uint32_t(hu) + 512u * uint32_t(hv)) & kTextureMask;
    for (int k = 1; k <= 7; ++k) {
      const uint8_t f = s.furNoise[size_t(k - 1) * kFurLayerBytes + i];
      if (f == 0) continue;
      const float reach = 4.0f * float(k);
      // A NaN or huge offset rounds to INT32_MIN and lands far outside.
      const int64_t tx = int64_t(x) + RoundToInt(reach * nn[0]);
      const int64_t ty = int64_t(y) + RoundToInt(reach * nn[1]);
      if (!(band.xmin + kFurTipInset < tx && tx <= band.xmax - kFurTipInset &&
            band.ymin + kFurTipInset < ty && ty <= band.ymax - kFurTipInset))
        continue;
      const size_t tip = size_t(ty * pitch + tx);
      const float tipDepth = z + reach * nn[2];
      if (!(tipDepth < ctx.depth[tip])) continue;
      ctx.depth[tip] = tipDepth;
      ctx.pixels[tip] = uint32_t(f) * 32u;
    }
  }
};

// A run of a per-pixel span through one of the pixel functors above.
template <class Pixel>
inline void PixelSpan(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                      const float* right) {
  const Pixel pixel{ctx};
  ForEachPixel(ctx, y, xl, xr, left, right,
               [&](size_t p, int32_t x, float z, __m128 n, float u, float v) {
                 pixel(p, x, y, z, n, u, v);
               });
}

// A whole triangle through a pixel functor, with the walk and the pixels in one loop: the values
// step along the row as the span's do (a = (nx, ny, nz, z), b = (u, v, 0, 0), lane for value).
template <class Pixel>
void PixelTriangle(const VectorCorner& a, const VectorCorner& b, const VectorCorner& c,
                   const SpanContext& ctx) {
  const Pixel pixel{ctx};
  WalkVectorTriangle(a, b, c, ctx.band, [&](int32_t y, const VectorRun& run) {
    const size_t row = size_t(y) * size_t(ctx.pitch);
    __m128 normalDepth = run.a, uv = run.b;
    for (int32_t x = run.x0; x < run.x1; ++x) {
      const float z = _mm_cvtss_f32(_mm_shuffle_ps(normalDepth, normalDepth, _MM_SHUFFLE(3, 3, 3, 3)));
      const float u = _mm_cvtss_f32(uv);
      const float v = _mm_cvtss_f32(_mm_shuffle_ps(uv, uv, _MM_SHUFFLE(1, 1, 1, 1)));
      pixel(row + size_t(x), x, y, z, normalDepth, u, v);
      normalDepth = _mm_add_ps(normalDepth, run.ga);
      uv = _mm_add_ps(uv, run.gb);
    }
  });
}

}  // namespace

void SetShadingLights(PerPixelShading& shading, const Lights& lights) {
  for (int i = 0; i < kLightCount; ++i) {
    const ShadingLight& l = lights.shading[size_t(i)];
    shading.lightX[i] = l.direction[0];
    shading.lightY[i] = l.direction[1];
    shading.lightZ[i] = l.direction[2];
    for (int k = 0; k < 4; ++k) {
      shading.diffuse[i][k] = l.diffuse[k];
      shading.ambient[i][k] = l.ambient[k];
      shading.specular[i][k] = l.specular[k];
    }
    // The fourth lane is not a colour channel; keeping it 0 keeps it out of the maxima.
    shading.diffuse[i][3] = shading.ambient[i][3] = shading.specular[i][3] = 0.0f;
  }
  shading.lightX[3] = shading.lightY[3] = shading.lightZ[3] = 0.0f;
}

void BumpOffset(const uint8_t* h, float u, float v, float factor, float out[2]) {
  u = u > 2.0f ? u : 2.0f;  // a NaN position lands on 2
  u = u < 510.0f ? u : 510.0f;
  v = v > 2.0f ? v : 2.0f;
  v = v < 510.0f ? v : 510.0f;
  const int32_t ui = TruncToInt(u), vi = TruncToInt(v);
  const float fu = u - float(ui), fv = v - float(vi);
  const int32_t i = ui + 512 * vi;
  // Each difference is a signed 8-bit step; the last rows wrap to the top of the map.
  auto step = [h](int32_t a, int32_t b) {
    return float(int8_t(uint8_t(h[uint32_t(a) & kTextureMask] - h[uint32_t(b) & kTextureMask])));
  };
  const float w00 = (1.0f - fu) * (1.0f - fv), w10 = fu * (1.0f - fv), w01 = (1.0f - fu) * fv,
              w11 = fu * fv;
  const float gx = w00 * step(i - 1, i + 1) + w10 * step(i, i + 2) + w01 * step(i + 511, i + 513) +
                   w11 * step(i + 512, i + 514);
  const float gy = w00 * step(i - 512, i + 512) + w10 * step(i - 511, i + 513) +
                   w01 * step(i, i + 1024) + w11 * step(i + 1, i + 1025);
  out[0] = gx * factor;
  out[1] = gy * factor;
}

void BilinearTexel(const TexelAddressing& a, float u, float v, float out[3]) {
  alignas(16) float t[4];
  _mm_store_ps(t, BilinearTexelChannels(a, u, v));
  out[0] = t[0];
  out[1] = t[1];
  out[2] = t[2];
}

void PhongSpanChunk(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                    const float* right) {
  Phong<false>(ctx, y, xl, xr, left, right);
}

void PhongSpanTexture(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                      const float* left, const float* right) {
  Phong<true>(ctx, y, xl, xr, left, right);
}

void PhongTriangleQueued(const VectorCorner& a, const VectorCorner& b, const VectorCorner& c,
                         const SpanContext& ctx, int32_t split, bool texture, PhongQueue& queue) {
  const bool bumps = ctx.shading->bumps;
  if (texture)
    bumps ? PhongTriangleWith<true, true>(a, b, c, ctx, split, queue)
          : PhongTriangleWith<true, false>(a, b, c, ctx, split, queue);
  else
    bumps ? PhongTriangleWith<false, true>(a, b, c, ctx, split, queue)
          : PhongTriangleWith<false, false>(a, b, c, ctx, split, queue);
}

void FlushPhongQueue(const SpanContext& ctx, PhongQueue& queue) { ShadeQueue(ctx, queue); }

PhongQueue::PhongQueue(const PerPixelShading& s) {
  for (int i = 0; i < 3; ++i) {
    lightX[i] = _mm_set1_ps(s.lightX[i]);
    lightY[i] = _mm_set1_ps(s.lightY[i]);
    lightZ[i] = _mm_set1_ps(s.lightZ[i]);
    for (int k = 0; k < 3; ++k) {
      diffuse[i][k] = _mm_set1_ps(s.diffuse[i][k]);
      specular[i][k] = _mm_set1_ps(s.specular[i][k]);
    }
  }
}

void PhongTriangle(const VectorCorner& a, const VectorCorner& b, const VectorCorner& c,
                   const SpanContext& ctx, bool texture) {
  PhongQueue queue(*ctx.shading);
  PhongTriangleQueued(a, b, c, ctx, ctx.band.xmax, texture, queue);
  FlushPhongQueue(ctx, queue);
}

void GlassSpan(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
               const float* right) {
  PixelSpan<GlassPixel<false>>(ctx, y, xl, xr, left, right);
}

void GlassSpanTexture(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr,
                      const float* left, const float* right) {
  PixelSpan<GlassPixel<true>>(ctx, y, xl, xr, left, right);
}

void WeightedSpan(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
                  const float* right) {
  PixelSpan<WeightedPixel>(ctx, y, xl, xr, left, right);
}

void PeelSpan(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
              const float* right) {
  PixelSpan<PeelPixel>(ctx, y, xl, xr, left, right);
}

void FurSpan(const SpanContext& ctx, int32_t y, int32_t xl, int32_t xr, const float* left,
             const float* right) {
  PixelSpan<FurPixel>(ctx, y, xl, xr, left, right);
}

VectorTriangleFn VectorTriangleOf(SpanFn span) {
  if (span == GlassSpan) return PixelTriangle<GlassPixel<false>>;
  if (span == GlassSpanTexture) return PixelTriangle<GlassPixel<true>>;
  if (span == WeightedSpan) return PixelTriangle<WeightedPixel>;
  if (span == PeelSpan) return PixelTriangle<PeelPixel>;
  if (span == FurSpan) return PixelTriangle<FurPixel>;
  return nullptr;
}

namespace {

// A depth-pass run clipped to the band, with the depth stepped from the left end by the exact
// horizontal gradient. `visit` gets the pixel index and the depth.
template <class Visit>
inline void ForEachDepthPixel(const DepthSpanTarget& t, int32_t y, int32_t xl, int32_t xr,
                              float zl, float zr, Visit&& visit) {
  if (y < t.band.ymin || y >= t.band.ymax || xl >= xr) return;
  const float g = (zr - zl) / float(xr - xl);
  const int32_t x0 = xl > t.band.xmin ? xl : t.band.xmin;
  const int32_t x1 = xr < t.band.xmax ? xr : t.band.xmax;
  float z = zl + float(x0 - xl) * g;
  const size_t row = size_t(y) * size_t(t.pitch);
  for (int32_t x = x0; x < x1; ++x) {
    visit(row + size_t(x), z);
    z += g;
  }
}

}  // namespace

void LayerCountSpan(const DepthSpanTarget& t, uint32_t, int32_t y, int32_t xl, int32_t xr,
                    float zl, float zr) {
  ForEachDepthPixel(t, y, xl, xr, zl, zr, [&](size_t p, float) {
    if (t.counts[p] != 255) ++t.counts[p];
  });
}

void NearestFourSpan(const DepthSpanTarget& t, uint32_t, int32_t y, int32_t xl, int32_t xr,
                     float zl, float zr) {
  ForEachDepthPixel(t, y, xl, xr, zl, zr, [&](size_t p, float z) {
    float* d = t.depth + 4 * p;
    if (!(z < d[3])) return;
    int j = 3;
    while (j > 0 && z < d[j - 1]) {
      d[j] = d[j - 1];
      --j;
    }
    d[j] = z;
  });
}

void PeelInsertSpan(const DepthSpanTarget& t, uint32_t, int32_t y, int32_t xl, int32_t xr,
                    float zl, float zr) {
  ForEachDepthPixel(t, y, xl, xr, zl, zr, [&](size_t p, float z) {
    const int count = t.counts[p];
    if (count == 0) return;
    float* e = t.depth + t.values[p];
    if (!(z < e[count - 1])) return;
    int j = count - 1;
    while (j > 0 && z < e[j - 1]) {
      e[j] = e[j - 1];
      --j;
    }
    e[j] = z;
  });
}
