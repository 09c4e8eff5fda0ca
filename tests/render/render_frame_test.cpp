#include "render/render_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "raster/pixel_math.h"
#include "render/face_jobs.h"
#include "render_fixture.h"
#include "menu/surface_commands.h"
#include "menu/frame_settings.h"

namespace {

// The plain per-pixel form of the fade, in address order, for comparison.
void ReferenceFade(std::vector<uint32_t>& p, int w, int h) {
  auto avg = [](uint32_t a, uint32_t b) {
    uint32_t r = 0;
    for (int k = 0; k < 32; k += 8) r |= ((((a >> k) & 255) + ((b >> k) & 255) + 1) >> 1) << k;
    return r;
  };
  std::fill_n(p.begin(), w, 0u);
  for (size_t i = size_t(w); i < size_t(w) * size_t(h - 3); ++i) {
    const uint32_t v = avg(avg(p[i + size_t(w)], p[i - size_t(w)]), avg(p[i - 4], p[i + 4]));
    uint32_t r = 0;
    for (int k = 0; k < 32; k += 8) {
      const uint32_t c = (v >> k) & 255;
      r |= (c ? c - 1 : 0) << k;
    }
    p[i] = r;
  }
  std::fill_n(p.begin() + size_t(w) * size_t(h - 3), w, 0u);
}

}  // namespace

TEST(MotionBlur, FadeMatchesThePerPixelRule) {
  for (int w : {8, 12, 16}) {
    const int h = 9;
    std::vector<uint32_t> a(size_t(w * h) + 16);
    FillPattern(a);
    std::vector<uint32_t> b = a;
    MotionBlurFade(a.data(), w, h);
    ReferenceFade(b, w, h);
    EXPECT_EQ(a, b) << w;
    for (int x = 0; x < w; ++x) {
      EXPECT_EQ(a[size_t(x)], 0u);
      EXPECT_EQ(a[size_t((h - 3) * w + x)], 0u);
    }
  }
  // The last two rows keep what they held.
  std::vector<uint32_t> p(8 * 6 + 16, 0x00808080);
  MotionBlurFade(p.data(), 8, 6);
  EXPECT_EQ(p[5 * 8 + 3], 0x00808080u);
  EXPECT_EQ(p[4 * 8 + 3], 0x00808080u);
  // Pixel (1, 1): avg(avg(0x80, 0), avg(0, 0x80)) - 1 = 0x3F, row 0 being black already.
  // Pixel (5, 1) then reads that new value four to its left: avg(0x40, avg(0x3F, 0x80)) - 1.
  EXPECT_EQ(p[1 * 8 + 1], 0x003F3F3Fu);
  EXPECT_EQ(p[1 * 8 + 5], 0x004F4F4Fu);
}

TEST(DisplayModes, TableRoutesEveryModeAndNamesIt) {
  const FramePath expected[kDisplayModeCount] = {
      FramePath::Colour, FramePath::Colour, FramePath::Colour, FramePath::Environment,
      FramePath::Environment, FramePath::Environment, FramePath::Colour, FramePath::Environment,
      FramePath::Environment, FramePath::Lines, FramePath::Colour, FramePath::Lines,
      FramePath::Lines, FramePath::Lines, FramePath::Lines, FramePath::Quadrants,
      FramePath::Quadrants, FramePath::Quadrants, FramePath::Quadrants, FramePath::Quadrants,
      FramePath::Quadrants, FramePath::Quadrants};
  for (int m = 0; m < kDisplayModeCount; ++m) EXPECT_EQ(DisplayModePath(m), expected[m]) << m;
  EXPECT_STREQ(DisplayModeStatusText(1), "Flat Shading");
  EXPECT_STREQ(DisplayModeStatusText(10), "Flat Shading");
  EXPECT_STREQ(DisplayModeStatusText(5), "Texture Maping");
  EXPECT_STREQ(DisplayModeStatusText(8), "Bump and Texture Mapping Pararell");
  EXPECT_STREQ(DisplayModeStatusText(13), "Simple line without z coord. interp.");
  EXPECT_STREQ(DisplayModeStatusText(21), "Fur rendering");
  EXPECT_STREQ(DisplayModeStatusText(22), "");
}

TEST(RenderFrameJobs, EmptyMeshGivesBackgroundOnly) {
  for (int mode = 0; mode < kDisplayModeCount; ++mode) {
    Frame f;
    std::fill(f.wb.view.viewBuffer.begin(), f.wb.view.viewBuffer.end(), 0x123u);
    f.wb.menu[ItemDisplayingModel] = uint8_t(mode);
    RenderFrame(FrameStateOf(f.wb));
    const size_t n = 96 * 64;
    EXPECT_EQ(f.Count(mode == 21 ? 0xFFFFFFFFu : 0u), n) << mode;
  }
}

TEST(RenderFrameJobs, FacesDrawFromTheVerticesWhereTheyEndUp) {
  // The per-vertex values the face jobs read are worked out while turning unless a step after
  // the turn moves the vertices; either way they must be those of the final positions.
  struct Case {
    const char* what;
    MenuItemNumber item;
    uint8_t value;
    int frames;
  };
  const Case cases[] = {{"plain", ItemShatterEffect, 0, 1},
                        {"shatter", ItemShatterEffect, 1, 1},
                        {"shatter, later frame", ItemShatterEffect, 1, 3},
                        {"morph", ItemMorph, 1, 2},
                        {"deformation", ItemChooseDeformation, 1, 1}};
  for (const Case& c : cases) {
    Frame f;
    SetOctahedron(f.wb.mesh);
    f.wb.menu[c.item] = c.value;
    for (int i = 0; i < c.frames; ++i) f.Draw(2);
    const Mesh& m = f.wb.mesh;
    const FrameVertices& out = f.wb.frameVertices;
    for (size_t i = 0; i < size_t(m.vertexCount); ++i) {
      const Vec3 p = m.viewVertices[i];
      EXPECT_EQ(out.pixel[2 * i], int16_t(RoundToPixel16(p.x))) << c.what << " vertex " << i;
      EXPECT_EQ(out.pixel[2 * i + 1], int16_t(RoundToPixel16(p.y))) << c.what << " vertex " << i;
      EXPECT_EQ(std::bit_cast<uint32_t>(out.colour[4 * i]), std::bit_cast<uint32_t>(p.z)) << c.what;
      const uint32_t t = SmoothLightTexel(f.wb.pictures, m.viewVertexNormals[i]);
      EXPECT_EQ(out.colour[4 * i + 3], float((t >> 16) & 255)) << c.what << " vertex " << i;
    }
  }
}

TEST(RenderFrameJobs, EveryModeDrawsTheObjectAndFlatModesAgree) {
  std::vector<uint32_t> flat;
  for (int mode = 0; mode <= 14; ++mode) {
    Frame f;
    SetOctahedron(f.wb.mesh);
    f.wb.viewState.angleY = 20;
    f.wb.viewState.angleX = 30;
    f.wb.menu[ItemDisplayingModel] = uint8_t(mode);
    RenderFrame(FrameStateOf(f.wb));
    const size_t lit = 96 * 64 - f.Count(0);
    if (mode == 14) {
      EXPECT_EQ(lit, 6u);  // one pixel per vertex
    } else {
      EXPECT_GT(lit, mode >= 9 && mode != 10 ? 50u : 600u) << mode;
    }
    // Nothing is drawn outside the object's reach: the octahedron spans zoom = 32 pixels
    // around the centre.
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 96; ++x) {
        if (std::abs(x - 48) > 33 || std::abs(y - 32) > 33) {
          ASSERT_EQ(f.wb.view.viewBuffer[size_t(y * 96 + x)], 0u) << mode << " " << x << "," << y;
        }
      }
    }
    if (mode == 1) flat = f.View();
    if (mode == 10) {
      EXPECT_EQ(f.View(), flat);
    }
  }
}

TEST(RenderFrameJobs, BandsTogetherMatchOneWalkOverTheWholeView) {
  // The two jobs of a frame draw exactly what one job over the whole view would.
  Frame f;
  SetOctahedron(f.wb.mesh);
  f.wb.viewState.angleY = 11;
  f.wb.viewState.angleZ = 40;
  f.wb.menu[ItemDisplayingModel] = 2;
  RenderFrame(FrameStateOf(f.wb));
  const std::vector<uint32_t> framed = f.View();
  Frame g(96, 64);
  SetOctahedron(g.wb.mesh);
  g.wb.viewState = f.wb.viewState;
  g.wb.layout.viewHeight = 128;  // band 0 of a twice-as-tall layout covers rows 0..63
  g.wb.menu[ItemDisplayingModel] = 2;
  g.wb.mesh.viewVertices = f.wb.mesh.viewVertices;
  g.wb.mesh.viewVertexNormals = f.wb.mesh.viewVertexNormals;
  g.wb.mesh.viewFaceNormals = f.wb.mesh.viewFaceNormals;
  std::fill(g.wb.view.depthBuffer.begin(), g.wb.view.depthBuffer.end(), kEmptyDepth);
  SizeFrameVertices(FrameStateOf(g.wb));
  PrepareFrameVertices(FrameStateOf(g.wb), 0, 1);
  ColourFaceJob(FrameStateOf(g.wb), 0);
  g.wb.layout.viewHeight = 64;
  EXPECT_EQ(g.View(), framed);
}

TEST(RenderFrameJobs, MotionBlurBlackRowsAfterEveryFrame) {
  Frame f(64, 48);
  SetOctahedron(f.wb.mesh);
  f.wb.menu[ItemMotionBlur] = 0;
  f.wb.menu[ItemDisplayingModel] = 2;
  f.wb.viewState.zoom = 10;  // the object stays in rows 14 to 34
  std::fill(f.wb.view.viewBuffer.begin(), f.wb.view.viewBuffer.end(), 0x00FFFFFFu);
  for (int frame = 0; frame < 3; ++frame) {
    RenderFrame(FrameStateOf(f.wb));
    f.wb.viewState.angleY += 9;
  }
  const auto v = f.View();
  for (int x = 0; x < 64; ++x) {
    EXPECT_EQ(v[size_t(x)], 0u);
    EXPECT_EQ(v[size_t(45 * 64 + x)], 0u);
    EXPECT_EQ(v[size_t(47 * 64 + x)], 0x00FFFFFFu);  // the bottom rows keep stale pixels
  }
  // The old white smears and fades instead of being cleared.
  EXPECT_NE(v[size_t(2 * 64 + 2)], 0u);
  EXPECT_NE(v[size_t(2 * 64 + 2)], 0x00FFFFFFu);
}

TEST(RenderFrameJobs, DisplayShadowPaintsTheTextureUnlessBezier) {
  Frame f(64, 48);
  SetOctahedron(f.wb.mesh);
  f.wb.menu[ItemDisplayShadow] = 1;
  f.wb.menu[ItemDisplayingModel] = 2;
  FillPattern(f.wb.pictures.texture);
  RenderFrame(FrameStateOf(f.wb));
  EXPECT_EQ(f.wb.view.viewBuffer[size_t(3 * 64 + 5)], f.wb.pictures.texture[3 * 512 + 5]);
  f.wb.menu[ItemSelectBezierObject] = 1;
  std::fill(f.wb.view.viewBuffer.begin(), f.wb.view.viewBuffer.end(), 0u);
  RenderFrame(FrameStateOf(f.wb));
  EXPECT_EQ(f.wb.view.viewBuffer[size_t(3 * 64 + 5)], 0u);
}

// The planar shadow notes each pixel it darkens in a mask that every frame with "display
// shadow" starts clear, also after frames without it: such a frame, drawn again or after frames
// of other settings, is the picture of that frame drawn alone.
TEST(RenderFrameJobs, EveryDisplayShadowFrameDarkensItsShadowAnew) {
  struct Case {
    const char* what;
    std::vector<uint8_t> shadowBefore;
    int mode;
  };
  const Case cases[] = {{"again", {1}, 2},
                        {"after a frame without", {1, 0}, 2},
                        {"per-pixel mode, third frame", {1, 1}, 15},
                        {"line mode", {1}, 9}};
  // A light far in front of the view centre and a tilted plane: the shadow falls near the
  // object, inside the view.
  const auto place = [](Frame& f) {
    SetOctahedron(f.wb.mesh);
    f.wb.lights.positions[0] = LightPosition{32, 24, -2000, 0};
    const float plane[4] = {0.40824829f, 0.40824829f, 0.81649658f, 0};
    std::copy_n(plane, 4, f.wb.shadows.planeNormal);
  };
  for (const Case& c : cases) {
    Frame alone(64, 48);
    place(alone);
    alone.wb.menu[ItemDisplayShadow] = 1;
    alone.Draw(c.mode);
    size_t marked = 0;
    for (uint8_t byte : alone.wb.view.shadowMask) marked += size_t(std::popcount(byte));
    EXPECT_GT(marked, 100u) << c.what;  // the shadow lies in the view

    Frame later(64, 48);
    place(later);
    for (uint8_t shadow : c.shadowBefore) {
      later.wb.menu[ItemDisplayShadow] = shadow;
      later.Draw(c.mode);
    }
    later.wb.menu[ItemDisplayShadow] = 1;
    later.Draw(c.mode);
    EXPECT_EQ(later.View(), alone.View()) << c.what;
  }
}

TEST(RenderFrameJobs, UnallocatedViewOrMissingArraysDrawNothing) {
  Workbench wb;  // no layout, no buffers
  SetOctahedron(wb.mesh);
  RenderFrame(FrameStateOf(wb));
  EXPECT_TRUE(wb.view.viewBuffer.empty());
  Frame f(32, 32);
  SetOctahedron(f.wb.mesh);
  f.wb.mesh.viewVertices.clear();  // a mesh without its per-frame arrays
  RenderFrame(FrameStateOf(f.wb));
  EXPECT_EQ(f.Count(0), 32u * 32u);
}

TEST(RenderFrameJobs, FaceNormalsAreTurnedWheneverSomethingReadsThem) {
  // The shatter step, the face normal lines, the joined part's turn and the culling test of a
  // frame that moves the turned vertices again (here for the shadow maps) read the turned face
  // normals: a frame with any of them on must leave them turned, whatever they held before. A
  // plain culling frame marks the faces turned toward the viewer instead, each as the sign of
  // its turned normal's z says.
  struct Case {
    const char* what;
    int item;
    uint8_t value;
    int32_t joinedVertices;
    bool culling;
  };
  const Case cases[] = {
      {"culling", ItemBackfaceCulling, 0, 0, true},
      {"culling with shadow maps", ItemShowRPShadows, 1, 0, true},
      {"shatter", ItemShatterEffect, 1, 0, false},
      {"face normal lines", ItemDrawNormalVectors, 1, 0, false},
      {"joined part", ItemDisplayingModel, 2, 3, false},
  };
  for (const Case& c : cases) {
    for (int mode : {0, 2, 15}) {
      Frame f;
      SetOctahedron(f.wb.mesh);
      f.wb.viewState.angleY = 11;
      f.wb.viewState.angleZ = 40;
      f.wb.menu[ItemDisplayingModel] = uint8_t(mode);
      f.wb.menu[size_t(c.item)] = c.value;
      if (c.culling) f.wb.menu[ItemBackfaceCulling] = 0;
      const bool marks = c.culling && c.item != ItemShowRPShadows;
      f.wb.joinedPart.vertices = c.joinedVertices;
      f.wb.joinedPart.faces = c.joinedVertices > 0 ? 1 : 0;
      Mesh want = f.wb.mesh;
      BuildViewRotation(f.wb.viewState);
      RotateNormals(want, f.wb.viewState);
      std::fill(f.wb.mesh.viewFaceNormals.begin(), f.wb.mesh.viewFaceNormals.end(), Vec3{7, 7, 7});
      f.wb.frameVertices.front.assign(size_t(f.wb.mesh.faceCount), 7);
      RenderFrame(FrameStateOf(f.wb));
      const int32_t faces = f.wb.mesh.faceCount - f.wb.joinedPart.faces;  // the joined part turns on
      ASSERT_GT(faces, 0);
      for (int32_t i = 0; i < faces; ++i) {
        const Vec3 got = f.wb.mesh.viewFaceNormals[size_t(i)], w = want.viewFaceNormals[size_t(i)];
        if (marks) {
          EXPECT_EQ(f.wb.frameVertices.front[size_t(i)], std::signbit(w.z) ? 1 : 0)
              << c.what << " mode " << mode << " face " << i;
          continue;
        }
        EXPECT_TRUE(std::bit_cast<uint32_t>(got.x) == std::bit_cast<uint32_t>(w.x) &&
                    std::bit_cast<uint32_t>(got.y) == std::bit_cast<uint32_t>(w.y) &&
                    std::bit_cast<uint32_t>(got.z) == std::bit_cast<uint32_t>(w.z))
            << c.what << " mode " << mode << " face " << i;
      }
    }
  }
}
