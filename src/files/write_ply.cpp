/*
 * Builds a binary PLY image: a text header that describes the layout, directly followed by packed
 * vertex and face records.
 */
#include <algorithm>
#include <string>

#include "files/file_bytes.h"
#include "files/writers.h"

std::vector<uint8_t> BuildPLYImage(const Mesh& mesh) {
  // The clamped counts go into the header, the image size and both loops, so the three cannot
  // disagree.
  const int32_t vertexCount = std::clamp<int32_t>(mesh.vertexCount, 0, int32_t(mesh.vertices.size()));
  const int32_t faceCount = std::clamp<int32_t>(mesh.faceCount, 0, int32_t(mesh.faces.size()));
  const std::string header = "ply\nformat binary_little_endian 1.0\nelement vertex " +
                             std::to_string(vertexCount) +
                             "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                             std::to_string(faceCount) +
                             "\nproperty list uchar int vertex_indices\nend_header\n";
  // The size is exact: 12 bytes per vertex and 13 per face (a count byte and three 4-byte
  // indices). 8 vertices and 12 faces add 96 + 156 = 252 bytes to the header.
  std::vector<uint8_t> image(header.size() + 12 * size_t(vertexCount) + 13 * size_t(faceCount));
  std::copy(header.begin(), header.end(), image.begin());
  uint8_t* out = image.data() + header.size();
  for (int32_t i = 0; i < vertexCount; ++i, out += 12) {
    const Vec3 p = mesh.vertices[size_t(i)];
    WriteF32LE(out, p.x), WriteF32LE(out + 4, p.y), WriteF32LE(out + 8, p.z);
  }
  for (int32_t i = 0; i < faceCount; ++i, out += 13) {
    const Face& f = mesh.faces[size_t(i)];
    out[0] = 3;
    WriteU32LE(out + 1, uint32_t(f.a)), WriteU32LE(out + 5, uint32_t(f.b)), WriteU32LE(out + 9, uint32_t(f.c));
  }
  return image;
}
