// Reading a one-million-face binary STL and OBJ (both passes, as the loader runs them), next to
// `assimp info` on the same files in the same run; and undo and redo of a change to a
// one-million-face object. The files are a bumpy grid generated on the fly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "menu/load_object.h"
#include "files/readers.h"
#include "files/writers.h"
#include "menu/undo.h"
#include "mesh/mesh_ops.h"
#include "menu/workbench.h"

namespace {

constexpr int kColumns = 1001, kRows = 501;  // 2 x 1000 x 500 = 1,000,000 faces

Mesh Grid() {
  Mesh m;
  m.vertexCount = kColumns * kRows;
  m.faceCount = 2 * (kColumns - 1) * (kRows - 1);
  allocateMesh(m, kTagAlla);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      m.vertices[size_t(r * kColumns + c)] = {float(c), float(r),
                                              std::sin(float(c) * 0.1f) * std::cos(float(r) * 0.07f)};
  size_t f = 0;
  for (int r = 0; r + 1 < kRows; ++r)
    for (int c = 0; c + 1 < kColumns; ++c) {
      const int32_t a = r * kColumns + c, b = a + 1, d = a + kColumns, e = d + 1;
      m.faces[f++] = {a, b, e};
      m.faces[f++] = {a, e, d};
    }
  computeFaceNormals(m);
  return m;
}

const std::vector<uint8_t>& Image(SaveFormat format) {
  static const Mesh grid = Grid();
  static std::vector<uint8_t> images[9];
  std::vector<uint8_t>& image = images[int(format)];
  if (image.empty()) image = BuildObjectImage(grid, format);
  return image;
}

void ReadBothPasses(benchmark::State& state, SaveFormat format) {
  const std::vector<uint8_t>& image = Image(format);
  const ObjectKind kind = RecogniseObjectKind(image);
  std::vector<Vec3> vertices;
  std::vector<Face> faces;
  for (auto _ : state) {
    ObjectCounts counts;
    if (!CountObjectFile(kind, image, counts)) state.SkipWithError("count pass failed");
    vertices.resize(size_t(counts.vertexCount));
    faces.resize(size_t(counts.faceCount));
    if (!LoadObjectFile(kind, image, counts, vertices.data(), faces.data()))
      state.SkipWithError("load pass failed");
    benchmark::DoNotOptimize(faces.data());
  }
  state.counters["faces"] = double(faces.size());
}

// The same file through `assimp info` (the whole program, import and its default
// post-processing); skipped when assimp is not installed.
void AssimpInfo(benchmark::State& state, SaveFormat format, const char* name) {
  if (std::system("command -v assimp >/dev/null 2>&1") != 0) {
    state.SkipWithError("assimp is not installed");
    return;
  }
  const std::string path = std::string("/tmp/quarnel_bench_") + name;
  const std::vector<uint8_t>& image = Image(format);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                              std::streamsize(image.size()));
  const std::string command = "assimp info '" + path + "' >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("assimp failed");
  std::remove(path.c_str());
}

void BM_ReadBinarySTL(benchmark::State& state) { ReadBothPasses(state, SaveFormat::STL); }
void BM_ReadOBJ(benchmark::State& state) { ReadBothPasses(state, SaveFormat::OBJ); }
void BM_AssimpInfoBinarySTL(benchmark::State& state) { AssimpInfo(state, SaveFormat::STL, "grid.stl"); }
void BM_AssimpInfoOBJ(benchmark::State& state) { AssimpInfo(state, SaveFormat::OBJ, "grid.obj"); }

// Undo and then redo of "delete the first face" on the million-face grid; each iteration
// measures one undo and one redo (both restore the arrays and rebuild the derived data).
void BM_UndoRedoMillionFaces(benchmark::State& state) {
  auto wb = std::make_unique<Workbench>();
  wb->objectImages.objectFileImage =
      std::make_shared<const std::vector<uint8_t>>(Image(SaveFormat::PLY));
  LoadObject(*wb, 'f');
  {
    ObjectChange change(*wb, "remove triangle");
    removeFace(wb->mesh, 0);
    finishChunkEdit(wb->mesh);
  }
  for (auto _ : state) {
    if (!UndoObjectChange(*wb) || !RedoObjectChange(*wb)) state.SkipWithError("no step");
  }
  state.counters["faces"] = double(wb->mesh.faceCount);
}

}  // namespace

BENCHMARK(BM_ReadBinarySTL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AssimpInfoBinarySTL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ReadOBJ)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AssimpInfoOBJ)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_UndoRedoMillionFaces)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
