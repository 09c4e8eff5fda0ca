// The OBJ, STL, OFF and ASCII PLY readers, the OBJ and OFF writers, and how they fit into
// recognition and loading.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../shell/temp_dir.h"
#include "file_fixtures.h"
#include "menu/load_object.h"
#include "files/readers.h"
#include "files/writers.h"
#include "menu/subsystem_calls.h"
#include "mesh/mesh_ops.h"
#include "menu/workbench.h"

namespace {

// The size is passed along with the pointer, so the binary STL cases keep their full length
// despite the zero bytes in them.
FileImage Image(const std::string& text) {
  return FileImage(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

struct Loaded {
  ObjectCounts counts;
  std::vector<Vec3> vertices;
  std::vector<Face> faces;
};

// Both passes of `kind`; fails the test when either refuses.
Loaded Read(ObjectKind kind, FileImage image) {
  // A fatal ASSERT is not allowed in a function that returns a value, so after a refusal the test
  // is marked failed but the load pass still runs with whatever counts are there.
  Loaded l;
  std::string failure;
  EXPECT_TRUE(CountObjectFile(kind, image, l.counts, &failure)) << failure;
  // The -9 filler occurs in none of the expected results, so an element that the load pass leaves
  // unwritten shows as a mismatch.
  l.vertices.assign(size_t(l.counts.vertexCount), Vec3{-9, -9, -9});
  l.faces.assign(size_t(l.counts.faceCount), Face{-9, -9, -9});
  EXPECT_TRUE(LoadObjectFile(kind, image, l.counts, l.vertices.data(), l.faces.data()));
  return l;
}

// Exact comparison without tolerance; 0 and -0 count as equal, and a NaN equals nothing.
bool SameVertex(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Corner order matters: {0, 1, 2} and {1, 2, 0} are the same triangle but not the same face here.
bool SameFace(const Face& a, const Face& b) { return a.a == b.a && a.b == b.b && a.c == b.c; }

// Two tetrahedra sharing no vertex, with coordinates that need every digit of a float.
Mesh TwoTetrahedra() {
  // Faces 0 to 3 use only vertices 0 to 3, and faces 4 to 7 only vertices 4 to 7. The counts are
  // set by hand and must match the lists. Face normals are not filled in, so tests that write an
  // STL call computeFaceNormals first.
  Mesh m;
  m.vertices = {{0, 0, 0},          {1, 0, 0},   {0, 1, 0},  {0, 0, 1},
                {0.1f, -2.5e-7f, 3}, {4, 1e6f, 0}, {3, 1, 1 / 3.0f}, {-3, 0, 1}};
  m.faces = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {4, 6, 5}, {4, 5, 7}, {4, 7, 6}, {5, 6, 7}};
  m.vertexCount = 8;
  m.faceCount = 8;
  return m;
}

TEST(EverydayKinds, RecognisedAfterTheClassicKinds) {
  // A binary STL is an 80-byte header, a 4-byte little-endian triangle count and 50 bytes for each
  // triangle. Setting byte 80 to 1 makes the count agree with the size of 134 bytes, which the
  // test with "solid" in the header depends on.
  Bytes binarySTL(84 + 50, 0);
  binarySTL[80] = 1;
  Bytes solidBinary = binarySTL;  // a binary file whose header says "solid" is still binary
  std::memcpy(solidBinary.data(), "solid x", 7);
  // A string made from a literal ends at its first zero byte, so the two binary cases are built
  // from iterators instead.
  const struct {
    std::string text;
    ObjectKind kind;
  } cases[] = {
      {"ply\nformat binary_little_endian 1.0\nend_header\n", ObjectKind::PLY},
      {"ply\nformat ascii 1.0\nelement vertex 0\nend_header\n", ObjectKind::PLYASCII},
      {"MM\x10", ObjectKind::ThreeDS},
      {"Ambient light color", ObjectKind::ASC},
      {"# exported\n\nv 1 2 3\n", ObjectKind::OBJ},
      {"mtllib a.mtl\no cube\n", ObjectKind::OBJ},
      {"OFF\n3 1 0\n", ObjectKind::OFF},
      {"# comment\nCOFF 3 1 0\n", ObjectKind::OFF},
      {"solid cube\n facet normal 0 0 1\n", ObjectKind::STL},
      {std::string(binarySTL.begin(), binarySTL.end()), ObjectKind::STL},
      {std::string(solidBinary.begin(), solidBinary.end()), ObjectKind::STL},
      {"hello world\n", ObjectKind::None},
      {"", ObjectKind::None},
  };
  for (const auto& c : cases) EXPECT_EQ(RecogniseObjectKind(Image(c.text)), c.kind) << c.text;
}

TEST(ReadOBJ, PolygonsNegativeIndicesAndCornerForms) {
  const std::string text =
      "# a square, a triangle by negative indices, a pentagon\n"
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0   # corner\n"
      "vt 0 0\nvn 0 0 1\nusemtl red\ns off\n"
      "f 1/1/1 2/1/1 3//1 4\n"
      "v 2 2 2\r\n"
      "f -1 -2 -3\r\n"
      "v 5 0 0\nv 6 0 0\nv 6 1 0\nv 5 1e0 0\nv 5.5 1.5 +0\n"
      "f 6 7 8 9 10\n";
  // The square fans into 2 triangles and the pentagon into 3, which with the single triangle makes
  // 6. Five vertices have been read when "f -1 -2 -3" comes, so it means vertices 5, 4 and 3, or
  // 4, 3 and 2 counted from zero.
  const Loaded l = Read(ObjectKind::OBJ, Image(text));
  ASSERT_EQ(l.counts.vertexCount, 10);
  ASSERT_EQ(l.counts.faceCount, 6);
  const Face expected[] = {{0, 1, 2}, {0, 2, 3}, {4, 3, 2}, {5, 6, 7}, {5, 7, 8}, {5, 8, 9}};
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(SameFace(l.faces[size_t(i)], expected[i])) << i;
  EXPECT_TRUE(SameVertex(l.vertices[9], {5.5f, 1.5f, 0}));
}

TEST(ReadOBJ, GroupsBecomeChunksOfTheirOwn) {
  // Two groups share the edge 2-3; the second group gets copies of both vertices.
  const std::string text =
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
      "g first\nf 1 2 3\n"
      "g second\nf 1 3 4\n";
  const Loaded l = Read(ObjectKind::OBJ, Image(text));
  // The 4 vertices of the file plus the 2 copies made for the second group.
  ASSERT_EQ(l.counts.vertexCount, 6);
  ASSERT_EQ(l.counts.faceCount, 2);
  EXPECT_TRUE(SameFace(l.faces[0], {0, 1, 2}));
  const Face& second = l.faces[1];
  // The copies take numbers 4 and 5, but which corner gets which is left open, so they are checked
  // by their coordinates below. The file's fourth vertex is used by the second group alone and
  // keeps its index 3.
  EXPECT_GE(second.a, 4);
  EXPECT_GE(second.b, 4);
  EXPECT_EQ(second.c, 3);
  EXPECT_TRUE(SameVertex(l.vertices[size_t(second.a)], l.vertices[0]));
  EXPECT_TRUE(SameVertex(l.vertices[size_t(second.b)], l.vertices[2]));

  Mesh mesh;
  // The counts go in before allocateMesh, and the copies come after it, because std::copy writes
  // into elements that must already exist.
  mesh.vertexCount = l.counts.vertexCount;
  mesh.faceCount = l.counts.faceCount;
  allocateMesh(mesh, kTagAlla);
  std::copy(l.vertices.begin(), l.vertices.end(), mesh.vertices.begin());
  std::copy(l.faces.begin(), l.faces.end(), mesh.faces.begin());
  recomputeMesh(mesh, kTagFirs);
  // The two faces have two corners at equal positions but share no vertex index, so chunks must
  // follow the indices and not the coordinates.
  EXPECT_EQ(mesh.chunkCount, 2);
}

TEST(ReadSTL, BinaryAndAsciiWeldExactDuplicates) {
  Mesh tetra = TwoTetrahedra();
  computeFaceNormals(tetra);
  const Bytes binary = BuildSTLImage(tetra);
  const Loaded b = Read(ObjectKind::STL, binary);
  ASSERT_EQ(b.counts.vertexCount, 8);  // 24 corners welded back into the 8 vertices
  ASSERT_EQ(b.counts.faceCount, 8);
  // Faces keep their order, but welding may number the vertices differently from the original, so
  // the positions are looked up through each face's second corner.
  for (int i = 0; i < 8; ++i) {
    const Face& f = b.faces[size_t(i)];
    const Face& g = tetra.faces[size_t(i)];
    const Vec3& p = b.vertices[size_t(f.b)];
    const Vec3& q = tetra.vertices[size_t(g.b)];
    // The shift is added in float on the expected side too, because it rounds: 1/3 + 3 loses low
    // bits, and subtracting 3 from the value read would not give 1/3 back.
    EXPECT_TRUE(SameVertex(p, {q.x + 3, q.y + 3, q.z + 3})) << i;  // the writer's +3 shift
  }

  // Two solids in one file. The first has two triangles with a common edge, written out as 6
  // corners that weld to 4 vertices; the second has a four-cornered loop, which adds 4 vertices
  // and is fanned into 2 triangles.
  const std::string ascii =
      "solid two\n"
      "  facet normal 0 0 1\n    outer loop\n"
      "      vertex 0 0 0\n      vertex 1 0 0\n      vertex 1 1 0\n"
      "    endloop\n  endfacet\n"
      "  facet normal 0 0 1\n    outer loop\n"
      "      vertex 0 0 -0\n      vertex 1 1 0\n      vertex 0 1 0\n"
      "    endloop\n  endfacet\n"
      "endsolid two\n"
      "solid quad\n facet normal 0 0 0\n  outer loop\n"
      "   vertex 5 0 0\n   vertex 6 0 0\n   vertex 6 1 0\n   vertex 5 1 0\n"
      "  endloop\n endfacet\nendsolid quad\n";
  const Loaded a = Read(ObjectKind::STL, Image(ascii));
  EXPECT_EQ(a.counts.vertexCount, 8);  // -0 welds with 0
  ASSERT_EQ(a.counts.faceCount, 4);
  // Vertices are numbered by first appearance: the second triangle finds its first two corners at
  // 0 and 2 and adds only vertex 3.
  EXPECT_TRUE(SameFace(a.faces[1], {0, 2, 3}));
  EXPECT_TRUE(SameFace(a.faces[3], {4, 6, 7}));
}

TEST(ReadOFF, CountsVerticesAndFannedPolygons) {
  // The header's 2 polygons become 3 triangles, the square giving {0, 1, 2} and {0, 2, 3}. The
  // extra numbers after the third vertex and after the square must be ignored, so each record has
  // to end with its line.
  const std::string text =
      "OFF\n# a cube's worth of comments\n\n5 2 0\n"
      "0 0 0\n1 0 0\n1 1 0 255 0 0\n0 1 0\n 0.5 0.5 1\n"
      "4 0 1 2 3  1 1 1\n"
      "3 0 1 4\n";
  const Loaded l = Read(ObjectKind::OFF, Image(text));
  ASSERT_EQ(l.counts.vertexCount, 5);
  ASSERT_EQ(l.counts.faceCount, 3);
  EXPECT_TRUE(SameFace(l.faces[1], {0, 2, 3}));
  EXPECT_TRUE(SameFace(l.faces[2], {0, 1, 4}));
  EXPECT_TRUE(SameVertex(l.vertices[2], {1, 1, 0}));
  // The counts may also stand on the same line as the keyword.
  const Loaded sameLine = Read(ObjectKind::OFF, Image("OFF 3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"));
  EXPECT_EQ(sameLine.counts.faceCount, 1);
}

TEST(ReadPLYASCII, TakesPositionsAndIndexListsWhateverElseIsThere) {
  // Columns must be found by property name: nx comes before x, and flags before the index list.
  // The list at the end of each vertex varies in length, so it has to be stepped over record by
  // record. In "9 1 1 0 1 7" the 9 is nx, the position is {1, 1, 0}, and "1 7" is a list of one
  // number.
  const std::string text =
      "ply\nformat ascii 1.0\ncomment made by hand\n"
      "element vertex 4\nproperty float nx\nproperty float x\nproperty float y\n"
      "property float z\nproperty list uchar float extra\n"
      "element face 2\nproperty uchar flags\nproperty list uchar int vertex_indices\n"
      "element edge 1\nproperty int vertex1\nproperty int vertex2\n"
      "end_header\n"
      "9 0 0 0 2 1.5 2.5\n9 1 0 0 0\n9 1 1 0 1 7\n9 0 1 0 0\n"
      "0 4 0 1 2 3\n1 3 0 2 1\n"
      "0 1\n";
  const Loaded l = Read(ObjectKind::PLYASCII, Image(text));
  ASSERT_EQ(l.counts.vertexCount, 4);
  ASSERT_EQ(l.counts.faceCount, 3);
  EXPECT_TRUE(SameVertex(l.vertices[2], {1, 1, 0}));
  EXPECT_TRUE(SameFace(l.faces[1], {0, 2, 3}));
  EXPECT_TRUE(SameFace(l.faces[2], {0, 2, 1}));
}

// Writing OBJ and OFF and reading them back gives the object bit for bit; an ASCII PLY of the
// same object reads like the binary PLY the program writes.
TEST(EverydayRoundTrip, ObjOffAndPlyGiveTheSameObject) {
  const Mesh mesh = TwoTetrahedra();
  for (const SaveFormat format : {SaveFormat::OBJ, SaveFormat::OFF}) {
    const Bytes image = BuildObjectImage(mesh, format);
    // The kind comes from the written bytes, so the writer's output must also be recognisable
    // without a file name.
    const ObjectKind kind = RecogniseObjectKind(image);
    EXPECT_EQ(kind, format == SaveFormat::OBJ ? ObjectKind::OBJ : ObjectKind::OFF);
    const Loaded l = Read(kind, image);
    ASSERT_EQ(l.counts.vertexCount, 8);
    ASSERT_EQ(l.counts.faceCount, 8);
    for (int i = 0; i < 8; ++i) {
      EXPECT_TRUE(SameVertex(l.vertices[size_t(i)], mesh.vertices[size_t(i)])) << i;
      EXPECT_TRUE(SameFace(l.faces[size_t(i)], mesh.faces[size_t(i)])) << i;
    }
  }
  std::string ascii = "ply\nformat ascii 1.0\nelement vertex 8\nproperty float x\n"
                      "property float y\nproperty float z\nelement face 8\n"
                      "property list uchar int vertex_indices\nend_header\n";
  char line[128];
  for (const Vec3& v : mesh.vertices) {
    // Nine significant digits are enough to get any float back exactly.
    std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", v.x, v.y, v.z);
    ascii += line;
  }
  for (const Face& f : mesh.faces) ascii += "3 " + std::to_string(f.a) + " " + std::to_string(f.b) + " " + std::to_string(f.c) + "\n";
  const Loaded fromAscii = Read(ObjectKind::PLYASCII, Image(ascii));
  const Loaded fromBinary = Read(ObjectKind::PLY, BuildPLYImage(mesh));
  ASSERT_EQ(fromAscii.counts.vertexCount, fromBinary.counts.vertexCount);
  ASSERT_EQ(fromAscii.counts.faceCount, fromBinary.counts.faceCount);
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(SameVertex(fromAscii.vertices[size_t(i)], fromBinary.vertices[size_t(i)])) << i;
    EXPECT_TRUE(SameFace(fromAscii.faces[size_t(i)], fromBinary.faces[size_t(i)])) << i;
  }
}

TEST(EverydayRefusals, BrokenFilesSayWhyAndWhere) {
  const struct {
    ObjectKind kind;
    std::string text;
    int64_t line;
    const char* reason;  // a part of the reason
  } cases[] = {
      {ObjectKind::OBJ, "v 0 0 0\nv 1 0 0\nf 1 2\n", 3, "three corners"},
      {ObjectKind::OBJ, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", 4, "not there"},
      {ObjectKind::OBJ, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 0\n", 4, "vertex 0"},
      {ObjectKind::OBJ, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -4\n", 4, "before the first"},
      {ObjectKind::OBJ, "v 0 nan 0\n", 1, "finite"},
      {ObjectKind::OBJ, "v 0 1e39 0\n", 1, "finite"},
      {ObjectKind::OBJ, "v 0 0\n", 1, "three"},
      {ObjectKind::OBJ, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n", 4, "vertex number"},
      {ObjectKind::OBJ, "v 0 0 0\n", 2, "no faces"},
      {ObjectKind::OFF, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n", 6, "out of range"},
      {ObjectKind::OFF, "OFF\n3 1 0\n0 0 0\n1 0 0\n", 5, "ends before all vertices"},
      {ObjectKind::OFF, "OFF\n4000000000 1 0\n0 0 0\n", 2, "larger than the file"},
      {ObjectKind::OFF, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n2 0 1\n", 6, "corner count"},
      {ObjectKind::OFF, "OFF BINARY\n", 1, "binary"},
      {ObjectKind::STL, "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                        "endloop\nendfacet\nendsolid\n", 6, "three vertices"},
      {ObjectKind::STL, "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 inf\n", 4, "finite"},
      {ObjectKind::STL, "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n", 5, "ends inside"},
      {ObjectKind::STL, "solid x\nbanana\n", 2, "unknown word"},
      {ObjectKind::STL, "solid x\nendsolid x\n", 3, "no faces"},
      {ObjectKind::PLYASCII, "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                             "property float y\nproperty float z\nelement face 1\n"
                             "property list uchar int vertex_indices\nend_header\n"
                             "0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n", 13, "out of range"},
      {ObjectKind::PLYASCII, "ply\nformat ascii 1.0\nelement vertex 99999\nproperty float x\n", 3,
       "larger than the file"},
      {ObjectKind::PLYASCII, "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\n1\n",
       6, "lack x, y or z"},
      {ObjectKind::PLYASCII, "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\n"
                             "property float y\nproperty float z\nend_header\n0 0 0\n", 9,
       "ends before all records"},
  };
  for (const auto& c : cases) {
    ObjectCounts counts;
    std::string failure;
    EXPECT_FALSE(CountObjectFile(c.kind, Image(c.text), counts, &failure)) << c.text;
    const std::string where = "line " + std::to_string(c.line) + ": ";
    EXPECT_EQ(failure.rfind(where, 0), 0u) << c.text << " -> " << failure;
    EXPECT_NE(failure.find(c.reason), std::string::npos) << c.text << " -> " << failure;
  }
  // A binary STL that announces more faces than it holds is not taken for binary, and as text
  // it is refused.
  Bytes truncated(84 + 50, 0);
  // Two triangles would need 184 bytes, and there are 134.
  truncated[80] = 2;
  ObjectCounts counts;
  EXPECT_FALSE(CountSTL(truncated, counts));
  Bytes nan(84 + 50, 0);
  nan[80] = 1;
  // Offset 84 + 12 skips the first triangle's normal and lands on the x of its first vertex; the
  // bytes are a little-endian quiet NaN. Count and size agree here, so it is the coordinate that
  // has to cause the refusal.
  std::memcpy(nan.data() + 84 + 12, "\x00\x00\xc0\x7f", 4);
  EXPECT_FALSE(CountSTL(nan, counts));
}

// A broken file of an everyday format leaves the object and the image to reload alone.
TEST(EverydayRefusals, ABrokenFileChangesNothingInTheWorkbench) {
  Workbench wb;
  // A built-in object is loaded first, then the item is set to 0 so that the next load takes the
  // file image; the fileUsed assertion confirms that it did.
  wb.menu[ItemSetCurrentObject] = 2;  // the tetrahedron
  LoadObject(wb, 'f');
  wb.menu[ItemSetCurrentObject] = 0;
  const std::string good = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 2 4\n";
  wb.files.objectFileImage.assign(good.begin(), good.end());
  ASSERT_TRUE(LoadObject(wb, 'n').fileUsed);
  // Both copies are taken after the good load and before the first bad one, so the two modes are
  // held against the same state, and the second mode also starts from what the first refusal left
  // behind.
  const std::vector<Vec3> vertices(wb.mesh.vertices.begin(), wb.mesh.vertices.begin() + 4);
  const ImageBlock image = wb.objectImages.objectFileImage;

  for (const char mode : {'n', 'm'}) {
    // The three vertices here equal the first three of the good file, so a partly applied load
    // would show in the counts, 3 and 1 in place of 4 and 2. Only the last line is wrong, which
    // means the refusal comes after valid data has been read.
    const std::string bad = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 7\n";
    wb.files.objectFileImage.assign(bad.begin(), bad.end());
    const LoadResult result = LoadObject(wb, mode);
    EXPECT_TRUE(result.refused);
    EXPECT_EQ(result.failure, "line 4: a face refers to a vertex that is not there (yet)");
    ASSERT_EQ(wb.mesh.vertexCount, 4);
    EXPECT_EQ(wb.mesh.faceCount, 2);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameVertex(wb.mesh.vertices[size_t(i)], vertices[size_t(i)]));
    EXPECT_EQ(wb.objectImages.objectFileImage, image);
  }
}

// Counts against an independent reader, when Debian's assimp-utils is installed.
TEST(EverydayCrossCheck, CountsAgreeWithAssimp) {
  if (std::system("command -v assimp >/dev/null 2>&1") != 0) GTEST_SKIP() << "assimp is missing";
  TempDir dir;
  Mesh mesh = TwoTetrahedra();
  // Needed for the STL case, as the mesh comes without face normals.
  computeFaceNormals(mesh);
  const struct {
    const char* name;
    SaveFormat format;
    bool vertices;  // assimp keeps per-face normals on STL corners, so only faces compare there
  } cases[] = {{"a.obj", SaveFormat::OBJ, true}, {"a.off", SaveFormat::OFF, true},
               {"a.stl", SaveFormat::STL, false}};
  for (const auto& c : cases) {
    const Bytes image = BuildObjectImage(mesh, c.format);
    const std::string path = dir.write(c.name, std::string(image.begin(), image.end()));
    ObjectCounts ours;
    ASSERT_TRUE(CountObjectFile(RecogniseObjectKind(image), image, ours)) << c.name;
    FILE* pipe = popen(("assimp info '" + path + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // Reset for each file, so that output without these lines fails the comparison and cannot pass
    // on numbers from the file before.
    int vertices = -1, faces = -1;
    char line[256];
    while (fgets(line, sizeof line, pipe)) {
      // sscanf leaves its target alone when the text does not match from the start of the line, so
      // both patterns can be tried on each line of output. If several lines match, the last one
      // counts.
      std::sscanf(line, "Vertices: %d", &vertices);
      std::sscanf(line, "Faces: %d", &faces);
    }
    pclose(pipe);
    EXPECT_EQ(faces, ours.faceCount) << c.name;
    if (c.vertices) {
      EXPECT_EQ(vertices, ours.vertexCount) << c.name;
    }
  }
}

}  // namespace
