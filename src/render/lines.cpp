#include "render/lines.h"

#include "raster/simd.h"

#include <algorithm>
#include <cmath>

#include "raster/pixel_math.h"

namespace {

// The run as the per-run routines see it: dropped unless the row and both ends lie in the view;
// then ordered, covering x1 <= x < x2, or the single pixel x1 when both ends meet.
inline bool ClipRun(const LineTarget& t, int32_t y, int32_t& x1, int32_t& x2) {
  if (y < 0 || y >= t.height || x1 < 0 || x1 >= t.width || x2 < 0 || x2 >= t.width) return false;
  if (x1 > x2) std::swap(x1, x2);
  if (x1 == x2) x2 = x1 + 1;
  return true;
}

inline void Step(LineWalk& w) {
  w.z += w.dz;
  for (int k = 0; k < 4; ++k) w.value[k] += w.step[k];
}

constexpr uint8_t kCullingOn = 0;
constexpr int kLinesSmooth = 9, kLinesEnvironment = 11, kTexturedLines = 12, kLines = 13,
              kNodes = 14;
constexpr uint32_t kLineGreen = 0x0000FF00;

// The map texel a line endpoint takes for normal n. Lines use the first coordinate for the row
// (the transpose of the triangle look-ups). The index wraps within the map.
inline uint32_t LineMapTexel(const std::vector<uint32_t>& map, const Vec3& n) {
  const int32_t row = RoundToInt(255.0f * n.x + 255.0f);
  const int32_t column = RoundToInt(255.0f * n.y + 255.0f);
  return map[((uint32_t(row) << 9) + uint32_t(column)) & kTextureMask];
}

inline void TexelValue(uint32_t texel, float value[4]) {
  for (int k = 0; k < 4; ++k) value[k] = float((texel >> (8 * k)) & 255);
}

}  // namespace

void ShadedLinePixels(const LineTarget& t, LineWalk& w, int32_t y, int32_t x1, int32_t x2) {
  if (!ClipRun(t, y, x1, x2)) return;
  uint32_t* pixel = t.pixels + size_t(y) * size_t(t.width);
  float* depth = t.depth + size_t(y) * size_t(t.width);
  // The four channels ride in one vector: rounded to nearest and saturated to bytes together.
  __m128 value = _mm_loadu_ps(w.value);
  const __m128 step = _mm_loadu_ps(w.step);
  float z = w.z;
  for (int32_t x = x1; x < x2; ++x) {
    if (z < depth[x]) {
      __m128i c = _mm_cvtps_epi32(value);
      c = _mm_packs_epi32(c, c);
      pixel[x] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(c, c)));
      depth[x] = z;
    }
    z += w.dz;
    value = _mm_add_ps(value, step);
  }
  w.z = z;
  _mm_storeu_ps(w.value, value);
}

void MappedLinePixels(const LineTarget& t, LineWalk& w, int32_t y, int32_t x1, int32_t x2) {
  if (!ClipRun(t, y, x1, x2)) return;
  uint32_t* pixel = t.pixels + size_t(y) * size_t(t.width);
  float* depth = t.depth + size_t(y) * size_t(t.width);
  for (int32_t x = x1; x < x2; ++x) {
    if (w.z < depth[x]) {
      depth[x] = w.z;
      const uint32_t i =
          ((uint32_t(RoundToInt(w.value[0])) << 9) + uint32_t(RoundToInt(w.value[1]))) &
          kTextureMask;
      pixel[x] = t.map[i];
    }
    Step(w);
  }
}

void SolidLinePixels(const LineTarget& t, LineWalk& w, int32_t y, int32_t x1, int32_t x2) {
  if (!ClipRun(t, y, x1, x2)) return;
  uint32_t* pixel = t.pixels + size_t(y) * size_t(t.width);
  for (int32_t x = x1; x < x2; ++x) {
    pixel[x] = t.colour;
    Step(w);
  }
}

void WalkLine(const LineEndpoint& e1, const LineEndpoint& e2, LinePixels pixels,
              const LineTarget& target) {
  const LineEndpoint& p = e1.y >= e2.y ? e1 : e2;  // equal rows: P is endpoint 1
  const LineEndpoint& q = e1.y >= e2.y ? e2 : e1;
  const int64_t dx = int64_t(p.x) - q.x, dy = int64_t(p.y) - q.y;
  const int64_t m = std::max<int64_t>(dx < 0 ? -dx : dx, dy);
  LineWalk w;
  const float inv = m > 0 ? 1.0f / float(m) : 0.0f;
  w.z = q.z;
  w.dz = (p.z - q.z) * inv;
  for (int k = 0; k < 4; ++k) {
    w.value[k] = q.value[k];
    w.step[k] = (p.value[k] - q.value[k]) * inv;
  }
  const int64_t s = int64_t(std::nearbyint(65536.0 * double(dx) / double(dy + 1)));
  // Rows outside the view are dropped by every per-run routine and do not advance the values,
  // so the walk starts and ends at the view's rows; a line with far-off ends costs only the
  // rows it can show.
  int64_t yFirst = q.y, yLast = p.y;
  if (yFirst < 0) yFirst = 0;
  if (yLast > int64_t(target.height) - 1) yLast = int64_t(target.height) - 1;
  int64_t x = int64_t(q.x) * 65536 + 32767 + (yFirst - q.y) * s;
  for (int64_t y = yFirst; y <= yLast; ++y) {
    const int64_t start = x >> 16, end = (x + s) >> 16;
    // Ends beyond the int32 range are outside the view anyway; clamp them so the clip sees that.
    const int32_t x1 = int32_t(std::clamp<int64_t>(start, -1, target.width));
    const int32_t x2 = int32_t(std::clamp<int64_t>(end, -1, target.width));
    pixels(target, w, int32_t(y), x1, x2);
    x += s;
  }
}

void DrawSolidLine(uint32_t* pixels, int32_t width, int32_t height, int32_t x1, int32_t y1,
                   int32_t x2, int32_t y2, uint32_t colour) {
  LineTarget target;
  target.pixels = pixels;
  target.width = width;
  target.height = height;
  target.colour = colour;
  const LineEndpoint a{x1, y1, 0.0f, {0, 0, 0, 0}}, b{x2, y2, 0.0f, {0, 0, 0, 0}};
  WalkLine(a, b, SolidLinePixels, target);
}

void DrawLineModes(const FrameState& frame) {
  const int mode = frame.settings.displayingModel;
  if (mode == kNodes) {
    DrawNodes(frame);
    return;
  }
  const Mesh& mesh = frame.mesh;
  LineTarget target;
  target.pixels = frame.view.viewBuffer.data();
  target.depth = frame.view.depthBuffer.data();
  target.width = frame.layout.viewWidth;
  target.height = frame.layout.viewHeight;
  LinePixels pixels = nullptr;
  switch (mode) {
    case kLinesSmooth: pixels = ShadedLinePixels; break;
    case kLinesEnvironment:
      pixels = MappedLinePixels;
      target.map = frame.pictures.environmentMap.data();
      break;
    case kTexturedLines:
      pixels = MappedLinePixels;
      target.map = frame.pictures.texture.data();  // always the 512 x 512 texture
      break;
    case kLines:
      pixels = SolidLinePixels;
      target.colour = kLineGreen;
      break;
    default: return;
  }
  // The map colour of every vertex once, rather than once for each of its edges.
  const Pictures& pictures = frame.pictures;
  const std::vector<uint32_t>* lineMap = mode == kLinesSmooth       ? &pictures.smoothLightMap
                                         : mode == kLinesEnvironment ? &pictures.environmentMap
                                                                     : nullptr;
  std::vector<uint32_t>& texel = frame.frameVertices.texel;
  if (lineMap) {
    const size_t n = size_t(std::max(mesh.vertexCount, 0));
    if (texel.size() < n) texel.resize(n);
    for (size_t i = 0; i < n; ++i) texel[i] = LineMapTexel(*lineMap, mesh.viewVertexNormals[i]);
  }
  const bool culling = frame.settings.backfaceCulling == kCullingOn;
  const bool hasUV = mesh.vertexUV.size() >= size_t(mesh.vertexCount);
  const uint32_t vertexCount = uint32_t(std::max(mesh.vertexCount, 0));
  const int32_t edgeCount = std::min<int32_t>(mesh.edgeCount, int32_t(mesh.edges.size()));
  for (int32_t k = 0; k < edgeCount; ++k) {
    const Edge edge = mesh.edges[size_t(k)];
    if (uint32_t(edge.a) >= vertexCount || uint32_t(edge.b) >= vertexCount) continue;
    // The whole edge stands or falls with its first vertex's normal.
    if (culling && !std::signbit(mesh.viewVertexNormals[size_t(edge.a)].z)) continue;
    LineEndpoint end[2];
    const int32_t index[2] = {edge.a, edge.b};
    for (int e = 0; e < 2; ++e) {
      const Vec3& p = mesh.viewVertices[size_t(index[e])];
      end[e].x = RoundToPixel32(p.x);
      end[e].y = RoundToPixel32(p.y);
      end[e].z = p.z;
      end[e].value[0] = end[e].value[1] = end[e].value[2] = end[e].value[3] = 0.0f;
      switch (mode) {
        case kLinesSmooth:
        case kLinesEnvironment: TexelValue(texel[size_t(index[e])], end[e].value); break;
        case kTexturedLines:
          if (hasUV) {
            end[e].value[0] = mesh.vertexUV[size_t(index[e])].u;
            end[e].value[1] = mesh.vertexUV[size_t(index[e])].v;
          }
          break;
        default: break;
      }
    }
    WalkLine(end[0], end[1], pixels, target);
  }
}
