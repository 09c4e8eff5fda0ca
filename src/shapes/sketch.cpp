#include "shapes/sketch.h"

#include <algorithm>
#include <cmath>

#include "shapes/builtin_objects.h"

namespace {

constexpr float kBackground = 60000.1f;
constexpr int kMaxStrokePixels = 15000;

struct Planes {
  std::vector<uint8_t>& bits;
  size_t n;
  bool Test(int plane, size_t p) const { return TestBit(bits, (plane - 1) * n + p); }
  void Set(int plane, size_t p) { SetBit(bits, (plane - 1) * n + p); }
  void Clear(int plane, size_t p) {
    const size_t i = (plane - 1) * n + p;
    bits[i / 8] &= uint8_t(~(1u << (i % 8)));
  }
};

bool Background(const SketchView& v, int x, int y) {
  return v.depth[size_t(y) * size_t(v.width) + size_t(x)] == kBackground;
}

// A chord across the object: forward along c until the border box or the background, then back
// along -c past the start to the same stop, marking planes 1 (and 2 on the way back).
void CutChord(const SketchView& v, Planes& planes, float x, float y, float cx, float cy) {
  const auto stop = [&](float px, float py) {
    const int i = int(std::lround(px)), j = int(std::lround(py));
    return !(i > 6 && i <= v.width - 6 && j > 6 && j <= v.height - 6) || i >= v.width ||
           j >= v.height || Background(v, i, j);
  };
  const auto at = [&](float px, float py) {
    return size_t(std::lround(py)) * size_t(v.width) + size_t(std::lround(px));
  };
  int guard = 0;
  while (!stop(x, y) && guard++ < 100000) {
    planes.Set(1, at(x, y));
    x += 0.2f * cx, y += 0.2f * cy;
  }
  x -= 0.2f * cx, y -= 0.2f * cy;
  guard = 0;
  while (!stop(x, y) && guard++ < 100000) {
    planes.Set(1, at(x, y));
    planes.Set(2, at(x, y));
    x -= 0.2f * cx, y -= 0.2f * cy;
  }
}

// 4-neighbour fill of `plane` from (x, y), bounded by set bits and the background.
void Fill(const SketchView& v, Planes& planes, int plane, int x0, int y0) {
  std::vector<std::pair<int, int>> stack{{x0, y0}};
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    if (x < 2 || x >= v.width || y < 2 || y >= v.height) continue;
    const size_t p = size_t(y) * size_t(v.width) + size_t(x);
    if (planes.Test(plane, p) || Background(v, x, y)) {
      planes.Set(plane, p);
      continue;
    }
    planes.Set(plane, p);
    stack.push_back({x + 1, y});
    stack.push_back({x - 1, y});
    stack.push_back({x, y + 1});
    stack.push_back({x, y - 1});
  }
}

// The vertices (index order) within the inner box with a set bit of `plane` in the 5 x 5
// pixels around their rounded position.
std::vector<int32_t> VerticesOnPlane(const SketchView& v, const Planes& planes, int plane) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < v.vertexCount; ++i) {
    const Vec3 p = v.positions[i];
    if (!(p.x >= 6 && p.x < float(v.width - 6) && p.y >= 6 && p.y < float(v.height - 6))) continue;
    const int x = int(std::lround(p.x)), y = int(std::lround(p.y));
    bool hit = false;
    for (int dy = -2; dy <= 2 && !hit; ++dy)
      for (int dx = -2; dx <= 2 && !hit; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && px < v.width && py >= 0 && py < v.height)
          hit = planes.Test(plane, size_t(py) * size_t(v.width) + size_t(px));
      }
    if (hit) out.push_back(i);
  }
  return out;
}

}  // namespace

SketchSelection SelectSketchedArea(const SketchView& v, bool withRigid) {
  SketchSelection s;
  const size_t n = size_t(std::max(v.width, 0)) * size_t(std::max(v.height, 0));
  if (!v.mask || !v.depth || n == 0 || v.mask->size() * 8 < 2 * n) return s;
  Planes planes{*v.mask, n};
  // 1. The painted pixels in scan order.
  std::vector<std::pair<int, int>> stroke;
  for (size_t p = 0; p < n && int(stroke.size()) < kMaxStrokePixels; ++p)
    if (planes.Test(1, p)) stroke.push_back({int(p % size_t(v.width)), int(p / size_t(v.width))});
  if (stroke.size() < 10) return s;
  // 2. The line y = a + b x by least squares; its direction d, and c across it.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [x, y] : stroke) sx += x, sy += y, sxx += double(x) * x, sxy += double(x) * y;
  const double m = double(stroke.size()), det = m * sxx - sx * sx;
  float dx = 1, dy = 0;
  if (std::fabs(det) > 1e-9) {
    const double b = (m * sxy - sx * sy) / det;
    const double len = std::sqrt(1 + b * b);
    dx = float(1 / len), dy = float(b / len);
  } else {
    dx = 0, dy = 1;  // a vertical stroke
  }
  // d points from the stroke's end back to its start, so that -d leaves the stroke past its end.
  const float towardStart = float(stroke.front().first - stroke.back().first) * dx +
                            float(stroke.front().second - stroke.back().second) * dy;
  if (towardStart < 0) dx = -dx, dy = -dy;
  const float cx = -dy, cy = dx;
  // 3. Chords from the first (and the last) painted pixel.
  CutChord(v, planes, float(stroke.front().first), float(stroke.front().second), cx, cy);
  if (withRigid) CutChord(v, planes, float(stroke.back().first), float(stroke.back().second), cx, cy);
  // 4. Fill from the middle pixel.
  const auto mid = stroke[stroke.size() / 2];
  planes.Clear(1, size_t(mid.second) * size_t(v.width) + size_t(mid.first));
  Fill(v, planes, 1, mid.first, mid.second);
  // 5. List A.
  const std::vector<int32_t> a = VerticesOnPlane(v, planes, 1);
  if (a.size() <= 5) return s;
  s.listA.push_back(int32_t(a.size()));
  s.listA.insert(s.listA.end(), a.begin(), a.end());
  s.selected = true;
  if (!withRigid) return s;
  // 6. The region beyond the stroke's end: the first unmarked position along -3d, then +3d.
  const auto last = stroke.back();
  float px = float(last.first), py = float(last.second);
  bool found = false;
  for (int sign : {-1, 1}) {
    px = float(last.first), py = float(last.second);
    for (int k = 0; k < 40 && !found; ++k) {
      px += float(sign) * 3 * dx, py += float(sign) * 3 * dy;
      const int i = std::clamp(int(std::lround(px)), 0, v.width - 1), j = std::clamp(int(std::lround(py)), 0, v.height - 1);
      found = !planes.Test(1, size_t(j) * size_t(v.width) + size_t(i));
    }
    if (found) break;
  }
  const int fx = std::clamp(int(std::lround(px)), 0, v.width - 1), fy = std::clamp(int(std::lround(py)), 0, v.height - 1);
  Fill(v, planes, 2, fx, fy);
  // 7. List B: counted whole, listed without the vertices of list A.
  const std::vector<int32_t> b = VerticesOnPlane(v, planes, 2);
  if (b.size() <= 5) return SketchSelection{};
  s.listB.assign(b.size() + 1 + 100, -1);
  s.listB[0] = int32_t(b.size());
  size_t put = 1;
  for (int32_t i : b)
    if (!std::binary_search(a.begin(), a.end(), i)) s.listB[put++] = i;
  // 8. The rigid part: the four lowest vertices of list A (later first on a tie) and the last
  // face that uses each.
  std::vector<int32_t> order(a.rbegin(), a.rend());
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t l, int32_t r) { return v.positions[l].y > v.positions[r].y; });
  for (int k = 0; k < 4 && k < int(order.size()); ++k) {
    for (int32_t f = v.faceCount - 1; f >= 0; --f) {
      const Face& face = v.faces[f];
      if (face.a == order[size_t(k)] || face.b == order[size_t(k)] || face.c == order[size_t(k)]) {
        s.rigid[3 * k] = face.a, s.rigid[3 * k + 1] = face.b, s.rigid[3 * k + 2] = face.c;
        break;
      }
    }
  }
  return s;
}

void BuildSketchObject(Mesh& mesh, std::vector<uint8_t>& mask, int width, int height, float zoom,
                       const Mat3& viewRotation) {
  if (width <= 0 || height <= 0 || !(zoom != 0)) return;
  const size_t n = std::min(size_t(width) * size_t(height), mask.size() * 8);
  mesh.vertices.resize(size_t(std::max(mesh.vertexCount, 0)));
  mesh.faces.resize(size_t(std::max(mesh.faceCount, 0)));
  for (size_t p = 0; p < n; ++p) {
    if (!TestBit(mask, p)) continue;
    const Vec3 at{float(p % size_t(width)) / zoom, float(p / size_t(width)) / zoom, 0};
    const int32_t base = mesh.vertexCount;
    for (const Vec3& t : kTetrahedronVertices)
      mesh.vertices.push_back(transformVector(viewRotation, t * (10 / zoom) + at));
    for (const Face& f : kTetrahedronFaces) mesh.faces.push_back({f.a + base, f.b + base, f.c + base});
    mesh.vertexCount += 4;
    mesh.faceCount += 4;
  }
  std::fill(mask.begin(), mask.end(), uint8_t(0));
}
