#include "shapes/optimise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "mesh/mesh_ops.h"
#include "mesh/sort.h"

namespace {

float Length(Vec3 v) { return std::sqrt(dot(v, v)); }

// The corners of face f other than v, in the face's cyclic order after v.
void OtherCorners(const Face& face, int32_t v, int32_t& d, int32_t& a) {
  if (face.a == v) {
    d = face.b, a = face.c;
  } else if (face.b == v) {
    d = face.c, a = face.a;
  } else {
    d = face.a, a = face.b;
  }
}

// The measure of the fan triangle (v, d, a): 0.5 * sqrt(|da| |dv| s (s - |av|)) / |da| with s
// half the perimeter; 0 for a triangle whose side da has no length.
float TriangleMeasure(Vec3 v, Vec3 d, Vec3 a) {
  const float da = Length(a - d), av = Length(v - a), dv = Length(v - d);
  if (!(da > 0.0f)) return 0.0f;
  const float s = 0.5f * (da + av + dv);
  const float product = std::max(0.0f, da * dv * s * (s - av));
  return 0.5f * std::sqrt(product) / da;
}

struct Fans {
  std::vector<SortRecord> records;  // (vertex, face), sorted by vertex
  std::vector<int32_t> first;       // first record of each vertex, vertexCount + 1 entries
};

// One (vertex, face) record per corner of the faces that take part, sorted by vertex with the
// record sort, so each vertex's faces are consecutive in the order that sort leaves.
Fans BuildFans(const Mesh& mesh, int32_t chunk) {
  Fans fans;
  fans.records.reserve(3 * size_t(mesh.faceCount));
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    if (!faceUsable(face, mesh.vertexCount)) continue;
    if (chunk >= 0 && mesh.chunkOfFace[size_t(f)] != chunk) continue;
    fans.records.push_back({face.a, f});
    fans.records.push_back({face.b, f});
    fans.records.push_back({face.c, f});
  }
  std::vector<SortRecord> scratch(fans.records.size());
  sortRecords(fans.records.data(), scratch.data(), int(fans.records.size()));
  fans.first.assign(size_t(mesh.vertexCount) + 1, int32_t(fans.records.size()));
  for (int32_t r = int32_t(fans.records.size()) - 1; r >= 0; --r)
    fans.first[size_t(fans.records[size_t(r)].key)] = r;
  for (int32_t v = mesh.vertexCount - 1; v >= 0; --v)
    fans.first[size_t(v)] = std::min(fans.first[size_t(v)], fans.first[size_t(v) + 1]);
  return fans;
}

struct Walker {
  Mesh& mesh;
  const Fans& fans;
  int32_t v = 0;
  std::vector<int32_t> fan;         // faces around v
  std::vector<int32_t> neighbours;  // the other corners of those faces, ascending
  std::vector<int32_t> singles;     // neighbours met an odd number of times

  void Load(int32_t vertex) {
    v = vertex;
    fan.clear();
    neighbours.clear();
    singles.clear();
    for (int32_t r = fans.first[size_t(v)]; r < fans.first[size_t(v) + 1]; ++r) {
      const int32_t f = fans.records[size_t(r)].value;
      int32_t d, a;
      OtherCorners(mesh.faces[size_t(f)], v, d, a);
      fan.push_back(f);
      neighbours.push_back(d);
      neighbours.push_back(a);
    }
    std::sort(neighbours.begin(), neighbours.end());
    for (size_t i = 0; i < neighbours.size();) {
      size_t j = i;
      while (j < neighbours.size() && neighbours[j] == neighbours[i]) ++j;
      if ((j - i) % 2 == 1) singles.push_back(neighbours[i]);
      i = j;
    }
  }

  Vec3& At(int32_t i) { return mesh.vertices[size_t(i)]; }

  float FanMeasure() {
    float m = INFINITY;
    for (const int32_t f : fan) {
      int32_t d, a;
      OtherCorners(mesh.faces[size_t(f)], v, d, a);
      m = std::min(m, TriangleMeasure(At(v), At(d), At(a)));
    }
    return m;
  }
};

// Moves v halfway to its nearest neighbour (the lowest-numbered one among equally near ones).
int32_t DecreaseShortestEdge(Walker& w) {
  const Vec3 p = w.At(w.v);
  int32_t nearest = -1;
  float best = INFINITY;
  for (const int32_t n : w.neighbours) {
    const Vec3 q = w.At(n) - p;
    const float d = dot(q, q);
    if (d < best) best = d, nearest = n;
  }
  if (nearest < 0 || !(best > 0.0f)) return 0;
  w.At(w.v) = (p + w.At(nearest)) * 0.5f;
  return 1;
}

// Steps v along the longer side of each lopsided fan triangle while the fan measure grows.
int32_t DeformGeometry(Walker& w) {
  int32_t changes = 0;
  for (size_t t = 0; t + 1 < w.fan.size(); ++t) {
    float m = w.FanMeasure();
    int32_t d, a;
    OtherCorners(w.mesh.faces[size_t(w.fan[t])], w.v, d, a);
    const Vec3 v = w.At(w.v);
    const float dv = Length(w.At(d) - v), av = Length(w.At(a) - v);
    if (!(dv > 0.0f) || !(av > 0.0f)) continue;
    const float r = dv / av;
    if (r >= 0.67f && r < 1.5f) continue;
    const int32_t far = dv > av ? d : a;
    const float length = dv > av ? dv : av;
    const Vec3 step = (w.At(far) - v) * 0.05f;
    for (int k = 0; k < 8; ++k) {
      const Vec3 saved = w.At(w.v);
      w.At(w.v) = saved + step;
      if (!(Length(w.At(far) - w.At(w.v)) < length)) {
        w.At(w.v) = saved;
        break;
      }
      const float measure = w.FanMeasure();
      if (!(measure > m)) {
        w.At(w.v) = saved;
        break;
      }
      m = measure;
      ++changes;
    }
  }
  return changes;
}

bool HasVertex(const Face& f, int32_t v) { return f.a == v || f.b == v || f.c == v; }

// Faces around `vertex` (taking part in this run) that still hold both `vertex` and `other`.
int32_t CountFacesWith(const Mesh& mesh, const Fans& fans, int32_t vertex, int32_t other) {
  int32_t count = 0;
  for (int32_t r = fans.first[size_t(vertex)]; r < fans.first[size_t(vertex) + 1]; ++r) {
    const Face& f = mesh.faces[size_t(fans.records[size_t(r)].value)];
    count += HasVertex(f, vertex) && HasVertex(f, other);
  }
  return count;
}

// For each recorded pair (n, v) removes at most one face holding both: the first, in face
// order, whose third vertex w shows it to be the odd one out (e1 faces hold n and w, e2 hold v
// and w, the face itself included).
int32_t RemoveClenched(Mesh& mesh, const Fans& fans, const std::vector<std::array<int32_t, 2>>& pairs) {
  const int32_t removedIndex = mesh.vertexCount + 2;
  int32_t removed = 0;
  std::vector<int32_t> candidates;
  for (const auto& [n, v] : pairs) {
    candidates.clear();
    for (int32_t r = fans.first[size_t(n)]; r < fans.first[size_t(n) + 1]; ++r)
      candidates.push_back(fans.records[size_t(r)].value);
    std::sort(candidates.begin(), candidates.end());
    for (const int32_t g : candidates) {
      Face& face = mesh.faces[size_t(g)];
      if (!HasVertex(face, n) || !HasVertex(face, v)) continue;
      const int32_t w = face.a != n && face.a != v ? face.a : face.b != n && face.b != v ? face.b : face.c;
      const int32_t e1 = CountFacesWith(mesh, fans, n, w);
      const int32_t e2 = CountFacesWith(mesh, fans, v, w);
      if (e1 == 1 || e2 == 1 || e1 > 3 || (e1 == 3 && e2 >= 3)) {
        face = {removedIndex, removedIndex, removedIndex};
        ++removed;
        break;
      }
    }
  }
  return removed;
}

// Places the added faces before the old ones.
void PrependFaces(Mesh& mesh, const std::vector<Face>& added) {
  MeshArray<Face> faces(added.size() + size_t(mesh.faceCount) + 100, Face{-1, -1, -1});
  std::copy(added.begin(), added.end(), faces.begin());
  std::copy(mesh.faces.begin(), mesh.faces.begin() + mesh.faceCount, faces.begin() + added.size());
  mesh.faces.swap(faces);
  mesh.faceCount += int32_t(added.size());
}

}  // namespace

ModeTag optimisationMode(int selectState) {
  static constexpr ModeTag kModes[4] = {kOptimiseFillHoles, kOptimiseDeform, kOptimiseShortestEdge,
                                        kOptimiseClenched};
  return selectState >= 0 && selectState < 4 ? kModes[selectState] : 0;
}

int32_t Optimise(Mesh& mesh, ModeTag mode, int32_t chunk) {
  clampMeshCounts(mesh);
  const char operation = char(mode & 0xFF);
  if (chunk >= 0 && (chunk >= mesh.chunkCount || mesh.chunkOfFace.size() < size_t(mesh.faceCount)))
    return 0;
  const Fans fans = BuildFans(mesh, chunk);
  Walker walker{mesh, fans, 0, {}, {}, {}};
  int32_t changes = 0;
  std::vector<Face> added;
  std::set<std::array<int32_t, 3>> addedSets;
  std::vector<std::array<int32_t, 2>> pairs;
  for (int32_t v = 0; v < mesh.vertexCount; ++v) {
    if (fans.first[size_t(v) + 1] - fans.first[size_t(v)] <= 2) continue;
    walker.Load(v);
    if (walker.neighbours.size() <= 4) continue;
    switch (operation) {
      case 'h':
        if (walker.singles.size() == 2 && added.size() < size_t(kMaxFilledFaces)) {
          const int32_t n1 = walker.singles[0], n2 = walker.singles[1];
          std::array<int32_t, 3> set{n1, n2, v};
          std::sort(set.begin(), set.end());
          if (addedSets.insert(set).second) added.push_back({n2, n1, v});
        }
        break;
      case 'e':
        if (walker.singles.empty()) changes += DecreaseShortestEdge(walker);
        break;
      case 'm':
        if (walker.singles.empty()) changes += DeformGeometry(walker);
        break;
      case 'c': {
        const std::vector<int32_t>& nb = walker.neighbours;
        for (size_t i = 0; i + 2 < nb.size(); ++i)
          if (nb[i] == nb[i + 1] && nb[i] == nb[i + 2] && pairs.size() < size_t(kMaxClenchedPairs))
            pairs.push_back({nb[i], v});
        break;
      }
      default:
        return 0;
    }
  }
  if (!added.empty()) {
    PrependFaces(mesh, added);
    changes += int32_t(added.size());
  }
  if (!pairs.empty()) changes += RemoveClenched(mesh, fans, pairs);
  return changes;
}

int32_t optimiseCommand(Mesh& mesh, ModeTag mode, int32_t chunk, const MeshHooks& hooks) {
  const int32_t changes = Optimise(mesh, mode, chunk);
  if (changes == 0) return 0;
  compactFaces(mesh);
  removeUnusedVertices(mesh, hooks);
  recomputeMesh(mesh, 0, hooks);
  return changes;
}
