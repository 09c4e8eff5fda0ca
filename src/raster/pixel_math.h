// Float-to-integer conversions of the drawers. They use the processor's conversions directly:
// rounding to nearest with ties to even, or truncation, and a defined result (INT32_MIN) for
// values out of range or NaN instead of undefined behaviour, because view positions and texture
// coordinates come from whatever object the user opened.
#pragma once

#include "raster/simd.h"

#include <cstdint>

inline int32_t RoundToInt(float v) { return _mm_cvtss_si32(_mm_set_ss(v)); }
inline int32_t TruncToInt(float v) { return _mm_cvttss_si32(_mm_set_ss(v)); }

// A view position rounded and held as a 16-bit pixel coordinate, saturated at the int16 limits.
inline int32_t RoundToPixel16(float v) {
  if (!(v > -32768.5f)) return -32768;  // NaN too: it lands far off to the left, never drawn inside
  if (v >= 32767.5f) return 32767;
  return RoundToInt(v);
}

// A view position rounded to a 32-bit pixel coordinate, saturated well inside the int32 range
// so that differences of two of them still fit in 64-bit fixed point.
inline int32_t RoundToPixel32(float v) {
  if (!(v > -1.0e9f)) return -1000000000;  // NaN included
  if (v >= 1.0e9f) return 1000000000;
  return RoundToInt(v);
}

inline uint32_t SaturateByte(int32_t v) { return v < 0 ? 0u : v > 255 ? 255u : uint32_t(v); }
