#include "mesh/vector_math.h"

#include <cmath>
#include <numbers>

void normalise(Vec3& v) {
  const float lengthSquared = dot(v, v);
  if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared)) {
    v = {0.0f, 0.0f, 0.0f};
    return;
  }
  v = v * (1.0f / std::sqrt(lengthSquared));
}

void transformVectors(const Mat3& m, const Vec3* src, Vec3* dst, int n) {
  for (int i = 0; i < n; ++i) dst[i] = transformVector(m, src[i]);
}

void transformPoints(const Mat4& m, const Vec3* src, Vec3* dst, int n) {
  for (int i = 0; i < n; ++i) {
    const Vec3 p = src[i];
    dst[i] = {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
              p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
              p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
  }
}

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

Mat3 inverseViewRotation(const Mat3& m, float zoom) {
  const float k = 1.0f / (zoom * zoom);
  return {m[0] * k, m[3] * k, m[6] * k, m[1] * k, m[4] * k, m[7] * k, m[2] * k, m[5] * k, m[8] * k};
}

Mat3 triangleFrame(Vec3 p0, Vec3 p1, Vec3 p2) {
  Vec3 u = p1 - p0;
  normalise(u);
  Vec3 w = p2 - p0;
  Vec3 v = w - u * dot(w, u);
  normalise(v);
  const Vec3 n = cross(u, v);
  return {u.x, u.y, u.z, v.x, v.y, v.z, n.x, n.y, n.z};
}

RigidTransform rigidTransformBetweenTriangles(const Vec3 t1[3], const Vec3 t2[3]) {
  const Mat3 f1 = triangleFrame(t1[0], t1[1], t1[2]);
  const Mat3 f2 = triangleFrame(t2[0], t2[1], t2[2]);
  const Mat3 f1t = {f1[0], f1[3], f1[6], f1[1], f1[4], f1[7], f1[2], f1[5], f1[8]};
  RigidTransform r;
  r.rotation = multiply3x3(f1t, f2);
  r.translation = t2[0] - transformVector(r.rotation, t1[0]);
  return r;
}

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
