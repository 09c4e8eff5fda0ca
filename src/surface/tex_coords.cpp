#include "surface/tex_coords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Rounds to the nearest integer (ties to even) and saturates to int16; NaN gives 0.
int16_t PackCoordinate(float value) {
  const float rounded = std::nearbyint(value);
  if (rounded != rounded) return 0;
  if (rounded <= -32768.0f) return INT16_MIN;
  if (rounded >= 32767.0f) return INT16_MAX;
  return int16_t(rounded);
}

}  // namespace

void GenerateTexCoords(Mesh& mesh, float factor, int mapping) {
  const size_t count = std::min(size_t(std::max(mesh.vertexCount, 0)), mesh.vertices.size());
  if (count == 0) return;
  // Keep the vertex arrays' spare room in the coordinate arrays too.
  if (mesh.vertexUV.size() < mesh.vertices.size()) mesh.vertexUV.resize(mesh.vertices.size());
  if (mesh.vertexUV16.size() < mesh.vertices.size()) mesh.vertexUV16.resize(mesh.vertices.size());
  const float half = 0.5f * factor;
  // One texture width (512 texels at the start factor 255) for a full turn of longitude.
  const float angular = factor * 256.0f / (255.0f * std::numbers::pi_v<float>);
  for (size_t i = 0; i < count; ++i) {
    const Vec3& p = mesh.vertices[i];
    float u, v;
    switch (mapping) {
      case MappingXZ: u = p.y * half + 256.0f, v = p.z * half + 256.0f; break;
      case MappingYZ: u = p.z * half + 256.0f, v = p.y * half + 256.0f; break;
      case MappingSpherical:
        u = 256.0f + angular * std::atan2(p.x, p.z);
        v = 256.0f + angular * std::atan2(p.y, std::sqrt(p.x * p.x + p.z * p.z));
        break;
      default: u = p.x * half + 256.0f, v = p.y * half + 256.0f; break;
    }
    mesh.vertexUV[i] = {u, v};
    mesh.vertexUV16[i] = {PackCoordinate(u), PackCoordinate(v)};
  }
}

std::function<void(Mesh&)> TexCoordHook(const Pictures& pictures, const uint8_t& mapping) {
  return [&pictures, &mapping](Mesh& mesh) {
    GenerateTexCoords(mesh, pictures.textureFactor, mapping);
  };
}
