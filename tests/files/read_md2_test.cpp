/*
 * Builds small MD2 images byte by byte and checks both reading passes on them: CountMD2 must
 * refuse a header whose counts do not fit the file, and LoadMD2 fills arrays sized from the
 * counts. Coordinates are stored as single bytes, which the scale and move at the start of the
 * frame turn into floats.
 */
#include <gtest/gtest.h>

#include "file_fixtures.h"
#include "files/readers.h"

namespace {

// A header, the given triangles at offset 68 and one frame after them.
Bytes Md2File(int vertices, const std::vector<Face>& triangles, float scale, float move) {
  Bytes b = {'I', 'D', 'P', '2'};
  b.resize(68, 0);
  const uint32_t triangleAt = 68, frameAt = 68 + 12 * uint32_t(triangles.size());
  auto field = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  field(24, uint32_t(vertices));
  field(32, uint32_t(triangles.size()));
  field(52, triangleAt);
  field(56, frameAt);
  for (const Face& t : triangles) {
    // A triangle takes 12 bytes, three 16-bit indices and six zero bytes, which is why frameAt
    // counts 12 for each.
    for (int32_t i : {t.a, t.b, t.c}) PutLE(b, uint32_t(i), 2);
    PutLE(b, 0, 6);
  }
  for (int k = 0; k < 3; ++k) PutLE(b, Bits(scale), 4);
  for (int k = 0; k < 3; ++k) PutLE(b, Bits(move), 4);
  b.resize(b.size() + 16, 0);
  for (int i = 0; i < vertices; ++i) Append(b, Bytes{uint8_t(255 - i), uint8_t(i), 7, 0});
  return b;
}

TEST(ReadMD2, FirstFrameBytesAreScaledAndMoved) {
  const Bytes file = Md2File(3, {{0, 1, 2}, {2, 1, 0}}, 0.5f, -10.0f);
  ObjectCounts c;
  ASSERT_TRUE(CountMD2(file, c));
  ASSERT_EQ(c.vertexCount, 3);
  ASSERT_EQ(c.faceCount, 2);
  std::vector<Vec3> v(3);
  std::vector<Face> f(2);
  ASSERT_TRUE(LoadMD2(file, c, v.data(), f.data()));
  EXPECT_EQ(v[0].x, 117.5f);  // 255 * 0.5 - 10
  EXPECT_EQ(v[2].y, -9.0f);
  EXPECT_EQ(v[1].z, -6.5f);
  EXPECT_EQ(f[1].a, 2);
}

TEST(ReadMD2, RefusesHeadersThatDoNotFitAndBadIndices) {
  Bytes truncated = Md2File(3, {{0, 1, 2}}, 1, 0);
  truncated.resize(truncated.size() - 1);
  Bytes hugeCount = Md2File(3, {{0, 1, 2}}, 1, 0);
  // Byte 26 is the third byte of the little-endian vertex count at 24, so 3 becomes 0x7F0003.
  hugeCount[26] = 0x7F;
  ObjectCounts c;
  EXPECT_FALSE(CountMD2(truncated, c));
  EXPECT_FALSE(CountMD2(hugeCount, c));
  EXPECT_FALSE(CountMD2(Bytes{'I', 'D', 'P', '2', 0, 0}, c));

  // Index 3 is one past the three vertices; the count pass accepts it and the load pass must not.
  const Bytes badIndex = Md2File(3, {{0, 1, 3}}, 1, 0);
  ASSERT_TRUE(CountMD2(badIndex, c));
  std::vector<Vec3> v(3);
  std::vector<Face> f(1);
  EXPECT_FALSE(LoadMD2(badIndex, c, v.data(), f.data()));
}

}  // namespace
