/*
 * Checks the drawing of the square profile editor, the area rectangle with its two corner handles,
 * and the fitting and evaluation of a four-point spline cage. The editor tests pass handle words
 * through Square::Draw, which fills a panel and a profile in one call. Handle pixels carry the
 * handle's number in the top byte, so the same buffer serves for display and for finding what was
 * pressed. The rectangle keeps such marks in a separate bit array instead. The cage tests use
 * neither and work on plain point sets.
 */
#include "shapes/square_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/layout.h"

namespace {

constexpr int kPanelWidth = 400, kSquareTop = 10, kPanelRows = kSquareTop + kSquareRows;

struct Square {
  std::vector<uint32_t> panel = std::vector<uint32_t>(size_t(kPanelWidth) * kPanelRows, 0);
  Vec3 profile[kProfilePoints];
  // Row 0 here is the square's own first row, kSquareTop rows down the panel.
  uint32_t At(int x, int y) const { return panel[size_t(kSquareTop + y) * kPanelWidth + size_t(x)]; }
  void Draw(const int16_t* words) {
    DrawSquareEditor(panel.data(), kPanelWidth, kPanelRows, kSquareTop, words, profile);
  }
};

TEST(SquareEditor, HandlesAtRestSitWhereTheyBelongWithTheirNumbersAndTheProfileIsFlat) {
  Square s;
  s.Draw(kHandleDefaults400);
  const int spots[9][2] = {{200, 200}, {8, 200}, {390, 200}, {390, 20}, {212, 200},
                           {20, 200},  {188, 200}, {224, 200}, {376, 200}};
  const uint32_t colours[9] = {0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFF0F0F, 0x00FF00,
                               0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  // Handles drawn later cover earlier ones: check the corner pixels nobody else covers.
  for (int h = 0; h < 9; ++h) {
    // h counts from 0, while handle numbers start at 1, so that a number in the top byte is not
    // zero.
    const HandleSpot spot = HandleDrawingPosition(h + 1, kHandleDefaults400, kPanelWidth);
    EXPECT_EQ(spot.x, spots[h][0]) << "handle " << h + 1;
    EXPECT_EQ(spot.y, spots[h][1]) << "handle " << h + 1;
  }
  // A handle covers seven columns and seven rows from its drawing position: handle 2 at (8, 200)
  // reaches (14, 206), which makes (8, 206) its bottom left corner.
  EXPECT_EQ(s.At(8, 206), colours[1] | (2u << 24));
  EXPECT_EQ(s.At(396, 206), colours[2] | (3u << 24));
  EXPECT_EQ(s.At(390, 20), colours[3] | (4u << 24));
  EXPECT_EQ(s.At(218, 206), colours[4] | (5u << 24));
  EXPECT_EQ(s.At(200, 206), colours[0] | (1u << 24));
  EXPECT_EQ(s.At(376, 206), colours[8] | (9u << 24));
  EXPECT_EQ(s.At(100, 100), kSquareBackground);
  // The flat profile runs along the top row of handles 1, 5, 7 and 8 and passes under them:
  // a press on any pixel of a handle finds its number.
  for (int h : {1, 5, 6, 7, 8, 9})
    for (int dx = 0; dx < 7; ++dx)
      EXPECT_EQ(s.At(spots[h - 1][0] + dx, 200) >> 24, uint32_t(h)) << "handle " << h << " column " << dx;
  // The profile shows in the gaps between the handles; more than 40 of its pixels must remain
  // visible there.
  int profilePixels = 0;
  for (int y = 0; y < kSquareRows; ++y)
    for (int x = 0; x < kPanelWidth; ++x)
      if (s.At(x, y) == kProfilePixel) {
        ++profilePixels;
        EXPECT_EQ(y, 200) << "the flat profile runs along row 200";
      }
  EXPECT_GT(profilePixels, 40);
  EXPECT_EQ(s.panel[0], 0u) << "rows above the square are left alone";
  for (const Vec3& p : s.profile) EXPECT_EQ(p.y, 0.0f);
  EXPECT_NEAR(s.profile[kProfilePoints - 1].x, 1.0f, 1e-5f);
}

TEST(SquareEditor, HandlesOnTopOfEachOtherAndFarOutsideStayInsideTheSquare) {
  Square s;
  int16_t words[kHandleWords];
  std::copy(std::begin(kHandleDefaults400), std::end(kHandleDefaults400), words);
  // Words are used as x, y pairs: 0 and 1 for handle 1, 5 and 6 for handle 4, and 9 to 16 for
  // handles 6 to 9.
  words[0] = words[5] = 30000, words[1] = words[6] = -30000;  // handles 1 and 4 far outside
  words[9] = words[11] = words[13] = words[15] = 100;          // profile points all at one place
  words[10] = words[12] = words[14] = words[16] = 100;
  s.Draw(words);
  // The position is clamped: x 30000 becomes 400 - 8 = 392 and y -30000 becomes 8, so the seven
  // columns 392 to 398 still fit in the panel.
  const HandleSpot h1 = HandleDrawingPosition(1, words, kPanelWidth);
  EXPECT_EQ(h1.x, kPanelWidth - 8);
  EXPECT_EQ(h1.y, 8);
  EXPECT_EQ(s.At(kPanelWidth - 8, 8), 0xFF0F0Fu | (4u << 24)) << "handle 4 covers handle 1";
  EXPECT_EQ(s.At(101, 101), 0xFFFFFFu | (9u << 24)) << "the last of the stacked handles is on top";
  EXPECT_EQ(s.At(100, 100), 0xFFFFFFu | (9u << 24)) << "the curve, a single point, passes under them";
  // The control points coincide, which leaves the profile no width to scale by; the points must
  // come out as zero, not as NaN.
  for (const Vec3& p : s.profile) {
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
  }
}

TEST(SquareEditor, AProfileHandleMovedUpLiftsTheMiddleOfTheCurve) {
  Square s;
  int16_t words[kHandleWords];
  std::copy(std::begin(kHandleDefaults400), std::end(kHandleDefaults400), words);
  // Words 12 and 14 are the rows of handles 7 and 8, which go from 200 to 100 while the outer
  // handles 6 and 9 stay at 200.
  words[12] = 100, words[14] = 100;  // the two inner control points 100 rows higher
  s.Draw(words);
  EXPECT_LT(s.profile[40].y, s.profile[0].y);  // rows grow downward: up is smaller
  EXPECT_GT(s.profile[79].y, s.profile[40].y);
}

// corner is used as both x and y of the rectangle's first corner, A.
struct AreaCase {
  float corner;
  bool drawn;
};

TEST(AreaRectangle, CornerHandlesAreDrawnAndMarkedOnlyInsideTheView) {
  constexpr int w = 64, h = 48;
  for (const AreaCase c : {AreaCase{6, true}, AreaCase{5, false}}) {
    std::vector<uint32_t> view(size_t(w) * h, 0);
    // Two bits per pixel take w * h / 4 = 768 bytes. The extra byte is for corner A's bit of the
    // last pixel, 2 * 3071 + 2 = 6144, which falls in byte 768. Filling with 0xFF shows that old
    // marks are cleared.
    std::vector<uint8_t> marks(size_t(w) * h / 4 + 1, 0xFF);
    const float area[4] = {c.corner, c.corner, 40, 30};
    DrawAreaRectangle(view.data(), w, h, marks, area);
    // The marks are interleaved: pixel i has corner B's bit at 2 * i + 1 and corner A's at 2 * i +
    // 2.
    const auto markA = [&](int x, int y) { return TestBit(marks, 2 * size_t(y * w + x) + 2); };
    const auto markB = [&](int x, int y) { return TestBit(marks, 2 * size_t(y * w + x) + 1); };
    if (c.drawn) {
      // A handle reaches three pixels before its corner and two after it, so corner 6 fills 3 to
      // 8. Corner 5 would begin at pixel 2, and that handle is left out.
      EXPECT_EQ(view[size_t(3 * w + 3)], 0x00FFFF00u);
      EXPECT_EQ(view[size_t(8 * w + 8)], 0x00FFFF00u);
      EXPECT_TRUE(markA(3, 3) && markA(8, 8));
      EXPECT_FALSE(markA(9, 9) || markB(3, 3));
    } else {
      EXPECT_FALSE(markA(5, 5) || markA(3, 3));
    }
    // Corner B is the same in both cases, so its block, 37 to 42 by 27 to 32, must be marked even
    // when A's handle is left out.
    EXPECT_TRUE(markB(40, 30) && markB(37, 27) && markB(42, 32));
    EXPECT_EQ(view[size_t(30 * w + 20)], 0x00FF00u) << "the bottom edge of the outline";
    EXPECT_EQ(view[size_t(20 * w + 20)], 0u);
  }
}

TEST(AreaRectangle, AZeroSizeAreaOrCornersInAnyOrderDrawWithoutTrouble) {
  constexpr int w = 32, h = 32;
  std::vector<uint32_t> view(size_t(w) * h, 0);
  std::vector<uint8_t> marks(size_t(w) * h / 4 + 1, 0);
  const float point[4] = {16, 16, 16, 16};
  DrawAreaRectangle(view.data(), w, h, marks, point);
  EXPECT_EQ(view[size_t(16 * w + 16)], 0x00FFFF00u);  // corner B's handle drawn last
  const float reversed[4] = {20, 20, 10, 10};
  // NaN and numbers beyond the int range have no defined conversion to int, so they must be caught
  // before they become pixel coordinates.
  const float nonsense[4] = {std::nanf(""), -1e30f, 1e30f, 1e9f};
  DrawAreaRectangle(view.data(), w, h, marks, reversed);
  // Column 15 lies between the two handle blocks, 7 to 12 and 17 to 22, so the outline itself is
  // visible there.
  EXPECT_EQ(view[size_t(10 * w + 15)], 0x00FF00u);
  DrawAreaRectangle(view.data(), w, h, marks, nonsense);  // nothing written out of bounds
}

TEST(SplineCage, WindowsFollowTheLongAxis) {
  // A 100 x 40 box: windows of 25 along x; a 40 x 100 box: along y.
  std::vector<Vec3> wide, tall;
  // x runs from -50 to 50 while y stays within -20 to 20, which makes x the long axis of wide;
  // tall swaps the two.
  for (int i = 0; i <= 100; ++i) {
    wide.push_back({float(i) - 50, float(i % 41) - 20, 0});
    tall.push_back({float(i % 41) - 20, float(i) - 50, 0});
  }
  Vec3 cage[4];
  FitSplineCage(wide.data(), int(wide.size()), cage);
  // These are the means of -50..-25, -24..0, 1..25 and 26..50: a point on a border counts for the
  // lower window.
  const float along[4] = {-37.5f, -12, 13, 38};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(cage[k].x, along[k], 0.6f) << k;
  FitSplineCage(tall.data(), int(tall.size()), cage);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(cage[k].y, along[k], 0.6f) << k;
}

TEST(SplineCage, AnEmptyWindowTakesTheMiddleOfItsStretch) {
  // The stretch from -40 to 40 splits into windows of 20. The two inner ones hold no point, and a
  // mean over none would divide by zero, so they take their middles, -10 and 10.
  const Vec3 set[2] = {{-40, 0, 0}, {40, 0, 0}};
  Vec3 cage[4];
  FitSplineCage(set, 2, cage);
  EXPECT_FLOAT_EQ(cage[0].x, -40);
  EXPECT_FLOAT_EQ(cage[1].x, -10);
  EXPECT_FLOAT_EQ(cage[2].x, 10);
  EXPECT_FLOAT_EQ(cage[3].x, 40);
}

TEST(SplineCage, TheBlendRunsFromTheSecondPointToTheThird) {
  const Vec3 cage[4] = {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}, {30, 5, 0}};
  const HermiteParameters hermite;
  // The x of the evaluated point acts as the blend parameter here: 0 gives cage[1] and 1 gives
  // cage[2].
  EXPECT_NEAR(EvaluateSplineCage(cage, {0, 0, 0}, hermite).x, 10, 1e-5f);
  EXPECT_NEAR(EvaluateSplineCage(cage, {1, 0, 0}, hermite).x, 20, 1e-5f);
  EXPECT_NEAR(EvaluateSplineCage(cage, {1, 0, 0}, hermite).y, 5, 1e-5f);
}

}  // namespace
