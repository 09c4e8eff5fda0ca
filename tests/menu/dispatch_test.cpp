#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "menu/dispatch.h"
#include "menu/status.h"
#include "menu/menu_items.h"
#include "base/virtual_keys.h"
#include "mesh/mesh_ops.h"
#include "render/part_edit.h"
#include "../shell/temp_dir.h"
#include "menu_fixture.h"
#include "menu/frame_settings.h"

namespace {

// Scrolls the list so that `item` is shown, then clicks it.
void ClickAnywhere(Workbench& wb, int item) {
  MenuUi& ui = wb.menuUi;
  const MenuRecord& r = ui.records[size_t(RecordOfItem(ui, item))];
  const int shift = r.y0 - 40;
  for (int i = 0; i < kMenuItemCount; ++i) {
    ui.records[size_t(i)].y0 = int16_t(ui.records[size_t(i)].y0 - shift);
    ui.records[size_t(i)].y1 = int16_t(ui.records[size_t(i)].y1 - shift);
  }
  ClickItem(wb, item);
}

// Scrolls `item` into the list, opens its popup and chooses `value`.
void Choose(Workbench& wb, int item, int value) {
  ClickAnywhere(wb, item);
  ASSERT_EQ(wb.menuUi.selection, item | kPopupOpen);
  ClickPopupValue(wb, value);
}

void GiveMarks(Mesh& mesh) {
  mesh.hasInsideVertexBits = true;
  mesh.insideVertexBits.assign(8, 0xFF);
  mesh.insideVertexCount = 3;
  mesh.hasCollidedEdgeBits = true;
  mesh.collidedEdgeBits.assign(8, 0x01);
  mesh.collidedEdgeCount = 2;
}

TEST(Dispatch, SelectionWordRules) {
  auto wb = MenuWorkbench();
  Dispatch(*wb);  // nothing selected: nothing happens
  EXPECT_EQ(wb->menuUi.selection, 0);
  wb->menuUi.selection = ItemRotaryAxle | kPopupOpen;  // waiting for a value
  Dispatch(*wb);
  EXPECT_EQ(wb->menuUi.selection, ItemRotaryAxle | kPopupOpen);
  wb->menuUi.selection = ItemRotaryAxle;  // no command: only cleared
  Dispatch(*wb);
  EXPECT_EQ(wb->menuUi.selection, 0);
  wb->menuUi.selection = ItemEditMesh;  // a command runs and the selection is cleared
  wb->menu[ItemChooseDeformation] = 2;
  Dispatch(*wb);
  EXPECT_EQ(wb->menuUi.selection, 0);
  EXPECT_EQ(wb->menu[ItemChooseDeformation], 0);
}

// Runs the test body in a fresh current directory, where "process save" writes its files.
struct InTempDir {
  TempDir dir;
  std::filesystem::path before = std::filesystem::current_path();
  InTempDir() { std::filesystem::current_path(dir.path); }
  ~InTempDir() { std::filesystem::current_path(before); }
};

// A menu workbench showing the built-in tetrahedron, chosen as a user would.
std::unique_ptr<Workbench> TetrahedronWorkbench() {
  auto wb = MenuWorkbench();
  wb->menu[ItemSetCurrentObject] = 2;
  ClickItem(*wb, ItemSetCurrentObject);
  ClickPopupValue(*wb, 2);
  return wb;
}

TEST(Dispatch, SaveLettersRunFromAToYAndStartAgain) {
  char name[16];
  EXPECT_STREQ(SaveName(0, 'A', name), "objectA.3ds");
  EXPECT_STREQ(SaveName(4, 'C', name), "chunksC.bin");
  EXPECT_STREQ(SaveName(5, 'B', name), "sounddB.wav");
  EXPECT_STREQ(SaveName(7, 'A', name), "");
  InTempDir here;
  auto wb = TetrahedronWorkbench();
  ASSERT_EQ(wb->mesh.faceCount, 4);
  std::string letters;
  for (int save = 0; save < 26; ++save) {
    letters += wb->commandSettings.saveLetter;
    wb->menu[ItemSelectSaveFormat] = uint8_t(save % 7);  // one sequence for every format
    wb->menuUi.selection = ItemProcessSave;
    Dispatch(*wb);
  }
  EXPECT_EQ(letters, "ABCDEFGHIJKLMNOPQRSTUVWXYA");
  EXPECT_EQ(wb->commandSettings.saveLetter, 'B');
  namespace fs = std::filesystem;
  // Object formats are written under their letters; STL of 4 faces is 84 + 4 * 50 bytes.
  EXPECT_TRUE(fs::exists("objectA.3ds"));
  EXPECT_EQ(fs::file_size("objectB.stl"), 84u + 4 * 50);
  EXPECT_TRUE(fs::exists("objectC.ply"));
  EXPECT_TRUE(fs::exists("objectD.asc"));
  EXPECT_TRUE(fs::exists("chunksE.bin"));
  EXPECT_TRUE(fs::exists("objectH.3ds"));
  // The 26th save (format 25 % 7 = 4) reuses "A".
  EXPECT_TRUE(fs::exists("chunksA.bin"));
  EXPECT_FALSE(fs::exists("objectZ.3ds"));
}

// "quarnel --save-as obj" (or off): the menu's object formats give way to the one named on the
// command line, under the same letters; chunks and sounds stay what the menu says.
TEST(Dispatch, ASaveFormatFromTheCommandLineReplacesTheMenusObjectFormats) {
  InTempDir here;
  auto wb = TetrahedronWorkbench();
  ASSERT_EQ(wb->mesh.faceCount, 4);
  struct Case {
    const char* extension;
    int menuFormat;
    const char* file;
    const char* firstLine;  // nullptr: not a text file
  } cases[] = {
      {"obj", 1, "objectA.obj", nullptr},  // the menu says stl
      {"off", 0, "objectB.off", "OFF"},    // the menu says 3ds
      {"off", 4, "chunksC.bin", nullptr},  // the chunk table is not an object format
  };
  for (const Case& c : cases) {
    wb->commandSettings.saveExtension = c.extension;
    wb->menu[ItemSelectSaveFormat] = uint8_t(c.menuFormat);
    wb->menuUi.selection = ItemProcessSave;
    Dispatch(*wb);
    std::ifstream in(c.file);
    ASSERT_TRUE(in) << c.file;
    std::string first;
    std::getline(in, first);
    if (c.firstLine) {
      EXPECT_EQ(first, c.firstLine) << c.file;
    }
  }
  // The OBJ holds the four faces.
  std::ifstream obj("objectA.obj");
  int faces = 0;
  for (std::string line; std::getline(obj, line);) faces += line.rfind("f ", 0) == 0;
  EXPECT_EQ(faces, 4);
}

TEST(Dispatch, ObjectCommandsReplaceOrJoinTheObject) {
  auto wb = MenuWorkbench();
  const std::string cube = QUARNEL_TEST_DATA "/models/3ds/RotatingCube.3DS";
  wb->shell.pendingOpenPath = cube;
  ClickAnywhere(*wb, ItemOpenNew);
  EXPECT_EQ(wb->mesh.faceCount, 12);
  const int32_t cubeVertices = wb->mesh.vertexCount;
  wb->shell.pendingOpenPath = cube;
  ClickAnywhere(*wb, ItemOpenJoin);
  EXPECT_EQ(wb->mesh.faceCount, 24);
  EXPECT_EQ(wb->joinedPart.faces, 12);
  EXPECT_EQ(wb->joinedPart.vertices, cubeVertices);
  EXPECT_EQ(wb->menuUi.selection, 0);

  // The sphere scene and back: "off" rebuilds what "set current object" names.
  ClickAnywhere(*wb, ItemMakeSpheresAnimation);
  ClickPopupValue(*wb, 1);
  EXPECT_EQ(wb->mesh.faceCount, 16);
  ClickAnywhere(*wb, ItemMakeSpheresAnimation);
  ClickPopupValue(*wb, 0);
  EXPECT_EQ(wb->mesh.faceCount, 12);  // the file object again, without the joined part
  EXPECT_EQ(wb->joinedPart.faces, 0);
}

TEST(ResetModes, ChunkOperationsKeepMarksAndEditMeshDropsThem) {
  auto wb = MenuWorkbench();
  GiveMarks(wb->mesh);
  wb->menu[ItemMarkIntersectedEdges] = 1;
  wb->menu[ItemMarkInsideVertices] = 1;
  wb->menu[ItemChooseDeformation] = 2;
  wb->menu[ItemEditMesh] = 1;
  wb->menu[ItemShowChunks] = 1;
  ClickAnywhere(*wb, ItemChunkOrTriangle);
  ClickPopupValue(*wb, 4);
  EXPECT_EQ(wb->menu[ItemChunkOrTriangle], 4);
  EXPECT_EQ(wb->menu[ItemEditMesh], 1);         // kept
  EXPECT_EQ(wb->menu[ItemShowChunks], 1);       // kept
  EXPECT_EQ(wb->menu[ItemChooseDeformation], 0);
  EXPECT_EQ(wb->menu[ItemMarkIntersectedEdges], 0);  // not kept by the mask ...
  EXPECT_TRUE(wb->mesh.hasInsideVertexBits);         // ... but the marks themselves stay
  EXPECT_TRUE(wb->mesh.hasCollidedEdgeBits);
  EXPECT_EQ(wb->mesh.collidedEdgeCount, 2);

  wb->menu[ItemMarkInsideVertices] = 1;
  ClickAnywhere(*wb, ItemEditMesh);
  ClickPopupValue(*wb, 2);
  EXPECT_EQ(wb->menu[ItemEditMesh], 2);
  EXPECT_EQ(wb->menu[ItemChunkOrTriangle], 4);  // kept by "edit mesh"
  EXPECT_EQ(wb->menu[ItemShowChunks], 0);
  EXPECT_EQ(wb->menu[ItemMarkInsideVertices], 0);
  EXPECT_FALSE(wb->mesh.hasInsideVertexBits);
  EXPECT_FALSE(wb->mesh.hasCollidedEdgeBits);
  EXPECT_TRUE(wb->mesh.insideVertexBits.empty());
  EXPECT_EQ(wb->mesh.collidedEdgeCount, 0);
  EXPECT_EQ(wb->mesh.insideVertexCount, 0);
}

TEST(ResetModes, AllKeptOnlyDealsWithMarks) {
  auto wb = MenuWorkbench();
  GiveMarks(wb->mesh);
  wb->menu[ItemEditMesh] = 3;
  wb->menu[ItemMarkInsideVertices] = 1;
  ResetModes(*wb, kKeepAll, true);
  EXPECT_EQ(wb->menu[ItemEditMesh], 3);
  EXPECT_TRUE(wb->mesh.hasInsideVertexBits);
  ResetModes(*wb, kKeepAll, false);
  EXPECT_EQ(wb->menu[ItemEditMesh], 3);
  EXPECT_EQ(wb->menu[ItemMarkInsideVertices], 0);
  EXPECT_FALSE(wb->mesh.hasInsideVertexBits);
}

TEST(Dispatch, ZeroEditValuesWithDeformationOffResetsNoMode) {
  auto wb = MenuWorkbench();
  wb->menu[ItemEditMesh] = 1;
  wb->layout.handlePositions[0] = 17;
  wb->layout.handlePositions[16] = 99;
  wb->menuUi.selection = ItemZeroEditValues;
  Dispatch(*wb);
  EXPECT_EQ(wb->menu[ItemEditMesh], 1);
  EXPECT_EQ(wb->layout.handlePositions[0], wb->layout.handleDefaults[0]);
  EXPECT_EQ(wb->layout.handlePositions[16], wb->layout.handleDefaults[16]);
  // With a deformation chosen the other modes are reset and "spline" raises its flag.
  wb->menu[ItemChooseDeformation] = 3;
  wb->menuUi.selection = ItemZeroEditValues;
  Dispatch(*wb);
  EXPECT_EQ(wb->menu[ItemEditMesh], 0);
  EXPECT_EQ(wb->menu[ItemChooseDeformation], 3);
  EXPECT_TRUE(wb->commandSettings.splineDeformation);
}

TEST(Dispatch, DisplacementSettings) {
  auto wb = MenuWorkbench();
  struct Case {
    int item, value;
    uint32_t divisor, colour;
  };
  const Case cases[] = {{ItemFactorDisplacement, 0, 6800, 0x00FFFFFF},
                        {ItemFactorDisplacement, 11, 3400u << 12, 0x00FFFFFF},
                        {ItemSetTransparentColor, 1, 3400u << 12, 0},
                        {ItemSetTransparentColor, 0, 3400u << 12, 0x00FFFFFF}};
  for (const Case& c : cases) {
    wb->menu[c.item] = uint8_t(c.value);
    wb->menuUi.selection = uint16_t(c.item);
    Dispatch(*wb);
    EXPECT_EQ(wb->commandSettings.displacementDivisor, c.divisor);
    EXPECT_EQ(wb->commandSettings.transparentColour, c.colour);
  }
}

}  // namespace

namespace {

// Key path of the window input: a key picks its item, then the dispatch runs it.
void PressKey(Workbench& wb, uint8_t key) {
  if (wb.menuUi.selection == 0) KeySelect(wb, key);
  Dispatch(wb);
}

TEST(Dispatch, KeysOfPlainItemsRunTheirCommands) {
  auto wb = MenuWorkbench();
  wb->viewState.zoom = 100.0f;
  PressKey(*wb, KeyF3);
  EXPECT_FLOAT_EQ(wb->viewState.zoom, 120.0f);
  PressKey(*wb, KeyNumpadMinus);
  EXPECT_FLOAT_EQ(wb->viewState.zoom, 96.0f);
  EXPECT_EQ(wb->menuUi.selection, 0);
  const auto lightsBefore = wb->lights.sources;
  PressKey(*wb, KeyTab);
  EXPECT_NE(std::memcmp(&lightsBefore, &wb->lights.sources, sizeof lightsBefore), 0);
  // A key of an item with values opens its popup and runs nothing until a value is chosen.
  PressKey(*wb, KeySpace);
  EXPECT_EQ(wb->menuUi.selection, ItemDisplayingModel | kPopupOpen);
  PressKey(*wb, KeyF3);  // ignored while the popup waits
  EXPECT_FLOAT_EQ(wb->viewState.zoom, 96.0f);
  ClickPopupValue(*wb, 2);
  EXPECT_EQ(wb->menu[ItemDisplayingModel], 2);
  EXPECT_EQ(wb->menuUi.selection, 0);
}

// Two triangles over six vertices, vertex 3 on the same screen point as vertex 0 with the same
// normal, and a third triangle that repeats an index.
void TwoTrianglesAndADummy(Workbench& wb) {
  Mesh& m = wb.mesh;
  m.vertexCount = 6;
  m.faceCount = 3;
  allocateMesh(m, kTagAlla);
  const Vec3 p[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {-1, 0, 0}, {0, -1, 0}};
  for (int v = 0; v < 6; ++v) m.vertices[size_t(v)] = p[v];
  m.faces[0] = {0, 1, 2};
  m.faces[1] = {3, 5, 4};
  m.faces[2] = {1, 1, 2};
  for (int v = 0; v < 6; ++v) {
    m.viewVertices[size_t(v)] = {100 + 50 * p[v].x, 100 + 50 * p[v].y, 0};
    m.viewVertexNormals[size_t(v)] = {0, 0, 1};
  }
  const float area[4] = {0, 0, 1000, 1000};
  std::copy(area, area + 4, wb.layout.areaRect);
}

TEST(Dispatch, MeshCommandsSayWhatTheyDid) {
  auto wb = MenuWorkbench();
  TwoTrianglesAndADummy(*wb);
  ClickAnywhere(*wb, ItemRemoveDummyTriangles);
  EXPECT_EQ(wb->menuUi.resultText, "Removed 1 dummy triangle");
  ClickAnywhere(*wb, ItemRemoveDummyTriangles);
  EXPECT_EQ(wb->menuUi.resultText, "No dummy triangles");
  // The text stays over the next frames instead of the display-mode name.
  ShowDisplayModeText(*wb);
  EXPECT_EQ(wb->menuUi.resultFrames, kResultFrames - 1);

  // With the first value of "1 factor - displacement" nothing can be merged: the text says why.
  TwoTrianglesAndADummy(*wb);
  ClickAnywhere(*wb, ItemMergeVertices);
  EXPECT_EQ(wb->menuUi.resultText, "Nothing merged (raise 1 factor - displacement)");
  TwoTrianglesAndADummy(*wb);
  wb->menu[ItemFactorDisplacement] = 1;
  ClickAnywhere(*wb, ItemMergeVertices);
  EXPECT_EQ(wb->menuUi.resultText, "Merged 1 vertex");
  EXPECT_EQ(wb->mesh.vertexCount, 5);
  ClickAnywhere(*wb, ItemRemoveUnusedVertices);
  EXPECT_EQ(wb->menuUi.resultText, "No unused vertices");
}

TEST(Dispatch, TextureFactorCommands) {
  auto wb = MenuWorkbench();
  const float start = wb->pictures.textureFactor;
  ClickAnywhere(*wb, ItemTexturePlus);
  EXPECT_FLOAT_EQ(wb->pictures.textureFactor, start * 0.8f);
  ClickAnywhere(*wb, ItemTextureMinus);
  EXPECT_FLOAT_EQ(wb->pictures.textureFactor, start * 0.8f * 1.2f);
}

// Two triangles sharing an edge, one vertex nobody uses and one degenerate face.
void SmallMesh(Mesh& mesh) {
  mesh.vertexCount = 5;
  mesh.faceCount = 3;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {9, 9, 9}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}};
  mesh.faces = {{0, 1, 3}, {1, 4, 3}, {0, 0, 1}, {0, 0, 0}};
  allocateMesh(mesh, 0);
}

TEST(Dispatch, MeshCleanupCommands) {
  auto wb = MenuWorkbench();
  SmallMesh(wb->mesh);
  ClickItem(*wb, ItemRemoveUnusedVertices);
  EXPECT_EQ(wb->mesh.vertexCount, 4);
  EXPECT_EQ(wb->mesh.faceCount, 2);
  EXPECT_EQ(wb->mesh.edgeCount, 5);

  auto dummy = MenuWorkbench();
  SmallMesh(dummy->mesh);
  GiveMarks(dummy->mesh);
  ClickAnywhere(*dummy, ItemRemoveDummyTriangles);
  EXPECT_EQ(dummy->mesh.faceCount, 2);
  EXPECT_EQ(dummy->mesh.vertexCount, 4);
  EXPECT_FALSE(dummy->mesh.hasInsideVertexBits);  // marks dropped with the old topology
}

TEST(Dispatch, FixNormalVectorUsesTheCycleCounterBytes) {
  auto wb = MenuWorkbench();
  SmallMesh(wb->mesh);
  int calls = 0;
  wb->commandSettings.cycleCounter = [&calls] { ++calls; return 0u; };
  ClickAnywhere(*wb, ItemFixNormalVector);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(wb->menuUi.selection, 0);
}

}  // namespace

namespace {

// Two triangles that touch nowhere (two chunks) and, on screen, a quad of two triangles whose
// shared corners are separate vertices at the same place.
void TwoChunks(Workbench& wb) {
  Mesh& mesh = wb.mesh;
  mesh.vertexCount = 6;
  mesh.faceCount = 2;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
  mesh.faces = {{0, 1, 2}, {3, 4, 5}, {0, 0, 0}};
  allocateMesh(mesh, 0);
  recomputeMesh(mesh, kTagFirs);
}

TEST(ChunkOperation, ChangesThePickedChunkOrFace) {
  auto wb = MenuWorkbench();
  TwoChunks(*wb);
  ASSERT_EQ(wb->mesh.chunkCount, 2);
  ChunkOperation(*wb, 1, 4);  // delete chunk 1
  EXPECT_EQ(wb->mesh.faceCount, 1);
  EXPECT_EQ(wb->mesh.vertexCount, 3);

  TwoChunks(*wb);
  const Vec3 before = wb->mesh.faceNormals[0];
  ChunkOperation(*wb, 0, 1);  // invert chunk 0
  EXPECT_EQ(wb->mesh.faceCount, 2);
  EXPECT_FLOAT_EQ(wb->mesh.faceNormals[0].z, -before.z);

  // "remove triangle" with a pick value at or past the face count changes nothing at all.
  TwoChunks(*wb);
  ChunkOperation(*wb, 2, 7);
  EXPECT_EQ(wb->mesh.faceCount, 2);
  ChunkOperation(*wb, -5, 7);
  EXPECT_EQ(wb->mesh.faceCount, 2);
  ChunkOperation(*wb, 1, 7);
  EXPECT_EQ(wb->mesh.faceCount, 1);
}

// Choosing "chunk" as the part to edit gives the chunks their vertex runs, so the picked chunk
// is scaled as a whole while the other stays where it is.
TEST(Dispatch, ChoosingTheChunkPartGroupsTheChunkVerticesForTheEdit) {
  auto wb = MenuWorkbench();
  TwoChunks(*wb);
  Mesh& mesh = wb->mesh;
  ASSERT_EQ(mesh.chunkCount, 2);
  ASSERT_EQ(mesh.chunks[1].vertexCount, 0) << "a recompute leaves the runs empty";
  auto corners = [&mesh](int32_t chunk) {
    std::vector<Vec3> out;
    for (int32_t f = 0; f < mesh.faceCount; ++f)
      if (mesh.chunkOfFace[size_t(f)] == uint32_t(chunk))
        for (int32_t v : {mesh.faces[size_t(f)].a, mesh.faces[size_t(f)].b, mesh.faces[size_t(f)].c})
          out.push_back(mesh.vertices[size_t(v)]);
    return out;
  };
  const std::vector<Vec3> chunk0 = corners(0), chunk1 = corners(1);
  std::copy(std::begin(wb->layout.handleDefaults), std::end(wb->layout.handleDefaults), wb->layout.handlePositions);
  Choose(*wb, ItemChoosePartToEdit, 2);
  EXPECT_EQ(wb->menu[ItemChoosePartToEdit], 2);
  ASSERT_EQ(mesh.chunks[0].vertexCount, 3);
  ASSERT_EQ(mesh.chunks[1].vertexCount, 3);
  const std::vector<Vec3> after0 = corners(0), after1 = corners(1);
  ASSERT_EQ(after0.size(), 3u);
  ASSERT_EQ(after1.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(after0[i].x, chunk0[i].x);
    EXPECT_EQ(after0[i].y, chunk0[i].y);
    EXPECT_EQ(after1[i].x, chunk1[i].x);
    EXPECT_EQ(after1[i].y, chunk1[i].y);
  }

  // Handle 3 up by 20 scales the picked chunk by 1.1 around its centre.
  wb->interaction.currentParticle = 1;
  wb->viewState.zoom = 100;
  wb->layout.handlePositions[4] = int16_t(wb->layout.handlePositions[4] + 20);
  mesh.viewVertices.assign(mesh.vertices.begin(), mesh.vertices.begin() + mesh.vertexCount);
  ApplyPartEdit(FrameStateOf(*wb));
  const ChunkRecord& r = mesh.chunks[1];
  Vec3 lo = after1[0], hi = after1[0];
  for (const Vec3& p : after1) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
  }
  const Vec3 centre = (lo + hi) * 0.5f;  // the middle of the chunk's box
  for (int32_t v = r.vertexStart; v < r.vertexStart + r.vertexCount; ++v) {
    const Vec3 expected = centre + (mesh.vertices[size_t(v)] - centre) * 1.1f;
    EXPECT_NEAR(mesh.viewVertices[size_t(v)].x, expected.x, 1e-5f) << v;
    EXPECT_NEAR(mesh.viewVertices[size_t(v)].y, expected.y, 1e-5f) << v;
  }
  for (int32_t v = mesh.chunks[0].vertexStart; v < mesh.chunks[0].vertexStart + 3; ++v)
    EXPECT_EQ(mesh.viewVertices[size_t(v)].x, mesh.vertices[size_t(v)].x) << v;
}

TEST(Dispatch, MergeVerticesJoinsCornersThatMeetOnScreen) {
  auto wb = MenuWorkbench();
  TwoChunks(*wb);
  Mesh& mesh = wb->mesh;
  for (int i = 0; i < mesh.vertexCount; ++i) {
    mesh.viewVertices[size_t(i)] = {mesh.vertices[size_t(i)].x * 100 + 300,
                                    mesh.vertices[size_t(i)].y * 100 + 300, 0};
    mesh.viewVertexNormals[size_t(i)] = {0, 0, -1};
  }
  const float area[4] = {0, 0, 1000, 1000};
  std::copy(area, area + 4, wb->layout.areaRect);
  wb->menu[ItemFactorDisplacement] = 1;  // a normal tolerance above zero
  ClickItem(*wb, ItemMergeVertices);
  EXPECT_EQ(mesh.vertexCount, 4);
  EXPECT_EQ(mesh.faceCount, 2);
  EXPECT_EQ(mesh.edgeCount, 5);
}

}  // namespace

namespace {

TEST(ResetModes, LeavingObjectModesBringsTheFileObjectBack) {
  // "off" in "select Bezier object": the edited element goes and the object is loaded again
  // (with no file read yet, that is the heart).
  auto wb = MenuWorkbench();
  wb->menu[ItemSelectBezierObject] = 2;
  wb->interaction.selectedElement = 5;
  wb->interaction.pickedControlPoint = 9;
  ClickAnywhere(*wb, ItemSelectBezierObject);
  ClickPopupValue(*wb, 0);
  EXPECT_GT(wb->mesh.faceCount, 0);
  EXPECT_EQ(wb->interaction.selectedElement, -1);
  EXPECT_EQ(wb->interaction.pickedControlPoint, 0xFFFF);

  // "edit mesh" on while the spline item shows a pipe: the object is reloaded and the spline
  // item goes to "off".
  auto spline = MenuWorkbench();
  spline->menu[ItemSplineObject] = 2;
  ASSERT_EQ(spline->mesh.faceCount, 0);
  ClickAnywhere(*spline, ItemEditMesh);
  ClickPopupValue(*spline, 1);
  EXPECT_EQ(spline->menu[ItemSplineObject], 0);
  EXPECT_EQ(spline->menu[ItemEditMesh], 1);
  EXPECT_GT(spline->mesh.faceCount, 0);
  // Without an object mode on, nothing is reloaded.
  auto plain = MenuWorkbench();
  ClickAnywhere(*plain, ItemEditMesh);
  ClickPopupValue(*plain, 1);
  EXPECT_EQ(plain->mesh.faceCount, 0);
}

}  // namespace
