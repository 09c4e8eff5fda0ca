/*
 * Feeds short ASC texts through the counting pass and then the loading pass, and checks the
 * numbers, the extent and the refusals. The local Read joins the two passes: the counts of the
 * first size the arrays that the second fills. The tests build their texts on kHead, which stops
 * just before the line with the counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "file_fixtures.h"
#include "files/readers.h"

namespace {

const std::string kHead =
    "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\nNamed Object: \"Object01\"\r\n";

// False when either pass refuses. The arrays must be sized between the passes, since LoadASC gets
// bare pointers.
bool Read(const std::string& text, ObjectCounts& c, std::vector<Vec3>& v, std::vector<Face>& f) {
  const Bytes file(text.begin(), text.end());
  if (!CountASC(file, c)) return false;
  v.assign(size_t(c.vertexCount), {});
  f.assign(size_t(c.faceCount), {});
  return LoadASC(file, c, v.data(), f.data());
}

TEST(ReadASC, RealNumbersFollowTheScannerRules) {
  const std::string text = kHead +
      "Tri-mesh, Vertices: 3     Faces: 1\r\nVertex list:\r\n"
      "Vertex 0:  X:-1.5     Y:3     Z:1.123456789\r\n"
      "Vertex 1:  X: -0.0    Y:.25   Z:-7.5e3\r\n"
      "Vertex 2:  X:12       Y:-0    Z:2.\r\n"
      "Face list:\r\nFace 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\r\nSmoothing:  1\r\n";
  ObjectCounts c;
  std::vector<Vec3> v;
  std::vector<Face> f;
  ASSERT_TRUE(Read(text, c, v, f));
  EXPECT_EQ(v[0].x, -1.5f);
  EXPECT_EQ(v[0].y, 3.0f);
  // The float nearest to 1.123456789 is one step higher, so the trailing 89 must have no effect on
  // the result.
  EXPECT_EQ(v[0].z, 1.1234567f);
  EXPECT_EQ(v[1].x, 0.0f);
  EXPECT_FALSE(std::signbit(v[1].x));  // a negative zero reads as zero
  EXPECT_EQ(v[1].y, 0.25f);
  EXPECT_EQ(v[1].z, -7.5f);  // no exponent
  EXPECT_EQ(v[2].x, 12.0f);
  EXPECT_EQ(v[2].z, 2.0f);
  EXPECT_EQ(f[0].a, 0);
  EXPECT_EQ(f[0].c, 2);
}

TEST(ReadASC, OnlyTheFirstObjectIsRead) {
  // The second object announces 4 vertices but lists one, so reading on could not give the 3 and 1
  // expected below.
  const std::string text = kHead +
      "Tri-mesh, Vertices: 3     Faces: 1\r\nVertex list:\r\n"
      "Vertex 0:  X:0 Y:0 Z:0\r\nVertex 1:  X:1 Y:0 Z:0\r\nVertex 2:  X:0 Y:1 Z:0\r\n"
      "Face list:\r\nFace 0:    A:2 B:1 C:0 AB:1 BC:1 CA:1\r\n"
      "Named Object: \"Object02\"\r\nTri-mesh, Vertices: 4     Faces: 2\r\nVertex list:\r\n"
      "Vertex 0:  X:5 Y:5 Z:5\r\n";
  ObjectCounts c;
  std::vector<Vec3> v;
  std::vector<Face> f;
  ASSERT_TRUE(Read(text, c, v, f));
  EXPECT_EQ(c.vertexCount, 3);
  EXPECT_EQ(c.faceCount, 1);
  EXPECT_EQ(v[2].y, 1.0f);
  EXPECT_EQ(f[0].a, 2);
}

TEST(ReadASC, RefusesBrokenFiles) {
  // Stops right after "C:", so that each case supplies the last index; with three vertices, 2 is
  // the highest valid one.
  const std::string body =
      "Vertex list:\r\nVertex 0: X:0 Y:0 Z:0\r\nVertex 1: X:1 Y:0 Z:0\r\nVertex 2: X:0 Y:1 Z:0\r\n"
      "Face list:\r\nFace 0: A:0 B:1 C:";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"face index past the vertices", kHead + "Tri-mesh, Vertices: 3 Faces: 1\r\n" + body + "3\r\n"},
      {"negative face index", kHead + "Tri-mesh, Vertices: 3 Faces: 1\r\n" + body + "-1\r\n"},
      {"fewer face lines than counted", kHead + "Tri-mesh, Vertices: 3 Faces: 2\r\n" + body + "2\r\n"},
      {"fewer vertex lines than counted", kHead + "Tri-mesh, Vertices: 9 Faces: 1\r\n" + body + "2\r\n"},
      {"a count the file cannot hold", kHead + "Tri-mesh, Vertices: 2000000000 Faces: 1\r\n" + body + "2\r\n"},
      {"no counts", kHead + "Vertex list:\r\n"},
  };
  // A count of 2000000000 has to be refused by CountASC: Read would otherwise ask for about 24 GB
  // of vertices before LoadASC runs.
  for (const Case& c : cases) {
    ObjectCounts counts;
    std::vector<Vec3> v;
    std::vector<Face> f;
    EXPECT_FALSE(Read(c.text, counts, v, f)) << c.what;
  }
  // The same text with a valid last index loads.
  ObjectCounts counts;
  std::vector<Vec3> v;
  std::vector<Face> f;
  EXPECT_TRUE(Read(kHead + "Tri-mesh, Vertices: 3 Faces: 1\r\n" + body + "2\r\n", counts, v, f));
}

}  // namespace
