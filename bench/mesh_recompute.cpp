// How long a full recompute takes (compaction, unused vertices, reallocation, normalisation,
// normals, chunks, sorting by chunk, edges) on a closed surface and on a mesh of many small
// chunks, at about 100 thousand and 1 million faces, and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>

#include "mesh/mesh_ops.h"

namespace {

// A closed torus of `around` x `along` quads: 2 x around x along faces, around x along
// vertices.
void Torus(Mesh& m, int around, int along) {
  releaseMesh(m, kTagFrea);
  m.vertexCount = around * along;
  m.faceCount = 2 * around * along;
  allocateMesh(m, kTagAlla);
  for (int i = 0; i < along; ++i)
    for (int j = 0; j < around; ++j) {
      const float u = 6.2831853f * float(i) / float(along), v = 6.2831853f * float(j) / float(around);
      const float r = 3.0f + std::cos(v);
      m.vertices[size_t(i * around + j)] = {r * std::cos(u), r * std::sin(u), std::sin(v)};
    }
  int f = 0;
  for (int i = 0; i < along; ++i)
    for (int j = 0; j < around; ++j) {
      const int a = i * around + j, b = i * around + (j + 1) % around;
      const int c = ((i + 1) % along) * around + j, d = ((i + 1) % along) * around + (j + 1) % around;
      m.faces[size_t(f++)] = {a, b, d};
      m.faces[size_t(f++)] = {a, d, c};
    }
}

// `count` icosahedra (20 faces, 12 vertices each) on a grid, each its own chunk. Their faces
// are interleaved so that sorting by chunk has real work to do.
void Icosahedra(Mesh& m, int count) {
  static const float kT = 1.6180340f;
  static const Vec3 kCorners[12] = {{-1, kT, 0}, {1, kT, 0}, {-1, -kT, 0}, {1, -kT, 0},
                                    {0, -1, kT}, {0, 1, kT}, {0, -1, -kT}, {0, 1, -kT},
                                    {kT, 0, -1}, {kT, 0, 1}, {-kT, 0, -1}, {-kT, 0, 1}};
  static const Face kFaces[20] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                  {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                  {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                  {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  releaseMesh(m, kTagFrea);
  m.vertexCount = 12 * count;
  m.faceCount = 20 * count;
  allocateMesh(m, kTagAlla);
  const int side = int(std::ceil(std::sqrt(double(count))));
  for (int k = 0; k < count; ++k)
    for (int v = 0; v < 12; ++v) {
      const Vec3 c = kCorners[v];
      m.vertices[size_t(12 * k + v)] = {c.x + 5.0f * float(k % side), c.y + 5.0f * float(k / side), c.z};
    }
  for (int s = 0; s < 20; ++s)
    for (int k = 0; k < count; ++k) {
      const Face f = kFaces[s];
      m.faces[size_t(s * count + k)] = {12 * k + f.a, 12 * k + f.b, 12 * k + f.c};
    }
}

// Times recomputeMesh (full, with reallocation) on a freshly built mesh each iteration.
template <class Build>
void TimeRecompute(benchmark::State& state, Build build) {
  Mesh m;
  for (auto _ : state) {
    state.PauseTiming();
    build(m);
    state.ResumeTiming();
    recomputeMesh(m, 0);
    benchmark::DoNotOptimize(m.edgeCount);
  }
  state.counters["faces"] = m.faceCount;
  state.counters["edges"] = m.edgeCount;
  state.counters["chunks"] = m.chunkCount;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_RecomputeClosedSurface(benchmark::State& state) {
  const int around = 500, along = int(state.range(0)) / (2 * around);
  TimeRecompute(state, [&](Mesh& m) { Torus(m, around, along); });
}

void BM_RecomputeSmallChunks(benchmark::State& state) {
  TimeRecompute(state, [&](Mesh& m) { Icosahedra(m, int(state.range(0)) / 20); });
}

}  // namespace

BENCHMARK(BM_RecomputeClosedSurface)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeSmallChunks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
