// The 128-bit vector operations of the drawers. On processors with SSE2 these are the native
// intrinsics; elsewhere (or with QUARNEL_PORTABLE_SIMD defined) the plain C++ versions in
// raster/simd_portable.h, which give the same bits, take their names.
#pragma once

#if defined(__SSE2__) && !defined(QUARNEL_PORTABLE_SIMD)
#include <immintrin.h>
#else
#include "raster/simd_portable.h"
using __m128 = simd_portable::Float4;
using __m128i = simd_portable::Int4;
using namespace simd_portable;
#endif
