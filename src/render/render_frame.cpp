#include "render/render_frame.h"

#include <algorithm>
#include <new>

#include "render/face_jobs.h"
#include "render/frame_overlays.h"
#include "render/part_edit.h"
#include "render/per_pixel_frame.h"
#include "render/procedural_steps.h"
#include "render/shadow_map.h"
#include "render/spare_buffers.h"
#include "render/view_transform.h"
#include "shapes/builtin_objects.h"
#include "base/fill_words.h"
#include "base/job_runner.h"
#include "surface/tex_coords.h"

const DisplayModeEntry kDisplayModes[kDisplayModeCount] = {
    {0x40, "Spot light"},
    {0x41, "Flat Shading"},
    {0x69, "Gouraud Shading"},
    {0x06, "Spherical Environment Mapping"},
    {0x06, "Bump Mapping"},
    {0x04, "Texture Maping"},
    {0x6D, "Gouraud Shading and Texture Mapping"},
    {0x06, "Double Texture Mapping"},
    {0x06, "Bump and Texture Mapping Pararell"},
    {0x80, "Gouraud Shaded Line"},
    {0x41, "Flat Shading"},
    {0x80, "Textured Line - Env. Mapping"},
    {0x81, "Textured Line"},
    {0x81, "Simple line without z coord. interp."},
    {0x81, "Nodes of object"},
    {0x00, "Real Phongs Shading"},
    {0x00, "Tex. with bilinear filtering + Phong"},
    {0x00, "Glass like rendering"},
    {0x00, "Glass + texture mapping rendering"},
    {0x00, "Weighted transparency"},
    {0x00, "Depth peeling transparency"},
    {0x00, "Fur rendering"},
};

namespace {

constexpr int kTextureMode = 5, kWeightedTransparency = 19, kDepthPeeling = 20, kFur = 21;
constexpr uint8_t kMotionBlurOn = 0, kOff = 0, kOn = 1, kMandelbrot = 2;
constexpr uint8_t kCullingOff = 1, kVertexNormalVectors = 2;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// Below this many vectors to turn (faces + 2 x vertices) a second thread costs more than it saves.
constexpr int64_t kSharedTransformFrom = 65536;
// From this many faces the two colour face jobs draw halves of the faces rather than halves of
// the view: each band job reads every face, and the merge of the halves costs less than that.
constexpr int32_t kFaceHalvesFrom = 500000;
// Vertices turned and prepared at a time (about 100 kB of arrays, within the second-level cache).
constexpr int64_t kPrepareChunk = 2048;

// The per-frame arrays must hold every vertex and face the counts name before anything reads
// them; a mesh handed over without its derived arrays is simply not drawn.
bool MeshDrawable(const Mesh& m) {
  const size_t v = size_t(m.vertexCount), f = size_t(std::max(m.faceCount, 0));
  return m.vertices.size() >= v && m.vertexNormals.size() >= v && m.viewVertices.size() >= v &&
         m.viewVertexNormals.size() >= v && m.faces.size() >= f && m.faceNormals.size() >= f &&
         m.viewFaceNormals.size() >= f;
}

bool BuffersFit(const ViewBuffers& b, size_t n) {
  return n > 0 && b.viewBuffer.size() >= n && b.depthBuffer.size() >= 4 * n &&
         b.scratchImage.size() >= n && b.layerCounts.size() >= n && b.layerLists.size() >= n &&
         b.shadowMask.size() >= (n + 7) / 8;
}

// "display shadow" background: the view-sized fractal picture when the texture is the
// Mandelbrot set, else the 512 x 512 texture repeated over the view.
void PaintShadowBackground(const FrameState& frame, uint8_t textureContent) {
  const int32_t w = frame.layout.viewWidth, h = frame.layout.viewHeight;
  uint32_t* view = frame.view.viewBuffer.data();
  if (textureContent == kMandelbrot) {
    std::copy_n(frame.view.scratchImage.data(), size_t(w) * size_t(h), view);
    return;
  }
  const uint32_t* texture = frame.pictures.texture.data();
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* row = texture + size_t(y & 511) * 512;
    uint32_t* out = view + size_t(y) * size_t(w);
    for (int32_t x = 0; x < w; ++x) out[x] = row[x & 511];
  }
}

}  // namespace

FramePath DisplayModePath(int mode) {
  const uint8_t flags = (mode >= 0 && mode < kDisplayModeCount) ? kDisplayModes[mode].flags : 0;
  if (flags & 0x80) return FramePath::Lines;
  if ((flags & 0x02) || mode == kTextureMode) return FramePath::Environment;
  if (flags & 0x40) return FramePath::Colour;
  return FramePath::Quadrants;
}

const char* DisplayModeStatusText(int mode) {
  return (mode >= 0 && mode < kDisplayModeCount) ? kDisplayModes[mode].statusText : "";
}

void RenderFrame(const FrameState& frame) {
  // The settings of this frame, read once.
  const FrameSettings& settings = frame.settings;
  const int mode = settings.displayingModel;
  frame.frameVertices.frontMarked = false;
  const bool bezier = settings.edit.selectBezierObject != kOff;
  const size_t n = size_t(std::max(frame.layout.viewWidth, 0)) * size_t(std::max(frame.layout.viewHeight, 0));
  if (!BuffersFit(frame.view, n)) return;
  uint32_t* view = frame.view.viewBuffer.data();
  const uint32_t background = mode == kFur ? kWhite : 0u;

  // The plain background fill is done late and in parallel below whenever nothing in between
  // reads the view; the picture is the same as filling first.
  bool clearView = !bezier && settings.motionBlur != kMotionBlurOn;
  if (!bezier && !clearView) MotionBlurFade(view, frame.layout.viewWidth, frame.layout.viewHeight);

  Mesh& mesh = frame.mesh;
  if (!bezier && (mesh.vertexCount <= 0 || !MeshDrawable(mesh))) {
    if (clearView) std::fill_n(view, n, background);
    DrawViewOverlays(frame);
    return;
  }

  BuildViewRotation(frame.viewState);
  // A Bezier object is tessellated anew for this view; the tea set and the box come back
  // already on the screen, the triangle goes through the ordinary transform.
  bool onScreen = false;
  if (bezier) {
    MeshHooks hooks;
    hooks.textureCoordinates = TexCoordHook(frame.pictures, settings.textureMapping);
    onScreen = TessellateBezierObject(frame.bezier, mesh, CurrentBezierView(frame), hooks);
    if (mesh.vertexCount <= 0 || !MeshDrawable(mesh)) {
      std::fill_n(view, n, 0u);
      DrawViewOverlays(frame);
      return;
    }
  }
  // The plain fills of the view and depth buffers, decided before the turn (nothing up to the
  // face jobs reads either buffer). A spare buffer that already holds the fill is swapped in
  // instead; "display shadow" covers every pixel with its background picture.
  if (settings.displayShadow == kOn) clearView = false;
  const size_t depthCount = mode == kWeightedTransparency ? 4 * n : n;
  PlainFills& fills = frame.view.lastFills;
  fills.pixels = n;
  fills.view = clearView;
  fills.background = background;
  fills.depth = depthCount == n;
  if (clearView && TakeSpareView(frame.view, n, background)) clearView = false;
  const bool fillDepth = !(depthCount == n && TakeSpareDepth(frame.view, n));
  view = frame.view.viewBuffer.data();
  // Part `part` of `parts` of those fills: disjoint slices of both buffers.
  const auto fillSlice = [&](uint32_t part, uint32_t parts) {
    const size_t viewFirst = n * part / parts, viewLast = n * (part + 1) / parts;
    if (clearView) FillWords(view + viewFirst, viewLast - viewFirst, background);
    float* depth = frame.view.depthBuffer.data();
    const size_t depthFirst = depthCount * part / parts, depthLast = depthCount * (part + 1) / parts;
    if (fillDepth) FillFloats(depth + depthFirst, depthLast - depthFirst, kEmptyDepth);
  };
  const bool anyFill = clearView || fillDepth;

  // The turn, scale and (when no edit step moves the vertices and no shadow map reads them
  // unplaced) the screen placement are one pass, shared by two jobs on a large object.
  const bool placeWhileTurning =
      !onScreen && settings.showRPShadows != kOn && !EditMovesViewVertices(frame);
  bool prepareWhileTurning = false, fillWhileTurning = false;
  if (!onScreen) {
    VertexPlacement placement;
    placement.onlyScale = settings.splineObject != kOff;
    placement.place = placeWhileTurning;
    placement.centreX = frame.layout.viewCentreX;
    placement.centreY = frame.layout.viewCentreY;
    // When nothing moves the placed vertices before the face jobs, their per-vertex values are
    // worked out in the same pass, a few thousand vertices at a time while they are still in
    // the cache. Slice k of every part's `chunks` is slice part * chunks + k of the whole.
    prepareWhileTurning = placeWhileTurning && settings.makeSpheresAnimation != kOn &&
                          settings.shatterEffect != kOn && settings.morph != kOn;
    if (prepareWhileTurning) SizeFrameVertices(frame);
    // Then nothing is left for a job between the turn and the face jobs: the buffer fills
    // join the turn's job, which takes two threads for them.
    fillWhileTurning = prepareWhileTurning && anyFill;
    const int parts =
        fillWhileTurning || int64_t(mesh.faceCount) + 2 * int64_t(mesh.vertexCount) >= kSharedTransformFrom ? 2 : 1;
    // A culling frame in which nothing moves the turned faces again marks those turned toward
    // the viewer in the turn, and its face jobs read a byte a face for the test instead of the
    // turned normals.
    const bool culling = settings.backfaceCulling != kCullingOff;
    // With back faces drawn, the colour strips draw the faces turned away after the others
    // (render/split_drawing.h): the marks tell them apart there too.
    const bool splitStrips =
        !culling && DrawsColourStrips(frame, mesh.faceCount >= kFaceHalvesFrom);
    uint8_t* front = nullptr;
    if ((culling || splitStrips) && prepareWhileTurning) {
      std::vector<uint8_t>& marks = frame.frameVertices.front;
      try {
        if (marks.size() < size_t(mesh.faceCount)) marks.resize(size_t(mesh.faceCount));
        front = marks.data();
      } catch (const std::bad_alloc&) {
        std::vector<uint8_t>().swap(marks);  // the face jobs read the normals instead
      }
    }
    // The turned face normals are read by the shatter step, the face normal lines, the joined
    // part's own turn and the culling test of a frame without the marks only; without those a
    // frame skips the pass over the faces that turns them (a large part of the turn on a fine
    // mesh), or only marks the faces.
    const bool turnFaceNormals = (culling && !front) || settings.shatterEffect != kOff ||
                                 (settings.drawNormalVectors != kOff &&
                                  settings.drawNormalVectors != kVertexNormalVectors) ||
                                 frame.joinedPart.vertices > 0;
    const uint32_t chunks =
        prepareWhileTurning ? uint32_t(std::max<int64_t>(1, int64_t(mesh.vertexCount) / parts / kPrepareChunk)) : 1;
    frame.frameVertices.frontMarked = front != nullptr;
    RunJob(
        [&](uint32_t part) {
          for (uint32_t k = 0; k < chunks; ++k) {
            const uint32_t slice = part * chunks + k, slices = uint32_t(parts) * chunks;
            if (turnFaceNormals) {
              RotateNormalsSlice(mesh, frame.viewState, slice, slices, front);
            } else {
              if (front) MarkFrontFacesSlice(mesh, frame.viewState, slice, slices, front);
              RotateVertexNormalsSlice(mesh, frame.viewState, slice, slices);
            }
            TransformVerticesSlice(mesh, frame.viewState, placement, slice, slices);
            if (prepareWhileTurning) PrepareFrameVertices(frame, slice, slices);
          }
          if (fillWhileTurning) fillSlice(part, uint32_t(parts));
        },
        parts, 0);
    TurnJoinedNormals(frame);
    ApplyPartEdit(frame);
  }

  const bool shadowMaps = RunShadowMapJobs(frame.mesh, frame.lights, frame.layout,
                                           settings.showRPShadows == kOn, frame.shadows, onScreen);
  if (settings.displayShadow == kOn) {
    // Only the planar shadow reads and writes the mask, and only under "display shadow".
    std::fill_n(frame.view.shadowMask.data(), (n + 7) / 8, uint8_t(0));
    PaintShadowBackground(frame, settings.textureContent);  // covers every pixel
  }

  if (!onScreen) {
    DragEditElement(frame);
    if (!placeWhileTurning) PlaceOnScreen(mesh, frame.layout.viewCentreX, frame.layout.viewCentreY);
    PlaceEditOffsets(frame);
  }
  if (bezier) std::fill_n(view, n, 0u);

  // The moving bodies take their next step now; this frame draws the positions placed above.
  if (settings.makeSpheresAnimation == kOn)
    StepSphereScene(frame.spheres, mesh);
  if (settings.shatterEffect == kOn)
    StepShatter(mesh, frame.animation, frame.viewState.zoom, float(frame.layout.viewCentreX),
                float(frame.layout.viewCentreY));
  if (settings.morph == kOn) StepMorph(mesh, frame.animation);

  // The fills not done yet and the per-vertex values of the face jobs, in two disjoint halves.
  // The job runs even with nothing left in it (the spares held the fills): it wakes a worker
  // just ahead of the face jobs.
  SizeFrameVertices(frame);
  if (!fillWhileTurning) {
    RunJob(
        [&](uint32_t part) {
          fillSlice(part, 2);
          if (!prepareWhileTurning) PrepareFrameVertices(frame, part, 2);
        },
        2, 0);
  }

  switch (DisplayModePath(mode)) {
    case FramePath::Lines:
      ColourFaceJob(frame, 0 | kLineFlag);
      break;
    case FramePath::Environment:
      RunJob([&frame](uint32_t part) { SurfaceFaceJob(frame, part); }, 2, kEnvironmentCoordinatesFlag);
      break;
    case FramePath::Colour:
      DrawColourFaces(frame, mesh.faceCount >= kFaceHalvesFrom);
      break;
    case FramePath::Quadrants:
      // Only depth peeling counts the faces over each pixel.
      if (mode == kDepthPeeling) std::fill_n(frame.view.layerCounts.data(), n, uint8_t(0));
      PreparePerPixelFrame(frame, mode, shadowMaps);
      RunJob([&frame](uint32_t part) { SurfaceFaceJob(frame, part); }, PerPixelJobParts(mode),
             PerPixelJobFlags(mode));
      FinishPerPixelFrame(frame);
      break;
  }

  frame.frameVertices.frontMarked = false;
  DrawFrameNormals(frame);
  SubmitEditIfAsked(frame);
  DrawMeshOverlays(frame);
  DrawAreaRectangleOfFrame(frame);
  DrawViewOverlays(frame);
}
