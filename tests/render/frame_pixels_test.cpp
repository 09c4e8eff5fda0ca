// Whole frames of every display mode from 0 to 14 on a 100k-face torus, pinned bit for bit by a
// hash of the view. The renderer's speed work (vector transforms, traversal order, partial
// clears) must leave every pixel as it was; a change of any pixel changes the hash. Everything
// the frame reads is built here (geometry, normals, texture coordinates, edges, pictures), so
// only a change in the frame code itself moves these figures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "render/render_frame.h"
#include "render/view_transform.h"
#include "render_fixture.h"
#include "menu/frame_settings.h"

namespace {

constexpr int kRings = 250, kSides = 200;  // 100,000 faces

// A closed torus with analytic vertex normals, face normals from the corners, texture
// coordinates along the rings and sides, and the three new edges of every quad.
void BuildTorus(Mesh& m) {
  const float pi = 3.14159265f;
  std::vector<Vec3> vertices;
  std::vector<Face> faces;
  std::vector<Vec3> normals;
  for (int i = 0; i < kRings; ++i) {
    const float a = 2 * pi * float(i) / float(kRings);
    for (int j = 0; j < kSides; ++j) {
      const float b = 2 * pi * float(j) / float(kSides);
      const float r = 1.0f + 0.4f * std::cos(b);
      vertices.push_back({r * std::cos(a), r * std::sin(a), 0.4f * std::sin(b)});
      normals.push_back({std::cos(b) * std::cos(a), std::cos(b) * std::sin(a), std::sin(b)});
    }
  }
  std::vector<Edge> edges;
  for (int i = 0; i < kRings; ++i)
    for (int j = 0; j < kSides; ++j) {
      const int32_t v00 = i * kSides + j, v01 = i * kSides + (j + 1) % kSides;
      const int32_t v10 = ((i + 1) % kRings) * kSides + j;
      const int32_t v11 = ((i + 1) % kRings) * kSides + (j + 1) % kSides;
      faces.push_back({v00, v10, v11});
      faces.push_back({v00, v11, v01});
      for (int32_t w : {v10, v01, v11}) edges.push_back({std::min(v00, w), std::max(v00, w)});
    }
  SetMesh(m, vertices, faces);
  SetNormalsFromGeometry(m);
  for (size_t k = 0; k < normals.size(); ++k) {
    m.vertexNormals[k] = normals[k];
    const float u = float(k / kSides) * 3.7f, v = float(k % kSides) * 2.9f;
    m.vertexUV[k] = {u, v};
    m.vertexUV16[k] = {int16_t(std::lround(u)), int16_t(std::lround(v))};
  }
  m.edges.assign(edges.begin(), edges.end());
  m.edges.resize(edges.size() + 4);
  m.edgeCount = int32_t(edges.size());
  m.chunkOfFace.assign(faces.size() + 4, 0);
}

// Deterministic pictures: every texel different, light maps with byte 3 set.
void FillPictures(Pictures& p) {
  FillPattern(p.texture);
  FillPattern(p.smallTexture);
  FillPattern(p.environmentMap);
  FillPattern(p.smoothLightMap);
  for (uint32_t& t : p.smoothLightMap) t = (t ^ 0x5A3C96) | 0xFF000000u;
  for (size_t i = 0; i < p.bumpMap.size(); ++i) p.bumpMap[i] = uint8_t((i * 40503u) >> 7);
}

// Per mode: the hash of a first frame (zoom 504, turned) and of the next frame drawn over it
// (turned on, zoomed out, so the object leaves pixels the first frame covered).
struct ModeHashes {
  uint64_t first, second;
};
constexpr ModeHashes kRecorded[15] = {
    {0x8de52969758a21b6ull, 0x94b56b3b4022ab37ull},  // 0
    {0x8957f3f060a1e95aull, 0xe011163c400506daull},  // 1
    {0xb6cfd79608dd0a30ull, 0xab25d318bb0f8410ull},  // 2
    {0xdcdba820afe046c0ull, 0x009e7a269b359943ull},  // 3
    {0x39018015ee2db516ull, 0x81c74f0586d33d73ull},  // 4
    {0x71ea735bd0ec03faull, 0x760c9ad34a64d0ffull},  // 5
    {0x3626cd8cf8acdc9full, 0xb4c91f97b320f3a8ull},  // 6
    {0xe7f1c27b6b64cb87ull, 0x46766db0565bfafaull},  // 7
    {0x77d150428cbd2ef5ull, 0x33b0670774fff006ull},  // 8
    {0x94f286d13630dfdaull, 0x3a3d00f72448f31bull},  // 9
    {0x70d1718e139ea89full, 0xdfff9c0656b1de2eull},  // 10
    {0xc8f63ec565643918ull, 0x8c1f27dc6be3010dull},  // 11
    {0x3829957924b90a07ull, 0x6dd3e6c3b90bb08aull},  // 12
    {0xfc7e16d3a788fca3ull, 0xf05062f4add258e3ull},  // 13
    {0x9d72b224275a997bull, 0x36009ee9afbe8543ull},  // 14
};

}  // namespace

TEST(FramePixels, EveryModeKeepsItsPixels) {
  Workbench wb;
  SizeView(wb, 1520, 1008);
  BuildTorus(wb.mesh);
  FillPictures(wb.pictures);
  NormaliseLightSources(wb.lights);
  NormaliseShadingLights(wb.lights);
  UpdateLightPositions(wb.lights);
  const size_t n = size_t(wb.layout.viewWidth) * size_t(wb.layout.viewHeight);
  // Modes run one after another on the same buffers, as when the user steps through them.
  for (int mode = 0; mode < 15; ++mode) {
    wb.menu[ItemDisplayingModel] = uint8_t(mode);
    wb.viewState.zoom = 504;
    wb.viewState.angleY = uint32_t(30 + 7 * mode);
    wb.viewState.angleX = 20;
    RenderFrame(FrameStateOf(wb));
    const uint64_t first = Fnv1a(wb.view.viewBuffer.data(), n);
    wb.viewState.angleY += 5;
    wb.viewState.angleZ = uint32_t(3 * mode);
    wb.viewState.zoom = 380;
    RenderFrame(FrameStateOf(wb));
    const uint64_t second = Fnv1a(wb.view.viewBuffer.data(), n);
    EXPECT_EQ(first, kRecorded[mode].first) << "mode " << mode << " first frame";
    EXPECT_EQ(second, kRecorded[mode].second) << "mode " << mode << " second frame";
    // A size, view or picture change in this test (not in the renderer) needs new figures.
    if (first != kRecorded[mode].first || second != kRecorded[mode].second)
      std::printf("    {0x%016llxull, 0x%016llxull},  // %d\n", (unsigned long long)first,
                  (unsigned long long)second, mode);
  }
}
