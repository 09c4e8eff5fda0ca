#include <gtest/gtest.h>

#include <memory>

#include "surface/textures.h"

TEST(Fractal, EscapeCountsAndBoundedPoints) {
  struct Case { float cx, cy; uint32_t value; };
  for (Case c : {
           Case{3.0f, 0.0f, 0x002711},   // |c| > 2: one round
           Case{0.0f, 2.5f, 0x002711},
           Case{0.0f, -1.0f, 30003},     // y = -y^2 + cy: 0, -1, -2, -5; the test is strict
           Case{0.0f, -0.5f, 50005},     // -0.5, -0.75, -1.06, -1.63, -3.15
           Case{0.0f, 0.0f, 0},          // the first new point equals the reference
           Case{0.0f, 1.0f, 0},          // period two: (0, 1), (0, 0)
           Case{0.0f, 0.5f, 0},          // converges inside the set
           Case{0.0f, -0.25f, 0},        // the cusp: creeps towards -0.5 and never escapes
       })
    EXPECT_EQ(FractalValue(c.cx, c.cy), c.value) << c.cx << "," << c.cy;
}

TEST(FractalJobs, EveryTextureAndScratchRowIsGenerated) {
  struct Case { int width, height, cpuCount; };
  // 520 rows in 6 bands leave 4 rows over; a 256 x 40 view covers only a corner of the texture.
  for (Case c : {Case{640, 520, 3}, Case{256, 40, 1}}) {
    auto p = std::make_unique<Pictures>();
    std::vector<uint32_t> scratch(size_t(c.width * c.height) + 262144, 0xDEADBEEF);
    const float z = 255.0f;
    GenerateFractal(*p, scratch, c.width, c.height, c.cpuCount, z);
    for (int row = 0; row < c.height; ++row)
      for (int col = 0; col < c.width; ++col)
        ASSERT_EQ(scratch[size_t(row * c.width + col)], FractalPixel(row, col, z)) << row;
    EXPECT_EQ(scratch[size_t(c.width * c.height)], 0xDEADBEEF);  // nothing past the view
    for (int row = 0; row < 512; ++row)
      for (int col = 0; col < 512; ++col)
        ASSERT_EQ(p->texture[size_t(row * 512 + col)], FractalPixel(row, col, z))
            << row << "," << col;
    EXPECT_EQ(p->smallTexture[32], p->texture[508]);
  }
}

TEST(FractalJobs, FactorMovesThePicture) {
  auto p = std::make_unique<Pictures>();
  std::vector<uint32_t> noView;  // no view yet: the texture is still filled
  GenerateFractal(*p, noView, 0, 0, 2, 255.0f);
  const std::vector<uint32_t> first = p->texture;
  size_t escaped = 0, inside = 0;
  for (uint32_t t : first) (t ? escaped : inside)++;
  EXPECT_GT(escaped, 1000u);  // both sides of the set's border are in view
  EXPECT_GT(inside, 1000u);
  GenerateFractal(*p, noView, 0, 0, 2, 255.0f * 0.8f);
  EXPECT_NE(p->texture, first);
}
