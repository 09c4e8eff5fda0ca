// Whole frames of the display modes 0 to 16 on a 100k-face mesh built to catch what the frame's
// speed work could get wrong, pinned bit for bit by a hash of the view:
//   - two copies of a wavy sheet share every position but not their normals or texture
//     coordinates, so at each covered pixel two faces tie in depth and the face order alone
//     decides the colour (the later face for the "<=" spans, the earlier one for "<");
//   - the faces are in a scrambled order, so a traversal that reorders them shows;
//   - the sheet reaches past every side of the view and across the bands and quadrants;
//   - three frames per mode drawn over each other: large, small (the pixels the first frame
//     covered must be cleared) and with back faces drawn.
// The pictures and lights are built here, so only the frame code moves these figures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "render/render_frame.h"
#include "render_fixture.h"
#include "surface/lights.h"
#include "menu/frame_settings.h"

namespace {

constexpr int kGrid = 160;  // quads per side of one sheet: 2 x 2 x 160 x 160 = 102,400 faces
constexpr int kModes = 17;

void BuildTiedSheets(Mesh& m) {
  const int side = kGrid + 1;
  const int perSheet = side * side;
  std::vector<Vec3> vertices;
  for (int copy = 0; copy < 2; ++copy)
    for (int i = 0; i < side; ++i)
      for (int j = 0; j < side; ++j) {
        const float x = -1.4f + 2.8f * float(j) / float(kGrid);
        const float y = -1.4f + 2.8f * float(i) / float(kGrid);
        vertices.push_back({x, y, 0.25f * std::sin(3.1f * x) * std::cos(2.3f * y)});
      }
  std::vector<Face> faces;
  std::vector<Edge> edges;
  for (int copy = 0; copy < 2; ++copy)
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        const int32_t v00 = copy * perSheet + i * side + j, v01 = v00 + 1;
        const int32_t v10 = v00 + side, v11 = v10 + 1;
        faces.push_back({v00, v10, v11});
        faces.push_back({v00, v11, v01});
        edges.push_back({v00, v10});
        edges.push_back({v00, v11});
        edges.push_back({v00, v01});
        if (i == kGrid - 1) edges.push_back({v10, v11});
        if (j == kGrid - 1) edges.push_back({v01, v11});
      }
  ShuffleFaces(faces, 12345);
  SetMesh(m, vertices, faces);
  SetNormalsFromGeometry(m);
  for (size_t k = 0; k < vertices.size(); ++k) {
    const bool second = k >= size_t(perSheet);
    const float s = float(k % size_t(side)), t = float((k / size_t(side)) % size_t(side));
    if (second) {
      // The second copy leans its normals and shifts its texture, so its colours differ.
      const Vec3 n = m.vertexNormals[k];
      m.vertexNormals[k] = Unit({n.x + 0.3f, n.y - 0.2f, n.z});
    }
    m.vertexUV[k] = {s * (second ? 2.1f : 3.3f), t * (second ? 3.7f : 2.9f)};
    m.vertexUV16[k] = {int16_t(std::lround(m.vertexUV[k].u)), int16_t(std::lround(m.vertexUV[k].v))};
  }
  m.edges.assign(edges.begin(), edges.end());
  m.edges.resize(edges.size() + 4);
  m.edgeCount = int32_t(edges.size());
  m.borderEdgeBits.assign(edges.size() / 8 + 1, 0);
  for (size_t f = 0; f < faces.size(); ++f) m.chunkOfFace[f] = uint32_t(f % 7);
  m.chunkCount = 7;
}

struct FrameView {
  float zoom;
  uint32_t angleX, angleY, angleZ;
  uint8_t culling;  // menu value: 0 culls back faces
};
constexpr FrameView kFrames[3] = {
    {560, 20, 30, 0, 0},  // larger than the view
    {170, 35, 12, 9, 0},  // small, inside the pixels of the first
    {420, 70, 200, 40, 1},  // turned past the edge, back faces drawn
};

constexpr uint64_t kRecorded[kModes][3] = {
    {0x74adb65d6cd46420ull, 0x641cba73a2a99bc3ull, 0x39a3c2d1705d57e1ull},  // 0
    {0x34791f81fd39dfd2ull, 0x9e7bf54e8539684aull, 0x824ede4903a5f49cull},  // 1
    {0x3b787009616fef34ull, 0x42d8b0c1f5cb4814ull, 0x347f42ee59d3f9d0ull},  // 2
    {0x7ca5301b5c70fc44ull, 0xe2fe6a58d831ab9eull, 0xd560b21d4059b167ull},  // 3
    {0xeb369afce3c2a47bull, 0x4505e123d475f632ull, 0x1dcf59bb6a3eeb94ull},  // 4
    {0x250580d5df56f345ull, 0x3afc33340f848e31ull, 0xff7cab14cccc96d9ull},  // 5
    {0x41f28781dee4d8d1ull, 0x64f0ec34ceb667deull, 0x6c1c4e186126bfefull},  // 6
    {0x0e41ce12f5a59cffull, 0x4810eae1108d6703ull, 0xc6a054ae4967807dull},  // 7
    {0x1b5d9f884085f789ull, 0x6dbf2bc6a87f749eull, 0x6b3b71c7d2e19881ull},  // 8
    {0x542844b454ecc0a3ull, 0x7a1b93a316633657ull, 0xfa759abf6b756dbbull},  // 9
    {0xd8fdfc1419f7436aull, 0xc7eb4177149072d5ull, 0xa6070ef4fd451a2aull},  // 10
    {0xf63b1b4474819c59ull, 0x194a8a9244ef9a3cull, 0x680bcc7f0e012092ull},  // 11
    {0xe1ff4a4a1f052476ull, 0x206b5cc127e86b92ull, 0x042bd78894f4baecull},  // 12
    {0x1d10dfc1393bd053ull, 0xeb24183ac1ac4283ull, 0xffccb79f5ba4fec3ull},  // 13
    {0xcf6f460b9b15fdd3ull, 0x396a0804f730b43full, 0x2c57be45a065763bull},  // 14
    {0xbc1bc661b95c734bull, 0xd2c59e80793b6ad0ull, 0x5eade1ca99009552ull},  // 15
    {0x6e449092356dce17ull, 0xfda69e184d5dbe04ull, 0xf857309bdd61585dull},  // 16
};

}  // namespace

TEST(FrameOrderPixels, EveryModeKeepsItsPixels) {
  Workbench wb;
  SizeView(wb, 960, 640);
  BuildTiedSheets(wb.mesh);
  FillPattern(wb.pictures.texture);
  FillPattern(wb.pictures.smallTexture);
  FillPattern(wb.pictures.environmentMap);
  FillPattern(wb.pictures.smoothLightMap);
  for (uint32_t& t : wb.pictures.smoothLightMap) t = (t ^ 0x3C5A69) | 0xFF000000u;
  for (size_t i = 0; i < wb.pictures.bumpMap.size(); ++i)
    wb.pictures.bumpMap[i] = uint8_t((i * 2654435761u) >> 11);
  NormaliseLightSources(wb.lights);
  NormaliseShadingLights(wb.lights);
  UpdateLightPositions(wb.lights);
  const size_t n = size_t(wb.layout.viewWidth) * size_t(wb.layout.viewHeight);
  for (int mode = 0; mode < kModes; ++mode) {
    wb.menu[ItemDisplayingModel] = uint8_t(mode);
    uint64_t hash[3];
    for (int k = 0; k < 3; ++k) {
      const FrameView& f = kFrames[k];
      wb.viewState.zoom = f.zoom;
      wb.viewState.angleX = f.angleX;
      wb.viewState.angleY = f.angleY + uint32_t(mode);
      wb.viewState.angleZ = f.angleZ;
      wb.menu[ItemBackfaceCulling] = f.culling;
      RenderFrame(FrameStateOf(wb));
      hash[k] = Fnv1a(wb.view.viewBuffer.data(), n);
      EXPECT_EQ(hash[k], kRecorded[mode][k]) << "mode " << mode << " frame " << k;
    }
    // A change of this test's mesh, views or pictures (not of the renderer) needs new figures.
    if (hash[0] != kRecorded[mode][0] || hash[1] != kRecorded[mode][1] ||
        hash[2] != kRecorded[mode][2])
      std::printf("    {0x%016llxull, 0x%016llxull, 0x%016llxull},  // %d\n",
                  (unsigned long long)hash[0], (unsigned long long)hash[1],
                  (unsigned long long)hash[2], mode);
  }
  wb.menu[ItemBackfaceCulling] = 0;
}
