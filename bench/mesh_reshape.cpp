// Tessellation, displacement, the series copy, both crops, the octree statistics and the four
// optimisation repairs on a closed torus of about 100 thousand faces. Besides the time, each
// reports the mesh's own memory and the most memory the operation held on top of it (counted
// by the allocator hooks below), so the ratio shows whether it stays within three meshes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench_meshes.h"
#include "mesh/tessellate_ops.h"
#include "render/crop_front.h"
#include "shapes/optimise.h"

namespace {

std::atomic<long long> liveBytes{0}, peakBytes{0};

void Count(long long delta) {
  const long long now = liveBytes.fetch_add(delta) + delta;
  long long peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

// Every allocation of the process goes through these, with its size kept in front of it.
void* operator new(size_t size) {
  void* p = std::malloc(size + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = size;
  Count((long long)size);
  return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - 16;
  Count(-(long long)*reinterpret_cast<size_t*>(base));
  std::free(base);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

// The mesh arrays take their blocks from these instead of new; this program's versions count
// them like every other allocation (calloc hands out zeroed memory as the library's do).
void* AllocateZeroedBlock(size_t bytes) {
  void* p = std::calloc(1, bytes + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = bytes;
  Count((long long)bytes);
  return static_cast<char*>(p) + 16;
}
void ReleaseZeroedBlock(void* block, size_t) { operator delete(block); }

namespace {

constexpr int kSides = 500;

// A closed torus of about `faces` faces, recomputed.
void BuildTorus(Mesh& m, int faces) {
  const int rings = faces / (2 * kSides);
  releaseMesh(m, kTagFrea);
  m.vertexCount = rings * kSides;
  m.faceCount = 2 * rings * kSides;
  allocateMesh(m, kTagAlla);
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < kSides; ++j) {
      m.vertices[size_t(i * kSides + j)] = bench::TorusVertex(i, j, rings, kSides);
      bench::TorusQuad(i, j, rings, kSides, &m.faces[size_t(2 * (i * kSides + j))]);
    }
  recomputeMesh(m, kTagFirs);
}

// Runs `op` on a fresh torus every iteration; reports faces, the mesh's bytes and the peak of
// bytes allocated beyond what was live when the operation started.
template <class Op>
void TimeOperation(benchmark::State& state, Op op) {
  Mesh m;
  long long meshBytes = 0, extra = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BuildTorus(m, int(state.range(0)));
    const long long start = liveBytes.load();
    meshBytes = start;
    peakBytes.store(start);
    state.ResumeTiming();
    op(m);
    benchmark::DoNotOptimize(m.faceCount);
    state.PauseTiming();
    extra = std::max(extra, peakBytes.load() - start);
    state.ResumeTiming();
  }
  state.counters["faces_after"] = m.faceCount;
  state.counters["mesh_MiB"] = double(meshBytes) / (1 << 20);
  state.counters["extra_MiB"] = double(extra) / (1 << 20);
  state.counters["extra_per_mesh"] = double(extra) / double(meshBytes);
}

std::vector<Vec3> ViewPositions(const Mesh& m) {
  std::vector<Vec3> view(size_t(m.vertexCount));
  for (int32_t v = 0; v < m.vertexCount; ++v) view[size_t(v)] = m.vertices[size_t(v)] * 500.0f + Vec3{760, 504, 0};
  return view;
}

void BM_TessellateFaces(benchmark::State& state) {
  TimeOperation(state, [](Mesh& m) {
    TessellationResult r = tessellateFaces(m, 0, 0, TessellationSettings{});
    benchmark::DoNotOptimize(r.faceCount);
  });
}
void BM_TessellateSelectedPartCommand(benchmark::State& state) {
  TimeOperation(state, [](Mesh& m) { tessellateSelectedPart(m, TessellationSettings{}); });
}
void BM_TessellateChunkCommand(benchmark::State& state) {
  TimeOperation(state, [](Mesh& m) { tessellateChunk(m, 0, TessellationSettings{}); });
}
void BM_DisplacementCommand(benchmark::State& state) {
  static std::vector<uint32_t> texture(512 * 512, 0x00406080);
  TimeOperation(state, [](Mesh& m) {
    for (int32_t v = 0; v < m.vertexCount; ++v) m.vertexUV16[size_t(v)] = {int16_t(v), int16_t(v >> 9)};
    DisplacementSettings s;
    s.texture = texture.data();
    displaceVertices(m, s);
    recomputeMeshInPlace(m);
  });
}
void BM_MakeSerieCommand(benchmark::State& state) {
  TimeOperation(state, [](Mesh& m) {
    makeSeries(m, 3.0f);
    recomputeMesh(m);
  });
}
void BM_CropFacesCommand(benchmark::State& state) {
  TimeOperation(state, [](Mesh& m) {
    const std::vector<Vec3> view = ViewPositions(m);
    const float area[4] = {0, 0, 760, 1008};
    cropFaces(m, view.data(), area);
    recomputeMesh(m);
  });
}
void BM_CropFrontCommand(benchmark::State& state) {
  TimeOperation(state, [](Mesh& m) {
    const std::vector<Vec3> view = ViewPositions(m);
    cropFront(m, view.data());
    removeUnusedVertices(m);
    recomputeMesh(m);
  });
}
void BM_BuildOctreeCounts(benchmark::State& state) {
  TimeOperation(state, [](Mesh& m) { buildOctreeCounts(m); });
}
void BM_OptimiseCommand(benchmark::State& state) {
  const ModeTag modes[4] = {kOptimiseFillHoles, kOptimiseDeform, kOptimiseShortestEdge, kOptimiseClenched};
  const ModeTag mode = modes[state.range(1)];
  TimeOperation(state, [mode](Mesh& m) { optimiseCommand(m, mode, -1); });
  state.SetLabel(state.range(1) == 0   ? "fill holes"
                 : state.range(1) == 1 ? "deform geometry"
                 : state.range(1) == 2 ? "decrease shortest edge"
                                       : "remove clenched");
}

}  // namespace

BENCHMARK(BM_TessellateFaces)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TessellateSelectedPartCommand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TessellateChunkCommand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplacementCommand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeSerieCommand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CropFacesCommand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CropFrontCommand)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOctreeCounts)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptimiseCommand)->Args({100000, 0})->Args({100000, 1})->Args({100000, 2})->Args({100000, 3})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
