// The colour strips' drawing in two sets: a deferred face's bound and tiles must cover every
// pixel it can draw, the tiles' farthest depths must see every depth, and whole frames must come
// out bit for bit as drawing every face in order does, ties between the sets included.
#include "render/split_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "raster/walk_colour_triangle.h"
#include "render/face_jobs.h"
#include "render_fixture.h"

namespace {

struct Lcg {
  uint32_t state;
  uint32_t Next() { return state = state * 1664525u + 1013904223u; }
  int32_t Between(int32_t lo, int32_t hi) { return lo + int32_t((Next() >> 8) % uint32_t(hi - lo)); }
  float Unit() { return float(Next() >> 8) / 16777216.0f; }
};

}  // namespace

TEST(SplitDrawing, DeferredFaceBoundsEveryPixelItDraws) {
  constexpr int32_t kWidth = 300, kHeight = 200;
  constexpr uint32_t kUnwritten = 0xFF000000u;
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, kUnwritten);
  std::vector<float> depth(size_t(kWidth) * kHeight, INFINITY);
  const BandRect band{37, 171, 0, kWidth};
  SpanContext ctx;
  ctx.pixels = pixels.data();
  ctx.depth = depth.data();
  ctx.pitch = kWidth;
  ctx.band = band;
  // Depth scales from tiny to large, both signs, and faces from slivers to wider than the view,
  // reaching past every side of the band.
  const float kScales[] = {0.001f, 1.0f, 300.0f, 40000.0f};
  Lcg random{7};
  int drawn = 0;
  for (int face = 0; face < 1500; ++face) {
    const float scale = kScales[face % 4];
    const int32_t reach = face % 3 == 0 ? 400 : 12;
    const int32_t cx = random.Between(-20, kWidth + 20), cy = random.Between(band.ymin - 20, band.ymax + 20);
    int16_t pixel[6];
    float values[12];
    float z[3];
    int32_t x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      x[k] = cx + random.Between(-reach, reach + 1);
      y[k] = cy + random.Between(-reach / 2, reach / 2 + 1);
      z[k] = scale * (random.Unit() * 2.0f - 0.5f);
      pixel[2 * k] = int16_t(x[k]);
      pixel[2 * k + 1] = int16_t(y[k]);
      values[4 * k] = z[k];
      for (int c = 1; c < 4; ++c) values[4 * k + c] = 255.0f * random.Unit();
    }
    const int32_t ymin = std::min({y[0], y[1], y[2]}), ymax = std::max({y[0], y[1], y[2]});
    if (ymax <= band.ymin || ymin >= band.ymax || ymin == ymax) continue;
    const DeferredFace d = Deferral(face, z, x, ymin, ymax, band);
    WalkColourTriangle({pixel, values}, 0, 1, 2, ctx);
    for (int32_t row = band.ymin; row < band.ymax; ++row)
      for (int32_t column = 0; column < kWidth; ++column) {
        const size_t at = size_t(row) * kWidth + size_t(column);
        if (pixels[at] == kUnwritten) continue;
        ++drawn;
        const int32_t tileRow = (row - band.ymin) / kSplitTile, tileColumn = column / kSplitTile;
        EXPECT_GE(depth[at], d.nearest) << "face " << face << " at " << column << "," << row;
        EXPECT_TRUE(tileRow >= d.tileRow0 && tileRow <= d.tileRow1 &&
                    tileColumn >= d.tileColumn0 && tileColumn <= d.tileColumn1)
            << "face " << face << " draws at " << column << "," << row << " outside its tiles";
        pixels[at] = kUnwritten;
        depth[at] = INFINITY;
      }
  }
  EXPECT_GT(drawn, 50000);
}

TEST(SplitDrawing, TileFarthestSeesEveryDepthOfItsTile) {
  constexpr int32_t kWidth = 29, kHeight = 21;  // tiles cut by the band's last row and column
  std::vector<float> depth(size_t(kWidth) * kHeight);
  Lcg random{3};
  for (float& d : depth) d = 100.0f * random.Unit() - 30.0f;
  const BandRect band{3, 20, 0, kWidth};
  // The farthest of the tile's depths that are numbers (no face ever draws over another).
  const auto farthest = [&](int32_t tileRow, int32_t tileColumn) {
    float m = -INFINITY;
    for (int32_t y = band.ymin + tileRow * kSplitTile;
         y < std::min(band.ymax, band.ymin + (tileRow + 1) * kSplitTile); ++y)
      for (int32_t x = tileColumn * kSplitTile; x < std::min(kWidth, (tileColumn + 1) * kSplitTile); ++x)
        if (!std::isnan(depth[size_t(y) * kWidth + size_t(x)]))
          m = std::max(m, depth[size_t(y) * kWidth + size_t(x)]);
    return m;
  };
  const auto everyTile = [&](const char* what) {
    for (int32_t tileRow = 0; tileRow < int32_t(SplitTileRows(band.ymax - band.ymin)); ++tileRow)
      for (int32_t tileColumn = 0; tileColumn < int32_t(SplitTileColumns(kWidth)); ++tileColumn)
        EXPECT_EQ(TileFarthest(depth.data(), kWidth, band, tileRow, tileColumn),
                  farthest(tileRow, tileColumn))
            << what << ", tile " << tileRow << "," << tileColumn;
  };
  everyTile("numbers");
  // Rows outside the band do not count.
  depth[size_t(2) * kWidth + 1] = 1e9f;
  EXPECT_LT(TileFarthest(depth.data(), kWidth, band, 0, 0), 1e9f);
  // Nor do depths that are not numbers, wherever they lie in a vector.
  for (int32_t x : {0, 3, 4, 7, 9, 26}) depth[size_t(band.ymin + 9) * kWidth + size_t(x)] = NAN;
  everyTile("with NaN");
  std::fill(depth.begin(), depth.end(), NAN);
  EXPECT_EQ(TileFarthest(depth.data(), kWidth, band, 1, 1), -INFINITY);
}

namespace {

// A closed torus of rings x sides quads in the unit box.
void BuildTorus(Mesh& m, int rings, int sides) {
  const float pi = 3.14159265f;
  std::vector<Vec3> vertices;
  std::vector<Face> faces;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sides; ++j) {
      const float a = 2 * pi * float(i) / float(rings), b = 2 * pi * float(j) / float(sides);
      const float r = 0.7f + 0.28f * std::cos(b);
      vertices.push_back({r * std::cos(a), r * std::sin(a), 0.28f * std::sin(b)});
      const int32_t v00 = i * sides + j, v01 = i * sides + (j + 1) % sides;
      const int32_t v10 = ((i + 1) % rings) * sides + j, v11 = ((i + 1) % rings) * sides + (j + 1) % sides;
      faces.push_back({v00, v10, v11});
      faces.push_back({v00, v11, v01});
    }
  SetMesh(m, vertices, faces);
  SetNormalsFromGeometry(m);
}

// A wavy sheet and a second copy on the same positions turned the other way round (each face's
// corners reversed) with leaned normals: at every covered pixel a face that turns toward the
// viewer ties in depth with one that turns away, in another colour, and the face order alone
// settles the pixel.
void BuildReversedTwins(Mesh& m) {
  constexpr int kGrid = 40, kSide = kGrid + 1;
  std::vector<Vec3> vertices;
  for (int copy = 0; copy < 2; ++copy)
    for (int i = 0; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) {
        const float x = -0.9f + 1.8f * float(j) / kGrid, y = -0.9f + 1.8f * float(i) / kGrid;
        vertices.push_back({x, y, 0.2f * std::sin(3.0f * x) * std::cos(2.0f * y)});
      }
  std::vector<Face> faces;
  for (int copy = 0; copy < 2; ++copy)
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        const int32_t v00 = copy * kSide * kSide + i * kSide + j, v01 = v00 + 1;
        const int32_t v10 = v00 + kSide, v11 = v10 + 1;
        if (copy == 0) {
          faces.push_back({v00, v10, v11});
          faces.push_back({v00, v11, v01});
        } else {
          faces.push_back({v11, v10, v00});
          faces.push_back({v01, v11, v00});
        }
      }
  ShuffleFaces(faces, 99);
  SetMesh(m, vertices, faces);
  SetNormalsFromGeometry(m);
  for (size_t k = size_t(kSide * kSide); k < vertices.size(); ++k) {
    const Vec3 n = m.vertexNormals[k];
    m.vertexNormals[k] = Unit({n.x + 0.4f, n.y - 0.3f, -n.z});
  }
}

// One wavy sheet facing the viewer, and a reversed twin (on vertices of its own with leaned
// normals) of a few of its quads only: ties on a few rows of the view.
void BuildSheetWithATwinPatch(Mesh& m) {
  constexpr int kGrid = 40, kSide = kGrid + 1;
  std::vector<Vec3> vertices;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      const float x = -0.9f + 1.8f * float(j) / kGrid, y = -0.9f + 1.8f * float(i) / kGrid;
      vertices.push_back({x, y, 0.2f * std::sin(3.0f * x) * std::cos(2.0f * y)});
    }
  std::vector<Face> faces;
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j) {
      const int32_t v00 = i * kSide + j, v01 = v00 + 1, v10 = v00 + kSide, v11 = v10 + 1;
      faces.push_back({v00, v10, v11});
      faces.push_back({v00, v11, v01});
    }
  // Quads 19..21 of rows 19..20, their corners copied.
  const int32_t copies = int32_t(vertices.size());
  for (int i = 19; i <= 21; ++i)
    for (int j = 19; j <= 22; ++j) vertices.push_back(vertices[size_t(i * kSide + j)]);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) {
      const int32_t v00 = copies + i * 4 + j, v01 = v00 + 1, v10 = v00 + 4, v11 = v10 + 1;
      faces.insert(faces.begin() + 700, Face{v11, v10, v00});
      faces.push_back({v01, v11, v00});
    }
  SetMesh(m, vertices, faces);
  SetNormalsFromGeometry(m);
  for (size_t k = size_t(copies); k < vertices.size(); ++k) {
    const Vec3 n = m.vertexNormals[k];
    m.vertexNormals[k] = Unit({n.x + 0.4f, n.y - 0.3f, -n.z});
  }
}

struct FrameCase {
  const char* name;
  void (*build)(Mesh&);
  bool motionBlur;
  bool expectPassedOver;  // faces hidden whole behind the first set
  bool expectTies;        // ties between the sets that change pixels, in some mode and view
};

}  // namespace

TEST(SplitDrawingJobs, FramesMatchDrawingEveryFaceInOrder) {
  const FrameCase kCases[] = {
      {"torus", [](Mesh& m) { BuildTorus(m, 90, 60); }, false, true, false},
      {"reversed twins", BuildReversedTwins, false, false, true},
      {"a sheet with a reversed patch", BuildSheetWithATwinPatch, false, false, true},
      {"torus under motion blur", [](Mesh& m) { BuildTorus(m, 90, 60); }, true, true, false},
      {"reversed twins under motion blur", BuildReversedTwins, true, false, true},
  };
  int pausedFrames = 0, redrawnInPart = 0;
  for (const FrameCase& c : kCases) {
    int viewsWithTies = 0;
    for (int mode : {0, 2}) {
      Frame plain(320, 200), split(320, 200);
      for (Frame* f : {&plain, &split}) {
        c.build(f->wb.mesh);
        f->wb.menu[ItemMotionBlur] = c.motionBlur ? 0 : 1;
        f->wb.menu[ItemBackfaceCulling] = 1;  // off: back faces drawn
      }
      for (int view = 0; view < 3; ++view) {
        uint32_t deferred = 0, passedOver = 0, ties = 0, redrawn = 0;
        for (Frame* f : {&plain, &split}) {
          f->wb.viewState.angleX = uint32_t(20 + 40 * view);
          f->wb.viewState.angleY = uint32_t(30 + 25 * view);
          f->wb.viewState.zoom = float(70 + 20 * view);
          f->wb.view.splitPause = f == &plain ? 1000 : 0;
          f->Draw(mode);
        }
        for (int k = 0; k < split.wb.view.stripCount; ++k) {
          deferred += split.wb.view.stripDeferred[k];
          passedOver += split.wb.view.stripPassedOver[k];
          ties += split.wb.view.stripTies[k];
          redrawn += split.wb.view.stripRedrawnRows[k];
        }
        const std::string where = std::string(c.name) + ", mode " + std::to_string(mode) +
                                  ", view " + std::to_string(view);
        EXPECT_FALSE(plain.wb.view.splitStrips) << where;
        EXPECT_TRUE(split.wb.view.splitStrips) << where;
        EXPECT_TRUE(plain.View() == split.View()) << where;
        EXPECT_EQ(std::memcmp(plain.wb.view.depthBuffer.data(), split.wb.view.depthBuffer.data(),
                              plain.Pixels() * sizeof(float)),
                  0)
            << where;
        if (c.expectPassedOver) {
          EXPECT_GT(passedOver, 100u) << where;
        }
        // Only rows with ties are drawn again; ties over a quarter of the rows, or fewer than
        // half of the deferred faces passed over, pause the split drawing.
        EXPECT_EQ(redrawn > 0, ties > 0) << where;
        const bool paused = split.wb.view.splitPause > 0;
        EXPECT_EQ(paused, redrawn * 4 > 200 || passedOver * 2 < deferred) << where;
        pausedFrames += paused;
        redrawnInPart += ties > 0 && redrawn * 4 <= 200;
        viewsWithTies += ties > 0;
      }
    }
    EXPECT_EQ(viewsWithTies > 0, c.expectTies) << c.name;
  }
  EXPECT_GT(pausedFrames, 0);
  EXPECT_GT(redrawnInPart, 0);
}
