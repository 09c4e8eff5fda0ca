// Binary PLY reader. The header is parsed line by line (element and property lines, comments
// ignored), so the layout of the data follows what the header declares: vertex records may
// carry further properties as long as x, y and z are float32, and faces are triangles given as
// an integer list, possibly beside further scalar properties. Layouts outside that (ASCII
// encoding, polygons other than triangles, lists in elements before the faces) are refused.
#include <charconv>
#include <string_view>
#include <vector>

#include "files/file_bytes.h"
#include "files/readers.h"

namespace {

constexpr int kMaxLineWords = 8;
constexpr size_t kMaxElements = 64;

struct PlyLayout {
  bool bigEndian = false;
  int64_t vertexCount = -1, faceCount = -1;
  size_t vertexStart = 0, vertexStride = 0;  // offsets in the image
  size_t xAt = 0, yAt = 0, zAt = 0;          // offsets within a vertex record
  size_t faceStart = 0, faceStride = 0;
  size_t countAt = 0;                        // offset of the list length within a face record
  int countSize = 0, indexSize = 0;
  bool indexSigned = false;
};

// Size in bytes of a scalar type name, 0 for an unknown name.
int TypeSize(std::string_view t) {
  if (t == "char" || t == "uchar" || t == "int8" || t == "uint8") return 1;
  if (t == "short" || t == "ushort" || t == "int16" || t == "uint16") return 2;
  if (t == "int" || t == "uint" || t == "int32" || t == "uint32") return 4;
  if (t == "float" || t == "float32") return 4;
  if (t == "double" || t == "float64") return 8;
  return 0;
}
bool IsInteger(std::string_view t) {
  return TypeSize(t) != 0 && t != "float" && t != "float32" && t != "double" && t != "float64";
}
bool IsSigned(std::string_view t) { return t == "char" || t == "short" || t == "int" || t[0] == 'i'; }

struct Element {
  std::string_view name;
  int64_t count = 0;
  size_t recordSize = 0;  // bytes of the scalar properties (plus a triangle list for faces)
  int lists = 0;
  bool hasX = false, hasY = false, hasZ = false, xyzFloat = true;
  size_t xAt = 0, yAt = 0, zAt = 0, countAt = 0;
  int countSize = 0, indexSize = 0;
  bool indexSigned = false;
};

int SplitWords(std::string_view line, std::string_view* words) {
  int n = 0;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (n == kMaxLineWords) return n + 1;
    words[n++] = line.substr(i, j - i);
    i = j;
  }
  return n;
}

bool ParseCount(std::string_view text, int64_t& value) {
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  return err == std::errc() && end == text.data() + text.size() && value >= 0 &&
         value <= INT32_MAX;
}

bool AddProperty(Element& e, const std::string_view* w, int n) {
  if (n == 3) {
    const int size = TypeSize(w[1]);
    if (size == 0) return false;
    const bool isFloat32 = w[1] == "float" || w[1] == "float32";
    if (w[2] == "x" || w[2] == "y" || w[2] == "z") {
      bool& has = w[2] == "x" ? e.hasX : w[2] == "y" ? e.hasY : e.hasZ;
      size_t& at = w[2] == "x" ? e.xAt : w[2] == "y" ? e.yAt : e.zAt;
      if (has) return false;
      has = true;
      at = e.recordSize;
      e.xyzFloat = e.xyzFloat && isFloat32;
    }
    e.recordSize += size_t(size);
    return true;
  }
  if (n == 5 && w[1] == "list") {
    if (!IsInteger(w[2]) || !IsInteger(w[3])) return false;
    ++e.lists;
    e.countAt = e.recordSize;
    e.countSize = TypeSize(w[2]);
    e.indexSize = TypeSize(w[3]);
    e.indexSigned = IsSigned(w[3]);
    // Only triangles are read, so a face list always has this size.
    e.recordSize += size_t(e.countSize) + 3 * size_t(e.indexSize);
    return true;
  }
  return false;
}

// Reads the header and works out where the vertex and face data lie. Fails for anything it
// cannot read safely, including counts whose data would not fit the image.
bool ParsePlyHeader(FileImage image, PlyLayout& layout, std::string* failure) {
  std::vector<Element> elements;
  std::string_view text(reinterpret_cast<const char*>(image.data()), image.size());
  size_t pos = 0;
  bool first = true, formatSeen = false;
  for (;;) {
    const size_t lineEnd = text.find('\n', pos);
    const size_t stop = lineEnd == std::string_view::npos ? text.size() : lineEnd;
    std::string_view line = text.substr(pos, stop - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view w[kMaxLineWords];
    const int n = SplitWords(line, w);
    if (first) {
      if (n != 1 || w[0] != "ply") return Refuse(failure, "the file does not start with a \"ply\" line");
      first = false;
    } else if (n >= 1 && w[0] == "end_header") {
      if (n != 1) return Refuse(failure, "the PLY end_header line carries more words");
      // Accept a CR LF or LF line end after the header; some writers end only this line so.
      pos += line.size();
      if (pos < text.size() && text[pos] == '\r') ++pos;
      if (pos < text.size() && text[pos] == '\n') ++pos;
      break;
    } else if (n >= 1 && (w[0] == "comment" || w[0] == "obj_info")) {
    } else if (n == 3 && w[0] == "format") {
      if (formatSeen) return Refuse(failure, "the PLY header has two format lines");
      formatSeen = true;
      if (w[1] == "binary_little_endian")
        layout.bigEndian = false;
      else if (w[1] == "binary_big_endian")
        layout.bigEndian = true;
      else if (w[1] == "ascii")
        return Refuse(failure, "only binary PLY files are read; this one is ASCII text");
      else
        return Refuse(failure, "the PLY format line names an unknown encoding");
    } else if (n == 3 && w[0] == "element") {
      if (elements.size() == kMaxElements) return Refuse(failure, "the PLY header names too many elements");
      Element e;
      e.name = w[1];
      if (!ParseCount(w[2], e.count)) return Refuse(failure, "a PLY element count cannot be read");
      elements.push_back(e);
    } else if (n >= 1 && w[0] == "property") {
      if (elements.empty()) return Refuse(failure, "a PLY property comes before any element");
      if (!AddProperty(elements.back(), w, n))
        return Refuse(failure, "a PLY property line cannot be read (unknown type or repeated name)");
    } else {
      return Refuse(failure, "the PLY header has a line that cannot be read");
    }
    if (lineEnd == std::string_view::npos) return Refuse(failure, "the PLY header has no end_header line");
    pos = lineEnd + 1;
  }
  if (!formatSeen) return Refuse(failure, "the PLY header has no format line");

  // Data offsets follow the element order; everything up to the last element we need must have
  // a fixed record size.
  size_t at = pos;
  const Element* vertex = nullptr;
  const Element* face = nullptr;
  for (const Element& e : elements) {
    const bool isVertex = e.name == "vertex", isFace = e.name == "face";
    if ((isVertex && vertex) || (isFace && face))
      return Refuse(failure, "the PLY header names the " + std::string(e.name) + " element twice");
    if (isVertex) {
      if (e.lists != 0 || !e.hasX || !e.hasY || !e.hasZ || !e.xyzFloat)
        return Refuse(failure, "PLY vertices are read only with float x, y and z and no lists");
      vertex = &e;
      layout.vertexStart = at;
    } else if (isFace) {
      if (e.lists != 1 || e.hasX || e.hasY || e.hasZ)
        return Refuse(failure, "PLY faces are read only with one list of vertex indices");
      face = &e;
      layout.faceStart = at;
    } else if (e.lists != 0) {
      return Refuse(failure, "the PLY element " + std::string(e.name) +
                                 " before the faces holds a list, so the data cannot be found");
    }
    const uint64_t bytes = uint64_t(e.count) * e.recordSize;
    if (bytes > image.size() - at)
      return Refuse(failure, "the file is shorter than its PLY header says (truncated)");
    at += size_t(bytes);
    if (vertex && face) break;  // later elements are not read
  }
  if (!vertex) return Refuse(failure, "the PLY header names no vertex element");
  if (!face) return Refuse(failure, "the PLY header names no face element");
  layout.vertexCount = vertex->count;
  layout.vertexStride = vertex->recordSize;
  layout.xAt = vertex->xAt;
  layout.yAt = vertex->yAt;
  layout.zAt = vertex->zAt;
  layout.faceCount = face->count;
  layout.faceStride = face->recordSize;
  layout.countAt = face->countAt;
  layout.countSize = face->countSize;
  layout.indexSize = face->indexSize;
  layout.indexSigned = face->indexSigned;
  return true;
}

// An integer field of the given size and byte order.
int64_t ReadInteger(const uint8_t* p, int size, bool isSigned, bool bigEndian) {
  uint64_t v = 0;
  for (int i = 0; i < size; ++i) v = v << 8 | p[bigEndian ? i : size - 1 - i];
  if (isSigned && size < 8 && (v >> (8 * size - 1)) & 1) return int64_t(v) - (int64_t(1) << (8 * size));
  return int64_t(v);
}

}  // namespace

// Reads the header: the counts of the "vertex" and "face" elements.
bool CountPLY(FileImage image, ObjectCounts& counts, std::string* failure) {
  PlyLayout layout;
  if (!ParsePlyHeader(image, layout, failure)) return false;
  counts = {int32_t(layout.vertexCount), int32_t(layout.faceCount)};
  return true;
}

// Copies x, y, z of every vertex record and the three indices of every face, in the byte order
// of the format line. Fails for a face that is not a triangle or refers outside the vertices.
bool LoadPLY(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces, std::string* failure) {
  PlyLayout layout;
  if (!ParsePlyHeader(image, layout, failure)) return false;
  if (layout.vertexCount != counts.vertexCount || layout.faceCount != counts.faceCount)
    return Refuse(failure, "the PLY counts changed between the passes");
  const auto readFloat = layout.bigEndian ? ReadF32BE : ReadF32LE;
  const uint8_t* record = image.data() + layout.vertexStart;
  for (int32_t i = 0; i < counts.vertexCount; ++i, record += layout.vertexStride) {
    const Vec3 v{readFloat(record + layout.xAt), readFloat(record + layout.yAt),
                 readFloat(record + layout.zAt)};
    if (!UsableVertex(v)) return Refuse(failure, "the PLY file holds a vertex that is not a usable number");
    vertices[i] = v;
  }
  record = image.data() + layout.faceStart;
  const int is = layout.indexSize;
  for (int32_t i = 0; i < counts.faceCount; ++i, record += layout.faceStride) {
    const uint8_t* list = record + layout.countAt;
    if (const int64_t corners = ReadInteger(list, layout.countSize, false, layout.bigEndian); corners != 3)
      return Refuse(failure, "only triangles are read from PLY; this file has polygons of " +
                                 std::to_string(corners) + " corners");
    const uint8_t* idx = list + layout.countSize;
    int64_t v[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = ReadInteger(idx + k * is, is, layout.indexSigned, layout.bigEndian);
      if (v[k] < 0 || v[k] >= counts.vertexCount)
        return Refuse(failure, "a PLY face refers to a vertex the file does not have");
    }
    faces[i] = {int32_t(v[0]), int32_t(v[1]), int32_t(v[2])};
  }
  return true;
}
