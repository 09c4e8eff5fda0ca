// What a live deformation adds to a frame: the view transform followed by the edit step of the
// frame (ApplyPartEdit) on a torus of 100 thousand faces at a 1520 x 1008 view, for no
// deformation, "patch" and "volume" over the whole object, and "patch" on the part "whole
// object" (centred, deformed, turned, profiled and scaled). The difference to "off" is the cost.
// Whole frames (Gouraud) with and without the volume deformation are measured as well.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_meshes.h"
#include "render/part_edit.h"
#include "render/render_frame.h"
#include "render/view_transform.h"
#include "render/layout.h"
#include "menu/workbench.h"
#include "menu/surface_commands.h"
#include "menu/frame_settings.h"

namespace {

Workbench& Bench() {
  static std::unique_ptr<Workbench> wb = [] {
    auto b = std::make_unique<Workbench>();
    ComputeLayout(b->layout, 1920, 1080);  // view 1520 x 1008
    AllocateViewBuffers(b->view, b->layout);
    b->viewState.zoom = float(b->layout.viewHeight / 2);
    SetUpLightsAndPictures(*b);
    UnpackBezierTables(b->bezier);
    std::copy(std::begin(b->layout.handleDefaults), std::end(b->layout.handleDefaults), b->layout.handlePositions);
    const auto& t = bench::kTorusSizes[0];
    bench::BuildTorus(*b, t.rings, t.sides);
    b->viewState.angleY = 30;
    b->viewState.angleX = 20;
    // A lattice with a moved corner, so the deformations do real work.
    b->bezier.points[kLatticeFirstPoint] = b->bezier.points[kLatticeFirstPoint] + Vec3{0.3f, -0.2f, 0.1f};
    return b;
  }();
  return *wb;
}

// range(0): deformation (0 off, 1 patch, 2 volume); range(1): part to edit (0 off, 3 whole).
void EditStep(benchmark::State& state) {
  Workbench& wb = Bench();
  wb.menu[ItemChooseDeformation] = uint8_t(state.range(0));
  wb.menu[ItemChoosePartToEdit] = uint8_t(state.range(1));
  wb.menu[ItemFactorTolerance] = 3;
  BuildViewRotation(wb.viewState);
  for (auto _ : state) {
    TransformVertices(wb.mesh, wb.viewState, false);
    ApplyPartEdit(FrameStateOf(wb));
    benchmark::DoNotOptimize(wb.mesh.viewVertices.data());
  }
  state.counters["faces"] = double(wb.mesh.faceCount);
}
BENCHMARK(EditStep)->ArgsProduct({{0, 1, 2}, {0}})->Args({1, 3})->Unit(benchmark::kMillisecond);

// A whole Gouraud frame without and with the volume deformation.
void FrameWithDeformation(benchmark::State& state) {
  Workbench& wb = Bench();
  wb.menu[ItemDisplayingModel] = 2;
  wb.menu[ItemChooseDeformation] = uint8_t(state.range(0));
  wb.menu[ItemChoosePartToEdit] = 0;
  wb.menu[ItemFactorTolerance] = 3;
  for (auto _ : state) {
    RenderFrame(FrameStateOf(wb));
    benchmark::DoNotOptimize(wb.view.viewBuffer.data());
  }
}
BENCHMARK(FrameWithDeformation)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
