#include "render/lines.h"
#include "raster/pixel_math.h"

void DrawNodes(const FrameState& frame) {
  const Mesh& mesh = frame.mesh;
  const int32_t w = frame.layout.viewWidth, h = frame.layout.viewHeight;
  uint32_t* pixels = frame.view.viewBuffer.data();
  const size_t n = std::min(size_t(std::max(mesh.vertexCount, 0)), mesh.viewVertices.size());
  // No depth test and no culling: every vertex in the view is one white pixel.
  for (size_t i = 0; i < n; ++i) {
    const int32_t x = RoundToPixel32(mesh.viewVertices[i].x);
    const int32_t y = RoundToPixel32(mesh.viewVertices[i].y);
    if (x >= 0 && x < w && y >= 0 && y < h) pixels[size_t(y) * size_t(w) + size_t(x)] = 0xFFFFFFFF;
  }
}
