// The commands and pointer steps of the procedural objects on a whole workbench: Bezier
// objects drawn and edited through the frame, spline objects, shatter, morph and the sound.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "files/file_bytes.h"
#include "menu/dispatch.h"
#include "render/render_frame.h"
#include "shapes/spline_object.h"
#include "shell/window_input.h"
#include "../shell/temp_dir.h"
#include "menu_fixture.h"
#include "menu/frame_settings.h"

namespace {

// A workbench laid out for a 1520 x 1008 view with its buffers, the handles at rest and the
// start-up spline ring, as start-up leaves it.
std::unique_ptr<Workbench> Bench() {
  auto wb = MenuWorkbench();
  ComputeLayout(wb->layout, 1920, 1080);
  AllocateViewBuffers(wb->view, wb->layout);
  wb->viewState.zoom = float(wb->layout.viewHeight / 2);
  std::copy(std::begin(wb->layout.handleDefaults), std::end(wb->layout.handleDefaults),
            std::begin(wb->layout.handlePositions));
  UnpackBezierTables(wb->bezier);
  ApplySplineSegments(wb->spline, wb->menu[ItemSplineSegmentsCount]);
  return wb;
}

void Choose(Workbench& wb, int item, uint8_t value) {
  wb.menu[item] = value;
  wb.menuUi.selection = uint16_t(item);
  Dispatch(wb);
}

WindowEvent Mouse(EventType type, int x, int y) {
  WindowEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  return e;
}

float Distance(Vec3 a, Vec3 b) { return std::sqrt(dot(a - b, a - b)); }

TEST(BezierCommands, SelectedObjectIsTessellatedByTheFrameAndEditedByADrag) {
  auto wb = Bench();
  Choose(*wb, ItemSelectBezierObject, BezierPot);
  ASSERT_EQ(wb->bezier.object, BezierPot);
  RenderFrame(FrameStateOf(*wb));
  EXPECT_EQ(wb->mesh.vertexCount, 2304);
  EXPECT_EQ(wb->mesh.faceCount, 3840);

  // A press that picked control point 40, a drag of (30, -20) and the release.
  const Vec3 before = BezierControlPoints(wb->bezier)[40];
  const Vec3 onScreen = wb->bezier.screenPoints[40];
  const int x = int(onScreen.x), y = int(onScreen.y) + kViewTop;
  wb->view.pickBuffer[size_t(y - kViewTop) * size_t(wb->layout.viewWidth) + size_t(x)] = 40;
  HandleLeftDown(*wb, Mouse(EventType::LeftDown, x, y));
  ASSERT_TRUE(wb->interaction.controlPointPicked);
  HandleMouseMove(*wb, Mouse(EventType::MouseMove, x + 30, y - 20));
  RenderFrame(FrameStateOf(*wb));
  EXPECT_NEAR(wb->bezier.screenPoints[40].x, onScreen.x + 30, 1e-3f);
  HandleLeftUp(*wb, Mouse(EventType::LeftUp, x + 30, y - 20));
  const Vec3 after = BezierControlPoints(wb->bezier)[40];
  EXPECT_NEAR(Distance(after, before) * wb->viewState.zoom, std::sqrt(30.0f * 30 + 20 * 20), 0.01f);
  EXPECT_FALSE(wb->interaction.controlPointPicked);

  // A drag that picked nothing (here on the menu panel) moves no control point.
  const Vec3 kept = BezierControlPoints(wb->bezier)[wb->interaction.pickedControlPoint];
  HandleLeftDown(*wb, Mouse(EventType::LeftDown, 1600, 500));
  HandleMouseMove(*wb, Mouse(EventType::MouseMove, 1650, 560));
  RenderFrame(FrameStateOf(*wb));
  HandleLeftUp(*wb, Mouse(EventType::LeftUp, 1650, 560));
  EXPECT_EQ(Distance(BezierControlPoints(wb->bezier)[wb->interaction.pickedControlPoint], kept), 0.0f);

  // A drag far outside the window stops at the view's edge: the point stays finite and inside.
  wb->view.pickBuffer[size_t(y - kViewTop) * size_t(wb->layout.viewWidth) + size_t(x)] = 41;
  RenderFrame(FrameStateOf(*wb));
  const int px = int(wb->bezier.screenPoints[41].x), py = int(wb->bezier.screenPoints[41].y) + kViewTop;
  wb->view.pickBuffer[size_t(py - kViewTop) * size_t(wb->layout.viewWidth) + size_t(px)] = 41;
  HandleLeftDown(*wb, Mouse(EventType::LeftDown, px, py));
  HandleMouseMove(*wb, Mouse(EventType::MouseMove, -30000, 30000));
  RenderFrame(FrameStateOf(*wb));
  HandleLeftUp(*wb, Mouse(EventType::LeftUp, -30000, 30000));
  RenderFrame(FrameStateOf(*wb));
  const Vec3 edge = wb->bezier.screenPoints[41];
  EXPECT_NEAR(edge.x, 0, 1.0f);
  EXPECT_NEAR(edge.y, wb->layout.viewHeight - 1, 1.0f);

  // The box's points are the deformation lattice: "zero edit values" puts them back, and
  // leaves the teapot's edits.
  BezierControlPoints(wb->bezier)[0] = {0, 0, 0};
  wb->bezier.points[kLatticeFirstPoint + 3] = {5, 5, 5};
  wb->menuUi.selection = ItemZeroEditValues;
  Dispatch(*wb);
  EXPECT_EQ(Distance(BezierControlPoints(wb->bezier)[0], {0, 0, 0}), 0.0f);
  EXPECT_EQ(Distance(wb->bezier.points[kLatticeFirstPoint + 3], wb->bezier.latticeRest[3]), 0.0f);

  // "off" gives the file object (the heart, with no file read) back.
  Choose(*wb, ItemSelectBezierObject, BezierOff);
  EXPECT_EQ(wb->bezier.object, BezierOff);
  RenderFrame(FrameStateOf(*wb));
  EXPECT_NE(wb->mesh.faceCount, 3840);
}

TEST(SplineCommands, PipeFollowsADraggedMarker) {
  auto wb = Bench();
  Choose(*wb, ItemSplineObject, 2);  // pipe
  EXPECT_EQ(wb->mesh.vertexCount, 567);
  EXPECT_EQ(wb->mesh.faceCount, 1116);
  Choose(*wb, ItemSelectCurveType, 1);  // B-spline: 3 x 8 x 8 rings
  Choose(*wb, ItemFactorTolerance, 3);  // a thicker tube, rebuilt at once
  EXPECT_EQ(wb->mesh.faceCount, 2 * 9 * (192 - 2));

  // Marker 6 picked (pick value 6 gives element 6) and dragged by (50, 10) in the view.
  const Vec3 before = wb->spline.controlList[6];
  wb->interaction.selectedElement = 7;
  wb->interaction.editDragPress[0] = 300, wb->interaction.editDragPress[1] = 300;
  HandleMouseMove(*wb, Mouse(EventType::MouseMove, 350, 310 + kViewTop));
  EXPECT_EQ(wb->interaction.editDragCurrent[0], 350);
  HandleLeftUp(*wb, Mouse(EventType::LeftUp, 350, 310 + kViewTop));
  EXPECT_EQ(wb->interaction.selectedElement, -1);
  EXPECT_NEAR(Distance(wb->spline.controlList[6], before) * wb->viewState.zoom,
              std::sqrt(50.0f * 50 + 10 * 10), 0.01f);
  EXPECT_EQ(wb->mesh.faceCount, 2 * 9 * (192 - 2));

  // "spline segments count" "2": a ring of 10 points; the shown pipe follows.
  Choose(*wb, ItemSplineSegmentsCount, 0);
  EXPECT_EQ(wb->spline.listLength, 10);
  EXPECT_EQ(wb->mesh.faceCount, 2 * 9 * (48 - 2));
}

TEST(AnimationCommands, ShatterAndMorphRunInTheFrameAndOffRestoresTheObject) {
  auto wb = Bench();
  wb->shell.pendingOpenPath = QUARNEL_TEST_DATA "/models/ply/cube_binary.ply";
  wb->menuUi.selection = ItemOpenNew;
  Dispatch(*wb);
  ASSERT_EQ(wb->mesh.faceCount, 12);
  ASSERT_EQ(wb->mesh.vertexCount, 8);

  wb->animation.frameCounter = 9;
  Choose(*wb, ItemShatterEffect, 1);
  EXPECT_EQ(wb->mesh.vertexCount, 36);
  EXPECT_EQ(wb->animation.frameCounter, 0);
  RenderFrame(FrameStateOf(*wb));
  RenderFrame(FrameStateOf(*wb));
  EXPECT_EQ(wb->animation.frameCounter, 2);
  Choose(*wb, ItemShatterEffect, 0);
  EXPECT_EQ(wb->mesh.vertexCount, 8);

  const Vec3 corner = wb->mesh.vertices[0];
  Choose(*wb, ItemMorph, 1);
  RenderFrame(FrameStateOf(*wb));
  EXPECT_EQ(wb->animation.frameCounter, 3);  // the morph counts on
  EXPECT_GT(Distance(wb->mesh.vertices[0], corner), 0.0f);
  Choose(*wb, ItemMorph, 0);
  EXPECT_EQ(Distance(wb->mesh.vertices[0], corner), 0.0f);
}

TEST(SoundCommands, DrawWaveAndProcessSaveTakeTheViewPicture) {
  TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path);
  auto wb = Bench();
  // 100 drawn columns.
  for (int x = 200; x < 300; ++x) wb->view.viewBuffer[size_t(500) * 1520 + size_t(x)] = 0x00FF0000;
  Choose(*wb, ItemDrawWave, 1);
  EXPECT_EQ(wb->currentWave.size(), 44u + 200u);
  Choose(*wb, ItemDrawWave, 0);
  EXPECT_TRUE(wb->currentWave.empty());

  Choose(*wb, ItemSelectSaveFormat, 5);
  wb->menuUi.selection = ItemProcessSave;
  Dispatch(*wb);
  Choose(*wb, ItemSelectSaveFormat, 6);
  wb->menuUi.selection = ItemProcessSave;
  Dispatch(*wb);
  // An empty picture still gives a valid file.
  std::fill(wb->view.viewBuffer.begin(), wb->view.viewBuffer.end(), 0u);
  Choose(*wb, ItemSelectSaveFormat, 5);
  wb->menuUi.selection = ItemProcessSave;
  Dispatch(*wb);
  std::filesystem::current_path(before);
  EXPECT_EQ(std::filesystem::file_size(dir.path / "sounddA.wav"), 244u);
  EXPECT_EQ(std::filesystem::file_size(dir.path / "sounddB.mod"), 2108u + 100u);
  EXPECT_EQ(std::filesystem::file_size(dir.path / "sounddC.wav"), 44u);
}

}  // namespace
