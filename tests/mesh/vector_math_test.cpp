/*
 * Checks the matrix and vector routines against hand-worked numbers, against properties such as a
 * rotation times its transpose giving the identity, and against one another. Matrices are stored
 * row by row and vectors multiply from the left, so the expected values depend on both
 * conventions. The batch forms of transformVector must reproduce its exact bits, NaN payloads
 * aside, while matrix results are compared within a tolerance. The tests share only constant data
 * and two stateless helpers, so their order does not matter.
 */
#include "mesh/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The tolerance is absolute, which suits the rotations compared here because their entries lie
// between -1 and 1.
void ExpectMat(const Mat3& got, const Mat3& want, float tol = 1e-5f) {
  for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want[i], tol) << "element " << i;
}

const Mat3 kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// For a rotation the transpose is the inverse, so multiplying by it tests that the rows are unit
// length and mutually perpendicular.
Mat3 Transposed(const Mat3& m) { return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]}; }

}  // namespace

TEST(VectorMath, RotationFromByteAnglesFollowsTheRowFormulas) {
  ExpectMat(rotationFromByteAngles(0, 0, 0), kIdentity);
  // 127 is half a turn.
  ExpectMat(rotationFromByteAngles(127, 0, 0), {-1, 0, 0, 0, -1, 0, 0, 0, 1});
  // A half turn negates the two axes it does not turn about: y survives for the second angle, x
  // for the third.
  ExpectMat(rotationFromByteAngles(0, 127, 0), {-1, 0, 0, 0, 1, 0, 0, 0, -1});
  ExpectMat(rotationFromByteAngles(0, 0, 127), {1, 0, 0, 0, -1, 0, 0, 0, -1});
  // Pitch of a quarter turn (byte 63.5 is not representable; compare with the formula's value).
  const float t = 40 * float(M_PI) / 127;
  const Mat3 r = rotationFromByteAngles(0, 40, 0);
  ExpectMat(r, {std::cos(t), 0, -std::sin(t), 0, 1, 0, std::sin(t), 0, std::cos(t)});
  for (uint8_t y : {3, 77, 200})
    for (uint8_t p : {0, 91, 250}) {
      // The third angle wraps at 256: 200 + 91 = 291 becomes 35.
      const Mat3 m = rotationFromByteAngles(y, p, uint8_t(y + p));
      ExpectMat(multiply3x3(m, Transposed(m)), kIdentity);
    }
}

TEST(VectorMath, InverseViewRotationUndoesTheScaledRotation) {
  Mat3 scaled = rotationFromByteAngles(30, 60, 90);
  scale3x3(scaled, 450.0f);
  // The inverse must divide the scale out as well; transposing the scaled matrix alone would leave
  // 450 * 450 on the diagonal.
  ExpectMat(multiply3x3(scaled, inverseViewRotation(scaled, 450.0f)), kIdentity);
}

TEST(VectorMath, TransformsUseRowVectors) {
  const Mat3 m = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Vec3 v[1] = {{1, 0, 2}};
  // Source and destination are the same array, so x must not be overwritten before y and z have
  // been computed from it.
  transformVectors(m, v, v, 1);
  EXPECT_EQ(v[0].x, 15);  // 1 * row 0 + 2 * row 2
  EXPECT_EQ(v[0].z, 21);
  // The translation sits in the last row: {1, 2, 3} gives x = -2 + 10, y = 1 + 20, z = 3 + 30.
  const Mat4 t = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
  Vec3 p[2] = {{1, 2, 3}, {0, 0, 0}};
  transformPoints(t, p, p, 2);
  EXPECT_EQ(p[0].x, 8);
  EXPECT_EQ(p[0].y, 21);
  EXPECT_EQ(p[0].z, 33);
  EXPECT_EQ(p[1].x, 10);
}

TEST(VectorMath, TransformVectorsGivesTheBitsOfTheSingleTransform) {
  // Every count up to three blocks of four plus a rest, into another array and in place; values
  // that round, overflow, cancel to signed zeros and carry NaN through.
  const Mat3 m = {0.3f, -1.7f, 1e-3f, 2.5f, 0.1f, -0.0f, -3.3f, 1e30f, 7.0f};
  const float awkward[] = {0.0f, -0.0f, 1.1f, -2.9f, 1e-40f, 3e38f, -1e38f, 0.1f,
                           NAN,  INFINITY, 123.456f, -7.75f, 65504.5f};
  std::vector<Vec3> src;
  // The strides 5 and 7 share no factor with 13, so each component runs through every awkward
  // value; vector 13 repeats vector 0.
  for (size_t i = 0; i < 14; ++i)
    src.push_back({awkward[i % 13], awkward[(i * 5 + 3) % 13], awkward[(i * 7 + 1) % 13]});
  // Comparing bytes tells -0 from +0, which == would not; NaNs match whatever their payload.
  auto same = [](float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
  };
  // The shifted form must equal the transform followed by adding the shift to x and y; a zero
  // shift still turns -0 into +0 there, and z keeps its sign. The marking form marks exactly
  // the results whose z has its sign bit set (-0 and NaN with the bit included).
  struct Shift {
    bool on;
    float dx, dy;
    bool mark = false;
  };
  // The third entry shifts x by +0 and y by -0: -0 + +0 gives +0, but -0 + -0 stays -0.
  const Shift shifts[] = {{false, 0.0f, 0.0f}, {true, 760.0f, 504.0f}, {true, 0.0f, -0.0f},
                          {true, -1e30f, 3.5f}, {false, 0.0f, 0.0f, true}};
  for (const Shift& shift : shifts)
    for (int n = 0; n <= 14; ++n) {
      // The fill values -5 and 7 reveal any write at or beyond index n, including when n is 0.
      std::vector<Vec3> out(src.size(), Vec3{-5.0f, -5.0f, -5.0f}), inPlace = src;
      std::vector<uint8_t> front(src.size(), 7), frontInPlace(src.size(), 7);
      if (shift.on) {
        transformAndShiftVectors(m, src.data(), out.data(), n, shift.dx, shift.dy);
        transformAndShiftVectors(m, inPlace.data(), inPlace.data(), n, shift.dx, shift.dy);
      } else if (shift.mark) {
        transformVectorsMarkingFront(m, src.data(), out.data(), n, front.data());
        transformVectorsMarkingFront(m, inPlace.data(), inPlace.data(), n, frontInPlace.data());
        std::vector<uint8_t> marksAlone(src.size(), 7);
        markFrontVectors(m, src.data(), n, marksAlone.data());
        for (size_t i = 0; i < src.size(); ++i) {
          const int want = int(i) < n ? (std::signbit(transformVector(m, src[i]).z) ? 1 : 0) : 7;
          EXPECT_EQ(front[i], want) << "n " << n << " vector " << i;
          EXPECT_EQ(frontInPlace[i], want) << "in place, n " << n << " vector " << i;
          EXPECT_EQ(marksAlone[i], want) << "marks alone, n " << n << " vector " << i;
        }
      } else {
        transformVectors(m, src.data(), out.data(), n);
        transformVectors(m, inPlace.data(), inPlace.data(), n);
      }
      for (size_t i = 0; i < src.size(); ++i) {
        Vec3 want = int(i) < n ? transformVector(m, src[i]) : Vec3{-5.0f, -5.0f, -5.0f};
        if (shift.on && int(i) < n) {
          want.x += shift.dx;
          want.y += shift.dy;
        }
        // Past n the in-place array still holds its source values, not the -5 fill.
        const Vec3 wantInPlace = int(i) < n ? want : src[i];
        EXPECT_TRUE(same(out[i].x, want.x) && same(out[i].y, want.y) && same(out[i].z, want.z))
            << "shift " << shift.on << " " << shift.dx << ", n " << n << " vector " << i;
        EXPECT_TRUE(same(inPlace[i].x, wantInPlace.x) && same(inPlace[i].y, wantInPlace.y) &&
                    same(inPlace[i].z, wantInPlace.z))
            << "in place, shift " << shift.on << " " << shift.dx << ", n " << n << " vector " << i;
      }
    }
}

TEST(VectorMath, RigidTransformCarriesOneTriangleOntoAnother) {
  const Vec3 t1[3] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}};
  // The same triangle turned and moved.
  const Mat3 turn = rotationFromByteAngles(20, 50, 110);
  Vec3 t2[3];
  // Rotation comes first, then translation; the recovered transform is applied in the same order
  // below.
  for (int i = 0; i < 3; ++i) t2[i] = transformVector(turn, t1[i]) + Vec3{5, -3, 2};
  const RigidTransform r = rigidTransformBetweenTriangles(t1, t2);
  for (int i = 0; i < 3; ++i) {
    const Vec3 moved = transformVector(r.rotation, t1[i]) + r.translation;
    EXPECT_NEAR(moved.x, t2[i].x, 1e-5);
    EXPECT_NEAR(moved.y, t2[i].y, 1e-5);
    EXPECT_NEAR(moved.z, t2[i].z, 1e-5);
  }
  const Mat3 f = triangleFrame(t2[0], t2[1], t2[2]);
  ExpectMat(multiply3x3(f, Transposed(f)), kIdentity);
}

TEST(VectorMath, NormaliseMakesUnitOrZero) {
  Vec3 v{3, 0, 4};
  normalise(v);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.z, 0.8f);
  // Dividing by a zero length would give NaN, which fails the comparison with 0.
  Vec3 zero{0, 0, 0};
  normalise(zero);
  EXPECT_EQ(zero.x, 0);
  // x cross y is +z; swapped operands would give -1.
  const Vec3 c = cross({1, 0, 0}, {0, 1, 0});
  EXPECT_EQ(c.z, 1);
}
