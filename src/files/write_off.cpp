/*
 * Writes a mesh as OFF text through one TextOut: the counts come first, because a reader needs
 * them to know where the vertices end and the faces begin.
 */
#include <algorithm>

#include "files/text_out.h"
#include "files/writers.h"

std::vector<uint8_t> BuildOFFImage(const Mesh& mesh) {
  const int32_t vertexCount = std::max(mesh.vertexCount, 0), faceCount = std::max(mesh.faceCount, 0);
  TextOut out;
  out.reserve(size_t(vertexCount) * 38 + size_t(faceCount) * 36 + 64);
  out.text("OFF\n");
  // The closing 0 stands in the place of the edge count.
  out.integer(vertexCount), out.text(" "), out.integer(faceCount), out.text(" 0\n");
  for (int32_t i = 0; i < vertexCount; ++i) {
    const Vec3& v = mesh.vertices[size_t(i)];
    out.real(v.x), out.text(" "), out.real(v.y), out.text(" "), out.real(v.z), out.text("\n");
  }
  for (int32_t i = 0; i < faceCount; ++i) {
    const Face& f = mesh.faces[size_t(i)];
    // Each face line starts with its number of corners.
    out.text("3 ");
    out.integer(f.a), out.text(" "), out.integer(f.b), out.text(" "), out.integer(f.c);
    out.text("\n");
  }
  return out.take();
}
