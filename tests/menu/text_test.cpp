#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "menu/text.h"

namespace {

// A small picture that starts out in a colour no text uses, so untouched pixels stay visible.
struct Canvas {
  static constexpr uint32_t kBlank = 0x12345678;
  int width, height;
  std::vector<uint32_t> pixels;
  Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * h, kBlank) {}
  uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  int count(uint32_t colour) const {
    int n = 0;
    for (uint32_t p : pixels) n += p == colour;
    return n;
  }
};

bool IsInk(unsigned code, int row, int column) { return !((GlyphRow(code, row) >> column) & 1); }

TEST(Font, GlyphsFollowTheTableLayoutAndTheVgaShapes) {
  // Code 0 and the space are all background; every printable character has some ink.
  for (unsigned code : {0u, 32u})
    for (int r = 0; r < 16; ++r) EXPECT_EQ(GlyphRow(code, r), 0xFF) << code << " row " << r;
  for (unsigned code = 33; code < 127; ++code) {
    int ink = 0;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 8; ++c) ink += IsInk(code, r, c);
    EXPECT_GT(ink, 0) << char(code);
  }
  // Row r of glyph g sits at 256 * (g / 16) + 16 r + (15 - g % 16).
  EXPECT_EQ(Font[256 * 4 + 16 * 7 + 14], GlyphRow('A', 7));
  // "A" in the VGA font: the crossbar fills row 7 from column 0 to 6; "|" is a vertical line.
  for (int c = 0; c < 7; ++c) EXPECT_TRUE(IsInk('A', 7, c)) << c;
  EXPECT_FALSE(IsInk('A', 7, 7));
  EXPECT_FALSE(IsInk('A', 0, 3));
  for (int r = 2; r < 6; ++r) EXPECT_TRUE(IsInk('|', r, 3)) << r;
  // Codes 1 to 31 hold symbols (the smiley face has an outline), not blanks.
  EXPECT_NE(GlyphRow(1, 3), 0xFF);
}

TEST(DrawText, DrawsGlyphPixelsAtOneToOneScale) {
  Canvas canvas(40, 20);
  const char* end = DrawText(canvas.pixels.data(), canvas.width, canvas.height, 3, 2, "Ag",
                             kTextWhite);
  EXPECT_EQ(*end, 0);
  for (int ch = 0; ch < 2; ++ch)
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 8; ++c) {
        const uint32_t expected = IsInk("Ag"[ch], r, c) ? kTextWhite : Canvas::kBlank;
        ASSERT_EQ(canvas.at(3 + 8 * ch + c, 2 + r), expected) << ch << " " << r << " " << c;
      }
  // Nothing outside the two character cells.
  int outside = 0;
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x)
      if ((x < 3 || x >= 19 || y < 2 || y >= 18) && canvas.at(x, y) != Canvas::kBlank) ++outside;
  EXPECT_EQ(outside, 0);
}

TEST(DrawText, StopsAtSeparatorOrEndAndAlwaysDrawsTheFirstByte) {
  Canvas canvas(40, 20);
  const char text[] = "A\x01" "B";
  const char* end = DrawText(canvas.pixels.data(), canvas.width, canvas.height, 0, 0, text, 1);
  EXPECT_EQ(end, text + 1);
  // Only "A" was drawn: the cell of a second character stays blank.
  int secondCell = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x) secondCell += canvas.at(x, y) != Canvas::kBlank;
  EXPECT_EQ(secondCell, 0);
  EXPECT_GT(canvas.count(1), 0);

  // A text starting with a zero byte draws the (empty) glyph 0 and stops at that byte, never
  // reading what lies behind it.
  Canvas empty(16, 16);
  const char zero[] = "\0X";
  EXPECT_EQ(DrawText(empty.pixels.data(), 16, 16, 0, 0, zero, 1), zero);
  EXPECT_EQ(empty.count(1), 0);
}

TEST(DrawText, NegativeRowDrawsNothingAndEdgesClip) {
  Canvas canvas(12, 10);
  DrawText(canvas.pixels.data(), canvas.width, canvas.height, 0, -1, "HH", kTextWhite);
  EXPECT_EQ(canvas.count(kTextWhite), 0);
  // Partly outside on every side: only the pixels inside are written, nothing else happens.
  DrawText(canvas.pixels.data(), canvas.width, canvas.height, -4, 2, "HHHH", kTextWhite);
  EXPECT_GT(canvas.count(kTextWhite), 0);
}

TEST(DrawText, RowScalingPicksGlyphRows) {
  struct Case {
    int rows;
    std::vector<int> glyphRows;
  };
  const Case cases[] = {
      {10, {0, 1, 3, 4, 6, 8, 9, 11, 12, 14}},
      {16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {8, {0, 2, 4, 6, 8, 10, 12, 14}},
  };
  for (const Case& tc : cases) {
    TextMetrics metrics;
    metrics.rows = tc.rows;
    // Every printable glyph must come out as exactly the listed glyph rows.
    for (unsigned code = 33; code < 127; ++code) {
      Canvas canvas(8, tc.rows);
      const char text[2] = {char(code), 0};
      DrawText(canvas.pixels.data(), 8, tc.rows, 0, 0, text, kTextWhite, metrics);
      for (int k = 0; k < tc.rows; ++k)
        for (int c = 0; c < 8; ++c)
          ASSERT_EQ(canvas.at(c, k) == kTextWhite, IsInk(code, tc.glyphRows[size_t(k)], c))
              << "R=" << tc.rows << " code " << code << " row " << k << " col " << c;
    }
  }
}

TEST(DrawText, WideMetricsDoubleTheOddGlyphColumns) {
  const TextMetrics wide{12, 0x0B6D, 16};
  // Output column -> glyph bit: bits 1, 3, 5 and 7 cover two columns each.
  const int source[12] = {0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 7, 7};
  for (unsigned code : {unsigned('A'), unsigned('W'), unsigned('#')}) {
    Canvas canvas(30, 16);
    const char text[3] = {char(code), char(code), 0};
    DrawText(canvas.pixels.data(), 30, 16, 0, 0, text, kTextWhite, wide);
    for (int r = 0; r < 16; ++r)
      for (int j = 0; j < 24; ++j)
        ASSERT_EQ(canvas.at(j, r) == kTextWhite, IsInk(code, r, source[j % 12]))
            << char(code) << " row " << r << " col " << j;
  }
}

TEST(DrawFrame, OutlineHasBothCornerRowsAndColumns) {
  Canvas canvas(30, 20);
  DrawFrame(canvas.pixels.data(), 30, 20, 10, 10, 20, 15, kBoxGreen, 30, 20);
  EXPECT_EQ(canvas.count(kBoxGreen), 30);
  for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {20, 15}, {10, 15}})
    EXPECT_EQ(canvas.at(x, y), kBoxGreen) << x << "," << y;
  EXPECT_EQ(canvas.at(15, 12), Canvas::kBlank);  // the inside stays untouched

  // Corners given in any order give the same outline.
  Canvas swapped(30, 20);
  DrawFrame(swapped.pixels.data(), 30, 20, 20, 15, 10, 10, kBoxGreen, 30, 20);
  EXPECT_EQ(swapped.pixels, canvas.pixels);
}

TEST(DrawFrame, LimitsAndEmptyRectanglesDrawNothing) {
  struct Case {
    int x0, y0, x1, y1, limitX, limitY;
  };
  const Case cases[] = {
      {10, 10, 20, 15, 9, 20},   // left beyond limit x
      {10, 10, 20, 15, 30, 9},   // top beyond limit y
      {-10, 2, 0, 8, 30, 20},    // right edge not positive
      {2, -10, 8, 0, 30, 20},    // bottom edge not positive
      {5, 5, 5, 9, 30, 20},      // zero width
      {5, 5, 9, 5, 30, 20},      // zero height
  };
  for (const Case& c : cases) {
    Canvas canvas(30, 20);
    DrawFrame(canvas.pixels.data(), 30, 20, c.x0, c.y0, c.x1, c.y1, kBoxGreen, c.limitX, c.limitY);
    EXPECT_EQ(canvas.count(kBoxGreen), 0) << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1;
  }
  // A frame reaching past the buffer writes only what is inside.
  Canvas canvas(30, 20);
  DrawFrame(canvas.pixels.data(), 30, 20, -5, -5, 40, 40, kBoxGreen, 30, 20);
  EXPECT_EQ(canvas.count(kBoxGreen), 0);
  DrawFrame(canvas.pixels.data(), 30, 20, 5, 5, 40, 40, kBoxGreen, 30, 20);
  EXPECT_EQ(canvas.count(kBoxGreen), 25 + 14);  // top row and left column
}

TEST(FormatNumbers, UnsignedAndReal) {
  struct UnsignedCase {
    uint32_t value;
    const char* text;
  };
  for (const UnsignedCase& c : {UnsignedCase{0, "0"}, {7, "7"}, {1000, "1000"},
                                {4294967295u, "4294967295"}}) {
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    char* end = FormatUnsigned(c.value, buffer);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(end, buffer + std::strlen(c.text) + 1);  // just after the zero byte
  }

  struct RealCase {
    float value;
    int digits;
    const char* text;
  };
  const RealCase reals[] = {
      {3.0f, 7, "3.0"},       {0.5f, 7, "0.5"},      {-2.25f, 7, "-2.25"},
      {0.1f, 7, "0.1000000"}, {-0.0f, 7, "-0.0"},    {0.0f, 3, "0.0"},
      {12.375f, 2, "12.37"},  {1.5f, 0, "1.5"},      {123456.0f, 4, "123456.0"},
      {1e10f, 1, "10000000000.0"},
  };
  for (const RealCase& c : reals) {
    char buffer[kFormatRealMax];
    std::memset(buffer, 'x', sizeof buffer);
    char* end = FormatReal(c.value, buffer, c.digits);
    EXPECT_EQ(std::string(buffer, end), c.text) << c.value;
    EXPECT_EQ(*end, 'x');  // no end byte written
  }
}

}  // namespace
