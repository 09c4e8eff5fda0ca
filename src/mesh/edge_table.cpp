#include <algorithm>

#include "mesh/mesh_ops.h"

namespace {

// One candidate edge packed as (smaller index, larger index) in a 64-bit key, so that sorting
// the keys sorts by the first index and then by the second.
inline uint64_t EdgeKey(int32_t p, int32_t q) {
  return p < q ? (uint64_t(uint32_t(p)) << 32) | uint32_t(q)
               : (uint64_t(uint32_t(q)) << 32) | uint32_t(p);
}

// Sorts the candidates of one chunk. Equal candidates are identical, so the sorted sequence is
// the same whatever sort produces it. When the chunk's vertex indices are dense (always after
// the chunks are optimised, and for one-chunk meshes), a counting pass by the first index and
// short insertion sorts by the second beat any comparison sort.
void SortCandidates(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch,
                    std::vector<int32_t>& counts) {
  const size_t n = keys.size();
  if (n < 2) return;
  uint32_t lo = UINT32_MAX, hi = 0;
  for (uint64_t k : keys) {
    lo = std::min(lo, uint32_t(k >> 32));
    hi = std::max(hi, uint32_t(k >> 32));
  }
  const size_t range = size_t(hi - lo) + 1;
  if (n < 64 || range > 2 * n) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  counts.assign(range + 1, 0);
  for (uint64_t k : keys) ++counts[size_t(uint32_t(k >> 32) - lo) + 1];
  for (size_t i = 0; i < range; ++i) counts[i + 1] += counts[i];
  scratch.resize(n);
  for (uint64_t k : keys) scratch[size_t(counts[size_t(uint32_t(k >> 32) - lo)]++)] = k;
  // counts[i] now holds the end of bucket i, the start of bucket i + 1.
  size_t start = 0;
  for (size_t b = 0; b < range; ++b) {
    const size_t end = size_t(counts[b]);
    for (size_t p = start + 1; p < end; ++p) {
      const uint64_t k = scratch[p];
      size_t q = p;
      while (q > start && scratch[q - 1] > k) {
        scratch[q] = scratch[q - 1];
        --q;
      }
      scratch[q] = k;
    }
    start = end;
  }
  keys.swap(scratch);
}

}  // namespace

void buildEdgeTable(Mesh& mesh, const MeshHooks& hooks) {
  ShowMeshProgress(hooks, "Calculating edges ..");
  clampMeshCounts(mesh);
  const int32_t faceCount = mesh.faceCount;
  const int32_t vertexCount = mesh.vertexCount;
  const bool byChunk = mesh.chunkCount > 1 && mesh.chunkOfFace.size() >= size_t(faceCount);

  // Runs of faces that form one chunk.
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
  std::vector<Edge> edges(slots, Edge{});
  std::vector<uint8_t> border(slots * 12 / 32 + 1, 0xFF);
  std::vector<uint64_t> keys, scratch;
  std::vector<int32_t> counts;
  keys.reserve(3 * size_t(mesh.largestChunkFaces));
  int32_t total = 0;
  const Face* faces = mesh.faces.data();
  for (const auto& [begin, end] : runs) {
    keys.clear();
    for (int32_t f = begin; f < end; ++f) {
      const Face face = faces[f];
      if (!faceUsable(face, vertexCount)) continue;
      keys.push_back(EdgeKey(face.a, face.b));
      keys.push_back(EdgeKey(face.b, face.c));
      keys.push_back(EdgeKey(face.c, face.a));
    }
    SortCandidates(keys, scratch, counts);
    for (size_t i = 0; i < keys.size(); ++i) {
      if (i + 1 < keys.size() && keys[i] == keys[i + 1]) {
        // A repeat: the edge is shared inside its chunk.
        const size_t bit = size_t(total);
        border[bit / 8] = uint8_t(border[bit / 8] & ~(1u << (bit % 8)));
        continue;
      }
      edges[size_t(total++)] = {int32_t(keys[i] >> 32), int32_t(uint32_t(keys[i]))};
    }
  }
  // Keep the table near its real size when many candidate slots stayed unused.
  if (3 * int64_t(faceCount) - total > 40000) {
    std::vector<Edge> shrunk(edges.begin(), edges.begin() + total);
    shrunk.resize(size_t(total) + 100, Edge{});
    edges.swap(shrunk);
  }
  mesh.edges.swap(edges);
  mesh.borderEdgeBits.swap(border);
  mesh.edgeCount = total;
}
