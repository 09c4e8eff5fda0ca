/*
 * Loads object images into a Workbench through LoadObject and OpenObjectImage and checks what is
 * left in the mesh, the joined part, the stored images and the failure text. The images are built
 * in memory or read from test data, and placed in objectImages or files before the load. Mode 'm'
 * adds the file to the current object and keeps that object on failure, while 'f' and 'n' replace
 * it and fall back to the heart. Face counts tell the outcomes apart: 98 for the strip, 12 for the
 * cube, over 40000 for the heart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../files/file_fixtures.h"
#include "menu/load_object.h"
#include "files/writers.h"
#include "mesh/mesh_ops.h"
#include "menu/workbench.h"

namespace {

// Corners 0 to 3 lie at z = 0, and corners 4 to 7 repeat them in the same order at z = 1.
const std::vector<Vec3> kCube = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Two triangles for each of the six sides, using all eight corners, so a load gives exactly 8
// vertices and 12 faces.
const std::vector<Face> kCubeFaces = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                      {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};

// Copies the bytes into a new shared block on every call. The tests compare these pointers, so two
// images with equal bytes still count as different.
ImageBlock Image(const Bytes& bytes) { return std::make_shared<const Bytes>(bytes); }
ImageBlock CubeImage() { return Image(File3DS({MeshObject3DS(kCube, kCubeFaces)})); }

// A strip of 98 faces over 100 vertices: one chunk, every vertex used.
void MakeStrip(Workbench& wb) {
  Mesh& m = wb.mesh;
  releaseMesh(m, kTagFrea);
  // The counts must be set before allocateMesh, which is given no sizes apart from those in the
  // mesh.
  m.vertexCount = 100;
  m.faceCount = 98;
  allocateMesh(m, kTagAlla);
  // Integer division puts the vertices in pairs: 6 and 7 become (3, 0, 0) and (3, 1, 0).
  for (int i = 0; i < 100; ++i) m.vertices[size_t(i)] = {float(i / 2), float(i % 2), 0};
  // Odd faces swap their first two corners so that the winding stays the same along the strip:
  // face 0 is {0, 1, 2} and face 1 is {2, 1, 3}. The last, face 97, is {98, 97, 99} and reaches
  // the last vertex.
  for (int i = 0; i < 98; ++i) m.faces[size_t(i)] = i % 2 ? Face{i + 1, i, i + 2} : Face{i, i + 1, i + 2};
  recomputeMesh(m, kTagFirs);
}

// GoogleTest builds a new fixture for each test, so no mesh, menu state or image carries over from
// one test to another.
struct LoadObjectTest : ::testing::Test {
  std::unique_ptr<Workbench> wb = std::make_unique<Workbench>();
};

TEST_F(LoadObjectTest, JoinAddsThePartAfterTheObject) {
  MakeStrip(*wb);
  wb->objectImages.objectFileImage = CubeImage();
  const LoadResult r = LoadObject(*wb, 'm');
  EXPECT_TRUE(r.fileUsed);
  EXPECT_EQ(r.kind, ObjectKind::ThreeDS);
  ASSERT_EQ(wb->mesh.vertexCount, 108);
  ASSERT_EQ(wb->mesh.faceCount, 110);
  EXPECT_EQ(wb->joinedPart.vertices, 8);
  EXPECT_EQ(wb->joinedPart.faces, 12);
  // The cube's own indices run from 0 to 7, so behind the 100 strip vertices they must be raised
  // by 100. An index left below 100 would tie the cube to the strip.
  for (int32_t f = 98; f < 110; ++f) {
    const Face& face = wb->mesh.faces[size_t(f)];
    for (int32_t i : {face.a, face.b, face.c}) EXPECT_TRUE(i >= 100 && i < 108);
  }
  // The strip and the cube share no vertex, so they count as two separate chunks.
  EXPECT_EQ(wb->mesh.chunkCount, 2);

  // A second join: the joined part is only the newest one.
  LoadObject(*wb, 'm');
  EXPECT_EQ(wb->mesh.vertexCount, 116);
  EXPECT_EQ(wb->joinedPart.vertices, 8);
  EXPECT_EQ(wb->joinedPart.faces, 12);
  // The second cube's faces start at 98 + 12 = 110 and its vertices at 100 + 8 = 108.
  for (int32_t f = 110; f < 122; ++f) EXPECT_GE(wb->mesh.faces[size_t(f)].a, 108);
}

TEST_F(LoadObjectTest, FailedJoinKeepsTheObject) {
  MakeStrip(*wb);
  const Vec3 before = wb->mesh.vertices[10];
  // Counts fine, but the second polygon is a quadrilateral.
  wb->objectImages.objectFileImage =
      Image(LwoFile(kCube, {{0, 1, 2}, {0, 1, 2, 3}, {4, 5, 6}}));
  const LoadResult r = LoadObject(*wb, 'm');
  EXPECT_FALSE(r.fileUsed);
  ASSERT_FALSE(r.failure.empty());
  EXPECT_EQ(wb->mesh.vertexCount, 100);
  EXPECT_EQ(wb->mesh.faceCount, 98);
  EXPECT_EQ(wb->mesh.vertices[10].x, before.x);
  EXPECT_EQ(wb->joinedPart.faces, 0);
  // The edges are derived data, so this shows that the strip is still complete and not just its
  // counts.
  EXPECT_GT(wb->mesh.edgeCount, 0);
}

// A join that brings nothing takes nothing away: whatever the file's fault, the object and its
// joined part stay as they were.
constexpr char kAsciiPlyWithoutFaces[] =
    "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
    "property float z\nend_header\n0 0 0\n";

TEST_F(LoadObjectTest, AJoinThatBringsNoTriangleKeepsTheObject) {
  // The PLY text is copied without its terminating zero, hence the sizeof minus 1.
  const Bytes cases[] = {
      File3DS({}),                                                        // counts no triangle
      File3DS({MeshObject3DS(kCube, {{0, 0, 0}, {1, 1, 2}})}),            // every face repeats an index
      Bytes(kAsciiPlyWithoutFaces, kAsciiPlyWithoutFaces + sizeof kAsciiPlyWithoutFaces - 1),
      Bytes{'h', 'e', 'l', 'l', 'o'},                                     // not an object file
  };
  for (const Bytes& file : cases) {
    // One workbench serves all the cases, so the strip is rebuilt to give each the same start.
    MakeStrip(*wb);
    // These values fit neither the strip nor the cube, so a failed join that clears or overwrites
    // the joined part shows up.
    wb->joinedPart = {7, 5};
    wb->objectImages.objectFileImage = Image(file);
    const LoadResult r = LoadObject(*wb, 'm');
    EXPECT_FALSE(r.fileUsed);
    EXPECT_FALSE(r.failure.empty());
    EXPECT_EQ(wb->mesh.vertexCount, 100) << r.failure;
    EXPECT_EQ(wb->mesh.faceCount, 98) << r.failure;
    EXPECT_EQ(wb->joinedPart.vertices, 7) << r.failure;
    EXPECT_EQ(wb->joinedPart.faces, 5) << r.failure;
  }
}

TEST_F(LoadObjectTest, FacesThatAllRepeatAnIndexHoldNoTriangles) {
  // The file does list three faces, but each names one vertex twice, so none is left as a
  // triangle. Unlike a join, mode 'f' then puts the heart in place.
  wb->objectImages.objectFileImage = Image(File3DS({MeshObject3DS(kCube, {{0, 0, 0}, {3, 3, 5}, {1, 2, 1}})}));
  const LoadResult r = LoadObject(*wb, 'f');
  EXPECT_FALSE(r.fileUsed);
  EXPECT_EQ(r.failure, "the file holds no triangles");
  EXPECT_GT(wb->mesh.faceCount, 40000);  // the heart
}

TEST_F(LoadObjectTest, RefusalsSayWhyInTheUsersWords) {
  const std::string vertexElement =
      "format binary_little_endian 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
      "property float z\n";
  // 36 zero bytes make three vertices of three 4-byte floats. The quad record is a one-byte corner
  // count of 4 followed by the little-endian 32-bit indices 0, 1 and 2.
  Bytes threeVertices(36, 0), quad = {4, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
  Bytes plyQuad = threeVertices;
  Append(plyQuad, quad);
  Bytes truncated3DS = File3DS({MeshObject3DS(kCube, kCubeFaces)});
  // One byte less leaves the length stored in the main chunk larger than the file.
  truncated3DS.pop_back();
  const struct {
    Bytes file;
    const char* failure;
  } cases[] = {
      {LwoFile(kCube, {{0, 1, 2, 3}}), "only triangles are read from LWO; this file has polygons of 4 corners"},
      {PlyFile(vertexElement, threeVertices), "the PLY header names no face element"},
      {PlyFile(vertexElement + "element face 1\nproperty list uchar int vertex_indices\n", plyQuad),
       "only triangles are read from PLY; this file has polygons of 4 corners"},
      {Bytes(kAsciiPlyWithoutFaces, kAsciiPlyWithoutFaces + sizeof kAsciiPlyWithoutFaces - 1),
       "line 9: the file holds no faces"},
      {truncated3DS, "the 3DS main chunk's length is not the file's size (a truncated or damaged file)"},
      {Bytes{'h', 'e', 'l', 'l', 'o'}, "not a 3DS, PLY, ASC, LWO, MD2, OBJ, STL or OFF object file"},
  };
  for (const auto& c : cases) {
    wb->objectImages.objectFileImage = Image(c.file);
    EXPECT_EQ(LoadObject(*wb, 'f').failure, c.failure);
  }
}

TEST_F(LoadObjectTest, UnusableFilesShowTheHeart) {
  // (ASCII PLY files are read now; broken files of the everyday formats keep the object, see
  // read_everyday_test.)
  const Bytes cases[] = {ReadTestFile("models/md2/malformed_zero_numvertices.md2"),
                         Bytes{'h', 'e', 'l', 'l', 'o'}, File3DS({})};
  for (const Bytes& file : cases) {
    for (char mode : {'f', 'n'}) {
      // Starting from 98 faces, a count above 40000 can only come from the heart, not from an
      // object left standing.
      MakeStrip(*wb);
      wb->objectImages.objectFileImage = Image(file);
      const LoadResult r = LoadObject(*wb, mode);
      EXPECT_FALSE(r.fileUsed);
      EXPECT_FALSE(r.failure.empty());
      // The heart's faces, after the recompute dropped what no face uses.
      EXPECT_GT(wb->mesh.faceCount, 40000) << mode;
      // Even a refused image is recorded as the previous one; the comparison is of pointers, not
      // of bytes.
      EXPECT_EQ(wb->objectImages.previousObjectImage, wb->objectImages.objectFileImage);
    }
  }
}

TEST_F(LoadObjectTest, ReplaceAndReloadAfterCancel) {
  wb->joinedPart = {5, 5};
  LoadResult r = OpenObjectImage(*wb, CubeImage(), 'n');
  EXPECT_TRUE(r.fileUsed);
  EXPECT_EQ(wb->mesh.vertexCount, 8);
  EXPECT_EQ(wb->mesh.faceCount, 12);
  // The cube's 12 edges plus one diagonal on each of its six sides make 18.
  EXPECT_EQ(wb->mesh.edgeCount, 18);
  const ImageBlock image = wb->objectImages.objectFileImage;
  // Cancel: no new image; the last file loads again.
  MakeStrip(*wb);
  // A stale joined part, which the replacing load has to set back to zero.
  wb->joinedPart = {3, 3};
  // A null image stands for the cancelled dialog. The stored cube is parsed again, so the strip's
  // 98 faces give way to 12.
  r = OpenObjectImage(*wb, nullptr, 'n');
  EXPECT_TRUE(r.fileUsed);
  EXPECT_EQ(wb->mesh.faceCount, 12);
  EXPECT_EQ(wb->joinedPart.vertices, 0);
  EXPECT_EQ(wb->objectImages.previousObjectImage, image);

  // A file the dialog has just read is taken over by the next load.
  wb->files.objectFileImage = ReadTestFile("models/md2/faerie.md2");
  r = LoadObject(*wb, 'f');
  EXPECT_EQ(r.kind, ObjectKind::MD2);
  EXPECT_EQ(wb->mesh.faceCount, 654);
  // The load empties the dialog's buffer and stores a new block in objectImages, so the same bytes
  // are not waiting there for the next load.
  EXPECT_TRUE(wb->files.objectFileImage.empty());
  EXPECT_NE(wb->objectImages.objectFileImage, image);
}

TEST_F(LoadObjectTest, BuiltInChoicesParseNoFile) {
  // A usable cube is in place and the mode is a join, yet the menu's choice of the heart wins: the
  // kind is None and the cube is not read.
  wb->objectImages.objectFileImage = CubeImage();
  wb->menu[ItemSetCurrentObject] = 1;  // "heart"
  LoadResult r = LoadObject(*wb, 'm');
  EXPECT_EQ(r.kind, ObjectKind::None);
  EXPECT_GT(wb->mesh.faceCount, 40000);
  EXPECT_EQ(wb->objectImages.previousObjectImage, wb->objectImages.objectFileImage);

  // The tetrahedron, even before any file was read.
  auto fresh = std::make_unique<Workbench>();
  fresh->menu[ItemSetCurrentObject] = 2;
  LoadObject(*fresh, 'f');
  EXPECT_EQ(fresh->mesh.vertexCount, 4);
  EXPECT_EQ(fresh->mesh.faceCount, 4);
  fresh->menu[ItemSetCurrentObject] = 0;  // "file" without a file: the heart
  LoadObject(*fresh, 'f');
  EXPECT_GT(fresh->mesh.faceCount, 40000);
}

TEST_F(LoadObjectTest, LoadingClearsSearchMarksAndCallsHooks) {
  wb->menu[ItemMarkIntersectedEdges] = 1;
  wb->menu[ItemMarkInsideVertices] = 1;
  wb->menu[ItemShowRPShadows] = 1;
  wb->mesh.hasCollidedEdgeBits = true;
  // Ten bytes of set bits are 80 marks, matching the count below. They belong to the old mesh's
  // edges and would mark the wrong ones in a new mesh.
  wb->mesh.collidedEdgeBits.assign(10, 0xFF);
  wb->mesh.collidedEdgeCount = 80;
  wb->mesh.hasInsideVertexBits = true;
  wb->mesh.insideVertexCount = 3;
  int resets = 0, shadows = 0;
  std::vector<std::string> texts;
  ObjectLoadHooks hooks;
  // The hooks capture the locals by reference, so they may only be called while this test is
  // running.
  hooks.mesh.progress = [&](const char* text) { texts.emplace_back(text); };
  hooks.resetEditState = [&] { ++resets; };
  hooks.rebuildShadows = [&] { ++shadows; };
  wb->objectImages.objectFileImage = CubeImage();
  LoadObject(*wb, 'f', hooks);
  EXPECT_EQ(wb->menu[ItemMarkIntersectedEdges], 0);
  EXPECT_EQ(wb->menu[ItemMarkInsideVertices], 0);
  EXPECT_FALSE(wb->mesh.hasCollidedEdgeBits);
  EXPECT_TRUE(wb->mesh.collidedEdgeBits.empty());
  EXPECT_EQ(wb->mesh.collidedEdgeCount, 0);
  EXPECT_FALSE(wb->mesh.hasInsideVertexBits);
  EXPECT_EQ(wb->mesh.insideVertexCount, 0);
  // Checked before the second load below, which is given the same hooks and counters.
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(shadows, 1);
  // The file is announced before it is read, the recompute after it.
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts.front(), "Reading object file..");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Calculating normals .."), texts.end());

  // A built-in object reads no file.
  texts.clear();
  wb->menu[ItemSetCurrentObject] = 1;  // heart
  LoadObject(*wb, 'f', hooks);
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Reading object file.."), texts.end());
}

}  // namespace
