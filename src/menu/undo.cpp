#include "menu/undo.h"

#include <algorithm>
#include <cstring>

#include "menu/dispatch.h"
#include "menu/menu_items.h"
#include "menu/menu_panel.h"
#include "menu/status.h"
#include "menu/status_notice.h"
#include "menu/subsystem_calls.h"
#include "mesh/mesh_ops.h"
#include "menu/workbench.h"

namespace {

size_t UsedVertices(const Mesh& mesh) {
  return size_t(std::clamp<int64_t>(mesh.vertexCount, 0, int64_t(mesh.vertices.size())));
}
size_t UsedFaces(const Mesh& mesh) {
  return size_t(std::clamp<int64_t>(mesh.faceCount, 0, int64_t(mesh.faces.size())));
}

// A copy of the object with the usual spare room, so that a restore can install the arrays
// as they are.
ObjectState TakeObject(const Workbench& wb) {
  const Mesh& mesh = wb.mesh;
  ObjectState state;
  const size_t v = UsedVertices(mesh), f = UsedFaces(mesh);
  state.vertexCount = int32_t(v);
  state.faceCount = int32_t(f);
  state.vertices.resize(v + kVertexSpare);
  state.faces.resize(f + kFaceSpare);
  std::copy_n(mesh.vertices.begin(), v, state.vertices.begin());
  std::copy_n(mesh.faces.begin(), f, state.faces.begin());
  state.joinedPart = wb.joinedPart;
  return state;
}

bool SameObject(const Workbench& wb, const ObjectState& state) {
  const Mesh& mesh = wb.mesh;
  const size_t v = UsedVertices(mesh), f = UsedFaces(mesh);
  return size_t(state.vertexCount) == v && size_t(state.faceCount) == f &&
         wb.joinedPart.vertices == state.joinedPart.vertices &&
         wb.joinedPart.faces == state.joinedPart.faces &&
         (v == 0 || std::memcmp(mesh.vertices.data(), state.vertices.data(), v * sizeof(Vec3)) == 0) &&
         (f == 0 || std::memcmp(mesh.faces.data(), state.faces.data(), f * sizeof(Face)) == 0);
}

// Installs `state` as the object and hands the object it replaces back through it. The
// derived arrays are computed again from the installed arrays; unlike a recompute this does
// not centre and scale again, so the vertices stay bit for bit what they were.
void SwapObject(Workbench& wb, ObjectState& state) {
  Mesh& mesh = wb.mesh;
  clampMeshCounts(mesh);
  std::swap(mesh.vertexCount, state.vertexCount);
  std::swap(mesh.faceCount, state.faceCount);
  mesh.vertices.swap(state.vertices);
  mesh.faces.swap(state.faces);
  std::swap(wb.joinedPart, state.joinedPart);

  // The marks and the picked element belong to the object that goes.
  ResetModes(wb, kKeepAll, false);
  wb.interaction.selectedElement = -1;
  wb.interaction.currentParticle = -1;

  const MeshHooks hooks = CommandHooks(wb);
  allocateMesh(mesh, 0);
  std::vector<uint16_t>().swap(mesh.chunkOfFace);
  computeFaceNormals(mesh, hooks);
  computeVertexNormals(mesh);
  detectChunks(mesh, hooks);
  // A recomputed object has its faces grouped by chunk already; sorting them again would
  // shuffle the faces inside each chunk, so the chunk records are only counted.
  if (std::is_sorted(mesh.chunkOfFace.begin(), mesh.chunkOfFace.begin() + std::max(mesh.faceCount, 0))) {
    if (mesh.chunkCount > 1) recountChunkRuns(mesh);
  }
  else
    sortFacesByChunk(mesh);
  buildEdgeTable(mesh, hooks);
  if (hooks.textureCoordinates) hooks.textureCoordinates(mesh);
  DrawStatistics(wb);
  DrawMenu(wb, MenuDrawMode::Normal, true);
}

size_t HistoryBytes(const UndoHistory& h) {
  size_t total = 0;
  for (const UndoStep& s : h.undo) total += s.state.bytes();
  for (const UndoStep& s : h.redo) total += s.state.bytes();
  return total;
}

// Moves the newest step of `from` across: the object goes back to the step's state and the
// object it had goes onto `to` under the same name.
bool StepAcross(Workbench& wb, std::deque<UndoStep>& from, std::deque<UndoStep>& to,
                const char* verb) {
  if (GeneratedObjectShown(wb.menu)) {
    ShowNotice(wb, std::string("No ") + (verb[0] == 'U' ? "undo" : "redo") +
                       " while a generated object is shown");
    return false;
  }
  if (from.empty()) {
    ShowNotice(wb, std::string("Nothing to ") + (verb[0] == 'U' ? "undo" : "redo"));
    return false;
  }
  UndoStep step = std::move(from.back());
  from.pop_back();
  SwapObject(wb, step.state);
  const std::string notice = std::string(verb) + ": " + step.label;
  to.push_back(std::move(step));
  TrimHistory(wb);
  ShowNotice(wb, notice);
  return true;
}

}  // namespace

bool ItemLeavesObjectAlone(int item) {
  switch (item) {
    case ItemZoomIn: case ItemZoomOut: case ItemTextureMapping: case ItemRandomLights:
    case ItemDisplayingModel: case ItemBumpsMode: case ItemTextureContent: case ItemProcessSave:
    case ItemSetTransparentColor: case ItemFactorDisplacement: case ItemFactorTolerance:
    case ItemSplineSegmentsCount: case ItemMarkIntersectedEdges:
    case ItemShowRPShadows: case ItemMarkInsideVertices: case ItemShowChunks:
    case ItemTexturePlus: case ItemTextureMinus: case ItemSubmitDeformation:
    case ItemZeroEditValues: case ItemChooseDeformation: case ItemDisplayRPBumps:
    case ItemDrawWave: case ItemShowOctalTree: case ItemRandomizeShadow:
      return true;
    default:
      return false;
  }
}

bool GeneratedObjectShown(const MenuStates& menu) {
  return menu[ItemSelectBezierObject] != 0 || menu[ItemSplineObject] != 0 ||
         menu[ItemShatterEffect] != 0 || menu[ItemMorph] != 0 ||
         menu[ItemMakeSpheresAnimation] != 0;
}

std::string ItemLabel(int item) {
  if (item < 1 || item > kMenuItemCount) return {};
  std::string label = MenuItems[item].caption;
  for (char& c : label)
    if (c == '\x01') c = ' ';
  label.erase(std::unique(label.begin(), label.end(),
                          [](char a, char b) { return a == ' ' && b == ' '; }),
              label.end());
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label;
}

void BeginObjectChange(Workbench& wb, bool copy) {
  UndoHistory& h = wb.history;
  if (h.depth++ > 0) return;
  h.taking = copy && !h.generated;
  if (h.taking) h.before = TakeObject(wb);
}

void EndObjectChange(Workbench& wb, const std::string& label) {
  UndoHistory& h = wb.history;
  if (h.depth == 0 || --h.depth > 0) return;
  const bool wasGenerated = h.generated;
  h.generated = GeneratedObjectShown(wb.menu);
  const bool taken = h.taking;
  h.taking = false;
  ObjectState before = std::move(h.before);
  h.before = ObjectState{};
  if (!wasGenerated && h.generated) {
    // A generated object is shown now: the object before it waits until the mode is left.
    h.haveModeStep = taken;
    if (taken) h.modeStep = {label, std::move(before)};
    return;
  }
  UndoStep step;
  if (wasGenerated && !h.generated) {
    if (!h.haveModeStep) return;
    h.haveModeStep = false;
    step = std::move(h.modeStep);
    h.modeStep = UndoStep{};
  } else if (taken) {
    step = {label, std::move(before)};
  } else {
    return;
  }
  if (SameObject(wb, step.state)) return;
  h.redo.clear();
  h.undo.push_back(std::move(step));
  TrimHistory(wb);
}

bool UndoObjectChange(Workbench& wb) {
  return StepAcross(wb, wb.history.undo, wb.history.redo, "Undone");
}

bool RedoObjectChange(Workbench& wb) {
  return StepAcross(wb, wb.history.redo, wb.history.undo, "Redone");
}

void TrimHistory(Workbench& wb) {
  UndoHistory& h = wb.history;
  while (h.undo.size() > h.stepLimit) h.undo.pop_front();
  size_t bytes = HistoryBytes(h);
  // The oldest undo steps go first, then the redo steps farthest from the present.
  while (bytes > h.byteLimit && !h.undo.empty()) {
    bytes -= h.undo.front().state.bytes();
    h.undo.pop_front();
  }
  while (bytes > h.byteLimit && !h.redo.empty()) {
    bytes -= h.redo.front().state.bytes();
    h.redo.pop_front();
  }
}
