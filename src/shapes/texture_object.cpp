/*
 * Holds two separate mesh operations. TextureToObject counts the runs to refuse an unsuitable
 * picture, then covers the solid texels with boxes, collecting corners and faces in local arrays
 * that replace the mesh's at the very end. JoinedDeformation rotates the vertices into the view,
 * draws the joined faces into a depth picture, and uses it to pull other vertices forward before
 * rotating them back.
 */
#include "shapes/texture_object.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

constexpr int kSide = 512;

// Expects `background` with byte 3 already cleared; a set byte 3 would make every texel count as
// solid.
bool Solid(const uint32_t* texture, int x, int y, uint32_t background) {
  return (texture[size_t(y) * kSide + size_t(x)] & 0x00FFFFFFu) != background;
}

// True when row y holds exactly the run [x0, x1).
bool SameRun(const uint32_t* t, int y, int x0, int x1, uint32_t bg) {
  // The neighbours outside the run must be background: below texels 10 to 19, a row solid from 10
  // to 24 is not the same run.
  if (x0 > 0 && Solid(t, x0 - 1, y, bg)) return false;
  if (x1 < kSide && Solid(t, x1, y, bg)) return false;
  for (int x = x0; x < x1; ++x)
    if (!Solid(t, x, y, bg)) return false;
  return true;
}

// Corners shared between boxes: one vertex per position.
struct Corners {
  std::map<std::tuple<int, int, int>, int32_t> index;
  MeshArray<Vec3> vertices;
  int32_t At(int x, int y, int top, float depth) {
    // `top` is part of the key, so the two ends of a box stay separate vertices even at depth 0.
    const auto key = std::make_tuple(x, y, top);
    const auto [it, fresh] = index.emplace(key, int32_t(vertices.size()));
    if (fresh) vertices.push_back({float(x), float(y), top ? depth : 0.0f});
    return it->second;
  }
};

}  // namespace

bool TextureToObject(const uint32_t* texture, uint32_t background, float depth, Mesh& mesh) {
  if (!texture) return false;
  background &= 0x00FFFFFFu;
  // Runs over the texture read as one sequence.
  size_t runs = 0;
  // `inside` carries across row ends, so a run reaching texel 511 and going on at texel 0 of the
  // next row counts once.
  bool inside = false;
  for (size_t i = 0; i < size_t(kSide) * kSide; ++i) {
    const bool solid = (texture[i] & 0x00FFFFFFu) != background;
    runs += solid && !inside;
    inside = solid;
  }
  if (runs == 0 || runs > size_t(kTextureObjectMaxRuns)) return false;

  std::vector<uint8_t> used(size_t(kSide) * kSide, 0);
  Corners corners;
  MeshArray<Face> faces;
  for (int y = 0; y < kSide - 1; ++y) {
    for (int x = 0; x < kSide;) {
      // Rows join a box only with an identical run, so a run is either wholly used or wholly free
      // and testing its first texel is enough.
      if (!Solid(texture, x, y, background) || used[size_t(y) * kSide + size_t(x)]) {
        ++x;
        continue;
      }
      int x1 = x;
      while (x1 < kSide && Solid(texture, x1, y, background)) ++x1;
      // Texels 10 to 19 solid in rows 3 to 5 give x1 = 20 and y1 = 6, one box over three rows.
      int y1 = y + 1;
      while (y1 < kSide - 1 && SameRun(texture, y1, x, x1, background)) ++y1;
      for (int r = y; r < y1; ++r) std::fill_n(used.begin() + std::ptrdiff_t(r * kSide + x), x1 - x, uint8_t(1));
      // Bottom corners b0..b3 and top corners t0..t3, counter-clockwise from (x, y).
      int32_t b[4], t[4];
      const int cx[4] = {x, x1, x1, x}, cy[4] = {y, y, y1, y1};
      for (int k = 0; k < 4; ++k) b[k] = corners.At(cx[k], cy[k], 0, depth), t[k] = corners.At(cx[k], cy[k], 1, depth);
      // With positive depth these windings give right-hand normals that point out of the box on
      // all six sides.
      const Face box[12] = {{b[0], b[2], b[1]}, {b[0], b[3], b[2]}, {t[0], t[1], t[2]}, {t[0], t[2], t[3]},
                            {b[0], b[1], t[1]}, {b[0], t[1], t[0]}, {b[1], b[2], t[2]}, {b[1], t[2], t[1]},
                            {b[2], b[3], t[3]}, {b[2], t[3], t[2]}, {b[3], b[0], t[0]}, {b[3], t[0], t[3]}};
      faces.insert(faces.end(), std::begin(box), std::end(box));
      x = x1;
    }
  }
  // Runs were counted but no box was built when the solid texels all lie in row 511, which the
  // loop above leaves out.
  if (faces.empty()) return false;
  mesh.vertices = std::move(corners.vertices);
  mesh.faces = std::move(faces);
  mesh.vertexCount = int32_t(mesh.vertices.size());
  mesh.faceCount = int32_t(mesh.faces.size());
  return true;
}

int32_t JoinedDeformation(Mesh& mesh, int32_t joinedVertices, int32_t joinedFaces,
                          const Mat3& viewRotation) {
  const int32_t n = mesh.vertexCount, nf = mesh.faceCount;
  if (joinedVertices <= 0 || joinedFaces <= 0 || joinedVertices >= n || joinedFaces > nf ||
      mesh.vertices.size() < size_t(n) || mesh.faces.size() < size_t(nf))
    return 0;
  constexpr int kPicture = 1000;
  constexpr float kScale = 480;
  const int32_t firstJoined = n - joinedVertices;
  // The view of every vertex, and the joined part's middle, which the picture is centred on.
  std::vector<Vec3> view(static_cast<size_t>(n));
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (int32_t i = 0; i < n; ++i) {
    view[size_t(i)] = transformVector(viewRotation, mesh.vertices[size_t(i)]);
    if (i >= firstJoined)
      lo = {std::min(lo.x, view[size_t(i)].x), std::min(lo.y, view[size_t(i)].y), 0},
      hi = {std::max(hi.x, view[size_t(i)].x), std::max(hi.y, view[size_t(i)].y), 0};
  }
  const float mx = (lo.x + hi.x) / 2, my = (lo.y + hi.y) / 2;
  // The middle lands on pixel 500, so a point 0.5 units to its right lands on 0.5 x 480 + 500 =
  // 740.
  const auto px = [&](Vec3 v) { return (v.x - mx) * kScale + kPicture / 2; };
  const auto py = [&](Vec3 v) { return (v.y - my) * kScale + kPicture / 2; };
  // The joined part's nearest depth per pixel (smaller z is nearer).
  std::vector<float> depth(size_t(kPicture) * kPicture, INFINITY);
  for (int32_t f = nf - joinedFaces; f < nf; ++f) {
    const Face& face = mesh.faces[size_t(f)];
    if (std::min({face.a, face.b, face.c}) < 0 || std::max({face.a, face.b, face.c}) >= n) continue;
    const Vec3 a = view[size_t(face.a)], b = view[size_t(face.b)], c = view[size_t(face.c)];
    const float ax = px(a), ay = py(a), bx = px(b), by = py(b), cx = px(c), cy = py(c);
    const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (!(std::fabs(area) > 1e-12f)) continue;
    const int x0 = std::max(0, int(std::floor(std::min({ax, bx, cx})))), x1 = std::min(kPicture - 1, int(std::ceil(std::max({ax, bx, cx}))));
    const int y0 = std::max(0, int(std::floor(std::min({ay, by, cy})))), y1 = std::min(kPicture - 1, int(std::ceil(std::max({ay, by, cy}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float sx = float(x), sy = float(y);
        // Dividing by the signed area makes the weights positive inside for either winding, so
        // faces turned away are drawn too.
        const float wa = ((bx - sx) * (cy - sy) - (by - sy) * (cx - sx)) / area;
        const float wb = ((cx - sx) * (ay - sy) - (cy - sy) * (ax - sx)) / area;
        const float wc = 1 - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        float& d = depth[size_t(y) * kPicture + size_t(x)];
        d = std::min(d, wa * a.z + wb * b.z + wc * c.z);
      }
  }
  // Every other vertex behind the joined part's front comes forward onto it.
  Mat3 back{};  // the inverse of a rotation is its transpose
  // Valid for a pure rotation: zoom in `viewRotation` would not be undone, and moved vertices
  // would return at the wrong size.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) back[size_t(3 * r + c)] = viewRotation[size_t(3 * c + r)];
  int32_t moved = 0;
  for (int32_t i = 0; i < firstJoined; ++i) {
    Vec3 v = view[size_t(i)];
    const long x = std::lround(px(v)), y = std::lround(py(v));
    if (x < 0 || y < 0 || x >= kPicture || y >= kPicture) continue;
    const float d = depth[size_t(y) * kPicture + size_t(x)];
    // Infinite depth means no joined face covers the pixel. At depth -0.2 a vertex at z 0.3 moves
    // to -0.2, while one at -0.5 stays.
    if (!std::isfinite(d) || v.z <= d) continue;
    v.z = d;
    mesh.vertices[size_t(i)] = transformVector(back, v);
    ++moved;
  }
  return moved;
}
