// The square editor at the bottom of the menu panel, the area rectangle over the view and the
// controls of the deformations: the profile curve, the spline cage and what a released control
// point writes back. The per-frame edit transforms read what these keep.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh.h"
#include "shapes/curves.h"

constexpr int kSquareRows = 400;        // the square is the panel's last 400 rows
constexpr int kProfilePoints = 80;
constexpr int kHandleCount = 9;
constexpr uint32_t kSquareBackground = 0xFF1F1F1Fu;
constexpr uint32_t kProfilePixel = 0x30FFFFFFu;

// What the edit controls keep between frames.
struct EditControls {
  // The profile curve, centred and scaled into the unit box; flat (all y 0) at rest.
  Vec3 profile[kProfilePoints] = {};
  // The spline cage in view pixels: the rest cage, the committed one and the live one.
  Vec3 cageRest[4] = {}, cageCommitted[4] = {}, cageLive[4] = {};
  bool cageFitted = false;
  // Offset and size of the last deformation (a released patch point is stored back with them).
  Vec3 lastOffset{};
  float lastSize = 0;
  // This frame's screen copy of the 56 lattice points (what the control net shows).
  std::vector<Vec3> latticeScreen;
};

// Where handle `number` (1 to 9) is drawn for the handle words `w`: its top-left pixel, clamped
// to x in 8 .. panelWidth - 8 and y in 8 .. 395.
struct HandleSpot {
  int x, y;
};
HandleSpot HandleDrawingPosition(int number, const int16_t* w, int panelWidth);

// A square position (x, y) clamped into the place handles are drawn: x in 8 .. panelWidth - 8,
// y in 8 .. 395.
HandleSpot ClampIntoSquare(int x, int y, int panelWidth);

// Redraws the square editor into `panel` (pitch panelWidth, `panelRows` rows; the square is
// rows squareTop .. squareTop + 399): background, the nine handles (colour in bytes 0-2, their
// number in byte 3 so a press can find them) and the profile curve sampled from handles 6 to 9,
// which is also written, centred and scaled, to `profile`. Rows outside the panel are skipped.
void DrawSquareEditor(uint32_t* panel, int panelWidth, int panelRows, int squareTop,
                      const int16_t* handleWords, Vec3* profile);

// Draws the area rectangle (corner A = area[0..1], corner B = area[2..3]) in green into the
// view and its two 6 x 6 corner handles in yellow; `handleMarks` is cleared and gets the corner
// bits of the handle pixels (bit 2p + 1 for corner B, 2p + 2 for corner A).
void DrawAreaRectangle(uint32_t* view, int viewWidth, int viewHeight,
                       std::vector<uint8_t>& handleMarks, const float area[4]);

// Fits the four cage points to `count` view positions centred on the origin: four windows of a
// quarter of the long axis each, a point per window at the middle of its points' box (z 0). A
// window without points takes the middle of its own stretch of the axis and the set's middle
// across. Nothing is written for an empty set.
void FitSplineCage(const Vec3* set, int count, Vec3 cage[4]);

// The Hermite blend of the cage's points at t = q.x with the given tension and bias.
Vec3 EvaluateSplineCage(const Vec3 cage[4], Vec3 q, HermiteParameters hermite);
