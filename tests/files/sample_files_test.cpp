// Every sample file made by other programs, through recognition, count and load passes.
//
// Expected counts follow our readers. Where another importer differs: test1.3ds holds nine
// box meshes of 32 vertices and 12 faces each, all of which we read (108 faces; the other
// importer reports only the 60 faces of the boxes its keyframer data instantiates).
// CameraRollAnim.3ds reads its box; its camera comes after it. The LWO samples are all
// refused: ConcavePolygon and bluewithcylindrictexz hold polygons of 66 and 4 corners,
// sphere_with_mat_gloss_10pc mixes quadrilaterals among its triangles, and simple_cube uses the
// newer layout whose polygon chunk starts with a type word. ASCII PLY files and the point cloud
// pond.0.ply (no face element) are refused, as is the truncated crash file.
#include <gtest/gtest.h>

#include "file_fixtures.h"
#include "files/readers.h"

namespace {

struct Sample {
  const char* path;
  ObjectKind kind;
  bool counted;
  int32_t vertices, faces;
  bool loaded;
};

const Sample kSamples[] = {
    {"3ds/test1.3ds", ObjectKind::ThreeDS, true, 288, 108, true},
    {"3ds/fels.3ds", ObjectKind::ThreeDS, true, 386, 768, true},
    {"3ds/cubes_with_alpha.3DS", ObjectKind::ThreeDS, true, 130, 60, true},
    {"3ds/RotatingCube.3DS", ObjectKind::ThreeDS, true, 26, 12, true},
    {"3ds/cube_with_diffuse_texture.3DS", ObjectKind::ThreeDS, true, 32, 12, true},
    {"3ds/CameraRollAnim.3ds", ObjectKind::ThreeDS, true, 26, 12, true},
    {"md2/faerie.md2", ObjectKind::MD2, true, 366, 654, true},
    {"md2/sydney.md2", ObjectKind::MD2, true, 342, 679, true},
    {"md2/malformed_zero_numvertices.md2", ObjectKind::MD2, true, 0, 1, false},
    {"ply/cube_binary.ply", ObjectKind::PLY, true, 8, 12, true},
    {"ply/cube_binary_header_with_RN_newline.ply", ObjectKind::PLY, true, 8, 12, true},
    // ASCII PLY files are read too, quadrilaterals fanned into triangles.
    {"ply/cube.ply", ObjectKind::PLYASCII, true, 8, 12, true},
    {"ply/Wuson.ply", ObjectKind::PLYASCII, true, 11184, 3732, true},
    {"ply/pond.0.ply", ObjectKind::PLY, false, 0, 0, false},
    {"invalid/crash-30d6d0f7c529b3b66b4131700b7a4580cd7082df.ply", ObjectKind::PLY, false, 0, 0, false},
    {"lwo/ConcavePolygon.lwo", ObjectKind::LWO, true, 64, 13, false},
    {"lwo/bluewithcylindrictexz.lwo", ObjectKind::LWO, true, 8, 7, false},
    {"lwo/sphere_with_mat_gloss_10pc.lwo", ObjectKind::LWO, true, 266, 336, false},
    {"lwo/simple_cube.lwo", ObjectKind::LWO, true, 8, 6, false},
    {"invalid/empty.3ds", ObjectKind::None, false, 0, 0, false},
    {"invalid/empty.ply", ObjectKind::None, false, 0, 0, false},
    {"invalid/empty.lwo", ObjectKind::None, false, 0, 0, false},
    {"bmp/white.bmp", ObjectKind::None, false, 0, 0, false},
};

TEST(SampleFiles, CountsAndLoadsAsExpected) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.path);
    const Bytes file = ReadTestFile(std::string("models/") + s.path);
    ASSERT_TRUE(!file.empty() || s.kind == ObjectKind::None);
    const ObjectKind kind = RecogniseObjectKind(file);
    EXPECT_EQ(kind, s.kind);
    ObjectCounts c;
    ASSERT_EQ(CountObjectFile(kind, file, c), s.counted);
    if (!s.counted) continue;
    EXPECT_EQ(c.vertexCount, s.vertices);
    EXPECT_EQ(c.faceCount, s.faces);
    std::vector<Vec3> v(size_t(c.vertexCount));
    std::vector<Face> f(size_t(c.faceCount));
    EXPECT_EQ(LoadObjectFile(kind, file, c, v.data(), f.data()), s.loaded);
  }
}

TEST(SampleFiles, KindIsRecognisedByTheFirstBytes) {
  const struct {
    const char* start;
    ObjectKind kind;
  } cases[] = {
      {"MM\x10", ObjectKind::ThreeDS}, {"ply", ObjectKind::PLY},   {"Ambient", ObjectKind::ASC},
      {"FORM", ObjectKind::LWO},       {"IDP2", ObjectKind::MD2},  {"xxP2", ObjectKind::MD2},
      {"ID", ObjectKind::MD2},         {"FOR", ObjectKind::None},  {"p", ObjectKind::None},
      {"ply\nformat ascii 1.0\nend_header\n", ObjectKind::PLYASCII},
      {"BM", ObjectKind::None},        {"", ObjectKind::None},
  };
  for (const auto& c : cases) {
    const std::string s(c.start);
    EXPECT_EQ(RecogniseObjectKind(Bytes(s.begin(), s.end())), c.kind) << c.start;
  }
}

}  // namespace
