/*
 * Sets up the shading record that the per-pixel spans read and runs the depth passes they depend
 * on. PreparePerPixelFrame comes first and fills the shared record; StartPerPixelJob then runs in
 * each band's job, adds that band's own depth pass and picks the span; FinishPerPixelFrame
 * releases the peeling pool. In peeling, the layer counts from the first pass size the pool that
 * the second pass fills.
 */
#include "render/per_pixel_frame.h"

#include <algorithm>

#include "base/job_runner.h"
#include "render/draw_faces_depth_only.h"
#include "render/face_jobs.h"
#include "render/frame_state.h"
#include "render/fur_noise.h"
#include "raster/spans.h"

namespace {

enum PerPixelMode : int {
  kRealPhong = 15, kPhongTexture = 16, kGlass = 17, kGlassTexture = 18, kWeighted = 19,
  kPeel = 20, kFur = 21,
};
constexpr uint8_t kRpBumpsOff = 0, kRpShadowsOn = 1;
constexpr size_t kPoolSpare = 200;

// Points every pixel with a count at its run of the pool, runs in pixel order; returns the sum.
uint64_t LayOutRuns(const uint8_t* counts, uint32_t* start, size_t pixels) {
  // Counts of 2, 0 and 3 give starts 0, 2 and 2 and a sum of 5. The sum is 64 bits wide so that
  // the caller can notice when the 32-bit starts no longer fit.
  uint64_t sum = 0;
  for (size_t p = 0; p < pixels; ++p) {
    start[p] = uint32_t(sum);
    sum += counts[p];
  }
  return sum;
}

}  // namespace

void PreparePerPixelFrame(const FrameState& frame, int mode, bool shadowMapBuilt) {
  PerPixelFrame& perPixel = frame.perPixel;
  PerPixelShading& s = perPixel.shading;
  SetShadingLights(s, frame.lights);
  const float factor = frame.shadows.rpBumpFactor[0];
  s.bumps = frame.settings.displayRPBumps != kRpBumpsOff;
  s.bumpFactor[0] = s.bumpFactor[1] = factor;
  // The record outlives the frame, so last frame's depth map must not stay in it when shadows are
  // off.
  s.shadowDepth = nullptr;
  if (shadowMapBuilt && frame.settings.showRPShadows == kRpShadowsOn && !frame.shadows.maps.empty())
    s.shadowDepth = frame.shadows.maps[0].depthMap.data();
  if (mode == kFur && frame.furNoise.empty()) {
    // Normally made at start-up; a workbench set up without it makes it now, leaving the
    // shared generator where it was.
    uint32_t seed = frame.randomSeed;
    GenerateFurNoise(frame.furNoise, seed);
  }
  s.furNoise = frame.furNoise.empty() ? nullptr : frame.furNoise.data();
  s.layerCounts = frame.view.layerCounts.data();
  s.layerStart = frame.view.layerLists.data();
  s.layerPool = nullptr;

  if (mode == kWeighted || mode == kPeel) {
    // The whole view's pass in the two bands of the face jobs, one job each.
    DepthSpanTarget target;
    target.pitch = frame.layout.viewWidth;
    target.depth = frame.view.depthBuffer.data();
    target.counts = frame.view.layerCounts.data();
    const DepthSpanFn span = mode == kPeel ? LayerCountSpan : NearestFourSpan;
    RunJob(
        [&](uint32_t part) {
          DepthSpanTarget band = target;
          // Each job gets its own copy of the target and its own band, so the shared one is not
          // written by two jobs.
          band.band = FaceJobBand(frame.layout, part, false);
          DrawBandDepthPass(frame, span, band);
        },
        2, 0);
  }
  if (mode != kPeel) return;
  const size_t n = size_t(frame.layout.viewWidth) * size_t(frame.layout.viewHeight);
  // Returning here leaves layerPool null, which makes StartPerPixelJob skip the insertion pass and
  // return no span.
  const uint64_t sum = LayOutRuns(frame.view.layerCounts.data(), frame.view.layerLists.data(), n);
  // The runs are found by 32-bit offsets; a view that deep in faces is not peeled.
  if (sum > UINT32_MAX - kPoolSpare) return;
  perPixel.layerPool.assign(sum + kPoolSpare, 0.0f);
  // The runs start out as empty depths for PeelInsertSpan to fill; the spare entries after them
  // stay 0.
  std::fill_n(perPixel.layerPool.begin(), sum, kEmptyDepth);
  s.layerPool = perPixel.layerPool.data();
}

void FinishPerPixelFrame(const FrameState& frame) {
  // Swapping with an empty vector gives the memory back, which clear() would not do. The pointer
  // is reset with it, as it would otherwise dangle.
  std::vector<float>().swap(frame.perPixel.layerPool);
  frame.perPixel.shading.layerPool = nullptr;
}

SpanFn StartPerPixelJob(const FrameState& frame, int mode, const BandRect& band, SpanContext& ctx) {
  PerPixelShading& s = frame.perPixel.shading;
  ctx.shading = &s;
  DepthSpanTarget pass;
  pass.pitch = frame.layout.viewWidth;
  pass.band = band;
  // This pass has to finish for the band before its faces are shaded, since it covers the depth of
  // all faces.
  if (mode == kGlass || mode == kGlassTexture) {
    pass.depth = frame.view.depthBuffer.data();
    DrawBandDepthPass(frame, DepthSpan, pass);
  } else if (mode == kPeel && s.layerPool != nullptr) {
    pass.depth = s.layerPool;
    pass.values = frame.view.layerLists.data();
    pass.counts = frame.view.layerCounts.data();
    DrawBandDepthPass(frame, PeelInsertSpan, pass);
  }
  switch (mode) {
    case kRealPhong: return PhongSpanChunk;
    case kPhongTexture: return PhongSpanTexture;
    case kGlass: return GlassSpan;
    case kGlassTexture: return GlassSpanTexture;
    case kWeighted: return WeightedSpan;
    case kPeel: return s.layerPool != nullptr ? PeelSpan : nullptr;
    case kFur: return s.furNoise != nullptr ? FurSpan : nullptr;
    default: return nullptr;
  }
}
