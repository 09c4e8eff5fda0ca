#include "render/procedural_steps.h"

#include <algorithm>

#include "render/view_transform.h"

namespace {

constexpr uint8_t kSplineWall = 3;

}  // namespace

BezierView CurrentBezierView(const Workbench& wb) {
  BezierView view;
  view.scaledViewRotation = wb.viewState.scaledViewRotation;
  view.centreX = float(wb.layout.viewCentreX);
  view.centreY = float(wb.layout.viewCentreY);
  const InteractionState& in = wb.interaction;
  if (in.leftDragActive && in.controlPointPicked && in.pickedControlPoint != kNoControlPoint) {
    const int x = std::clamp(int(in.leftDragCurrent[0]), 0, std::max(wb.layout.viewWidth - 1, 0));
    const int y = std::clamp(int(in.leftDragCurrent[1]), kViewTop,
                             kViewTop + std::max(wb.layout.viewHeight - 1, 0));
    view.dragPoint = in.pickedControlPoint;
    view.dragX = float(x - in.leftDragPress[0]);
    view.dragY = float(y - in.leftDragPress[1]);
  }
  return view;
}

SplineSettings CurrentSplineSettings(Workbench& wb) {
  SplineSettings s;
  Mat3 rotation = rotationFromByteAngles(uint8_t(wb.viewState.angleZ), uint8_t(wb.viewState.angleY),
                                         uint8_t(wb.viewState.angleX));
  scale3x3(rotation, wb.viewState.zoom);
  s.scaledViewRotation = rotation;
  s.centreX = float(wb.layout.viewCentreX);
  s.centreY = float(wb.layout.viewCentreY);
  s.curveType = CurveType(std::min<int>(wb.menu[ItemSelectCurveType], 3));
  s.samplesPerSegment = SplineSamplesPerSegment(wb.menu[ItemFactorDisplacement]);
  s.radius = SplineRadius(wb.menu[ItemFactorTolerance]);
  s.wall = wb.menu[ItemSplineObject] == kSplineWall;
  const int16_t* handle = wb.layout.handlePositions;
  wb.spline.hermite = {float(handle[8] - 200) / 40.0f, float(handle[7] - 200) / 40.0f};
  wb.spline.wallAxis = WallAxisFromHandle(handle[0], handle[1]);
  const InteractionState& in = wb.interaction;
  if (in.selectedElement > 0) {
    s.dragElement = in.selectedElement - 1;
    s.dragX = float(in.editDragCurrent[0] - in.editDragPress[0]);
    s.dragY = float(in.editDragCurrent[1] - in.editDragPress[1]);
  }
  return s;
}

void SplineEditorStep(Workbench& wb) { UpdateSplineEditor(wb.spline, CurrentSplineSettings(wb)); }

WaveTone CurrentWaveTone(const Workbench& wb) {
  return {wb.layout.handlePositions[0] - wb.layout.handleDefaults[0],
          wb.layout.handlePositions[1] - wb.layout.handleDefaults[1]};
}

WavePicture CurrentViewPicture(const Workbench& wb) {
  const size_t n = size_t(std::max(wb.layout.viewWidth, 0)) * size_t(std::max(wb.layout.viewHeight, 0));
  if (n == 0 || wb.view.viewBuffer.size() < n) return {};
  return {wb.view.viewBuffer.data(), wb.layout.viewWidth, wb.layout.viewHeight};
}
