/*
 * Checks the ways of bending a point set: through a lattice, a spline cage, a twist, edit handles
 * with a profile, and direct dragging of vertices. The lattice and cage kinds compare a live set
 * of controls with a rest copy, so equal sets must leave the points in place and only a difference
 * between them moves anything. Points are changed in place, which is why the tests build a fresh
 * grid to compare with.
 */
#include "shapes/deform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "render/layout.h"

namespace {

// A small lattice of 56 points with box patch 0 the square -1..1 in x and y (rows along x)
// and patches 0 to 3 the cube -1..1 as a 4 x 4 x 4 grid.
struct Lattice {
  // The live controls, which tests move, while rest keeps the undisturbed positions. Moving both
  // alike would cancel out.
  Vec3 points[kLatticePointCount] = {};
  Vec3 rest[kLatticePointCount] = {};
  uint16_t patches[64] = {};
  Lattice() {
    for (int w = 0; w < 4; ++w)
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
          const int k = 16 * w + 4 * r + c;
          // A full 4 x 4 x 4 grid needs 64 entries but there are only 56 points, so entries 56 to
          // 63 fall back to points 40 to 47, one layer earlier. This keeps every index in range.
          patches[k] = uint16_t(k < kLatticePointCount ? k : k - 16);
        }
    for (int k = 0; k < kLatticePointCount; ++k) {
      // For example k = 21 gives w, r and c all 1, and so the point (-1/3, -1/3, 1/3).
      const int w = k / 16, r = (k % 16) / 4, c = k % 4;
      // Patch 0 is flat in z for the patch deformation: (x, y) from its row and column.
      points[k] = {-1 + 2 * float(c) / 3, -1 + 2 * float(r) / 3, 1 - 2 * float(w) / 3};
      rest[k] = points[k];
    }
  }
  // The settings refer to this object's arrays and do not copy them, so the Lattice must outlive
  // them.
  DeformSettings Settings(DeformKind kind) const {
    DeformSettings s;
    s.kind = kind;
    s.lattice = points;
    s.latticeRest = rest;
    s.boxPatches = patches;
    return s;
  }
};

// Gives 25 points with i as the slow index: point 0 is (-40, -40, 0), point 3 is (-40, 20, -15)
// and point 24 is (40, 40, 0).
std::vector<Vec3> Grid() {
  std::vector<Vec3> g;
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) g.push_back({float(i) * 20, float(j) * 20, float(i - j) * 5});
  return g;
}

TEST(Deform, EveryKindWithItsControlsAtRestLeavesThePointsWhereTheyWere) {
  const Lattice lattice;
  const Vec3 cage[4] = {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}, {30, 5, 0}};
  for (DeformKind kind : {DeformKind::Off, DeformKind::Patch, DeformKind::Volume, DeformKind::Spline}) {
    DeformSettings s = lattice.Settings(kind);
    // A large factor must not matter here, since it multiplies a displacement of zero.
    s.volumeFactor = 5;
    s.cageLive = s.cageRest = cage;
    std::vector<Vec3> points = Grid();
    Deform(points.data(), int(points.size()), {7, -3, 0}, 50, s);
    const std::vector<Vec3> before = Grid();
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].x, before[i].x, 1e-3f) << int(kind) << " point " << i;
      EXPECT_NEAR(points[i].y, before[i].y, 1e-3f) << int(kind) << " point " << i;
      EXPECT_NEAR(points[i].z, before[i].z, 1e-3f) << int(kind) << " point " << i;
    }
  }
}

TEST(Deform, ADraggedPatchCornerPullsNearbyPointsInXAndYOnly) {
  Lattice lattice;
  lattice.points[0] = lattice.points[0] + Vec3{-0.5f, 0, 3};  // corner (-1, -1) out to the left
  std::vector<Vec3> points = Grid();
  Deform(points.data(), int(points.size()), {}, 50, lattice.Settings(DeformKind::Patch));
  const std::vector<Vec3> before = Grid();
  EXPECT_LT(points[0].x, before[0].x - 1) << "the point nearest the corner moves left";
  EXPECT_NEAR(points[24].x, before[24].x, 1e-3f) << "the far corner stays";
  // The corner was also moved by 3 in z, yet z must come back exactly equal, not merely close.
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].z, before[i].z);
}

TEST(Deform, VolumeFollowsItsFactorAndDoesNothingAtTheFirstValue) {
  Lattice lattice;
  // Only the live points move. As all of them shift alike, the repeated patch indices make no
  // difference to the result.
  for (Vec3& p : lattice.points) p = p + Vec3{0.1f, 0, -0.05f};  // the whole lattice moved
  for (int factor : {0, 1, 2}) {
    DeformSettings s = lattice.Settings(DeformKind::Volume);
    s.volumeFactor = factor;
    std::vector<Vec3> points = {{20, 10, -5}};
    Deform(points.data(), 1, {}, 40, s);
    // The Bernstein weights sum to one: every point moves by the lattice's move x h x factor.
    EXPECT_NEAR(points[0].x, 20 + 4 * float(factor), 1e-3f) << factor;
    EXPECT_NEAR(points[0].y, 10, 1e-3f) << factor;
    EXPECT_NEAR(points[0].z, -5 - 2 * float(factor), 1e-3f) << factor;
  }
}

TEST(Deform, TwistTurnsByAQuarterAtHeightZeroAndLessHigherUp) {
  DeformSettings s;
  s.kind = DeformKind::Twist;
  s.twistTurns = 1;
  const float h = 100;
  std::vector<Vec3> points = {{10, 0, 0}, {10, h, 0}};
  Deform(points.data(), 2, {}, h, s);
  EXPECT_NEAR(points[0].x, 0, 1e-4f);
  EXPECT_NEAR(points[0].z, 10, 1e-4f);
  // At height h the turn falls short of a quarter by 1 / pi radians, about 18 degrees. The point
  // (10, h, 0) therefore ends near x = 3.13, z = 9.50.
  const float a = 1 / std::numbers::pi_v<float>;
  EXPECT_NEAR(points[1].x, 10 * std::sin(a), 1e-4f);
  EXPECT_NEAR(points[1].z, 10 * std::cos(a), 1e-4f);
  EXPECT_EQ(points[1].y, h);
}

TEST(Deform, ZeroSizeOrMissingControlsChangeNothing) {
  DeformSettings s;  // no lattice, no cage
  for (DeformKind kind : {DeformKind::Patch, DeformKind::Volume, DeformKind::Spline, DeformKind::Twist}) {
    s.kind = kind;
    std::vector<Vec3> points = Grid();
    // Twist needs neither lattice nor cage, so its case for doing nothing is size 0. The other
    // kinds get an ordinary size and lack their controls instead.
    Deform(points.data(), int(points.size()), {}, kind == DeformKind::Twist ? 0.0f : 10.0f, s);
    EXPECT_EQ(points[3].x, Grid()[3].x) << int(kind);
    EXPECT_EQ(points[3].z, Grid()[3].z) << int(kind);
  }
}

TEST(EditTransform, HandleOffsetsGiveScaleTurnAndShift) {
  int16_t words[kHandleWords];
  // The handles are edited in a copy because the transform comes from their offsets against the
  // untouched defaults.
  std::copy(std::begin(kHandleDefaults400), std::end(kHandleDefaults400), words);
  EditTransform rest = EditTransformOfHandles(words, kHandleDefaults400);
  EXPECT_EQ(rest.scale.x, 1);
  EXPECT_EQ(rest.scale.z, 1);
  EXPECT_EQ(rest.rotation[0], 1);
  // The shift is twice the offset of words 0 and 1: 5 gives 10 and -3 gives -6. The 20 on word 4
  // adds 0.1 to the scale in x and y but 0.2 in z.
  words[4] += 20, words[0] += 5, words[1] -= 3;
  const EditTransform e = EditTransformOfHandles(words, kHandleDefaults400);
  EXPECT_FLOAT_EQ(e.scale.x, 1.1f);
  EXPECT_FLOAT_EQ(e.scale.y, 1.1f);
  EXPECT_FLOAT_EQ(e.scale.z, 1.2f);
  EXPECT_EQ(e.shift.x, 10);
  EXPECT_EQ(e.shift.y, -6);
}

TEST(ShapePart, FlatProfileAtRestKeepsThePointsAndScaleGrowsThemAroundTheCentre) {
  Vec3 profile[kProfilePoints] = {};
  EditTransform e;
  std::vector<Vec3> points = {{-10, 0, 0}, {10, 4, 2}};
  ShapePart(points.data(), 2, 100, e, profile, {0, 0, 0});
  EXPECT_FLOAT_EQ(points[1].x, 10);
  EXPECT_FLOAT_EQ(points[1].y, 4);
  e.scale = {1.1f, 1.1f, 1.2f};
  // The points are taken as relative to the centre, which is added after scaling: x becomes 10 *
  // 1.1 + 5 = 16 and z becomes 2 * 1.2 + 5 = 7.4.
  ShapePart(points.data(), 2, 100, e, profile, {5, 5, 5});
  EXPECT_FLOAT_EQ(points[1].x, 16);
  EXPECT_FLOAT_EQ(points[1].z, 7.4f);
  profile[40].y = 0.5f;  // q.x = 0 reads point 40
  std::vector<Vec3> one = {{0, 0, 0}};
  ShapePart(one.data(), 1, 100, EditTransform{}, profile, {});
  // The profile value counts three times the size: 0.5 * 100 * 3 = 150.
  EXPECT_FLOAT_EQ(one[0].y, 150);
}

TEST(DragVertices, MovesTheElementAndSpreadsWithStickedEdit) {
  std::vector<Vec3> p = {{0, 0, 0}, {10, 0, 0}, {0, 20, 0}};
  const int32_t moved[2] = {0, 1};
  DragVertices(p.data(), 3, moved, 2, {10, 0, 0}, false);
  EXPECT_EQ(p[0].x, 10);
  EXPECT_EQ(p[1].x, 20);
  EXPECT_EQ(p[2].x, 0);
  std::vector<Vec3> q = {{0, 0, 0}, {0, 20, 0}};
  const int32_t one[1] = {0};
  DragVertices(q.data(), 2, one, 1, {10, 0, 0}, true);
  EXPECT_FLOAT_EQ(q[1].x, 10 / (0.2f * 400));  // pivot at (0, 0): 20 away
  // The pivot is where the element stood before the drag, but the distance is measured after it.
  // Vertex 0 is by then 10 away, so it gains another 10 / (0.2 * 100) = 0.5 and ends at 10.5.
  EXPECT_FLOAT_EQ(q[0].x, 10 + 10 / (0.2f * 100));
  const int32_t bad[2] = {-1, 7};
  DragVertices(q.data(), 2, bad, 2, {10, 0, 0}, true);  // indices out of range do nothing
  EXPECT_FLOAT_EQ(q[1].x, 10 / (0.2f * 400));
}

}  // namespace
