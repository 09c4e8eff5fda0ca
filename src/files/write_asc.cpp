/*
 * Builds the text of an ASC object in memory: a header with both counts, one line per vertex, then
 * one line per face. Every piece is appended to a single byte vector by the helpers, so the order
 * of the calls is the order of the text, and labels and separators must stay exactly where they
 * are.
 */
#include <algorithm>
#include <string>

#include "files/writers.h"
#include "base/format_number.h"

namespace {

void AppendText(std::vector<uint8_t>& out, const char* text) {
  while (*text) out.push_back(uint8_t(*text++));
}
void AppendUnsigned(std::vector<uint8_t>& out, uint32_t value) {
  char digits[12];
  FormatUnsigned(value, digits);
  AppendText(out, digits);
}
void AppendReal(std::vector<uint8_t>& out, float value) {
  char digits[kFormatRealMax];
  // FormatReal returns the end of the text, so the copy stops there rather than at a terminating
  // zero as in AppendText.
  const char* end = FormatReal(value, digits, 7);
  out.insert(out.end(), static_cast<const char*>(digits), end);
}

}  // namespace

std::vector<uint8_t> BuildASCImage(const Mesh& mesh) {
  // Both counts are cut to what the arrays hold: a count of 10 over 8 stored vertices becomes 8, a
  // negative one 0. The header and the loops share these values and so agree.
  const int32_t vertexCount = std::clamp<int32_t>(mesh.vertexCount, 0, int32_t(mesh.vertices.size()));
  const int32_t faceCount = std::clamp<int32_t>(mesh.faceCount, 0, int32_t(mesh.faces.size()));
  std::vector<uint8_t> out;
  // Only an estimate to spare reallocations; longer text still grows the vector.
  out.reserve(64 * size_t(vertexCount) + 96 * size_t(faceCount) + 256);
  AppendText(out, "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\nNamed Object: \"Object01\"\r\n");
  AppendText(out, "Tri-mesh, Vertices:  ");
  AppendUnsigned(out, uint32_t(vertexCount));
  AppendText(out, "  Faces:  ");
  AppendUnsigned(out, uint32_t(faceCount));
  AppendText(out, "  \r\nVertex list: \r\n");
  for (int32_t i = 0; i < vertexCount; ++i) {
    const Vec3 p = mesh.vertices[size_t(i)];
    AppendText(out, "Vertex ");
    AppendUnsigned(out, uint32_t(i));
    AppendText(out, ": X: ");
    AppendReal(out, p.x);
    AppendText(out, "Y: ");
    AppendReal(out, p.y);
    AppendText(out, " Z: ");
    AppendReal(out, p.z);
    AppendText(out, "\r\n");
  }
  AppendText(out, "Face list: \r\n");
  for (int32_t i = 0; i < faceCount; ++i) {
    const Face& f = mesh.faces[size_t(i)];
    AppendText(out, "Face ");
    AppendUnsigned(out, uint32_t(i));
    AppendText(out, ": A: ");
    AppendUnsigned(out, uint32_t(f.a));
    AppendText(out, "B: ");
    AppendUnsigned(out, uint32_t(f.b));
    AppendText(out, "C: ");
    AppendUnsigned(out, uint32_t(f.c));
    AppendText(out, "AB:1 BC:1 CA:1\r\n");
  }
  return out;
}
