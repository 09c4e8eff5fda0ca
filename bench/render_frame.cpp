// Milliseconds per frame of RenderFrame for the display modes 0 to 14 at a 1520 x 1008 view,
// on closed tori of about 100 thousand and 1 million faces. The rotation advances one unit per
// frame as in the main loop, so every frame shows a new angle.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <memory>

#include "mesh/mesh_ops.h"
#include "render/render_frame.h"
#include "render/view_transform.h"
#include "shell/layout.h"
#include "shell/workbench.h"
#include "surface/surface_commands.h"
#include "surface/tex_coords.h"

namespace {

// A torus of rings x sides quads (2 x rings x sides faces), outward faces, through the mesh
// core's recompute so normals, chunks, edges and texture coordinates are the program's own.
void BuildTorus(Workbench& wb, int rings, int sides) {
  Mesh& m = wb.mesh;
  releaseMesh(m, kTagFrea);
  m.vertexCount = rings * sides;
  m.faceCount = 2 * rings * sides;
  allocateMesh(m, kTagAlla);
  const float pi = 3.14159265f;
  for (int i = 0; i < rings; ++i) {
    const float a = 2 * pi * float(i) / float(rings);
    for (int j = 0; j < sides; ++j) {
      const float b = 2 * pi * float(j) / float(sides);
      const float r = 1.0f + 0.4f * std::cos(b);
      m.vertices[size_t(i * sides + j)] = {r * std::cos(a), r * std::sin(a), 0.4f * std::sin(b)};
    }
  }
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < sides; ++j) {
      const int32_t v00 = i * sides + j, v01 = i * sides + (j + 1) % sides;
      const int32_t v10 = ((i + 1) % rings) * sides + j, v11 = ((i + 1) % rings) * sides + (j + 1) % sides;
      m.faces[size_t(2 * (i * sides + j))] = {v00, v10, v11};
      m.faces[size_t(2 * (i * sides + j) + 1)] = {v00, v11, v01};
    }
  }
  MeshHooks hooks;
  hooks.textureCoordinates = TexCoordHook(wb.pictures, wb.menu);
  recomputeMesh(m, kTagFirs, hooks);
}

std::unique_ptr<Workbench> MakeBench(int rings, int sides) {
  auto wb = std::make_unique<Workbench>();
  ComputeLayout(wb->layout, 1920, 1080);  // view 1520 x 1008
  AllocateViewBuffers(wb->view, wb->layout);
  wb->viewState.zoom = float(wb->layout.viewHeight / 2);
  SetUpLightsAndPictures(*wb);
  BuildTorus(*wb, rings, sides);
  wb->viewState.angleY = 30;
  wb->viewState.angleX = 20;
  return wb;
}

Workbench& Bench(int size) {
  static std::unique_ptr<Workbench> small, large;
  if (size == 0) {
    if (!small) small = MakeBench(250, 200);   // 100,000 faces
    return *small;
  }
  if (!large) large = MakeBench(1000, 500);    // 1,000,000 faces
  return *large;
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
    RenderFrame(wb);
    AdvanceViewAngles(wb.viewState, wb.menu);
    benchmark::DoNotOptimize(wb.view.viewBuffer.data());
  }
  state.counters["faces"] = double(wb.mesh.faceCount);
  state.counters["cpu_ms_all_threads"] =
      (ProcessCpuMs() - cpuStart) / double(std::max<int64_t>(state.iterations(), 1));
  state.SetLabel(DisplayModeStatusText(int(state.range(0))));
}

}  // namespace

BENCHMARK(RenderMode)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 14, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

BENCHMARK_MAIN();
