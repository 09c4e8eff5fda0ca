#include "render/face_jobs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <new>
#include <type_traits>

#include "base/job_runner.h"
#include "render/lines.h"
#include "render/per_pixel_frame.h"
#include "render/planar_shadow.h"
#include "render/split_drawing.h"
#include "raster/pixel_math.h"
#include "raster/spans.h"
#include "raster/walk_colour_triangle.h"
#include "render/view_transform.h"
#include "raster/walk_depth_triangle.h"

namespace {

constexpr uint8_t kCullingOn = 0;
constexpr uint8_t kSmallTextureOn = 1;
constexpr uint8_t kShadowOn = 1;

enum DisplayModeValue : int {
  kPointLight = 0, kFlat = 1, kGouraud = 2, kEnvironment = 3, kBump = 4, kTexture = 5,
  kGouraudTexture = 6, kEnvironmentTexture = 7, kBumpTexture = 8, kFlatLineGroup = 10,
  kRealPhong = 15, kPhongTexture = 16,
};

// Everything a face job reads once when it starts.
struct JobSetup {
  int mode;
  bool culling;
  BandRect band;
  SpanContext ctx;
  int32_t firstFace, lastFace;  // the faces drawn: all, or one half in order
};

JobSetup StartJob(const FrameState& frame, uint32_t part, bool quadrants) {
  JobSetup s;
  s.mode = frame.settings.displayingModel;
  s.culling = frame.settings.backfaceCulling == kCullingOn;
  s.band = FaceJobBand(frame.layout, part, quadrants);
  s.ctx.pixels = frame.view.viewBuffer.data();
  s.ctx.depth = frame.view.depthBuffer.data();
  s.ctx.pitch = frame.layout.viewWidth;
  s.ctx.band = s.band;
  s.ctx.addressing = FrameTexelAddressing(frame.pictures, frame.settings.smallTextureMode);
  s.ctx.environmentMap = frame.pictures.environmentMap.data();
  s.ctx.bumpMap = frame.pictures.bumpMap.data();
  s.firstFace = 0;
  s.lastFace = frame.mesh.faceCount;
  DrawBandShadow(frame, s.band);
  return s;
}

// Processor time of the calling thread in seconds: unlike the wall clock it does not count the
// time the thread waited for a core, so it measures a job's own work.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The colour walker steps every face from its top row whatever the band, so its pixels do not
// depend on where the bands meet; the other walkers and the planar shadow keep the half.
bool MovableCut(const FrameState& frame) {
  const int mode = frame.settings.displayingModel;
  return (mode == kGouraud || mode == kPointLight) && frame.settings.displayShadow != kShadowOn;
}

// Half `part` of the faces in index order over the whole view: the first half into the view
// itself, the second into the later-half buffers (no planar shadow: DrawColourFaces sends no
// frame with one here).
JobSetup StartHalfJob(const FrameState& frame, uint32_t part) {
  JobSetup s = {};
  s.mode = frame.settings.displayingModel;
  s.culling = frame.settings.backfaceCulling == kCullingOn;
  s.band = BandRect{0, frame.layout.viewHeight, 0, frame.layout.viewWidth};
  s.ctx.pixels = part == 0 ? frame.view.viewBuffer.data() : frame.view.laterView.data();
  s.ctx.depth = part == 0 ? frame.view.depthBuffer.data() : frame.view.laterDepth.data();
  s.ctx.pitch = frame.layout.viewWidth;
  s.ctx.band = s.band;
  const int32_t half = LaterHalfFirstFace(frame.view.laterFirstFace, frame.mesh.faceCount);
  s.firstFace = part == 0 ? 0 : half;
  s.lastFace = part == 0 ? half : frame.mesh.faceCount;
  return s;
}

// By value, so the compiler keeps the operands in registers (std::min hands back a reference).
inline int32_t Min3(int32_t a, int32_t b, int32_t c) {
  const int32_t m = a < b ? a : b;
  return m < c ? m : c;
}
inline int32_t Max3(int32_t a, int32_t b, int32_t c) {
  const int32_t m = a > b ? a : b;
  return m > c ? m : c;
}

// A face that can reach a job's band: its index, its vertex indices, its corners' pixel
// positions and its top and bottom rows.
struct BandFace {
  int32_t f;
  int32_t index[3];
  int32_t x[3], y[3];
  int32_t ymin, ymax;
};

// Walks the faces in index order and hands every face that can reach the band to `draw` as a
// BandFace. Faces culled, with an index outside the vertex array, or wholly above, below or
// (quadrants) beside the band are passed over; skipping them early draws exactly what walking
// them would.
template <class Draw>
void ForEachBandFaceCorners(const FrameState& frame, const JobSetup& s, Draw&& draw) {
  const Mesh& mesh = frame.mesh;
  const Face* faces = mesh.faces.data();
  const int16_t* pixel = frame.frameVertices.pixel.data();
  const uint32_t vertexCount = uint32_t(std::max(mesh.vertexCount, 0));
  const int32_t bandTop = s.band.ymin, bandBottom = s.band.ymax;
  const bool narrowBand = s.band.xmin > 0 || s.band.xmax < frame.layout.viewWidth;
  const bool culling = s.culling;
  // Held here: the walkers' stores could write the vector's own pointer for all the compiler
  // knows, which would then be read again for every face.
  const Vec3* faceNormals = mesh.viewFaceNormals.data();
  // The marks the turn made of the faces turned toward the viewer, when it made them: a byte a
  // face read in order rather than the normals.
  const uint8_t* front =
      culling && frame.frameVertices.frontMarked ? frame.frameVertices.front.data() : nullptr;
  for (int32_t f = s.firstFace; f < s.lastFace; ++f) {
    // The back faces go first: the test reads only the face's own mark or normal, and on a
    // closed object it passes over about half of the faces before their corners are read.
    if (front ? front[f] == 0 : culling && !std::signbit(faceNormals[f].z)) continue;
    const Face face = faces[f];
    const uint32_t a = uint32_t(face.a), b = uint32_t(face.b), c = uint32_t(face.c);
    if ((a >= vertexCount) | (b >= vertexCount) | (c >= vertexCount)) continue;
    // Pointer-sized indices: each corner is then a single read at its vertex's place.
    const size_t pa = 2 * size_t(a), pb = 2 * size_t(b), pc = 2 * size_t(c);
    const int32_t ya = pixel[pa + 1], yb = pixel[pb + 1], yc = pixel[pc + 1];
    const int32_t ymin = Min3(ya, yb, yc), ymax = Max3(ya, yb, yc);
    // Flat faces (within one row) first: they are most of the faces of a very fine mesh.
    if (ymin == ymax || ymax <= bandTop || ymin >= bandBottom) continue;
    // One row high with a single corner on top (the other two on the row below): both edges
    // of that row start at that corner, so the walker finds no pixel in it (common in fine
    // meshes).
    if (ymax - ymin == 1 && ya + yb + yc == 3 * ymin + 2) continue;
    const int32_t xa = pixel[pa], xb = pixel[pb], xc = pixel[pc];
    if (narrowBand) {
      // A quadrant: the edges stray from the corners' columns only by their slope rounding
      // (well under (width + height) / 1024 pixels), so a face clear of the quadrant's columns
      // by more than that draws nothing in it.
      const int32_t xmin = Min3(xa, xb, xc), xmax = Max3(xa, xb, xc);
      const int32_t margin = (xmax - xmin + ymax - ymin) / 1024 + 2;
      if (xmax + margin < s.band.xmin || xmin - margin >= s.band.xmax) continue;
    }
    const BandFace t = {f, {face.a, face.b, face.c}, {xa, xb, xc}, {ya, yb, yc}, ymin, ymax};
    draw(t);
  }
}

// ForEachBandFaceCorners handing `draw` the face's index and its three vertex indices only.
template <class Draw>
void ForEachBandFaceIndex(const FrameState& frame, const JobSetup& s, Draw&& draw) {
  ForEachBandFaceCorners(frame, s, [&](const BandFace& t) { draw(t.f, t.index); });
}

// ForEachBandFaceIndex with the face's corners for the general walker as well: pixel position
// and depth, the other values left for `draw` to fill.
template <class Draw>
void ForEachBandFace(const FrameState& frame, const JobSetup& s, Draw&& draw) {
  const Vec3* view = frame.mesh.viewVertices.data();
  ForEachBandFaceCorners(frame, s, [&](const BandFace& t) {
    WalkCorner corner[3];
    for (int k = 0; k < 3; ++k) {
      corner[k].x = t.x[k];
      corner[k].y = t.y[k];
      corner[k].values[0] = view[t.index[k]].z;
    }
    draw(t.f, t.index, corner);
  });
}

// Strip `part`'s faces in two sets (render/split_drawing.h): those that turn toward the viewer
// (by the turn's marks, else on the screen) first, in order, then the others in order, each
// passed over when hidden whole, the rest drawn by drawFace(face, std::true_type) noting in
// `ties` the ties that change a pixel.
// After such ties the rows they lie on are drawn again in order (drawFace(face,
// std::false_type)); stripTies[part] and stripRedrawnRows[part] tell the frame.
template <class DrawFace>
void DrawStripInTwoSets(const FrameState& frame, JobSetup& s, uint32_t part, DrawFace&& drawFace,
                        const ColourTies& ties) {
  ViewBuffers& view = frame.view;
  DeferredFace* deferred = view.deferredFaces.data() + size_t(part) * view.deferredRoom;
  const float* values = frame.frameVertices.colour.data();
  size_t count = 0;
  // The turn's marks where it made them (a byte a face), else the corners' order on the screen.
  const uint8_t* front =
      frame.frameVertices.frontMarked ? frame.frameVertices.front.data() : nullptr;
  ForEachBandFaceCorners(frame, s, [&](const BandFace& t) {
    if (front ? front[t.f] == 0 : TurnsAway(t.x, t.y)) {
      const float z[3] = {values[4 * size_t(t.index[0])], values[4 * size_t(t.index[1])],
                          values[4 * size_t(t.index[2])]};
      deferred[count++] = Deferral(t.f, z, t.x, t.ymin, t.ymax, s.band);
      return;
    }
    drawFace(t, std::false_type{});
  });

  const size_t columns = SplitTileColumns(frame.layout.viewWidth);
  float* tiles = view.tileFarthest.data() + size_t(part) * view.tileRoom;
  std::fill_n(tiles, SplitTileRows(s.band.ymax - s.band.ymin) * columns, NAN);
  const Face* faces = frame.mesh.faces.data();
  const int16_t* pixel = frame.frameVertices.pixel.data();
  uint32_t passedOver = 0;
  for (size_t k = 0; k < count; ++k) {
    const DeferredFace& d = deferred[k];
    if (HiddenWhole(s.ctx.depth, s.ctx.pitch, s.band, tiles, columns, d)) {
      ++passedOver;
      continue;
    }
    const Face face = faces[d.face];
    BandFace t = {d.face, {face.a, face.b, face.c}, {}, {}, 0, 0};
    for (int c = 0; c < 3; ++c) {
      t.x[c] = pixel[2 * size_t(t.index[c])];
      t.y[c] = pixel[2 * size_t(t.index[c]) + 1];
    }
    t.ymin = Min3(t.y[0], t.y[1], t.y[2]);
    t.ymax = Max3(t.y[0], t.y[1], t.y[2]);
    drawFace(t, std::true_type{});
  }
  view.stripDeferred[part] = uint32_t(count);
  view.stripPassedOver[part] = passedOver;
  if (ties.count == 0) return;
  // Every depth is now the nearest of the buffer's and the faces' there, whatever the order; so
  // drawing every face again in order over it, only those at exactly that depth draw, the last
  // of them last: the pixels and depths of drawing in order from the start. The faces' pixels do
  // not depend on the band, so only the rows of the ties need it.
  const BandRect band = s.band;
  const int32_t pitch = std::max(s.ctx.pitch, 1);
  s.band.ymin = std::max(band.ymin, int32_t(ties.first / size_t(pitch)));
  s.band.ymax = std::min(band.ymax, int32_t(ties.last / size_t(pitch)) + 1);
  s.ctx.band = s.band;
  view.stripTies[part] = ties.count;
  view.stripRedrawnRows[part] = uint32_t(std::max(s.band.ymax - s.band.ymin, 0));
  ForEachBandFaceCorners(frame, s, [&](const BandFace& t) { drawFace(t, std::false_type{}); });
  s.band = band;
  s.ctx.band = band;
}

inline void SetColour(WalkCorner& c, uint32_t texel) {
  c.values[1] = float(texel & 255);
  c.values[2] = float((texel >> 8) & 255);
  c.values[3] = float((texel >> 16) & 255);
}

// Per byte (a + b + c) * 21845 >> 16: a little under a third, so three 255s give 254.
inline uint32_t FlatColour(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sum = ((a >> shift) & 255) + ((b >> shift) & 255) + ((c >> shift) & 255);
    out |= ((sum * 21845) >> 16) << shift;
  }
  return out;
}

}  // namespace

void DrawBandDepthPass(const FrameState& frame, DepthSpanFn span, const DepthSpanTarget& target) {
  const Mesh& mesh = frame.mesh;
  if (mesh.viewVertices.size() < size_t(std::max(mesh.vertexCount, 0))) return;
  JobSetup s{};
  s.culling = false;
  s.band = target.band;
  s.lastFace = mesh.faceCount;
  const Vec3* view = mesh.viewVertices.data();
  const int16_t* pixel = frame.frameVertices.pixel.data();
  ForEachBandFaceIndex(frame, s, [&](int32_t f, const int32_t* v) {
    DepthCorner c[3];
    for (int k = 0; k < 3; ++k) c[k] = {pixel[2 * v[k]], pixel[2 * v[k] + 1], view[v[k]].z};
    WalkDepthTriangle(c[0], c[1], c[2], target, span, uint32_t(f));
  });
}

void DrawBandShadow(const FrameState& frame, const BandRect& band) {
  if (frame.settings.displayShadow != kShadowOn) return;
  DrawPlanarShadow(frame.mesh, frame.shadows.planeNormal, frame.lights.positions[0], band,
                   frame.view.viewBuffer.data(), frame.view.shadowMask.data(),
                   frame.layout.viewWidth);
}

BandRect FaceJobBand(const Layout& layout, uint32_t part, bool quadrants) {
  const int32_t w = layout.viewWidth, h = layout.viewHeight;
  const int32_t halfH = h / 2, halfW = w / 2;
  if (!quadrants) {
    return part == 0 ? BandRect{0, halfH, 0, w} : BandRect{halfH, h, 0, w};
  }
  const bool bottom = (part & 2) != 0, right = (part & 1) != 0;
  return BandRect{bottom ? halfH : 0, bottom ? h : halfH, right ? halfW : 0, right ? w : halfW};
}

TexelAddressing FrameTexelAddressing(const Pictures& pictures, uint8_t smallTextureMode) {
  TexelAddressing a;
  if (smallTextureMode == kSmallTextureOn) {
    a.texture = pictures.smallTexture.data();
    a.shift = kSmallTextureShift;
    a.pitch = kSmallTextureSize;
    a.mask = kSmallTextureMask;
    a.factor = 1.0f / 16.0f;
  } else {
    a.texture = pictures.texture.data();
    a.shift = kTextureShift;
    a.pitch = kTextureSize;
    a.mask = kTextureMask;
    a.factor = 1.0f;
  }
  return a;
}

uint32_t SmoothLightTexel(const Pictures& pictures, const Vec3& n) {
  const int32_t row = RoundToInt(255.0f * n.y + 255.0f);
  const int32_t column = RoundToInt(255.0f * n.x + 255.0f);
  return pictures.smoothLightMap[((uint32_t(row) << 9) + uint32_t(column)) & kTextureMask];
}

void PointLightColour(const Lights& lights, const Vec3& position, const Vec3& normal,
                      float out[3]) {
  const LightPosition& p = lights.positions[0];
  const float lx = p.x - position.x, ly = p.y - position.y, lz = p.z - position.z;
  const float length2 = lx * lx + ly * ly + lz * lz;
  float d = 0.0f;
  if (length2 > 0.0f) {
    d = (normal.x * lx + normal.y * ly + normal.z * lz) / std::sqrt(length2);
    if (!(d > 0.0f)) d = 0.0f;
  }
  const float d2 = d * d, d4 = d2 * d2, d8 = d4 * d4, d16 = d8 * d8, d32 = d16 * d16;
  const LightSource& light = lights.sources[0];
  float c[3];
  for (int k = 0; k < 3; ++k) {
    const float v = d32 * float(light.specular[k]) + float(light.diffuse[k]) +
                    d * float(light.ambient[k]);
    c[k] = v < 255.0f ? v : 255.0f;
  }
  out[0] = c[2];
  out[1] = c[0];
  out[2] = c[1];
}

uint32_t ChunkColour(uint32_t chunk) {
  // Hue steps by the golden ratio of a turn per chunk number, so neighbouring numbers land far
  // apart on the colour wheel; saturation and brightness stay fixed.
  const uint32_t hue = chunk * 2654435769u;     // fraction of a turn in 32 bits
  const uint32_t sector = uint32_t((uint64_t(hue) * 6) >> 32);
  const uint32_t rise = uint32_t(((uint64_t(hue) * 6) & 0xFFFFFFFFu) >> 24);  // 0..255 within
  const uint32_t hi = 240, lo = 64;
  const uint32_t up = lo + (hi - lo) * rise / 255, down = hi - (hi - lo) * rise / 255;
  uint32_t r, g, b;
  switch (sector) {
    case 0: r = hi, g = up, b = lo; break;
    case 1: r = down, g = hi, b = lo; break;
    case 2: r = lo, g = hi, b = up; break;
    case 3: r = lo, g = down, b = hi; break;
    case 4: r = up, g = lo, b = hi; break;
    default: r = hi, g = lo, b = down; break;
  }
  return (r << 16) | (g << 8) | b;
}

void ColourFaceJob(const FrameState& frame, uint32_t partAndFlags) {
  if (partAndFlags & kLineFlag) {
    DrawBandShadow(frame, BandRect{0, frame.layout.viewHeight, 0, frame.layout.viewWidth});
    DrawLineModes(frame);
    return;
  }
  const uint32_t part = partAndFlags & kJobPartMask;
  const bool laterHalf = (partAndFlags & kFaceHalfFlag) != 0 && part == 1;
  const double start = ThreadSeconds();
  JobSetup s = (partAndFlags & kFaceHalfFlag) ? StartHalfJob(frame, part)
                                               : StartJob(frame, part, false);
  if ((partAndFlags & kStripFlag) && part < uint32_t(frame.view.stripCount) && MovableCut(frame)) {
    const int32_t* cuts = frame.view.stripCuts;
    s.band.ymin = cuts[part];
    s.band.ymax = cuts[part + 1];
    s.ctx.band = s.band;
  }
  const Mesh& mesh = frame.mesh;
  const uint32_t* texel = frame.frameVertices.texel.data();
  const float* colour = frame.frameVertices.colour.data();
  const bool hasUV = mesh.vertexUV.size() >= size_t(mesh.vertexCount);

  switch (s.mode) {
    case kFlat:
    case kFlatLineGroup: {
      // One value over the whole face: the depth-only walk with the face colour as its value.
      DepthSpanTarget target;
      target.depth = s.ctx.depth;
      target.values = s.ctx.pixels;
      target.pitch = s.ctx.pitch;
      target.band = s.band;
      ForEachBandFace(frame, s, [&](int32_t, const int32_t* v, WalkCorner* c) {
        const uint32_t colour = FlatColour(texel[v[0]], texel[v[1]], texel[v[2]]);
        const DepthCorner d[3] = {{c[0].x, c[0].y, c[0].values[0]},
                                  {c[1].x, c[1].y, c[1].values[0]},
                                  {c[2].x, c[2].y, c[2].values[0]}};
        WalkDepthTriangle(d[0], d[1], d[2], target, ValueSpan, colour);
      });
      break;
    }
    case kGouraud:
    case kPointLight: {
      // The corner values come ready per vertex (PrepareFrameVertices). The later half notes
      // the rows its faces span, which are all the rows the merge has to look at.
      int32_t top = INT32_MAX, bottom = INT32_MIN;
      const ColourVertices vertices = {frame.frameVertices.pixel.data(), colour};
      ColourTies ties;
      // Most faces of a fine mesh are one or two rows high or narrower than a pixel: those go
      // without the walker's set-up, and the ones that draw nothing without reading their values.
      // With `watch` std::true_type the walkers count in `ties` the ties that change a pixel.
      const auto drawFace = [&](const BandFace& t, auto watch) {
        constexpr bool kWatch = decltype(watch)::value;
        const int32_t* x = t.x;
        const int32_t* y = t.y;
        // All corners in one column: both edges stay on it, no run has a pixel.
        if (x[0] == x[1] && x[1] == x[2]) return;
        const uint32_t v[3] = {uint32_t(t.index[0]), uint32_t(t.index[1]), uint32_t(t.index[2])};
        const auto row = [&](uint32_t p, uint32_t q) {
          if constexpr (kWatch) WalkColourRow(vertices, p, q, s.ctx, ties);
          else WalkColourRow(vertices, p, q, s.ctx);
        };
        if (t.ymax - t.ymin == 1) {
          // One row high: the face loop passed only those with two corners on top, and the
          // run between those two is all it draws (in corner order).
          if (y[0] != t.ymin) {
            if (x[1] != x[2]) row(v[1], v[2]);
          } else if (y[2] != t.ymin) {
            if (x[0] != x[1]) row(v[0], v[1]);
          } else if (x[0] != x[2]) {
            row(v[0], v[2]);
          }
          return;
        }
        if (t.ymax - t.ymin == 2) {
          if constexpr (kWatch) WalkColourTwoRows(vertices, v[0], v[1], v[2], s.ctx, ties);
          else WalkColourTwoRows(vertices, v[0], v[1], v[2], s.ctx);
          return;
        }
        if constexpr (kWatch) WalkColourTriangle(vertices, v[0], v[1], v[2], s.ctx, ties);
        else WalkColourTriangle(vertices, v[0], v[1], v[2], s.ctx);
      };
      if (laterHalf) {
        ForEachBandFaceCorners(frame, s, [&](const BandFace& t) {
          top = std::min(top, t.ymin);
          bottom = std::max(bottom, t.ymax);
          drawFace(t, std::false_type{});
        });
      } else if ((partAndFlags & kStripFlag) && part < uint32_t(frame.view.stripCount) &&
                 frame.view.splitStrips && !s.culling) {
        DrawStripInTwoSets(frame, s, part, drawFace, ties);
      } else {
        ForEachBandFaceCorners(frame, s, [&](const BandFace& t) { drawFace(t, std::false_type{}); });
      }
      if (laterHalf) {
        const int32_t h = frame.layout.viewHeight;
        frame.view.laterRows[0] = std::clamp(top, 0, h);
        frame.view.laterRows[1] = std::clamp(bottom, frame.view.laterRows[0], h);
      }
      if ((partAndFlags & kStripFlag) && part < uint32_t(frame.view.stripCount))
        frame.view.stripSeconds[part] = ThreadSeconds() - start;
      if ((partAndFlags & kFaceHalfFlag) && part < 2)
        frame.view.halfSeconds[part] = ThreadSeconds() - start;
      break;
    }
    case kGouraudTexture:
      // The texture coordinates go in unscaled, whatever "small texture mode" says.
      ForEachBandFace(frame, s, [&](int32_t, const int32_t* v, WalkCorner* c) {
        for (int k = 0; k < 3; ++k) {
          SetColour(c[k], texel[v[k]]);
          c[k].values[4] = hasUV ? mesh.vertexUV[size_t(v[k])].u : 0.0f;
          c[k].values[5] = hasUV ? mesh.vertexUV[size_t(v[k])].v : 0.0f;
        }
        WalkTriangle<6>(c[0], c[1], c[2], s.ctx, TexelSpanTextureColour);
      });
      break;
    default:
      break;  // not a colour mode: the frame driver never sends one here
  }
}

namespace {

// Makes the later-half buffers n pixels with nothing written, refilling them only when they are
// new, resized or were left unmerged (a frame that ended early).
void ReadyLaterBuffers(ViewBuffers& view, size_t n) {
  if (view.laterClean && view.laterView.size() == n && view.laterDepth.size() == n) return;
  view.laterView.assign(n, kLaterUnwritten);
  view.laterDepth.assign(n, kEmptyDepth);
  view.laterClean = true;
}

// Lays rows first .. last - 1 of the later half over the view and leaves them unwritten again.
// The depth test lets a face win on equal depth, so the later half's pixel wins wherever it
// was written and is no farther than the earlier half's (the same pixel as drawing all faces in
// order); a pixel it never wrote keeps the view's, even at the empty depth.
void MergeLaterRows(ViewBuffers& view, int32_t width, int32_t first, int32_t last) {
  const size_t begin = size_t(first) * size_t(width), end = size_t(last) * size_t(width);
  uint32_t* pixels = view.viewBuffer.data();
  float* depth = view.depthBuffer.data();
  uint32_t* laterPixels = view.laterView.data();
  float* laterDepth = view.laterDepth.data();
  // Four pixels at a time, each lane as the one-pixel loop below takes it: a lane the later
  // half wrote and that wins the depth test takes its pixel and depth, the other lanes keep
  // theirs (stored back unchanged); the later half is left unwritten again, its depth reset
  // only in the lanes it wrote.
  const __m128i unwritten = _mm_set1_epi32(int(kLaterUnwritten));
  const __m128 empty = _mm_set1_ps(kEmptyDepth);
  const auto select = [](__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
  };
  size_t i = begin;
  for (; i + 4 <= end; i += 4) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(laterPixels + i));
    const __m128 blank = _mm_castsi128_ps(_mm_cmpeq_epi32(c, unwritten));
    if (_mm_movemask_ps(blank) == 15) continue;  // most of the view: nothing of the later half
    const __m128 z = _mm_loadu_ps(laterDepth + i), d = _mm_loadu_ps(depth + i);
    const __m128 win = _mm_andnot_ps(blank, _mm_cmple_ps(z, d));
    const __m128 p = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i),
                     _mm_castps_si128(select(win, _mm_castsi128_ps(c), p)));
    _mm_storeu_ps(depth + i, select(win, z, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(laterPixels + i), unwritten);
    _mm_storeu_ps(laterDepth + i, select(blank, z, empty));
  }
  for (; i < end; ++i) {
    const uint32_t c = laterPixels[i];
    if (c == kLaterUnwritten) continue;  // the later depth is still kEmptyDepth there too
    const float z = laterDepth[i];
    if (z <= depth[i]) {
      pixels[i] = c;
      depth[i] = z;
    }
    laterPixels[i] = kLaterUnwritten;
    laterDepth[i] = kEmptyDepth;
  }
}

// Frames drawn in plain order after a frame whose strips drawn in two sets did not pay.
constexpr int32_t kSplitPauseFrames = 64;

// Whether this frame's strips draw in two sets: back faces drawn, no pause running (see
// kSplitPauseFrames), and room for the deferred faces and the tiles.
bool ReadySplitStrips(const FrameState& frame, int strips) {
  ViewBuffers& view = frame.view;
  const int32_t w = frame.layout.viewWidth, h = frame.layout.viewHeight;
  if (frame.settings.backfaceCulling == kCullingOn || frame.mesh.faceCount <= 0) return false;
  if (view.splitPause > 0) {
    --view.splitPause;
    return false;
  }
  // A strip's rows may grow to the whole view as its cuts move.
  const size_t room = size_t(frame.mesh.faceCount);
  const size_t tiles = SplitTileRows(h) * SplitTileColumns(w);
  try {
    if (view.deferredFaces.size() < room * size_t(strips))
      view.deferredFaces.resize(room * size_t(strips));
    if (view.tileFarthest.size() < tiles * size_t(strips))
      view.tileFarthest.resize(tiles * size_t(strips));
  } catch (const std::bad_alloc&) {
    std::vector<DeferredFace>().swap(view.deferredFaces);
    std::vector<float>().swap(view.tileFarthest);
    return false;
  }
  view.deferredRoom = room;
  view.tileRoom = tiles;
  std::fill_n(view.stripTies, kMostColourStrips, 0u);
  std::fill_n(view.stripRedrawnRows, kMostColourStrips, 0u);
  std::fill_n(view.stripPassedOver, kMostColourStrips, 0u);
  std::fill_n(view.stripDeferred, kMostColourStrips, 0u);
  return true;
}

}  // namespace

int ColourStripCount(int32_t faceCount) {
  // Up to about 50 microseconds of face tests more than two strips would take (a few
  // nanoseconds a face), against a late worker's hundreds.
  return std::clamp(2 + 12000 / std::max(faceCount, 1), 2, kMostColourStrips);
}

void NextStripCuts(const int32_t* cuts, int strips, int32_t height, const double* seconds,
                   int32_t* next) {
  const int k = std::clamp(strips, 1, kMostColourStrips);
  bool ordered = cuts[0] == 0 && cuts[k] == height;
  for (int i = 0; i < k && ordered; ++i) ordered = cuts[i] < cuts[i + 1];
  int32_t from[kMostColourStrips + 1];
  for (int i = 0; i <= k; ++i) from[i] = ordered ? cuts[i] : int32_t(int64_t(height) * i / k);
  std::copy_n(from, k + 1, next);
  if (!ordered) return;  // a measure of other strips (another view height) says nothing here
  double total = 0;
  for (int i = 0; i < k; ++i) {
    if (!(seconds[i] >= 0)) return;  // a clock that failed
    total += seconds[i];
  }
  if (!(total > 0) || height < k) return;
  // Cut j goes where the work above it is j / k of the total, taken half way there to damp the
  // swing of a measure that varies from frame to frame.
  int strip = 0;
  double above = 0;  // work of the strips before `strip`
  for (int j = 1; j < k; ++j) {
    const double share = total * j / k;
    while (strip < k - 1 && above + seconds[strip] <= share) above += seconds[strip++];
    const double within = seconds[strip] > 0 ? (share - above) / seconds[strip] : 0.0;
    const double target = from[strip] + double(from[strip + 1] - from[strip]) * std::min(within, 1.0);
    const int32_t row = int32_t(std::lround(0.5 * (double(from[j]) + target)));
    next[j] = std::clamp(row, next[j - 1] + 1, height - (k - j));
  }
}

int32_t LaterHalfFirstFace(int32_t split, int32_t faceCount) {
  return split >= 1 && split < faceCount ? split : int32_t(int64_t(std::max(faceCount, 0)) / 2);
}

int32_t NextHalfSplit(int32_t split, int32_t faceCount, const double seconds[2]) {
  const int32_t from = LaterHalfFirstFace(split, faceCount);
  if (faceCount < 2 || !(seconds[0] > 0) || !(seconds[1] > 0) ||
      !std::isfinite(seconds[0] + seconds[1]))
    return from;
  // Seconds per face of each half; the equal share lies where a x = b (n - x).
  const double n = faceCount;
  const double a = seconds[0] / from, b = seconds[1] / (n - from);
  const double equal = b * n / (a + b);
  const int64_t next = std::llround(0.5 * (double(from) + equal));
  return int32_t(std::clamp<int64_t>(next, 1, int64_t(faceCount) - 1));
}

bool DrawsColourStrips(const FrameState& frame, bool splitByOrder) {
  return MovableCut(frame) && !(splitByOrder && frame.mesh.faceCount > 1);
}

void DrawColourFaces(const FrameState& frame, bool splitByOrder) {
  const bool byOrder = splitByOrder && frame.mesh.faceCount > 1 && MovableCut(frame);
  if (!byOrder) {
    if (!MovableCut(frame)) {
      RunJob([&frame](uint32_t part) { ColourFaceJob(frame, part); }, 2, 0);
      return;
    }
    ViewBuffers& view = frame.view;
    const int strips = ColourStripCount(frame.mesh.faceCount);
    int32_t* cuts = view.stripCuts;
    if (view.stripCount != strips) std::fill_n(cuts, kMostColourStrips + 1, 0);
    view.stripCount = strips;
    const double none[kMostColourStrips] = {};
    NextStripCuts(cuts, strips, frame.layout.viewHeight, none, cuts);  // equal unless placed
    std::fill_n(view.stripSeconds, kMostColourStrips, 0.0);
    view.splitStrips = ReadySplitStrips(frame, strips);
    // Every strip is offered to a thread of its own: of several woken, one mostly finds a
    // free core at once, where a single worker often waits for one (and the caller then draws
    // every strip itself).
    RunJob([&frame](uint32_t part) { ColourFaceJob(frame, part); }, strips, kStripFlag);
    // Ties over a quarter of the view's rows (faces doubled the other way round, say) would
    // cost that much again every frame, and where fewer than half of the deferred faces are
    // passed over (a thin object, whose back lies close behind its front) the second set costs
    // more than it saves: the next frames draw in plain order, and then try again.
    uint64_t redrawn = 0, deferred = 0, passedOver = 0;
    for (int k = 0; k < strips && view.splitStrips; ++k) {
      redrawn += view.stripRedrawnRows[k];
      deferred += view.stripDeferred[k];
      passedOver += view.stripPassedOver[k];
    }
    if (redrawn * 4 > uint64_t(frame.layout.viewHeight) || passedOver * 2 < deferred)
      view.splitPause = kSplitPauseFrames;
    NextStripCuts(cuts, strips, frame.layout.viewHeight, view.stripSeconds, cuts);
    return;
  }
  const int32_t w = frame.layout.viewWidth, h = frame.layout.viewHeight;
  ViewBuffers& view = frame.view;
  ReadyLaterBuffers(view, size_t(w) * size_t(h));
  view.laterClean = false;
  view.laterRows[0] = view.laterRows[1] = 0;
  view.halfSeconds[0] = view.halfSeconds[1] = 0.0;
  RunJob([&frame](uint32_t part) { ColourFaceJob(frame, part); }, 2, kFaceHalfFlag);
  // Any meeting face draws the same pixels (the merge keeps the order of the faces); the next
  // frame's is moved toward equal work, so that neither job waits long for the other.
  view.laterFirstFace = NextHalfSplit(view.laterFirstFace, frame.mesh.faceCount, view.halfSeconds);
  const int32_t first = view.laterRows[0], rows = view.laterRows[1] - first;
  RunJob(
      [&](uint32_t part) {
        MergeLaterRows(view, w, first + rows * int32_t(part) / 2,
                       first + rows * int32_t(part + 1) / 2);
      },
      2, 0);
  view.laterClean = true;
}

namespace {

// Hands `draw` every face that reaches the job's band as three corners for the vector walkers
// (a = (nx, ny, nz, z), b = (u, v, 0, 0) with the texture position times the coordinate factor),
// straight from the vertex arrays, with the face's chunk colour in s.ctx; neighbouring faces
// mostly share a chunk, so its colour is worked out only when the chunk changes.
template <class Draw>
void ForEachVectorFace(const FrameState& frame, JobSetup& s, Draw&& draw) {
  const Mesh& mesh = frame.mesh;
  const Vec3* normals = mesh.viewVertexNormals.data();
  const Vec3* view = mesh.viewVertices.data();
  const int16_t* pixel = frame.frameVertices.pixel.data();
  const bool hasUV = mesh.vertexUV.size() >= size_t(mesh.vertexCount);
  const float factor = s.ctx.addressing.factor;
  uint32_t lastChunk = FaceChunk(mesh, 0);
  s.ctx.chunkColour = ChunkColour(lastChunk);
  ForEachBandFaceIndex(frame, s, [&](int32_t f, const int32_t* v) {
    const uint32_t chunk = FaceChunk(mesh, f);
    if (chunk != lastChunk) {
      lastChunk = chunk;
      s.ctx.chunkColour = ChunkColour(chunk);
    }
    VectorCorner q[3];
    for (int k = 0; k < 3; ++k) {
      const size_t i = size_t(v[k]);
      const Vec3& n = normals[i];
      const float u = hasUV ? mesh.vertexUV[i].u * factor : 0.0f;
      const float tv = hasUV ? mesh.vertexUV[i].v * factor : 0.0f;
      q[k] = {pixel[2 * i], pixel[2 * i + 1], _mm_setr_ps(n.x, n.y, n.z, view[i].z),
              _mm_setr_ps(u, tv, 0.0f, 0.0f)};
    }
    draw(q);
  });
}

// "real Phong" and "Phong + texture" over the job's band (set up by StartPerPixelJob), its rows
// cut at column `split` when that lies inside the band (see WalkVectorTriangle). The pixels that
// win the depth test are lit four at a time.
void DrawPhongFaces(const FrameState& frame, JobSetup& s, int32_t split, bool texture) {
  PhongQueue queue(*s.ctx.shading);
  ForEachVectorFace(frame, s, [&](const VectorCorner* q) {
    PhongTriangleQueued(q[0], q[1], q[2], s.ctx, split, texture, queue);
  });
  FlushPhongQueue(s.ctx, queue);
}

// Band `part`'s two quadrants in one pass over the faces: each quadrant's planar shadow, then
// the faces with every row cut at the quadrants' border column, each piece drawn as that
// quadrant's own job draws it.
void PhongQuadrantPair(const FrameState& frame, uint32_t part, int mode) {
  JobSetup s = StartJob(frame, 2 * part, true);
  const int32_t split = s.band.xmax;
  DrawBandShadow(frame, FaceJobBand(frame.layout, 2 * part + 1, true));
  s.band = FaceJobBand(frame.layout, part, false);
  s.ctx.band = s.band;
  if (StartPerPixelJob(frame, mode, s.band, s.ctx) == nullptr) return;
  DrawPhongFaces(frame, s, split, mode == kPhongTexture);
}

}  // namespace

int PerPixelJobParts(int mode) {
  return mode == kRealPhong || mode == kPhongTexture ? 2 : 4;
}

uint32_t PerPixelJobFlags(int mode) {
  return mode == kRealPhong || mode == kPhongTexture ? kQuadrantPairFlag : 0;
}

void SurfaceFaceJob(const FrameState& frame, uint32_t partAndFlags) {
  const uint32_t part = partAndFlags & kJobPartMask;
  const int mode = frame.settings.displayingModel;
  if ((partAndFlags & kQuadrantPairFlag) && (mode == kRealPhong || mode == kPhongTexture)) {
    PhongQuadrantPair(frame, part, mode);
    return;
  }
  JobSetup s = StartJob(frame, part, mode > kBumpTexture);
  const Mesh& mesh = frame.mesh;
  const Vec3* normals = mesh.viewVertexNormals.data();
  const bool hasUV = mesh.vertexUV.size() >= size_t(mesh.vertexCount);
  const float factor = s.ctx.addressing.factor;

  if (mode > kBumpTexture) {
    // The per-pixel lighting modes: the quadrant's depth pass, then every face with its turned
    // normals, texture position and chunk colour.
    const SpanFn perPixel = StartPerPixelJob(frame, mode, s.band, s.ctx);
    if (perPixel == nullptr) return;
    if (mode == kRealPhong || mode == kPhongTexture) {
      DrawPhongFaces(frame, s, s.band.xmax, mode == kPhongTexture);
      return;
    }
    const VectorTriangleFn triangle = VectorTriangleOf(perPixel);
    if (triangle == nullptr) return;
    ForEachVectorFace(frame, s, [&](const VectorCorner* q) { triangle(q[0], q[1], q[2], s.ctx); });
    return;
  }

  SpanFn span = nullptr;
  switch (mode) {
    case kEnvironment: span = MapSpanEnvironment; break;
    case kBump: span = MapSpanBump; break;
    case kTexture: span = TexelSpanTexture; break;
    case kEnvironmentTexture: span = MapSpanEnvironmentTexture; break;
    case kBumpTexture: span = MapSpanBumpTexture; break;
    default: break;
  }
  if (span == nullptr) return;

  // Modes 3 to 8 always come with kEnvironmentCoordinatesFlag: the corner normals become the
  // environment coordinates (0 to 510 for unit normals); "texture" computes them but reads only
  // the texture coordinates.
  ForEachBandFace(frame, s, [&](int32_t, const int32_t* v, WalkCorner* c) {
    for (int k = 0; k < 3; ++k) {
      const Vec3& n = normals[v[k]];
      const float eu = 255.0f * n.x + 255.0f, ev = 255.0f * n.y + 255.0f;
      const float u = hasUV ? mesh.vertexUV[size_t(v[k])].u * factor : 0.0f;
      const float tv = hasUV ? mesh.vertexUV[size_t(v[k])].v * factor : 0.0f;
      if (mode == kTexture) {
        c[k].values[1] = u;
        c[k].values[2] = tv;
      } else {
        c[k].values[1] = eu;
        c[k].values[2] = ev;
        c[k].values[3] = u;
        c[k].values[4] = tv;
      }
    }
    if (mode == kTexture || mode == kEnvironment)
      WalkTriangle<3>(c[0], c[1], c[2], s.ctx, span);
    else
      WalkTriangle<5>(c[0], c[1], c[2], s.ctx, span);
  });
}

namespace {

// The values x and y of the four vectors v[0] to v[3], from their 48 bytes in three loads.
inline void FourXY(const Vec3* v, __m128& x, __m128& y) {
  static_assert(sizeof(Vec3) == 3 * sizeof(float));
  const float* p = &v[0].x;
  const __m128 v0 = _mm_loadu_ps(p);      // x0 y0 z0 x1
  const __m128 v1 = _mm_loadu_ps(p + 4);  // y1 z1 x2 y2
  const __m128 v2 = _mm_loadu_ps(p + 8);  // z2 x3 y3 z3
  const __m128 x2y2x3y3 = _mm_shuffle_ps(v1, v2, _MM_SHUFFLE(2, 1, 3, 2));
  const __m128 x0x1y1 = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(0, 0, 3, 0));
  const __m128 y0y1 = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(0, 0, 1, 1));
  x = _mm_shuffle_ps(x0x1y1, x2y2x3y3, _MM_SHUFFLE(2, 0, 1, 0));
  y = _mm_shuffle_ps(y0y1, x2y2x3y3, _MM_SHUFFLE(3, 1, 2, 0));
}

// RoundToPixel16 of four values: clamped first (a NaN clamps to the low end, as maxps hands
// back its second operand), so the rounding never leaves the 16-bit range.
inline __m128i FourPixel16(__m128 v) {
  return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-32768.0f)), _mm_set1_ps(32767.0f)));
}

// The colour walker's corner values of a vertex at depth z whose light map texel is t: z and
// the texel's blue, green and red as floats.
inline __m128 GouraudCorner(float z, uint32_t t) {
  const __m128i zero = _mm_setzero_si128();
  const __m128 bgra = _mm_cvtepi32_ps(
      _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t)), zero), zero));
  const __m128 zzbb = _mm_shuffle_ps(_mm_set_ss(z), bgra, _MM_SHUFFLE(0, 0, 0, 0));
  return _mm_shuffle_ps(zzbb, bgra, _MM_SHUFFLE(2, 1, 2, 0));
}

}  // namespace

void PrepareFrameVertices(const FrameState& frame, uint32_t part, uint32_t parts) {
  const Mesh& mesh = frame.mesh;
  FrameVertices& out = frame.frameVertices;
  const size_t n = size_t(std::max(mesh.vertexCount, 0));
  const size_t first = n * part / parts, last = n * (part + 1) / parts;
  const Vec3* view = mesh.viewVertices.data();
  // Four vertices at a time: x and y of each rounded, then stored as x, y pairs.
  int16_t* pixel = out.pixel.data();
  size_t i = first;
  for (; i + 4 <= last; i += 4) {
    __m128 vx, vy;
    FourXY(view + i, vx, vy);
    const __m128i x = FourPixel16(vx), y = FourPixel16(vy);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + 2 * i),
                     _mm_unpacklo_epi16(_mm_packs_epi32(x, x), _mm_packs_epi32(y, y)));
  }
  for (; i < last; ++i) {
    out.pixel[2 * i] = int16_t(RoundToPixel16(view[i].x));
    out.pixel[2 * i + 1] = int16_t(RoundToPixel16(view[i].y));
  }
  const int mode = frame.settings.displayingModel;
  if (mode == kPointLight) {
    for (i = first; i < last; ++i) {
      out.colour[4 * i] = view[i].z;
      PointLightColour(frame.lights, view[i], mesh.viewVertexNormals[i], &out.colour[4 * i + 1]);
    }
  } else if (mode == kGouraud) {
    // SmoothLightTexel four normals at a time up to the map reads.
    const Vec3* normals = mesh.viewVertexNormals.data();
    const uint32_t* map = frame.pictures.smoothLightMap.data();
    float* colour = out.colour.data();
    const __m128 k255 = _mm_set1_ps(255.0f);
    for (i = first; i + 4 <= last; i += 4) {
      __m128 nx, ny;
      FourXY(normals + i, nx, ny);
      int32_t row[4], column[4];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row),
                      _mm_cvtps_epi32(_mm_add_ps(_mm_mul_ps(k255, ny), k255)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(column),
                      _mm_cvtps_epi32(_mm_add_ps(_mm_mul_ps(k255, nx), k255)));
      for (size_t k = 0; k < 4; ++k) {
        const uint32_t t = map[((uint32_t(row[k]) << 9) + uint32_t(column[k])) & kTextureMask];
        _mm_storeu_ps(colour + 4 * (i + k), GouraudCorner(view[i + k].z, t));
      }
    }
    for (; i < last; ++i)
      _mm_storeu_ps(colour + 4 * i,
                    GouraudCorner(view[i].z, SmoothLightTexel(frame.pictures, normals[i])));
  } else if (mode == kFlat || mode == kFlatLineGroup || mode == kGouraudTexture) {
    for (size_t i = first; i < last; ++i)
      out.texel[i] = SmoothLightTexel(frame.pictures, mesh.viewVertexNormals[i]);
  }
}

void SizeFrameVertices(const FrameState& frame) {
  const size_t n = size_t(std::max(frame.mesh.vertexCount, 0));
  FrameVertices& out = frame.frameVertices;
  // Grown, never shrunk, so an unchanged object costs no allocation per frame.
  if (out.pixel.size() < 2 * n) out.pixel.resize(2 * n);
  if (out.texel.size() < n) out.texel.resize(n);
  if (out.colour.size() < 4 * n) out.colour.resize(4 * n);
}
