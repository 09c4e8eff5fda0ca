// Small vector and matrix helpers shared by the mesh operations and the renderer.
//
// A 3 x 3 matrix is nine floats stored row by row; vectors are row vectors, so a vector is
// transformed as x * row 0 + y * row 1 + z * row 2. A 4 x 4 matrix is sixteen floats, row by
// row, whose fourth row is the translation.
#pragma once

#include <array>
#include <cstdint>

#include "mesh/mesh.h"

using Mat3 = std::array<float, 9>;
using Mat4 = std::array<float, 16>;

// a x b.
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// x, y, z dot product.
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }

// Scales v to unit length in place. A zero (or non-finite length) vector becomes (0, 0, 0): it
// has no direction, and a zero vector is what every caller can handle without NaNs.
void normalise(Vec3& v);

// v as a row vector times m.
inline Vec3 transformVector(const Mat3& m, Vec3 v) {
  return {v.x * m[0] + v.y * m[3] + v.z * m[6], v.x * m[1] + v.y * m[4] + v.z * m[7],
          v.x * m[2] + v.y * m[5] + v.z * m[8]};
}

// Transforms n vectors of src through m into dst (src and dst may be the same array).
void transformVectors(const Mat3& m, const Vec3* src, Vec3* dst, int n);

// transformVectors that also marks the vectors whose result has its z sign bit set (z < 0 or
// z = -0.0): front[i] = 1 for those, 0 for the others.
void transformVectorsMarkingFront(const Mat3& m, const Vec3* src, Vec3* dst, int n,
                                  uint8_t* front);

// The marks of transformVectorsMarkingFront alone: nothing else is written.
void markFrontVectors(const Mat3& m, const Vec3* src, int n, uint8_t* front);

// transformVectors with dx added to every x and dy to every y afterwards (z as it comes out):
// the same bits as transformVectors followed by a pass that adds them.
void transformAndShiftVectors(const Mat3& m, const Vec3* src, Vec3* dst, int n, float dx,
                              float dy);

// Transforms n points through the 4 x 4 matrix m (rotation in the upper 3 x 3, translation in
// the fourth row) into dst (src and dst may be the same array).
void transformPoints(const Mat4& m, const Vec3* src, Vec3* dst, int n);

// The product a . b.
Mat3 multiply3x3(const Mat3& a, const Mat3& b);

// Multiplies every element of m by k, in place.
void scale3x3(Mat3& m, float k);

// The transpose of m divided by zoom squared: for m = ScaledViewRotation (a rotation scaled by
// zoom) this is its inverse.
Mat3 inverseViewRotation(const Mat3& m, float zoom);

// An orthonormal frame of a triangle, rows u, v, n: u = unit(p1 - p0), v = unit of (p2 - p0)
// without its component along u, n = u x v.
Mat3 triangleFrame(Vec3 p0, Vec3 p1, Vec3 p2);

// The rigid motion that carries triangle t1 onto triangle t2: p' = p * rotation + translation.
struct RigidTransform {
  Mat3 rotation;
  Vec3 translation;
};
RigidTransform rigidTransformBetweenTriangles(const Vec3 t1[3], const Vec3 t2[3]);

// A rotation from three byte angles (angle = byte * pi / 127): yaw psi, pitch theta, roll phi.
Mat3 rotationFromByteAngles(uint8_t yaw, uint8_t pitch, uint8_t roll);
