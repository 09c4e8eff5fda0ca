/*
 * Feeds the mesh's faces one by one to the depth-only walker, with the face index as the value the
 * span receives. The frame version picks the target and span, either from the request or from the
 * displaying mode, and passes them to the mesh version, which does the drawing. The tag decides
 * there whether positions come from the request or from the mesh's view vertices, and whether they
 * are scaled or limited to one chunk.
 */
#include "render/draw_faces_depth_only.h"

#include "raster/pixel_math.h"
#include "render/spans_per_pixel.h"
#include "raster/walk_depth_triangle.h"

namespace {

constexpr int kGlass = 17, kWeightedTransparency = 19, kDepthPeeling = 20;

inline Vec3 Apply(const Vec3& p, const DepthOnlyRequest& r, bool scaled) {
  if (!scaled) return p;
  return {p.x * r.scale.x + r.offset.x, p.y * r.scale.y + r.offset.y, p.z * r.scale.z + r.offset.z};
}

}  // namespace

void DrawFacesDepthOnly(const FrameState& frame, ModeTag tag, const DepthOnlyRequest& request) {
  const bool handedIn = tag == kTagIv || tag == kTagIn || tag == kTagIc;
  if (tag == kTagPeel && frame.settings.displayingModel == kGlass) {
    // Works on a copy, so the caller's request keeps its own depth target; span, band and pitch
    // are taken over as given.
    DepthOnlyRequest glass = request;
    glass.target.depth = frame.view.depthBuffer.data();
    DrawFacesDepthOnly(frame.mesh, tag, glass);
    return;
  }
  if (tag == kTagPeel || handedIn) {
    DrawFacesDepthOnly(frame.mesh, tag, request);
    return;
  }
  // The whole-view passes of the transparency modes; other modes have none.
  const int mode = frame.settings.displayingModel;
  DepthOnlyRequest pass;
  pass.target.pitch = frame.layout.viewWidth;
  pass.target.band = {0, frame.layout.viewHeight, 0, frame.layout.viewWidth};
  if (mode == kDepthPeeling) {
    pass.span = LayerCountSpan;
    pass.target.counts = frame.view.layerCounts.data();
  } else if (mode == kWeightedTransparency) {
    pass.span = NearestFourSpan;
    pass.target.depth = frame.view.depthBuffer.data();
  } else {
    return;
  }
  // The peel tag makes the mesh version read the view vertices, so this pass needs no positions.
  DrawFacesDepthOnly(frame.mesh, kTagPeel, pass);
}

void DrawFacesDepthOnly(const Mesh& mesh, ModeTag tag, const DepthOnlyRequest& request) {
  const bool handedIn = tag == kTagIv || tag == kTagIn || tag == kTagIc;
  if (!handedIn && tag != kTagPeel) return;
  const Vec3* positions = handedIn ? request.positions : mesh.viewVertices.data();
  const DepthSpanFn span = request.span;
  const DepthSpanTarget& target = request.target;
  if (span == nullptr || positions == nullptr) return;
  // Only the mesh's own array can be measured; a handed-in one must hold vertexCount positions.
  if (!handedIn && mesh.viewVertices.size() < size_t(std::max(mesh.vertexCount, 0))) return;

  const bool scaled = tag == kTagIn;
  const bool oneChunk = tag == kTagIc;
  const int32_t vertexCount = mesh.vertexCount;
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face face = mesh.faces[size_t(f)];
    // The cast turns a negative index into a huge one, -1 into 4294967295, so one comparison also
    // rejects it.
    if (uint32_t(face.a) >= uint32_t(vertexCount) || uint32_t(face.b) >= uint32_t(vertexCount) ||
        uint32_t(face.c) >= uint32_t(vertexCount))
      continue;
    if (oneChunk && (size_t(f) >= mesh.chunkOfFace.size() ||
                     int32_t(mesh.chunkOfFace[size_t(f)]) != request.chunk))
      continue;
    DepthCorner corner[3];
    const int32_t index[3] = {face.a, face.b, face.c};
    for (int k = 0; k < 3; ++k) {
      const Vec3 p = Apply(positions[index[k]], request, scaled);
      corner[k] = {RoundToPixel16(p.x), RoundToPixel16(p.y), p.z};
    }
    // Skipped faces still count in f, so the value is the index into mesh.faces.
    WalkDepthTriangle(corner[0], corner[1], corner[2], target, span, uint32_t(f));
  }
}
