#include "render/view_transform.h"

#include <cmath>

namespace {

// Rotation from three byte angles (one unit = pi/127), rows as the mesh helpers expect for row
// vectors: x * row 0 + y * row 1 + z * row 2.
void RotationFromByteAngles(uint32_t yaw, uint32_t pitch, uint32_t roll, float m[9]) {
  const double unit = 3.14159265358979323846 / 127.0;
  const double psi = double(yaw & 255) * unit, theta = double(pitch & 255) * unit,
               phi = double(roll & 255) * unit;
  const double cps = std::cos(psi), sps = std::sin(psi);
  const double cth = std::cos(theta), sth = std::sin(theta);
  const double cph = std::cos(phi), sph = std::sin(phi);
  m[0] = float(cth * cps);
  m[1] = float(cth * sps);
  m[2] = float(-sth);
  m[3] = float(sph * sth * cps - cph * sps);
  m[4] = float(sph * sth * sps + cph * cps);
  m[5] = float(sph * cth);
  m[6] = float(cph * sth * cps + sph * sps);
  m[7] = float(cph * sth * sps - sph * cps);
  m[8] = float(cph * cth);
}

void TransformRows(const float m[9], const Vec3* src, Vec3* dst, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Vec3 p = src[i];
    dst[i] = {p.x * m[0] + p.y * m[3] + p.z * m[6], p.x * m[1] + p.y * m[4] + p.z * m[7],
              p.x * m[2] + p.y * m[5] + p.z * m[8]};
  }
}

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
  RotationFromByteAngles(view.angleZ, view.angleY, view.angleX, view.viewRotation);
  for (int i = 0; i < 9; ++i) view.scaledViewRotation[i] = view.viewRotation[i] * view.zoom;
}

void RotateNormals(Mesh& mesh, const ViewState& view) {
  const size_t faces = Usable(mesh.faceCount, mesh.faceNormals.size(), mesh.viewFaceNormals.size());
  TransformRows(view.viewRotation, mesh.faceNormals.data(), mesh.viewFaceNormals.data(), faces);
  const size_t vertices =
      Usable(mesh.vertexCount, mesh.vertexNormals.size(), mesh.viewVertexNormals.size());
  TransformRows(view.viewRotation, mesh.vertexNormals.data(), mesh.viewVertexNormals.data(),
                vertices);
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
  TransformRows(view.scaledViewRotation, mesh.vertices.data(), mesh.viewVertices.data(), n);
}

void PlaceOnScreen(Mesh& mesh, const Layout& layout) {
  const size_t n = Usable(mesh.vertexCount, mesh.viewVertices.size(), mesh.viewVertices.size());
  const float cx = float(layout.viewCentreX), cy = float(layout.viewCentreY);
  for (size_t i = 0; i < n; ++i) {
    mesh.viewVertices[i].x += cx;
    mesh.viewVertices[i].y += cy;
  }
}

void AdvanceViewAngles(ViewState& view, const MenuStates& menu) {
  constexpr uint8_t kAxleCustom = 3, kRun = 1, kEditOff = 0, kSplineOff = 0;
  if (menu[ItemSplineObject] != kSplineOff || menu[ItemRotaryAxle] == kAxleCustom) {
    // One pixel of mouse travel is one unit; only the low byte of the drag counts.
    view.angleY = uint32_t(uint16_t(view.rotationDrag[1])) & 255;
    view.angleZ = uint32_t(uint16_t(view.rotationDrag[0])) & 255;
  } else {
    const uint32_t step = (menu[ItemRunStop] == kRun && menu[ItemEditMesh] == kEditOff) ? 1 : 0;
    switch (menu[ItemRotaryAxle]) {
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
