// Pick markers and the picture the overlays draw into.
//
// A marker is a 7 x 8 block of one colour drawn over the view; it also writes its pick value
// into the pick buffer under every pixel it covers, so that a later click in the view reads back
// which vertex, face, edge, control point or chunk lies under the pointer. Later markers
// overwrite earlier ones, in colour and in pick value.
#pragma once

#include <cstdint>

#include "mesh/mesh.h"

// Where the overlays draw: the view picture and its pick buffer (one int32 per pixel, -1 for
// none), both width x height, top row first. `pick` may be null for pictures without one.
struct OverlayTarget {
  uint32_t* pixels = nullptr;
  int32_t* pick = nullptr;
  int32_t width = 0, height = 0;
};

constexpr uint32_t kMarkerYellow = 0x00FFFF00;
constexpr uint32_t kMarkerGreen = 0x0000FF00;
constexpr uint32_t kMarkerBlue = 0x000000FF;
constexpr uint32_t kMarkerWhite = 0xFFFFFFFF;
constexpr uint32_t kMarkerRed = 0x00FF0000;

// Draws the marker of the view position `point` (x and y used): with (x, y) its rounded pixel,
// columns x - 4 to x + 2 and rows y - 4 to y + 3 get `colour` and the pick value `pick`. Drawn
// only when 6 < x <= limitX and 6 < y <= limitY (and the block lies inside the picture);
// otherwise nothing is drawn.
void DrawMarker(const OverlayTarget& target, Vec3 point, uint32_t colour, int32_t pick,
                int32_t limitX, int32_t limitY);

// Fills the whole pick buffer with -1 (nothing to pick); does nothing without one.
void ClearPickBuffer(const OverlayTarget& target);
