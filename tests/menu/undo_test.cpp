#include "menu/undo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../shell/fake_platform.h"
#include "../shell/temp_dir.h"
#include "menu/commands.h"
#include "menu/dispatch.h"
#include "menu/menu_items.h"
#include "menu/menu_panel.h"
#include "menu/subsystem_calls.h"
#include "base/virtual_keys.h"
#include "shell/main_loop.h"
#include "shell/start_up.h"
#include "shell/window_input.h"
#include "menu/workbench.h"

namespace {

// Three separate parts (two tetrahedra and a square of two triangles), so that chunk commands
// have chunks to work on.
const char kThreeParts[] =
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
    "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n"
    "v 3 0 0\nv 4 0 0\nv 3 1 0\nv 3 0 1\n"
    "f 5 7 6\nf 5 6 8\nf 5 8 7\nf 6 7 8\n"
    "v 0 3 0\nv 1 3 0\nv 1 4 0\nv 0 4 0\n"
    "f 9 10 11\nf 9 11 12\n";

// Everything a restore must give back: the object itself bit for bit, and the derived data a
// rebuild computes from it. Vertex normals (and the texture coordinates that may follow them)
// are sums over the faces around a vertex, whose order inside a chunk the recompute's sort
// leaves open; they agree to rounding.
struct ObjectPicture {
  std::vector<uint8_t> object, derived;
  std::vector<float> rounded;

  static void Add(std::vector<uint8_t>& to, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    to.insert(to.end(), p, p + bytes);
  }
  template <typename Array>
  static void AddPrefix(std::vector<uint8_t>& to, const Array& v, int32_t count) {
    const size_t n = std::min(v.size(), size_t(std::max(count, 0)));
    Add(to, &n, sizeof n);
    Add(to, v.data(), n * sizeof(v[0]));
  }

  explicit ObjectPicture(const Workbench& wb) {
    const Mesh& m = wb.mesh;
    Add(object, &m.vertexCount, 4);
    Add(object, &m.faceCount, 4);
    Add(object, &wb.joinedPart, sizeof wb.joinedPart);
    AddPrefix(object, m.vertices, m.vertexCount);
    AddPrefix(object, m.faces, m.faceCount);
    AddPrefix(derived, m.faceNormals, m.faceCount);
    for (int32_t i = 0; i < m.vertexCount && size_t(i) < m.vertexNormals.size(); ++i) {
      const Vec3& n = m.vertexNormals[size_t(i)];
      rounded.insert(rounded.end(), {n.x, n.y, n.z});
      if (size_t(i) < m.vertexUV.size())
        rounded.insert(rounded.end(), {m.vertexUV[size_t(i)].u / 512, m.vertexUV[size_t(i)].v / 512});
    }
    AddPrefix(derived, m.edges, m.edgeCount);
    AddPrefix(derived, m.borderEdgeBits, (m.edgeCount + 7) / 8);
    AddPrefix(derived, m.chunkOfFace, m.faceCount);
    Add(derived, &m.chunkCount, 4);
    // Chunk vertex runs are filled by "sort chunks" only; the face runs are what every rebuild
    // gives.
    for (int32_t i = 0; i < m.chunkCount && size_t(i) < m.chunks.size(); ++i) {
      Add(derived, &m.chunks[size_t(i)].faceCount, 4);
      Add(derived, &m.chunks[size_t(i)].faceStart, 4);
    }
  }
  bool operator==(const ObjectPicture& o) const {
    if (object != o.object || derived != o.derived || rounded.size() != o.rounded.size())
      return false;
    for (size_t i = 0; i < rounded.size(); ++i)
      if (std::fabs(rounded[i] - o.rounded[i]) > 1e-5f) return false;
    return true;
  }
};

// A started workbench (small screen) holding the three parts from an OBJ file.
class UndoTest : public testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.write("parts.obj", kThreeParts);
    std::filesystem::current_path(dir_.path);  // "process save" writes here
    fake_.screenWidth = 800;
    fake_.screenHeight = 600;
    wb_.shell.platform = fake_.Make();
    fake_.queue = {FakePlatform::Key(KeyEscape)};
    ASSERT_EQ(StartUp(wb_, path_), 0);
    wb_.shell.quitPosted = false;
    ASSERT_EQ(wb_.mesh.faceCount, 10);
  }

  // Back to the three parts with the start-up menu and an empty history, one frame drawn.
  void Fresh() {
    wb_.menu = InitialMenuStates();
    wb_.menuUi.selection = 0;
    wb_.interaction = InteractionState{};
    wb_.commandSettings.cycleCounter = [] { return 0x00123456u; };
    wb_.commandSettings.submitDeformation = false;
    LoadObject(wb_, 'f', MenuLoadHooks(wb_));
    FrameStep(wb_);
    wb_.history = UndoHistory{};
  }

  void Run(int item) {
    wb_.menuUi.selection = uint16_t(item);
    Dispatch(wb_);
  }

  void TearDown() override { std::filesystem::current_path(before_); }

  TempDir dir_;
  std::filesystem::path before_ = std::filesystem::current_path();
  std::string path_;
  FakePlatform fake_;
  Workbench wb_;
};

TEST_F(UndoTest, EveryCommandOfTheTableUndoesBitForBitAndRedoes) {
  int recorded = 0;
  for (int item = 1; item <= kMenuItemCount; ++item) {
    if (!kMenuCommands[size_t(item)]) continue;
    const MenuItem& info = MenuItems[item];
    const int values = info.valueCount > 0 ? info.valueCount : 1;
    for (int value = 0; value < values; ++value) {
      SCOPED_TRACE(ItemLabel(item) + " value " + std::to_string(value));
      Fresh();
      const ObjectPicture before(wb_);
      if (info.valueCount > 0) wb_.menu[item] = uint8_t(value);
      wb_.shell.pendingOpenPath = path_;  // "open new" and "open - join" take the file
      Run(item);
      wb_.shell.pendingOpenPath.clear();
      const ObjectPicture after(wb_);
      if (ItemLeavesObjectAlone(item)) {
        EXPECT_TRUE(before.object == after.object);
        EXPECT_TRUE(wb_.history.undo.empty());
        continue;
      }
      if (GeneratedObjectShown(wb_.menu)) {
        // A generated object waits; the step to the object before it is kept for later.
        EXPECT_FALSE(UndoObjectChange(wb_));
        EXPECT_TRUE(ObjectPicture(wb_).object == after.object);
        EXPECT_TRUE(wb_.history.haveModeStep);
        continue;
      }
      if (before.object == after.object) {
        EXPECT_TRUE(wb_.history.undo.empty());
        continue;
      }
      ++recorded;
      ASSERT_EQ(wb_.history.undo.size(), 1u);
      EXPECT_EQ(wb_.history.undo.back().label, ItemLabel(item));
      ASSERT_TRUE(UndoObjectChange(wb_));
      EXPECT_EQ(wb_.notice.text, "Undone: " + ItemLabel(item));
      const ObjectPicture undone(wb_);
      EXPECT_TRUE(undone.object == before.object);
      EXPECT_TRUE(undone == before);
      ASSERT_TRUE(RedoObjectChange(wb_));
      EXPECT_EQ(wb_.notice.text, "Redone: " + ItemLabel(item));
      const ObjectPicture redone(wb_);
      EXPECT_TRUE(redone.object == after.object);
      EXPECT_TRUE(redone == after);
    }
  }
  // Loads, joins and the cleanup commands at least change the object.
  EXPECT_GE(recorded, 4);
}

TEST_F(UndoTest, KeysUndoAndRedoAndANewChangeDropsTheRedoSteps) {
  Fresh();
  const ObjectPicture start(wb_);
  wb_.menu[ItemSetCurrentObject] = 2;  // the tetrahedron
  Run(ItemSetCurrentObject);
  const ObjectPicture tetrahedron(wb_);
  ASSERT_EQ(wb_.mesh.faceCount, 4);

  WindowEvent key = FakePlatform::Key('Z');
  key.mods = kModCtrl;
  HandleKeyDown(wb_, key);
  EXPECT_TRUE(ObjectPicture(wb_) == start);
  EXPECT_EQ(wb_.notice.text, "Undone: set current object");
  key.mods = kModCtrl | kModShift;
  HandleKeyDown(wb_, key);
  EXPECT_TRUE(ObjectPicture(wb_) == tetrahedron);
  key.mods = kModCtrl;
  HandleKeyDown(wb_, key);
  WindowEvent redoY = FakePlatform::Key('Y');
  redoY.mods = kModCtrl;
  HandleKeyDown(wb_, redoY);
  EXPECT_TRUE(ObjectPicture(wb_) == tetrahedron);
  HandleKeyDown(wb_, redoY);
  EXPECT_EQ(wb_.notice.text, "Nothing to redo");
  EXPECT_EQ(wb_.menuUi.selection, 0);  // Ctrl+Y did not open the item of the key Y

  HandleKeyDown(wb_, key);  // back to the three parts; then a new change
  Run(ItemRemoveDummyTriangles);
  wb_.menu[ItemSetCurrentObject] = 1;  // the heart
  Run(ItemSetCurrentObject);
  EXPECT_TRUE(wb_.history.redo.empty());
  EXPECT_EQ(wb_.history.undo.size(), 1u);
  HandleKeyDown(wb_, key);
  EXPECT_TRUE(ObjectPicture(wb_) == start);
  HandleKeyDown(wb_, key);
  EXPECT_EQ(wb_.notice.text, "Nothing to undo");
}

TEST_F(UndoTest, LoadsJoinsAndChunkOperationsAreSteps) {
  Fresh();
  const ObjectPicture start(wb_);
  wb_.shell.pendingOpenPath = path_;
  HandleKeyDown(wb_, FakePlatform::Key('M'));  // joins the file once more
  ASSERT_EQ(wb_.mesh.faceCount, 20);
  EXPECT_EQ(wb_.joinedPart.faces, 10);
  ChunkOperation(wb_, 0, 4);  // delete chunk 0
  EXPECT_EQ(wb_.mesh.faceCount, 16);
  ASSERT_EQ(wb_.history.undo.size(), 2u);
  EXPECT_EQ(wb_.history.undo[0].label, "open - join");
  EXPECT_EQ(wb_.history.undo[1].label, "chunk operation");
  UndoObjectChange(wb_);
  EXPECT_EQ(wb_.mesh.faceCount, 20);
  EXPECT_EQ(wb_.joinedPart.faces, 10);
  UndoObjectChange(wb_);
  EXPECT_TRUE(ObjectPicture(wb_) == start);
  EXPECT_EQ(wb_.joinedPart.faces, 0);
}

TEST_F(UndoTest, AGeneratedObjectIsOneStepFromTheObjectBeforeIt) {
  Fresh();
  ChunkOperation(wb_, 1, 4);  // delete chunk 1
  ASSERT_EQ(wb_.mesh.faceCount, 6);
  const ObjectPicture edited(wb_);
  wb_.menu[ItemSelectBezierObject] = 1;  // the pot
  Run(ItemSelectBezierObject);
  FrameStep(wb_);
  EXPECT_FALSE(UndoObjectChange(wb_));
  EXPECT_EQ(wb_.notice.text, "No undo while a generated object is shown");
  wb_.menu[ItemSelectBezierObject] = 0;  // leaving reloads the file object
  Run(ItemSelectBezierObject);
  ASSERT_EQ(wb_.mesh.faceCount, 10);
  EXPECT_TRUE(UndoObjectChange(wb_));
  EXPECT_EQ(wb_.notice.text, "Undone: select Bezier object");
  EXPECT_TRUE(ObjectPicture(wb_) == edited);
}

// The edits made with the mouse: a submitted deformation and each stroke of a sketched object
// are steps of their own, undone and redone with the keys.
TEST_F(UndoTest, SubmittedEditsAndSketchStrokesAreSteps) {
  Fresh();
  const ObjectPicture start(wb_);
  WindowEvent undo = FakePlatform::Key('Z'), redo = FakePlatform::Key('Y');
  undo.mods = redo.mods = kModCtrl;

  wb_.menu[ItemChoosePartToEdit] = 3;  // whole object, grown by handle 3
  wb_.layout.handlePositions[4] = int16_t(wb_.layout.handleDefaults[4] + 40);
  Run(ItemSubmitDeformation);
  FrameStep(wb_);
  const ObjectPicture grown(wb_);
  ASSERT_FALSE(grown.object == start.object);
  ASSERT_EQ(wb_.history.undo.size(), 1u);
  EXPECT_EQ(wb_.history.undo.back().label, "submit deformation");
  HandleKeyDown(wb_, undo);
  EXPECT_TRUE(ObjectPicture(wb_) == start);
  HandleKeyDown(wb_, redo);
  EXPECT_TRUE(ObjectPicture(wb_).object == grown.object);

  // "sketch new object" empties the object; then every stroke adds its tetrahedra.
  wb_.menu[ItemChoosePartToEdit] = 0;
  wb_.menu[ItemSketchNewObject] = 1;
  Run(ItemSketchNewObject);
  ASSERT_EQ(wb_.mesh.faceCount, 0);
  auto stroke = [this](int y, int length) {
    HandleLeftDown(wb_, FakePlatform::Of(EventType::LeftDown, 100, y));
    for (int x = 100; x < 100 + length; ++x) HandleMouseMove(wb_, FakePlatform::Of(EventType::MouseMove, x, y));
    HandleLeftUp(wb_, FakePlatform::Of(EventType::LeftUp, 100 + length, y));
    FrameStep(wb_);
  };
  stroke(120, 3);
  const ObjectPicture first(wb_);
  ASSERT_EQ(wb_.mesh.faceCount, 12);
  stroke(160, 5);
  ASSERT_EQ(wb_.mesh.faceCount, 32);
  ASSERT_EQ(wb_.history.undo.size(), 4u);
  EXPECT_EQ(wb_.history.undo.back().label, "sketch new object");
  HandleKeyDown(wb_, undo);
  EXPECT_EQ(wb_.notice.text, "Undone: sketch new object");
  EXPECT_TRUE(ObjectPicture(wb_).object == first.object);
  HandleKeyDown(wb_, undo);
  HandleKeyDown(wb_, undo);
  EXPECT_TRUE(ObjectPicture(wb_).object == grown.object) << "back to the object before the sketch";
  HandleKeyDown(wb_, redo);
  EXPECT_EQ(wb_.mesh.faceCount, 0);
}

TEST_F(UndoTest, TheHistoryKeepsToItsStepAndByteLimits) {
  Fresh();
  for (int i = 0; i < 40; ++i) {
    wb_.menu[ItemSetCurrentObject] = uint8_t(1 + i % 2);  // heart and tetrahedron in turn
    Run(ItemSetCurrentObject);
  }
  EXPECT_EQ(wb_.history.undo.size(), 32u);
  // The oldest steps go first: the last one left is the object of change 8.
  EXPECT_EQ(wb_.history.undo.front().state.faceCount, 4);  // change 8 came from a tetrahedron

  auto bytes = [this] {
    size_t total = 0;
    for (const UndoStep& s : wb_.history.undo) total += s.state.bytes();
    for (const UndoStep& s : wb_.history.redo) total += s.state.bytes();
    return total;
  };
  const UndoStep newest = wb_.history.undo.back();
  wb_.history.byteLimit = 4 * newest.state.bytes();
  TrimHistory(wb_);
  EXPECT_LE(bytes(), wb_.history.byteLimit);
  EXPECT_GE(wb_.history.undo.size(), 2u);
  EXPECT_LT(wb_.history.undo.size(), 32u);
  EXPECT_EQ(wb_.history.undo.back().state.faceCount, newest.state.faceCount);  // newest kept
  while (UndoObjectChange(wb_)) {
  }
  // Steps undone move to the redo list; together they stay within the limit.
  EXPECT_LE(bytes(), wb_.history.byteLimit);
}

TEST(UndoLabels, CaptionsOnOneLine) {
  EXPECT_EQ(ItemLabel(ItemMergeVertices), "merge vertices");
  EXPECT_EQ(ItemLabel(ItemChunkOrTriangle), "chunk or triangle operations");
  EXPECT_EQ(ItemLabel(ItemTesselateInnerAndIntersected),
            "tesselate triangles with inner vertices and intersected edges");
  EXPECT_EQ(ItemLabel(0), "");
}

}  // namespace
