/*
 * Holds the editing steps that depend on what the user drew or on the current view. FinishSketch
 * looks at the part chosen in the menu and turns the painted mask into a vertex selection or a new
 * object; ResetEditState clears the state these steps share in wb.interaction. WheelEdit moves
 * visible vertices in view space and maps them back to the model. The remaining commands replace
 * the object by one built from the texture, press it onto its joined part, or give its chunks
 * vertex runs.
 */
#include "menu/commands_editing.h"

#include <algorithm>
#include <cmath>

#include "menu/commands_inside.h"
#include "menu/dispatch.h"
#include "menu/menu_panel.h"
#include "menu/status.h"
#include "menu/subsystem_calls.h"
#include "mesh/mesh_ops.h"
#include "render/view_transform.h"
#include "shapes/sketch.h"
#include "shapes/texture_object.h"
#include "menu/workbench.h"

namespace {

// States of "choose part to edit". The first two take the same path in FinishSketch and differ
// only in the flag handed to SelectSketchedArea.
constexpr uint8_t kSketchedWithRigid = 5, kSketchedWithoutRigid = 6, kProtruding = 7;

}  // namespace

void ResetEditState(Workbench& wb) {
  InteractionState& in = wb.interaction;
  std::vector<uint8_t>().swap(in.selectionMask);
  in.hasSelectionMask = false;
  for (std::vector<int32_t>& list : in.sketchedAreas) std::vector<int32_t>().swap(list);
  // -1 means "none" here and in sketchEnd, since 0 can be a real value.
  std::fill(std::begin(in.rigidPart), std::end(in.rigidPart), -1);
  in.sketchEnd[0] = in.sketchEnd[1] = -1;
  in.sketchState = 0;
}

bool ChunksLackVertexRuns(const Mesh& mesh) {
  // A single chunk needs no runs. With more, an empty entry 1 is the sign that the runs are
  // missing; the size test must come first because it guards that access.
  return mesh.chunkCount > 1 && (mesh.chunks.size() < 2 || mesh.chunks[1].vertexCount == 0);
}

void GroupChunkVertices(Workbench& wb) {
  Mesh& mesh = wb.mesh;
  if (!ChunksLackVertexRuns(mesh)) return;
  // Sorting renumbers the vertices, so the view positions are stale until both calls below have
  // run: first the transform, then the shift to the view centre.
  sortChunksCommand(mesh, CommandHooks(wb));
  TransformVertices(mesh, wb.viewState, wb.menu[ItemSplineObject] != 0);
  PlaceOnScreen(mesh, wb.layout.viewCentreX, wb.layout.viewCentreY);
}

void FinishSketch(Workbench& wb) {
  InteractionState& in = wb.interaction;
  const uint8_t part = wb.menu[ItemChoosePartToEdit];
  if (part == kProtruding) {
    SelectProtrudingPartsCommand(wb);
    return;
  }
  Mesh& mesh = wb.mesh;
  if (part == kSketchedWithRigid || part == kSketchedWithoutRigid) {
    SketchView v;
    v.mask = &in.selectionMask;
    v.depth = wb.view.depthBuffer.empty() ? nullptr : wb.view.depthBuffer.data();
    v.width = wb.layout.viewWidth;
    v.height = wb.layout.viewHeight;
    // A depth buffer smaller than the view would be read past its end, so it is withheld.
    if (wb.view.depthBuffer.size() < size_t(std::max(v.width, 0)) * size_t(std::max(v.height, 0))) v.depth = nullptr;
    // Positions and faces are handed over together or not at all, and then with zero counts, so
    // the selection cannot index an array shorter than its count.
    const bool arrays = mesh.viewVertices.size() >= size_t(std::max(mesh.vertexCount, 0)) &&
                        mesh.faces.size() >= size_t(std::max(mesh.faceCount, 0));
    v.positions = arrays ? mesh.viewVertices.data() : nullptr;
    v.vertexCount = arrays ? mesh.vertexCount : 0;
    v.faces = arrays ? mesh.faces.data() : nullptr;
    v.faceCount = arrays ? mesh.faceCount : 0;
    SketchSelection s = SelectSketchedArea(v, part == kSketchedWithRigid);
    if (!s.selected) {
      ResetEditState(wb);
      // Must follow the reset, which sets sketchState to 0.
      in.sketchState = 2;  // the stroke is over; a new one needs a new choice
      return;
    }
    in.sketchedAreas[0] = std::move(s.listA);
    in.sketchedAreas[1] = std::move(s.listB);
    std::copy(std::begin(s.rigid), std::end(s.rigid), in.rigidPart);
    return;
  }
  if (!in.hasSelectionMask) return;
  // "sketch new object": a small tetrahedron per painted pixel.
  BuildSketchObject(mesh, in.selectionMask, wb.layout.viewWidth, wb.layout.viewHeight,
                    wb.viewState.zoom, wb.viewState.viewRotation);
  if (mesh.faceCount > 0) recomputeMesh(mesh, 0, CommandHooks(wb));
  DrawStatistics(wb);
}

// Raises or lowers the visible vertices around the pointer by a dome. The ellipse's half-width is
// 30 * (d0 + 3) / 16 pixels: 5.625 with the handle at its default, 30 when d0 is 13. The height
// follows a sphere of radius 30: 30 at the centre, sqrt(900 - 324) = 24 at a scaled distance of
// 18, and 0 at the rim.
void WheelEdit(Workbench& wb, int x, int y, int delta) {
  Mesh& mesh = wb.mesh;
  const int32_t n = mesh.vertexCount;
  const size_t pixels = size_t(std::max(wb.layout.viewWidth, 0)) * size_t(std::max(wb.layout.viewHeight, 0));
  if (delta == 0 || n <= 0 || mesh.viewVertices.size() < size_t(n) || mesh.vertices.size() < size_t(n) ||
      wb.view.depthBuffer.size() < pixels || !(wb.viewState.zoom != 0))
    return;
  const int d0 = wb.layout.handlePositions[0] - wb.layout.handleDefaults[0];
  const int d1 = wb.layout.handlePositions[1] - wb.layout.handleDefaults[1];
  if (d0 + 3 == 0 || d1 + 3 == 0) return;  // the ellipse would have no width
  const float ex = 16.0f / float(d0 + 3), ey = 16.0f / float(d1 + 3);
  const Mat3 inverse = inverseViewRotation(wb.viewState.scaledViewRotation, wb.viewState.zoom);
  const Vec3 centre{float(wb.layout.viewCentreX), float(wb.layout.viewCentreY), 0};
  for (int32_t i = 0; i < n; ++i) {
    Vec3 v = mesh.viewVertices[size_t(i)];
    const float rx = (v.x - float(x)) * ex, ry = (v.y - float(y)) * ey;
    const float r2 = rx * rx + ry * ry;
    if (!(r2 <= 900)) continue;
    const long px = std::lround(v.x), py = std::lround(v.y);
    // Vertices off the view have no depth entry; this test has to precede the index below.
    if (px < 0 || py < 0 || px >= wb.layout.viewWidth || py >= wb.layout.viewHeight) continue;
    const float depth = wb.view.depthBuffer[size_t(py) * size_t(wb.layout.viewWidth) + size_t(px)];
    // Keeps the edit on the visible surface: a vertex more than about 4 units from the depth
    // stored at its pixel is covered by something else and stays put.
    if (!(v.z - 4 < depth && depth <= v.z + 4)) continue;
    const float h = std::sqrt(std::fabs(900 - r2));
    v.z += delta < 0 ? -h : h;
    // Undoes the view: the screen centre comes off first, then the inverse rotation leads back to
    // model space. The view array itself is not written here.
    mesh.vertices[size_t(i)] = transformVector(inverse, v - centre);
  }
}

void TextureIntoObject(Workbench& wb) {
  // Transparent colour: white when "set transparent color" is "white", else black.
  const uint32_t background = wb.menu[ItemSetTransparentColor] == 0 ? 0x00FFFFFFu : 0u;
  const size_t texels = size_t(512) * 512;
  if (wb.pictures.texture.size() < texels) return;
  // Clears the top byte in the stored texture itself, so that only the colour counts when texels
  // are matched against the background.
  for (size_t i = 0; i < texels; ++i) wb.pictures.texture[i] &= 0x00FFFFFFu;
  // Built aside, so a texture that yields no object leaves the present one untouched.
  Mesh built;
  if (!TextureToObject(wb.pictures.texture.data(), background, 2.0f * wb.menu[ItemFactorTolerance], built))
    return;
  // The boxes' shared corners are already one vertex each; the recompute fits them into the
  // unit box and rebuilds every derived array.
  wb.mesh.vertices = std::move(built.vertices);
  wb.mesh.faces = std::move(built.faces);
  wb.mesh.vertexCount = built.vertexCount;
  wb.mesh.faceCount = built.faceCount;
  wb.joinedPart = {};
  recomputeMesh(wb.mesh, 0, CommandHooks(wb));
  ResetModes(wb, kKeepAll, false);
  // Both indices referred to the replaced object.
  wb.interaction.selectedElement = -1;
  wb.interaction.currentParticle = -1;
  DrawStatistics(wb);
  DrawMenu(wb, MenuDrawMode::Normal, false);
}

void MakeDeformationJoined(Workbench& wb) {
  Mesh& mesh = wb.mesh;
  // The normals are rebuilt only when the deformation returned more than 0 and there are faces to
  // take them from.
  if (JoinedDeformation(mesh, wb.joinedPart.vertices, wb.joinedPart.faces, wb.viewState.viewRotation) > 0 &&
      mesh.faceCount > 0) {
    computeFaceNormals(mesh);
    computeVertexNormals(mesh);
  }
  ResetModes(wb, kKeepAll, false);
  DrawStatistics(wb);
  DrawMenu(wb, MenuDrawMode::Normal, false);
}
