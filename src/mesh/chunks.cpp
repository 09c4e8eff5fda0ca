#include <algorithm>

#include "mesh/mesh_ops.h"
#include "mesh/sort.h"

namespace {

// Chunk numbers are stored in 16 bits. Chunks found after the 65535th all share the last
// number: they are still grouped, sorted and edged correctly (they share no vertices), only
// the operations on a picked chunk then treat them as one.
constexpr int32_t kLastChunkNumber = 65535;

// Faces around each vertex, grouped by vertex in ascending order, each group ascending by face
// index: what sorting (vertex, face) records by vertex yields, up to the order inside a group,
// which none of the users looks at.
IncidenceTable BuildTable(const Mesh& mesh) {
  IncidenceTable t;
  const int32_t vertexCount = mesh.vertexCount;
  t.firstRecord.assign(size_t(vertexCount) + 1, 0);
  const Face* faces = mesh.faces.data();
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = faces[f];
    if (!faceInRange(face, vertexCount)) continue;
    ++t.firstRecord[size_t(face.a) + 1];
    ++t.firstRecord[size_t(face.b) + 1];
    ++t.firstRecord[size_t(face.c) + 1];
  }
  for (int32_t v = 0; v < vertexCount; ++v) t.firstRecord[size_t(v) + 1] += t.firstRecord[size_t(v)];
  t.faceOfRecord.assign(size_t(t.firstRecord[size_t(vertexCount)]), 0);
  std::vector<int32_t> next(t.firstRecord.begin(), t.firstRecord.end() - 1);
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = faces[f];
    if (!faceInRange(face, vertexCount)) continue;
    t.faceOfRecord[size_t(next[size_t(face.a)]++)] = f;
    t.faceOfRecord[size_t(next[size_t(face.b)]++)] = f;
    t.faceOfRecord[size_t(next[size_t(face.c)]++)] = f;
  }
  return t;
}

}  // namespace

IncidenceTable buildIncidence(Mesh& mesh, const MeshHooks& hooks) {
  compactFaces(mesh);
  removeUnusedVertices(mesh, hooks);
  ShowMeshProgress(hooks, "Chunks detecting - first stage..");
  IncidenceTable t = BuildTable(mesh);
  ShowMeshProgress(hooks, "Chunks detecting - second stage..");
  return t;
}

void detectChunks(Mesh& mesh, const MeshHooks& hooks, IncidenceTable* incidence) {
  IncidenceTable t = buildIncidence(mesh, hooks);
  const int32_t faceCount = mesh.faceCount;
  std::vector<uint16_t>().swap(mesh.chunkOfFace);
  mesh.chunkOfFace.assign(size_t(faceCount) + 50, 0);
  std::vector<ChunkRecord>().swap(mesh.chunks);  // numbering changes; records are rebuilt

  const Face* faces = mesh.faces.data();
  std::vector<uint8_t> faceReached(size_t(faceCount), 0);
  std::vector<uint8_t> vertexDone(size_t(mesh.vertexCount), 0);
  std::vector<int32_t> queue(3 * size_t(faceCount) + 3);
  int32_t seeds = 0;
  for (int32_t seed = 0; seed < faceCount; ++seed) {
    if (faceReached[size_t(seed)]) continue;
    const uint16_t number = uint16_t(std::min(seeds, kLastChunkNumber));
    ++seeds;
    faceReached[size_t(seed)] = 1;
    mesh.chunkOfFace[size_t(seed)] = number;
    size_t head = 0, tail = 0;
    queue[tail++] = faces[seed].a;
    queue[tail++] = faces[seed].b;
    queue[tail++] = faces[seed].c;
    while (head < tail) {
      const int32_t v = queue[head++];
      // A vertex's faces are all reached the first time it is taken from the queue.
      if (vertexDone[size_t(v)]) continue;
      vertexDone[size_t(v)] = 1;
      for (int32_t r = t.firstRecord[size_t(v)]; r < t.firstRecord[size_t(v) + 1]; ++r) {
        const int32_t f = t.faceOfRecord[size_t(r)];
        if (faceReached[size_t(f)]) continue;
        faceReached[size_t(f)] = 1;
        mesh.chunkOfFace[size_t(f)] = number;
        queue[tail++] = faces[f].a;
        queue[tail++] = faces[f].b;
        queue[tail++] = faces[f].c;
      }
    }
  }
  mesh.chunkCount = std::min(seeds, kLastChunkNumber + 1);
  if (incidence) *incidence = std::move(t);
}

void sortFacesByChunk(Mesh& mesh) {
  if (mesh.chunkCount <= 1) return;
  compactFaces(mesh);
  const int32_t n = mesh.faceCount;
  if (mesh.chunkOfFace.size() < size_t(n)) return;  // chunks not detected for these faces
  std::vector<SortRecord> records(static_cast<size_t>(n)), scratch(static_cast<size_t>(n));
  for (int32_t f = 0; f < n; ++f) records[size_t(f)] = {mesh.chunkOfFace[size_t(f)], f};
  // The record sort fixes the order of faces inside a chunk, which the saved files show.
  sortRecords(records.data(), scratch.data(), n);

  std::vector<Face> faces(size_t(n) + 150, Face{});
  const bool haveNormals = mesh.faceNormals.size() >= size_t(n);
  std::vector<Vec3> normals(haveNormals ? mesh.faceNormals.size() : 0);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t f = records[size_t(i)].value;
    faces[size_t(i)] = mesh.faces[size_t(f)];
    if (haveNormals) normals[size_t(i)] = mesh.faceNormals[size_t(f)];
    mesh.chunkOfFace[size_t(i)] = uint16_t(records[size_t(i)].key);
  }
  mesh.faces.swap(faces);
  if (haveNormals) mesh.faceNormals.swap(normals);

  std::vector<ChunkRecord>().swap(mesh.chunks);
  recountChunkRuns(mesh);
}

void recountChunkRuns(Mesh& mesh) {
  const int32_t n = std::min<int32_t>(mesh.faceCount, int32_t(mesh.chunkOfFace.size()));
  if (mesh.chunks.size() < size_t(mesh.chunkCount) + 1) mesh.chunks.assign(size_t(mesh.chunkCount) + 13, {});
  for (ChunkRecord& r : mesh.chunks) r = {};
  mesh.largestChunkFaces = 0;
  for (int32_t i = 0; i < n;) {
    const uint16_t c = mesh.chunkOfFace[size_t(i)];
    int32_t end = i;
    while (end < n && mesh.chunkOfFace[size_t(end)] == c) ++end;
    if (c < mesh.chunks.size()) mesh.chunks[c] = {end - i, 0, 0, i};
    mesh.largestChunkFaces = std::max(mesh.largestChunkFaces, end - i);
    i = end;
  }
}
