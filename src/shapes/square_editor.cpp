#include "shapes/square_editor.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_ops.h"
#include "mesh/vector_math.h"

namespace {

struct HandleLook {
  int8_t wordX, wordY;  // -1: a fixed coordinate
  int16_t fixedX;       // x for the vertical handles (negative: from the panel's right edge)
  uint32_t colour;
};

// Handles 1 to 9.
constexpr HandleLook kHandles[kHandleCount] = {
    {0, 1, 0, 0x00FFFF},  {-1, 2, 5, 0xFF00FF}, {-1, 4, -10, 0xFFFF00},
    {5, 6, 0, 0xFF0F0F},  {7, 8, 0, 0x00FF00},  {9, 10, 0, 0xFFFFFF},
    {11, 12, 0, 0xFFFFFF}, {13, 14, 0, 0xFFFFFF}, {15, 16, 0, 0xFFFFFF},
};

}  // namespace

HandleSpot HandleDrawingPosition(int number, const int16_t* w, int panelWidth) {
  const HandleLook& h = kHandles[std::clamp(number, 1, kHandleCount) - 1];
  const int x = h.wordX >= 0 ? w[h.wordX] : (h.fixedX >= 0 ? h.fixedX : panelWidth + h.fixedX);
  return ClampIntoSquare(x, w[h.wordY], panelWidth);
}

HandleSpot ClampIntoSquare(int x, int y, int panelWidth) {
  return {std::clamp(x, 8, std::max(8, panelWidth - 8)), std::clamp(y, 8, 395)};
}

void DrawSquareEditor(uint32_t* panel, int panelWidth, int panelRows, int squareTop,
                      const int16_t* handleWords, Vec3* profile) {
  // The panel pixel at square position (x, y), or null outside the square or the panel.
  const auto pixel = [&](int x, int y) -> uint32_t* {
    const int row = squareTop + y;
    if (!panel || x < 0 || x >= panelWidth || y < 0 || y >= kSquareRows || row < 0 || row >= panelRows)
      return nullptr;
    return panel + size_t(row) * size_t(panelWidth) + size_t(x);
  };
  const auto put = [&](int x, int y, uint32_t colour) {
    if (uint32_t* p = pixel(x, y)) *p = colour;
  };
  if (panel && panelWidth > 0)
    for (int y = 0; y < kSquareRows; ++y)
      for (int x = 0; x < panelWidth; ++x) put(x, y, kSquareBackground);

  for (int number = 1; number <= kHandleCount && panel; ++number) {
    const HandleSpot s = HandleDrawingPosition(number, handleWords, panelWidth);
    const uint32_t colour = kHandles[number - 1].colour | (uint32_t(number) << 24);
    for (int dy = 0; dy < 7; ++dy)
      for (int dx = 0; dx < 7; ++dx) put(s.x + dx, s.y + dy, colour);
  }

  // The profile: one Bezier segment over handles 6 to 9, taken relative to handle 6 so that
  // handles on one row give an exactly flat curve and handles on one spot a single point
  // (rounding would otherwise leave a tiny spread that the scaling blows up).
  const Vec3 origin{float(handleWords[9]), float(handleWords[10]), 0.0f};
  Vec3 control[4];
  for (int k = 0; k < 4; ++k)
    control[k] = Vec3{float(handleWords[9 + 2 * k]), float(handleWords[10 + 2 * k]), 0.0f} - origin;
  EvaluateCurve(control, 1, kProfilePoints, CurveType::Bezier, {}, profile);
  // The curve passes under the handles: a handle keeps every pixel, so a press anywhere on it
  // finds its number (at rest the curve runs along the top row of handles 1, 5, 7 and 8).
  for (int k = 0; k < kProfilePoints && panel; ++k) {
    uint32_t* p = pixel(int(std::lround(profile[k].x + origin.x)), int(std::lround(profile[k].y + origin.y)));
    if (p && (*p >> 24 < 1 || *p >> 24 > uint32_t(kHandleCount))) *p = kProfilePixel;
  }
  normaliseBounds(profile, kProfilePoints, 0);
}

void DrawAreaRectangle(uint32_t* view, int viewWidth, int viewHeight,
                       std::vector<uint8_t>& handleMarks, const float area[4]) {
  std::fill(handleMarks.begin(), handleMarks.end(), uint8_t(0));
  if (!view || viewWidth <= 0 || viewHeight <= 0) return;
  const auto round = [](float v) {
    return std::isfinite(v) ? int(std::lround(std::clamp(v, -1e6f, 1e6f))) : -1000000;
  };
  const auto put = [&](int x, int y, uint32_t colour) {
    if (x >= 0 && x < viewWidth && y >= 0 && y < viewHeight)
      view[size_t(y) * size_t(viewWidth) + size_t(x)] = colour;
  };
  // The outline through both corners, their rows and columns included.
  const int ax = round(area[0]), ay = round(area[1]), bx = round(area[2]), by = round(area[3]);
  const int x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
  if (x0 <= viewWidth && y0 <= viewHeight && x1 > 0 && y1 > 0) {
    for (int x = std::max(x0, 0); x <= std::min(x1, viewWidth - 1); ++x) {
      put(x, y0, 0x00FF00);
      put(x, y1, 0x00FF00);
    }
    for (int y = std::max(y0, 0); y <= std::min(y1, viewHeight - 1); ++y) {
      put(x0, y, 0x00FF00);
      put(x1, y, 0x00FF00);
    }
  }
  // Corner A, then corner B; bit 2p + 2 marks corner A, 2p + 1 corner B.
  for (int corner = 0; corner < 2; ++corner) {
    const int x = corner == 0 ? ax : bx, y = corner == 0 ? ay : by;
    if (!(5 < x && x < viewWidth - 4 && 5 < y && y < viewHeight - 4)) continue;
    for (int py = y - 3; py <= y + 2; ++py)
      for (int px = x - 3; px <= x + 2; ++px) {
        put(px, py, 0x00FFFF00);
        const size_t bit = 2 * (size_t(py) * size_t(viewWidth) + size_t(px)) + (corner == 0 ? 2 : 1);
        if (bit / 8 < handleMarks.size()) SetBit(handleMarks, bit);
      }
  }
}

void FitSplineCage(const Vec3* set, int count, Vec3 cage[4]) {
  if (!set || count <= 0) return;
  Vec3 lo = set[0], hi = set[0];
  for (int i = 1; i < count; ++i) {
    lo = {std::min(lo.x, set[i].x), std::min(lo.y, set[i].y), std::min(lo.z, set[i].z)};
    hi = {std::max(hi.x, set[i].x), std::max(hi.y, set[i].y), std::max(hi.z, set[i].z)};
  }
  const bool alongX = hi.x - lo.x > hi.y - lo.y;
  // (along, across) as integers around 10000, sorted by along.
  std::vector<std::pair<long, long>> points(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float a = alongX ? set[i].x : set[i].y, c = alongX ? set[i].y : set[i].x;
    points[size_t(i)] = {std::lround(std::clamp(a, -1e8f, 1e8f) + 10000.0f),
                         std::lround(std::clamp(c, -1e8f, 1e8f) + 10000.0f)};
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& l, const auto& r) { return l.first < r.first; });
  const double step = double(alongX ? hi.x - lo.x : hi.y - lo.y) / 4;
  long acrossLo = points[0].second, acrossHi = points[0].second;
  for (const auto& p : points) acrossLo = std::min(acrossLo, p.second), acrossHi = std::max(acrossHi, p.second);
  double start = double(points.front().first);
  size_t next = 0;
  for (int k = 0; k < 4; ++k) {
    const double end = start + step;
    long aLo = 0, aHi = 0, cLo = 0, cHi = 0;
    bool any = false;
    // Window k takes start < along <= end; window 0 also the first point, the last window
    // whatever rounding left beyond its end.
    while (next < points.size() && (double(points[next].first) <= end || k == 3 ||
                                    (k == 0 && next == 0))) {
      const auto& p = points[next++];
      if (!any) aLo = aHi = p.first, cLo = cHi = p.second, any = true;
      aLo = std::min(aLo, p.first), aHi = std::max(aHi, p.first);
      cLo = std::min(cLo, p.second), cHi = std::max(cHi, p.second);
    }
    double along, across;
    if (any) {
      along = (double(aLo) + double(aHi)) / 2, across = (double(cLo) + double(cHi)) / 2;
    } else {
      along = start + step / 2, across = (double(acrossLo) + double(acrossHi)) / 2;
    }
    along -= 10000, across -= 10000;
    cage[k] = alongX ? Vec3{float(along), float(across), 0.0f} : Vec3{float(across), float(along), 0.0f};
    start = end;
  }
}

Vec3 EvaluateSplineCage(const Vec3 cage[4], Vec3 q, HermiteParameters hermite) {
  // From point 1 to point 2 with tangents s1 (P2 - P0) and s2 (P3 - P1), as the curve sampler.
  const float t = q.x, t2 = t * t, t3 = t2 * t;
  const float s1 = (1 - hermite.tension) * (1 + hermite.bias) / 2;
  const float s2 = (1 - hermite.tension) * (1 - hermite.bias) / 2;
  const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h11 = t3 - t2, h01 = 3 * t2 - 2 * t3;
  return cage[0] * (-h10 * s1) + cage[1] * (h00 - h11 * s2) + cage[2] * (h01 + h10 * s1) +
         cage[3] * (h11 * s2);
}
