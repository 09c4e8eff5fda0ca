/*
 * Projects every face of the mesh away from the light and darkens the pixels its shadow covers.
 * DrawPlanarShadow sends the three corners through ShadowPoint, rounds them and hands the triangle
 * to WalkDepthTriangle, which calls ShadowSpan row by row. The bit mask is shared by all faces and
 * bands of a frame and decides which span darkens a pixel first.
 */
#include "render/planar_shadow.h"

#include "raster/simd.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "raster/pixel_math.h"
#include "raster/walk_depth_triangle.h"

void ShadowProjection(const float r[3], const float n[4], float m[16]) {
  const float d = r[0] * n[0] + r[1] * n[1] + r[2] * n[2];
  for (int i = 0; i < 4; ++i) {
    // n[3] is not read: the last row holds just d on its diagonal, so m[12] to m[14] are 0 and add
    // no shift in ShadowPoint.
    const float ni = i < 3 ? n[i] : 0.0f;
    m[4 * i + 0] = ni * r[0];
    m[4 * i + 1] = ni * r[1];
    m[4 * i + 2] = ni * r[2];
    m[4 * i + 3] = ni;
    m[4 * i + i] += d;
  }
}

Vec3 ShadowPoint(const Vec3& v, const float planeNormal[4], const LightPosition& light) {
  float r[3] = {v.x - light.x, v.y - light.y, v.z - light.z};
  const float length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  for (float& c : r) c /= length;  // a vertex at the light gives NaNs, which land off the view
  float m[16];
  ShadowProjection(r, planeNormal, m);
  float s[3];
  for (int j = 0; j < 3; ++j) s[j] = v.x * m[j] + v.y * m[4 + j] + v.z * m[8 + j] + m[12 + j];
  return {s[0], s[1], s[2]};
}

void ShadowSpan(const DepthSpanTarget& t, uint32_t, int32_t y, int32_t xl, int32_t xr, float,
                float) {
  if (y < t.band.ymin || y >= t.band.ymax) return;
  const int32_t x0 = std::max(xl, t.band.xmin), x1 = std::min(xr, t.band.xmax);
  const size_t row = size_t(y) * size_t(t.pitch);
  const __m128i darken = _mm_cvtsi32_si128(0x00444444);
  for (int32_t x = x0; x < x1; ++x) {
    const size_t p = row + size_t(x);
    // One bit per pixel: pixel 13 is bit 5 of byte 1.
    const uint8_t bit = uint8_t(1u << (p & 7));
    // Another band's job may set bits of the same byte at the band border.
    const uint8_t before = std::atomic_ref<uint8_t>(t.counts[p >> 3]).fetch_or(bit, std::memory_order_relaxed);
    if (before & bit) continue;
    // The subtraction is per byte and stops at 0: 0x50 becomes 0x0C and 0x30 becomes 0. The top
    // byte is left as it is.
    t.values[p] = uint32_t(
        _mm_cvtsi128_si32(_mm_subs_epu8(_mm_cvtsi32_si128(int(t.values[p])), darken)));
  }
}

void DrawPlanarShadow(const Mesh& mesh, const float planeNormal[4], const LightPosition& light,
                      const BandRect& band, uint32_t* pixels, uint8_t* mask, int32_t pitch) {
  if (mesh.viewVertices.size() < size_t(std::max(mesh.vertexCount, 0))) return;
  DepthSpanTarget target;
  target.values = pixels;
  target.counts = mask;
  target.pitch = pitch;
  target.band = band;
  const uint32_t vertexCount = uint32_t(std::max(mesh.vertexCount, 0));
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    // The unsigned cast turns a negative index into a huge one, so one comparison refuses both
    // ends.
    if (uint32_t(face.a) >= vertexCount || uint32_t(face.b) >= vertexCount ||
        uint32_t(face.c) >= vertexCount)
      continue;
    DepthCorner corner[3];
    const int32_t index[3] = {face.a, face.b, face.c};
    for (int k = 0; k < 3; ++k) {
      const Vec3 s = ShadowPoint(mesh.viewVertices[size_t(index[k])], planeNormal, light);
      corner[k] = {RoundToPixel16(s.x), RoundToPixel16(s.y), 0.0f};
    }
    const int32_t left = std::min({corner[0].x, corner[1].x, corner[2].x});
    const int32_t right = std::max({corner[0].x, corner[1].x, corner[2].x});
    const int32_t top = std::min({corner[0].y, corner[1].y, corner[2].y});
    const int32_t bottom = std::max({corner[0].y, corner[1].y, corner[2].y});
    // A quick rejection by bounding box. Triangles that pass may still stick out of the band, and
    // ShadowSpan clips them.
    if (right < band.xmin || left >= band.xmax || bottom <= band.ymin || top >= band.ymax)
      continue;
    WalkDepthTriangle(corner[0], corner[1], corner[2], target, ShadowSpan, 0);
  }
}
