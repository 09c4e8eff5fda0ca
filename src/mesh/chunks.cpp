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

namespace {

// Union-find over the vertices with path halving; the set of a vertex is the chunk of every
// face that uses it.
int32_t Root(std::vector<int32_t>& parent, int32_t v) {
  while (parent[size_t(v)] != v) {
    parent[size_t(v)] = parent[size_t(parent[size_t(v)])];
    v = parent[size_t(v)];
  }
  return v;
}

void Join(std::vector<int32_t>& parent, int32_t a, int32_t b) {
  a = Root(parent, a);
  b = Root(parent, b);
  if (a != b) parent[size_t(std::max(a, b))] = std::min(a, b);
}

}  // namespace

// A chunk is a connected set of faces, and the flood fill that starts a chunk at the lowest
// face not yet reached numbers the chunks in the order of their lowest faces. Joining the
// corners of every face into vertex sets and numbering the sets in the order in which the face
// scan first meets them gives the same numbers without walking the incidence lists.
void detectChunks(Mesh& mesh, const MeshHooks& hooks, IncidenceTable* incidence) {
  compactFaces(mesh);
  removeUnusedVertices(mesh, hooks);
  ShowMeshProgress(hooks, "Chunks detecting - first stage..");
  if (incidence) *incidence = BuildTable(mesh);
  ShowMeshProgress(hooks, "Chunks detecting - second stage..");

  const int32_t faceCount = mesh.faceCount, vertexCount = mesh.vertexCount;
  std::vector<uint16_t>().swap(mesh.chunkOfFace);
  mesh.chunkOfFace.assign(size_t(faceCount) + 50, 0);
  std::vector<ChunkRecord>().swap(mesh.chunks);  // numbering changes; records are rebuilt

  const Face* faces = mesh.faces.data();
  std::vector<int32_t> parent(static_cast<size_t>(vertexCount));
  for (int32_t v = 0; v < vertexCount; ++v) parent[size_t(v)] = v;
  for (int32_t f = 0; f < faceCount; ++f) {
    Join(parent, faces[f].a, faces[f].b);
    Join(parent, faces[f].a, faces[f].c);
  }
  // number[root] = chunk number + 1 once the scan has met the set.
  std::vector<int32_t> number(size_t(vertexCount), 0);
  int32_t seeds = 0;
  for (int32_t f = 0; f < faceCount; ++f) {
    int32_t& n = number[size_t(Root(parent, faces[f].a))];
    if (n == 0) n = ++seeds;
    mesh.chunkOfFace[size_t(f)] = uint16_t(std::min(n - 1, kLastChunkNumber));
  }
  mesh.chunkCount = std::min(seeds, kLastChunkNumber + 1);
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

  MeshArray<Face> faces = ZeroedArray<Face>(size_t(n) + 150);
  const bool haveNormals = mesh.faceNormals.size() >= size_t(n);
  MeshArray<Vec3> normals = ZeroedArray<Vec3>(haveNormals ? mesh.faceNormals.size() : 0);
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
