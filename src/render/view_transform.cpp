/*
 * Carries the mesh's normals and vertices into the view. AdvanceViewAngles moves the angle
 * counters, BuildViewRotation makes both matrices from them, and the slice functions apply those
 * matrices, so a changed angle has no effect until the matrices are rebuilt. Normals go through
 * the unscaled rotation and vertices through the scaled one. The slices of one array do not
 * overlap, which lets its parts be worked on side by side.
 */
#include "render/view_transform.h"

#include <cmath>

#include "mesh/vector_math.h"

namespace {

// The per-frame arrays are sized with the derived arrays; a mesh handed over with fewer
// elements than its counts (a broken builder) must not be read or written past the end.
size_t Usable(int32_t count, size_t a, size_t b) {
  // Tested before the cast, which would turn a negative count into a huge size.
  if (count <= 0) return 0;
  size_t n = size_t(count);
  if (n > a) n = a;
  if (n > b) n = b;
  return n;
}

}  // namespace

void BuildViewRotation(ViewState& view) {
  view.viewRotation =
      rotationFromByteAngles(uint8_t(view.angleZ), uint8_t(view.angleY), uint8_t(view.angleX));
  // scale3x3 changes its argument in place, so it works on a copy and the normals keep a rotation
  // without zoom.
  view.scaledViewRotation = view.viewRotation;
  scale3x3(view.scaledViewRotation, view.zoom);
}

namespace {

// Elements first .. last - 1 of `count`: slice `part` of `parts` equal slices.
struct Slice {
  size_t first, last;
};
Slice SliceOf(size_t count, uint32_t part, uint32_t parts) {
  // Each slice ends where the next begins, so rounding neither drops nor repeats an element: 10
  // elements in 3 parts give 0..3, 3..6 and 6..10, ends excluded. `parts` must not be 0; with
  // fewer elements than parts some slices are empty.
  return {count * part / parts, count * (part + 1) / parts};
}

// Slice `part` of `parts` of the faces whose normals can be turned.
Slice FaceSlice(const Mesh& mesh, uint32_t part, uint32_t parts) {
  return SliceOf(Usable(mesh.faceCount, mesh.faceNormals.size(), mesh.viewFaceNormals.size()), part,
                 parts);
}

}  // namespace

// With `front` null the face normals are turned without marking. Otherwise `front` is indexed by
// face over the whole mesh, so each part writes only its own stretch of bytes.
void RotateNormalsSlice(Mesh& mesh, const ViewState& view, uint32_t part, uint32_t parts,
                        uint8_t* front) {
  const Slice f = FaceSlice(mesh, part, parts);
  if (front) {
    transformVectorsMarkingFront(view.viewRotation, mesh.faceNormals.data() + f.first,
                                 mesh.viewFaceNormals.data() + f.first, int(f.last - f.first),
                                 front + f.first);
  } else {
    transformVectors(view.viewRotation, mesh.faceNormals.data() + f.first,
                     mesh.viewFaceNormals.data() + f.first, int(f.last - f.first));
  }
  RotateVertexNormalsSlice(mesh, view, part, parts);
}

// Leaves the turned normals unwritten, yet uses the same FaceSlice as RotateNormalsSlice, so a
// given part covers the same faces in both.
void MarkFrontFacesSlice(const Mesh& mesh, const ViewState& view, uint32_t part, uint32_t parts,
                         uint8_t* front) {
  const Slice f = FaceSlice(mesh, part, parts);
  markFrontVectors(view.viewRotation, mesh.faceNormals.data() + f.first, int(f.last - f.first),
                   front + f.first);
}

void RotateVertexNormalsSlice(Mesh& mesh, const ViewState& view, uint32_t part, uint32_t parts) {
  const Slice v = SliceOf(
      Usable(mesh.vertexCount, mesh.vertexNormals.size(), mesh.viewVertexNormals.size()), part, parts);
  transformVectors(view.viewRotation, mesh.vertexNormals.data() + v.first,
                   mesh.viewVertexNormals.data() + v.first, int(v.last - v.first));
}

void TransformVerticesSlice(Mesh& mesh, const ViewState& view, const VertexPlacement& placement,
                            uint32_t part, uint32_t parts) {
  const Slice s = SliceOf(Usable(mesh.vertexCount, mesh.vertices.size(), mesh.viewVertices.size()),
                          part, parts);
  const Vec3* in = mesh.vertices.data();
  Vec3* out = mesh.viewVertices.data();
  const float cx = float(placement.centreX), cy = float(placement.centreY);
  // This path reads the zoom directly and needs no matrix. With zoom 100 and centre (320, 240),
  // the placed vertex (1, 2, 3) becomes (420, 440, 300); depth is scaled but not shifted.
  if (placement.onlyScale) {
    const float k = view.zoom;
    for (size_t i = s.first; i < s.last; ++i) {
      const Vec3 p = in[i];
      Vec3 q = {p.x * k, p.y * k, p.z * k};
      if (placement.place) {
        q.x += cx;
        q.y += cy;
      }
      out[i] = q;
    }
    return;
  }
  const int n = int(s.last - s.first);
  if (placement.place)
    transformAndShiftVectors(view.scaledViewRotation, in + s.first, out + s.first, n, cx, cy);
  else
    transformVectors(view.scaledViewRotation, in + s.first, out + s.first, n);
}

void RotateNormals(Mesh& mesh, const ViewState& view) { RotateNormalsSlice(mesh, view, 0, 1); }

void TransformVertices(Mesh& mesh, const ViewState& view, bool onlyScale) {
  VertexPlacement placement;
  placement.onlyScale = onlyScale;
  TransformVerticesSlice(mesh, view, placement, 0, 1);
}

// Shifts the view vertices in place, so it has to follow the transform and run once for it: a
// second call would add the centre again.
void PlaceOnScreen(Mesh& mesh, int centreX, int centreY) {
  const size_t n = Usable(mesh.vertexCount, mesh.viewVertices.size(), mesh.viewVertices.size());
  const float cx = float(centreX), cy = float(centreY);
  for (size_t i = 0; i < n; ++i) {
    mesh.viewVertices[i].x += cx;
    mesh.viewVertices[i].y += cy;
  }
}

void AdvanceViewAngles(ViewState& view, const ViewTurnSettings& turn) {
  // A drag sets angleY and angleZ outright instead of adding to them, and angleX stays as it was.
  // A travel of -3 becomes 65533 as 16 bits and then 253.
  if (turn.followDrag) {
    // One pixel of mouse travel is one unit; only the low byte of the drag counts.
    view.angleY = uint32_t(uint16_t(view.rotationDrag[1])) & 255;
    view.angleZ = uint32_t(uint16_t(view.rotationDrag[0])) & 255;
  } else {
    const uint32_t step = turn.turning ? 1 : 0;
    switch (turn.rotaryAxle) {
      case 0: view.angleY += step; break;
      case 1: view.angleZ += step; break;
      case 2: view.angleX += step; break;
      default: break;
    }
  }
  // Keeps the counters in 0..255, so a step from 255 goes to 0.
  view.angleY &= 255;
  view.angleZ &= 255;
  view.angleX &= 255;
}

// ZoomIn and ZoomOut do not undo each other: one of each leaves 1.2 x 0.8 = 0.96 of the zoom. The
// scaled matrix follows at the next BuildViewRotation.
void ZoomIn(ViewState& view) { view.zoom *= 1.2f; }
void ZoomOut(ViewState& view) { view.zoom *= 0.8f; }
