// The inside-face, inside-vertex, crack and collided-edge operations at about 100 thousand faces:
// time per call and the extra memory each needs at its peak, as a multiple of the memory the
// mesh itself holds ("memory x mesh").
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench_meshes.h"
#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"

// Every allocation of this program is counted, so that a benchmark can read the peak of what
// the operation allocated on top of what was there before.
namespace {
std::atomic<size_t> liveBytes{0}, peakBytes{0};

void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  const size_t now = liveBytes += malloc_usable_size(p);
  size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}
}  // namespace

void* operator new(size_t n) { return Counted(std::malloc(n)); }
void* operator new[](size_t n) { return Counted(std::malloc(n)); }
// GCC takes the free() below for a mismatch with the replaced operator new, which calls malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (p) liveBytes -= malloc_usable_size(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

// The mesh arrays take their blocks from these instead of new; this program's versions count
// them like every other allocation (calloc hands out zeroed memory as the library's do).
void* AllocateZeroedBlock(size_t bytes) { return Counted(std::calloc(1, bytes ? bytes : 1)); }
void ReleaseZeroedBlock(void* block, size_t) { operator delete(block); }

namespace {

template <class T, class Allocator>
size_t Bytes(const std::vector<T, Allocator>& v) {
  return v.capacity() * sizeof(T);
}

size_t MeshBytes(const Mesh& m) {
  return Bytes(m.vertices) + Bytes(m.faces) + Bytes(m.faceNormals) + Bytes(m.vertexNormals) +
         Bytes(m.viewVertices) + Bytes(m.viewVertexNormals) + Bytes(m.viewFaceNormals) +
         Bytes(m.vertexUV) + Bytes(m.vertexUV16) + Bytes(m.edges) + Bytes(m.borderEdgeBits) +
         Bytes(m.chunkOfFace) + Bytes(m.chunks);
}

// A closed torus of 250 x 200 quads (100 thousand faces) in the unit box.
Mesh Torus100k() {
  Mesh m;
  m.vertexCount = 250 * 200;
  m.faceCount = 2 * 250 * 200;
  allocateMesh(m, kTagAlla);
  for (int i = 0; i < 250; ++i)
    for (int j = 0; j < 200; ++j) m.vertices[size_t(i * 200 + j)] = bench::TorusVertex(i, j, 250, 200);
  for (int i = 0; i < 250; ++i)
    for (int j = 0; j < 200; ++j) bench::TorusQuad(i, j, 250, 200, &m.faces[size_t(2 * (i * 200 + j))]);
  recomputeMesh(m, kTagFirs);
  return m;
}

// Two such tori, the second turned a quarter about x and moved so that their tubes run through
// each other: 200 thousand faces, two chunks.
Mesh LinkedTori() {
  const Mesh one = Torus100k();
  Mesh m;
  m.vertexCount = 2 * one.vertexCount;
  m.faceCount = 2 * one.faceCount;
  allocateMesh(m, kTagAlla);
  for (int32_t v = 0; v < one.vertexCount; ++v) {
    const Vec3 p = one.vertices[size_t(v)];
    m.vertices[size_t(v)] = p;
    m.vertices[size_t(one.vertexCount + v)] = {p.x + 0.3f, p.z, p.y};
  }
  for (int32_t f = 0; f < one.faceCount; ++f) {
    const Face q = one.faces[size_t(f)];
    m.faces[size_t(f)] = q;
    m.faces[size_t(one.faceCount + f)] = {q.a + one.vertexCount, q.b + one.vertexCount,
                                          q.c + one.vertexCount};
  }
  recomputeMesh(m, kTagFirs);
  return m;
}

// Runs `op` on a fresh copy of `source` per iteration and reports the extra memory at its peak
// against the memory of the mesh.
template <class Op>
void Measure(benchmark::State& state, const Mesh& source, Op op) {
  double ratio = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Mesh m = source;
    const size_t before = liveBytes.load();
    peakBytes = before;
    state.ResumeTiming();
    op(m);
    state.PauseTiming();
    ratio = double(peakBytes.load() - before) / double(MeshBytes(source));
    state.ResumeTiming();
  }
  state.counters["faces"] = double(source.faceCount);
  state.counters["memory x mesh"] = ratio;
}

const Mesh& Torus() {
  static const Mesh m = Torus100k();
  return m;
}
const Mesh& Linked() {
  static const Mesh m = LinkedTori();
  return m;
}
int Jobs(const benchmark::State& state) { return int(state.range(0)); }

void BM_RemoveInsideFaces(benchmark::State& state) {
  Measure(state, Torus(), [&](Mesh& m) { removeInsideFaces(m, Jobs(state)); });
}
void BM_MarkInsideVertices(benchmark::State& state) {
  Measure(state, Torus(), [&](Mesh& m) {
    installInsideVertexMarks(m, markInsideVertices(m, kWholeObject, Jobs(state)), kWholeObject);
  });
}
void BM_MarkInsideVerticesOfChunk(benchmark::State& state) {
  Measure(state, Linked(), [&](Mesh& m) { installInsideVertexMarks(m, markInsideVertices(m, 0, Jobs(state)), 0); });
}
void BM_MarkIntersectedEdges(benchmark::State& state) {
  Measure(state, Linked(), [&](Mesh& m) { collideEdges(m, kCollideMark, -1, Jobs(state)); });
}
void BM_SmoothInsideEdges(benchmark::State& state) {
  Measure(state, Linked(), [&](Mesh& m) { collideEdges(m, kCollideSmoothInner, -1, Jobs(state)); });
}
void BM_SmoothInsideEdges2(benchmark::State& state) {
  Measure(state, Linked(), [&](Mesh& m) { collideEdges(m, kCollideSmoothLoose, -1, Jobs(state)); });
}
void BM_SplitAtIntersections(benchmark::State& state) {
  Measure(state, Linked(), [&](Mesh& m) { collideEdges(m, kCollideSplit, -1, Jobs(state)); });
}

// The removals by marks, with marks made once beforehand: whole-object marks of the linked tori
// and, for the walk around inside vertices, their collided edges.
const Mesh& Marked() {
  static const Mesh m = [] {
    Mesh marked = LinkedTori();
    installInsideVertexMarks(marked, markInsideVertices(marked, kWholeObject, 2), kWholeObject);
    collideEdges(marked, kCollideMark, -1, 2);
    return marked;
  }();
  return m;
}
void BM_RemoveAllInnerFaces(benchmark::State& state) {
  Measure(state, Marked(), [](Mesh& m) { removeAllInnerFaces(m); });
}
void BM_RemoveUncrossedInsideFaces(benchmark::State& state) {
  Measure(state, Marked(), [](Mesh& m) { removeUncrossedInsideFaces(m); });
}
void BM_DeleteInnerFacesOfChunk(benchmark::State& state) {
  static const Mesh marked = [] {
    Mesh m = LinkedTori();
    installInsideVertexMarks(m, markInsideVertices(m, 0, 2), 0);
    return m;
  }();
  Measure(state, marked, [](Mesh& m) { deleteInnerFacesOfChunk(m, 0); });
}

// A torus whose every other ring of quads has its long side split by a vertex that the faces
// on one side do not use: one crack per split quad.
void BM_RemoveCracks(benchmark::State& state) {
  static const Mesh cracked = [] {
    Mesh m = Torus();
    const int32_t faces = m.faceCount, vertices = m.vertexCount;
    m.vertices.resize(m.vertices.size() + size_t(faces));
    m.faces.resize(m.faces.size() + size_t(faces));
    int32_t added = 0;
    for (int32_t f = 0; f < faces; f += 4) {
      // Face f = (v00, v10, v11): put a vertex in the middle of v00-v10 and split the face.
      const Face q = m.faces[size_t(f)];
      const int32_t k = vertices + added++;
      m.vertices[size_t(k)] = (m.vertices[size_t(q.a)] + m.vertices[size_t(q.b)]) * 0.5f;
      m.faces[size_t(f)] = {q.a, k, q.c};
      m.faces[size_t(m.faceCount++)] = {k, q.b, q.c};
    }
    m.vertexCount = vertices + added;
    recomputeMesh(m);
    return m;
  }();
  Measure(state, cracked, [](Mesh& m) { removeCracks(m); });
}

void BM_SelectProtrudingParts(benchmark::State& state) {
  static const Mesh viewed = [] {
    Mesh m = LinkedTori();
    sortChunksCommand(m);
    for (int32_t v = 0; v < m.vertexCount; ++v)
      m.viewVertices[size_t(v)] = m.vertices[size_t(v)] * 450.0f + Vec3{760, 504, 0};
    return m;
  }();
  std::vector<float> depth(1520 * 1008 * 4);
  std::vector<int32_t> pick(1520 * 1008);
  const PickRaster raster{depth.data(), pick.data(), 1520, 1008};
  Measure(state, viewed, [&](Mesh& m) {
    ProtrudingSelection out;
    selectProtrudingParts(m, raster, 760 - 300, 504, 100, 504, Jobs(state), out);
  });
}

}  // namespace

BENCHMARK(BM_RemoveInsideFaces)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MarkInsideVertices)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MarkInsideVerticesOfChunk)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MarkIntersectedEdges)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmoothInsideEdges)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmoothInsideEdges2)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SplitAtIntersections)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RemoveAllInnerFaces)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RemoveUncrossedInsideFaces)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeleteInnerFacesOfChunk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RemoveCracks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectProtrudingParts)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
