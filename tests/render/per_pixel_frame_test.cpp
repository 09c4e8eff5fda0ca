// Whole frames of the per-pixel lighting modes: which pixels the four quadrant jobs cover, the
// depth passes, the transparency rules seen in the picture, and bad input.
#include "render/per_pixel_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "raster/spans.h"
#include "render/draw_faces_depth_only.h"
#include "render/face_jobs.h"
#include "render/render_frame.h"
#include "render_fixture.h"
#include "menu/surface_commands.h"
#include "menu/frame_settings.h"

namespace {

constexpr int kRealPhong = 15, kGlass = 17, kWeighted = 19, kPeel = 20, kFur = 21;

// Triangles of every size and slope scattered over the unit box, many of them crossing the
// view's middle row and column, with the normals of their corner order.
void SetScatteredTriangles(Mesh& m, int count) {
  std::vector<Vec3> v;
  std::vector<Face> f;
  uint32_t s = 12345;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1 << 24) * 2.0f - 1.0f;
  };
  for (int i = 0; i < count; ++i) {
    const float cx = next() * 0.6f, cy = next() * 0.6f, size = 0.05f + 0.6f * std::fabs(next());
    for (int k = 0; k < 3; ++k) v.push_back({cx + size * next(), cy + size * next(), next()});
    f.push_back({3 * i, 3 * i + 1, 3 * i + 2});
  }
  SetMesh(m, v, f);
  SetNormalsFromGeometry(m);
  for (int32_t i = 0; i < m.vertexCount; ++i)
    m.vertexUV[size_t(i)] = {v[size_t(i)].x * 200 + 256, v[size_t(i)].y * 200 + 256};
}

// Two squares facing the viewer, the first (chunk 0) in front of and overlapping the second
// (chunk 1): the left square covers x in [-0.8, 0.2], the right one [-0.2, 0.8].
void SetTwoSquares(Mesh& m) {
  SetMesh(m,
          {{-0.8f, -0.5f, -0.5f}, {0.2f, -0.5f, -0.5f}, {0.2f, 0.5f, -0.5f}, {-0.8f, 0.5f, -0.5f},
           {-0.2f, -0.5f, 0.5f}, {0.8f, -0.5f, 0.5f}, {0.8f, 0.5f, 0.5f}, {-0.2f, 0.5f, 0.5f}},
          {{0, 2, 1}, {0, 3, 2}, {4, 6, 5}, {4, 7, 6}});
  for (Vec3& n : m.vertexNormals) n = {0.3f, 0.2f, -0.93f};
  for (Vec3& n : m.faceNormals) n = {0, 0, -1};
  m.chunkOfFace = {0, 0, 1, 1, 0, 0, 0, 0};
  m.chunkCount = 2;
}

TEST(PerPixelJobs, QuadrantsCoverExactlyThePixelsOfTheBands) {
  // The Gouraud mode draws in two bands, "real Phong" in four quadrants; both leave the nearest
  // depth of every covered pixel in the depth buffer and the empty depth elsewhere. Widths whose half is not a multiple of 8
  // included.
  for (const auto& size : {std::pair{96, 64}, std::pair{104, 72}, std::pair{240, 380}}) {
    for (uint32_t angle : {0u, 37u, 101u}) {
      std::vector<float> depth[2];
      int k = 0;
      for (int mode : {2, kRealPhong}) {
        Frame f(size.first, size.second);
        SetScatteredTriangles(f.wb.mesh, 60);
        f.wb.viewState.angleY = angle;
        f.wb.viewState.angleX = angle / 2;
        f.Draw(mode);
        depth[k++].assign(f.wb.view.depthBuffer.begin(),
                          f.wb.view.depthBuffer.begin() + ptrdiff_t(f.Pixels()));
      }
      // The same pixels; the depths agree up to the rounding of a run clipped at the middle
      // column, which starts its values by one multiplication instead of many additions.
      for (size_t i = 0; i < depth[0].size(); ++i) {
        ASSERT_EQ(depth[0][i] == kEmptyDepth, depth[1][i] == kEmptyDepth)
            << size.first << "x" << size.second << " angle " << angle << " pixel " << i;
        ASSERT_NEAR(depth[0][i], depth[1][i], 1e-3f) << i;
      }
      EXPECT_GT(std::count_if(depth[0].begin(), depth[0].end(),
                              [](float d) { return d != kEmptyDepth; }),
                100);
    }
  }
}

TEST(PerPixelJobs, RealPhongColoursEachChunkWithItsOwnColour) {
  Frame f;
  SetTwoSquares(f.wb.mesh);
  f.Draw(kRealPhong);
  // Constant normals: every pixel of a square has one colour; the two squares differ.
  const uint32_t left = f.At(24, 32), right = f.At(70, 32);
  EXPECT_NE(left, 0u);
  EXPECT_NE(right, 0u);
  EXPECT_NE(left, right);
  std::set<uint32_t> colours;
  for (size_t i = 0; i < f.Pixels(); ++i)
    if (f.wb.view.viewBuffer[i] != 0) colours.insert(f.wb.view.viewBuffer[i]);
  EXPECT_EQ(colours, (std::set<uint32_t>{left, right}));
  EXPECT_EQ(f.At(45, 32), left);  // the front square hides the back one where they overlap
}

TEST(PerPixelJobs, GlassGetsBrighterWhereTheObjectIsThicker) {
  Frame f;
  SetTwoSquares(f.wb.mesh);
  f.Draw(kGlass);
  const uint32_t single = f.At(24, 32), both = f.At(45, 32);
  ASSERT_NE(single, 0u);
  // Where the squares overlap, the back one adds its highlight and ambient light on top of what
  // the front one gives alone.
  for (int shift = 0; shift < 24; shift += 8)
    EXPECT_GE((both >> shift) & 255, (single >> shift) & 255) << shift;
  EXPECT_NE(both, single);
}

TEST(PerPixelJobs, DepthPeelingPoolHoldsEveryLayerAndGoesAfterTheFrame) {
  Frame f;
  SetTwoSquares(f.wb.mesh);
  f.Draw(kPeel);
  EXPECT_EQ(f.wb.perPixel.layerPool.capacity(), 0u);  // released after the jobs
  const uint8_t* counts = f.wb.view.layerCounts.data();
  EXPECT_EQ(counts[32 * 96 + 24], 1);  // one face
  EXPECT_EQ(counts[32 * 96 + 45], 2);  // both squares
  EXPECT_EQ(counts[2 * 96 + 2], 0);
  EXPECT_NE(f.At(24, 32), 0u);
  EXPECT_EQ(f.At(2, 2), 0u);

  // The preparation alone: (sum of counts + 200) entries, each pixel's run right after the
  // previous pixel's, filled with the empty depth.
  std::fill_n(f.wb.view.layerCounts.begin(), f.Pixels(), uint8_t(0));
  PreparePerPixelFrame(FrameStateOf(f.wb), kPeel, false);
  size_t sum = 0;
  for (size_t p = 0; p < f.Pixels(); ++p) {
    if (counts[p]) {
      ASSERT_EQ(f.wb.view.layerLists[p], sum) << p;
    }
    sum += counts[p];
  }
  EXPECT_EQ(f.wb.perPixel.layerPool.size(), sum + 200);
  EXPECT_EQ(std::count(f.wb.perPixel.layerPool.begin(), f.wb.perPixel.layerPool.end(), kEmptyDepth),
            ptrdiff_t(sum));
  FinishPerPixelFrame(FrameStateOf(f.wb));
}

TEST(PerPixelJobs, WeightedTransparencyKeepsTheFourNearestDepths) {
  Frame f;
  SetTwoSquares(f.wb.mesh);
  f.Draw(kWeighted);
  const float* d = f.wb.view.depthBuffer.data() + 4 * (32 * 96 + 45);
  EXPECT_LT(d[0], d[1]);  // the two squares' depths, ascending
  EXPECT_EQ(d[2], kEmptyDepth);
  EXPECT_NE(f.At(45, 32), f.At(24, 32));
}

// The spare room of every view buffer past what the view uses must stay as allocated (zero):
// a write there is a write outside the view that the sanitizer cannot see.
void ExpectSpareUntouched(const Workbench& wb) {
  const size_t n = size_t(wb.layout.viewWidth) * size_t(wb.layout.viewHeight);
  const ViewBuffers& b = wb.view;
  auto zero = [](auto first, auto last) {
    return std::all_of(first, last, [](auto v) { return v == 0; });
  };
  EXPECT_TRUE(zero(b.viewBuffer.begin() + ptrdiff_t(n), b.viewBuffer.end()));
  EXPECT_TRUE(zero(b.depthBuffer.begin() + ptrdiff_t(4 * n), b.depthBuffer.end()));
  EXPECT_TRUE(zero(b.layerCounts.begin() + ptrdiff_t(n), b.layerCounts.end()));
  EXPECT_TRUE(zero(b.layerLists.begin() + ptrdiff_t(n), b.layerLists.end()));
  EXPECT_TRUE(zero(b.shadowMask.begin() + ptrdiff_t((n + 7) / 8), b.shadowMask.end()));
}

// NaN and zero normals, zero-area and needle faces, faces far behind the viewer and far outside
// the view, NaN positions, beside ordinary ones.
void SetBadMesh(Mesh& m) {
  const float nan = std::nanf("");
  SetMesh(m,
          {{-0.5f, -0.5f, 0}, {0.5f, -0.4f, 0.1f}, {0, 0.6f, -0.2f}, {0.1f, 0.1f, 0.1f},
           {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {-3000, 50, 0}, {4000, -9000, 2e4f},
           {0.2f, 0.3f, -5e4f}, {nan, 0, 0}, {0.3f, 0.3f, 0}, {0.3f, 0.3001f, 0.5f}},
          {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 7, 2}, {9, 1, 2}, {10, 11, 1}, {2, 8, 1}});
  SetNormalsFromGeometry(m);
  m.vertexNormals[1] = {nan, nan, nan};
  m.vertexNormals[2] = {0, 0, 0};
  m.vertexUV[0] = {nan, 1e30f};
  m.vertexUV[1] = {-1e30f, -5};
}

TEST(PerPixelJobs, BadInputAndResizedViewsStayInsideTheBuffers) {
  // From the smallest laid-out view up, resized between frames, every per-pixel mode with every
  // shadow feature on.
  Layout smallest;
  ComputeLayout(smallest, kMinimumClientWidth, kMinimumClientHeight);
  const std::pair<int, int> sizes[] = {{smallest.viewWidth, smallest.viewHeight}, {104, 72},
                                       {96, 64}};
  Frame f;
  SetBadMesh(f.wb.mesh);
  f.wb.menu[ItemDisplayShadow] = 1;
  f.wb.menu[ItemShowRPShadows] = 1;
  f.wb.menu[ItemDisplayRPBumps] = 3;
  SetRpBumps(f.wb.shadows, 3);
  for (const auto& size : sizes) {
    SizeView(f.wb, size.first, size.second);
    for (int mode = kRealPhong; mode <= kFur; ++mode) {
      for (uint32_t angle : {0u, 90u}) {
        f.wb.viewState.angleY = angle;
        f.Draw(mode);
        ExpectSpareUntouched(f.wb);
      }
    }
    EXPECT_TRUE(ShadowMapsFit(f.wb.shadows, size.first, size.second, f.wb.mesh.vertexCount));
  }
}

TEST(PerPixelJobs, FurStartsWhiteAndGrowsHairsOnTheObject) {
  Frame f;
  SetScatteredTriangles(f.wb.mesh, 20);
  f.Draw(kFur);
  EXPECT_FALSE(f.wb.furNoise.empty());  // made when first needed
  EXPECT_EQ(f.At(0, 0), 0xFFFFFFFFu);
  size_t hairs = 0;
  for (size_t i = 0; i < f.Pixels(); ++i) {
    const uint32_t p = f.wb.view.viewBuffer[i];
    if (p != 0xFFFFFFFF && p % 32 == 0 && p <= 255 * 32 && p != 0) ++hairs;
  }
  EXPECT_GT(hairs, 20u);
}

}  // namespace

TEST(PerPixelJobs, BandDepthPassesLeaveWhatTheWholeMeshWalkLeaves) {
  // The depth passes of the jobs start from the frame's rounded vertex positions and pass over
  // faces that cannot reach their band; every band of the two-band and quadrant splits must
  // end up bit for bit as walking every face of the mesh into that band. Back faces count too
  // (culling on), and the bad mesh brings NaN, huge and degenerate corners.
  struct Pass {
    DepthSpanFn span;
    int depthPerPixel;
  };
  const Pass passes[] = {{DepthSpan, 1}, {NearestFourSpan, 4}, {LayerCountSpan, 0}};
  for (const auto& size : {std::pair{96, 64}, std::pair{104, 72}, std::pair{240, 380}}) {
    for (int meshKind = 0; meshKind < 2; ++meshKind) {
      Frame f(size.first, size.second);
      if (meshKind == 0)
        SetScatteredTriangles(f.wb.mesh, 300);
      else
        SetBadMesh(f.wb.mesh);
      f.wb.viewState.angleY = 37;
      f.wb.viewState.angleX = 11;
      f.wb.viewState.zoom = float(size.second);  // part of the object outside the view
      f.Draw(kGlass);  // places the vertices; culling stays on
      const FrameState frame = FrameStateOf(f.wb);
      const size_t n = f.Pixels();
      for (const Pass& pass : passes) {
        for (uint32_t part = 0; part < 6; ++part) {
          const BandRect band = FaceJobBand(f.wb.layout, part % 4, part < 4);
          std::vector<float> depth[2];
          std::vector<uint8_t> counts[2];
          for (int way = 0; way < 2; ++way) {
            depth[way].assign(4 * n, kEmptyDepth);
            counts[way].assign(n, 0);
            DepthOnlyRequest r;
            r.span = pass.span;
            r.target.depth = depth[way].data();
            r.target.counts = counts[way].data();
            r.target.pitch = f.wb.layout.viewWidth;
            r.target.band = band;
            if (way == 0)
              DrawFacesDepthOnly(f.wb.mesh, kTagPeel, r);
            else
              DrawBandDepthPass(frame, pass.span, r.target);
          }
          ASSERT_EQ(0, std::memcmp(depth[0].data(), depth[1].data(), 4 * n * sizeof(float)))
              << size.first << "x" << size.second << " mesh " << meshKind << " part " << part;
          ASSERT_EQ(counts[0], counts[1]) << size.first << " part " << part;
          if (meshKind == 0 && pass.depthPerPixel == 0) {
            EXPECT_GT(std::count_if(counts[0].begin(), counts[0].end(),
                                    [](uint8_t c) { return c > 1; }),
                      20);
          }
        }
      }
    }
  }
}
