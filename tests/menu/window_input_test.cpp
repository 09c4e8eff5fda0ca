/*
 * Feeds made-up mouse, wheel and key events to the window input handlers and checks what they
 * leave in the workbench. A test that needs a workbench builds its own through InputWorkbench,
 * then plants a hit for the pointer in the pick buffer, the handle marks or the menu panel's
 * pixels. Drags follow the order press, move, release: the press records what is being dragged,
 * the moves act on that record and the release clears it, so the checks between the calls depend
 * on that order. The status strip is checked by drawing the expected text into a second buffer and
 * comparing pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "menu/dispatch.h"
#include "base/virtual_keys.h"
#include "menu_fixture.h"
#include "mesh/mesh_ops.h"
#include "shell/window_input.h"
#include "menu/text.h"
#include "menu/status.h"
#include "render/render_frame.h"
#include "shapes/builtin_objects.h"

namespace {

WindowEvent Event(EventType type, int x, int y) {
  WindowEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  return e;
}

WindowEvent Key(int key) {
  WindowEvent e;
  e.type = EventType::KeyDown;
  e.key = key;
  return e;
}

// A workbench with a 640 x 400 view and its buffers, pick buffer empty.
std::unique_ptr<Workbench> InputWorkbench() {
  // The height comes first here: 400 rows of 640 pixels. Tests that compute a pixel index by hand
  // rely on the width of 640.
  auto wb = MenuWorkbench(400, 640);
  Layout& layout = wb->layout;
  // Corner drags are limited by these values, so they must be set before a press. With this view
  // they are 634 and 394, which leaves 6 pixels at the right and bottom edges.
  layout.mouseClampMax[0] = int16_t(layout.viewWidth - 6);
  layout.mouseClampMax[1] = int16_t(layout.viewHeight - 6);
  const size_t n = size_t(layout.viewWidth) * size_t(layout.viewHeight);
  wb->view.pickBuffer.assign(n, -1);
  // Pixel p uses mark bits as high as 2 * p + 2, so the last pixel reaches bit 2 * n. The extra 16
  // elements keep that index inside the buffer.
  wb->view.handleMarks.assign(n / 4 + 16, 0);
  return wb;
}

// Takes view coordinates, which start below the 30 pixel status strip, while events carry window
// coordinates. A hit planted at view (50, 60) is therefore pressed at window (50, 90). There is no
// range check, so the point must lie inside the view.
void SetPick(Workbench& wb, int vx, int vy, int32_t value) {
  wb.view.pickBuffer[size_t(vy) * size_t(wb.layout.viewWidth) + size_t(vx)] = value;
}

TEST(ScrollTexture, MovesThePictureAndKeepsTheUncoveredEdge) {
  std::vector<uint32_t> texture(512 * 512);
  // Columns stay below 512, so r * 1000 + c differs for every pixel and a copy from a wrong row or
  // column cannot pass by chance.
  for (int r = 0; r < 512; ++r)
    for (int c = 0; c < 512; ++c) texture[size_t(r) * 512 + c] = uint32_t(r * 1000 + c);
  const std::vector<uint32_t> start = texture;
  auto at = [&](const std::vector<uint32_t>& t, int r, int c) { return t[size_t(r) * 512 + c]; };
  // A shift (dx, dy) makes pixel (r, c) take the old value at (r + dy, c + dx). With dx = -10,
  // column 10 receives old column 0, while columns 0 to 9 have no source and keep their pixels.
  ScrollTexture(texture.data(), -10, 0);  // pointer moved 10 right: picture follows
  for (int r : {0, 100, 511}) {
    for (int c = 10; c < 512; ++c) ASSERT_EQ(at(texture, r, c), at(start, r, c - 10));
    for (int c = 0; c < 10; ++c) ASSERT_EQ(at(texture, r, c), at(start, r, c));
  }
  texture = start;
  ScrollTexture(texture.data(), 3, 5);  // up 5 rows and left 3 columns
  EXPECT_EQ(at(texture, 0, 0), at(start, 5, 3));
  // This is the last pixel with a source: 506 + 5 and 508 + 3 both give 511.
  EXPECT_EQ(at(texture, 506, 508), at(start, 511, 511));
  EXPECT_EQ(at(texture, 511, 511), at(start, 511, 511));  // edge keeps old pixels
  texture = start;
  ScrollTexture(texture.data(), 0, 0);
  ScrollTexture(texture.data(), 600, -600);  // beyond the picture: nothing to copy
  EXPECT_EQ(texture, start);
}

TEST(WindowInput, RightDragScrollsTheTexture) {
  auto wb = InputWorkbench();
  auto& texture = wb->pictures.texture;
  // Each pixel holds its own column number, so after a drag the value tells which column it came
  // from: 10 pixels to the right puts 10 into column 20, and column 5 in the uncovered edge keeps
  // 5.
  for (size_t i = 0; i < texture.size(); ++i) texture[i] = uint32_t(i % 512);
  HandleRightDown(*wb, Event(EventType::RightDown, 100, 100));
  HandleMouseMove(*wb, Event(EventType::MouseMove, 110, 100));
  EXPECT_EQ(texture[20], 10u);
  EXPECT_EQ(texture[5], 5u);
  HandleRightUp(*wb, Event(EventType::RightUp, 110, 100));
  HandleMouseMove(*wb, Event(EventType::MouseMove, 200, 100));
  EXPECT_EQ(texture[20], 10u);  // no drag any more
}

TEST(WindowInput, PressesPickSelectOrRunTheChunkOperation) {
  auto wb = InputWorkbench();
  SetPick(*wb, 50, 60, 7);
  HandleLeftDown(*wb, Event(EventType::LeftDown, 50, 90));
  // The selection is stored one higher than the picked value, so pick 7 becomes 8, while
  // currentParticle keeps the plain 7.
  EXPECT_EQ(wb->interaction.selectedElement, 8);
  EXPECT_EQ(wb->interaction.currentParticle, 7);
  EXPECT_TRUE(wb->interaction.leftDragActive);
  HandleLeftUp(*wb, Event(EventType::LeftUp, 50, 90));
  EXPECT_FALSE(wb->interaction.leftDragActive);
  EXPECT_TRUE(wb->interaction.submitEdit);

  // With a Bezier object the pick names a control point.
  auto bezier = InputWorkbench();
  bezier->menu[ItemSelectBezierObject] = 1;
  SetPick(*bezier, 10, 10, 33);
  HandleLeftDown(*bezier, Event(EventType::LeftDown, 10, 40));
  // Unlike selectedElement, the control point is stored without an offset, and the element
  // selection stays at -1.
  EXPECT_EQ(bezier->interaction.pickedControlPoint, 33);
  EXPECT_EQ(bezier->interaction.selectedElement, -1);

  // With chunk operations on, the press runs the operation and starts no drag.
  auto chunks = InputWorkbench();
  Mesh& mesh = chunks->mesh;
  mesh.vertexCount = 6;
  mesh.faceCount = 2;
  // The two triangles share no vertex, so the recompute puts them into separate chunks. The pick
  // value 1 names the second face, and deleting its chunk leaves one face. Chunks are derived from
  // the faces, so the mesh has to be filled and recomputed before the press.
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {0, 0, 0}};
  mesh.faces = {{0, 1, 2}, {3, 4, 5}, {0, 0, 0}};
  allocateMesh(mesh, 0);
  recomputeMesh(mesh, kTagFirs);
  chunks->menu[ItemChunkOrTriangle] = 4;  // delete chunk
  SetPick(*chunks, 20, 20, 1);
  HandleLeftDown(*chunks, Event(EventType::LeftDown, 20, 50));
  EXPECT_EQ(mesh.faceCount, 1);
  EXPECT_FALSE(chunks->interaction.leftDragActive);
}

TEST(WindowInput, PressOutsideViewAndPanelOnlyStartsTheDrag) {
  auto wb = InputWorkbench();
  // Window row 10 lies above the view, which begins at row 30, so no pick is looked up and neither
  // an element nor an edit position is recorded.
  HandleLeftDown(*wb, Event(EventType::LeftDown, 100, 10));  // the status strip
  const InteractionState& in = wb->interaction;
  EXPECT_TRUE(in.leftDragActive);
  EXPECT_EQ(in.rotationDragStart[0], 0);
  EXPECT_EQ(in.selectedElement, -1);
  EXPECT_EQ(in.editDragPress[0], 0);
  auto custom = InputWorkbench();
  // With this setting the press position is kept even outside the view, and moves report the
  // distance from it: from (100, 10) to (130, 5) gives 30 and -5.
  custom->menu[ItemRotaryAxle] = 3;
  HandleLeftDown(*custom, Event(EventType::LeftDown, 100, 10));
  EXPECT_EQ(custom->interaction.rotationDragStart[0], 100);
  HandleMouseMove(*custom, Event(EventType::MouseMove, 130, 5));
  EXPECT_EQ(custom->viewState.rotationDrag[0], 30);
  EXPECT_EQ(custom->viewState.rotationDrag[1], -5);
  HandleLeftUp(*custom, Event(EventType::LeftUp, 130, 5));
  EXPECT_EQ(custom->interaction.rotationDragStart[0], 0);
  EXPECT_EQ(custom->viewState.rotationDrag[0], 30);  // kept after the drag
}

TEST(WindowInput, CornerHandlesDragWithinTheClampBox) {
  auto wb = InputWorkbench();
  wb->menu[ItemSetTesselateArea] = 0;  // "on"
  const int vx = 7, vy = 7;
  const size_t p = size_t(vy) * size_t(wb->layout.viewWidth) + vx;
  // The bit's offset from 2 * p selects the corner, and the press reports the same number, 2, in
  // cornerDrag.
  SetBit(wb->view.handleMarks, 2 * p + 2);  // corner A's handle
  HandleLeftDown(*wb, Event(EventType::LeftDown, vx, vy + 30));
  EXPECT_EQ(wb->interaction.cornerDrag, 2);
  // Window (0, 0) is left of and above the view, so the corner stops at the lower limit of 6 on
  // both axes.
  HandleMouseMove(*wb, Event(EventType::MouseMove, 0, 0));
  EXPECT_FLOAT_EQ(wb->layout.areaRect[0], 6);
  EXPECT_FLOAT_EQ(wb->layout.areaRect[1], 6);
  HandleMouseMove(*wb, Event(EventType::MouseMove, 5000, 5000));
  EXPECT_FLOAT_EQ(wb->layout.areaRect[0], float(wb->layout.viewWidth - 6));
  HandleLeftUp(*wb, Event(EventType::LeftUp, 5000, 5000));
  EXPECT_EQ(wb->interaction.cornerDrag, 0);
}

TEST(WindowInput, SquareEditorHandlesFollowThePointer) {
  auto wb = InputWorkbench();
  wb->menu[ItemChoosePartToEdit] = 3;
  const Layout& layout = wb->layout;
  const int px = 120, py = layout.squareTop + 50;
  // The top byte of a panel pixel carries the handle number, here 4, beside the colour in the
  // lower bits. The press reads this pixel, so the tag must be in the panel first. Panel rows
  // equal window rows, without the 30 pixel offset of the view.
  wb->menuPanel[size_t(py) * size_t(layout.panelWidth) + px] = 0x04000000u | 0x00FFFF00u;
  HandleLeftDown(*wb, Event(EventType::LeftDown, layout.viewWidth + px, py));
  EXPECT_EQ(wb->interaction.handleDrag, 4);
  HandleMouseMove(*wb, Event(EventType::MouseMove, layout.viewWidth + 130, layout.squareTop + 70));
  // Positions are relative to the square: x counts from the panel's left edge and y from
  // squareTop.
  EXPECT_EQ(layout.handlePositions[5], 130);
  EXPECT_EQ(layout.handlePositions[6], 70);
  // Far outside the square (over the view, below the window): the handle stops at the edge of
  // the square where it is drawn.
  HandleMouseMove(*wb, Event(EventType::MouseMove, -5000, layout.squareTop + 40000));
  // 40000 does not fit into 16 bits. Narrowed to int16_t before the clamp it would become -25536
  // and end at the upper limit 8 instead of 395, so the clamp has to work on the full value.
  EXPECT_EQ(layout.handlePositions[5], 8);
  EXPECT_EQ(layout.handlePositions[6], 395);
  HandleMouseMove(*wb, Event(EventType::MouseMove, 70000, -70000));
  EXPECT_EQ(layout.handlePositions[5], layout.panelWidth - 8);
  EXPECT_EQ(layout.handlePositions[6], 8);
  HandleLeftUp(*wb, Event(EventType::LeftUp, layout.viewWidth + 130, layout.squareTop + 70));
  EXPECT_EQ(wb->interaction.handleDrag, 0);
}

TEST(WindowInput, SketchPaintsTheSelectionMask) {
  auto wb = InputWorkbench();
  wb->menu[ItemSketchNewObject] = 1;
  wb->interaction.hasSelectionMask = true;
  // One bit per pixel: 640 * 400 / 8 is 32000 bytes, plus 16 spare.
  wb->interaction.selectionMask.assign(size_t(640 * 400 / 8 + 16), 0);
  HandleLeftDown(*wb, Event(EventType::LeftDown, 20, 40));
  EXPECT_EQ(wb->interaction.sketchState, 1);
  HandleMouseMove(*wb, Event(EventType::MouseMove, 21, 42));
  // Window row 42 is view row 12, so the pixel is 12 * 640 + 21 = 7701, which is bit 5 of byte
  // 962. Comparing the whole byte also shows that no neighbouring pixel in it was painted.
  const size_t pixel = size_t(12) * 640 + 21;
  EXPECT_EQ(wb->interaction.selectionMask[pixel / 8], 1u << (21 % 8));
  HandleLeftUp(*wb, Event(EventType::LeftUp, 21, 42));
  EXPECT_EQ(wb->interaction.sketchState, 2);
}

TEST(WindowInput, KeysAndWheelReachTheMenu) {
  auto wb = InputWorkbench();
  wb->viewState.zoom = 50;
  HandleKeyDown(*wb, Key(KeyF3));
  EXPECT_FLOAT_EQ(wb->viewState.zoom, 60);
  HandleKeyDown(*wb, Key('T'));
  EXPECT_EQ(wb->menuUi.selection, 0);
  HandleKeyDown(*wb, Key(KeySpace));
  // The selection packs the item number and the popup flag into one value, so an open popup never
  // compares equal to the bare item.
  EXPECT_EQ(wb->menuUi.selection, ItemDisplayingModel | kPopupOpen);
  HandleKeyDown(*wb, Key(KeyUp));  // left to the system
  EXPECT_EQ(wb->menuUi.selection, ItemDisplayingModel | kPopupOpen);
  // The wheel over the panel scrolls the list and closes the popup.
  WindowEvent wheel = Event(EventType::Wheel, wb->layout.viewWidth + 20, 100);
  wheel.wheel = -120;
  const int top = wb->menuUi.records[0].y0;
  HandleWheel(*wb, wheel);
  // One wheel notch of -120 moves the records up by 60 pixels, half the wheel value.
  EXPECT_EQ(wb->menuUi.records[0].y0, top - 60);
  EXPECT_EQ(wb->menuUi.selection, 0);
  // Escape first closes an open popup without a change, then ends the program.
  HandleKeyDown(*wb, Key(KeySpace));
  ASSERT_NE(wb->menuUi.selection & kPopupOpen, 0);
  HandleKeyDown(*wb, Key(KeyEscape));
  EXPECT_EQ(wb->menuUi.selection, 0);
  EXPECT_FALSE(wb->shell.quitPosted);
  HandleKeyDown(*wb, Key(KeyEscape));
  EXPECT_TRUE(wb->shell.quitPosted);
  EXPECT_EQ(wb->shell.exitCode, 0);
  // Over the view with an element selected, it moves the element in depth.
  wb->interaction.selectedElement = 3;
  // The event still carries -120; only its x changes, which moves it from the panel to the view.
  // The depth changes by half the wheel value, -60.
  wheel.x = 100;
  HandleWheel(*wb, wheel);
  EXPECT_EQ(wb->interaction.editDragDepth, -60);
}

TEST(WindowInput, TheWheelOverTheViewShowsTheNormalsProgress) {
  auto wb = InputWorkbench();
  BuildTetrahedron(wb->mesh);
  recomputeMesh(wb->mesh, kTagFirs);
  // The comparison below covers the whole strip and expects zeros around the text, so anything
  // drawn earlier has to be wiped first.
  std::fill(wb->statusBar.begin(), wb->statusBar.end(), 0u);
  WindowEvent wheel = Event(EventType::Wheel, 100, 200);
  wheel.wheel = 120;
  HandleWheel(*wb, wheel);
  std::vector<uint32_t> expected(size_t(kStatusBarWidth) * kStatusBarHeight, 0);
  DrawText(expected.data(), kStatusBarWidth, kStatusBarHeight, 1, 1, "Calculating normals ..", kTextWhite,
           wb->menuUi.metrics);
  EXPECT_EQ(wb->statusBar, expected);
}

}  // namespace

namespace {

// Compares every pixel of the strip, so a leftover from a longer earlier text fails as surely as a
// wrong letter. The expected text uses the workbench's own metrics, because another scale would
// give other pixels.
bool StatusStripShows(const Workbench& wb, const char* text) {
  std::vector<uint32_t> expected(size_t(kStatusBarWidth) * kStatusBarHeight, 0);
  DrawText(expected.data(), kStatusBarWidth, kStatusBarHeight, 1, 1, text, kTextWhite,
           wb.menuUi.metrics);
  return wb.statusBar == expected;
}

// Scrolls the panel list until the item's record is wholly in the list area.
void ScrollToItem(Workbench& wb, int item) {
  // The limit ends the loop when the list cannot scroll far enough; nothing is reported then.
  // Scrolling goes one way only, and a record already above the top passes the test at once, so
  // callers have to check the position themselves.
  for (int turns = 0; turns < 100; ++turns) {
    const MenuRecord& r = wb.menuUi.records[size_t(RecordOfItem(wb.menuUi, item))];
    if (r.y1 <= wb.menuUi.listHeight) return;
    PanelWheel(wb, -120);
  }
}

TEST(WindowInput, ThePointerOverAnItemShowsItsKeyInTheStatusStrip) {
  auto wb = InputWorkbench();
  // Read once and compared again much later, which works because nothing in between changes the
  // display mode: Escape closes the popup without applying a value.
  const char* mode = DisplayModeStatusText(wb->menu[ItemDisplayingModel]);
  int x, y;
  ItemCentre(*wb, ItemZoomIn, x, y);
  HandleMouseMove(*wb, Event(EventType::MouseMove, x, y));
  ShowDisplayModeText(*wb);
  EXPECT_TRUE(StatusStripShows(*wb, "Key: F3 or Num +"));
  // Off the panel the display mode comes back.
  HandleMouseMove(*wb, Event(EventType::MouseMove, 100, 100));
  ShowDisplayModeText(*wb);
  EXPECT_TRUE(StatusStripShows(*wb, mode));
  // A command's result line wins over the key while it lasts.
  HandleMouseMove(*wb, Event(EventType::MouseMove, x, y));
  ShowResult(*wb, "Merged 18 vertices");
  ShowDisplayModeText(*wb);
  EXPECT_TRUE(StatusStripShows(*wb, "Merged 18 vertices"));
  // Setting the frame count to 0 ends the result line at once. The pointer has not moved since, so
  // the item's key must come back without a new mouse event.
  wb->menuUi.resultFrames = 0;
  ShowDisplayModeText(*wb);
  EXPECT_TRUE(StatusStripShows(*wb, "Key: F3 or Num +"));
  // Over an open popup no item key is shown.
  HandleKeyDown(*wb, Key(KeySpace));
  ASSERT_NE(wb->menuUi.selection & kPopupOpen, 0);
  HandleMouseMove(*wb, Event(EventType::MouseMove, x, y));
  ShowDisplayModeText(*wb);
  EXPECT_TRUE(StatusStripShows(*wb, mode));
  // The popup has to be closed before the table below, since item keys are not shown while one is
  // open.
  HandleKeyDown(*wb, Key(KeyEscape));
  ASSERT_EQ(wb->menuUi.selection, 0);

  struct Case {
    int item;
    const char* text;
  } cases[] = {{ItemMergeVertices, "Key: Q"},
               {ItemCropFaces, "No key"},
               {ItemOpenNew, "Key: N"},
               {ItemTesselateSelectedPart, "Key: T (opens remove inside faces)"}};
  for (const Case& c : cases) {
    ScrollToItem(*wb, c.item);
    ItemCentre(*wb, c.item, x, y);
    // A negative centre means the item was scrolled off above the list, where the pointer could
    // not reach it.
    ASSERT_GE(y, 0) << c.text;
    HandleMouseMove(*wb, Event(EventType::MouseMove, x, y));
    ShowDisplayModeText(*wb);
    EXPECT_TRUE(StatusStripShows(*wb, c.text)) << c.text;
  }
}

}  // namespace
