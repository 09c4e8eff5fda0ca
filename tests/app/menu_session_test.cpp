// Sessions of the real program (start-up, main loop, SDL under the dummy video driver) driven
// through the menu by clicks, keys and the wheel, checking the state they leave and the panel
// the window shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "files/readers.h"
#include "menu/menu_items.h"
#include "menu/menu_panel.h"
#include "menu/status.h"
#include "base/virtual_keys.h"
#include "platform/sdl_platform.h"
#include "shell/start_up.h"
#include "menu/workbench.h"
#include "surface/random.h"
#include "../shell/temp_dir.h"

namespace {

// What the user does next; positions are looked up in the live menu when the action is due.
struct Action {
  enum Kind { Wait, Key, ClickItem, ClickValue, WheelOverPanel, ClickAt, RightDragBy, ScrollTo, Drop,
              ClickPickable, DragSquareHandle1 } kind;
  int a = 0, b = 0;
  std::string path = {};
  // ClickPickable: clicks the first view pixel the last frame left a pick value in, after
  // telling `picked` which value that is.
  std::function<void(int32_t)> picked = {};
};

// Feeds the actions to the program as window events, between the events of the real window.
// Once they are used up it presses Escape.
class Driver {
 public:
  Driver(Workbench& wb, std::vector<Action> actions) : wb_(wb), actions_(actions.begin(), actions.end()) {}

  bool Poll(WindowEvent& event) {
    while (pending_.empty()) {
      if (waits_ > 0) {
        --waits_;
        return false;
      }
      if (actions_.empty()) {
        pending_.push_back(KeyEvent(KeyEscape));
        break;
      }
      Expand(actions_.front());
      actions_.pop_front();
    }
    event = pending_.front();
    pending_.pop_front();
    return true;
  }

 private:
  static WindowEvent KeyEvent(int key) {
    WindowEvent e;
    e.type = EventType::KeyDown;
    e.key = key;
    return e;
  }
  static WindowEvent Mouse(EventType type, int x, int y) {
    WindowEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
  }
  void Click(int x, int y) {
    pending_.push_back(Mouse(EventType::LeftDown, x, y));
    pending_.push_back(Mouse(EventType::LeftUp, x, y));
  }
  void Expand(const Action& action) {
    const MenuUi& ui = wb_.menuUi;
    const int panelX = wb_.layout.viewWidth;
    switch (action.kind) {
      case Action::Wait: waits_ = action.a; break;
      case Action::Key: pending_.push_back(KeyEvent(action.a)); break;
      case Action::ClickItem: {
        const MenuRecord& r = ui.records[size_t(RecordOfItem(ui, action.a))];
        Click(panelX + (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
        break;
      }
      case Action::ClickValue: {
        if (size_t(action.a) + 1 >= ui.popup.size()) break;  // no such value open
        const PopupRecord& r = ui.popup[size_t(action.a)];
        Click(panelX + (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
        break;
      }
      case Action::DragSquareHandle1: {
        // Press on handle 1 of the square editor at rest and move it by (a, b).
        const int x = panelX + wb_.layout.handleDefaults[0], y = wb_.layout.squareTop + wb_.layout.handleDefaults[1];
        pending_.push_back(Mouse(EventType::LeftDown, x, y));
        pending_.push_back(Mouse(EventType::MouseMove, x + action.a / 2, y + action.b / 2));
        pending_.push_back(Mouse(EventType::MouseMove, x + action.a, y + action.b));
        pending_.push_back(Mouse(EventType::LeftUp, x + action.a, y + action.b));
        break;
      }
      case Action::WheelOverPanel: {
        WindowEvent e = Mouse(EventType::Wheel, panelX + 50, 100);
        e.wheel = 120 * action.a;
        pending_.push_back(e);
        break;
      }
      case Action::ClickAt: Click(action.a, action.b); break;
      case Action::ScrollTo: {
        // One notch at a time until the item's box lies inside the list.
        const MenuRecord& r = ui.records[size_t(RecordOfItem(ui, action.a))];
        if (r.y0 >= 0 && r.y1 < ui.listHeight) break;
        WindowEvent e = Mouse(EventType::Wheel, panelX + 50, 100);
        e.wheel = r.y0 < 0 ? 120 : -120;
        pending_.push_back(e);
        actions_.push_front(action);
        break;
      }
      case Action::Drop: {
        WindowEvent e;
        e.type = EventType::DropFile;
        e.path = action.path;
        pending_.push_back(e);
        break;
      }
      case Action::ClickPickable: {
        const size_t n = size_t(wb_.layout.viewWidth) * size_t(wb_.layout.viewHeight);
        const std::vector<int32_t>& pick = wb_.view.pickBuffer;
        const auto at = std::find_if(pick.begin(), pick.begin() + ptrdiff_t(n), [](int32_t p) { return p >= 0; });
        if (at == pick.begin() + ptrdiff_t(n)) break;  // nothing to pick: no click
        const size_t i = size_t(at - pick.begin());
        if (action.picked) action.picked(*at);
        Click(int(i % size_t(wb_.layout.viewWidth)), int(i / size_t(wb_.layout.viewWidth)) + kViewTop);
        break;
      }
      case Action::RightDragBy:
        pending_.push_back(Mouse(EventType::RightDown, 200, 200));
        pending_.push_back(Mouse(EventType::MouseMove, 200 + action.a, 200 + action.b));
        pending_.push_back(Mouse(EventType::RightUp, 200 + action.a, 200 + action.b));
        break;
    }
  }

  Workbench& wb_;
  std::deque<Action> actions_;
  std::deque<WindowEvent> pending_;
  int waits_ = 0;
};

// Runs the program on `file` with the actions; returns the exit code.
int RunSession(Workbench& wb, std::vector<Action> actions, const char* file) {
  std::string error;
  if (!MakeSdlPlatform(wb.shell.platform, "", error)) {
    ADD_FAILURE() << error;
    return -1;
  }
  auto driver = std::make_shared<Driver>(wb, std::move(actions));
  auto real = wb.shell.platform.pollEvent;
  wb.shell.platform.pollEvent = [driver, real](WindowEvent& event) {
    return driver->Poll(event) || (real && real(event));
  };
  return StartUp(wb, file);
}

const char* const kCube = QUARNEL_TEST_DATA "/models/3ds/RotatingCube.3DS";

// The list area a fresh panel shows for the same states and scroll position.
std::vector<uint32_t> ExpectedList(const Workbench& wb) {
  auto fresh = std::make_unique<Workbench>();
  fresh->layout = wb.layout;
  LayoutMenu(*fresh);
  fresh->layout = wb.layout;
  fresh->menu = wb.menu;
  for (size_t i = 0; i < fresh->menuUi.records.size(); ++i) {
    fresh->menuUi.records[i].y0 = wb.menuUi.records[i].y0;
    fresh->menuUi.records[i].y1 = wb.menuUi.records[i].y1;
  }
  DrawMenu(*fresh, MenuDrawMode::Normal, true);
  return {fresh->menuPanel.begin(),
          fresh->menuPanel.begin() + ptrdiff_t(wb.layout.panelWidth) * wb.menuUi.listHeight};
}

TEST(MenuSession, ClicksAndKeysChooseValuesAndRunCommands) {
  auto wb = std::make_unique<Workbench>();
  const std::vector<Action> actions = {
      {Action::Wait, 2},
      {Action::ClickItem, ItemDisplayingModel}, {Action::ClickValue, 1},  // "flat"
      {Action::Key, KeyF3},                                               // zoom in
      {Action::Key, KeySpace}, {Action::ClickValue, 13},                  // "lines"
      {Action::Key, KeyF7}, {Action::ClickValue, 1},                      // "xor" texture
      {Action::ClickItem, ItemRunStop}, {Action::ClickValue, 0},          // "stop"
      {Action::Wait, 2},
  };
  ASSERT_EQ(RunSession(*wb, actions, kCube), 0);
  EXPECT_EQ(wb->menu[ItemDisplayingModel], 13);
  EXPECT_EQ(wb->menu[ItemTextureContent], 1);
  EXPECT_EQ(wb->menu[ItemRunStop], 0);
  EXPECT_EQ(wb->menuUi.selection, 0);
  EXPECT_FLOAT_EQ(wb->viewState.zoom, float(wb->layout.viewHeight / 2) * 1.2f);
  // The xor texture: texel (row, column) holds a grey made of row ^ column.
  EXPECT_NE(wb->pictures.texture[1], wb->pictures.texture[512 * 3 + 1]);
  // The panel shows the chosen values, and the window shows the panel.
  const std::vector<uint32_t> expected = ExpectedList(*wb);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wb->menuPanel.begin()));
}

TEST(MenuSession, WheelScrollsToLaterItemsAndKeysOpenTheirPopups) {
  auto wb = std::make_unique<Workbench>();
  const std::vector<Action> actions = {
      {Action::Wait, 1},
      {Action::WheelOverPanel, -4},
      {Action::ClickItem, ItemMarkInsideVertices}, {Action::ClickValue, 0},
      {Action::ClickItem, ItemSetSpeed},  // scrolled out of the list: nothing happens
      {Action::Key, 'H'}, {Action::ClickValue, 3},   // "choose part to edit": "whole object"
      {Action::Key, KeyTab},                         // random lights, no popup
      {Action::Wait, 2},
  };
  ASSERT_EQ(RunSession(*wb, actions, kCube), 0);
  auto fresh = std::make_unique<Workbench>();
  fresh->layout = wb->layout;
  LayoutMenu(*fresh);
  EXPECT_EQ(wb->menuUi.records[0].y0, fresh->menuUi.records[0].y0 - 240);  // 4 notches at once
  EXPECT_EQ(wb->menu[ItemSetSpeed], 0);
  EXPECT_EQ(wb->menu[ItemChoosePartToEdit], 3);
  EXPECT_EQ(wb->menuUi.selection, 0);
  const std::vector<uint32_t> expected = ExpectedList(*wb);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wb->menuPanel.begin()));
}

TEST(MenuSession, BuiltInObjectsDroppedFilesAndProcessSave) {
  TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path);
  auto wb = std::make_unique<Workbench>();
  Action drop{Action::Drop};
  drop.path = QUARNEL_TEST_DATA "/models/3ds/test1.3ds";
  const std::vector<Action> actions = {
      {Action::Wait, 2},
      {Action::ClickItem, ItemSetCurrentObject}, {Action::ClickValue, 2},  // tetrahedron
      {Action::Key, KeyF8}, {Action::ClickValue, 1},                      // save it as STL
      {Action::ScrollTo, ItemProcessSave}, {Action::ClickItem, ItemProcessSave},
      {Action::ScrollTo, ItemSetCurrentObject},
      {Action::ClickItem, ItemSetCurrentObject}, {Action::ClickValue, 0},  // the file again
      {Action::ScrollTo, ItemProcessSave}, {Action::ClickItem, ItemProcessSave},
      drop,
      {Action::Wait, 2},
  };
  const int exitCode = RunSession(*wb, actions, kCube);
  std::filesystem::current_path(before);
  ASSERT_EQ(exitCode, 0);
  EXPECT_EQ(std::filesystem::file_size(dir.path / "objectA.stl"), 84u + 4 * 50);
  EXPECT_EQ(std::filesystem::file_size(dir.path / "objectB.stl"), 84u + 12 * 50);
  EXPECT_EQ(wb->commandSettings.saveLetter, 'C');
  EXPECT_EQ(wb->files.objectFileName, drop.path);
  EXPECT_GT(wb->mesh.faceCount, 12);
  // The statistics strip shows the counts of the object held.
  const std::vector<uint32_t> shown = wb->menuPanel;
  DrawStatistics(*wb);
  EXPECT_EQ(shown, wb->menuPanel);
}

TEST(MenuSession, EveryDisplayModeCanBeChosenWithSpace) {
  auto wb = std::make_unique<Workbench>();
  // "set current object" "file" makes sure the cube is the object the modes draw.
  std::vector<Action> actions = {{Action::Wait, 1}, {Action::ClickItem, ItemSetCurrentObject},
                                 {Action::ClickValue, 0}};
  for (int mode = 1; mode < 22; ++mode) {
    actions.push_back({Action::Key, KeySpace});
    actions.push_back({Action::ClickValue, mode});
    actions.push_back({Action::Wait, 2});  // a few frames in the mode
  }
  ASSERT_EQ(RunSession(*wb, actions, kCube), 0);
  EXPECT_EQ(wb->menu[ItemDisplayingModel], 21);
  EXPECT_EQ(wb->mesh.faceCount, 12);
  // After the last frame the status strip names the mode.
  const std::vector<uint32_t> shown = wb->statusBar;
  ShowDisplayModeText(*wb);
  EXPECT_EQ(shown, wb->statusBar);
  int ink = 0;
  for (uint32_t p : shown) ink += p != 0;
  EXPECT_GT(ink, 50);
}

// "show chunks" marks every face with its chunk's colour and number; with "delete chunk" chosen,
// a click on a marker deletes that chunk and shows its number as the current particle.
TEST(MenuSession, ClickOnAChunkMarkerRunsTheChunkOperationOnThatChunk) {
  auto wb = std::make_unique<Workbench>();
  int32_t chunk = -1, facesBefore = 0, chunksBefore = 0, facesOfChunk = 0;
  Action click{Action::ClickPickable};
  click.picked = [&](int32_t picked) {
    chunk = picked;
    const Mesh& m = wb->mesh;
    facesBefore = m.faceCount;
    chunksBefore = m.chunkCount;
    facesOfChunk = int32_t(std::count(m.chunkOfFace.begin(), m.chunkOfFace.begin() + m.faceCount, picked));
  };
  const std::vector<Action> actions = {
      {Action::Wait, 1},
      {Action::ClickItem, ItemSetCurrentObject}, {Action::ClickValue, 0},  // the cube's 5 chunks
      {Action::ScrollTo, ItemShowChunks}, {Action::ClickItem, ItemShowChunks}, {Action::ClickValue, 1},
      {Action::ClickItem, ItemChunkOrTriangle}, {Action::ClickValue, 4},  // "delete chunk"
      {Action::Wait, 2},
      click,
      {Action::Wait, 2},
  };
  ASSERT_EQ(RunSession(*wb, actions, kCube), 0);
  ASSERT_GE(chunk, 0);
  EXPECT_EQ(chunksBefore, 5);
  EXPECT_GT(facesOfChunk, 0);
  EXPECT_EQ(wb->mesh.faceCount, facesBefore - facesOfChunk);
  EXPECT_EQ(wb->mesh.chunkCount, chunksBefore - 1);
  EXPECT_EQ(wb->interaction.currentParticle, chunk);
  EXPECT_EQ(wb->menu[ItemShowChunks], 1);
  // The last frame marked the four chunks left, numbered 0 to 3.
  const size_t n = size_t(wb->layout.viewWidth) * size_t(wb->layout.viewHeight);
  const std::vector<int32_t> pick(wb->view.pickBuffer.begin(), wb->view.pickBuffer.begin() + ptrdiff_t(n));
  EXPECT_EQ(*std::max_element(pick.begin(), pick.end()), 3);
}

// A user chooses "chunk" as the part to edit, picks a chunk, drags handle 1 of the square
// editor, submits and saves: the saved file holds the chunk moved by twice the handle's travel
// (in view pixels) and every other vertex where it was.
TEST(MenuSession, APickedChunkMovedByTheSquareEditorIsSubmittedAndSaved) {
  TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path);
  auto wb = std::make_unique<Workbench>();
  int32_t chunk = -1;
  std::vector<Vec3> vertices;
  std::vector<uint8_t> inChunk;
  Action click{Action::ClickPickable};
  click.picked = [&](int32_t picked) {
    chunk = picked;
    const Mesh& m = wb->mesh;
    vertices.assign(m.vertices.begin(), m.vertices.begin() + m.vertexCount);
    inChunk.assign(size_t(m.vertexCount), 0);
    for (int32_t f = 0; f < m.faceCount; ++f)
      if (m.chunkOfFace[size_t(f)] == uint32_t(picked))
        for (int32_t v : {m.faces[size_t(f)].a, m.faces[size_t(f)].b, m.faces[size_t(f)].c}) inChunk[size_t(v)] = 1;
  };
  constexpr int kDx = 12, kDy = -7;
  const std::vector<Action> actions = {
      {Action::Wait, 1},
      {Action::ClickItem, ItemSetCurrentObject}, {Action::ClickValue, 0},  // the cube's 5 chunks
      {Action::ScrollTo, ItemShowChunks}, {Action::ClickItem, ItemShowChunks}, {Action::ClickValue, 1},
      {Action::ScrollTo, ItemChoosePartToEdit}, {Action::ClickItem, ItemChoosePartToEdit},
      {Action::ClickValue, 2},  // "chunk": the chunks' vertices are grouped now
      {Action::Wait, 2},
      click,
      {Action::Wait, 1},
      {Action::DragSquareHandle1, kDx, kDy},
      {Action::Wait, 1},
      {Action::ScrollTo, ItemSubmitDeformation}, {Action::ClickItem, ItemSubmitDeformation},
      {Action::Wait, 2},
      {Action::Key, KeyF8}, {Action::ClickValue, 2},  // save as PLY
      {Action::ScrollTo, ItemProcessSave}, {Action::ClickItem, ItemProcessSave},
      {Action::Wait, 1},
  };
  const int exitCode = RunSession(*wb, actions, kCube);
  std::filesystem::current_path(before);
  ASSERT_EQ(exitCode, 0);
  ASSERT_GE(chunk, 0);
  EXPECT_EQ(wb->menu[ItemChoosePartToEdit], 2);
  // The handles are back at rest after the submission.
  EXPECT_TRUE(std::equal(std::begin(wb->layout.handlePositions), std::end(wb->layout.handlePositions),
                         std::begin(wb->layout.handleDefaults)));

  std::ifstream in(dir.path / "objectA.ply", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ObjectCounts counts;
  ASSERT_TRUE(CountPLY({image.data(), image.size()}, counts));
  ASSERT_EQ(size_t(counts.vertexCount), vertices.size());
  std::vector<Vec3> saved(size_t(counts.vertexCount) + 1);
  std::vector<Face> faces(size_t(counts.faceCount) + 1);
  ASSERT_TRUE(LoadPLY({image.data(), image.size()}, counts, saved.data(), faces.data()));
  const float travel = 2 * std::sqrt(float(kDx * kDx + kDy * kDy)) / wb->viewState.zoom;
  int moved = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vec3 d{saved[i].x - vertices[i].x, saved[i].y - vertices[i].y, saved[i].z - vertices[i].z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    EXPECT_NEAR(length, inChunk[i] ? travel : 0.0f, 1e-3f) << "vertex " << i;
    moved += inChunk[i];
  }
  EXPECT_GT(moved, 0);
}

// Clicks, keys and drags all over the window in a reproducible random order: whatever the
// user does, the program keeps running and ends normally.
TEST(MenuSession, RandomClicksAndKeysNeverBreakTheProgram) {
  std::vector<Action> actions = {{Action::ClickItem, ItemSetCurrentObject}, {Action::ClickValue, 0}};
  uint32_t seed = 1234;
  std::vector<int> keys;
  for (int item = 1; item <= kMenuItemCount; ++item)
    for (uint8_t k : MenuItems[item].keys)
      if (k) keys.push_back(k);
  for (int step = 0; step < 300; ++step) {
    switch (NextRandom(seed, 0, 6)) {
      case 0: actions.push_back({Action::Key, keys[size_t(NextRandom(seed, 0, int(keys.size())))]}); break;
      case 1: actions.push_back({Action::ClickItem, NextRandom(seed, 1, kMenuItemCount + 1)}); break;
      case 2: actions.push_back({Action::WheelOverPanel, NextRandom(seed, -2, 3)}); break;
      case 3: actions.push_back({Action::ClickAt, NextRandom(seed, 0, 2000), NextRandom(seed, 0, 1100)}); break;
      case 4: actions.push_back({Action::RightDragBy, NextRandom(seed, -30, 30), NextRandom(seed, -30, 30)}); break;
      default: actions.push_back({Action::Wait, 1}); break;
    }
  }
  // "process save" may be among the clicks: its files go to a directory of their own.
  TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path);
  auto wb = std::make_unique<Workbench>();
  const int exitCode = RunSession(*wb, actions, kCube);
  std::filesystem::current_path(before);
  EXPECT_EQ(exitCode, 0);
  // Whatever was chosen on the way, the panel shows the states the program holds.
  if (wb->menuUi.selection == 0) {
    const std::vector<uint32_t> expected = ExpectedList(*wb);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wb->menuPanel.begin()));
  }
}

}  // namespace
