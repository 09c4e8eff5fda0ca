// How long the picture generators take: the fractal texture over a full-screen view (the one
// expensive generator, split into row bands on worker threads), the two light maps and the
// bump map.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "surface/light_maps.h"
#include "surface/random.h"
#include "surface/textures.h"

static void BM_FractalTexture(benchmark::State& state) {
  const int width = 1520, height = 1008;
  auto pictures = std::make_unique<Pictures>();
  std::vector<uint32_t> scratch(size_t(width * height) + kTexelCount);
  const int cpuCount = int(std::max(1u, std::thread::hardware_concurrency()));
  for (auto _ : state) {
    GenerateFractal(*pictures, scratch, width, height, cpuCount, kInitialTextureFactor);
    benchmark::DoNotOptimize(pictures->texture.data());
  }
}
BENCHMARK(BM_FractalTexture)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_LightMaps(benchmark::State& state) {
  auto pictures = std::make_unique<Pictures>();
  Lights lights;
  NormaliseLightSources(lights);
  for (auto _ : state) {
    BuildSmoothLightMap(lights, *pictures);
    BuildEnvironmentMap(lights, *pictures);
    benchmark::DoNotOptimize(pictures->environmentMap.data());
  }
}
BENCHMARK(BM_LightMaps)->Unit(benchmark::kMillisecond);

static void BM_RandomBumpMap(benchmark::State& state) {
  auto pictures = std::make_unique<Pictures>();
  uint32_t seed = kInitialRandomSeed;
  for (auto _ : state) {
    GenerateBumpMap(*pictures, BumpsRandom, seed);
    benchmark::DoNotOptimize(pictures->bumpMap.data());
  }
}
BENCHMARK(BM_RandomBumpMap)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
