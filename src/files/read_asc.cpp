// 3D Studio ASCII export reader. Only the first object is read: its counts come from the first
// "Tri-mesh" line, and its vertex and face lines come first in the file.
#include "files/file_bytes.h"
#include "files/readers.h"

namespace {

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Integer scanner: the first run of decimal digits at or after pos; a "-" right before the
// first digit makes it negative. Saturates far beyond any usable count or index. Leaves pos
// after the digits.
bool ScanInteger(FileImage image, size_t& pos, int64_t& value) {
  size_t i = pos;
  while (i < image.size() && !IsDigit(image[i])) ++i;
  if (i == image.size()) return false;
  const bool negative = i > pos && image[i - 1] == '-';
  int64_t v = 0;
  for (; i < image.size() && IsDigit(image[i]); ++i)
    if (v < (int64_t(1) << 40)) v = v * 10 + (image[i] - '0');
  pos = i;
  value = negative ? -v : v;
  return true;
}

// Real scanner: starts at the first "-", "." or digit at or after pos; an optional "-", digits,
// an optional "." and at most 7 further digits; no exponent. A negative zero reads as zero.
bool ScanReal(FileImage image, size_t& pos, float& value) {
  size_t i = pos;
  while (i < image.size() && image[i] != '-' && image[i] != '.' && !IsDigit(image[i])) ++i;
  if (i == image.size()) return false;
  const bool negative = image[i] == '-';
  if (negative) ++i;
  double v = 0;
  for (; i < image.size() && IsDigit(image[i]); ++i) v = v * 10 + (image[i] - '0');
  if (i < image.size() && image[i] == '.') {
    ++i;
    int64_t fraction = 0, divisor = 1;
    for (int k = 0; k < 7 && i < image.size() && IsDigit(image[i]); ++k, ++i) {
      fraction = fraction * 10 + (image[i] - '0');
      divisor *= 10;
    }
    v += double(fraction) / double(divisor);
  }
  pos = i;
  value = float(negative && v != 0 ? -v : v);
  return true;
}

// Moves pos past the next occurrence of text; false when there is none.
bool Skip(FileImage image, size_t& pos, std::string_view text) {
  const size_t at = FindText(image, pos, text);
  if (at == kNotFound) return false;
  pos = at + text.size();
  return true;
}

// Moves pos past the next "Vertices" ("Vert" directly followed by "ices").
bool SkipVertices(FileImage image, size_t& pos) { return Skip(image, pos, "Vertices"); }

}  // namespace

// The number after the first "Vertices" and the number after the next "Face". Counts that the
// image cannot hold (a vertex line takes at least 10 bytes, a face line at least 8) are refused.
bool CountASC(FileImage image, ObjectCounts& counts, std::string* failure) {
  size_t pos = 0;
  int64_t n = 0, m = 0;
  if (!SkipVertices(image, pos) || !ScanInteger(image, pos, n))
    return Refuse(failure, "the ASC file has no \"Tri-mesh, Vertices:\" count");
  if (!Skip(image, pos, "Face") || !ScanInteger(image, pos, m))
    return Refuse(failure, "the ASC file has no \"Faces:\" count");
  if (n < 0 || m < 0 || n > int64_t(image.size() / 10) || m > int64_t(image.size() / 8))
    return Refuse(failure, "the ASC counts are larger than the file can hold (truncated)");
  counts = {int32_t(n), int32_t(m)};
  return true;
}

// Reads X, Y and Z of each vertex line and A, B and C of each face line.
bool LoadASC(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces, std::string* failure) {
  size_t pos = 0;
  int64_t skipped = 0;
  if (!SkipVertices(image, pos) || !Skip(image, pos, "Face") ||
      !ScanInteger(image, pos, skipped) || !Skip(image, pos, "Vert"))
    return Refuse(failure, "the ASC file has no vertex list");
  for (int32_t i = 0; i < counts.vertexCount; ++i) {
    Vec3 v;
    if (!Skip(image, pos, "Vert") || !Skip(image, pos, "X") || !ScanReal(image, pos, v.x) ||
        !Skip(image, pos, "Y") || !ScanReal(image, pos, v.y) || !Skip(image, pos, "Z") ||
        !ScanReal(image, pos, v.z) || !UsableVertex(v))
      return Refuse(failure, "ASC vertex " + std::to_string(i) + " cannot be read");
    vertices[i] = v;
  }
  if (!Skip(image, pos, "Face")) return Refuse(failure, "the ASC file has no face list");
  for (int32_t i = 0; i < counts.faceCount; ++i) {
    int64_t number = 0, a = 0, b = 0, c = 0;
    if (!Skip(image, pos, "Face") || !ScanInteger(image, pos, number) ||
        !ScanInteger(image, pos, a) || !ScanInteger(image, pos, b) || !ScanInteger(image, pos, c))
      return Refuse(failure, "ASC face " + std::to_string(i) + " cannot be read");
    if (a < 0 || b < 0 || c < 0 || a >= counts.vertexCount || b >= counts.vertexCount ||
        c >= counts.vertexCount)
      return Refuse(failure, "ASC face " + std::to_string(i) + " refers to a vertex the object does not have");
    faces[i] = {int32_t(a), int32_t(b), int32_t(c)};
  }
  return true;
}
