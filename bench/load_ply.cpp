// Loading a binary PLY of one million faces plus the recompute that follows every load, as the
// workbench does it. The file is a bumpy grid generated in memory. Reports the peak resident
// memory of the whole process (ru_maxrss) as a counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "menu/load_object.h"
#include "menu/workbench.h"

namespace {

// Grid points, not cells: 1001 x 501 points give 1000 x 500 cells of two triangles each, hence the
// "- 1" wherever faces are counted.
constexpr int kColumns = 1001, kRows = 501;  // 2 x 1000 x 500 = 1,000,000 faces

std::shared_ptr<const std::vector<uint8_t>> GridPly() {
  const int vertices = kColumns * kRows, faces = 2 * (kColumns - 1) * (kRows - 1);
  const std::string header = "ply\nformat binary_little_endian 1.0\nelement vertex " +
                             std::to_string(vertices) +
                             "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                             std::to_string(faces) +
                             "\nproperty list uchar int vertex_indices\nend_header\n";
  auto image = std::make_shared<std::vector<uint8_t>>(header.begin(), header.end());
  // 12 bytes per vertex (three floats) and 13 per face (a count byte and three int32), about 19 MB
  // here. Reserving it all keeps the vector from reallocating, which would briefly hold two copies
  // and could raise the reported peak.
  image->reserve(header.size() + 12 * size_t(vertices) + 13 * size_t(faces));
  // Appends raw bytes in the host's order, so the header's "little_endian" holds only on a
  // little-endian machine.
  auto put = [&](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    image->insert(image->end(), b, b + n);
  };
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const float v[3] = {float(c), float(r), std::sin(float(c) * 0.1f) * std::cos(float(r) * 0.07f)};
      put(v, 12);
    }
  for (int r = 0; r + 1 < kRows; ++r)
    for (int c = 0; c + 1 < kColumns; ++c) {
      // Cell (0, 0) has a = 0, b = 1, d = 1001, e = 1002, giving (0, 1, 1002) and (0, 1002, 1001):
      // both wound the same way and sharing the diagonal a-e.
      const int32_t a = r * kColumns + c, b = a + 1, d = a + kColumns, e = d + 1;
      const int32_t tri[2][3] = {{a, b, e}, {a, e, d}};
      for (const auto& t : tri) {
        const uint8_t three = 3;
        put(&three, 1);
        put(t, 12);
      }
    }
  return image;
}

void BM_LoadPlyAndRecompute(benchmark::State& state) {
  const auto image = GridPly();
  auto wb = std::make_unique<Workbench>();
  for (auto _ : state) {
    // Shares the one image built before the loop, so neither generating nor copying it is timed.
    wb->objectImages.objectFileImage = image;
    const LoadResult result = LoadObject(*wb, 'f');
    if (!result.fileUsed || wb->mesh.faceCount != 2 * (kColumns - 1) * (kRows - 1))
      state.SkipWithError("the grid did not load");
    benchmark::DoNotOptimize(wb->mesh.edgeCount);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB. It is a high-water mark, so it includes the generated image.
  state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
  state.counters["faces"] = double(wb->mesh.faceCount);
}

}  // namespace

BENCHMARK(BM_LoadPlyAndRecompute)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
