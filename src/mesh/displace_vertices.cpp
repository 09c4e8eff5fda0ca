/*
 * Pushes vertices along their normals in proportion to the brightness of the texel at their
 * texture coordinates, skipping texels of the transparent colour and, on request, normals turned
 * away from the viewer.
 */
#include <algorithm>

#include "mesh/tessellate_ops.h"

int32_t displaceVertices(Mesh& mesh, const DisplacementSettings& settings, const MeshHooks& hooks) {
  ShowMeshProgress(hooks, "Making displacement ..");
  clampMeshCounts(mesh);
  const size_t n = size_t(mesh.vertexCount);
  if (!settings.texture || settings.divisor == 0 || mesh.vertexNormals.size() < n ||
      mesh.vertexUV16.size() < n)
    return 0;
  const Mat3& m = settings.viewRotation;
  const float scale = 1.0f / float(settings.divisor);
  int32_t moved = 0;
  for (size_t i = 0; i < n; ++i) {
    // Coordinates outside the texture wrap around, as the texture spans address it.
    const TexCoord16 uv = mesh.vertexUV16[i];
    // The cast and mask wrap modulo 512 for negative values too: u = -1 becomes 65535, then 511.
    const uint32_t texel = settings.texture[(uint32_t(uint16_t(uv.v)) & 511u) * 512u +
                                            (uint32_t(uint16_t(uv.u)) & 511u)];
    if ((texel & 0x00FFFFFFu) == (settings.transparentColour & 0x00FFFFFFu)) continue;
    const Vec3 normal = mesh.vertexNormals[i];
    // Written as a negated comparison so that a NaN normal is skipped as well.
    if (settings.frontOnly && !(normal.x * m[2] + normal.y * m[5] + normal.z * m[8] < 0.0f))
      continue;
    // The sum runs from 0 to 765, so with a divisor of 100 a white texel moves its vertex by 7.65
    // normal lengths.
    const uint32_t brightness = (texel & 0xFF) + ((texel >> 8) & 0xFF) + ((texel >> 16) & 0xFF);
    mesh.vertices[i] = mesh.vertices[i] + normal * (float(brightness) * scale);
    ++moved;
  }
  return moved;
}
