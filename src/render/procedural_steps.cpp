/*
 * Turns the frame's view, menu, handle and mouse state into the parameter structs of the Bezier,
 * spline and wave code. SplineEditorStep builds the spline settings as a call argument, so they
 * are complete before UpdateSplineEditor runs. Building them also stores the Hermite and wall-axis
 * values in frame.spline, so that step changes state.
 */
#include "render/procedural_steps.h"

#include <algorithm>

#include "render/view_transform.h"

namespace {

constexpr uint8_t kSplineWall = 3;

}  // namespace

BezierView CurrentBezierView(const FrameState& frame) {
  BezierView view;
  view.scaledViewRotation = frame.viewState.scaledViewRotation;
  view.centreX = float(frame.layout.viewCentreX);
  view.centreY = float(frame.layout.viewCentreY);
  const InteractionState& in = frame.interaction;
  if (in.leftDragActive && in.controlPointPicked && in.pickedControlPoint != kNoControlPoint) {
    // The max with 0 keeps the upper bound from falling below the lower one in an empty view,
    // which std::clamp does not allow. With a width of 640, a press at 600 and the pointer at 700,
    // x is 639 and dragX 39.
    const int x = std::clamp(int(in.leftDragCurrent[0]), 0, std::max(frame.layout.viewWidth - 1, 0));
    const int y = std::clamp(int(in.leftDragCurrent[1]), kViewTop,
                             kViewTop + std::max(frame.layout.viewHeight - 1, 0));
    view.dragPoint = in.pickedControlPoint;
    view.dragX = float(x - in.leftDragPress[0]);
    view.dragY = float(y - in.leftDragPress[1]);
  }
  return view;
}

SplineSettings CurrentSplineSettings(const FrameState& frame) {
  SplineSettings s;
  Mat3 rotation = rotationFromByteAngles(uint8_t(frame.viewState.angleZ), uint8_t(frame.viewState.angleY),
                                         uint8_t(frame.viewState.angleX));
  scale3x3(rotation, frame.viewState.zoom);
  s.scaledViewRotation = rotation;
  s.centreX = float(frame.layout.viewCentreX);
  s.centreY = float(frame.layout.viewCentreY);
  s.curveType = CurveType(std::min<int>(frame.settings.selectCurveType, 3));
  s.samplesPerSegment = SplineSamplesPerSegment(frame.settings.edit.factorDisplacement);
  s.radius = SplineRadius(frame.settings.edit.factorTolerance);
  s.wall = frame.settings.splineObject == kSplineWall;
  const int16_t* handle = frame.layout.handlePositions;
  // 200 is the zero position and 40 units make 1.0, so 240 gives 1.0 and 160 gives -1.0.
  frame.spline.hermite = {float(handle[8] - 200) / 40.0f, float(handle[7] - 200) / 40.0f};
  frame.spline.wallAxis = WallAxisFromHandle(handle[0], handle[1]);
  const InteractionState& in = frame.interaction;
  if (in.selectedElement > 0) {
    // selectedElement counts from 1, so element 1 becomes index 0.
    s.dragElement = in.selectedElement - 1;
    s.dragX = float(in.editDragCurrent[0] - in.editDragPress[0]);
    s.dragY = float(in.editDragCurrent[1] - in.editDragPress[1]);
  }
  return s;
}

void SplineEditorStep(const FrameState& frame) { UpdateSplineEditor(frame.spline, CurrentSplineSettings(frame)); }

WaveTone CurrentWaveTone(const Layout& layout) {
  return {layout.handlePositions[0] - layout.handleDefaults[0],
          layout.handlePositions[1] - layout.handleDefaults[1]};
}

WavePicture CurrentViewPicture(const Layout& layout, const ViewBuffers& view) {
  const size_t n = size_t(std::max(layout.viewWidth, 0)) * size_t(std::max(layout.viewHeight, 0));
  // A buffer smaller than the layout gives an empty picture, not a size its pixels cannot back.
  if (n == 0 || view.viewBuffer.size() < n) return {};
  return {view.viewBuffer.data(), layout.viewWidth, layout.viewHeight};
}
