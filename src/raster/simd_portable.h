// Plain C++ versions of the 128-bit vector operations the drawers use, for processors without
// SSE2 (aarch64 and others). Each one gives the same bits as the x86 instruction it stands for,
// including the cases the drawers rely on: float-to-integer conversions round to nearest with
// ties to even (or truncate) and give INT32_MIN for NaN and anything outside the int32 range;
// minimum and maximum keep the second operand when either is NaN; saturating packs and byte
// arithmetic clamp as the instructions do.
//
// Everything lives in the namespace simd_portable under the instruction names, so that x86 builds
// can compile it next to the native header and test the two against each other. raster/simd.h
// makes these the global names where there is no SSE2.
//
// Some native headers define the immediate-operand operations as function-like macros in
// unoptimised builds; those names are declared in parentheses below so such a macro, when the
// native header was included first, does not expand here.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifndef _MM_SHUFFLE
#define _MM_SHUFFLE(z, y, x, w) (((z) << 6) | ((y) << 4) | ((x) << 2) | (w))
#endif

namespace simd_portable {

static_assert(std::endian::native == std::endian::little,
              "the byte and word lanes below are laid out for little-endian processors");

// Four floats, lane 0 first.
struct alignas(16) Float4 {
  float f[4];
};

// 128 bits of integers, read as 16 bytes, 8 16-bit words or 4 32-bit words (lane 0 at the
// lowest address, as in the registers).
struct alignas(16) Int4 {
  uint8_t b[16];
};

namespace detail {

template <typename T, int N>
struct Lanes {
  T v[N];
};

template <typename T>
inline Lanes<T, 16 / sizeof(T)> Split(Int4 a) {
  Lanes<T, 16 / sizeof(T)> l;
  std::memcpy(l.v, a.b, 16);
  return l;
}

template <typename T>
inline Int4 Join(const Lanes<T, 16 / sizeof(T)>& l) {
  Int4 r;
  std::memcpy(r.b, l.v, 16);
  return r;
}

// The x86 conversion: in range it rounds (ties to even) or truncates; NaN and values outside
// [-2^31, 2^31) give the "integer indefinite" value INT32_MIN.
// Rounds half-way cases to the even neighbour whatever the floating-point rounding mode is
// (v - trunc(v) is exact for every float).
inline float RoundTiesToEven(float v) {
  const float whole = std::trunc(v);
  const float fraction = std::fabs(v - whole);
  if (fraction > 0.5f || (fraction == 0.5f && std::fmod(whole, 2.0f) != 0.0f))
    return whole + std::copysign(1.0f, v);
  return whole;
}

inline int32_t ConvertRounded(float v) {
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
  return int32_t(RoundTiesToEven(v));
}

inline int32_t ConvertTruncated(float v) {
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
  return int32_t(v);
}

inline int16_t SaturateInt16(int32_t v) {
  return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

inline uint8_t SaturateUint8(int32_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace detail

// ---- floats ----

inline Float4 _mm_setzero_ps() { return {{0.0f, 0.0f, 0.0f, 0.0f}}; }
inline Float4 _mm_set1_ps(float v) { return {{v, v, v, v}}; }
inline Float4 _mm_set_ss(float v) { return {{v, 0.0f, 0.0f, 0.0f}}; }
inline Float4 _mm_setr_ps(float a, float b, float c, float d) { return {{a, b, c, d}}; }

inline Float4 _mm_load_ps(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline Float4 _mm_loadu_ps(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline void _mm_store_ps(float* p, Float4 a) { std::memcpy(p, a.f, sizeof a.f); }
inline void _mm_storeu_ps(float* p, Float4 a) { std::memcpy(p, a.f, sizeof a.f); }

inline Float4 _mm_add_ps(Float4 a, Float4 b) {
  return {{a.f[0] + b.f[0], a.f[1] + b.f[1], a.f[2] + b.f[2], a.f[3] + b.f[3]}};
}
inline Float4 _mm_sub_ps(Float4 a, Float4 b) {
  return {{a.f[0] - b.f[0], a.f[1] - b.f[1], a.f[2] - b.f[2], a.f[3] - b.f[3]}};
}
inline Float4 _mm_mul_ps(Float4 a, Float4 b) {
  return {{a.f[0] * b.f[0], a.f[1] * b.f[1], a.f[2] * b.f[2], a.f[3] * b.f[3]}};
}
inline Float4 _mm_div_ps(Float4 a, Float4 b) {
  return {{a.f[0] / b.f[0], a.f[1] / b.f[1], a.f[2] / b.f[2], a.f[3] / b.f[3]}};
}
inline Float4 _mm_sqrt_ps(Float4 a) {
  return {{std::sqrt(a.f[0]), std::sqrt(a.f[1]), std::sqrt(a.f[2]), std::sqrt(a.f[3])}};
}

// Minimum and maximum as the instructions compute them: a < b ? a : b and a > b ? a : b, so a
// NaN in either operand, or two zeros of either sign, give the second operand.
inline Float4 _mm_min_ps(Float4 a, Float4 b) {
  Float4 r;
  for (int i = 0; i < 4; ++i) r.f[i] = a.f[i] < b.f[i] ? a.f[i] : b.f[i];
  return r;
}
inline Float4 _mm_max_ps(Float4 a, Float4 b) {
  Float4 r;
  for (int i = 0; i < 4; ++i) r.f[i] = a.f[i] > b.f[i] ? a.f[i] : b.f[i];
  return r;
}

// The _ss forms work on lane 0 and pass lanes 1-3 of the first operand through.
inline Float4 _mm_add_ss(Float4 a, Float4 b) {
  a.f[0] = a.f[0] + b.f[0];
  return a;
}
inline Float4 _mm_sub_ss(Float4 a, Float4 b) {
  a.f[0] = a.f[0] - b.f[0];
  return a;
}
inline Float4 _mm_mul_ss(Float4 a, Float4 b) {
  a.f[0] = a.f[0] * b.f[0];
  return a;
}
inline Float4 _mm_div_ss(Float4 a, Float4 b) {
  a.f[0] = a.f[0] / b.f[0];
  return a;
}
inline Float4 _mm_sqrt_ss(Float4 a) {
  a.f[0] = std::sqrt(a.f[0]);
  return a;
}

namespace detail {
// Applies op to the bits of each lane pair.
template <typename Op>
inline Float4 LaneBits(Float4 a, Float4 b, Op op) {
  uint32_t ua[4], ub[4];
  std::memcpy(ua, a.f, 16);
  std::memcpy(ub, b.f, 16);
  for (int i = 0; i < 4; ++i) ua[i] = op(ua[i], ub[i]);
  Float4 r;
  std::memcpy(r.f, ua, 16);
  return r;
}
}  // namespace detail

// ~a & b, a & b and a | b, bit for bit.
inline Float4 _mm_andnot_ps(Float4 a, Float4 b) {
  return detail::LaneBits(a, b, [](uint32_t x, uint32_t y) { return ~x & y; });
}
inline Float4 _mm_and_ps(Float4 a, Float4 b) {
  return detail::LaneBits(a, b, [](uint32_t x, uint32_t y) { return x & y; });
}
inline Float4 _mm_or_ps(Float4 a, Float4 b) {
  return detail::LaneBits(a, b, [](uint32_t x, uint32_t y) { return x | y; });
}

namespace detail {
// All ones in each lane where test(a, b) holds, zero elsewhere.
template <typename Test>
inline Float4 LaneMask(Float4 a, Float4 b, Test test) {
  uint32_t u[4];
  for (int i = 0; i < 4; ++i) u[i] = test(a.f[i], b.f[i]) ? 0xFFFFFFFFu : 0u;
  Float4 r;
  std::memcpy(r.f, u, 16);
  return r;
}
}  // namespace detail

// All ones in each lane where a <= b (_mm_cmple_ps) or a == b (_mm_cmpeq_ps), zero elsewhere;
// neither holds where either lane is NaN.
inline Float4 _mm_cmple_ps(Float4 a, Float4 b) {
  return detail::LaneMask(a, b, [](float x, float y) { return x <= y; });
}
inline Float4 _mm_cmpeq_ps(Float4 a, Float4 b) {
  return detail::LaneMask(a, b, [](float x, float y) { return x == y; });
}

// The sign bits of the four lanes, lane 0 in bit 0.
inline int _mm_movemask_ps(Float4 a) {
  uint32_t u[4];
  std::memcpy(u, a.f, 16);
  return int((u[0] >> 31) | (u[1] >> 31 << 1) | (u[2] >> 31 << 2) | (u[3] >> 31 << 3));
}

// Lanes 0 and 1 from a, lanes 2 and 3 from b, each picked by two bits of the selector.
inline Float4(_mm_shuffle_ps)(Float4 a, Float4 b, int selector) {
  return {{a.f[selector & 3], a.f[(selector >> 2) & 3], b.f[(selector >> 4) & 3],
           b.f[(selector >> 6) & 3]}};
}

inline Float4 _mm_cvtepi32_ps(Int4 a) {
  const auto l = detail::Split<int32_t>(a);
  return {{float(l.v[0]), float(l.v[1]), float(l.v[2]), float(l.v[3])}};
}
inline Int4 _mm_cvtps_epi32(Float4 a) {
  detail::Lanes<int32_t, 4> l;
  for (int i = 0; i < 4; ++i) l.v[i] = detail::ConvertRounded(a.f[i]);
  return detail::Join<int32_t>(l);
}
inline float _mm_cvtss_f32(Float4 a) { return a.f[0]; }
inline int32_t _mm_cvtss_si32(Float4 a) { return detail::ConvertRounded(a.f[0]); }
inline int32_t _mm_cvttss_si32(Float4 a) { return detail::ConvertTruncated(a.f[0]); }

// The same 128 bits read as the other kind of vector.
inline Int4 _mm_castps_si128(Float4 a) {
  Int4 r;
  std::memcpy(r.b, a.f, 16);
  return r;
}
inline Float4 _mm_castsi128_ps(Int4 a) {
  Float4 r;
  std::memcpy(r.f, a.b, 16);
  return r;
}

// ---- integers ----

inline Int4 _mm_setzero_si128() { return Int4{}; }
inline Int4 _mm_set1_epi8(char v) {
  Int4 r;
  std::memset(r.b, static_cast<unsigned char>(v), 16);
  return r;
}
inline Int4 _mm_set1_epi32(int v) {
  return detail::Join<int32_t>({{int32_t(v), int32_t(v), int32_t(v), int32_t(v)}});
}
inline Int4 _mm_cvtsi32_si128(int v) { return detail::Join<int32_t>({{int32_t(v), 0, 0, 0}}); }
inline int _mm_cvtsi128_si32(Int4 a) { return detail::Split<int32_t>(a).v[0]; }

inline Int4 _mm_loadu_si128(const Int4* p) {
  Int4 r;
  std::memcpy(r.b, p, 16);
  return r;
}
inline void _mm_storeu_si128(Int4* p, Int4 a) { std::memcpy(p, a.b, 16); }

// Bytes 0-7 of a and b interleaved: a0 b0 a1 b1 ...
inline Int4 _mm_unpacklo_epi8(Int4 a, Int4 b) {
  Int4 r;
  for (int i = 0; i < 8; ++i) {
    r.b[2 * i] = a.b[i];
    r.b[2 * i + 1] = b.b[i];
  }
  return r;
}

inline Int4 _mm_unpacklo_epi16(Int4 a, Int4 b) {
  Int4 r;
  for (int i = 0; i < 4; ++i) {
    std::memcpy(r.b + 4 * i, a.b + 2 * i, 2);
    std::memcpy(r.b + 4 * i + 2, b.b + 2 * i, 2);
  }
  return r;
}

// The high halves of a and b, a's first.
inline Int4 _mm_unpackhi_epi64(Int4 a, Int4 b) {
  Int4 r;
  std::memcpy(r.b, a.b + 8, 8);
  std::memcpy(r.b + 8, b.b + 8, 8);
  return r;
}

// Signed 32-bit words of a then b, saturated to signed 16 bits.
inline Int4 _mm_packs_epi32(Int4 a, Int4 b) {
  const auto la = detail::Split<int32_t>(a), lb = detail::Split<int32_t>(b);
  detail::Lanes<int16_t, 8> r;
  for (int i = 0; i < 4; ++i) {
    r.v[i] = detail::SaturateInt16(la.v[i]);
    r.v[i + 4] = detail::SaturateInt16(lb.v[i]);
  }
  return detail::Join<int16_t>(r);
}

// Signed 16-bit words of a then b, saturated to unsigned bytes.
inline Int4 _mm_packus_epi16(Int4 a, Int4 b) {
  const auto la = detail::Split<int16_t>(a), lb = detail::Split<int16_t>(b);
  Int4 r;
  for (int i = 0; i < 8; ++i) {
    r.b[i] = detail::SaturateUint8(la.v[i]);
    r.b[i + 8] = detail::SaturateUint8(lb.v[i]);
  }
  return r;
}

// Unsigned bytes: rounded-up average, saturating subtraction and addition.
inline Int4 _mm_avg_epu8(Int4 a, Int4 b) {
  Int4 r;
  for (int i = 0; i < 16; ++i) r.b[i] = uint8_t((a.b[i] + b.b[i] + 1) >> 1);
  return r;
}
inline Int4 _mm_subs_epu8(Int4 a, Int4 b) {
  Int4 r;
  for (int i = 0; i < 16; ++i) r.b[i] = detail::SaturateUint8(int32_t(a.b[i]) - b.b[i]);
  return r;
}
inline Int4 _mm_adds_epu8(Int4 a, Int4 b) {
  Int4 r;
  for (int i = 0; i < 16; ++i) r.b[i] = detail::SaturateUint8(int32_t(a.b[i]) + b.b[i]);
  return r;
}

// Low 16 bits of each product of signed 16-bit words.
inline Int4 _mm_mullo_epi16(Int4 a, Int4 b) {
  const auto la = detail::Split<int16_t>(a), lb = detail::Split<int16_t>(b);
  detail::Lanes<int16_t, 8> r;
  for (int i = 0; i < 8; ++i) r.v[i] = int16_t(uint16_t(uint32_t(la.v[i] * lb.v[i])));
  return detail::Join<int16_t>(r);
}

// Products of signed 16-bit words, adjacent pairs summed into 32 bits (wrapping, as the
// instruction does for the one overflowing case -32768 * -32768 twice).
inline Int4 _mm_madd_epi16(Int4 a, Int4 b) {
  const auto la = detail::Split<int16_t>(a), lb = detail::Split<int16_t>(b);
  detail::Lanes<int32_t, 4> r;
  for (int i = 0; i < 4; ++i) {
    const int64_t sum = int64_t(la.v[2 * i]) * lb.v[2 * i] + int64_t(la.v[2 * i + 1]) * lb.v[2 * i + 1];
    r.v[i] = int32_t(uint32_t(uint64_t(sum)));
  }
  return detail::Join<int32_t>(r);
}

inline Int4 _mm_add_epi32(Int4 a, Int4 b) {
  const auto la = detail::Split<uint32_t>(a), lb = detail::Split<uint32_t>(b);
  detail::Lanes<uint32_t, 4> r;
  for (int i = 0; i < 4; ++i) r.v[i] = la.v[i] + lb.v[i];
  return detail::Join<uint32_t>(r);
}

// Shifts. Counts past the lane width give 0 for logical shifts and fill with the sign bit for
// arithmetic ones; the count of _mm_sra_epi32 is the low 64 bits of its second operand.
inline Int4(_mm_srli_epi16)(Int4 a, int count) {
  auto l = detail::Split<uint16_t>(a);
  for (uint16_t& v : l.v) v = unsigned(count) > 15 ? 0 : uint16_t(v >> count);
  return detail::Join<uint16_t>(l);
}
inline Int4(_mm_srli_epi32)(Int4 a, int count) {
  auto l = detail::Split<uint32_t>(a);
  for (uint32_t& v : l.v) v = unsigned(count) > 31 ? 0 : v >> count;
  return detail::Join<uint32_t>(l);
}
inline Int4 _mm_sra_epi32(Int4 a, Int4 count) {
  uint64_t n;
  std::memcpy(&n, count.b, sizeof n);
  const int shift = n > 31 ? 31 : int(n);
  auto l = detail::Split<int32_t>(a);
  for (int32_t& v : l.v) v >>= shift;
  return detail::Join<int32_t>(l);
}
inline Int4(_mm_srai_epi32)(Int4 a, int count) {
  return _mm_sra_epi32(a, _mm_cvtsi32_si128(int(unsigned(count) > 31 ? 31 : count)));
}

// Comparison of 32-bit lanes: all ones in a lane where a and b hold the same bits, else zero.
inline Int4 _mm_cmpeq_epi32(Int4 a, Int4 b) {
  const auto la = detail::Split<uint32_t>(a), lb = detail::Split<uint32_t>(b);
  detail::Lanes<uint32_t, 4> r;
  for (int i = 0; i < 4; ++i) r.v[i] = la.v[i] == lb.v[i] ? 0xFFFFFFFFu : 0u;
  return detail::Join<uint32_t>(r);
}

}  // namespace simd_portable
