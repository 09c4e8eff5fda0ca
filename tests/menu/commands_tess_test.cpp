// The tessellation, displacement, series, crop, octree and optimisation items and their chunk
// operations, run the way a click runs them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../mesh/mesh_fixtures.h"
#include "menu/dispatch.h"
#include "menu/menu_states.h"
#include "menu/status.h"
#include "mesh/tessellate_ops.h"
#include "menu_fixture.h"

namespace {

void RunItem(Workbench& wb, int item) {
  wb.menuUi.selection = uint16_t(item);
  Dispatch(wb);
}

// The octahedron without one face, recomputed, with view positions as a frame at zoom 100
// around (500, 500) would leave them.
void HoledOctahedron(Workbench& wb) {
  wb.mesh = Octahedron();
  wb.mesh.faces[0] = {-1, -1, -1};
  recomputeMesh(wb.mesh, 0);
  for (int32_t v = 0; v < wb.mesh.vertexCount; ++v)
    wb.mesh.viewVertices[size_t(v)] = wb.mesh.vertices[size_t(v)] * 100.0f + Vec3{500, 500, 0};
  wb.viewState.zoom = 100;
  wb.viewState.viewRotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  wb.viewState.scaledViewRotation = {100, 0, 0, 0, 100, 0, 0, 0, 100};
  wb.layout.viewCentreX = wb.layout.viewCentreY = 500;
  const float area[4] = {0, 0, 1000, 1000};
  std::memcpy(wb.layout.areaRect, area, sizeof area);
}

// The command's result text is up in the status strip.
bool NoteIs(const Workbench& wb, const char* text) {
  return wb.menuUi.resultFrames > 0 && wb.menuUi.resultText == text;
}

}  // namespace

TEST(TessCommands, ItemsChangeTheObject) {
  auto wb = MenuWorkbench();
  // Each says what it changed; '#' stands for the number of faces the crop removed.
  struct Case {
    int item;
    int faces, chunks;
    std::string note;
  } cases[] = {
      // target "whole object" at start: every face in four
      {ItemTesselateSelectedPart, 28, 1, "Tesselated 7 faces"},
      {ItemMakeSerie, 14, 2, "Copied 7 faces"},
      // "fill holes" at start closes the hole
      {ItemProcessOptimization, 8, 1, "Filled holes with 1 face"},
      {ItemCropFront, 0, 1, "Cropped # faces not seen from the front"},  // fewer faces
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    HoledOctahedron(*wb);
    wb->menuUi.resultFrames = 0;
    RunItem(*wb, c.item);
    if (c.faces > 0) {
      EXPECT_EQ(wb->mesh.faceCount, c.faces);
    } else {
      EXPECT_LT(wb->mesh.faceCount, 7);
    }
    EXPECT_GT(wb->mesh.faceCount, 0);
    EXPECT_EQ(wb->mesh.chunkCount, c.chunks);
    std::string note = c.note;
    if (const size_t hash = note.find('#'); hash != std::string::npos) {
      const int removed = 7 - wb->mesh.faceCount;
      note.replace(hash, 1, std::to_string(removed));
      if (removed == 1) note.replace(note.find("faces"), 5, "face");
    }
    EXPECT_TRUE(NoteIs(*wb, note.c_str())) << wb->menuUi.resultText;
    EXPECT_EQ(wb->menuUi.selection, 0);
  }
  HoledOctahedron(*wb);
  RunItem(*wb, ItemShowOctalTree);
  ASSERT_EQ(wb->mesh.octreeFaceCounts.size(), size_t(kOctreeTableSize));
  // Corners on the axes count as the lower half: only the -x -y -z face leaves the root.
  EXPECT_EQ(wb->mesh.octreeFaceCounts[0], 6);
  EXPECT_EQ(wb->mesh.octreeFaceCounts[kOctreeLevel1], 1);
}

TEST(TessCommands, NothingToDoLeavesTheObjectAndSaysSo) {
  auto wb = MenuWorkbench();
  struct Case {
    int item;
    const char* note;
  } cases[] = {
      {ItemCropFaces, "Nothing to crop.."},  // the area holds the whole object
      {ItemTesselateInnerAndIntersected, "Mark inside vertices and intersected edges first.."},
      {ItemDoDisplacement, "Nothing to displace.."},  // a white texture is transparent at start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    HoledOctahedron(*wb);
    std::fill(wb->pictures.texture.begin(), wb->pictures.texture.end(), 0x00FFFFFFu);
    const Mesh before = wb->mesh;
    RunItem(*wb, c.item);
    EXPECT_TRUE(NoteIs(*wb, c.note)) << wb->menuUi.resultText;
    EXPECT_EQ(wb->mesh.faceCount, before.faceCount);
    for (int32_t v = 0; v < before.vertexCount; ++v) {
      EXPECT_EQ(wb->mesh.vertices[size_t(v)].x, before.vertices[size_t(v)].x);
      EXPECT_EQ(wb->mesh.vertices[size_t(v)].z, before.vertices[size_t(v)].z);
    }
  }
  // "fill holes" on a closed object finds no hole.
  HoledOctahedron(*wb);
  RunItem(*wb, ItemProcessOptimization);
  ASSERT_EQ(wb->mesh.faceCount, 8);
  RunItem(*wb, ItemProcessOptimization);
  EXPECT_TRUE(NoteIs(*wb, "Nothing to optimize.."));
  EXPECT_EQ(wb->mesh.faceCount, 8);
}

TEST(TessCommands, ChunkOperationsTesselateAndReshapeThePickedChunk) {
  auto wb = MenuWorkbench();
  HoledOctahedron(*wb);
  RunItem(*wb, ItemMakeSerie);
  ASSERT_EQ(wb->mesh.chunkCount, 2);
  ChunkOperation(*wb, 1, 5);  // "change geometry of chunk" with "fill holes"
  EXPECT_EQ(wb->mesh.faceCount, 15);
  EXPECT_TRUE(NoteIs(*wb, "Filled holes with 1 face")) << wb->menuUi.resultText;
  ASSERT_EQ(wb->mesh.chunks.size() >= 2, true);
  const int32_t chunkFaces = wb->mesh.chunks[0].faceCount;
  ChunkOperation(*wb, 0, 2);  // "tesselate chunk"
  EXPECT_EQ(wb->mesh.faceCount, 15 + 3 * chunkFaces);
  EXPECT_EQ(wb->mesh.chunkCount, 2);
  EXPECT_TRUE(NoteIs(*wb, ("Tesselated " + std::to_string(chunkFaces) + " faces").c_str()));
  wb->menuUi.resultFrames = 0;
  for (const int32_t chunk : {2, 65535, -1}) {
    ChunkOperation(*wb, chunk, 2);
    EXPECT_TRUE(NoteIs(*wb, "Nothing to tesselate.."));
    EXPECT_EQ(wb->mesh.faceCount, 15 + 3 * chunkFaces);
  }
}

TEST(TessCommands, ChunkOperationsSayWhatTheyDid) {
  auto wb = MenuWorkbench();
  struct Case {
    int operation;
    int32_t picked;
    int faces;  // after the operation; the series starts with 14
    const char* note;
  } cases[] = {
      {1, 0, 14, "Inverted the normal vectors of the chunk"},
      {4, 1, 7, "Removed 7 faces"},          // delete chunk
      {7, 3, 13, "Removed 1 face"},          // remove triangle
      {6, 0, 14, "Nothing merged"},          // merge in chunk without a normal tolerance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    HoledOctahedron(*wb);
    RunItem(*wb, ItemMakeSerie);
    ASSERT_EQ(wb->mesh.faceCount, 14);
    wb->menuUi.resultFrames = 0;
    ChunkOperation(*wb, c.picked, c.operation);
    EXPECT_EQ(wb->mesh.faceCount, c.faces);
    EXPECT_TRUE(NoteIs(*wb, c.note)) << wb->menuUi.resultText;
  }
}
