#include "render/frame_overlays.h"

#include <algorithm>

#include "files/sound.h"
#include "shapes/bezier_objects.h"

namespace {

constexpr uint8_t kOn = 1;
constexpr uint8_t kCullingOn = 0;
constexpr uint8_t kDeformationOff = 0, kDeformationPatch = 1, kDeformationSpline = 3;  // "twist" draws no net
constexpr uint8_t kDeleteFrontFacesInChunk = 9;
constexpr uint8_t kFirstSketchedPart = 5, kProtrudingParts = 7;

}  // namespace

FrameControlNets ControlNetsOfFrame(const Workbench& wb, const MenuStates& menu) {
  FrameControlNets nets;
  const uint8_t deformation = menu[ItemChooseDeformation];
  if (deformation == kDeformationSpline) {
    // The spline cage: four markers picked as 0 to 3 (its polygon is drawn with the spline's).
    nets.points = std::span<const Vec3>(wb.editControls.cageLive, 4);
    nets.markerCount = wb.editControls.cageFitted ? 4 : 0;
    if (!wb.editControls.cageFitted) nets.points = {};
    return nets;
  }
  if (deformation != kDeformationOff) {
    // The lattice: box patch 0 for "patch", patches 0 to 3 for "volume".
    const std::vector<Vec3>& screen = wb.editControls.latticeScreen;
    const size_t first = size_t(kBezierObjects[BezierBox].firstIndex);
    if (screen.size() != size_t(kLatticePointCount) || wb.bezier.indices.size() < first + 64) return nets;
    const size_t patches = deformation == kDeformationPatch ? 1 : 4;
    nets.points = std::span<const Vec3>(screen.data(), screen.size());
    nets.netIndices = std::span<const uint16_t>(wb.bezier.indices.data() + first, 16 * patches);
    nets.markerCount = deformation == kDeformationPatch ? 16 : 48;
    return nets;
  }
  if (menu[ItemSelectBezierObject] == 0) return nets;
  const BezierState& bezier = wb.bezier;
  const size_t points = std::min<size_t>(size_t(BezierPointCount(bezier)), bezier.screenPoints.size());
  nets.points = std::span<const Vec3>(bezier.screenPoints.data(), points);
  nets.markerCount = int32_t(points);
  const int patches = BezierPatchCount(bezier);
  const uint16_t* indices = BezierPatchIndices(bezier);
  if (indices && patches > 0) nets.netIndices = std::span<const uint16_t>(indices, 16 * size_t(patches));
  return nets;
}

FrameSplinePolygon SplinePolygonOfFrame(const Workbench& wb) {
  return {wb.spline.screenList, wb.spline.polygonLines};
}

std::span<const int16_t> CurrentWaveSamples(const Workbench& wb) { return WavSamples(wb.currentWave); }

OverlayTarget ViewOverlayTarget(Workbench& wb) {
  OverlayTarget t;
  const int32_t w = wb.layout.viewWidth, h = wb.layout.viewHeight;
  const size_t n = size_t(std::max(w, 0)) * size_t(std::max(h, 0));
  if (n == 0 || wb.view.viewBuffer.size() < n || wb.view.pickBuffer.size() < n) return t;
  t.pixels = wb.view.viewBuffer.data();
  t.pick = wb.view.pickBuffer.data();
  t.width = w;
  t.height = h;
  return t;
}

void DrawFrameNormals(Workbench& wb, const MenuStates& menu) {
  const OverlayTarget t = ViewOverlayTarget(wb);
  const uint8_t normals = menu[ItemDrawNormalVectors];
  if (t.pixels && normals != 0 && normals <= 2) DrawNormals(t, wb.mesh, NormalVectors(normals));
}

void DrawMeshOverlays(Workbench& wb, const MenuStates& menu) {
  const OverlayTarget t = ViewOverlayTarget(wb);
  if (!t.pixels) return;
  const Mesh& mesh = wb.mesh;
  const uint8_t deformation = menu[ItemChooseDeformation];
  const bool bezierNets = deformation == kDeformationOff && menu[ItemSelectBezierObject] != 0 &&
                          menu[ItemEditBezierObject] == kOn;
  if ((deformation > kDeformationOff && deformation <= kDeformationSpline) || bezierNets) {
    ClearPickBuffer(t);
    const FrameControlNets nets = ControlNetsOfFrame(wb, menu);
    for (size_t first = 0; first + 16 <= nets.netIndices.size(); first += 16)
      DrawControlNet(t, nets.netIndices.subspan(first, 16), nets.points);
    DrawPointMarkers(t, nets.points, nets.markerCount);
    if (deformation == kDeformationSpline && nets.markerCount == 4) DrawSplinePolygon(t, nets.points, 3);
  }
  if (menu[ItemDrawValenceEdges] == kOn) DrawMarkedEdges(t, mesh, mesh.borderEdgeBits);
  if (mesh.hasCollidedEdgeBits && (menu[ItemMarkIntersectedEdges] == kOn ||
                                   menu[ItemChunkOrTriangle] == kDeleteFrontFacesInChunk))
    DrawMarkedEdges(t, mesh, mesh.collidedEdgeBits);
  if (menu[ItemShowChunks] == kOn) DrawChunkMarkers(t, mesh);
  DrawInsideVertexMarkers(t, mesh);
}

void DrawViewOverlays(Workbench& wb, const MenuStates& menu) {
  const OverlayTarget t = ViewOverlayTarget(wb);
  if (!t.pixels) return;
  const InteractionState& in = wb.interaction;
  const uint8_t part = menu[ItemChoosePartToEdit];
  if (part >= kFirstSketchedPart && part <= kProtrudingParts)
    DrawSketchedAreas(t, wb.mesh, in.sketchedAreas[0], in.sketchedAreas[1]);
  else if (in.hasSelectionMask)
    DrawSelectionMask(t, in.selectionMask);
  if (menu[ItemShowOctalTree] == kOn)
    DrawOctalTree(t, wb.viewState.scaledViewRotation, float(wb.layout.viewCentreX),
                  float(wb.layout.viewCentreY), wb.mesh.octreeFaceCounts);
  if (menu[ItemSplineObject] != 0) {
    const FrameSplinePolygon polygon = SplinePolygonOfFrame(wb);
    DrawSplinePolygon(t, polygon.points, polygon.lineCount);
  }
}

void DrawFrameEditMarkers(Workbench& wb) {
  const OverlayTarget t = ViewOverlayTarget(wb);
  const uint8_t kind = wb.menu[ItemEditMesh];
  if (t.pixels && kind != 0 && kind <= 3)
    DrawEditMarkers(t, wb.mesh, EditMarkers(kind), wb.menu[ItemBackfaceCulling] == kCullingOn);
}

void DrawWavePicture(Workbench& wb) {
  const OverlayTarget t = ViewOverlayTarget(wb);
  const std::span<const int16_t> samples = CurrentWaveSamples(wb);
  if (t.pixels && !samples.empty()) DrawWave(t, samples.data(), samples.data() + samples.size());
}

void DrawSplineEditorPicture(Workbench& wb) {
  const OverlayTarget t = ViewOverlayTarget(wb);
  const FrameSplinePolygon polygon = SplinePolygonOfFrame(wb);
  if (t.pixels) DrawSplinePolygon(t, polygon.points, polygon.lineCount);
}
