/*
 * Builds the window's picture in memory and saves it as a PNG. ComposeWindow refreshes the
 * statistics, works out the size and lays the pictures down through Place in painting order, so
 * the status strip covers the view's top. TakeScreenshot encodes and writes the result, and each
 * outcome ends in a notice.
 */
#include "shell/screenshot.h"

#include <algorithm>

#include "menu/dispatch.h"
#include "menu/status.h"
#include "menu/status_notice.h"
#include "render/png_out.h"
#include "base/file_io.h"
#include "menu/workbench.h"

namespace {

// Copies a w by h picture to (x, y), cut at the window's edges: a strip 500 wide at x = 1 in a
// window 400 wide copies 399 pixels per row. x must not be negative, since only the rows are
// tested for that.
void Place(std::vector<uint32_t>& window, int width, int height, const uint32_t* pixels, int w,
           int h, int x, int y) {
  for (int row = 0; row < h && y + row < height; ++row) {
    const int count = std::min(w, width - x);
    if (count <= 0 || y + row < 0) continue;
    std::copy_n(pixels + size_t(row) * size_t(w), count,
                window.begin() + ptrdiff_t(size_t(y + row) * size_t(width) + size_t(x)));
  }
}

}  // namespace

std::vector<uint32_t> ComposeWindow(Workbench& wb, int& width, int& height) {
  const Layout& l = wb.layout;
  DrawStatistics(wb);
  const int panelRows =
      l.panelWidth > 0 ? int(std::min<size_t>(size_t(l.squareTop + 400),
                                              wb.menuPanel.size() / size_t(l.panelWidth)))
                       : 0;
  width = std::max(l.viewWidth, 0) + std::max(l.panelWidth, 0);
  // The taller side decides: a view of 600 rows ends at 630, but a panel with squareTop 590 can
  // reach 990.
  height = std::max(std::max(l.viewHeight, 0) + kViewTop, panelRows);
  std::vector<uint32_t> window(size_t(width) * size_t(height), 0u);
  if (wb.view.viewBuffer.size() >= size_t(l.viewWidth) * size_t(l.viewHeight))
    Place(window, width, height, wb.view.viewBuffer.data(), l.viewWidth, l.viewHeight, 0, kViewTop);
  if (wb.statusBar.size() >= size_t(kStatusBarWidth) * kStatusBarHeight)
    Place(window, width, height, wb.statusBar.data(), kStatusBarWidth, kStatusBarHeight, 1, 1);
  if (panelRows > 0)
    Place(window, width, height, wb.menuPanel.data(), l.panelWidth, panelRows, l.viewWidth, 0);
  return window;
}

bool TakeScreenshot(Workbench& wb) {
  int width = 0, height = 0;
  // Composed before any notice is shown, so the picture does not contain its own message.
  const std::vector<uint32_t> window = ComposeWindow(wb, width, height);
  const std::string name = std::string("screen") + wb.screenshotLetter + ".png";
  // The letter moves on even when the save then fails.
  wb.screenshotLetter = NextSaveLetter(wb.screenshotLetter);
  if (width <= 0 || height <= 0) {
    ShowNotice(wb, "Screenshot failed: the window is empty");
    return false;
  }
  std::vector<uint8_t> png;
  std::string failure = "the picture cannot be encoded";
  // When encoding fails, WriteWholeFile does not run and the text set above stands as the reason.
  if (!BuildPngImage(window.data(), width, height, png) ||
      !WriteWholeFile(name, png.data(), png.size(), &failure)) {
    ShowNotice(wb, "Screenshot failed: " + name + ": " + failure);
    return false;
  }
  ShowNotice(wb, "Screenshot " + name);
  return true;
}
