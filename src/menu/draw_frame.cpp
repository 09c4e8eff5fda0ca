/*
 * Draws a one-pixel rectangle outline, sorting the corners and clipping each pixel to the buffer.
 */
#include <algorithm>

#include <cstddef>

#include "menu/text.h"

void DrawFrame(uint32_t* buffer, int pitch, int height, int x0, int y0, int x1, int y1,
               uint32_t colour, int limitX, int limitY) {
  if (!(x0 <= limitX && y0 <= limitY && x1 > 0 && y1 > 0)) return;
  const int left = std::min(x0, x1), right = std::max(x0, x1);
  const int top = std::min(y0, y1), bottom = std::max(y0, y1);
  // A frame without width or height draws nothing, not even a line.
  if (right == left || bottom == top) return;
  auto plot = [&](int x, int y) {
    if (x >= 0 && x < pitch && y >= 0 && y < height) buffer[size_t(y) * size_t(pitch) + x] = colour;
  };
  // Each side leaves its last corner to the next, so no pixel is written twice: corners (0,0) and
  // (3,2) give 3 + 2 + 3 + 2 = 10 pixels.
  for (int x = left; x < right; ++x) plot(x, top);         // top, leftwards corner included
  for (int y = top; y < bottom; ++y) plot(right, y);       // right, top corner included
  for (int x = right; x > left; --x) plot(x, bottom);      // bottom, right corner included
  for (int y = bottom; y > top; --y) plot(left, y);        // left, bottom corner included
}
