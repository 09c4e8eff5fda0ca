#include <algorithm>

#include "menu/status.h"
#include "menu/undo.h"
#include "render/frame_overlays.h"
#include "render/procedural_steps.h"
#include "render/render_frame.h"
#include "render/spare_buffers.h"
#include "render/view_transform.h"
#include "shell/main_loop.h"
#include "shell/present.h"
#include "menu/workbench.h"
#include "menu/frame_settings.h"

void FrameStep(Workbench& wb) {
  FinishPresent(wb);  // the last frame's pictures may still be on their way to the window
  const size_t n = size_t(wb.layout.viewWidth) * size_t(wb.layout.viewHeight);
  std::vector<int32_t>& pick = wb.view.pickBuffer;
  // Every frame starts unpicked; RenderFrame adds the view and depth fills it makes.
  wb.view.lastFills = PlainFills{};
  wb.view.lastFills.pixels = n;
  wb.view.lastFills.pick = true;
  if (!TakeSparePick(wb.view, n)) std::fill_n(pick.begin(), std::min(n, pick.size()), -1);

  constexpr uint8_t kSplineEdit = 1, kWaveOn = 1;
  std::vector<uint32_t>& view = wb.view.viewBuffer;
  if (wb.menu[ItemSplineObject] == kSplineEdit) {
    // The spline editor draws its own picture over a cleared view.
    std::fill_n(view.begin(), std::min(n, view.size()), 0u);
    SplineEditorStep(FrameStateOf(wb));
    DrawSplineEditorPicture(FrameStateOf(wb));
  } else if (wb.menu[ItemDrawWave] == kWaveOn) {
    // The wave picture replaces the object; the rotation does not move meanwhile.
    std::fill_n(view.begin(), std::min(n, view.size()), 0u);
    DrawWavePicture(FrameStateOf(wb));
    ShowDisplayModeText(wb);
    PresentInBackground(wb);
    return;
  } else if (wb.interaction.submitEdit || wb.commandSettings.submitDeformation) {
    // This frame writes a mouse edit or a deformation into the object: one undo step.
    ObjectChange change(wb, wb.interaction.submitEdit ? "edit mesh" : "submit deformation");
    RenderFrame(FrameStateOf(wb));
    DrawStatistics(wb);
  } else {
    RenderFrame(FrameStateOf(wb));
    DrawStatistics(wb);
  }
  if (wb.menu[ItemEditMesh] != 0) DrawFrameEditMarkers(FrameStateOf(wb));
  AdvanceViewAngles(wb.viewState, ViewTurnSettingsOf(wb.menu));
  // The mode name replaces any progress text of the last command; one repaint shows both the
  // new frame and the name.
  ShowDisplayModeText(wb);
  // During the pause that follows, the next frame's plain buffers are filled as well.
  if (ShouldSleep(wb.menu)) {
    PresentInBackground(wb, [&buffers = wb.view, width = size_t(wb.layout.viewWidth)] {
      FillSpareBuffers(buffers, width);
    });
  } else {
    PresentInBackground(wb);
  }
}
