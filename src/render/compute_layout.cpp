/*
 * Derives the view's size, centre and limits from the window size; panelWidth must be set
 * beforehand.
 */
#include <algorithm>

#include "render/layout.h"

void ComputeLayout(Layout& layout, int width, int height) {
  width = std::max(width, kMinimumClientWidth);
  height = std::max(height, kMinimumClientHeight);
  layout.clientWidth = width & ~3;
  layout.viewWidth = (layout.clientWidth - layout.panelWidth) & ~7;
  layout.viewCentreX = layout.viewWidth / 2;
  layout.clientHeight = height & ~3;
  // Room for the status strip above the view and a margin below it.
  layout.viewHeight = (layout.clientHeight - 70) & ~7;
  layout.viewCentreY = layout.viewHeight / 2;
  layout.mouseClampMax[0] = int16_t(layout.viewWidth - 6);
  layout.mouseClampMax[1] = int16_t(layout.viewHeight - 6);
  layout.areaRect[2] = float(layout.viewWidth - 7);
  layout.areaRect[3] = float(layout.viewHeight - 7);
}
