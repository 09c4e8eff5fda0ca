/*
 * Runs the commands that find, mark, smooth, split or remove hidden and intersecting geometry,
 * through the same dispatch a menu click uses, and checks the mesh, the marks and the status text.
 * Each test installs a small solid into a fresh workbench, since the commands change the mesh in
 * place and later steps build on earlier ones. Marks are shared state: the marking items set them,
 * some removals need them, and a removal that changes the vertices drops them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/dispatch.h"
#include "menu/status.h"
#include "menu/subsystem_calls.h"
#include "menu/text.h"
#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"
#include "render/view_transform.h"
#include "render/layout.h"
#include "../mesh/solid_fixtures.h"
#include "menu_fixture.h"

namespace {

// Runs the item's command as a click or a value choice does.
void RunItem(Workbench& wb, int item, int value = kActionState) {
  // With the default value the menu state stays as it is, which suits items that are plain
  // actions. The selection is set without the popup flag, because Dispatch would otherwise keep
  // waiting for a value.
  if (value != kActionState) wb.menu[item] = uint8_t(value);
  wb.menuUi.selection = uint16_t(item);
  Dispatch(wb);
}

bool StatusShows(const Workbench& wb, const char* text) {
  // Draws the expected text into a blank bar and compares every pixel, so text, position, colour
  // and font metrics must all match, and leftovers of an earlier message fail the check.
  std::vector<uint32_t> expected(size_t(kStatusBarWidth) * kStatusBarHeight, 0);
  DrawText(expected.data(), kStatusBarWidth, kStatusBarHeight, 1, 1, text, kTextWhite,
           wb.menuUi.metrics);
  return wb.statusBar == expected;
}

// The recompute derives normals, edges and chunks from the bare vertices and faces; the commands
// rely on them.
void Install(Workbench& wb, const MeshBuilder& b) {
  wb.mesh = b.Build();
  recomputeMesh(wb.mesh, kTagFirs);
}

// Two boxes of 8 vertices and 12 faces with no vertex in common: the outer one has vertices 0 to
// 7, the inner one 8 to 15.
MeshBuilder BoxInBox() {
  MeshBuilder b;
  b.Box({-1, -1, -1}, {1, 1, 1});
  b.Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
  return b;
}

// Copies just the first faceCount entries, as the mesh's vector may hold more than the faces in
// use.
std::vector<Face> Faces(const Mesh& m) { return {m.faces.begin(), m.faces.begin() + m.faceCount}; }
bool Same(const std::vector<Face>& x, const std::vector<Face>& y) {
  // The size check has to come first: std::equal takes its length from x alone and would read past
  // a shorter y.
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](Face p, Face q) {
           return p.a == q.a && p.b == q.b && p.c == q.c;
         });
}

}  // namespace

TEST(InsideCommands, RemoveInsideFacesAndSayWhenThereAreNone) {
  auto wb = MenuWorkbench();
  wb->cpuCount = 2;
  wb->commandSettings.visibilityRaster = 64;
  Install(*wb, BoxInBox());
  RunItem(*wb, ItemRemoveInsideFaces);
  EXPECT_EQ(wb->mesh.faceCount, 12);
  EXPECT_EQ(wb->mesh.vertexCount, 8);
  EXPECT_TRUE(StatusShows(*wb, "Removed 12 inside faces"));
  EXPECT_EQ(wb->menuUi.selection, 0);
  const std::vector<Face> before = Faces(wb->mesh);
  // The second run works on the outer box alone, so it must find nothing and leave every face and
  // its order untouched.
  RunItem(*wb, ItemRemoveInsideFaces);
  EXPECT_TRUE(Same(Faces(wb->mesh), before));
  EXPECT_TRUE(StatusShows(*wb, "No hidden faces found."));
}

TEST(InsideCommands, MarksFeedTheRemovalsAndGoWithThem) {
  auto wb = MenuWorkbench();
  wb->cpuCount = 2;
  wb->commandSettings.visibilityRaster = 64;
  Install(*wb, BoxInBox());
  // Without marks the removals only say what they need.
  RunItem(*wb, ItemRemoveAllInner);
  EXPECT_EQ(wb->mesh.faceCount, 24);
  EXPECT_TRUE(StatusShows(*wb, "Needs \"mark inside vertices\" on."));
  RunItem(*wb, ItemRemoveInsideWithoutIntersected);
  EXPECT_EQ(wb->mesh.faceCount, 24);

  // This removal needs both kinds of marks, and switching on the second must not drop the first.
  RunItem(*wb, ItemMarkInsideVertices, 1);
  ASSERT_TRUE(wb->mesh.hasInsideVertexBits);
  EXPECT_EQ(wb->mesh.insideVertexCount, 8);
  RunItem(*wb, ItemMarkIntersectedEdges, 1);
  ASSERT_TRUE(wb->mesh.hasCollidedEdgeBits);
  EXPECT_EQ(wb->mesh.collidedEdgeCount, 0);
  // No edge of the inner box is collided, so every face around its corners goes.
  RunItem(*wb, ItemRemoveInsideWithoutIntersected);
  EXPECT_EQ(wb->mesh.faceCount, 12);
  EXPECT_TRUE(StatusShows(*wb, "Removed 12 faces around inside vertices"));
  EXPECT_FALSE(wb->mesh.hasInsideVertexBits);  // the marks described the old vertices
  EXPECT_EQ(wb->menu[ItemMarkInsideVertices], 0);

  // The removal above used up the inner box and its marks, so the other removal starts from a
  // fresh object.
  Install(*wb, BoxInBox());
  RunItem(*wb, ItemMarkInsideVertices, 1);
  RunItem(*wb, ItemRemoveAllInner);
  EXPECT_EQ(wb->mesh.faceCount, 12);
  EXPECT_EQ(wb->mesh.vertexCount, 8);
  EXPECT_TRUE(StatusShows(*wb, "Removed 12 inner faces"));
  EXPECT_FALSE(wb->mesh.hasInsideVertexBits);

  // Switching the marking items off drops the marks.
  RunItem(*wb, ItemMarkInsideVertices, 1);
  RunItem(*wb, ItemMarkInsideVertices, 0);
  EXPECT_FALSE(wb->mesh.hasInsideVertexBits);
}

TEST(InsideCommands, CollidedEdgesMarkedSmoothedAndSplit) {
  auto wb = MenuWorkbench();
  wb->cpuCount = 2;
  wb->commandSettings.visibilityRaster = 64;
  const MeshBuilder b = EdgeThroughTriangle();
  Install(*wb, b);
  RunItem(*wb, ItemMarkIntersectedEdges, 1);
  EXPECT_EQ(wb->mesh.collidedEdgeCount, 1);
  RunItem(*wb, ItemMarkIntersectedEdges, 0);
  EXPECT_FALSE(wb->mesh.hasCollidedEdgeBits);

  // The marks were just switched off, so this command has to find the crossing without them.
  RunItem(*wb, ItemTesselateEdgeTriangle);
  EXPECT_EQ(wb->mesh.faceCount, 4);
  EXPECT_TRUE(StatusShows(*wb, "Split 1 face where edges cross them"));
  EXPECT_EQ(wb->mesh.vertexCount, 6);
  EXPECT_TRUE(IndicesInRange(wb->mesh));

  for (int item : {ItemSmoothInsideEdges, ItemSmoothInsideEdges2}) {
    // Smoothing moves vertices, so each variant gets the untouched object again.
    Install(*wb, b);
    const std::vector<Vec3> before(wb->mesh.vertices.begin(), wb->mesh.vertices.begin() + 5);
    RunItem(*wb, item);
    int moved = 0;
    for (int v = 0; v < 5; ++v)
      moved += before[size_t(v)].z != wb->mesh.vertices[size_t(v)].z;
    EXPECT_GT(moved, 0) << item;
    // rfind with position 0 can match at the start only, which makes this a prefix test; the
    // number of moved vertices is left open.
    EXPECT_EQ(wb->menuUi.resultText.rfind("Moved ", 0), 0u) << wb->menuUi.resultText;
  }

  // Two triangles that cross nowhere: each command says so and leaves the object alone.
  MeshBuilder apart;
  // Parallel triangles at z = 0 and z = 1, so no edge of one can reach the other.
  apart.Triangle(apart.Vertex({0, 0, 0}), apart.Vertex({1, 0, 0}), apart.Vertex({0, 1, 0}));
  apart.Triangle(apart.Vertex({0, 0, 1}), apart.Vertex({1, 0, 1}), apart.Vertex({0, 1, 1}));
  for (int item : {ItemSmoothInsideEdges, ItemSmoothInsideEdges2, ItemTesselateEdgeTriangle}) {
    Install(*wb, apart);
    const std::vector<Vec3> before(wb->mesh.vertices.begin(), wb->mesh.vertices.begin() + 6);
    RunItem(*wb, item);
    EXPECT_TRUE(StatusShows(*wb, "No edge runs through a face.")) << item;
    EXPECT_EQ(wb->mesh.faceCount, 2);
    for (int v = 0; v < 6; ++v) EXPECT_EQ(wb->mesh.vertices[size_t(v)].x, before[size_t(v)].x);
  }
}

TEST(InsideCommands, RemoveCracksClosesAJunctionOrSaysThereIsNone) {
  auto wb = MenuWorkbench();
  Install(*wb, TJunction());
  RunItem(*wb, ItemRemoveCracks);
  EXPECT_EQ(wb->mesh.faceCount, 4);
  EXPECT_TRUE(StatusShows(*wb, "Closed cracks with 2 new faces")) << wb->menuUi.resultText;
  // Running it again shows that the new faces leave no crack of their own behind.
  RunItem(*wb, ItemRemoveCracks);
  EXPECT_EQ(wb->mesh.faceCount, 4);
  EXPECT_TRUE(StatusShows(*wb, "No cracks found."));
  ShowDisplayModeText(*wb);  // the next frame leaves the text in place
  EXPECT_TRUE(StatusShows(*wb, "No cracks found."));
}

TEST(InsideCommands, ChunkOperationsMarkAndDeleteWhatTheChunkHides) {
  auto wb = MenuWorkbench();
  wb->cpuCount = 2;
  wb->commandSettings.visibilityRaster = 64;
  MeshBuilder b = BoxInBox();
  b.Triangle(8, 0, 1);  // hangs the inner box on the outer one: a single chunk
  Install(*wb, b);
  // Chunks are joined through shared vertices. Without the linking triangle the inner box would be
  // a chunk of its own and chunk 0 would hide nothing.
  ASSERT_EQ(wb->mesh.chunkCount, 1);
  constexpr int kMarkInside = 8, kDeleteFront = 9;
  // The return of the face count to 25 here, and not 13, shows that deleting depends on the
  // marking step below.
  ChunkOperation(*wb, 0, kDeleteFront);  // no marks yet: nothing at all
  EXPECT_EQ(wb->mesh.faceCount, 25);
  ChunkOperation(*wb, 3, kMarkInside);
  EXPECT_FALSE(wb->mesh.hasInsideVertexBits);
  EXPECT_TRUE(StatusShows(*wb, "No such chunk."));

  ChunkOperation(*wb, 0, kMarkInside);
  ASSERT_TRUE(wb->mesh.hasInsideVertexBits);
  EXPECT_EQ(wb->mesh.insideVertexCount, 8);
  EXPECT_EQ(wb->mesh.faceCount, 25);
  ChunkOperation(*wb, 0, kDeleteFront);
  // 25 faces less the 12 of the inner box leaves the outer box and the linking triangle, which has
  // two corners outside. That triangle still uses vertex 8, so 9 vertices remain.
  EXPECT_EQ(wb->mesh.faceCount, 13);
  EXPECT_TRUE(StatusShows(*wb, "Removed 12 inner faces of the chunk")) << wb->menuUi.resultText;
  EXPECT_EQ(wb->mesh.vertexCount, 9);
  EXPECT_FALSE(wb->mesh.hasInsideVertexBits);
  EXPECT_TRUE(IndicesInRange(wb->mesh));
}

TEST(InsideCommands, ADragOverProtrudingPartsSelectsTheChain) {
  auto wb = MenuWorkbench();
  wb->cpuCount = 2;
  wb->commandSettings.visibilityRaster = 64;
  AllocateViewBuffers(wb->view, wb->layout);
  wb->layout.viewCentreX = wb->layout.viewWidth / 2;
  wb->layout.viewCentreY = wb->layout.viewHeight / 2;
  wb->viewState.zoom = 200;
  BuildViewRotation(wb->viewState);
  Install(*wb, ChainOfBoxes());  // recomputed, A spans x from -1 to -0.6
  // The order matters: the rotation built above turns the model into view positions, and these are
  // then moved to the screen centre, where the drag is tested against them.
  TransformVertices(wb->mesh, wb->viewState, false);
  PlaceOnScreen(wb->mesh, wb->layout.viewCentreX, wb->layout.viewCentreY);
  wb->menu[ItemChoosePartToEdit] = 7;  // "protuding parts"
  InteractionState& in = wb->interaction;
  const int16_t y = int16_t(wb->layout.viewCentreY);
  // At zoom 200, A covers the screen from 200 to 120 pixels left of the centre. The drag runs from
  // 260 to 160 left, so it starts outside the object and ends within A.
  in.sketchStart[0] = int16_t(wb->layout.viewCentreX - 260), in.sketchStart[1] = y;
  in.sketchEnd[0] = int16_t(wb->layout.viewCentreX - 160), in.sketchEnd[1] = y;
  FinishSketch(*wb);
  // The chunks were regrouped for the selection; A, B and C with eight vertices each.
  EXPECT_EQ(wb->mesh.chunks[1].vertexCount, 8);
  // The first entry is the number of vertices and the vertex indices follow, so 24 vertices take
  // 25 entries. The list of positions has no such leading count.
  const std::vector<int32_t>& listA = in.sketchedAreas[0];
  ASSERT_EQ(listA.size(), 25u);
  EXPECT_EQ(listA[0], 24);
  for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(listA[size_t(i) + 1], i);
  ASSERT_EQ(in.listAPositions.size(), 24u);
  EXPECT_EQ(in.listAPositions[23].x, wb->mesh.vertices[23].x);
}
