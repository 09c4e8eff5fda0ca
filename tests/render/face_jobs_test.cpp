#include "render/face_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "raster/pixel_math.h"
#include "raster/walk_colour_triangle.h"
#include "menu/surface_commands.h"
#include "menu/frame_settings.h"

namespace {

// One triangle placed directly in view pixels (the view transform is tested on its own), with
// all normals set to n, drawn by both bands of a job on the calling thread.
struct OneFace {
  Workbench wb;
  explicit OneFace(Vec3 n = {0, 0, -1}) {
    SizeView(wb, 64, 48);
    SetMesh(wb.mesh, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 1, 2}});
    wb.mesh.viewVertices[0] = {10, 10, 5};
    wb.mesh.viewVertices[1] = {40, 10, 5};
    wb.mesh.viewVertices[2] = {10, 40, 5};
    for (int i = 0; i < 3; ++i) wb.mesh.viewVertexNormals[size_t(i)] = n;
    wb.mesh.viewFaceNormals[0] = n;
  }
  void Draw(int mode, void (*job)(const FrameState&, uint32_t), uint32_t flags = 0) {
    wb.menu[ItemDisplayingModel] = uint8_t(mode);
    std::fill(wb.view.depthBuffer.begin(), wb.view.depthBuffer.end(), kEmptyDepth);
    std::fill(wb.view.viewBuffer.begin(), wb.view.viewBuffer.end(), 0u);
    const FrameState frame = FrameStateOf(wb);
    SizeFrameVertices(frame);
    PrepareFrameVertices(frame, 0, 1);
    job(frame, 0 | flags);
    job(frame, 1 | flags);
  }
  uint32_t Pixel(int x, int y) const { return wb.view.viewBuffer[size_t(y * 64 + x)]; }
};

}  // namespace

TEST(FaceJobs, FlatOfWhiteCornersIs254) {
  for (int mode : {1, 10}) {
    OneFace f;
    std::fill(f.wb.pictures.smoothLightMap.begin(), f.wb.pictures.smoothLightMap.end(),
              0xFFFFFFFFu);
    f.Draw(mode, ColourFaceJob);
    EXPECT_EQ(f.Pixel(15, 15), 0x00FEFEFEu) << mode;
    EXPECT_EQ(f.Pixel(11, 37), 0x00FEFEFEu) << mode;  // both bands
    EXPECT_EQ(f.Pixel(45, 15), 0u) << mode;
  }
}

TEST(FaceJobs, GouraudReadsTheLightMapByNormal) {
  // Normal (0.2, -0.4, ...) reads row round(255 * -0.4 + 255) = 153, column 306.
  OneFace f({0.2f, -0.4f, -0.894f});
  f.wb.pictures.smoothLightMap[153 * 512 + 306] = 0x00123456;
  f.Draw(2, ColourFaceJob);
  EXPECT_EQ(f.Pixel(12, 12), 0x00123456u);
  EXPECT_EQ(SmoothLightTexel(f.wb.pictures, {0.2f, -0.4f, 0}), 0x00123456u);
  // A normal longer than one wraps within the map instead of reading past it.
  FillPattern(f.wb.pictures.smoothLightMap);
  EXPECT_EQ(SmoothLightTexel(f.wb.pictures, {40.0f, -90.0f, 0}),
            f.wb.pictures.smoothLightMap[((uint32_t(-22695) << 9) + 10455) & 262143]);
}

TEST(FaceJobs, PointLightAwayFromLightRotatesDiffuseChannels) {
  // With the start-up lights, a corner whose normal faces away from light 0 (d = 0) shows
  // light 0's diffuse colour with its channels rotated: bytes (11, 51, 71). Light 0 sits at
  // -500 x its direction, far out on the +z side, so normals toward -z face away from it.
  OneFace f({0, 0, -1});
  SetUpLightsAndPictures(f.wb);
  f.Draw(0, ColourFaceJob);
  EXPECT_EQ(f.Pixel(15, 15), 0x0047330Bu);
  float c[3];
  PointLightColour(f.wb.lights, {0, 0, 0}, {0, 0, -1}, c);
  EXPECT_FLOAT_EQ(c[0], 11);
  EXPECT_FLOAT_EQ(c[1], 51);
  EXPECT_FLOAT_EQ(c[2], 71);
  // Facing the light fully (d = 1), every channel saturates at 255 or adds all three terms.
  const LightPosition p = f.wb.lights.positions[0];
  const Vec3 toLight = Unit({p.x, p.y, p.z});
  PointLightColour(f.wb.lights, {0, 0, 0}, toLight, c);
  const LightSource& s = f.wb.lights.sources[0];
  EXPECT_FLOAT_EQ(c[1], std::min(255.0f, float(s.specular[0] + s.diffuse[0] + s.ambient[0])));
}

TEST(FaceJobs, BackfaceCullingBySignBit) {
  struct Case {
    uint8_t culling;
    float normalZ;
    bool drawn;
  };
  const Case cases[] = {{1, 0.5f, true}, {0, 0.5f, false}, {0, -0.5f, true},
                        {0, 0.0f, false}, {0, -0.0f, true}};
  for (const Case& c : cases) {
    OneFace f;
    std::fill(f.wb.pictures.smoothLightMap.begin(), f.wb.pictures.smoothLightMap.end(), 0xFFu);
    f.wb.menu[ItemBackfaceCulling] = c.culling;
    f.wb.mesh.viewFaceNormals[0].z = c.normalZ;
    f.Draw(2, ColourFaceJob);
    EXPECT_EQ(f.Pixel(15, 15) != 0, c.drawn) << int(c.culling) << " " << c.normalZ;
  }
}

TEST(FaceJobs, SmallTextureModeScalesOnlySurfaceCoordinates) {
  // "texture" samples the 32 x 32 texture at coordinates / 16; "Gourad + texture" indexes it
  // with the coordinates as they are (wrapping through the mask).
  for (int mode : {5, 6}) {
    OneFace f;
    f.wb.menu[ItemSmallTextureMode] = 1;
    std::fill(f.wb.pictures.smoothLightMap.begin(), f.wb.pictures.smoothLightMap.end(),
              0xFFFFFFFFu);
    FillPattern(f.wb.pictures.smallTexture);
    for (int i = 0; i < 3; ++i) f.wb.mesh.vertexUV[size_t(i)] = {160.0f, 48.0f};
    f.Draw(mode, mode == 5 ? SurfaceFaceJob : ColourFaceJob,
           mode == 5 ? kEnvironmentCoordinatesFlag : 0);
    const uint32_t texel = mode == 5 ? f.wb.pictures.smallTexture[3 * 32 + 10]
                                     : f.wb.pictures.smallTexture[(160 + (48 << 5)) & 1023];
    uint32_t expected = 0;
    for (int k = 0; k < 3; ++k) {
      uint32_t v = ((texel >> (8 * k)) & 255) * 255 >> 8;   // weight 255 at whole coordinates
      if (mode == 6) v = v * 255 / 256;                      // times the white light colour
      expected |= v << (8 * k);
    }
    EXPECT_EQ(f.Pixel(15, 15) & 0xFFFFFF, expected) << mode;
  }
}

TEST(FaceJobs, EnvironmentModeUsesNormalsAsMapCoordinates) {
  OneFace f({-0.2f, 0.6f, -0.77f});
  FillPattern(f.wb.pictures.environmentMap);
  f.Draw(3, SurfaceFaceJob, kEnvironmentCoordinatesFlag);
  // eu = 255 * -0.2 + 255 = 204, ev = 255 * 0.6 + 255 = 408.
  EXPECT_EQ(f.Pixel(20, 20), f.wb.pictures.environmentMap[408 * 512 + 204]);
}

TEST(FaceJobs, FacesWithIndicesOutsideTheVerticesAreSkipped) {
  // The mesh has three vertices: 3 is the first index past them, in every corner.
  const Face bad[] = {{0, 1, 3}, {3, 1, 2}, {0, 3, 2}, {0, 1, 7}, {-1, -1, -1}, {INT32_MIN, 1, 2}};
  for (const Face& face : bad) {
    for (int mode : {0, 1, 2}) {
      OneFace f;
      std::fill(f.wb.pictures.smoothLightMap.begin(), f.wb.pictures.smoothLightMap.end(), 0xFFu);
      f.wb.mesh.faces[0] = face;
      f.Draw(mode, ColourFaceJob);
      EXPECT_EQ(std::count(f.wb.view.viewBuffer.begin(), f.wb.view.viewBuffer.end(), 0u),
                std::ptrdiff_t(f.wb.view.viewBuffer.size()))
          << "face " << face.a << " " << face.b << " " << face.c << " mode " << mode;
    }
  }
}

TEST(FaceJobs, BandsAndQuadrantsCoverTheView) {
  Layout l;
  l.viewWidth = 100;
  l.viewHeight = 60;
  const BandRect b0 = FaceJobBand(l, 0, false), b1 = FaceJobBand(l, 1, false);
  EXPECT_EQ(b0.ymin, 0);
  EXPECT_EQ(b0.ymax, 30);
  EXPECT_EQ(b1.ymin, 30);
  EXPECT_EQ(b1.ymax, 60);
  EXPECT_EQ(b1.xmax, 100);
  const BandRect q1 = FaceJobBand(l, 1, true), q2 = FaceJobBand(l, 2, true);
  EXPECT_EQ(q1.xmin, 50);
  EXPECT_EQ(q1.ymax, 30);
  EXPECT_EQ(q2.xmax, 50);
  EXPECT_EQ(q2.ymin, 30);
}

TEST(FaceJobs, ChunkColoursAreStableAndNeighboursDiffer) {
  for (uint32_t c = 0; c < 2000; ++c) {
    EXPECT_EQ(ChunkColour(c), ChunkColour(c));
    const uint32_t a = ChunkColour(c), b = ChunkColour(c + 1);
    int distance = 0;
    for (int k = 0; k < 3; ++k)
      distance += std::abs(int((a >> (8 * k)) & 255) - int((b >> (8 * k)) & 255));
    EXPECT_GT(distance, 100) << c;
  }
}

namespace {

// One triangle in view pixels, depth per corner.
struct Tri {
  float x[3], y[3], z[3];
};

// Installs `tris` (each with its own corners and a normal of its own, so each has its own
// colour) in display mode `mode`, with the view and depths cleared and the per-vertex values
// prepared, ready for the face jobs.
void SetTris(Workbench& wb, const std::vector<Tri>& tris, int mode) {
  std::vector<Vec3> vertices(3 * tris.size(), Vec3{0, 0, 0});
  std::vector<Face> faces;
  for (size_t t = 0; t < tris.size(); ++t)
    faces.push_back({int32_t(3 * t), int32_t(3 * t + 1), int32_t(3 * t + 2)});
  SetMesh(wb.mesh, vertices, faces);
  for (size_t t = 0; t < tris.size(); ++t) {
    for (int k = 0; k < 3; ++k) {
      const size_t i = 3 * t + size_t(k);
      wb.mesh.viewVertices[i] = {tris[t].x[k], tris[t].y[k], tris[t].z[k]};
      wb.mesh.viewVertexNormals[i] =
          Unit({0.1f * float(t % 7) - 0.3f, 0.05f * float(k) - 0.02f * float(t % 5), -1.0f});
    }
    wb.mesh.viewFaceNormals[t] = {0, 0, -1};
  }
  wb.menu[ItemDisplayingModel] = uint8_t(mode);
  const size_t n = size_t(wb.layout.viewWidth) * size_t(wb.layout.viewHeight);
  std::fill_n(wb.view.depthBuffer.begin(), n, kEmptyDepth);
  std::fill_n(wb.view.viewBuffer.begin(), n, 0x00202020u);
  const FrameState frame = FrameStateOf(wb);
  SizeFrameVertices(frame);
  PrepareFrameVertices(frame, 0, 1);
}

// The view followed by the depths' bits.
std::vector<uint32_t> ViewAndDepth(const Workbench& wb) {
  const size_t n = size_t(wb.layout.viewWidth) * size_t(wb.layout.viewHeight);
  std::vector<uint32_t> out(wb.view.viewBuffer.begin(), wb.view.viewBuffer.begin() + ptrdiff_t(n));
  for (size_t i = 0; i < n; ++i) out.push_back(std::bit_cast<uint32_t>(wb.view.depthBuffer[i]));
  return out;
}

// `tris` drawn by the two face jobs of DrawColourFaces, by bands or by halves of the faces.
std::vector<uint32_t> DrawTris(Workbench& wb, const std::vector<Tri>& tris, int mode,
                               bool halves) {
  SetTris(wb, tris, mode);
  DrawColourFaces(FrameStateOf(wb), halves);
  return ViewAndDepth(wb);
}

// `tris` drawn by the two colour face jobs, each over its band.
std::vector<uint32_t> DrawByBands(Workbench& wb, const std::vector<Tri>& tris, int mode) {
  SetTris(wb, tris, mode);
  const FrameState frame = FrameStateOf(wb);
  ColourFaceJob(frame, 0);
  ColourFaceJob(frame, 1);
  return ViewAndDepth(wb);
}

void StartUpView(Workbench& wb, int32_t width = 64) {
  SizeView(wb, width, 48);
  wb.pictures = StartUpPictures().pictures;
  wb.lights = StartUpPictures().lights;
  FillPattern(wb.pictures.smoothLightMap);
}

}  // namespace

TEST(FaceJobs, HalvesOfTheFacesDrawWhatTheBandsDraw) {
  const float nan = std::nanf(""), e = kEmptyDepth;
  const Tri big = {{2, 60, 2}, {2, 2, 46}, {5, 5, 5}};
  const Tri left = {{0, 30, 0}, {10, 10, 40}, {5, 5, 5}};
  const Tri tilted = {{4, 62, 30}, {4, 20, 47}, {2, 9, 6}};
  struct Case {
    const char* what;
    std::vector<Tri> tris;  // the later half is the second half (the larger one when odd)
  };
  const std::vector<Case> cases = {
      {"equal depths: the later face wins", {big, big}},
      {"later face behind", {big, {{2, 60, 2}, {2, 2, 46}, {6, 6, 6}}}},
      {"later face in front", {big, {{2, 60, 2}, {2, 2, 46}, {4, 4, 4}}}},
      {"pixels only one half covers", {left, {{30, 63, 63}, {30, 30, 47}, {5, 5, 5}}}},
      {"crossing planes", {tilted, big, left}},
      {"at the empty depth", {{{2, 60, 2}, {2, 2, 46}, {e, e, e}}, {{0, 30, 0}, {10, 10, 40}, {e, e, e}}}},
      {"empty depth over nothing", {left, {{30, 63, 63}, {30, 30, 47}, {e, e, e}}}},
      {"beyond the empty depth", {big, {{2, 60, 2}, {2, 2, 46}, {e * 2, e * 2, e * 2}}}},
      {"not a number", {{{2, 60, 2}, {2, 2, 46}, {nan, 5, 5}}, {{0, 30, 0}, {10, 10, 40}, {nan, nan, 5}}}},
      {"off the view", {left, {{-20, 90, 10}, {-30, -5, 80}, {5, 4, 3}}}},
      {"above and below only", {big, {{0, 60, 30}, {-40, -40, -2}, {1, 1, 1}}, {{0, 60, 30}, {50, 50, 90}, {1, 1, 1}}}},
      {"one face", {tilted}},
  };
  // The halves are laid together four pixels at a time: widths that leave one to three pixels
  // over at the end of the rows as well.
  for (int32_t width : {64, 61, 62, 63}) {
    for (int mode : {0, 2}) {
      for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
          std::vector<Tri> tris = c.tris;
          if (reversed) std::reverse(tris.begin(), tris.end());
          Workbench wb;
          StartUpView(wb, width);
          const std::string at = std::string(c.what) + " mode " + std::to_string(mode) +
                                 (reversed ? " reversed" : "") + " width " + std::to_string(width);
          const std::vector<uint32_t> bands = DrawTris(wb, tris, mode, false);
          EXPECT_EQ(DrawTris(wb, tris, mode, true), bands) << at;
          // After a frame that covered everything nearer, nothing of it may be left over.
          const Tri near = {{-10, 80, -10}, {-10, -10, 60}, {1, 1, 1}};
          DrawTris(wb, {near, near, near}, mode, true);
          EXPECT_EQ(DrawTris(wb, tris, mode, true), bands) << at << ", after another frame";
        }
      }
    }
  }
}

namespace {

// `count` slivers, tall and one-row faces at many slopes over the 48-row test view, crossing
// each other in depth (a fixed pseudo-random sequence from `seed`).
std::vector<Tri> RandomSlivers(uint32_t seed, int count) {
  std::vector<Tri> tris;
  auto next = [&seed](float range) {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24) * range;
  };
  for (int i = 0; i < count; ++i) {
    const float x = next(70) - 3, y = next(52) - 2;
    const float h = i % 3 == 0 ? 1.0f : next(30);
    tris.push_back({{x, x + next(40) - 20, x + next(8) - 4}, {y, y + next(3), y + h},
                    {next(50), next(50), next(50)}});
  }
  return tris;
}

}  // namespace

TEST(FaceJobs, StripsMeetingAtAnyRowsDrawTheSamePixels) {
  const std::vector<Tri> tris = RandomSlivers(12345, 60);
  // Cuts of the 48-row view: rows where many faces begin or end, thin strips, one strip of
  // nearly everything, equal strips, fewer strips.
  struct Cuts { int strips; int32_t cuts[kMostColourStrips + 1]; };
  const Cuts cutSets[] = {
      {8, {0, 1, 2, 9, 23, 25, 30, 46, 48}},
      {8, {0, 5, 6, 7, 8, 9, 10, 11, 48}},
      {8, {0, 40, 41, 42, 43, 44, 45, 47, 48}},
      {8, {0, 6, 12, 18, 24, 30, 36, 42, 48}},
      {3, {0, 23, 25, 48}},
      {2, {0, 47, 48}},
  };
  for (int mode : {0, 2}) {
    Workbench wb;
    StartUpView(wb);
    const std::vector<uint32_t> half = DrawByBands(wb, tris, mode);
    const FrameState frame = FrameStateOf(wb);
    for (const Cuts& c : cutSets) {
      SetTris(wb, tris, mode);
      wb.view.stripCount = c.strips;
      std::copy_n(c.cuts, kMostColourStrips + 1, wb.view.stripCuts);
      // Strips are taken in any order by the threads: last one first here.
      for (int part = c.strips - 1; part >= 0; --part)
        ColourFaceJob(frame, uint32_t(part) | kStripFlag);
      EXPECT_EQ(ViewAndDepth(wb), half) << "mode " << mode << ", " << c.strips
                                        << " strips, second cut at row " << c.cuts[1];
    }
  }
}

TEST(FaceJobs, HalvesMeetingAtAnyFaceDrawTheSamePixels) {
  const std::vector<Tri> tris = RandomSlivers(777, 40);
  // Meeting faces inside (the first and last possible ones too) and outside 1 .. 39.
  const int32_t splits[] = {1, 2, 13, 20, 38, 39, 0, 40, -3, INT32_MAX, INT32_MIN};
  for (int mode : {0, 2}) {
    Workbench wb;
    StartUpView(wb);
    const std::vector<uint32_t> bands = DrawTris(wb, tris, mode, false);
    for (int32_t split : splits) {
      wb.view.laterFirstFace = split;
      EXPECT_EQ(DrawTris(wb, tris, mode, true), bands) << "mode " << mode << " split " << split;
      const int32_t moved = wb.view.laterFirstFace;
      EXPECT_TRUE(moved >= 1 && moved <= 39) << "split " << split << " moved to " << moved;
    }
  }
}

TEST(FaceJobs, HalvesMeetTowardEqualWork) {
  struct Case {
    const char* what;
    int32_t split, faces;
    double seconds[2];
    int32_t next;
  };
  const double nan = std::nan(""), inf = INFINITY;
  const Case cases[] = {
      {"balanced: stays", 50, 100, {1, 1}, 50},
      {"equal work on unequal halves: stays", 20, 100, {1, 1}, 20},
      {"equal cost per face on unequal halves: half way toward 50", 20, 100, {1, 4}, 35},
      {"earlier half heavier: half way toward 25", 50, 100, {3, 1}, 38},
      {"later half heavier: half way toward 75", 50, 100, {1, 3}, 63},
      {"not placed yet: from half the faces", 0, 101, {1, 1}, 50},
      {"from an object with more faces: from half", 150, 101, {1, 1}, 50},
      {"negative: from half", -7, 10, {1, 1}, 5},
      {"the later half keeps a face", 1, 3, {1, 100}, 2},
      {"the earlier half keeps a face", 1, 2, {5, 1}, 1},
      {"nothing measured: stays", 30, 100, {0, 0}, 30},
      {"one half not measured: stays", 30, 100, {1, 0}, 30},
      {"a clock that failed: stays", 30, 100, {nan, 1}, 30},
      {"beyond every clock: stays", 30, 100, {inf, 1}, 30},
      {"a negative measure: stays", 30, 100, {-1, 1}, 30},
      {"one face: no later half", 1, 1, {1, 1}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NextHalfSplit(c.split, c.faces, c.seconds), c.next) << c.what;
}

TEST(FaceJobs, StripCutsMoveTowardEqualWork) {
  constexpr int k = kMostColourStrips;
  static_assert(k == 8, "the cases below are worked out for up to eight strips");
  struct Case {
    const char* what;
    int strips;
    int32_t height;
    int32_t cuts[k + 1];
    double seconds[k];
    int32_t next[k + 1];
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"balanced: stays", 8, 96, {0, 12, 24, 36, 48, 60, 72, 84, 96}, {1, 1, 1, 1, 1, 1, 1, 1},
       {0, 12, 24, 36, 48, 60, 72, 84, 96}},
      {"balanced on unequal strips: stays", 8, 96, {0, 2, 30, 31, 48, 60, 90, 94, 96},
       {2, 2, 2, 2, 2, 2, 2, 2}, {0, 2, 30, 31, 48, 60, 90, 94, 96}},
      {"not placed yet: equal strips", 8, 100, {}, {1, 0, 0, 0, 0, 0, 0, 0},
       {0, 12, 25, 37, 50, 62, 75, 87, 100}},
      {"two strips, top heavier", 2, 100, {0, 50, 100}, {3, 1}, {0, 42, 100}},
      {"two strips, bottom heavier", 2, 100, {0, 50, 100}, {1, 3}, {0, 58, 100}},
      {"two strips, far off: damped", 2, 100, {0, 90, 100}, {9, 0.001}, {0, 68, 100}},
      {"two strips, the lower keeps a row", 2, 100, {0, 99, 100}, {0.001, 9}, {0, 99, 100}},
      {"three strips, middle heavier", 3, 90, {0, 30, 60, 90}, {1, 4, 1}, {0, 34, 56, 90}},
      {"from a taller view: equal strips", 8, 80, {0, 12, 24, 36, 48, 60, 72, 84, 96},
       {1, 1, 1, 1, 1, 1, 1, 1}, {0, 10, 20, 30, 40, 50, 60, 70, 80}},
      {"all the work in one strip: half way into it", 8, 96, {0, 12, 24, 36, 48, 60, 72, 84, 96},
       {0, 0, 0, 8, 0, 0, 0, 0}, {0, 25, 32, 38, 45, 52, 59, 65, 96}},
      {"top strip heavier", 8, 80, {0, 10, 20, 30, 40, 50, 60, 70, 80}, {3, 1, 1, 1, 1, 1, 1, 1},
       {0, 7, 14, 24, 35, 46, 58, 69, 80}},
      {"every strip keeps a row", 8, 10, {0, 1, 2, 3, 5, 6, 7, 8, 10}, {9, 0, 0, 0, 0, 0, 0, 0},
       {0, 1, 2, 3, 4, 5, 6, 7, 10}},
      {"nothing measured: stays", 8, 96, {0, 2, 30, 31, 48, 60, 90, 94, 96}, {},
       {0, 2, 30, 31, 48, 60, 90, 94, 96}},
      {"a clock that failed: stays", 8, 96, {0, 2, 30, 31, 48, 60, 90, 94, 96},
       {1, 1, nan, 1, 1, 1, 1, 1}, {0, 2, 30, 31, 48, 60, 90, 94, 96}},
      {"fewer rows than strips", 8, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 1},
       {0, 0, 1, 1, 2, 3, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    int32_t next[k + 1];
    NextStripCuts(c.cuts, c.strips, c.height, c.seconds, next);
    const size_t n = size_t(c.strips) + 1;
    EXPECT_EQ(std::vector<int32_t>(next, next + n), std::vector<int32_t>(c.next, c.next + n))
        << c.what;
  }
}

TEST(FaceJobs, ColourFacesDrawWhatTheWalkerDrawsForEachFace) {
  // The colour face loop sends faces one row high and faces in one column past the walker's
  // set-up; every face must still draw exactly what the walker draws for it in each band.
  const float nan = std::nanf("");
  const std::vector<Tri> tris = {
      {{5, 30, 17}, {10, 10, 11}, {5, 6, 7}},       // one row, two corners on top
      {{17, 5, 30}, {11, 10, 10}, {4, 6, 7}},       // the same, lower corner first
      {{30, 17, 5}, {10, 11, 10}, {4, 6, 7}},       // and in the middle
      {{9, 9, 20}, {12, 12, 13}, {3, 3, 3}},        // one row, both upper corners in one column
      {{5, 30, 17}, {10, 11, 11}, {5, 6, 7}},       // one row, one corner on top
      {{30, 5, 17}, {11, 10, 11}, {5, 6, 7}},       // the same, top corner in the middle
      {{30, 17, 5}, {11, 11, 10}, {5, 6, 7}},       // and last
      {{8, 8, 8}, {5, 30, 17}, {2, 2, 2}},          // one column, tall
      {{8, 8, 8}, {14, 14, 15}, {2, 2, 2}},         // one column, one row
      {{20, 21, 20}, {3, 40, 25}, {2, 9, 6}},       // a column wide
      {{12, 12, 40}, {3, 40, 25}, {2, 9, 6}},       // two corners in one column
      {{-10, 80, 30}, {23, 23, 24}, {1, 1, 1}},     // the row above the bands' meeting row
      {{-10, 80, 30}, {24, 24, 25}, {1, 1, 1}},     // the first row of the lower band
      {{-10, 80, 30}, {47, 47, 48}, {1, 1, 1}},     // the view's last row
      {{-10, 80, 30}, {48, 48, 49}, {1, 1, 1}},     // below the view
      {{-10, 80, 30}, {-1, -1, 0}, {1, 1, 1}},      // above the view
      {{0, 63, 40}, {30, 30, 31}, {nan, 5, 5}},     // a depth that is not a number
      {{60, 70, 50}, {5, 5, 6}, {1, 1, 1}},         // run cut by the view's last column
      {{3, 50, 20}, {20, 20, 21}, {0, 9, 9}},       // over the faces before it
      {{2, 60, 30}, {2, 2, 46}, {5, 5, 5}},         // an ordinary face
      {{30, 31, 60}, {20, 21, 22}, {4, 4, 4}},      // a sliver two rows high
      {{5, 40, 22}, {33, 33, 35}, {3, 8, 1}},       // two rows, two corners on top
      {{40, 5, 22}, {37, 39, 39}, {3, 8, 1}},       // two rows, one corner on top
  };
  for (int mode : {0, 2}) {
    Workbench wb;
    StartUpView(wb);
    const std::vector<uint32_t> drawn = DrawByBands(wb, tris, mode);

    SetTris(wb, tris, mode);
    const FrameState frame = FrameStateOf(wb);
    const int16_t* pixel = frame.frameVertices.pixel.data();
    const float* colour = frame.frameVertices.colour.data();
    for (uint32_t part : {0u, 1u}) {
      SpanContext ctx;
      ctx.pixels = wb.view.viewBuffer.data();
      ctx.depth = wb.view.depthBuffer.data();
      ctx.pitch = wb.layout.viewWidth;
      ctx.band = FaceJobBand(wb.layout, part, false);
      for (uint32_t f = 0; f < uint32_t(tris.size()); ++f)
        WalkColourTriangle({pixel, colour}, 3 * f, 3 * f + 1, 3 * f + 2, ctx);
    }
    EXPECT_EQ(drawn, ViewAndDepth(wb)) << "mode " << mode;
    EXPECT_NE(drawn, (SetTris(wb, {}, mode), ViewAndDepth(wb)));
  }
}

TEST(FaceJobs, PreparedCornersFollowThePerVertexRules) {
  // The per-vertex values go four vertices at a time with the last few one by one; every
  // vertex, in every slice of the vertices, must get the bits of the one-vertex rules: the
  // rounded and saturated pixel position, its depth and its light map texel's channels.
  const float nan = std::nanf(""), inf = INFINITY;
  const float positions[] = {0.5f,      1.5f,     -0.5f,     -2.5f,      2.4999999f, 760.5f,
                             32767.4f,  32767.5f, 32767.6f,  -32768.4f, -32768.5f,  -32768.6f,
                             1e9f,      -1e9f,    nan,       inf,       -inf,       -0.0f,
                             100.25f,   7.75f};
  const float normalValues[] = {-1.0f, 1.0f, 0.0f, -0.0f, 0.5f / 255.0f, -0.5f / 255.0f,
                                1.5f,  -3.0f, nan,  0.25f, 0.3333333f, -0.7071068f};
  const size_t np = std::size(positions), nn = std::size(normalValues);
  for (int mode : {0, 1, 2}) {
    for (int32_t count : {1, 3, 4, 5, 11, 23}) {
      for (uint32_t parts : {1u, 2u, 3u}) {
        Workbench wb;
        StartUpView(wb);
        SetMesh(wb.mesh, std::vector<Vec3>(size_t(count), Vec3{0, 0, 0}), {{0, 0, 0}});
        for (size_t i = 0; i < size_t(count); ++i) {
          wb.mesh.viewVertices[i] = {positions[i % np], positions[(i * 7 + 3) % np],
                                     positions[(i * 3 + 1) % np]};
          wb.mesh.viewVertexNormals[i] = {normalValues[i % nn], normalValues[(i * 5 + 2) % nn],
                                          -1.0f};
        }
        wb.menu[ItemDisplayingModel] = uint8_t(mode);
        const FrameState frame = FrameStateOf(wb);
        SizeFrameVertices(frame);
        for (uint32_t part = 0; part < parts; ++part) PrepareFrameVertices(frame, part, parts);
        const FrameVertices& out = wb.frameVertices;
        for (size_t i = 0; i < size_t(count); ++i) {
          const Vec3 p = wb.mesh.viewVertices[i];
          const std::string at = "mode " + std::to_string(mode) + " count " +
                                 std::to_string(count) + " parts " + std::to_string(parts) +
                                 " vertex " + std::to_string(i);
          EXPECT_EQ(out.pixel[2 * i], int16_t(RoundToPixel16(p.x))) << at;
          EXPECT_EQ(out.pixel[2 * i + 1], int16_t(RoundToPixel16(p.y))) << at;
          if (mode != 2) continue;
          const uint32_t t = SmoothLightTexel(wb.pictures, wb.mesh.viewVertexNormals[i]);
          const float want[4] = {p.z, float(t & 255), float((t >> 8) & 255), float((t >> 16) & 255)};
          for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(std::bit_cast<uint32_t>(out.colour[4 * i + k]), std::bit_cast<uint32_t>(want[k]))
                << at << " value " << k;
        }
      }
    }
  }
}
