/*
 * Finds the mesh edges that pass through listed faces they share no corner with, and records for
 * each what the mode needs: a mark bit, the crossed face or a vertex move. The faces are first
 * picked and sorted by their smallest x, then filed in a uniform grid, and the edges are divided
 * among jobs that search it. During the search the mesh, list and grid are only read. Each job
 * writes the slots of its own edges, but mark bytes can be shared between jobs and are set
 * atomically. Where the crossed face matters, the lowest list position wins, so neither the grid
 * nor the number of jobs affects the result.
 */
#include "mesh/collide_engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "mesh/mesh_ops.h"
#include "mesh/sort.h"
#include "base/job_runner.h"

namespace {

constexpr int kMaxJobs = 31;
constexpr int32_t kSmallList = 400;  // lists up to this size are searched on the calling thread
constexpr float kReach = 0.001f;     // a face starting this much right of an edge is out of reach
// Compared with the sums of CornerSines: four right-angled corners give 4.0 and hold a vertex,
// while two give 2.0 and let it move.
constexpr float kSineLimit = 3.8f;   // an endpoint this surrounded stays where it is

struct Box {
  Vec3 min, max;
};

bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

Box BoxOf(Vec3 a, Vec3 b) {
  return {{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
          {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
}
Box BoxOf(Vec3 a, Vec3 b, Vec3 c) {
  Box box = BoxOf(a, b);
  box.min = {std::min(box.min.x, c.x), std::min(box.min.y, c.y), std::min(box.min.z, c.z)};
  box.max = {std::max(box.max.x, c.x), std::max(box.max.y, c.y), std::max(box.max.z, c.z)};
  return box;
}
Box Union(const Box& p, const Box& q) {
  return {{std::min(p.min.x, q.min.x), std::min(p.min.y, q.min.y), std::min(p.min.z, q.min.z)},
          {std::max(p.max.x, q.max.x), std::max(p.max.y, q.max.y), std::max(p.max.z, q.max.z)}};
}
Box Grown(Box box, float by) {
  return {box.min - Vec3{by, by, by}, box.max + Vec3{by, by, by}};
}
float LargestSide(const Box& box) {
  return std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
}
// Boxes that merely touch count as overlapping.
bool Overlap(const Box& p, const Box& q) {
  return p.min.x <= q.max.x && q.min.x <= p.max.x && p.min.y <= q.max.y && q.min.y <= p.max.y &&
         p.min.z <= q.max.z && q.min.z <= p.max.z;
}

// A uniform grid of cells over the listed faces. A face is filed in every cell its box meets,
// except faces meeting very many cells, which every edge tries directly. The grid only narrows
// the search: the faces it passes over cannot be crossed by the edge, because a crossing point
// lies in both the edge's box and the face's box grown by the test's tolerances.
struct FaceGrid {
  Vec3 origin{};
  float inverseCell = 1;
  int32_t n[3] = {1, 1, 1};
  std::vector<Box> boxes;  // per list entry, grown by its tolerance
  // The faces of cell c are entries[cellStart[c]] up to, but not including, entries[cellStart[c +
  // 1]]. All the numbers filed are list positions, not face numbers.
  std::vector<int32_t> cellStart, entries, everywhere;

  // Values outside the grid go to the nearest border cell, and NaN goes to 0, so the index is
  // valid for any edge. Clamping happens before the conversion to int, which a huge float would
  // overflow. Faces and edges use the same rounding, so boxes that overlap share at least one
  // cell.
  int32_t CellOf(float value, int axis) const {
    const float o = axis == 0 ? origin.x : axis == 1 ? origin.y : origin.z;
    const float c = (value - o) * inverseCell;
    if (!(c > 0)) return 0;
    return c >= float(n[axis] - 1) ? n[axis] - 1 : int32_t(c);
  }
  void CellRange(const Box& box, int32_t lo[3], int32_t hi[3]) const {
    lo[0] = CellOf(box.min.x, 0), lo[1] = CellOf(box.min.y, 1), lo[2] = CellOf(box.min.z, 2);
    hi[0] = CellOf(box.max.x, 0), hi[1] = CellOf(box.max.y, 1), hi[2] = CellOf(box.max.z, 2);
  }
  size_t Index(int32_t x, int32_t y, int32_t z) const {
    return (size_t(z) * size_t(n[1]) + size_t(y)) * size_t(n[0]) + size_t(x);
  }
};

FaceGrid BuildGrid(const Mesh& mesh, const CollisionFaceList& list) {
  constexpr int64_t kEverywhereCells = 64;
  FaceGrid grid;
  const size_t count = list.corners.size();
  grid.boxes.resize(count);
  const Vec3* v = mesh.vertices.data();
  // Starts inside out, so the first Union yields the first face's box.
  Box all{{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}};
  double sides = 0;
  for (size_t i = 0; i < count; ++i) {
    const Face& f = list.corners[i];
    const Box box = BoxOf(v[f.a], v[f.b], v[f.c]);
    const float side = LargestSide(box);
    sides += side;
    // A face with a largest side of 0.1 grows by 0.0001 + 0.00001 = 0.00011 on every side. Flat
    // faces get some thickness this way.
    grid.boxes[i] = Grown(box, side * 0.001f + 1e-5f);
    all = Union(all, grid.boxes[i]);
  }
  if (count == 0) return grid;
  // Cells about twice the size of a typical face, with no more cells than a few per face.
  const float extent[3] = {all.max.x - all.min.x, all.max.y - all.min.y, all.max.z - all.min.z};
  // The lower limit keeps the cell size above zero when all faces have shrunk to points.
  float cell = std::max(float(2 * sides / double(count)), 1e-6f);
  // 1000 faces allow 8096 cells.
  const double cap = 4.0 * double(count) + 4096;
  for (;;) {
    double cells = 1;
    for (int k = 0; k < 3; ++k) cells *= std::floor(double(extent[k]) / cell) + 1;
    if (cells <= cap) break;
    // The cell count falls roughly with the cube of the cell size, so eight times too many cells
    // doubles the size. Flat or thin objects shrink more slowly and take more rounds; growth of at
    // least 1% keeps the loop moving.
    cell *= float(std::max(1.01, std::cbrt(cells / cap)));
  }
  grid.origin = all.min;
  grid.inverseCell = 1.0f / cell;
  for (int k = 0; k < 3; ++k) grid.n[k] = int32_t(std::floor(extent[k] / cell)) + 1;

  const size_t cells = size_t(grid.n[0]) * size_t(grid.n[1]) * size_t(grid.n[2]);
  grid.cellStart.assign(cells + 1, 0);
  int32_t lo[3], hi[3];
  // Returns false without visiting anything when the face covers too many cells: 4 x 4 x 4 = 64 is
  // still filed, 5 x 4 x 4 = 80 is not.
  auto forEachCell = [&](size_t i, auto&& visit) {
    grid.CellRange(grid.boxes[i], lo, hi);
    const int64_t covered =
        int64_t(hi[0] - lo[0] + 1) * int64_t(hi[1] - lo[1] + 1) * int64_t(hi[2] - lo[2] + 1);
    if (covered > kEverywhereCells) return false;
    for (int32_t z = lo[2]; z <= hi[2]; ++z)
      for (int32_t y = lo[1]; y <= hi[1]; ++y)
        for (int32_t x = lo[0]; x <= hi[0]; ++x) visit(grid.Index(x, y, z));
    return true;
  };
  // Counts are stored one place up, so that the running sum below turns them into start positions:
  // counts of 2, 0 and 3 become 0, 2, 2, 5.
  for (size_t i = 0; i < count; ++i)
    if (!forEachCell(i, [&](size_t c) { ++grid.cellStart[c + 1]; }))
      grid.everywhere.push_back(int32_t(i));
  for (size_t c = 0; c < cells; ++c) grid.cellStart[c + 1] += grid.cellStart[c];
  grid.entries.resize(size_t(grid.cellStart[cells]));
  std::vector<int32_t> fill(grid.cellStart.begin(), grid.cellStart.end() - 1);
  // Must visit exactly the cells counted in the first pass. Faces refused there are refused again
  // here and stay in everywhere alone.
  for (size_t i = 0; i < count; ++i)
    forEachCell(i, [&](size_t c) { grid.entries[size_t(fill[c]++)] = int32_t(i); });
  return grid;
}

// Sum over the listed corners at each vertex of the sine of the corner's angle, added in list
// order.
std::vector<float> CornerSines(const Mesh& mesh, const CollisionFaceList& list) {
  std::vector<float> sum(size_t(mesh.vertexCount), 0.0f);
  const Vec3* v = mesh.vertices.data();
  for (const Face& f : list.corners) {
    const int32_t corner[3] = {f.a, f.b, f.c};
    for (int k = 0; k < 3; ++k) {
      const int32_t at = corner[k];
      Vec3 toNext = v[corner[(k + 1) % 3]] - v[at], toPrevious = v[corner[(k + 2) % 3]] - v[at];
      normalise(toNext);
      normalise(toPrevious);
      const Vec3 c = cross(toNext, toPrevious);
      // The cross product of two unit vectors has the sine of their angle as its length.
      sum[size_t(at)] += std::sqrt(dot(c, c));
    }
  }
  return sum;
}

// Eight edges share a byte and a job's range may begin in the middle of one, so a plain write
// could lose a neighbour's bit. Edge 10 is bit 2 of byte 1. Relaxed order is enough because no
// other data depends on seeing the bit.
void SetBitAtomically(std::vector<uint8_t>& bits, size_t i) {
  std::atomic_ref<uint8_t>(bits[i / 8]).fetch_or(uint8_t(1u << (i % 8)), std::memory_order_relaxed);
}

// Holds references only, so everything passed in must outlive it. Visit can be const and still
// write the findings through its reference.
struct Search {
  const Mesh& mesh;
  const CollisionFaceList& list;
  const FaceGrid& grid;
  CollideMode mode;
  const std::vector<float>& sines;
  CollisionFindings& findings;

  // The lowest list position of a face the edge passes through, with the distance along it.
  // With `anyHit` the search ends at the first face found.
  int32_t FirstCrossed(int32_t a, int32_t b, Vec3 origin, Vec3 direction, float length,
                       bool anyHit, float& t) const {
    const Vec3* v = mesh.vertices.data();
    const Vec3 end = v[b];
    const Box edgeBox = Grown(BoxOf(origin, end), length * 1e-6f + 1e-6f);
    const float reach = std::max(origin.x, end.x);
    int32_t best = -1;
    auto tryEntry = [&](int32_t i) {
      // Once a face is found, only a lower list position can replace it, so the later ones skip
      // the costly test.
      if (best >= 0 && i >= best) return;
      if (!Overlap(grid.boxes[size_t(i)], edgeBox)) return;
      const Face& f = list.corners[size_t(i)];
      // The box margin grows with the face, so this fixed limit can still turn away a large face
      // that the box test let through.
      if (std::min({v[f.a].x, v[f.b].x, v[f.c].x}) - kReach > reach) return;
      // An edge that ends at a corner of the face touches it there, which is not a crossing.
      if (f.a == a || f.b == a || f.c == a || f.a == b || f.b == b || f.c == b) return;
      float hit;
      if (!intersectSegmentTriangle(origin, direction, length, v[f.a], v[f.b], v[f.c], hit)) return;
      best = i;
      t = hit;
    };
    for (const int32_t i : grid.everywhere) {
      tryEntry(i);
      if (anyHit && best >= 0) return best;
    }
    int32_t lo[3], hi[3];
    grid.CellRange(edgeBox, lo, hi);
    for (int32_t z = lo[2]; z <= hi[2]; ++z)
      for (int32_t y = lo[1]; y <= hi[1]; ++y)
        for (int32_t x = lo[0]; x <= hi[0]; ++x) {
          const size_t c = grid.Index(x, y, z);
          for (int32_t k = grid.cellStart[c]; k < grid.cellStart[c + 1]; ++k) {
            const int32_t i = grid.entries[size_t(k)];
            // A face filed in several cells is tried only in the first cell it shares with
            // the edge's range.
            int32_t flo[3], fhi[3];
            // The larger of the two lower bounds on each axis names one single cell. With the
            // edge's range starting at x = 2, a face covering 1 to 4 is tried at 2 and a face
            // starting at 3 is tried at 3.
            grid.CellRange(grid.boxes[size_t(i)], flo, fhi);
            if (std::max(flo[0], lo[0]) != x || std::max(flo[1], lo[1]) != y ||
                std::max(flo[2], lo[2]) != z)
              continue;
            tryEntry(i);
            if (anyHit && best >= 0) return best;
          }
        }
    return best;
  }

  bool Visit(int32_t e) const {
    const Edge edge = mesh.edges[size_t(e)];
    const int32_t a = edge.a, b = edge.b;
    // Repeating a as the third corner lets the face test check both ends of an edge.
    if (!faceInRange({a, b, a}, mesh.vertexCount)) return false;
    const Vec3* v = mesh.vertices.data();
    const Vec3 d = v[b] - v[a];
    const float length = std::sqrt(dot(d, d));
    // Written as a negation so that NaN is refused too. A zero length would divide by zero below.
    if (!(length > 0) || !std::isfinite(length)) return false;
    const Vec3 direction = d * (1.0f / length);
    const bool marking = mode == kCollideMark || mode == kCollideChunk;
    float t = 0;
    // Marking needs only a yes or no, so any face ends the search. The other modes need the lowest
    // list position and must look through the whole range.
    const int32_t hit = FirstCrossed(a, b, v[a], direction, length, marking, t);
    if (hit < 0) return false;
    if (mode == kCollideMark || mode == kCollideChunk || mode == kCollideSplit)
      SetBitAtomically(findings.bits, size_t(e));
    // This is a position in the list, which the caller looks up in list.corners.
    if (mode == kCollideSplit) findings.hitEntry[size_t(e)] = hit;
    // One slot per edge keeps the moves in edge order, on which ApplyMoves relies when several
    // edges move the same vertex.
    if (mode == kCollideSmoothInner || mode == kCollideSmoothLoose)
      findings.moves[size_t(e)] = Move(a, b, v[a] + direction * t, direction, hit);
    return true;
  }

  EdgeMove Move(int32_t a, int32_t b, Vec3 crossing, Vec3 direction, int32_t hit) const {
    const Vec3* v = mesh.vertices.data();
    const Vec3 step = direction * kSmoothStandOff;
    if (mode == kCollideSmoothInner) {
      const Face& f = list.corners[size_t(hit)];
      // The winding decides which side is in front. With the normal along +x, a crossing at x = 5
      // and b at x = 8, the dot product is negative: b is in front and a is moved to just before
      // 5.
      Vec3 normal = cross(v[f.b] - v[f.a], v[f.c] - v[f.a]);
      normalise(normal);
      // The endpoint behind the face stops short of it on its own side.
      if (dot(crossing - v[b], normal) < 0) return {a, crossing - step};
      // Here b is not in front, so it comes back along the edge to just beyond the crossing.
      return {b, crossing + step};
    }
    const float sa = sines[size_t(a)], sb = sines[size_t(b)];
    // The edge gets no mover but still counts as crossed in Visit.
    if (sa >= kSineLimit && sb >= kSineLimit) return {};
    // Choosing the smaller sum also keeps an endpoint above the limit in place when the other is
    // below it. On a tie b moves.
    const int32_t mover = sa < sb ? a : b;
    const Vec3 ahead = crossing + step, behind = crossing - step;
    const Vec3 p = v[mover];
    // The nearer of the two points is normally on the mover's own side of the face, so the edge is
    // shortened rather than pushed through.
    return {mover, dot(ahead - p, ahead - p) <= dot(behind - p, behind - p) ? ahead : behind};
  }
};

}  // namespace

// A negative chunk lists the faces of the whole mesh. If a chunk is asked for but the faces have
// no complete chunk numbers, the list stays empty and the engine finds nothing.
CollisionFaceList BuildCollisionFaceList(const Mesh& mesh, int32_t chunk) {
  CollisionFaceList list;
  const int32_t faceCount = std::clamp(mesh.faceCount, 0, int32_t(mesh.faces.size()));
  const int32_t vertexCount = std::clamp(mesh.vertexCount, 0, int32_t(mesh.vertices.size()));
  if (chunk >= 0 && mesh.chunkOfFace.size() < size_t(faceCount)) return list;
  std::vector<SortRecord> records;
  const Vec3* v = mesh.vertices.data();
  for (int32_t f = 0; f < faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (!faceUsable(face, vertexCount)) continue;
    if (chunk >= 0 && int32_t(mesh.chunkOfFace[size_t(f)]) != chunk) continue;
    // One infinite or NaN corner would spoil the sort key and the extent of the whole grid.
    if (!Finite(v[face.a]) || !Finite(v[face.b]) || !Finite(v[face.c])) continue;
    // Keys are steps of 0.0001: x = 0.25 gives 42500 and x = -0.5 gives 35000. Faces closer
    // together than a step can share a key.
    const float minX = std::min({v[face.a].x, v[face.b].x, v[face.c].x});
    // The object lies in the unit box; the clamp only keeps a stray one from overflowing.
    const float key = std::clamp(std::round(minX * 10000.0f + 40000.0f), -1.0e9f, 1.0e9f);
    records.push_back({int32_t(key), f});
  }
  std::vector<SortRecord> scratch(records.size());
  sortRecords(records.data(), scratch.data(), int(records.size()));
  list.corners.reserve(records.size());
  list.face.reserve(records.size());
  for (const SortRecord& r : records) {
    // corners and face run in parallel: entry i of both describes the same mesh face.
    list.corners.push_back(mesh.faces[size_t(r.value)]);
    list.face.push_back(r.value);
  }
  return list;
}

int32_t RunCollisionEngine(const Mesh& mesh, const CollisionFaceList& list, CollideMode mode,
                           int jobs, CollisionFindings& findings) {
  const int32_t edgeCount = std::clamp(mesh.edgeCount, 0, int32_t(mesh.edges.size()));
  // The results are sized before the early return below, so callers can index them by edge even
  // when nothing is searched. The extra bytes also cover the last, partly used byte.
  findings.bits.assign(size_t(edgeCount) / 8 + 32, 0);
  if (mode == kCollideSplit) findings.hitEntry.assign(size_t(edgeCount), -1);
  if (mode == kCollideSmoothInner || mode == kCollideSmoothLoose)
    findings.moves.assign(size_t(edgeCount), EdgeMove{});
  if (list.corners.empty() || edgeCount == 0) return 0;

  const FaceGrid grid = BuildGrid(mesh, list);
  // Only the loose smoothing mode reads the sums; the others pass an empty vector.
  const std::vector<float> sines =
      mode == kCollideSmoothLoose ? CornerSines(mesh, list) : std::vector<float>{};
  const Search search{mesh, list, grid, mode, sines, findings};
  const int parts = int32_t(list.corners.size()) <= kSmallList ? 1 : std::clamp(jobs, 1, kMaxJobs);
  std::vector<int32_t> crossed(size_t(parts), 0);
  auto job = [&](uint32_t part) {
    // The last part takes the remainder: 10 edges in 3 parts give 0 to 3, 3 to 6 and 6 to 10, each
    // end excluded. With fewer edges than parts, the share is 0 and the last part does them all.
    const int32_t share = edgeCount / parts;
    const int32_t begin = int32_t(part) * share;
    const int32_t end = int(part) == parts - 1 ? edgeCount : begin + share;
    int32_t found = 0;
    for (int32_t e = begin; e < end; ++e) found += search.Visit(e);
    // Each part writes only its own counter, so the counting needs no lock.
    crossed[part] = found;
  };
  if (parts == 1)
    job(0);
  else
    RunJob(job, parts, 0);
  // The total is of crossed edges, which can differ from the number of vertices moved or faces
  // split afterwards.
  int32_t total = 0;
  for (const int32_t c : crossed) total += c;
  return total;
}
