// Inputs shaped to make the topology steps quadratic. Loading meshes in which one vertex has very
// many edges listed out of order: a fan listed in reverse, one face repeated, and one face
// repeated with alternating windings (real scans and cones have such vertices); each must load
// in about the time of an ordinary mesh of the same size. And the record sort on keys arranged
// so that every partition splits off a single record.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "menu/load_object.h"
#include "mesh/mesh_ops.h"
#include "mesh/sort.h"
#include "menu/workbench.h"

namespace {

std::shared_ptr<const std::vector<uint8_t>> Ply(const std::vector<float>& xyz,
                                                const std::vector<int32_t>& corners) {
  const std::string header = "ply\nformat binary_little_endian 1.0\nelement vertex " +
                             std::to_string(xyz.size() / 3) +
                             "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                             std::to_string(corners.size() / 3) +
                             "\nproperty list uchar int vertex_indices\nend_header\n";
  auto image = std::make_shared<std::vector<uint8_t>>(header.begin(), header.end());
  auto put = [&](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    image->insert(image->end(), b, b + n);
  };
  put(xyz.data(), 4 * xyz.size());
  for (size_t i = 0; i < corners.size(); i += 3) {
    const uint8_t three = 3;
    put(&three, 1);
    put(&corners[i], 12);
  }
  return image;
}

// A fan of n faces around vertex 0, listed from the last face to the first.
std::shared_ptr<const std::vector<uint8_t>> ReverseFan(int n) {
  std::vector<float> xyz = {0, 0, 0};
  for (int i = 0; i <= n; ++i) {
    const float a = float(i) * 6.2831853f / float(n + 1);
    xyz.insert(xyz.end(), {std::cos(a), std::sin(a), 0});
  }
  std::vector<int32_t> corners;
  for (int i = n; i >= 1; --i) corners.insert(corners.end(), {0, i, i + 1});
  return Ply(xyz, corners);
}

// n copies of the face (0, 1, 2); with `alternate` every second copy is wound (0, 2, 1).
std::shared_ptr<const std::vector<uint8_t>> Copies(int n, bool alternate) {
  std::vector<int32_t> corners;
  for (int i = 0; i < n; ++i)
    corners.insert(corners.end(), {0, alternate && i % 2 ? 2 : 1, alternate && i % 2 ? 1 : 2});
  return Ply({0, 0, 0, 1, 0, 0, 0, 1, 0}, corners);
}

void Load(benchmark::State& state, const std::shared_ptr<const std::vector<uint8_t>>& image) {
  auto wb = std::make_unique<Workbench>();
  for (auto _ : state) {
    wb->objectImages.objectFileImage = image;
    if (!LoadObject(*wb, 'f').fileUsed) state.SkipWithError("the mesh did not load");
    benchmark::DoNotOptimize(wb->mesh.edgeCount);
  }
  state.counters["faces"] = double(wb->mesh.faceCount);
}

void BM_LoadReverseFan100k(benchmark::State& state) { Load(state, ReverseFan(100000)); }
void BM_LoadOneFaceMillionTimes(benchmark::State& state) { Load(state, Copies(1000000, false)); }
void BM_LoadAlternatingWindingsMillion(benchmark::State& state) { Load(state, Copies(1000000, true)); }

// Keys that reach the quicksort as 0, 2, 3, ..., n - 1, 1 after the interleaving rounds: the
// rounds are a fixed permutation, found by running them over the record positions.
std::vector<SortRecord> OneByOneKeys(int n) {
  std::vector<SortRecord> position(static_cast<size_t>(n)), scratch(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) position[size_t(i)] = {0, i};
  for (int round = 0; round < 6; ++round) {
    const int q = n / 4;
    for (int k = 0; k < q; ++k)
      for (int quarter = 0; quarter < 4; ++quarter)
        scratch[size_t(4 * k + quarter)] = position[size_t(quarter * q + k)];
    for (int k = 4 * q; k < n; ++k) scratch[size_t(k)] = position[size_t(k)];
    position.swap(scratch);
  }
  std::vector<SortRecord> keys(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    keys[size_t(position[size_t(k)].value)] = {k == 0 ? 0 : k == n - 1 ? 1 : k + 1, k};
  return keys;
}

void BM_SortRecordsSplitOneByOne(benchmark::State& state) {
  const std::vector<SortRecord> input = OneByOneKeys(int(state.range(0)));
  std::vector<SortRecord> records, scratch(input.size());
  for (auto _ : state) {
    records = input;
    sortRecords(records.data(), scratch.data(), int(records.size()));
    benchmark::DoNotOptimize(records.data());
  }
}

// "merge vertices" on 200,000 vertices crowded into 16 x 16 pixels (a dense model seen small),
// each with its own normal: with the normal tolerance of the first value (0) nothing can match,
// with the second (8e-6) hardly anything does; neither may compare every pair.
void BM_MergeCrowdedVertices(benchmark::State& state) {
  const int n = 200000;
  Mesh mesh;
  mesh.vertexCount = n;
  mesh.faceCount = n - 2;
  allocateMesh(mesh, kTagAlla);
  uint32_t seed = 1;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24);
  };
  for (int v = 0; v < n; ++v) {
    mesh.vertices[size_t(v)] = {float(v), 0, 0};
    mesh.viewVertices[size_t(v)] = {100 + 16 * next(), 100 + 16 * next(), 0};
    const float a = 6.2831853f * next();
    mesh.viewVertexNormals[size_t(v)] = {std::cos(a), std::sin(a), 0};
  }
  for (int f = 0; f < n - 2; ++f) mesh.faces[size_t(f)] = {f, f + 1, f + 2};
  MergeSettings settings = mergeSettingsFromStates(0, int(state.range(0)), 1);
  settings.area[2] = settings.area[3] = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    Mesh copy = mesh;
    state.ResumeTiming();
    mergeVertices(copy, settings);
    benchmark::DoNotOptimize(copy.vertexCount);
  }
}

}  // namespace

BENCHMARK(BM_MergeCrowdedVertices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRecordsSplitOneByOne)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadReverseFan100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOneFaceMillionTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAlternatingWindingsMillion)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
