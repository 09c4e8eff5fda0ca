/*
 * Writes a mesh as OBJ text through one TextOut, all vertices before the faces that refer to them.
 */
#include <algorithm>
#include <charconv>

#include "files/text_out.h"
#include "files/writers.h"

std::vector<uint8_t> BuildOBJImage(const Mesh& mesh) {
  const int32_t vertexCount = std::max(mesh.vertexCount, 0), faceCount = std::max(mesh.faceCount, 0);
  TextOut out;
  out.reserve(size_t(vertexCount) * 40 + size_t(faceCount) * 36 + 64);
  out.text("# Quarnel\n");
  for (int32_t i = 0; i < vertexCount; ++i) {
    const Vec3& v = mesh.vertices[size_t(i)];
    out.text("v ");
    out.real(v.x), out.text(" "), out.real(v.y), out.text(" "), out.real(v.z), out.text("\n");
  }
  for (int32_t i = 0; i < faceCount; ++i) {
    const Face& f = mesh.faces[size_t(i)];
    out.text("f ");
    // Indices are widened to 64 bits before the 1 is added, so even the largest int32 cannot
    // overflow; index 0 is written as 1.
    out.integer(int64_t(f.a) + 1), out.text(" "), out.integer(int64_t(f.b) + 1), out.text(" ");
    out.integer(int64_t(f.c) + 1), out.text("\n");
  }
  return out.take();
}
