// Whole frames of the see-through and fur modes ("Phong + transparency" to "fur") pinned bit for
// bit by a hash of the view. The mesh is three wavy sheets one behind the other, so every pixel
// has several layers and ties within the layer tolerances; the faces are in a scrambled order
// and reach past every side of the view and across the quadrants. Three frames per mode are
// drawn over each other (large, small, back faces drawn), the last with "display RP bumps" on.
// The pictures and lights are built here, so only the frame code moves these figures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "render/render_frame.h"
#include "render_fixture.h"
#include "surface/lights.h"
#include "menu/frame_settings.h"

namespace {

constexpr int kGrid = 60;  // quads per side of one sheet: 3 x 2 x 60 x 60 = 21,600 faces
constexpr int kSheets = 3;
constexpr int kFirstMode = 17, kModes = 5;

void BuildLayeredSheets(Mesh& m) {
  const int side = kGrid + 1;
  const int perSheet = side * side;
  std::vector<Vec3> vertices;
  for (int sheet = 0; sheet < kSheets; ++sheet)
    for (int i = 0; i < side; ++i)
      for (int j = 0; j < side; ++j) {
        const float x = -1.3f + 2.6f * float(j) / float(kGrid);
        const float y = -1.3f + 2.6f * float(i) / float(kGrid);
        // The sheets cross each other here and there, so the nearest layer changes.
        const float z = 0.3f * float(sheet) - 0.3f +
                        0.35f * std::sin(2.7f * x + float(sheet)) * std::cos(1.9f * y);
        vertices.push_back({x, y, z});
      }
  std::vector<Face> faces;
  for (int sheet = 0; sheet < kSheets; ++sheet)
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        const int32_t v00 = sheet * perSheet + i * side + j, v01 = v00 + 1;
        const int32_t v10 = v00 + side, v11 = v10 + 1;
        faces.push_back({v00, v10, v11});
        faces.push_back({v00, v11, v01});
      }
  ShuffleFaces(faces, 777);
  SetMesh(m, vertices, faces);
  SetNormalsFromGeometry(m);
  for (size_t k = 0; k < vertices.size(); ++k) {
    const float s = float(k % size_t(side)), t = float((k / size_t(side)) % size_t(side));
    m.vertexUV[k] = {s * 7.3f + float(k / size_t(perSheet)) * 40.0f, t * 6.1f};
  }
  for (size_t f = 0; f < faces.size(); ++f) m.chunkOfFace[f] = uint32_t(f % 5);
  m.chunkCount = 5;
}

struct FrameView {
  float zoom;
  uint32_t angleX, angleY, angleZ;
  uint8_t culling;  // menu value: 0 culls back faces
  uint8_t bumps;    // "display RP bumps"
};
constexpr FrameView kFrames[3] = {
    {380, 20, 30, 0, 0, 0},   // larger than the view
    {120, 35, 12, 9, 0, 0},   // small, inside the pixels of the first
    {300, 70, 200, 40, 1, 1},  // turned past the edge, back faces drawn, bumps
};

constexpr uint64_t kRecorded[kModes][3] = {
    {0xfbb8f1159fa35a0cull, 0x29f6960052afcbcbull, 0x3128f13c0dddaa80ull},  // 17
    {0x7e8dbdf8eabf7322ull, 0xc21aae8792ee9879ull, 0xbfe3aa37372d4629ull},  // 18
    {0x2da1f7bb67c4c4f5ull, 0x8c9aeb39e56aaa10ull, 0x1dafeae8e7f040a5ull},  // 19
    {0x914e18945630834aull, 0xf11a1cb7f0427860ull, 0x4e2bff625dd3258cull},  // 20
    {0xdc150e11dcd014d7ull, 0xf4b96d0ce41ae5b7ull, 0x661935bc4f3f8fffull},  // 21
};

}  // namespace

TEST(FrameLayerPixels, EveryModeKeepsItsPixels) {
  Workbench wb;
  SizeView(wb, 640, 440);
  BuildLayeredSheets(wb.mesh);
  FillPattern(wb.pictures.texture);
  FillPattern(wb.pictures.smallTexture);
  for (size_t i = 0; i < wb.pictures.bumpMap.size(); ++i)
    wb.pictures.bumpMap[i] = uint8_t((i * 2654435761u) >> 11);
  NormaliseLightSources(wb.lights);
  NormaliseShadingLights(wb.lights);
  UpdateLightPositions(wb.lights);
  wb.shadows.rpBumpFactor[0] = wb.shadows.rpBumpFactor[1] = 0.05f;
  const size_t n = size_t(wb.layout.viewWidth) * size_t(wb.layout.viewHeight);
  for (int m = 0; m < kModes; ++m) {
    const int mode = kFirstMode + m;
    wb.menu[ItemDisplayingModel] = uint8_t(mode);
    uint64_t hash[3];
    for (int k = 0; k < 3; ++k) {
      const FrameView& f = kFrames[k];
      wb.viewState.zoom = f.zoom;
      wb.viewState.angleX = f.angleX;
      wb.viewState.angleY = f.angleY + uint32_t(mode);
      wb.viewState.angleZ = f.angleZ;
      wb.menu[ItemBackfaceCulling] = f.culling;
      wb.menu[ItemDisplayRPBumps] = f.bumps;
      RenderFrame(FrameStateOf(wb));
      hash[k] = Fnv1a(wb.view.viewBuffer.data(), n);
      EXPECT_EQ(hash[k], kRecorded[m][k]) << "mode " << mode << " frame " << k;
    }
    // A change of this test's mesh, views or pictures (not of the renderer) needs new figures.
    if (hash[0] != kRecorded[m][0] || hash[1] != kRecorded[m][1] || hash[2] != kRecorded[m][2])
      std::printf("    {0x%016llxull, 0x%016llxull, 0x%016llxull},  // %d\n",
                  (unsigned long long)hash[0], (unsigned long long)hash[1],
                  (unsigned long long)hash[2], mode);
  }
  wb.menu[ItemBackfaceCulling] = 0;
  wb.menu[ItemDisplayRPBumps] = 0;
}

// Depth peeling counts the faces over each pixel afresh in every frame: the same frame drawn
// twice lays out the same layer lists (stale counts would double them and the layer pool).
TEST(FrameLayerPixels, PeelingCountsLayersAfreshEachFrame) {
  Workbench wb;
  SizeView(wb, 640, 440);
  BuildLayeredSheets(wb.mesh);
  NormaliseLightSources(wb.lights);
  NormaliseShadingLights(wb.lights);
  UpdateLightPositions(wb.lights);
  wb.menu[ItemDisplayingModel] = uint8_t(kFirstMode + 3);
  wb.viewState.zoom = 300;
  wb.viewState.angleX = 20;
  wb.viewState.angleY = 30;
  const size_t n = size_t(wb.layout.viewWidth) * size_t(wb.layout.viewHeight);
  uint64_t layers[2] = {0, 0};
  uint64_t hash[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    RenderFrame(FrameStateOf(wb));
    for (size_t p = 0; p < n; ++p) layers[k] += wb.view.layerCounts[p];
    hash[k] = Fnv1a(wb.view.viewBuffer.data(), n);
  }
  EXPECT_GT(layers[0], uint64_t(n));  // three sheets: most covered pixels have several layers
  EXPECT_EQ(layers[1], layers[0]);
  EXPECT_EQ(hash[1], hash[0]);
}
