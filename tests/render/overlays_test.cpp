#include "render/overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "files/sound.h"
#include "render/frame_overlays.h"
#include "render/render_frame.h"
#include "render_fixture.h"
#include "shapes/bezier_objects.h"
#include "menu/frame_settings.h"

namespace {

// A black picture with a pick buffer, and ways to read what the overlays left in them.
struct Picture {
  int32_t width, height;
  std::vector<uint32_t> pixels;
  std::vector<int32_t> pick;
  explicit Picture(int32_t w = 64, int32_t h = 48)
      : width(w), height(h), pixels(size_t(w) * size_t(h), 0u), pick(size_t(w) * size_t(h), -1) {}
  OverlayTarget Target() { return {pixels.data(), pick.data(), width, height}; }
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  int32_t PickAt(int x, int y) const { return pick[size_t(y) * size_t(width) + size_t(x)]; }
  size_t Count(uint32_t colour) const { return size_t(std::count(pixels.begin(), pixels.end(), colour)); }
  // The bounding box of the pixels of `colour`: x0, y0, x1, y1 (inclusive), or all -1.
  std::array<int, 4> Box(uint32_t colour) const {
    std::array<int, 4> b{-1, -1, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y) == colour) {
          if (b[0] < 0 || x < b[0]) b[0] = x;
          if (b[1] < 0) b[1] = y;
          b[2] = std::max(b[2], x);
          b[3] = y;
        }
    return b;
  }
};

// A mesh whose view positions are given directly (the frame's transform is not involved).
Mesh ViewMesh(const std::vector<Vec3>& view, const std::vector<Face>& faces) {
  Mesh m;
  SetMesh(m, view, faces);
  std::copy(view.begin(), view.end(), m.viewVertices.begin());
  SetEdgesFromFaces(m);
  return m;
}

TEST(Marker, CoversSevenByEightPixelsAroundTheRoundedPointWithinItsLimits) {
  struct Case { float x, y; int32_t limitX, limitY; bool drawn; };
  const Case cases[] = {
      {7, 20, 40, 40, true},      {6, 20, 40, 40, false},    {6.5f, 20, 40, 40, false},  // 6.5 -> 6
      {6.6f, 20, 40, 40, true},   {20, 6, 40, 40, false},    {20, 7, 40, 40, true},
      {40, 20, 40, 40, true},     {41, 20, 40, 40, false},   {20, 40, 40, 40, true},
      {20, 41, 40, 40, false},    {NAN, 20, 40, 40, false},
      {62, 20, 100, 100, false},  // limits past the picture: the block would leave it
  };
  for (const Case& c : cases) {
    Picture p;
    DrawMarker(p.Target(), {c.x, c.y, 0}, kMarkerYellow, 9, c.limitX, c.limitY);
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(p.Count(kMarkerYellow), c.drawn ? 56u : 0u);
    EXPECT_EQ(size_t(std::count(p.pick.begin(), p.pick.end(), 9)), c.drawn ? 56u : 0u);
  }
  Picture p(16, 112);
  DrawMarker(p.Target(), {7, 100, 0}, kMarkerGreen, 3, 10, 104);
  EXPECT_EQ(p.Box(kMarkerGreen), (std::array{3, 96, 9, 103}));
  EXPECT_EQ(p.PickAt(3, 96), 3);
  EXPECT_EQ(p.PickAt(9, 103), 3);
  EXPECT_EQ(p.PickAt(10, 100), -1);
  EXPECT_EQ(p.PickAt(6, 104), -1);
}

TEST(EditMarkers, VertexFaceAndEdgeMarkersPickTheirElementAndOnlyVerticesAreCulled) {
  // Vertex 1 overlaps vertex 0 three columns to its right; vertex 2 faces away; vertex 3 sits
  // on the right limit (width - 6) and vertex 4 one past it.
  Mesh m = ViewMesh({{20, 20, 0}, {23, 20, 0}, {40, 30, 0}, {58, 30, 0}, {59, 40, 0}},
                    {{0, 2, 3}, {1, 2, 4}});
  for (Vec3& n : m.viewVertexNormals) n = {0, 0, -1};
  m.viewVertexNormals[2] = {0, 0, 1};
  m.viewVertexNormals[3] = {0, 0, -0.0f};  // the sign bit alone counts as facing the viewer
  struct Case { bool culling; std::vector<int> shown; };
  for (const Case& c : {Case{false, {0, 1, 2, 3}}, Case{true, {0, 1, 3}}}) {
    Picture p;
    DrawEditMarkers(p.Target(), m, EditMarkers::Vertex, c.culling);
    SCOPED_TRACE(c.culling);
    for (int k : {0, 1, 2, 3, 4}) {
      const Vec3 v = m.viewVertices[size_t(k)];
      const bool shown = std::find(c.shown.begin(), c.shown.end(), k) != c.shown.end();
      // The left column of each marker is its own even where vertex 1 overlaps vertex 0.
      EXPECT_EQ(p.PickAt(int(v.x) - 4, int(v.y)), shown ? k : -1) << k;
    }
    // Later markers win: the overlap of 0 and 1 (columns 19 to 22) picks vertex 1.
    EXPECT_EQ(p.PickAt(16, 20), 0);
    EXPECT_EQ(p.PickAt(19, 20), 1);
    EXPECT_EQ(p.At(19, 20), kMarkerYellow);
  }
  // Faces at their centroids, edges at their midpoints; with culling on all of them.
  Picture faces, edges;
  DrawEditMarkers(faces.Target(), m, EditMarkers::Face, true);
  EXPECT_EQ(faces.PickAt(35, 23), 0);  // centroid (39.33, 26.67): columns 35-41, rows 23-30
  EXPECT_EQ(faces.PickAt(43, 33), 1);  // centroid (40.67, 30): columns 37-43, rows 26-33
  EXPECT_EQ(faces.PickAt(39, 27), 1);  // the later face wins where they overlap
  // Edges 0-2, 2-3, 0-3, 1-2, 2-4, 1-4 with midpoints (30, 25), (49, 30), (39, 25), (32, 25)
  // (31.5 rounds to even), (50, 35) (49.5 likewise), (41, 30).
  DrawEditMarkers(edges.Target(), m, EditMarkers::Edge, true);
  struct Probe { int x, y, edge; };
  for (const Probe q : {Probe{26, 25, 0}, Probe{45, 26, 1}, Probe{35, 21, 2}, Probe{34, 28, 3},
                        Probe{52, 38, 4}, Probe{41, 30, 5}, Probe{29, 25, 3}})
    EXPECT_EQ(edges.PickAt(q.x, q.y), q.edge) << q.x << "," << q.y;
  Picture off;
  DrawEditMarkers(off.Target(), m, EditMarkers::Off, false);
  EXPECT_EQ(off.Count(0), off.pixels.size());
}

TEST(ChunkMarkers, ColourRuleAndChunkNumberAsPickAfterClearingThePickBuffer) {
  struct Case { int32_t chunk; uint32_t colour; };
  // (c + 100) * 1000001 rotated left by ((c + 100) rotated right by 4 in 16 bits) & 31.
  const Case cases[] = {{0, 0x7D785901}, {1, 0x8148E941}, {1000, 0x190AF4C4}, {65535, 0x09E7C8D2}};
  for (const Case& c : cases) EXPECT_EQ(ChunkMarkerColour(c.chunk), c.colour) << c.chunk;

  // Two triangles of chunk 0 and 1000 drawn over a pick buffer that still holds old values.
  Mesh m = ViewMesh({{10, 10, 0}, {20, 10, 0}, {15, 19, 0}, {40, 30, 0}, {50, 30, 0}, {45, 39, 0}},
                    {{0, 1, 2}, {3, 4, 5}});
  m.chunkOfFace[0] = 0;
  m.chunkOfFace[1] = 1000;
  Picture p;
  std::fill(p.pick.begin(), p.pick.end(), 7);
  DrawChunkMarkers(p.Target(), m);
  EXPECT_EQ(p.At(15, 13), 0x7D785901u);
  EXPECT_EQ(p.PickAt(15, 13), 0);
  EXPECT_EQ(p.At(45, 33), 0x190AF4C4u);
  EXPECT_EQ(p.PickAt(45, 33), 1000);
  EXPECT_EQ(p.PickAt(2, 2), -1);
  EXPECT_EQ(size_t(std::count(p.pick.begin(), p.pick.end(), -1)), p.pick.size() - 112);
  // Chunk markers reach closer to the edges than edit markers: limits width - 4, height - 4.
  Mesh edge = ViewMesh({{60, 44, 0}, {60, 44, 0}, {60, 44, 0}}, {{0, 1, 2}});
  Picture q;
  DrawChunkMarkers(q.Target(), edge);
  EXPECT_EQ(q.PickAt(62, 47), 0);
  EXPECT_EQ(q.Count(ChunkMarkerColour(0)), 56u);
}

TEST(NormalOverlay, ThirtyPixelsForANormalInTheViewPlaneWhateverTheZoom) {
  // A triangle in the plane x = 0: its face and vertex normals lie along the view's x axis.
  struct Case { float zoom; NormalVectors kind; };
  for (const Case c : {Case{60, NormalVectors::Vertices}, Case{150, NormalVectors::Vertices},
                       Case{60, NormalVectors::Triangles}, Case{150, NormalVectors::Triangles}}) {
    Workbench wb;
    SizeView(wb, 400, 400);
    wb.viewState.zoom = c.zoom;
    SetMesh(wb.mesh, {{0, -0.5f, -0.5f}, {0, 0.5f, -0.5f}, {0, 0, 0.5f}}, {{0, 1, 2}});
    SetNormalsFromGeometry(wb.mesh);
    SetEdgesFromFaces(wb.mesh);
    wb.menu[ItemDisplayingModel] = 14;  // nodes: only white dots besides the overlays
    wb.menu[ItemRunStop] = 0;
    wb.menu[ItemDrawNormalVectors] = uint8_t(c.kind);
    RenderFrame(FrameStateOf(wb));
    SCOPED_TRACE(testing::Message() << c.zoom << " " << int(c.kind));
    const size_t lines = c.kind == NormalVectors::Vertices ? 3 : 1;
    EXPECT_EQ(size_t(std::count(wb.view.viewBuffer.begin(), wb.view.viewBuffer.begin() + 400 * 400,
                                kMarkerBlue)),
              30 * lines);
    // The vertex normals start at the vertices, which move with the zoom.
    if (c.kind == NormalVectors::Vertices) {
      const Vec3 v = wb.mesh.viewVertices[0];
      const size_t row = size_t(std::lrint(v.y)) * 400;
      EXPECT_EQ(wb.view.viewBuffer[row + size_t(std::lrint(v.x))], kMarkerBlue);
      EXPECT_EQ(wb.view.viewBuffer[row + size_t(std::lrint(v.x)) + 29], kMarkerBlue);
    }
  }
}

TEST(MarkedEdges, BorderAndCollidedEdgesFollowTheirItemsAndTheDeleteFrontFacesValue) {
  struct Case { uint8_t valence, markIntersected, chunkOperation; bool hasCollided; bool border, collided; };
  const Case cases[] = {
      {0, 0, 0, true, false, false}, {1, 0, 0, true, true, false},
      {0, 1, 0, true, false, true},  {0, 0, 9, true, false, true},  // the last chunk operation
      {0, 0, 8, true, false, false}, {0, 1, 9, false, false, false},  // no collided marks
      {1, 1, 0, true, true, true},
  };
  for (const Case& c : cases) {
    Workbench wb;
    SizeView(wb, 200, 200);
    SetMesh(wb.mesh, {{-0.8f, -0.8f, 0}, {0.8f, -0.8f, 0}, {0.8f, 0.8f, 0}, {-0.8f, 0.8f, 0}},
            {{0, 1, 2}, {0, 2, 3}});
    SetNormalsFromGeometry(wb.mesh);
    SetEdgesFromFaces(wb.mesh);  // edges 0-1, 1-2, 0-2, 2-3, 0-3
    SetBit(wb.mesh.borderEdgeBits, 0);             // 0-1: the top row
    wb.mesh.collidedEdgeBits.assign(1, 0);
    SetBit(wb.mesh.collidedEdgeBits, 3);           // 2-3: the bottom row
    wb.mesh.hasCollidedEdgeBits = c.hasCollided;
    wb.menu[ItemDisplayingModel] = 14;
    wb.menu[ItemDrawValenceEdges] = c.valence;
    wb.menu[ItemMarkIntersectedEdges] = c.markIntersected;
    wb.menu[ItemChunkOrTriangle] = c.chunkOperation;
    RenderFrame(FrameStateOf(wb));
    const Vec3 top = wb.mesh.viewVertices[0], bottom = wb.mesh.viewVertices[2];
    auto green = [&](float y) {
      return wb.view.viewBuffer[size_t(std::lrint(y)) * 200 + 100] == kMarkerGreen;
    };
    SCOPED_TRACE(testing::Message() << int(c.valence) << int(c.markIntersected) << int(c.chunkOperation));
    EXPECT_EQ(green(top.y), c.border);
    EXPECT_EQ(green(bottom.y), c.collided);
    EXPECT_FALSE(green(100));  // the diagonal 0-2 is never marked
  }
}

TEST(PickBuffer, ControlNetAndChunkOverlaysClearItAndEditMarkersComeLast) {
  Workbench wb;
  SizeView(wb, 200, 200);
  SetMesh(wb.mesh, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}}, {{0, 1, 2}});
  SetNormalsFromGeometry(wb.mesh);
  SetEdgesFromFaces(wb.mesh);
  wb.menu[ItemDisplayingModel] = 14;
  const size_t n = 200 * 200;
  auto unchanged = [&] { return size_t(std::count(wb.view.pickBuffer.begin(), wb.view.pickBuffer.begin() + n, 5)); };
  // No overlay that picks: what was in the pick buffer stays (the frame step clears it).
  std::fill_n(wb.view.pickBuffer.begin(), n, 5);
  RenderFrame(FrameStateOf(wb));
  EXPECT_EQ(unchanged(), n);
  // The deformation lattice clears it before its markers (none here: no lattice data).
  wb.menu[ItemChooseDeformation] = 1;
  RenderFrame(FrameStateOf(wb));
  EXPECT_EQ(unchanged(), 0u);
  EXPECT_EQ(size_t(std::count(wb.view.pickBuffer.begin(), wb.view.pickBuffer.begin() + n, -1)), n);
  // "show chunks" clears it and marks the one face with chunk 0; the face markers of "edit
  // mesh" are drawn after the frame and win where they overlap.
  wb.menu[ItemChooseDeformation] = 0;
  wb.menu[ItemShowChunks] = 1;
  std::fill_n(wb.view.pickBuffer.begin(), n, 5);
  RenderFrame(FrameStateOf(wb));
  EXPECT_EQ(unchanged(), 0u);
  EXPECT_EQ(size_t(std::count(wb.view.pickBuffer.begin(), wb.view.pickBuffer.begin() + n, 0)), 56u);
  wb.mesh.chunkOfFace[0] = 3;
  RenderFrame(FrameStateOf(wb));
  wb.menu[ItemEditMesh] = 2;
  const Vec3 c = (wb.mesh.viewVertices[0] + wb.mesh.viewVertices[1] + wb.mesh.viewVertices[2]) * (1.0f / 3);
  const size_t centre = size_t(std::lrint(c.y)) * 200 + size_t(std::lrint(c.x));
  EXPECT_EQ(wb.view.pickBuffer[centre], 3);
  EXPECT_EQ(wb.view.viewBuffer[centre], ChunkMarkerColour(3));
  DrawFrameEditMarkers(FrameStateOf(wb));
  EXPECT_EQ(wb.view.pickBuffer[centre], 0);
  EXPECT_EQ(wb.view.viewBuffer[centre], kMarkerYellow);
}

TEST(InsideVertexMarkers, ThreeByThreeBlocksOnClearMarksInsideTheBorder) {
  Mesh m = ViewMesh({{10, 10, 0}, {20, 10, 0}, {3, 20, 0}, {30, 43, 0}, {30, 44, 0}, {40, 20, 0}},
                    {{0, 1, 5}});
  Picture none;
  DrawInsideVertexMarkers(none.Target(), m);  // no marks yet: nothing
  EXPECT_EQ(none.Count(0), none.pixels.size());
  m.hasInsideVertexBits = true;
  m.insideVertexBits.assign(1, 0);
  SetBit(m.insideVertexBits, 1);  // vertex 1 was seen from outside
  Picture p;
  DrawInsideVertexMarkers(p.Target(), m);
  constexpr uint32_t kInside = 0x000FFFFF;
  EXPECT_EQ(p.Box(kInside)[0], 9);
  EXPECT_EQ(p.At(10, 10), kInside);
  EXPECT_EQ(p.At(20, 10), 0u);   // set mark
  EXPECT_EQ(p.At(3, 20), 0u);    // x < 4
  EXPECT_EQ(p.At(30, 43), kInside);  // y = height - 5
  EXPECT_EQ(p.At(30, 45), 0u);   // vertex 4 at y = height - 4 is left out
  EXPECT_EQ(p.Count(kInside), 3u * 9u);
  EXPECT_EQ(std::count(p.pick.begin(), p.pick.end(), -1), ptrdiff_t(p.pick.size()));
}

TEST(ControlOverlays, NetsPolygonsAndTheirMarkers) {
  // A 4 x 4 grid of points 10 pixels apart, listed in reverse so that indices matter.
  std::vector<Vec3> points(17);
  std::vector<uint16_t> net(16);
  for (int k = 0; k < 16; ++k) {
    points[size_t(16 - k)] = {float(10 + 10 * (k % 4)), float(10 + 10 * (k / 4)), 0};
    net[size_t(k)] = uint16_t(16 - k);
  }
  Picture p;
  DrawControlNet(p.Target(), net, points);
  // Grid lines: rows 10..40 and columns 10..40 are green between the points, the cells are not.
  EXPECT_EQ(p.At(25, 10), kMarkerGreen);
  EXPECT_EQ(p.At(10, 25), kMarkerGreen);
  EXPECT_EQ(p.At(35, 40), kMarkerGreen);
  EXPECT_EQ(p.At(40, 35), kMarkerGreen);
  EXPECT_EQ(p.At(25, 25), 0u);
  // Rows of 30 pixels (a line stops before its far end), columns of 31, 12 pixels shared.
  EXPECT_EQ(p.Count(kMarkerGreen), 4u * 30u + 4u * 31u - 12u);
  // An index past the points draws none of its lines.
  net[5] = 99;
  Picture q;
  DrawControlNet(q.Target(), net, points);
  EXPECT_EQ(q.At(20, 20), 0u);
  EXPECT_EQ(q.At(35, 40), kMarkerGreen);

  // Point markers: pick values 0 to n - 1 for the first n points; point 0, at (0, 0), lies
  // outside the limits.
  Picture m(80, 60);
  DrawPointMarkers(m.Target(), points, 3);
  EXPECT_EQ(m.PickAt(40, 40), 1);
  EXPECT_EQ(m.PickAt(30, 40), 2);
  EXPECT_EQ(m.PickAt(20, 40), -1);
  EXPECT_EQ(m.Count(kMarkerYellow), 2u * 56u);
  // The spline polygon: 6 lines (two segments) through 7 points, then markers on all of them.
  const std::vector<Vec3> spline = {{10, 10, 0}, {30, 10, 0}, {30, 30, 0}, {50, 30, 0},
                                    {50, 50, 0}, {70, 50, 0}, {70, 20, 0}, {10, 50, 0}};
  Picture s(80, 60);
  DrawSplinePolygon(s.Target(), spline, 6);
  EXPECT_EQ(s.At(20, 10), kMarkerGreen);
  EXPECT_EQ(s.At(70, 35), kMarkerGreen);
  EXPECT_EQ(s.At(40, 35), 0u);  // no line to the eighth point
  EXPECT_EQ(s.PickAt(30, 30), 2);
  EXPECT_EQ(s.PickAt(70, 20), 6);
  EXPECT_EQ(s.At(70, 20), kMarkerYellow);
}

TEST(ViewOverlays, SketchedAreasSelectionMaskAndOctalTree) {
  Mesh m = ViewMesh({{10, 10, 0}, {20, 10, 0}, {0, 20, 0}, {61, 20, 0}}, {{0, 1, 3}});
  const std::vector<int32_t> first = {3, 0, 2, 3}, second = {1, 1}, stopped = {2, -1, 1},
                             missing = {-1, 0};
  Picture p;
  p.pixels[size_t(11) * 64 + 21] = 0x00000F00;
  DrawSketchedAreas(p.Target(), m, first, second);
  EXPECT_EQ(p.At(10, 10), kMarkerBlue);
  EXPECT_EQ(p.At(13, 12), kMarkerBlue);
  EXPECT_EQ(p.At(14, 10), 0u);
  EXPECT_EQ(p.Count(kMarkerBlue), 12u);  // x = 0 and x = 61 lie outside 1..width - 4
  EXPECT_EQ(p.At(21, 11), kMarkerRed | 0x00000F00u);  // ORed over what is there
  Picture same, ended;
  DrawSketchedAreas(same.Target(), m, first, first);
  EXPECT_EQ(same.Count(kMarkerRed), 0u);
  DrawSketchedAreas(ended.Target(), m, stopped, missing);
  EXPECT_EQ(ended.Count(0), ended.pixels.size());

  Picture mask;
  std::vector<uint8_t> bits(64 * 48 / 8, 0);
  bits[0] = 0x81;          // pixels 0 and 7
  bits[64 / 8 * 2] = 0x02;  // pixel (1, 2)
  mask.pixels[1 + 2 * 64] = 0x00FF0000;
  DrawSelectionMask(mask.Target(), bits);
  EXPECT_EQ(mask.At(0, 0), 0x0000FFFFu);
  EXPECT_EQ(mask.At(7, 0), 0x0000FFFFu);
  EXPECT_EQ(mask.At(1, 2), 0x00FFFFFFu);
  EXPECT_EQ(mask.Count(0), mask.pixels.size() - 3);

  // The octal tree. The view scales x by 10 and y by 20 and moves z to the right by 50 per
  // unit, so that every corner point gets a block of its own: with the centre at (70, 30) the
  // point of cell (i, j, k) lands at x = 10 + 5i + 25k, y = 10 + 10j.
  Picture tree(120, 60);
  const Mat3 rotation = {10, 0, 0, 0, 20, 0, 50, 0, 0};
  std::vector<int32_t> counts(65, 0);
  counts[1 + 1] = 3;   // cell (1, 0, 0) at (15, 10)
  counts[1 + 6] = 24;  // cell (2, 1, 0) at (20, 20): only the unshown byte 3 is set
  tree.pixels[size_t(11) * 120 + 16] = 0x00000005;
  DrawOctalTree(tree.Target(), rotation, 70, 30, counts);
  EXPECT_EQ(tree.At(15, 10), 0xFFFFFFF8u);
  EXPECT_EQ(tree.At(16, 11), 0xFFFFFFFDu);  // ORed over what is there
  EXPECT_EQ(tree.At(20, 20), 0xFF000000u);
  EXPECT_EQ(tree.At(10, 10), kMarkerWhite);  // an empty cell
  EXPECT_EQ(tree.At(13, 17), kMarkerWhite);  // blocks are 4 wide and 8 high
  EXPECT_EQ(tree.At(14, 10), 0u);
  EXPECT_EQ(tree.At(100, 40), kMarkerWhite);  // cell (3, 3, 3)
  EXPECT_EQ(tree.At(69, 30), kMarkerWhite);  // the centre block, from column 68
  EXPECT_EQ(tree.At(69, 38), 0u);
  // Without counts every cell shows as empty.
  Picture bare(120, 60);
  DrawOctalTree(bare.Target(), rotation, 70, 30, {});
  EXPECT_EQ(bare.At(15, 10), kMarkerWhite);
  EXPECT_EQ(bare.Count(kMarkerWhite), 64u * 32u + 32u - 24u);  // the centre block meets two cells
}

TEST(WaveOverlay, SamplesScaleAroundTheirMiddleAndAWaveAboutZeroStaysInTheView) {
  // Samples 100, 300, 200: m = 200, h = 20, (3 h) div 4 = 15: y = (s - 200) / 200 * 15 + 20.
  Picture p(64, 40);
  const std::vector<int16_t> samples = {100, 300, 200};
  DrawWave(p.Target(), samples.data(), samples.data() + samples.size());
  EXPECT_EQ(p.At(0, 12), kMarkerWhite);  // 12.5 rounds to even: the line from (0, 12) down
  EXPECT_EQ(p.At(0, 11), 0u);
  EXPECT_EQ(p.At(1, 28), kMarkerWhite);  // 27.5 rounds to 28
  EXPECT_EQ(p.At(1, 29), 0u);
  EXPECT_GT(p.Count(kMarkerWhite), 10u);
  EXPECT_EQ(p.Count(kMarkerWhite) + p.Count(0), p.pixels.size());
  // Symmetric about zero: scaled by the half range, so -1000..1000 spans 20 +- 15 rows.
  Picture q(64, 40);
  const std::vector<int16_t> symmetric = {-1000, 1000, -1000};
  DrawWave(q.Target(), symmetric.data(), symmetric.data() + symmetric.size());
  EXPECT_EQ(q.Box(kMarkerWhite), (std::array{0, 5, 2, 35}));
  // A constant wave lies on the middle row; an empty one draws nothing.
  Picture flat(64, 40);
  const std::vector<int16_t> zeros(100, 0);
  DrawWave(flat.Target(), zeros.data(), zeros.data() + zeros.size());
  // Samples past the right edge only give runs that leave the view: the last pixel drawn is
  // the start of the line from sample 62 to 63.
  EXPECT_EQ(flat.Box(kMarkerWhite), (std::array{0, 20, 62, 20}));
  DrawWave(flat.Target(), zeros.data(), zeros.data());
  EXPECT_EQ(flat.Count(kMarkerWhite), 63u);
}

}  // namespace

namespace {

// The frame's own data sources: a Bezier object's nets and control points while "edit Bezier
// object" is on, the spline editor's polygon, and the wave of "draw wave".
TEST(FrameOverlays, BezierNetsSplinePolygonAndWaveComeFromTheirObjects) {
  Workbench wb;
  SizeView(wb, 400, 400);
  wb.viewState.zoom = 100;
  UnpackBezierTables(wb.bezier);
  wb.menu[ItemSelectBezierObject] = BezierBox;
  SetUpBezierObject(wb.bezier, BezierBox, wb.mesh);
  const size_t n = 400 * 400;
  auto picks = [&] {
    std::vector<int32_t> seen;
    for (size_t i = 0; i < n; ++i)
      if (wb.view.pickBuffer[i] >= 0) seen.push_back(wb.view.pickBuffer[i]);
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    return seen;
  };
  ClearPickBuffer(ViewOverlayTarget(FrameStateOf(wb)));
  RenderFrame(FrameStateOf(wb));
  EXPECT_TRUE(picks().empty());  // "edit Bezier object" off: no control points to pick
  wb.menu[ItemEditBezierObject] = 1;
  RenderFrame(FrameStateOf(wb));
  const std::vector<int32_t> seen = picks();
  ASSERT_FALSE(seen.empty());
  EXPECT_LT(seen.back(), 56);  // the box's control points, numbered from 0
  // The last point's marker lies on top of all others.
  const Vec3 last = wb.bezier.screenPoints[55];
  EXPECT_EQ(wb.view.pickBuffer[size_t(std::lrint(last.y)) * 400 + size_t(std::lrint(last.x))], 55);
  EXPECT_GT(std::count(wb.view.viewBuffer.begin(), wb.view.viewBuffer.begin() + ptrdiff_t(n), kMarkerGreen), 100);

  // The spline editor's picture: its polygon and markers at the screen copy of the list.
  Workbench spline;
  SizeView(spline, 400, 400);
  spline.spline.screenList = {{100, 100, 0}, {200, 100, 0}, {200, 200, 0}, {300, 200, 0}};
  spline.spline.polygonLines = 3;
  DrawSplineEditorPicture(FrameStateOf(spline));
  EXPECT_EQ(spline.view.viewBuffer[100 * 400 + 150], kMarkerGreen);
  EXPECT_EQ(spline.view.pickBuffer[200 * 400 + 300], 3);

  // The wave picture from the WAV image of "draw wave": one sample per drawn column.
  Workbench wave;
  SizeView(wave, 240, 120);
  std::vector<uint32_t> picture(240 * 120, 0);
  for (int x = 0; x < 240; ++x) picture[size_t(x % 60 + 30) * 240 + size_t(x)] = 0x00FFFFFF;
  wave.currentWave = BuildWavImage({picture.data(), 240, 120}, kWaveExponentPicture, {});
  DrawWavePicture(FrameStateOf(wave));
  EXPECT_GT(std::count(wave.view.viewBuffer.begin(), wave.view.viewBuffer.begin() + 240 * 120, kMarkerWhite), 200);
}

}  // namespace
