#include "shell/present.h"

#include <algorithm>
#include <utility>

#include "menu/status.h"
#include "menu/workbench.h"

namespace {

// The window's pictures in painting order: the view, the status strip over its first row, and
// the menu panel right of it. Redraws the panel's live part first. Returns the count.
int WindowBlits(Workbench& wb, Blit (&blits)[3]) {
  const Layout& l = wb.layout;
  int count = 0;
  // A picture is blitted only when its buffer holds all of its rows.
  if (wb.view.viewBuffer.size() >= size_t(l.viewWidth) * size_t(l.viewHeight))
    blits[count++] = {wb.view.viewBuffer.data(), l.viewWidth, l.viewHeight, 0, kViewTop};
  if (wb.statusBar.size() >= size_t(kStatusBarWidth) * kStatusBarHeight)
    blits[count++] = {wb.statusBar.data(), kStatusBarWidth, kStatusBarHeight, 1, 1};
  // The statistics strip is the panel's live part: it is redrawn with every paint.
  DrawStatistics(wb);
  if (l.panelWidth > 0) {
    const int rows = int(std::min<size_t>(size_t(l.squareTop + 400),
                                          wb.menuPanel.size() / size_t(l.panelWidth)));
    if (rows > 0) blits[count++] = {wb.menuPanel.data(), l.panelWidth, rows, l.viewWidth, 0};
  }
  return count;
}

}  // namespace

void Present(Workbench& wb) { PaintWindow(wb); }

void PaintWindow(Workbench& wb) {
  const Platform& platform = wb.shell.platform;
  if (!platform.present) return;
  Blit blits[3];
  const int count = WindowBlits(wb, blits);
  platform.present(blits, count);
}

void PresentInBackground(Workbench& wb, std::function<void()> afterwards) {
  const Platform& platform = wb.shell.platform;
  if (!platform.presentInBackground) {
    PaintWindow(wb);  // nothing to overlap: `afterwards` would only cost time here
    return;
  }
  Blit blits[3];
  const int count = WindowBlits(wb, blits);
  platform.presentInBackground(blits, count, std::move(afterwards));
}

void FinishPresent(Workbench& wb) {
  if (wb.shell.platform.finishPresent) wb.shell.platform.finishPresent();
}
