/*
 * Builds a binary STL image of fixed 50-byte face records after an 84-byte start, resolving each
 * corner index to its coordinates.
 */
#include <algorithm>

#include "files/file_bytes.h"
#include "files/writers.h"
#include "mesh/mesh_ops.h"

std::vector<uint8_t> BuildSTLImage(const Mesh& mesh) {
  const int32_t vertexCount = std::clamp<int32_t>(mesh.vertexCount, 0, int32_t(mesh.vertices.size()));
  const int32_t faceCount = std::clamp<int32_t>(mesh.faceCount, 0, int32_t(mesh.faces.size()));
  // The zero fill supplies the rest of the 80-byte header and the last two bytes of every record.
  std::vector<uint8_t> image(84 + 50 * size_t(faceCount), 0);
  std::copy_n("vqx ", 4, image.begin());
  WriteU32LE(&image[80], uint32_t(faceCount));
  uint8_t* out = &image[84];
  for (int32_t f = 0; f < faceCount; ++f, out += 50) {
    const Face& face = mesh.faces[size_t(f)];
    const Vec3 n = size_t(f) < mesh.faceNormals.size() ? mesh.faceNormals[size_t(f)] : Vec3{};
    WriteF32LE(out, n.x), WriteF32LE(out + 4, n.y), WriteF32LE(out + 8, n.z);
    // A face with an index out of range keeps its record, with zero corners, so the face count
    // written at byte 80 still holds.
    if (!faceInRange(face, vertexCount)) continue;
    const int32_t corners[3] = {face.a, face.b, face.c};
    for (int k = 0; k < 3; ++k) {
      const Vec3 p = mesh.vertices[size_t(corners[k])];
      uint8_t* at = out + 12 + 12 * k;
      WriteF32LE(at, p.x + 3.0f), WriteF32LE(at + 4, p.y + 3.0f), WriteF32LE(at + 8, p.z + 3.0f);
    }
  }
  return image;
}
