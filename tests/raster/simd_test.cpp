// The vector operations of the drawers. The conversion table runs on every processor and pins the
// x86 behaviour the drawers rely on (ties to even, INT32_MIN for NaN and out of range). On x86 the
// plain C++ versions are also compared bit for bit with the native instructions over tables of
// awkward inputs, so a build without SSE2 draws the same pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "raster/pixel_math.h"
#include "raster/simd_portable.h"
#include "raster/span_run.h"

#if defined(__SSE2__) && !defined(QUARNEL_PORTABLE_SIMD)
#include <immintrin.h>
#endif

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(SimdConversions, RoundAndTruncateLikeTheX86Instructions) {
  struct Case {
    float v;
    int32_t rounded, truncated;
  };
  const Case cases[] = {
      {0.5f, 0, 0},
      {1.5f, 2, 1},
      {2.5f, 2, 2},
      {-0.5f, 0, 0},
      {-1.5f, -2, -1},
      {-2.5f, -2, -2},
      {1.9999f, 2, 1},
      {-1.9999f, -2, -1},
      {0.49999997f, 0, 0},
      {1e-40f, 0, 0},
      {8388609.0f, 8388609, 8388609},
      {2147483520.0f, 2147483520, 2147483520},  // largest float below 2^31
      {2147483648.0f, INT32_MIN, INT32_MIN},    // 2^31 is out of range
      {-2147483648.0f, INT32_MIN, INT32_MIN},   // -2^31 itself is in range
      {-2147483904.0f, INT32_MIN, INT32_MIN},
      {1e30f, INT32_MIN, INT32_MIN},
      {kInf, INT32_MIN, INT32_MIN},
      {-kInf, INT32_MIN, INT32_MIN},
      {kNaN, INT32_MIN, INT32_MIN},
      {-kNaN, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToInt(c.v), c.rounded) << c.v;
    EXPECT_EQ(TruncToInt(c.v), c.truncated) << c.v;
    EXPECT_EQ(simd_portable::_mm_cvtss_si32(simd_portable::_mm_set_ss(c.v)), c.rounded) << c.v;
    EXPECT_EQ(simd_portable::_mm_cvttss_si32(simd_portable::_mm_set_ss(c.v)), c.truncated) << c.v;
  }
}

TEST(SimdConversions, PackChannelsRoundsAndSaturatesEachByte) {
  // Blue, green, red, spare: halfway cases to even, below 0 and NaN to 0, above 255 to 255.
  EXPECT_EQ(PackChannels(_mm_setr_ps(2.5f, 3.5f, -7.0f, 300.0f)), 0xFF000402u);
  EXPECT_EQ(PackChannels(_mm_setr_ps(kNaN, 254.5f, 255.5f, -kInf)), 0x00FFFE00u);
  EXPECT_EQ(PackChannels(_mm_setr_ps(kInf, 1e10f, 0.5f, 128.49f)), 0x80000000u);
}

#if defined(__SSE2__) && !defined(QUARNEL_PORTABLE_SIMD)

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Both kinds of vector as 16 bytes, for comparison.
struct Bytes16 {
  uint8_t b[16];
  bool operator==(const Bytes16&) const = default;
};
template <typename V>
Bytes16 BytesOf(const V& v) {
  static_assert(sizeof(V) == 16);
  Bytes16 r;
  std::memcpy(r.b, &v, 16);
  return r;
}
template <typename V>
V FromBytes(const Bytes16& b) {
  V v;
  std::memcpy(&v, b.b, 16);
  return v;
}
std::ostream& operator<<(std::ostream& os, const Bytes16& b) {
  char text[40];
  for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", b.b[i]);
  return os << text;
}

// Floats that trip conversions, comparisons and signed zeros up.
std::vector<float> AwkwardFloats() {
  return {0.0f,         -0.0f,         0.5f,           -0.5f,         1.5f,
          2.5f,         -2.5f,         3.4999998f,     255.5f,        -32768.5f,
          65025.0f,     1e-40f,        -1e-40f,        8388608.5f,    2147483520.0f,
          2147483648.0f, -2147483648.0f, -2147483904.0f, 3e38f,        kInf,
          -kInf,        kNaN,          -kNaN,          0.1f,          -7.25f};
}

// Four-lane vectors drawn from the awkward floats, every float in every lane somewhere.
std::vector<Bytes16> FloatVectors() {
  const std::vector<float> f = AwkwardFloats();
  std::vector<Bytes16> r;
  for (size_t i = 0; i < f.size(); ++i) {
    const float lanes[4] = {f[i], f[(i + 3) % f.size()], f[(i + 7) % f.size()],
                            f[(i + 11) % f.size()]};
    Bytes16 b;
    std::memcpy(b.b, lanes, 16);
    r.push_back(b);
  }
  return r;
}

// Integer vectors: the lane limits of bytes, words and doublewords, plus a fixed pseudo-random
// spread.
std::vector<Bytes16> IntVectors() {
  std::vector<Bytes16> r;
  const uint8_t fills[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
  for (uint8_t f : fills) {
    Bytes16 b;
    std::memset(b.b, f, 16);
    r.push_back(b);
  }
  const int32_t words[][4] = {{INT32_MIN, INT32_MAX, -1, 0},
                              {32767, 32768, -32768, -32769},
                              {255, 256, -1, 65535},
                              {int32_t(0x80008000u), 0x7FFF7FFF, 0x00FF00FF, int32_t(0xFF00FF00u)}};
  for (const auto& w : words) {
    Bytes16 b;
    std::memcpy(b.b, w, 16);
    r.push_back(b);
  }
  uint32_t seed = 12345;
  for (int k = 0; k < 24; ++k) {
    Bytes16 b;
    for (uint8_t& x : b.b) {
      seed = seed * 1664525u + 1013904223u;
      x = uint8_t(seed >> 24);
    }
    r.push_back(b);
  }
  return r;
}

bool IsNaNLane(const Bytes16& v, int lane) {
  float f;
  std::memcpy(&f, v.b + 4 * lane, sizeof f);
  return std::isnan(f);
}

// Runs native(a, b) and portable(a, b) on every pair and expects the same bytes. With
// anyNaN, a lane that is NaN in both results counts as equal: which NaN comes out of
// arithmetic on two NaNs (and the sign of a new one) differs between processors and with the
// compiler's operand order, and no drawer looks at more than "is NaN".
template <typename NativeVec, typename PortableVec, typename Native, typename Portable>
void ExpectSameOnPairs(const char* name, const std::vector<Bytes16>& inputs, Native native,
                       Portable portable, bool anyNaN = false) {
  for (const Bytes16& a : inputs)
    for (const Bytes16& b : inputs) {
      Bytes16 n = BytesOf(native(FromBytes<NativeVec>(a), FromBytes<NativeVec>(b)));
      const Bytes16 p = BytesOf(portable(FromBytes<PortableVec>(a), FromBytes<PortableVec>(b)));
      for (int lane = 0; lane < 4 && anyNaN; ++lane)
        if (IsNaNLane(n, lane) && IsNaNLane(p, lane)) std::memcpy(n.b + 4 * lane, p.b + 4 * lane, 4);
      ASSERT_EQ(n, p) << name << " on " << a << ", " << b;
    }
}

namespace sp = simd_portable;

TEST(SimdPortable, FloatOperationsMatchTheNativeInstructions) {
  const std::vector<Bytes16> v = FloatVectors();
  using N = __m128;
  using P = sp::Float4;
#define SAME_BINARY(op, anyNaN)                                                          \
  ExpectSameOnPairs<N, P>(                                                               \
      #op, v, [](N a, N b) { return op(a, b); }, [](P a, P b) { return sp::op(a, b); }, \
      anyNaN)
  SAME_BINARY(_mm_add_ps, true);
  SAME_BINARY(_mm_sub_ps, true);
  SAME_BINARY(_mm_mul_ps, true);
  SAME_BINARY(_mm_add_ss, true);
  SAME_BINARY(_mm_sub_ss, true);
  SAME_BINARY(_mm_mul_ss, true);
  SAME_BINARY(_mm_div_ss, true);
  SAME_BINARY(_mm_div_ps, true);
  // Selections and bit operations keep the exact bits, NaNs included.
  SAME_BINARY(_mm_min_ps, false);
  SAME_BINARY(_mm_max_ps, false);
  SAME_BINARY(_mm_andnot_ps, false);
  SAME_BINARY(_mm_and_ps, false);
  SAME_BINARY(_mm_or_ps, false);
  SAME_BINARY(_mm_cmple_ps, false);  // NaN on either side and -0 against 0 among the pairs
#undef SAME_BINARY
  for (const Bytes16& a : v) {
    EXPECT_EQ(_mm_movemask_ps(FromBytes<N>(a)), sp::_mm_movemask_ps(FromBytes<P>(a))) << a;
    // The casts keep all 128 bits.
    EXPECT_EQ(BytesOf(sp::_mm_castsi128_ps(sp::_mm_castps_si128(FromBytes<P>(a)))), a);
    EXPECT_EQ(BytesOf(_mm_castps_si128(FromBytes<N>(a))),
              BytesOf(sp::_mm_castps_si128(FromBytes<P>(a))));
  }
  ExpectSameOnPairs<N, P>(
      "_mm_sqrt_ss", v, [](N a, N) { return _mm_sqrt_ss(a); },
      [](P a, P) { return sp::_mm_sqrt_ss(a); }, true);
  ExpectSameOnPairs<N, P>(
      "_mm_sqrt_ps", v, [](N a, N) { return _mm_sqrt_ps(a); },
      [](P a, P) { return sp::_mm_sqrt_ps(a); }, true);
  ExpectSameOnPairs<N, P>(
      "_mm_cvtps_epi32", v, [](N a, N) { return _mm_cvtps_epi32(a); },
      [](P a, P) { return sp::_mm_cvtps_epi32(a); });
  // Every selector of the shuffle, as the native one needs a constant.
  [&]<int... S>(std::integer_sequence<int, S...>) {
    (ExpectSameOnPairs<N, P>(
         "_mm_shuffle_ps", v, [](N a, N b) { return _mm_shuffle_ps(a, b, S); },
         [](P a, P b) { return (sp::_mm_shuffle_ps)(a, b, S); }),
     ...);
  }(std::make_integer_sequence<int, 256>{});
}

TEST(SimdPortable, ScalarConversionsMatchTheNativeInstructions) {
  for (float f : AwkwardFloats()) {
    EXPECT_EQ(_mm_cvtss_si32(_mm_set_ss(f)), sp::_mm_cvtss_si32(sp::_mm_set_ss(f))) << f;
    EXPECT_EQ(_mm_cvttss_si32(_mm_set_ss(f)), sp::_mm_cvttss_si32(sp::_mm_set_ss(f))) << f;
    EXPECT_EQ(Bits(_mm_cvtss_f32(_mm_setr_ps(f, 1.0f, 2.0f, 3.0f))),
              Bits(sp::_mm_cvtss_f32(sp::_mm_setr_ps(f, 1.0f, 2.0f, 3.0f))))
        << f;
  }
  for (const Bytes16& a : IntVectors()) {
    const Bytes16 n = BytesOf(_mm_cvtepi32_ps(FromBytes<__m128i>(a)));
    const Bytes16 p = BytesOf(sp::_mm_cvtepi32_ps(FromBytes<sp::Int4>(a)));
    EXPECT_EQ(n, p) << a;
    EXPECT_EQ(_mm_cvtsi128_si32(FromBytes<__m128i>(a)), sp::_mm_cvtsi128_si32(FromBytes<sp::Int4>(a)));
  }
  for (int32_t i : {0, 1, -1, INT32_MIN, INT32_MAX, 0x00444444}) {
    EXPECT_EQ(BytesOf(_mm_cvtsi32_si128(i)), BytesOf(sp::_mm_cvtsi32_si128(i))) << i;
    EXPECT_EQ(BytesOf(_mm_set1_epi32(i)), BytesOf(sp::_mm_set1_epi32(i))) << i;
    EXPECT_EQ(BytesOf(_mm_set1_epi8(char(i))), BytesOf(sp::_mm_set1_epi8(char(i)))) << i;
  }
  const float setr[4] = {1.0f, -0.0f, kNaN, kInf};
  EXPECT_EQ(BytesOf(_mm_setr_ps(setr[0], setr[1], setr[2], setr[3])),
            BytesOf(sp::_mm_setr_ps(setr[0], setr[1], setr[2], setr[3])));
  EXPECT_EQ(Bits(-0.0f), 0x80000000u);  // the sign mask the drawers build with _mm_set1_ps(-0.0f)
}

TEST(SimdPortable, IntegerOperationsMatchTheNativeInstructions) {
  const std::vector<Bytes16> v = IntVectors();
  using N = __m128i;
  using P = sp::Int4;
#define SAME_BINARY(op) \
  ExpectSameOnPairs<N, P>(#op, v, [](N a, N b) { return op(a, b); }, [](P a, P b) { return sp::op(a, b); })
  SAME_BINARY(_mm_unpacklo_epi8);
  SAME_BINARY(_mm_unpacklo_epi16);
  SAME_BINARY(_mm_unpackhi_epi64);
  SAME_BINARY(_mm_packs_epi32);
  SAME_BINARY(_mm_packus_epi16);
  SAME_BINARY(_mm_avg_epu8);
  SAME_BINARY(_mm_subs_epu8);
  SAME_BINARY(_mm_adds_epu8);
  SAME_BINARY(_mm_mullo_epi16);
  SAME_BINARY(_mm_madd_epi16);
  SAME_BINARY(_mm_add_epi32);
  SAME_BINARY(_mm_cmpeq_epi32);  // equal, partly equal (a fill against the lane limits) and unequal
  SAME_BINARY(_mm_sra_epi32);  // the count vectors include huge and negative 64-bit counts
#undef SAME_BINARY
  for (const Bytes16& a : v) {
    const Bytes16 n = BytesOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.b)));
    const Bytes16 p = BytesOf(sp::_mm_loadu_si128(reinterpret_cast<const P*>(a.b)));
    EXPECT_EQ(n, p);
    Bytes16 stored{};
    sp::_mm_storeu_si128(reinterpret_cast<P*>(stored.b), FromBytes<P>(a));
    EXPECT_EQ(stored, a);
  }
}

TEST(SimdPortable, ShiftsMatchTheNativeInstructionsForEveryCount) {
  const std::vector<Bytes16> v = IntVectors();
  using N = __m128i;
  using P = sp::Int4;
  [&]<int... C>(std::integer_sequence<int, C...>) {
    (ExpectSameOnPairs<N, P>(
         "_mm_srli_epi16", v, [](N a, N) { return _mm_srli_epi16(a, C); },
         [](P a, P) { return (sp::_mm_srli_epi16)(a, C); }),
     ...);
    (ExpectSameOnPairs<N, P>(
         "_mm_srli_epi32", v, [](N a, N) { return _mm_srli_epi32(a, C); },
         [](P a, P) { return (sp::_mm_srli_epi32)(a, C); }),
     ...);
    (ExpectSameOnPairs<N, P>(
         "_mm_srai_epi32", v, [](N a, N) { return _mm_srai_epi32(a, C); },
         [](P a, P) { return (sp::_mm_srai_epi32)(a, C); }),
     ...);
  }(std::make_integer_sequence<int, 40>{});
  // Counts held in a vector: the low 64 bits count, whatever the rest holds.
  for (uint64_t count : {0ull, 5ull, 31ull, 32ull, 1ull << 32, ~0ull}) {
    Bytes16 c{};
    std::memcpy(c.b, &count, sizeof count);
    std::memset(c.b + 8, 0xAB, 8);
    for (const Bytes16& a : v)
      EXPECT_EQ(BytesOf(_mm_sra_epi32(FromBytes<N>(a), FromBytes<N>(c))),
                BytesOf(sp::_mm_sra_epi32(FromBytes<P>(a), FromBytes<P>(c))))
          << count;
  }
}

#endif  // native SSE2

}  // namespace
