/*
 * Builds LWO images in memory and checks the two reading passes: CountLWO gives the vertex and
 * face counts, the test sizes its arrays from them, and LoadLWO fills those arrays. The damaged
 * images show which pass must refuse what: broken chunks fail the count, while unusable polygons
 * pass it and fail the load.
 */
#include <gtest/gtest.h>

#include "file_fixtures.h"
#include "files/readers.h"

namespace {

const std::vector<Vec3> kPoints = {{0, 0, 0}, {1.5f, 0, 0}, {0, -2, 0}, {0, 0, 3}};

TEST(ReadLWO, ReadsBigEndianPointsAndTriangles) {
  const Bytes file = LwoFile(kPoints, {{0, 1, 2}, {0, 2, 3}, {3, 2, 1}});
  ObjectCounts c;
  ASSERT_TRUE(CountLWO(file, c));
  ASSERT_EQ(c.vertexCount, 4);
  ASSERT_EQ(c.faceCount, 3);
  std::vector<Vec3> v(4);
  std::vector<Face> f(3);
  ASSERT_TRUE(LoadLWO(file, c, v.data(), f.data()));
  EXPECT_EQ(v[1].x, 1.5f);
  EXPECT_EQ(v[2].y, -2.0f);
  EXPECT_EQ(v[3].z, 3.0f);
  EXPECT_EQ(f[2].a, 3);
  EXPECT_EQ(f[2].c, 1);
}

TEST(ReadLWO, LoadPassRefusesPolygonsItCannotUse) {
  struct Case {
    const char* what;
    std::vector<std::vector<uint16_t>> polygons;
  } cases[] = {
      // Quad record is 12 bytes: the chunk size 32 still counts 3 records of 10 bytes.
      {"a quadrilateral among triangles", {{0, 1, 2}, {0, 1, 2, 3}, {1, 2, 3}}},
      {"an index past the points", {{0, 1, 4}}},
  };
  for (const Case& c : cases) {
    const Bytes file = LwoFile(kPoints, c.polygons);
    ObjectCounts counts;
    ASSERT_TRUE(CountLWO(file, counts)) << c.what;
    std::vector<Vec3> v(size_t(counts.vertexCount));
    std::vector<Face> f(size_t(counts.faceCount));
    EXPECT_FALSE(LoadLWO(file, counts, v.data(), f.data())) << c.what;
  }
}

TEST(ReadLWO, CountPassRefusesMissingOrOversizedChunks) {
  Bytes noPolygons = LwoFile(kPoints, {});
  // An empty polygon chunk is only its name and size, the last eight bytes.
  noPolygons[noPolygons.size() - 8] = 'X';  // "POLS" becomes "XOLS"
  Bytes oversized = LwoFile(kPoints, {{0, 1, 2}});
  // The size is stored high byte first, just before the 10-byte triangle record; this is its
  // second byte, so 10 becomes 0x7F000A.
  oversized[oversized.size() - 13] = 0x7F;  // polygon chunk size far beyond the file
  for (const Bytes& file : {noPolygons, oversized, Bytes{'F', 'O', 'R', 'M'}}) {
    ObjectCounts c;
    EXPECT_FALSE(CountLWO(file, c));
  }
}

}  // namespace
