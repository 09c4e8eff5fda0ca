#include "raster/simd.h"

#include <algorithm>
#include <cstring>

#include "render/render_frame.h"

namespace {

inline uint32_t Average(uint32_t a, uint32_t b) {
  const __m128i r = _mm_avg_epu8(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(b)));
  return uint32_t(_mm_cvtsi128_si32(r));
}

inline uint32_t FadePixel(const uint32_t* p, size_t w) {
  const uint32_t v = Average(Average(p[w], p[-ptrdiff_t(w)]), Average(p[-4], p[4]));
  const __m128i r = _mm_subs_epu8(_mm_cvtsi32_si128(int(v)), _mm_set1_epi8(1));
  return uint32_t(_mm_cvtsi128_si32(r));
}

}  // namespace

void MotionBlurFade(uint32_t* pixels, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  const size_t w = size_t(width);
  std::memset(pixels, 0, w * sizeof(uint32_t));
  if (height < 4 || width < 4) return;
  // Rows 1 .. height - 4 as one run of addresses. Each pixel reads only neighbours four or a
  // whole row away, so four at a time gives the same result as one by one in address order:
  // the row above and the group to the left already hold this pass's values.
  uint32_t* p = pixels + w;
  const size_t count = size_t(height - 4) * w;
  const __m128i one = _mm_set1_epi8(1);
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint32_t* q = p + i;
    const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q - w));
    const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + w));
    const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q - 4));
    const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 4));
    const __m128i v = _mm_avg_epu8(_mm_avg_epu8(below, above), _mm_avg_epu8(left, right));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm_subs_epu8(v, one));
  }
  for (; i < count; ++i) p[i] = FadePixel(p + i, w);
  if (height >= 3) std::memset(pixels + size_t(height - 3) * w, 0, w * sizeof(uint32_t));
}
