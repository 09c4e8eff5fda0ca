/*
 * Checks the binary PLY reader on images put together from a header text and a separately built
 * block of vertex and face data, so that either half can be made wrong alone. Read runs the passes
 * in the order they need: CountPLY first, then arrays sized from its counts, then LoadPLY into
 * them. The tests cover both byte orders, records with extra properties, layouts that must be
 * refused, and two sample files whose headers end their lines differently.
 */
#include <gtest/gtest.h>

#include "file_fixtures.h"
#include "files/readers.h"

namespace {

const char* kXYZ = "property float x\nproperty float y\nproperty float z\n";

// Vertex data of the form (i, 2i, -i) and faces (i, i+1, i+2) in either byte order.
Bytes TriangleStrip(int vertices, int faces, bool bigEndian) {
  // A vertex takes 12 bytes and a face 13 (a count byte and three 4-byte indices), so the faces
  // begin at byte 12 * vertices. The refusal cases patch single bytes by this sum.
  Bytes data;
  auto put = [&](uint32_t v, int size) { bigEndian ? PutBE(data, v, size) : PutLE(data, v, size); };
  for (int i = 0; i < vertices; ++i)
    for (float c : {float(i), 2.0f * i, -float(i)}) put(Bits(c), 4);
  // The highest index used is faces + 1, so the strip stays within its points only while faces <=
  // vertices - 2: 8 points carry 6 faces.
  for (int i = 0; i < faces; ++i) {
    data.push_back(3);
    for (int k = 0; k < 3; ++k) put(uint32_t(i + k), 4);
  }
  return data;
}

// The counts are written as given and are not compared with any data, which lets a case claim more
// than its data holds. The text has no "ply" or "end_header" line; it is meant to be passed
// through PlyFile.
std::string Header(const char* format, int vertices, int faces, const std::string& vertexProps,
                   const std::string& faceProps = "property list uchar int vertex_indices\n") {
  return std::string("format ") + format + " 1.0\nelement vertex " + std::to_string(vertices) +
         "\n" + vertexProps + "element face " + std::to_string(faces) + "\n" + faceProps;
}

// False may come from either pass, so a refused file does not tell which one refused it. LoadPLY
// gets bare pointers, hence the arrays must have their full size before the call.
bool Read(const Bytes& file, ObjectCounts& counts, std::vector<Vec3>& v, std::vector<Face>& f) {
  if (!CountPLY(file, counts)) return false;
  v.assign(size_t(counts.vertexCount), {});
  f.assign(size_t(counts.faceCount), {});
  return LoadPLY(file, counts, v.data(), f.data());
}

TEST(ReadPLY, BothByteOrdersLoadTheSameObject) {
  ObjectCounts cl, cb;
  std::vector<Vec3> vl, vb;
  std::vector<Face> fl, fb;
  ASSERT_TRUE(Read(PlyFile(Header("binary_little_endian", 8, 6, kXYZ), TriangleStrip(8, 6, false)),
                   cl, vl, fl));
  ASSERT_TRUE(Read(PlyFile(Header("binary_big_endian", 8, 6, kXYZ), TriangleStrip(8, 6, true)),
                   cb, vb, fb));
  EXPECT_EQ(cl.vertexCount, 8);
  EXPECT_EQ(cl.faceCount, 6);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(vl[i].y, 2.0f * i);
    EXPECT_EQ(vb[i].x, vl[i].x);
    EXPECT_EQ(vb[i].y, vl[i].y);
    EXPECT_EQ(vb[i].z, vl[i].z);
  }
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(fl[i].a, i);
    EXPECT_EQ(fb[i].c, i + 2);
  }
}

TEST(ReadPLY, CommentsAndExtraPropertiesDoNotMisleadTheLayout) {
  // Comments mention "ex" and "face" before the element lines; each vertex carries a uchar in
  // front and a float normal and three uchar colours behind x, y, z; faces carry a flag after
  // the list; an unrelated fixed-size element sits between vertices and faces.
  std::string header =
      "format binary_little_endian 1.0\ncomment an index of face 99 text\nobj_info face 7\n"
      "element vertex 4\nproperty uchar quality\n" + std::string(kXYZ) +
      "property float nx\nproperty uchar red\nproperty uchar green\nproperty uchar blue\n"
      "element material 2\nproperty int id\n"
      "element face 2\nproperty list uint8 uint32 vertex_index\nproperty short flags\n";
  Bytes data;
  // Each vertex record is 20 bytes: 1 in front, 12 for x, y, z, 4 for the normal and 3 colours. A
  // reader that assumed 12 would already be wrong at the second vertex.
  for (int i = 0; i < 4; ++i) {
    data.push_back(0xEE);
    for (float c : {10.0f + i, 20.0f + i, 30.0f + i, 0.5f}) PutLE(data, Bits(c), 4);
    Append(data, Bytes{1, 2, 3});
  }
  // These 8 bytes are the two material records, which must be stepped over by count times size to
  // reach the faces.
  PutLE(data, 0xAAAAAAAA, 4);
  PutLE(data, 0xBBBBBBBB, 4);
  for (int i = 0; i < 2; ++i) {
    data.push_back(3);
    // The indices run downwards, giving faces (3, 2, 1) and (2, 1, 0), so a misplaced read is
    // unlikely to match by chance.
    for (int k = 0; k < 3; ++k) PutLE(data, uint32_t(3 - i - k), 4);
    PutLE(data, 0x7777, 2);
  }
  ObjectCounts c;
  std::vector<Vec3> v;
  std::vector<Face> f;
  ASSERT_TRUE(Read(PlyFile(header, data), c, v, f));
  EXPECT_EQ(c.vertexCount, 4);
  EXPECT_EQ(c.faceCount, 2);
  EXPECT_EQ(v[3].x, 13.0f);
  EXPECT_EQ(v[3].y, 23.0f);
  EXPECT_EQ(v[3].z, 33.0f);
  EXPECT_EQ(f[1].a, 2);
  EXPECT_EQ(f[1].c, 0);
}

TEST(ReadPLY, CountsComeFromTheElementLines) {
  const Bytes file = PlyFile(Header("binary_little_endian", 8, 12, kXYZ), TriangleStrip(8, 12, false));
  ObjectCounts c;
  ASSERT_TRUE(CountPLY(file, c));
  EXPECT_EQ(c.vertexCount, 8);
  EXPECT_EQ(c.faceCount, 12);
  // Faces 6 to 11 of the strip refer past vertex 7, which the load pass refuses.
  std::vector<Vec3> v(8);
  std::vector<Face> f(12);
  EXPECT_FALSE(LoadPLY(file, c, v.data(), f.data()));
}

TEST(ReadPLY, RefusesLayoutsItCannotRead) {
  const Bytes strip = TriangleStrip(4, 2, false);
  Bytes quad = TriangleStrip(4, 1, false);
  // Four vertices fill bytes 0 to 47, so byte 48 is the corner count of the first face. The index
  // appended next completes the quadrilateral 0, 1, 2, 3.
  quad[48] = 4;
  PutLE(quad, 3, 4);
  Bytes negative = strip;
  // Bytes 49 to 52 are the first index of the first face; all ones read as -1 in a signed int.
  negative[49] = 0xFF, negative[50] = 0xFF, negative[51] = 0xFF, negative[52] = 0xFF;
  // Some cases would pass a check of sizes alone. Without z the vertices need 32 bytes and the
  // faces 26, well within the 74 present, and float indices are as wide as int ones, so the
  // properties themselves must be checked.
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"ASCII encoding", PlyFile(Header("ascii", 4, 2, kXYZ), strip)},
      {"double coordinates",
       PlyFile(Header("binary_little_endian", 4, 2,
                      "property double x\nproperty float y\nproperty float z\n"),
               strip)},
      {"missing z", PlyFile(Header("binary_little_endian", 4, 2, "property float x\nproperty float y\n"), strip)},
      {"list in the vertex element",
       PlyFile(Header("binary_little_endian", 4, 2, std::string(kXYZ) + "property list uchar int n\n"), strip)},
      {"float face indices",
       PlyFile(Header("binary_little_endian", 4, 2, kXYZ, "property list uchar float vertex_indices\n"), strip)},
      {"counts larger than the data", PlyFile(Header("binary_little_endian", 4, 3, kXYZ), strip)},
      {"count past int32",
       PlyFile("format binary_little_endian 1.0\nelement vertex 99999999999\n" + std::string(kXYZ) +
                   "element face 2\nproperty list uchar int vertex_indices\n",
               strip)},
      {"unknown header line", PlyFile("frobnicate 1\n" + Header("binary_little_endian", 4, 2, kXYZ), strip)},
      {"a quadrilateral", PlyFile(Header("binary_little_endian", 4, 1, kXYZ), quad)},
      {"a negative index", PlyFile(Header("binary_little_endian", 4, 2, kXYZ), negative)},
      {"no end of header", Bytes{'p', 'l', 'y', '\n', 'f', 'o'}},
      {"no face element", PlyFile("format binary_little_endian 1.0\nelement vertex 4\n" + std::string(kXYZ), strip)},
  };
  for (const Case& c : cases) {
    ObjectCounts counts;
    std::vector<Vec3> v;
    std::vector<Face> f;
    EXPECT_FALSE(Read(c.file, counts, v, f)) << c.what;
  }
}

// The data starts right after the header's last line break, which is one byte longer with CR LF. A
// start that is off by one byte would shift the numbers read, so equal faces and coordinates show
// that both starts were found.
TEST(ReadPLY, HeaderEndedByCarriageReturnLineFeed) {
  const Bytes lf = ReadTestFile("models/ply/cube_binary.ply");
  const Bytes crlf = ReadTestFile("models/ply/cube_binary_header_with_RN_newline.ply");
  ObjectCounts c1, c2;
  std::vector<Vec3> v1, v2;
  std::vector<Face> f1, f2;
  ASSERT_TRUE(Read(lf, c1, v1, f1));
  ASSERT_TRUE(Read(crlf, c2, v2, f2));
  ASSERT_EQ(c1.faceCount, c2.faceCount);
  for (int i = 0; i < c1.faceCount; ++i) EXPECT_EQ(f1[i].b, f2[i].b);
  for (int i = 0; i < c1.vertexCount; ++i) EXPECT_EQ(v1[i].z, v2[i].z);
}

}  // namespace
