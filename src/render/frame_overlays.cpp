/*
 * Turns the frame's item values into overlay drawing calls. Each drawing step first asks
 * ViewOverlayTarget for the picture and pick buffer and draws nothing when its pixels are null.
 * ControlNetsOfFrame and SplinePolygonOfFrame hand out spans over the frame state's own arrays,
 * not copies, so those arrays must keep their storage while a result is in use.
 */
#include "render/frame_overlays.h"

#include <algorithm>

#include "files/sound.h"
#include "shapes/bezier_objects.h"

namespace {

constexpr uint8_t kOn = 1;
// The reverse of kOn: state 0 means culling is on, and 0 is also the default in FrameSettings.
constexpr uint8_t kCullingOn = 0;
constexpr uint8_t kDeformationOff = 0, kDeformationPatch = 1, kDeformationSpline = 3;  // "twist" draws no net
constexpr uint8_t kDeleteFrontFacesInChunk = 9;
constexpr uint8_t kFirstSketchedPart = 5, kProtrudingParts = 7;

}  // namespace

// The deformation is looked at first, and both of its branches return, so a selected Bezier
// object's nets come out only while the deformation is off. Empty spans with a marker count of 0
// mean there is nothing to draw.
FrameControlNets ControlNetsOfFrame(const FrameState& frame) {
  FrameControlNets nets;
  const uint8_t deformation = frame.settings.edit.chooseDeformation;
  if (deformation == kDeformationSpline) {
    // The spline cage: four markers picked as 0 to 3 (its polygon is drawn with the spline's).
    nets.points = std::span<const Vec3>(frame.editControls.cageLive, 4);
    nets.markerCount = frame.editControls.cageFitted ? 4 : 0;
    if (!frame.editControls.cageFitted) nets.points = {};
    return nets;
  }
  if (deformation != kDeformationOff) {
    // The lattice: box patch 0 for "patch", patches 0 to 3 for "volume".
    const std::vector<Vec3>& screen = frame.editControls.latticeScreen;
    const size_t first = size_t(kBezierObjects[BezierBox].firstIndex);
    // 64 is four patches of 16 indices. The whole lattice must be there even for "patch", which
    // then uses just the first 16.
    if (screen.size() != size_t(kLatticePointCount) || frame.bezier.indices.size() < first + 64)
      return nets;
    const size_t patches = deformation == kDeformationPatch ? 1 : 4;
    nets.points = std::span<const Vec3>(screen.data(), screen.size());
    nets.netIndices = std::span<const uint16_t>(frame.bezier.indices.data() + first, 16 * patches);
    nets.markerCount = deformation == kDeformationPatch ? 16 : 48;
    return nets;
  }
  if (frame.settings.edit.selectBezierObject == 0) return nets;
  const BezierState& bezier = frame.bezier;
  // The smaller count limits both the span and the markers: 32 control points with 16 stored
  // screen positions give 16 of each.
  const size_t points = std::min<size_t>(size_t(BezierPointCount(bezier)), bezier.screenPoints.size());
  nets.points = std::span<const Vec3>(bezier.screenPoints.data(), points);
  nets.markerCount = int32_t(points);
  const int patches = BezierPatchCount(bezier);
  const uint16_t* indices = BezierPatchIndices(bezier);
  if (indices && patches > 0) nets.netIndices = std::span<const uint16_t>(indices, 16 * size_t(patches));
  return nets;
}

FrameSplinePolygon SplinePolygonOfFrame(const FrameState& frame) {
  return {frame.spline.screenList, frame.spline.polygonLines};
}

std::span<const int16_t> CurrentWaveSamples(const FrameState& frame) {
  return WavSamples(frame.currentWave);
}

OverlayTarget ViewOverlayTarget(const FrameState& frame) {
  OverlayTarget t;
  const int32_t w = frame.layout.viewWidth, h = frame.layout.viewHeight;
  // Negative sizes become 0 before the cast, since size_t would turn -8 into a huge number.
  // Buffers larger than the view pass the test below.
  const size_t n = size_t(std::max(w, 0)) * size_t(std::max(h, 0));
  if (n == 0 || frame.view.viewBuffer.size() < n || frame.view.pickBuffer.size() < n) return t;
  t.pixels = frame.view.viewBuffer.data();
  t.pick = frame.view.pickBuffer.data();
  t.width = w;
  t.height = h;
  return t;
}

void DrawFrameNormals(const FrameState& frame) {
  const OverlayTarget t = ViewOverlayTarget(frame);
  const uint8_t normals = frame.settings.drawNormalVectors;
  if (t.pixels && normals != 0 && normals <= 2) DrawNormals(t, frame.mesh, NormalVectors(normals));
}

void DrawMeshOverlays(const FrameState& frame) {
  const OverlayTarget t = ViewOverlayTarget(frame);
  if (!t.pixels) return;
  const Mesh& mesh = frame.mesh;
  const uint8_t deformation = frame.settings.edit.chooseDeformation;
  const bool bezierNets = deformation == kDeformationOff &&
                          frame.settings.edit.selectBezierObject != 0 &&
                          frame.settings.editBezierObject == kOn;
  // The upper bound matters: ControlNetsOfFrame treats any value other than off and spline as a
  // lattice, so "twist" has to be kept out here. The pick buffer is cleared even when the nets
  // then come back empty.
  if ((deformation > kDeformationOff && deformation <= kDeformationSpline) || bezierNets) {
    ClearPickBuffer(t);
    const FrameControlNets nets = ControlNetsOfFrame(frame);
    // Takes 16 indices per net, so 64 indices give nets at 0, 16, 32 and 48; an incomplete last
    // group would be passed over.
    for (size_t first = 0; first + 16 <= nets.netIndices.size(); first += 16)
      DrawControlNet(t, nets.netIndices.subspan(first, 16), nets.points);
    DrawPointMarkers(t, nets.points, nets.markerCount);
    // Three lines join the four cage points as an open polygon; an unfitted cage has a marker
    // count of 0 and is skipped.
    if (deformation == kDeformationSpline && nets.markerCount == 4) DrawSplinePolygon(t, nets.points, 3);
  }
  if (frame.settings.drawValenceEdges == kOn) DrawMarkedEdges(t, mesh, mesh.borderEdgeBits);
  if (mesh.hasCollidedEdgeBits && (frame.settings.markIntersectedEdges == kOn ||
                                   frame.settings.chunkOrTriangle == kDeleteFrontFacesInChunk))
    DrawMarkedEdges(t, mesh, mesh.collidedEdgeBits);
  if (frame.settings.showChunks == kOn) DrawChunkMarkers(t, mesh);
  DrawInsideVertexMarkers(t, mesh);
}

void DrawViewOverlays(const FrameState& frame) {
  const OverlayTarget t = ViewOverlayTarget(frame);
  if (!t.pixels) return;
  const InteractionState& in = frame.interaction;
  const uint8_t part = frame.settings.edit.choosePartToEdit;
  // Values 5 to 7 take this branch even when a selection mask exists, so the mask is not drawn
  // with them.
  if (part >= kFirstSketchedPart && part <= kProtrudingParts)
    DrawSketchedAreas(t, frame.mesh, in.sketchedAreas[0], in.sketchedAreas[1]);
  else if (in.hasSelectionMask)
    DrawSelectionMask(t, in.selectionMask);
  if (frame.settings.showOctalTree == kOn)
    DrawOctalTree(t, frame.viewState.scaledViewRotation, float(frame.layout.viewCentreX),
                  float(frame.layout.viewCentreY), frame.mesh.octreeFaceCounts);
  if (frame.settings.splineObject != 0) {
    const FrameSplinePolygon polygon = SplinePolygonOfFrame(frame);
    DrawSplinePolygon(t, polygon.points, polygon.lineCount);
  }
}

void DrawFrameEditMarkers(const FrameState& frame) {
  const OverlayTarget t = ViewOverlayTarget(frame);
  const uint8_t kind = frame.settings.edit.editMesh;
  // Only 1 to 3 are cast to EditMarkers; other values draw nothing.
  if (t.pixels && kind != 0 && kind <= 3)
    DrawEditMarkers(t, frame.mesh, EditMarkers(kind), frame.settings.backfaceCulling == kCullingOn);
}

void DrawWavePicture(const FrameState& frame) {
  const OverlayTarget t = ViewOverlayTarget(frame);
  const std::span<const int16_t> samples = CurrentWaveSamples(frame);
  if (t.pixels && !samples.empty()) DrawWave(t, samples.data(), samples.data() + samples.size());
}

void DrawSplineEditorPicture(const FrameState& frame) {
  const OverlayTarget t = ViewOverlayTarget(frame);
  const FrameSplinePolygon polygon = SplinePolygonOfFrame(frame);
  if (t.pixels) DrawSplinePolygon(t, polygon.points, polygon.lineCount);
}
