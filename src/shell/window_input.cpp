/*
 * Turns window events into changes of the workbench's shared interaction state, its menu and its
 * object. A left press looks up the pick buffer and sets up the drags, mouse moves update the
 * drags that are on, and the release writes a dragged point back or sets submitEdit, which
 * FrameStep then carries out as one undo step. The right button scrolls the texture and, in the
 * spline editor, also turns the view. Events carry window pixels; ToView converts them before
 * anything is looked up in a view buffer.
 */
#include "shell/window_input.h"

#include <algorithm>
#include <cstring>

#include "menu/command_search.h"
#include "menu/commands_editing.h"
#include "menu/dispatch.h"
#include "menu/menu_panel.h"
#include "menu/status.h"
#include "menu/subsystem_calls.h"
#include "menu/undo.h"
#include "base/virtual_keys.h"
#include "mesh/mesh_ops.h"
#include "shapes/square_editor.h"
#include "shell/open_file.h"
#include "shell/present.h"
#include "shell/screenshot.h"
#include "shell/window_proc.h"
#include "menu/workbench.h"
#include "surface/textures.h"

namespace {

// Values of the items the pointer handling asks about.
constexpr uint8_t kAxleCustom = 3;
constexpr uint8_t kSplinePipe = 2, kSplineWall = 3;
// This item is on at 0, so a test for nonzero would read it backwards.
constexpr uint8_t kSetAreaOn = 0;
constexpr uint8_t kEditMeshFace = 2;
constexpr uint8_t kChunksShown = 1;
constexpr uint8_t kPartChunk = 2;

struct ViewPoint {
  int x, y;
};

// Window point (100, 75) becomes view point (100, 45), as the view starts 30 rows down. Points
// above the view get a negative y, so test InView before indexing.
ViewPoint ToView(const WindowEvent& event) { return {event.x, event.y - kViewTop}; }

bool InView(const Workbench& wb, ViewPoint v) {
  return v.x >= 0 && v.x < wb.layout.viewWidth && v.y >= 0 && v.y < wb.layout.viewHeight;
}

// std::clamp needs each minimum to be no greater than its maximum. A fresh Layout holds 6 and 0,
// so the maximum must be set before this is called.
void ClampIntoBox(const Layout& layout, ViewPoint& v) {
  v.x = std::clamp(v.x, int(layout.mouseClampMin[0]), int(layout.mouseClampMax[0]));
  v.y = std::clamp(v.y, int(layout.mouseClampMin[1]), int(layout.mouseClampMax[1]));
}

// v must lie in the view: x = -1 in row 1 would read the last pixel of row 0. The size test covers
// a buffer shorter than the view, which counts as nothing picked.
int32_t PickAt(const Workbench& wb, ViewPoint v) {
  const size_t at = size_t(v.y) * size_t(wb.layout.viewWidth) + size_t(v.x);
  return at < wb.view.pickBuffer.size() ? wb.view.pickBuffer[at] : -1;
}

// Which corner handle of the area rectangle covers view pixel v: 1 for corner B, 2 for A, 0.
int CornerHandleAt(const Workbench& wb, ViewPoint v) {
  // Pixel p owns bits 2p + 1 and 2p + 2, so pixel 0 uses bits 1 and 2 and pixel 1 uses bits 3 and
  // 4.
  const size_t p = size_t(v.y) * size_t(wb.layout.viewWidth) + size_t(v.x);
  if (TestBit(wb.view.handleMarks, 2 * p + 1)) return 1;
  if (TestBit(wb.view.handleMarks, 2 * p + 2)) return 2;
  return 0;
}

void OpenObject(Workbench& wb, bool join) {
  // Opened first and alive to the end, so the mode reset and the load belong to the same undo
  // step.
  ObjectChange change(wb, join ? "open - join" : "open new");
  ResetModes(wb, kKeepAll, false);
  OpenAndReadFile(wb, FileDialog::Objects);
  LoadObjectFromImage(wb, join);
  wb.interaction.currentParticle = -1;
  DrawStatistics(wb);
  DrawMenu(wb, MenuDrawMode::Normal, true);
}

// Keys that work beside the menu: undo and redo, the command search and the screenshot. True
// when the key was one of them (or went to the open command search, which takes every key but
// the screenshot's, so the open list can be pictured too).
bool HandleToolKey(Workbench& wb, const WindowEvent& event) {
  const int key = event.key;
  if (wb.search.open && key != KeyF10) {
    CommandSearchKey(wb, key);
    return true;
  }
  const bool ctrl = event.mods & kModCtrl, shift = event.mods & kModShift;
  if (ctrl && key == 'Z' && !shift) {
    UndoObjectChange(wb);
  } else if (ctrl && (key == 'Y' || (key == 'Z' && shift))) {
    RedoObjectChange(wb);
  } else if ((ctrl && key == 'F') || (!ctrl && key == KeySlash)) {
    OpenCommandSearch(wb);
  } else if (!ctrl && key == KeyF10) {
    TakeScreenshot(wb);
  } else {
    // False lets HandleKeyDown pass the key on to the menu.
    return false;
  }
  return true;
}

}  // namespace

// Shifts a 512 by 512 picture in place: positive dx moves it left, positive dy moves it up.
// memmove is needed because source and target overlap. Pixels without a source keep their old
// values, so dx = 3 leaves the last three columns as they were. A shift of 512 or more is skipped
// on its axis.
void ScrollTexture(uint32_t* texture, int dx, int dy) {
  constexpr int n = 512;
  if (dy > 0 && dy < n)
    std::memmove(texture, texture + size_t(dy) * n, size_t(n - dy) * n * sizeof(uint32_t));
  else if (dy < 0 && -dy < n)
    std::memmove(texture + size_t(-dy) * n, texture, size_t(n + dy) * n * sizeof(uint32_t));
  if (dx == 0 || dx >= n || -dx >= n) return;
  for (int row = 0; row < n; ++row) {
    uint32_t* line = texture + size_t(row) * n;
    if (dx > 0)
      std::memmove(line, line + dx, size_t(n - dx) * sizeof(uint32_t));
    else
      std::memmove(line - dx, line, size_t(n + dx) * sizeof(uint32_t));
  }
}

void HandleKeyDown(Workbench& wb, const WindowEvent& event) {
  const int key = event.key;
  // Keeps the cast to uint8_t below from folding a larger code onto another key.
  if (key < 0 || key > 255) return;
  // The command search and an open popup take their keys first (Escape then closes them
  // instead of ending the program).
  if (!wb.search.open && PopupKey(wb, key)) return;
  if (HandleToolKey(wb, event) || key == KeyUp) return;
  // With no selection the key goes to the menu first; the fixed keys below are tested afterwards
  // in either case.
  if (wb.menuUi.selection == 0) {
    KeySelect(wb, uint8_t(key));
    Dispatch(wb);
  }
  switch (key) {
    case 'N': OpenNewObject(wb); break;
    case 'M': OpenObject(wb, true); break;
    case 'X':
      OpenAndReadFile(wb, FileDialog::Textures);
      LoadTextureFromImage(wb);
      break;
    case KeyEscape: PostQuit(wb, 0); break;
    default: break;
  }
}

// The order matters: the pick comes first because the chunk operation and the edit drag depend on
// it, then the general drag, the square editor's handles, the view edits and last the panel.
void HandleLeftDown(Workbench& wb, const WindowEvent& event) {
  InteractionState& in = wb.interaction;
  const MenuStates& menu = wb.menu;
  const int x = event.x, y = event.y;
  const ViewPoint v = ToView(event);
  CloseCommandSearch(wb);  // a click anywhere gives the panel back to the menu
  // HandleLeftUp leaves a finished stroke in state 2, which blocks another one here. Sketching a
  // new object sets state 1 again below, so it can take stroke after stroke.
  if (menu[ItemChoosePartToEdit] >= 5 && in.sketchState != 2) {
    in.sketchState = 1;
    in.sketchStart[0] = int16_t(v.x), in.sketchStart[1] = int16_t(v.y);
  }
  if (InView(wb, v)) {
    if (menu[ItemSketchNewObject] == 1) in.sketchState = 1;
    // The wheel adds to this depth while an element is selected, so a new press starts from zero.
    in.editDragDepth = 0;
    const int32_t p = PickAt(wb, v);
    if (p != -1) {
      if (menu[ItemChooseDeformation] == 0 && menu[ItemSelectBezierObject] == 0) {
        // Stored one higher than the pick value: 41 becomes 42. Face editing takes the one off
        // again below.
        in.selectedElement = p + 1;
        in.currentParticle = p;
        // A chunk picked for editing needs its vertex run (a recompute since may have lost it).
        if (menu[ItemShowChunks] == kChunksShown && menu[ItemChoosePartToEdit] == kPartChunk &&
            ChunksLackVertexRuns(wb.mesh)) {
          ObjectChange change(wb, ItemLabel(ItemChoosePartToEdit));
          GroupChunkVertices(wb);
        }
      } else {
        in.pickedControlPoint = uint16_t(p);
        in.controlPointPicked = true;
      }
      if (menu[ItemChunkOrTriangle] != 0) {
        ChunkOperation(wb, p, menu[ItemChunkOrTriangle]);
        // A chunk operation is complete with the press, so no drag is started.
        return;
      }
    }
  }
  if (!in.leftDragActive) {
    in.leftDragActive = true;
    in.leftDragPress[0] = in.leftDragCurrent[0] = int16_t(x);
    in.leftDragPress[1] = in.leftDragCurrent[1] = int16_t(y);
  }
  const Layout& layout = wb.layout;
  if (menu[ItemChoosePartToEdit] != 0 && x >= layout.viewWidth &&
      x < layout.viewWidth + layout.panelWidth && y >= layout.squareTop &&
      y < layout.squareTop + 400) {
    // The top byte of a panel pixel carries the number of the handle drawn there. Values above 9,
    // or a pixel outside the buffer, mean no handle.
    const size_t at = size_t(y) * size_t(layout.panelWidth) + size_t(x - layout.viewWidth);
    const uint8_t number = at < wb.menuPanel.size() ? uint8_t(wb.menuPanel[at] >> 24) : 0;
    in.handleDrag = number <= 9 ? number : 0;
  }
  bool editing = true;
  if (menu[ItemSplineObject] == 0) {
    if (menu[ItemRotaryAxle] == kAxleCustom) {
      in.rotationDragStart[0] = int16_t(x);
      in.rotationDragStart[1] = int16_t(y);
    }
    // Outside the spline editor, a press in the view edits only while the area item or mesh
    // editing is on.
    if (menu[ItemSetTesselateArea] != kSetAreaOn && menu[ItemEditMesh] == 0) editing = false;
  }
  if (editing && InView(wb, v)) {
    // A corner handle wins over the element beneath it, so a press starts either a corner drag or
    // an edit drag.
    const int corner = menu[ItemSetTesselateArea] == kSetAreaOn ? CornerHandleAt(wb, v) : 0;
    if (corner != 0) {
      in.cornerDrag = uint8_t(corner);
    } else {
      if (menu[ItemEditMesh] == kEditMeshFace && in.selectedElement != -1) --in.selectedElement;
      in.editDragPress[0] = in.editDragCurrent[0] = int16_t(v.x);
      in.editDragPress[1] = in.editDragCurrent[1] = int16_t(v.y);
    }
  }
  if (x > layout.viewWidth) PanelPress(wb, x, y);
}

void HandleMouseMove(Workbench& wb, const WindowEvent& event) {
  InteractionState& in = wb.interaction;
  const MenuStates& menu = wb.menu;
  const Layout& layout = wb.layout;
  const int x = event.x, y = event.y;
  PanelHover(wb, x, y);
  ViewPoint v = ToView(event);
  if (in.sketchState == 1 && InView(wb, v) && in.hasSelectionMask) {
    const size_t pixel = size_t(v.y) * size_t(layout.viewWidth) + size_t(v.x);
    // The view width is a multiple of 8, so v.x % 8 is the same bit as pixel % 8.
    if (pixel / 8 < in.selectionMask.size())
      in.selectionMask[pixel / 8] |= uint8_t(1u << (v.x % 8));
  }
  if (menu[ItemSplineObject] == kSplinePipe || menu[ItemSplineObject] == kSplineWall)
    RebuildSplineObject(wb);
  if (in.leftDragActive) {
    in.leftDragCurrent[0] = int16_t(x);
    in.leftDragCurrent[1] = int16_t(y);
  }
  // The range test keeps the table index valid. A handle drag returns at the end, so the same move
  // cannot also turn the view or shift an element.
  if (menu[ItemChoosePartToEdit] != 0 && in.handleDrag >= 1 && in.handleDrag <= 9) {
    // Word pairs (x, y) per handle; handles 2 and 3 move only vertically.
    static constexpr int8_t kWordOfHandle[10][2] = {{-1, -1}, {0, 1},  {-1, 2},  {-1, 4},  {5, 6},
                                                   {7, 8},   {9, 10}, {11, 12}, {13, 14}, {15, 16}};
    // A handle stays inside the square however far the pointer goes: what it does is what
    // the square shows.
    const HandleSpot inside = ClampIntoSquare(x - layout.viewWidth, y - layout.squareTop, layout.panelWidth);
    const int16_t r[2] = {int16_t(inside.x), int16_t(inside.y)};
    // Handle 4 has words 5 and 6, so x goes to word 5 and y to word 6; a -1 leaves that axis
    // alone.
    for (int axis = 0; axis < 2; ++axis)
      if (kWordOfHandle[in.handleDrag][axis] >= 0)
        wb.layout.handlePositions[kWordOfHandle[in.handleDrag][axis]] = r[axis];
    DrawStatistics(wb);
    DrawSquareEditorIfAny(wb);
    DrawMenu(wb, MenuDrawMode::Normal, true);
    if (menu[ItemDrawWave] == 1) RebuildWave(wb);
    return;
  }
  // A start x of 0 means that no rotation drag is on, which is why the release handlers clear only
  // that word. A drag from x = 300 to 320 gives 20.
  if ((menu[ItemSplineObject] != 0 || menu[ItemChoosePartToEdit] != 0 ||
       menu[ItemRotaryAxle] == kAxleCustom) &&
      in.rotationDragStart[0] != 0) {
    wb.viewState.rotationDrag[0] = int16_t(x - in.rotationDragStart[0]);
    wb.viewState.rotationDrag[1] = int16_t(y - in.rotationDragStart[1]);
  }
  if (in.cornerDrag != 0) {
    ClampIntoBox(layout, v);
    // Corner A is the first pair of areaRect and corner B the second, matching the 2 and 1 from
    // CornerHandleAt.
    float* corner = wb.layout.areaRect + (in.cornerDrag == 2 ? 0 : 2);
    corner[0] = float(v.x);
    corner[1] = float(v.y);
  }
  if (in.textureDragActive) {
    // Last minus current makes the texture follow the pointer: 5 pixels to the right gives dx =
    // -5, which ScrollTexture takes as a shift to the right. Storing the position each time keeps
    // the steps from adding up twice.
    const int dx = in.textureDragLast[0] - x, dy = in.textureDragLast[1] - y;
    in.textureDragLast[0] = int16_t(x);
    in.textureDragLast[1] = int16_t(y);
    ScrollTexture(wb.pictures.texture.data(), dx, dy);
    return;
  }
  if (in.selectedElement != -1) {
    // The clamp keeps the dragged element's target inside the mouse box even when the pointer
    // leaves the view.
    ClampIntoBox(layout, v);
    in.editDragCurrent[0] = int16_t(v.x);
    in.editDragCurrent[1] = int16_t(v.y);
  }
}

// Ends whatever the press began: the sketch stroke, the point drag, the handle and corner drags,
// and the element edit.
void HandleLeftUp(Workbench& wb, const WindowEvent& event) {
  InteractionState& in = wb.interaction;
  const MenuStates& menu = wb.menu;
  const ViewPoint v = ToView(event);
  if (in.sketchState == 1) {
    in.sketchEnd[0] = int16_t(v.x);
    in.sketchEnd[1] = int16_t(v.y);
    if (menu[ItemSketchNewObject] == 1) {
      // Every stroke of a sketched object is a step of its own.
      ObjectChange change(wb, ItemLabel(ItemSketchNewObject));
      FinishSketch(wb);
    } else {
      FinishSketch(wb);
    }
    in.sketchState = 2;
  }
  DrawMenu(wb, MenuDrawMode::Normal, true);
  if (in.leftDragActive) {
    // Called while the drag's points and flags still stand; they are cleared right after.
    WriteBackDraggedPoint(wb);
    in.leftDragActive = false;
    in.controlPointPicked = false;
    in.leftDragPress[0] = in.leftDragPress[1] = in.leftDragCurrent[0] = in.leftDragCurrent[1] = 0;
  }
  in.handleDrag = 0;
  // In the spline editor the right button owns this drag, so letting go of the left one must not
  // end it.
  if (menu[ItemSplineObject] == 0) in.rotationDragStart[0] = 0;
  in.cornerDrag = 0;
  if (in.selectedElement != -1) {
    // The spline editor takes the moved point at once and drops the selection. Otherwise the edit
    // waits for the next frame.
    if (menu[ItemSplineObject] != 0) {
      WriteBackSplinePoint(wb);
      in.selectedElement = -1;
      in.editDragPress[0] = in.editDragPress[1] = in.editDragCurrent[0] = in.editDragCurrent[1] = 0;
    } else {
      in.submitEdit = true;
    }
  }
  PanelRelease(wb, event.x, event.y);
}

void HandleRightDown(Workbench& wb, const WindowEvent& event) {
  InteractionState& in = wb.interaction;
  if (wb.menu[ItemSplineObject] != 0) {
    in.rotationDragStart[0] = int16_t(event.x);
    in.rotationDragStart[1] = int16_t(event.y);
  }
  // Set in every mode, so a right drag in the spline editor both turns the view and scrolls the
  // texture.
  in.textureDragActive = true;
  in.textureDragLast[0] = int16_t(event.x);
  in.textureDragLast[1] = int16_t(event.y);
}

void HandleRightUp(Workbench& wb, const WindowEvent&) {
  wb.interaction.textureDragActive = false;
  wb.interaction.rotationDragStart[0] = 0;
}

void HandleWheel(Workbench& wb, const WindowEvent& event) {
  // One notch of 120 becomes 60.
  const int delta = event.wheel / 2;
  if (event.x > wb.layout.viewWidth) {
    CloseCommandSearch(wb);
    PanelWheel(wb, delta);
    Repaint(wb);
    return;
  }
  // With nothing selected the wheel edits at the pointer as its own undo step; with a selection it
  // only changes the depth of the edit under way.
  if (wb.interaction.selectedElement == -1) {
    ObjectChange change(wb, "wheel edit");
    WheelEdit(wb, event.x, event.y - kViewTop, delta);
  } else
    wb.interaction.editDragDepth = int16_t(wb.interaction.editDragDepth + delta);
  if (wb.mesh.faceCount > 0) {
    computeFaceNormals(wb.mesh, ProgressHooks(wb));
    computeVertexNormals(wb.mesh);
  }
}

void HandleDroppedFile(Workbench& wb, const WindowEvent& event) {
  if (event.path.empty()) return;
  // OpenAndReadFile takes this path instead of showing the picker and empties it, so the next open
  // asks again.
  wb.shell.pendingOpenPath = event.path;
  OpenNewObject(wb);
}

void OpenNewObject(Workbench& wb) { OpenObject(wb, false); }

// StartUp calls this before its other steps, so the repaint and key hooks are set by the time
// those run.
void ConnectWindowCalls(Workbench& wb) {
  wb.shell.repaint = Present;
  wb.shell.keyDown = HandleKeyDown;
}
