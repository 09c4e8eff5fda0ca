// Filling long runs of 32-bit values (pixels, depths) at the speed of the memory.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && !defined(QUARNEL_PORTABLE_SIMD)
// The processor's string store of n copies of `bits` from p on: it writes whole cache lines
// without reading them in first, on a view-sized buffer two to three times as fast as a loop of
// 16-byte stores, and one instruction instead of a quarter million.
inline void StoreWords(void* p, size_t n, uint32_t bits) {
  asm volatile("rep stosl" : "+D"(p), "+c"(n) : "a"(bits) : "memory");
}
#endif

// Sets p[0..n) to v.
inline void FillWords(uint32_t* p, size_t n, uint32_t v) {
#if defined(__x86_64__) && !defined(QUARNEL_PORTABLE_SIMD)
  StoreWords(p, n, v);
#else
  std::fill_n(p, n, v);
#endif
}

// The same for floats, stored bit for bit (a NaN or -0 fill included).
inline void FillFloats(float* p, size_t n, float v) {
#if defined(__x86_64__) && !defined(QUARNEL_PORTABLE_SIMD)
  StoreWords(p, n, std::bit_cast<uint32_t>(v));
#else
  std::fill_n(p, n, v);
#endif
}
