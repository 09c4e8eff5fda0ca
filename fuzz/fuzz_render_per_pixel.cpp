// Any mesh through the per-pixel lighting modes ("real Phong" to "fur") with the planar shadow,
// the light shadow maps and the bump strength switched by the input: raw float positions,
// normals and texture coordinates (NaN and infinity included), face indices anywhere, view sizes
// from 8 x 8 up. Nothing may be written past the part of a view buffer the view uses: the spare
// room behind it must stay as allocated.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "menu/frame_settings.h"
#include "render/render_frame.h"
#include "render/layout.h"
#include "menu/workbench.h"
#include "surface/shadows.h"
#include "menu/surface_commands.h"

namespace {

// Reads the input front to back; past its end every read gives zeros.
struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  float Float() {
    uint32_t bits = 0;
    for (int k = 0; k < 4; ++k) bits |= uint32_t(Byte()) << (8 * k);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  int32_t Int() {
    uint32_t bits = 0;
    for (int k = 0; k < 4; ++k) bits |= uint32_t(Byte()) << (8 * k);
    return int32_t(bits);
  }
};

Workbench& Bench() {
  static Workbench* wb = [] {
    auto* w = new Workbench;
    SetUpLightsAndPictures(*w);
    return w;
  }();
  return *wb;
}

// One library comparison per block keeps the check out of the instrumented code.
template <class T>
void CheckSpare(const std::vector<T>& buffer, size_t used) {
  static const std::vector<uint8_t> zeros(1 << 20, 0);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(buffer.data() + used);
  size_t left = (buffer.size() - std::min(used, buffer.size())) * sizeof(T);
  for (; left > 0; p += std::min(left, zeros.size()), left -= std::min(left, zeros.size()))
    if (std::memcmp(p, zeros.data(), std::min(left, zeros.size())) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  Workbench& wb = Bench();
  const uint8_t settings = in.Byte();
  const int mode = 15 + settings % 7;
  wb.menu[ItemDisplayingModel] = uint8_t(mode);
  wb.menu[ItemDisplayShadow] = (settings >> 3) & 1;
  wb.menu[ItemShowRPShadows] = (settings >> 4) & 1;
  wb.menu[ItemBackfaceCulling] = (settings >> 5) & 1;
  wb.menu[ItemDisplayRPBumps] = settings >> 6;
  SetRpBumps(wb.shadows, settings >> 6);
  wb.viewState.angleY = in.Byte();
  wb.viewState.angleX = in.Byte();
  wb.viewState.zoom = float(1 + in.Byte());

  const int width = 8 * (1 + in.Byte() % 32), height = 8 * (1 + in.Byte() % 16);
  wb.layout.viewWidth = width;
  wb.layout.viewHeight = height;
  wb.layout.viewCentreX = width / 2;
  wb.layout.viewCentreY = height / 2;
  AllocateViewBuffers(wb.view, wb.layout);

  Mesh& m = wb.mesh;
  const int32_t vertices = in.Byte() % 24, faces = in.Byte() % 32;
  m.vertexCount = vertices;
  m.faceCount = faces;
  m.vertices.assign(size_t(vertices) + 4, Vec3{0, 0, 0});
  m.vertexNormals.assign(size_t(vertices) + 4, Vec3{0, 0, 0});
  m.vertexUV.assign(size_t(vertices) + 4, TexCoord{0, 0});
  m.viewVertices.assign(size_t(vertices) + 4, Vec3{0, 0, 0});
  m.viewVertexNormals.assign(size_t(vertices) + 4, Vec3{0, 0, 0});
  for (int32_t i = 0; i < vertices; ++i) {
    m.vertices[size_t(i)] = {in.Float(), in.Float(), in.Float()};
    m.vertexNormals[size_t(i)] = {in.Float(), in.Float(), in.Float()};
    m.vertexUV[size_t(i)] = {in.Float(), in.Float()};
  }
  m.faces.assign(size_t(faces) + 4, Face{0, 0, 0});
  m.faceNormals.assign(size_t(faces) + 4, Vec3{0, 0, -1});
  m.viewFaceNormals.assign(size_t(faces) + 4, Vec3{0, 0, 0});
  m.chunkOfFace.assign(size_t(faces) + 4, 0);
  for (int32_t f = 0; f < faces; ++f) {
    // Mostly valid indices, now and then one outside the vertices.
    const uint8_t pick = in.Byte();
    auto index = [&](int shift) {
      return (pick >> shift) & 1 ? in.Int() : int32_t(in.Byte() % std::max(vertices, 1));
    };
    m.faces[size_t(f)] = {index(0), index(1), index(2)};
    m.faceNormals[size_t(f)] = {in.Float(), in.Float(), in.Float()};
    m.chunkOfFace[size_t(f)] = uint16_t(in.Byte() | in.Byte() << 8);
  }

  for (int frame = 0; frame < 2; ++frame) RenderFrame(FrameStateOf(wb));

  const size_t n = size_t(width) * size_t(height);
  CheckSpare(wb.view.viewBuffer, n);
  CheckSpare(wb.view.depthBuffer, 4 * n);
  CheckSpare(wb.view.layerCounts, n);
  CheckSpare(wb.view.layerLists, n);
  CheckSpare(wb.view.shadowMask, (n + 7) / 8);
  return 0;
}
