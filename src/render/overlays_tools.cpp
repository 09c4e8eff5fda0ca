// The overlays of the editing tools and of the view itself: control nets and their markers,
// the spline polygon, sketched areas, the selection mask, the octal tree and the wave picture.
#include <algorithm>

#include "render/lines.h"
#include "render/overlays.h"
#include "raster/pixel_math.h"

namespace {

void Line(const OverlayTarget& t, Vec3 from, Vec3 to, uint32_t colour) {
  DrawSolidLine(t.pixels, t.width, t.height, RoundToPixel32(from.x), RoundToPixel32(from.y),
                RoundToPixel32(to.x), RoundToPixel32(to.y), colour);
}

// ORs `colour` into the w x h block whose top-left pixel is (x, y); the caller has checked
// that it lies inside the picture.
void OrBlock(const OverlayTarget& t, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  for (int32_t row = y; row < y + h; ++row) {
    uint32_t* p = t.pixels + size_t(row) * size_t(t.width) + size_t(x);
    for (int32_t col = 0; col < w; ++col) p[col] |= colour;
  }
}

// A sketched list as it is stored: a count, then that many vertex indices, ended early by -1.
void SketchedList(const OverlayTarget& t, const Mesh& mesh, std::span<const int32_t> list,
                  uint32_t colour) {
  if (list.empty() || list[0] == -1) return;
  const int32_t vertices =
      int32_t(std::min<size_t>(size_t(std::max(mesh.vertexCount, 0)), mesh.viewVertices.size()));
  const size_t count = std::min<size_t>(size_t(std::max(list[0], 0)), list.size() - 1);
  for (size_t i = 1; i <= count; ++i) {
    const int32_t v = list[i];
    if (v == -1) break;
    if (uint32_t(v) >= uint32_t(vertices)) continue;
    const Vec3 p = mesh.viewVertices[size_t(v)];
    const int32_t x = RoundToPixel32(p.x), y = RoundToPixel32(p.y);
    if (x >= 1 && x <= t.width - 4 && y >= 1 && y <= t.height - 3) OrBlock(t, x, y, 4, 3, colour);
  }
}

}  // namespace

void DrawControlNet(const OverlayTarget& target, std::span<const uint16_t> indices,
                    std::span<const Vec3> points) {
  if (indices.size() < 16) return;
  auto line = [&](int a, int b) {
    const size_t pa = indices[size_t(a)], pb = indices[size_t(b)];
    if (pa < points.size() && pb < points.size()) Line(target, points[pa], points[pb], kMarkerGreen);
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) line(4 * r + c, 4 * r + c + 1);
  for (int k = 0; k < 12; ++k) line(k, k + 4);
}

void DrawPointMarkers(const OverlayTarget& target, std::span<const Vec3> points, int32_t count) {
  const int32_t n = int32_t(std::min<size_t>(size_t(std::max(count, 0)), points.size()));
  for (int32_t k = 0; k < n; ++k)
    DrawMarker(target, points[size_t(k)], kMarkerYellow, k, target.width - 4, target.height - 4);
}

void DrawSplinePolygon(const OverlayTarget& target, std::span<const Vec3> points,
                       int32_t lineCount) {
  if (lineCount <= 0) return;
  const size_t n = std::min<size_t>(size_t(lineCount) + 1, points.size());
  for (size_t k = 1; k < n; ++k) Line(target, points[k - 1], points[k], kMarkerGreen);
  DrawPointMarkers(target, points, int32_t(n));
}

void DrawSketchedAreas(const OverlayTarget& target, const Mesh& mesh,
                       std::span<const int32_t> first, std::span<const int32_t> second) {
  SketchedList(target, mesh, first, kMarkerBlue);
  const bool other = second.data() != first.data();
  if (other && !second.empty() && second[0] != 0) SketchedList(target, mesh, second, kMarkerRed);
}

void DrawSelectionMask(const OverlayTarget& target, std::span<const uint8_t> mask) {
  const size_t n = std::min(size_t(target.width) * size_t(target.height), mask.size() * 8);
  constexpr uint32_t kCyan = 0x0000FFFF;
  for (size_t byte = 0; byte * 8 < n; ++byte) {
    const uint8_t bits = mask[byte];
    if (bits == 0) continue;
    for (size_t b = 0; b < 8 && byte * 8 + b < n; ++b)
      if ((bits >> b) & 1) target.pixels[byte * 8 + b] |= kCyan;
  }
}

void DrawOctalTree(const OverlayTarget& target, const Mat3& scaledRotation, float centreX,
                   float centreY, std::span<const int32_t> counts) {
  const int32_t w = target.width, h = target.height;
  // The centre block, its left edge on a multiple of 4 pixels.
  const int32_t cx = RoundToPixel32(centreX) & ~3, cy = RoundToPixel32(centreY);
  if (cx >= 0 && cx + 4 <= w && cy >= 0 && cy < h)
    OrBlock(target, cx, cy, 4, std::min(8, h - cy), kMarkerWhite);
  for (int cell = 0; cell < 64; ++cell) {
    const Vec3 p{-1.0f + 0.5f * float(cell & 3), -1.0f + 0.5f * float((cell >> 2) & 3),
                 -1.0f + 0.5f * float(cell >> 4)};
    const Vec3 v = transformVector(scaledRotation, p);
    const int32_t x = RoundToPixel32(v.x + centreX), y = RoundToPixel32(v.y + centreY);
    if (!(x > 6 && x <= w - 6 && y > 6 && y <= h - 6)) continue;
    const size_t entry = size_t(cell) + 1;
    const uint32_t n = entry < counts.size() ? uint32_t(counts[entry]) : 0u;
    // The limits let the block reach up to two rows below the view; those rows are cut off.
    OrBlock(target, x, y, 4, std::min(8, h - y), 0xFFFFFFFFu << (n & 31));
  }
}

void DrawWave(const OverlayTarget& target, const int16_t* first, const int16_t* end) {
  if (!first || end - first < 2) return;
  const auto [lo, hi] = std::minmax_element(first, end);
  const float middle = (float(*lo) + float(*hi)) * 0.5f;
  // A wave symmetric about zero has no middle to divide by; its half range scales it instead.
  const float divisor = middle != 0.0f ? middle : (float(*hi) - float(*lo)) * 0.5f;
  const int32_t half = target.height / 2;
  const float scale = divisor == 0.0f ? 0.0f : float((3 * half) / 4) / divisor;
  auto plotY = [&](int16_t s) {
    const float y = (float(s) - middle) * scale + float(half);
    return std::clamp(RoundToPixel32(y), 0, target.height);
  };
  // Samples past the view's right edge only give runs that the line walk drops.
  const ptrdiff_t n = std::min<ptrdiff_t>(end - first, ptrdiff_t(target.width) + 1);
  int32_t previous = plotY(first[0]);
  for (ptrdiff_t i = 1; i < n; ++i) {
    const int32_t y = plotY(first[i]);
    DrawSolidLine(target.pixels, target.width, target.height, int32_t(i - 1), previous,
                  int32_t(i), y, kMarkerWhite);
    previous = y;
  }
}
