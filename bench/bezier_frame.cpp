// The Bezier objects' cost per frame: re-tessellating the teapot (2304 vertices, 3840 faces and
// their normals, chunks, edges and texture coordinates) and a whole "Gourad" frame of it at a
// 1520 x 1008 view, beside a frame of a loaded torus with the same number of faces.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_meshes.h"
#include "render/procedural_steps.h"
#include "render/render_frame.h"
#include "render/view_transform.h"
#include "shapes/bezier_objects.h"
#include "render/layout.h"
#include "menu/workbench.h"
#include "menu/surface_commands.h"
#include "surface/tex_coords.h"
#include "menu/frame_settings.h"

namespace {

constexpr uint8_t kGourad = 2;

std::unique_ptr<Workbench> MakeBench() {
  auto wb = std::make_unique<Workbench>();
  ComputeLayout(wb->layout, 1920, 1080);  // view 1520 x 1008
  AllocateViewBuffers(wb->view, wb->layout);
  wb->viewState.zoom = float(wb->layout.viewHeight / 2);
  SetUpLightsAndPictures(*wb);
  UnpackBezierTables(wb->bezier);
  wb->viewState.angleY = 30;
  wb->viewState.angleX = 20;
  wb->menu[ItemDisplayingModel] = kGourad;
  return wb;
}

void TeapotTessellation(benchmark::State& state) {
  auto wb = MakeBench();
  SetUpBezierObject(wb->bezier, BezierPot, wb->mesh);
  MeshHooks hooks;
  hooks.textureCoordinates = TexCoordHook(wb->pictures, wb->menu[ItemTextureMapping]);
  for (auto _ : state) {
    BuildViewRotation(wb->viewState);
    TessellateBezierObject(wb->bezier, wb->mesh, CurrentBezierView(FrameStateOf(*wb)), hooks);
    AdvanceViewAngles(wb->viewState, ViewTurnSettingsOf(wb->menu));
    benchmark::DoNotOptimize(wb->mesh.vertices.data());
  }
  state.counters["faces"] = double(wb->mesh.faceCount);
}

void TeapotFrame(benchmark::State& state) {
  auto wb = MakeBench();
  wb->menu[ItemSelectBezierObject] = BezierPot;
  SetUpBezierObject(wb->bezier, BezierPot, wb->mesh);
  for (auto _ : state) {
    RenderFrame(FrameStateOf(*wb));
    AdvanceViewAngles(wb->viewState, ViewTurnSettingsOf(wb->menu));
    benchmark::DoNotOptimize(wb->view.viewBuffer.data());
  }
  state.counters["faces"] = double(wb->mesh.faceCount);
}

// A loaded mesh of the teapot's 3840 faces: a torus of 48 x 40 quads.
void TorusFrameOfTeapotSize(benchmark::State& state) {
  auto wb = MakeBench();
  bench::BuildTorus(*wb, 48, 40);
  for (auto _ : state) {
    RenderFrame(FrameStateOf(*wb));
    AdvanceViewAngles(wb->viewState, ViewTurnSettingsOf(wb->menu));
    benchmark::DoNotOptimize(wb->view.viewBuffer.data());
  }
  state.counters["faces"] = double(wb->mesh.faceCount);
}

}  // namespace

BENCHMARK(TeapotTessellation)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TeapotFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TorusFrameOfTeapotSize)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

BENCHMARK_MAIN();
