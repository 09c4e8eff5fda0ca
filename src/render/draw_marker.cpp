#include "render/draw_marker.h"

#include <algorithm>

#include "raster/pixel_math.h"

void DrawMarker(const OverlayTarget& target, Vec3 point, uint32_t colour, int32_t pick,
                int32_t limitX, int32_t limitY) {
  const int32_t x = RoundToPixel32(point.x), y = RoundToPixel32(point.y);
  if (!(x > 6 && x <= limitX && y > 6 && y <= limitY)) return;
  // The callers' limits keep the block inside the view; a limit past the picture must not
  // write beyond it either.
  if (x + 2 >= target.width || y + 3 >= target.height) return;
  const size_t width = size_t(target.width);
  for (int32_t row = y - 4; row <= y + 3; ++row) {
    const size_t first = size_t(row) * width + size_t(x - 4);
    std::fill_n(target.pixels + first, 7, colour);
    if (target.pick) std::fill_n(target.pick + first, 7, pick);
  }
}

void ClearPickBuffer(const OverlayTarget& target) {
  if (target.pick && target.width > 0 && target.height > 0)
    std::fill_n(target.pick, size_t(target.width) * size_t(target.height), -1);
}
