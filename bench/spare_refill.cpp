// Milliseconds to refill the spare view, pick and depth buffers of a 1520 x 1008 view (what the
// present thread does after each present during the main loop's pause), with the last picture
// covering none, a third (a centred rectangle of about 58 % of the width and height, like
// fels.3ds at start-up) or all of the view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "render/layout.h"
#include "render/spare_buffers.h"

namespace {

void RefillSpares(benchmark::State& state) {
  constexpr size_t kWidth = 1520, kHeight = 1008, kPixels = kWidth * kHeight;
  const double side = std::sqrt(double(state.range(0)) / 100.0);
  const size_t objectWidth = size_t(side * kWidth), objectHeight = size_t(side * kHeight);
  const size_t left = (kWidth - objectWidth) / 2, top = (kHeight - objectHeight) / 2;
  ViewBuffers b;
  b.viewBuffer.assign(kPixels, 0);
  b.pickBuffer.assign(kPixels, -1);
  b.depthBuffer.assign(4 * kPixels, kEmptyDepth);
  b.spareView = b.viewBuffer;
  b.sparePick = b.pickBuffer;
  b.spareDepth = b.depthBuffer;
  b.lastFills.pixels = kPixels;
  b.lastFills.view = b.lastFills.pick = b.lastFills.depth = true;
  for (auto _ : state) {
    state.PauseTiming();
    // The picture of two frames back: the object over the fill.
    for (size_t y = top; y < top + objectHeight; ++y)
      for (size_t x = left; x < left + objectWidth; ++x) {
        const size_t i = y * kWidth + x;
        b.spareView[i] = 0x00402010u + uint32_t(x);
        b.sparePick[i] = int32_t(y);
        b.spareDepth[i] = float(x);
      }
    state.ResumeTiming();
    FillSpareBuffers(b, kWidth);
    benchmark::DoNotOptimize(b.spareView.data());
  }
}

}  // namespace

BENCHMARK(RefillSpares)->Arg(0)->Arg(34)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
