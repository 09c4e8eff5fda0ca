// Drawing all faces (or one chunk's faces) with depth as the only value: the depth pre-passes,
// the shadow and visibility passes of other operations, and face numbers into the pick buffer.
#pragma once

#include <cstdint>

#include "mesh/mesh.h"
#include "raster/span_types.h"
#include "render/frame_state.h"

constexpr ModeTag kTagPeel = MakeTag("peel");  // view positions, span and target handed in
constexpr ModeTag kTagIv = MakeTag("iv");      // positions, span and target handed in
constexpr ModeTag kTagIn = MakeTag("in");      // as "iv", each corner scaled then offset
constexpr ModeTag kTagIc = MakeTag("ic");      // as "iv", only the faces of one chunk

// What the caller hands in; which fields count depends on the tag.
struct DepthOnlyRequest {
  const Vec3* positions = nullptr;  // one per vertex ("iv", "in", "ic")
  DepthSpanFn span = nullptr;
  DepthSpanTarget target{};
  Vec3 scale{1, 1, 1}, offset{0, 0, 0};  // "in": corner * scale + offset, per component
  int32_t chunk = 0;                     // "ic"
};

// Walks every face (culling does not apply) with WalkDepthTriangle, handing the span the face's
// index as its value. With no tag (any other value) the span and target follow the display
// mode: the layer-count pass in "depth peeling" and the nearest-four pass in "Phong + weighted
// trans."; other modes draw nothing. With "peel" the target is always the depth buffer in
// "Phong + transparency". A mesh without faces draws nothing.
void DrawFacesDepthOnly(const FrameState& frame, ModeTag tag, const DepthOnlyRequest& request);

// The same walk over one mesh with everything handed in: "peel" (view positions), "iv", "in"
// and "ic"; any other tag draws nothing. Only reads the mesh, so jobs may run it side by side
// on disjoint targets.
void DrawFacesDepthOnly(const Mesh& mesh, ModeTag tag, const DepthOnlyRequest& request);
