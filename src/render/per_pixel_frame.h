// The frame-level preparation of the per-pixel lighting modes ("real Phong" to "fur") and what
// their four quadrant jobs do besides walking the faces.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh.h"
#include "render/spans_per_pixel.h"
#include "raster/walk_triangle.h"

struct FrameState;

// What the quadrant jobs of one frame share: the shading record the spans read and the
// depth-peeling pool (present only while a "depth peeling" frame is drawn).
struct PerPixelFrame {
  PerPixelShading shading;
  std::vector<float> layerPool;
};

// Main thread, before the quadrant jobs: fills the shading record (lights, bump strength, light
// 0's shadow map when "show RP shadows" is on and it was built this frame, fur noise) and runs
// the whole-view depth passes: the four nearest depths in "Phong + weighted trans."; the layer
// counts, the pool of (sum of counts + 200) depths and every pixel's run in it in "depth
// peeling". Expects LayerCounts cleared and the depth buffer filled with the empty depth.
void PreparePerPixelFrame(const FrameState& frame, int mode, bool shadowMapBuilt);

// After the quadrant jobs: the depth-peeling pool goes.
void FinishPerPixelFrame(const FrameState& frame);

// Inside quadrant job `band`, before its faces: the quadrant's depth pass ("Phong +
// transparency" modes: the nearest depth of all faces; "depth peeling": every pixel's sorted
// depth list) and the span context's shading. Returns the mode's span.
SpanFn StartPerPixelJob(const FrameState& frame, int mode, const BandRect& band, SpanContext& ctx);

// The chunk number of face f (0 where the mesh has no chunk for it).
inline uint32_t FaceChunk(const Mesh& mesh, int32_t face) {
  return size_t(face) < mesh.chunkOfFace.size() ? mesh.chunkOfFace[size_t(face)] : 0;
}
