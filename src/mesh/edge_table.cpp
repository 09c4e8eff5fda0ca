#include <algorithm>

#include "mesh/mesh_ops.h"

namespace {

// The unique edges of one chunk go to `out` from position `total`, ascending by first and then
// second index; the border bit of an edge is cleared when a repeat of it is seen. The scan of
// sorted candidates only ever compares neighbours, and equal candidates are identical, so any
// way of ordering the candidates gives the same table.
struct EdgeWriter {
  Edge* out;
  uint8_t* border;
  int32_t total = 0;

  // Writes the sorted second indices `seconds[0..n)` of the candidates whose first index is a.
  void Emit(int32_t a, const int32_t* seconds, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (i + 1 < n && seconds[i] == seconds[i + 1]) {
        border[size_t(total) / 8] = uint8_t(border[size_t(total) / 8] & ~(1u << (total % 8)));
        continue;
      }
      out[total++] = {a, seconds[i]};
    }
  }
};

// Most buckets hold a handful of candidates, where insertion is quickest; a vertex with many
// edges (the centre of a fan or cone, a face repeated many times) goes through the full sort so
// no input makes the table quadratic.
inline void SortSeconds(int32_t* v, size_t n) {
  if (n > 16) {
    std::sort(v, v + n);
    return;
  }
  for (size_t p = 1; p < n; ++p) {
    const int32_t k = v[p];
    size_t q = p;
    while (q > 0 && v[q - 1] > k) {
      v[q] = v[q - 1];
      --q;
    }
    v[q] = k;
  }
}

// Reusable work buffers, sized by the largest chunk.
struct Work {
  std::vector<int32_t> counts, seconds;
  std::vector<uint64_t> keys;
};

// Buckets the candidates by their first index over the chunk's index range (a counting pass),
// then sorts each short bucket by the second index. Linear in the candidates plus the range.
void DenseChunk(const Face* faces, int32_t begin, int32_t end, int32_t lo, int32_t hi, Work& w,
                EdgeWriter& writer) {
  const size_t range = size_t(hi - lo) + 1;
  w.counts.assign(range + 1, 0);
  auto count = [&](int32_t p, int32_t q) { ++w.counts[size_t(std::min(p, q) - lo) + 1]; };
  for (int32_t f = begin; f < end; ++f) {
    const Face face = faces[f];
    count(face.a, face.b);
    count(face.b, face.c);
    count(face.c, face.a);
  }
  for (size_t i = 0; i < range; ++i) w.counts[i + 1] += w.counts[i];
  w.seconds.resize(size_t(w.counts[range]));
  auto place = [&](int32_t p, int32_t q) {
    const int32_t first = std::min(p, q);
    w.seconds[size_t(w.counts[size_t(first - lo)]++)] = std::max(p, q);
  };
  for (int32_t f = begin; f < end; ++f) {
    const Face face = faces[f];
    place(face.a, face.b);
    place(face.b, face.c);
    place(face.c, face.a);
  }
  // counts[i] is now the end of bucket i, the start of bucket i + 1.
  size_t start = 0;
  for (size_t b = 0; b < range; ++b) {
    const size_t stop = size_t(w.counts[b]);
    if (stop == start) continue;
    SortSeconds(w.seconds.data() + start, stop - start);
    writer.Emit(lo + int32_t(b), w.seconds.data() + start, stop - start);
    start = stop;
  }
}

// Chunks whose vertices are scattered over a wide range and chunks with deleted faces: sort
// packed (first, second) keys.
void SparseChunk(const Face* faces, int32_t begin, int32_t end, int32_t vertexCount, Work& w,
                 EdgeWriter& writer) {
  w.keys.clear();
  auto key = [](int32_t p, int32_t q) {
    return (uint64_t(uint32_t(std::min(p, q))) << 32) | uint32_t(std::max(p, q));
  };
  for (int32_t f = begin; f < end; ++f) {
    const Face face = faces[f];
    if (!faceUsable(face, vertexCount)) continue;
    w.keys.push_back(key(face.a, face.b));
    w.keys.push_back(key(face.b, face.c));
    w.keys.push_back(key(face.c, face.a));
  }
  std::sort(w.keys.begin(), w.keys.end());
  w.seconds.resize(w.keys.size());
  for (size_t i = 0; i < w.keys.size(); ++i) w.seconds[i] = int32_t(uint32_t(w.keys[i]));
  for (size_t i = 0; i < w.keys.size();) {
    const int32_t a = int32_t(w.keys[i] >> 32);
    size_t j = i;
    while (j < w.keys.size() && int32_t(w.keys[j] >> 32) == a) ++j;
    writer.Emit(a, w.seconds.data() + i, j - i);
    i = j;
  }
}

}  // namespace

void buildEdgeTable(Mesh& mesh, const MeshHooks& hooks) {
  ShowMeshProgress(hooks, "Calculating edges ..");
  clampMeshCounts(mesh);
  const int32_t faceCount = mesh.faceCount;
  const bool byChunk = mesh.chunkCount > 1 && mesh.chunkOfFace.size() >= size_t(faceCount);

  // Runs of faces that form one chunk (faces are sorted by chunk).
  mesh.largestChunkFaces = byChunk ? 0 : faceCount;
  std::vector<std::pair<int32_t, int32_t>> runs;
  if (!byChunk) {
    if (faceCount > 0) runs.push_back({0, faceCount});
  } else {
    for (int32_t i = 0; i < faceCount;) {
      int32_t end = i;
      while (end < faceCount && mesh.chunkOfFace[size_t(end)] == mesh.chunkOfFace[size_t(i)]) ++end;
      runs.push_back({i, end});
      mesh.largestChunkFaces = std::max(mesh.largestChunkFaces, end - i);
      i = end;
    }
  }

  const size_t slots = 3 * size_t(faceCount) + 100;
  MeshArray<Edge> edges = ZeroedArray<Edge>(slots);
  std::vector<uint8_t> border(slots * 12 / 32 + 1, 0xFF);
  EdgeWriter writer{edges.data(), border.data()};
  const Face* faces = mesh.faces.data();
  Work work;
  for (const auto& [begin, end] : runs) {
    int32_t lo = INT32_MAX, hi = 0;
    bool allUsable = true;
    for (int32_t f = begin; f < end; ++f) {
      const Face face = faces[f];
      if (!faceUsable(face, mesh.vertexCount)) {
        allUsable = false;
        continue;
      }
      lo = std::min({lo, face.a, face.b, face.c});
      hi = std::max({hi, face.a, face.b, face.c});
    }
    const int64_t candidates = 3 * int64_t(end - begin);
    // Deleted or out-of-range faces have no edges (a recomputed mesh has none of them).
    if (allUsable && int64_t(hi) - lo < 8 * candidates)
      DenseChunk(faces, begin, end, lo, hi, work, writer);
    else
      SparseChunk(faces, begin, end, mesh.vertexCount, work, writer);
  }
  work = Work{};  // the buffers are as big as the candidates: gone before the table is copied
  const int32_t total = writer.total;
  // Keep the table near its real size when many candidate slots stayed unused.
  if (3 * int64_t(faceCount) - total > 40000) {
    MeshArray<Edge> shrunk = ZeroedArray<Edge>(size_t(total) + 100);
    std::copy_n(edges.begin(), total, shrunk.begin());
    edges.swap(shrunk);
  }
  mesh.edges.swap(edges);
  mesh.borderEdgeBits.swap(border);
  mesh.edgeCount = total;
}
