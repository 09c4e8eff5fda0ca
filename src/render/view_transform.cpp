#include "render/view_transform.h"

#include <cmath>

#include "mesh/vector_math.h"

namespace {

// The per-frame arrays are sized with the derived arrays; a mesh handed over with fewer
// elements than its counts (a broken builder) must not be read or written past the end.
size_t Usable(int32_t count, size_t a, size_t b) {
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
  view.scaledViewRotation = view.viewRotation;
  scale3x3(view.scaledViewRotation, view.zoom);
}

void RotateNormals(Mesh& mesh, const ViewState& view) {
  const size_t faces = Usable(mesh.faceCount, mesh.faceNormals.size(), mesh.viewFaceNormals.size());
  transformVectors(view.viewRotation, mesh.faceNormals.data(), mesh.viewFaceNormals.data(),
                   int(faces));
  const size_t vertices =
      Usable(mesh.vertexCount, mesh.vertexNormals.size(), mesh.viewVertexNormals.size());
  transformVectors(view.viewRotation, mesh.vertexNormals.data(), mesh.viewVertexNormals.data(),
                   int(vertices));
}

void TransformVertices(Mesh& mesh, const ViewState& view, bool onlyScale) {
  const size_t n = Usable(mesh.vertexCount, mesh.vertices.size(), mesh.viewVertices.size());
  if (onlyScale) {
    const float k = view.zoom;
    for (size_t i = 0; i < n; ++i) {
      const Vec3 p = mesh.vertices[i];
      mesh.viewVertices[i] = {p.x * k, p.y * k, p.z * k};
    }
    return;
  }
  transformVectors(view.scaledViewRotation, mesh.vertices.data(), mesh.viewVertices.data(), int(n));
}

void PlaceOnScreen(Mesh& mesh, int centreX, int centreY) {
  const size_t n = Usable(mesh.vertexCount, mesh.viewVertices.size(), mesh.viewVertices.size());
  const float cx = float(centreX), cy = float(centreY);
  for (size_t i = 0; i < n; ++i) {
    mesh.viewVertices[i].x += cx;
    mesh.viewVertices[i].y += cy;
  }
}

void AdvanceViewAngles(ViewState& view, const ViewTurnSettings& turn) {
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
  view.angleY &= 255;
  view.angleZ &= 255;
  view.angleX &= 255;
}

void ZoomIn(ViewState& view) { view.zoom *= 1.2f; }
void ZoomOut(ViewState& view) { view.zoom *= 0.8f; }
