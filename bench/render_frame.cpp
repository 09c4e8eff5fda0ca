// Milliseconds per frame of RenderFrame for the display modes 0 to 21 at a 1520 x 1008 view,
// on closed tori of 100 thousand and 1 million faces ("Gourad" also at 10 million), and the
// rebuild of the three light shadow maps of "show RP shadows". The rotation advances one unit
// per frame as in the main loop, so every frame shows a new angle.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <iterator>
#include <memory>

#include "bench_meshes.h"
#include "mesh/mesh_ops.h"
#include "render/render_frame.h"
#include "render/shadow_map.h"
#include "render/view_transform.h"
#include "render/layout.h"
#include "menu/workbench.h"
#include "menu/surface_commands.h"
#include "surface/tex_coords.h"
#include "menu/frame_settings.h"

namespace {

std::unique_ptr<Workbench> MakeBench(int rings, int sides) {
  auto wb = std::make_unique<Workbench>();
  ComputeLayout(wb->layout, 1920, 1080);  // view 1520 x 1008
  AllocateViewBuffers(wb->view, wb->layout);
  wb->viewState.zoom = float(wb->layout.viewHeight / 2);
  SetUpLightsAndPictures(*wb);
  bench::BuildTorus(*wb, rings, sides);
  wb->viewState.angleY = 30;
  wb->viewState.angleX = 20;
  return wb;
}

// Size 0, 1, 2: the tori of 100 thousand, 1 million and 10 million faces, built on first use.
Workbench& Bench(int size) {
  static std::unique_ptr<Workbench> benches[std::size(bench::kTorusSizes)];
  const auto& t = bench::kTorusSizes[size];
  if (!benches[size]) benches[size] = MakeBench(t.rings, t.sides);
  return *benches[size];
}

// CPU time of the whole process (all threads), in milliseconds. On a shared machine the wall
// time depends on the other load; the CPU time per frame says how much work a frame is.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

void RenderMode(benchmark::State& state) {
  Workbench& wb = Bench(int(state.range(1)));
  wb.menu[ItemDisplayingModel] = uint8_t(state.range(0));
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    RenderFrame(FrameStateOf(wb));
    AdvanceViewAngles(wb.viewState, ViewTurnSettingsOf(wb.menu));
    benchmark::DoNotOptimize(wb.view.viewBuffer.data());
  }
  state.counters["faces"] = double(wb.mesh.faceCount);
  state.counters["cpu_ms_all_threads"] =
      (ProcessCpuMs() - cpuStart) / double(std::max<int64_t>(state.iterations(), 1));
  state.SetLabel(DisplayModeStatusText(int(state.range(0))));
}

// RenderMode with "backface culling" on (the workbench starts with it off): the OpenGL peer's
// --cull counterpart.
void RenderModeCulled(benchmark::State& state) {
  Workbench& wb = Bench(int(state.range(1)));
  const uint8_t culling = wb.menu[ItemBackfaceCulling];
  wb.menu[ItemBackfaceCulling] = 0;  // "on"
  RenderMode(state);
  wb.menu[ItemBackfaceCulling] = culling;
}

// The shadow-map step of a frame alone: three jobs, one map per light, on the turned torus.
void RebuildShadowMaps(benchmark::State& state) {
  Workbench& wb = Bench(int(state.range(0)));
  wb.menu[ItemShowRPShadows] = 1;
  BuildViewRotation(wb.viewState);
  RotateNormals(wb.mesh, wb.viewState);
  TransformVertices(wb.mesh, wb.viewState, false);
  for (auto _ : state) {
    RunShadowMapJobs(wb.mesh, wb.lights, wb.layout, wb.menu[ItemShowRPShadows] == 1, wb.shadows);
    benchmark::DoNotOptimize(wb.shadows.maps[0].depthMap.data());
  }
  wb.menu[ItemShowRPShadows] = 0;
  SetRpShadows(wb.shadows, RpShadowMode::Off, 0, 0, 0);
  state.counters["faces"] = double(wb.mesh.faceCount);
}

}  // namespace

BENCHMARK(RebuildShadowMaps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(RenderMode)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 21, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK(RenderMode)->Args({2, 2})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(RenderModeCulled)
    ->ArgsProduct({{2, 15}, {0, 1}})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

BENCHMARK_MAIN();
