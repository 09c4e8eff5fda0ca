#include "mesh/vector_math.h"

#include "raster/simd.h"

#include <cmath>
#include <cstring>
#include <numbers>

// Written as !(x > 0) so that a NaN length fails too. Squaring narrows the usable range: a
// component of 1e20 squares to infinity and a lone 1e-23 squares to zero, so both end as the zero
// vector.
void normalise(Vec3& v) {
  const float lengthSquared = dot(v, v);
  if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared)) {
    v = {0.0f, 0.0f, 0.0f};
    return;
  }
  v = v * (1.0f / std::sqrt(lengthSquared));
}

// The block loop treats four vectors as twelve consecutive floats; padding or a fourth member
// would break its lane layout.
static_assert(sizeof(Vec3) == 3 * sizeof(float), "vectors lie packed, x y z after each other");

namespace {

// x, y and z of the four vectors whose twelve floats start at `in`.
inline void FourVectors(const float* in, __m128& x, __m128& y, __m128& z) {
  const __m128 a = _mm_loadu_ps(in);      // x0 y0 z0 x1
  const __m128 b = _mm_loadu_ps(in + 4);  // y1 z1 x2 y2
  const __m128 c = _mm_loadu_ps(in + 8);  // z2 x3 y3 z3
  x = _mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
  y = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                     _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
  z = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                     _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
}

// front[0..3] = 1 where the lane of z has its sign bit set, 0 elsewhere.
inline void MarkFour(__m128 z, uint8_t* front) {
  const __m128i sign = _mm_srli_epi32(_mm_castps_si128(z), 31);
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sign, sign), sign);
  const uint32_t four = uint32_t(_mm_cvtsi128_si32(bytes));
  std::memcpy(front, &four, sizeof four);
}

// Four vectors at a time, one per lane, each lane doing transformVector's multiplications and
// additions in its order, so the results are the same bits. The twelve floats of four vectors
// are regrouped into all x, all y, all z and back. With kShift, dx and dy are added to the
// finished x and y (z untouched): the bits of a second pass that adds them. With `front`,
// front[i] is 1 where the sign bit of the finished z is set and 0 elsewhere.
template <bool kShift>
void TransformVectorsWith(const Mat3& m, const Vec3* src, Vec3* dst, int n, float dx, float dy,
                          uint8_t* front = nullptr) {
  const __m128 m0 = _mm_set1_ps(m[0]), m1 = _mm_set1_ps(m[1]), m2 = _mm_set1_ps(m[2]);
  const __m128 m3 = _mm_set1_ps(m[3]), m4 = _mm_set1_ps(m[4]), m5 = _mm_set1_ps(m[5]);
  const __m128 m6 = _mm_set1_ps(m[6]), m7 = _mm_set1_ps(m[7]), m8 = _mm_set1_ps(m[8]);
  const __m128 sx = _mm_set1_ps(dx), sy = _mm_set1_ps(dy);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128 x, y, z;
    FourVectors(&src[i].x, x, y, z);
    __m128 tx = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, m0), _mm_mul_ps(y, m3)), _mm_mul_ps(z, m6));
    __m128 ty = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, m1), _mm_mul_ps(y, m4)), _mm_mul_ps(z, m7));
    const __m128 tz = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, m2), _mm_mul_ps(y, m5)), _mm_mul_ps(z, m8));
    if constexpr (kShift) {
      tx = _mm_add_ps(tx, sx);
      ty = _mm_add_ps(ty, sy);
    }
    if (front) MarkFour(tz, front + i);
    float* out = &dst[i].x;
    // x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3
    _mm_storeu_ps(out, _mm_shuffle_ps(_mm_shuffle_ps(tx, ty, _MM_SHUFFLE(0, 0, 0, 0)),
                                      _mm_shuffle_ps(tz, tx, _MM_SHUFFLE(1, 1, 0, 0)),
                                      _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(out + 4, _mm_shuffle_ps(_mm_shuffle_ps(ty, tz, _MM_SHUFFLE(1, 1, 1, 1)),
                                          _mm_shuffle_ps(tx, ty, _MM_SHUFFLE(2, 2, 2, 2)),
                                          _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(out + 8, _mm_shuffle_ps(_mm_shuffle_ps(tz, tx, _MM_SHUFFLE(3, 3, 2, 2)),
                                          _mm_shuffle_ps(ty, tz, _MM_SHUFFLE(3, 3, 3, 3)),
                                          _MM_SHUFFLE(2, 0, 2, 0)));
  }
  for (; i < n; ++i) {
    Vec3 t = transformVector(m, src[i]);
    if constexpr (kShift) {
      t.x += dx;
      t.y += dy;
    }
    dst[i] = t;
    if (front) front[i] = std::signbit(t.z) ? 1 : 0;
  }
}

}  // namespace

void transformVectors(const Mat3& m, const Vec3* src, Vec3* dst, int n) {
  TransformVectorsWith<false>(m, src, dst, n, 0.0f, 0.0f);
}

void transformVectorsMarkingFront(const Mat3& m, const Vec3* src, Vec3* dst, int n,
                                  uint8_t* front) {
  TransformVectorsWith<false>(m, src, dst, n, 0.0f, 0.0f, front);
}

void markFrontVectors(const Mat3& m, const Vec3* src, int n, uint8_t* front) {
  const __m128 m2 = _mm_set1_ps(m[2]), m5 = _mm_set1_ps(m[5]), m8 = _mm_set1_ps(m[8]);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128 x, y, z;
    FourVectors(&src[i].x, x, y, z);
    const __m128 tz = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, m2), _mm_mul_ps(y, m5)), _mm_mul_ps(z, m8));
    MarkFour(tz, front + i);
  }
  for (; i < n; ++i) front[i] = std::signbit(transformVector(m, src[i]).z) ? 1 : 0;
}

void transformAndShiftVectors(const Mat3& m, const Vec3* src, Vec3* dst, int n, float dx,
                              float dy) {
  TransformVectorsWith<true>(m, src, dst, n, dx, dy);
}

// The fourth column of m is not read, so there is no perspective division.
void transformPoints(const Mat4& m, const Vec3* src, Vec3* dst, int n) {
  for (int i = 0; i < n; ++i) {
    const Vec3 p = src[i];
    dst[i] = {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
              p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
              p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
  }
}

// With row vectors the product applies a first, then b.
Mat3 multiply3x3(const Mat3& a, const Mat3& b) {
  Mat3 r{};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      r[size_t(row * 3 + col)] = a[size_t(row * 3)] * b[size_t(col)] +
                                 a[size_t(row * 3 + 1)] * b[size_t(3 + col)] +
                                 a[size_t(row * 3 + 2)] * b[size_t(6 + col)];
  return r;
}

void scale3x3(Mat3& m, float k) {
  for (float& e : m) e *= k;
}

// For m = zoom * R the transpose is zoom * R^T, so dividing by zoom squared leaves R^T / zoom. At
// zoom 2 an element 2r becomes r / 2. zoom must not be zero.
Mat3 inverseViewRotation(const Mat3& m, float zoom) {
  const float k = 1.0f / (zoom * zoom);
  return {m[0] * k, m[3] * k, m[6] * k, m[1] * k, m[4] * k, m[7] * k, m[2] * k, m[5] * k, m[8] * k};
}

// When p0 and p1 coincide, u is zero and therefore n as well; when p2 lies exactly on the line, v
// and n are zero. The result is then not a rotation.
Mat3 triangleFrame(Vec3 p0, Vec3 p1, Vec3 p2) {
  Vec3 u = p1 - p0;
  normalise(u);
  Vec3 w = p2 - p0;
  Vec3 v = w - u * dot(w, u);
  normalise(v);
  const Vec3 n = cross(u, v);
  return {u.x, u.y, u.z, v.x, v.y, v.z, n.x, n.y, n.z};
}

// p * f1t gives coordinates in the first triangle's frame, and f2 turns them back into space along
// the second. The transpose serves as the inverse only while f1 is orthonormal. Corner 0 lands on
// corner 0; the other corners coincide only if the triangles are congruent.
RigidTransform rigidTransformBetweenTriangles(const Vec3 t1[3], const Vec3 t2[3]) {
  const Mat3 f1 = triangleFrame(t1[0], t1[1], t1[2]);
  const Mat3 f2 = triangleFrame(t2[0], t2[1], t2[2]);
  const Mat3 f1t = {f1[0], f1[3], f1[6], f1[1], f1[4], f1[7], f1[2], f1[5], f1[8]};
  RigidTransform r;
  r.rotation = multiply3x3(f1t, f2);
  r.translation = t2[0] - transformVector(r.rotation, t1[0]);
  return r;
}

// For a row vector the rows amount to roll first, then pitch, then yaw. Byte 127 is half a turn
// and 254 a full one, so 255 lies slightly beyond a full turn.
Mat3 rotationFromByteAngles(uint8_t yaw, uint8_t pitch, uint8_t roll) {
  const float k = float(std::numbers::pi / 127.0);
  const float psi = float(yaw) * k, theta = float(pitch) * k, phi = float(roll) * k;
  const float cp = std::cos(psi), sp = std::sin(psi);
  const float ct = std::cos(theta), st = std::sin(theta);
  const float cf = std::cos(phi), sf = std::sin(phi);
  return {ct * cp,
          ct * sp,
          -st,
          sf * st * cp - cf * sp,
          sf * st * sp + cf * cp,
          sf * ct,
          cf * st * cp + sf * sp,
          cf * st * sp - sf * cp,
          cf * ct};
}
