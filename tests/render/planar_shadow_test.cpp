/*
 * Checks the two kinds of shadow the renderer draws: one flattened onto a plane and darkened into
 * the picture, and depth maps seen from the lights. Each is tested from the inside out: the matrix
 * alone, then the drawing, then whole frames. The planar half runs a fixed mesh through the
 * rotate, transform and place steps, and compares the view and its one-bit-per-pixel mask with a
 * saved background. The depth map half compares a map with an ordinary depth pass, then lets
 * frames create and resize the maps themselves.
 */
#include "render/planar_shadow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/draw_faces_depth_only.h"
#include "render/face_jobs.h"
#include "render/render_frame.h"
#include "render/shadow_map.h"
#include "raster/spans.h"
#include "render/view_transform.h"
#include "render_fixture.h"
#include "base/job_runner.h"
#include "menu/frame_settings.h"

namespace {

// Unit normal, (1, 1, 2) / sqrt(6), of a plane through the origin. The zero fourth value is what
// reduces m[15] to d alone in the matrix checks.
const float kPlane[4] = {0.40824829f, 0.40824829f, 0.81649658f, 0};

TEST(ShadowProjection, MatrixCastsAlongTheRay) {
  const LightPosition light{-50, -50, 500, 0};
  // A point on the plane (v . n = 0) lands at (r . n) v; any point at (r . n) v + (v . n) r.
  const Vec3 points[] = {{10, -10, 0}, {100, 40, -70}, {-3, 7, 25}};
  for (const Vec3& v : points) {
    float r[3] = {v.x - light.x, v.y - light.y, v.z - light.z};
    const float l = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    for (float& c : r) c /= l;
    const float d = r[0] * kPlane[0] + r[1] * kPlane[1] + r[2] * kPlane[2];
    const float vn = v.x * kPlane[0] + v.y * kPlane[1] + v.z * kPlane[2];
    // No division by a fourth coordinate is expected, so the result stays scaled by d. For (10,
    // -10, 0), r before scaling is (60, 40, -500), d is about -0.727 and vn is 0, giving about
    // (-7.27, 7.27, 0).
    const Vec3 s = ShadowPoint(v, kPlane, light);
    EXPECT_NEAR(s.x, d * v.x + vn * r[0], 1e-3f);
    EXPECT_NEAR(s.y, d * v.y + vn * r[1], 1e-3f);
    EXPECT_NEAR(s.z, d * v.z + vn * r[2], 1e-3f);
  }
  float m[16];
  // A ray along z makes r . n simply n_2, so each entry below can be read off the plane. The ray
  // has three values; its fourth counts as 1.
  const float r[3] = {0, 0, 1};
  ShadowProjection(r, kPlane, m);
  EXPECT_FLOAT_EQ(m[0], kPlane[2]);            // d on the diagonal, n_0 r_x = 0
  EXPECT_FLOAT_EQ(m[2], kPlane[0]);            // n_0 r_z
  EXPECT_FLOAT_EQ(m[3], kPlane[0]);            // n_0 x 1
  EXPECT_FLOAT_EQ(m[15], kPlane[2]);           // row 3: n_3 = 0, d on the diagonal
  EXPECT_FLOAT_EQ(m[12] + m[13] + m[14], 0.0f);
}

// A view with a background pattern that includes dark blue bytes and a byte 3, and a mesh of
// two faces with identical corners (their shadows overlap completely) plus a third one.
struct ShadowRig {
  Workbench wb;
  std::vector<uint32_t> background;
  // The light in Draw stands over (52, 36), the centre of this default size; another size needs
  // another light.
  explicit ShadowRig(int w = 104, int h = 72) {
    SizeView(wb, w, h);
    SetMesh(wb.mesh, {{-0.6f, -0.5f, 0}, {0.5f, -0.3f, 0.2f}, {0, 0.6f, -0.1f}, {0.3f, 0.3f, 0.4f}},
            {{0, 1, 2}, {0, 1, 2}, {1, 3, 2}});
    SetNormalsFromGeometry(wb.mesh);
    BuildViewRotation(wb.viewState);
    TransformVertices(wb.mesh, wb.viewState, false);
    PlaceOnScreen(wb.mesh, wb.layout.viewCentreX, wb.layout.viewCentreY);
    const size_t n = size_t(w) * size_t(h);
    // Blue runs from 0 to 0x4F, on both sides of the 0x44 that shadow subtracts, so clamping at
    // zero is exercised. The 0xAB on top shows whether darkening leaves that byte alone.
    for (size_t i = 0; i < n; ++i)
      wb.view.viewBuffer[i] = 0xAB000000u | uint32_t((i * 37) & 0xFF) << 16 |
                              uint32_t((i * 11 + 0x40) & 0xFF) << 8 | uint32_t(i % 0x50);
    background.assign(wb.view.viewBuffer.begin(), wb.view.viewBuffer.begin() + ptrdiff_t(n));
  }
  size_t Pixels() const { return background.size(); }
  void Draw(const BandRect& band) {
    // Far in front of the view centre: the shadow falls near the object, inside the view.
    DrawPlanarShadow(wb.mesh, kPlane, LightPosition{52, 36, -2000, 0}, band,
                     wb.view.viewBuffer.data(), wb.view.shadowMask.data(), wb.layout.viewWidth);
  }
  std::vector<uint32_t> View() const {
    return {wb.view.viewBuffer.begin(), wb.view.viewBuffer.begin() + ptrdiff_t(Pixels())};
  }
};

// The expected shadow colour: 0xAB4A4B10 becomes 0xAB060700. The comparison comes first because
// the subtraction is unsigned and would wrap below zero, spilling into the higher bytes.
uint32_t Darkened(uint32_t p) {
  uint32_t out = p & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c = (p >> shift) & 255;
    out |= (c > 0x44 ? c - 0x44 : 0) << shift;
  }
  return out;
}

TEST(PlanarShadow, EachShadowedPixelIsDarkenedOncePerFrame) {
  ShadowRig rig;
  const int w = rig.wb.layout.viewWidth, h = rig.wb.layout.viewHeight;
  rig.Draw({0, h, 0, w});
  rig.Draw({0, h, 0, w});  // the mask remembers: drawing again changes nothing
  const std::vector<uint32_t> view = rig.View();
  size_t shadowed = 0;
  for (size_t i = 0; i < view.size(); ++i) {
    // Pixels are numbered through the whole view, lowest bit first: (3, 1) is pixel 107, bit 3 of
    // byte 13.
    const bool bit = (rig.wb.view.shadowMask[i / 8] >> (i % 8)) & 1;
    EXPECT_EQ(view[i], bit ? Darkened(rig.background[i]) : rig.background[i]) << i;
    shadowed += bit;
  }
  // Without these bounds an empty mask, or one covering the whole view, would pass the loop above.
  EXPECT_GT(shadowed, 200u);
  EXPECT_LT(shadowed, view.size());
}

TEST(PlanarShadowJobs, BandsAndQuadrantsDrawTheWholeViewsShadow) {
  ShadowRig whole;
  whole.Draw({0, 72, 0, 104});
  for (bool quadrants : {false, true}) {
    ShadowRig parts;  // 104 wide: the quadrants meet inside a mask byte
    Layout layout = parts.wb.layout;
    RunJob([&](uint32_t part) { parts.Draw(FaceJobBand(layout, part, quadrants)); },
           quadrants ? 4 : 2, 0);
    EXPECT_EQ(parts.View(), whole.View()) << quadrants;
    // Compared separately because a mark lost in a byte shared by two parts need not show in the
    // picture: its pixel is already dark.
    EXPECT_EQ(parts.wb.view.shadowMask, whole.wb.view.shadowMask) << quadrants;
  }
}

TEST(PlanarShadow, FrameDrawsItInEveryPathOverTheTextureBackground) {
  // One mode each for the colour, environment and line paths, and two for the quadrants.
  for (int mode : {2, 3, 13, 15, 21}) {
    Workbench wb;
    SizeView(wb, 96, 64);
    FillPattern(wb.pictures.texture);
    SetOctahedron(wb.mesh);
    wb.menu[ItemDisplayingModel] = uint8_t(mode);
    wb.menu[ItemDisplayShadow] = 1;
    RenderFrame(FrameStateOf(wb));
    // Somewhere off the object the background is the texture darkened by the shadow.
    size_t dark = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 96; ++x) {
        // The texture is 512 texels wide and is laid down unscaled from the top left corner, hence
        // the different row lengths.
        const uint32_t texel = wb.pictures.texture[size_t(y * 512 + x)];
        const uint32_t p = wb.view.viewBuffer[size_t(y * 96 + x)];
        if (p != texel && (p & 0xFFFFFF) == (Darkened(texel) & 0xFFFFFF)) ++dark;
      }
    EXPECT_GT(dark, 50u) << mode;
  }
}

TEST(ShadowRotation, CarriesTheLightDirectionOntoTheViewingAxis) {
  // The first two lie on the viewing axis itself, where a turn axis taken from a cross product
  // would vanish.
  const float directions[][3] = {{0, 0, 1},          {0, 0, -1},         {1, 0, 0},
                                 {0.0995f, 0.0995f, -0.99f}, {-0.408f, -0.408f, -0.816f},
                                 {0.6f, -0.8f, 0}};
  for (const auto& raw : directions) {
    const float l = std::sqrt(raw[0] * raw[0] + raw[1] * raw[1] + raw[2] * raw[2]);
    const float d[3] = {raw[0] / l, raw[1] / l, raw[2] / l};
    float m[9];
    ShadowRotation(d, m);
    for (int j = 0; j < 3; ++j) {
      // The direction is a row vector multiplied from the left, so m[6] to m[8] are the weights of
      // d[2]. For (0, 0, -1) m[8] must therefore be about -1.
      const float rotated = d[0] * m[j] + d[1] * m[3 + j] + d[2] * m[6 + j];
      EXPECT_NEAR(rotated, j == 2 ? 1.0f : 0.0f, 2e-3f) << d[0] << "," << d[1] << "," << d[2];
    }
    for (int a = 0; a < 3; ++a)  // rows orthonormal
      for (int b = 0; b < 3; ++b) {
        const float dot = m[3 * a] * m[3 * b] + m[3 * a + 1] * m[3 * b + 1] + m[3 * a + 2] * m[3 * b + 2];
        EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 1e-5f);
      }
  }
}

TEST(ShadowMap, SeenAlongTheViewingAxisItIsTheDepthOfTheView) {
  Workbench wb;
  SizeView(wb, 96, 64);
  SetOctahedron(wb.mesh);
  wb.viewState.angleY = 30;
  BuildViewRotation(wb.viewState);
  TransformVertices(wb.mesh, wb.viewState, false);
  ShadowState shadows;
  SetRpShadows(shadows, RpShadowMode::On, 96, 64, wb.mesh.vertexCount);
  ShadingLight light{{0, 0, 1, 0}, {}, {}, {}};
  // Must come before PlaceOnScreen: the map takes the centre (48, 32) as arguments and expects
  // vertices not yet moved there.
  BuildShadowMap(wb.mesh, light, 96, 64, 48, 32, shadows.maps[0]);

  // The same faces placed on screen, nearest depth per pixel.
  PlaceOnScreen(wb.mesh, wb.layout.viewCentreX, wb.layout.viewCentreY);
  std::vector<float> depth(96 * 64, kEmptyDepth);
  DepthOnlyRequest r;
  r.span = DepthSpan;
  r.target.depth = depth.data();
  r.target.pitch = 96;
  r.target.band = {0, 64, 0, 96};
  DrawFacesDepthOnly(wb.mesh, kTagPeel, r);
  // Exact equality, so both routes must round alike, and pixels without a face must hold
  // kEmptyDepth in the map too.
  EXPECT_EQ(std::vector<float>(shadows.maps[0].depthMap.begin(), shadows.maps[0].depthMap.begin() + 96 * 64),
            depth);
  EXPECT_GT(std::count_if(depth.begin(), depth.end(), [](float d) { return d != kEmptyDepth; }), 500);

  // A set made for a smaller view is left alone instead of overrun.
  ShadowState small;
  SetRpShadows(small, RpShadowMode::On, 32, 32, wb.mesh.vertexCount);
  BuildShadowMap(wb.mesh, light, 96, 64, 48, 32, small.maps[0]);
  // Still zero rather than kEmptyDepth, so the map was not even cleared before the size was
  // refused.
  EXPECT_TRUE(std::all_of(small.maps[0].depthMap.begin(), small.maps[0].depthMap.end(),
                          [](float d) { return d == 0.0f; }));
}

TEST(ShadowMapJobs, FramesBuildThreeMapsAndFollowResizes) {
  Workbench wb;
  SizeView(wb, 96, 64);
  SetOctahedron(wb.mesh);
  wb.menu[ItemShowRPShadows] = 1;
  wb.menu[ItemDisplayingModel] = 15;
  RenderFrame(FrameStateOf(wb));
  // Nothing here calls SetRpShadows, so the frame itself has to create the sets. Stopping on a
  // wrong count also keeps the loop below from passing over an empty list.
  ASSERT_EQ(wb.shadows.maps.size(), 3u);
  for (const ShadowMapSet& m : wb.shadows.maps)
    EXPECT_LT(*std::min_element(m.depthMap.begin(), m.depthMap.begin() + 96 * 64), kEmptyDepth);
  SizeView(wb, 120, 80);
  RenderFrame(FrameStateOf(wb));
  // A single frame after the resize must be enough to refit the maps.
  EXPECT_TRUE(ShadowMapsFit(wb.shadows, 120, 80, wb.mesh.vertexCount));
}

}  // namespace
