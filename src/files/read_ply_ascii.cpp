// ASCII PLY: the header lists elements, each with a count and its properties; the data holds
// one line per element record, the values in property order (a list property is its length
// followed by that many values). The vertex element gives x, y and z; the face element's
// "vertex_indices" (or "vertex_index") list gives polygons, fanned into triangles. Other
// properties and elements are skipped.
#include <string>
#include <string_view>
#include <vector>

#include "files/file_bytes.h"
#include "files/readers.h"
#include "files/text_scan.h"

namespace {

struct PlyProperty {
  std::string name;
  // A list takes a variable number of values in a record, so the reader needs its length before it
  // can reach the next property.
  bool list = false;
};

struct PlyElement {
  std::string name;
  int64_t count = 0;
  std::vector<PlyProperty> properties;
};

// Gives the position in file order of the first property that bears any of the names, or -1. The
// position matches the value's place in a record.
int FindProperty(const PlyElement& element, std::initializer_list<std::string_view> names) {
  for (size_t i = 0; i < element.properties.size(); ++i)
    for (std::string_view name : names)
      if (element.properties[i].name == name) return int(i);
  return -1;
}

// Fills `elements` in file order and leaves the cursor on the first data line, where ParsePLYASCII
// goes on. Each turn ends with nextLine(), so the loop reaches end_header or the end of the image.
bool ReadHeader(TextScan& scan, std::vector<PlyElement>& elements, ReadProblem& problem) {
  if (scan.word() != "ply") return FailAt(problem, scan.line, "the file does not start with ply");
  scan.nextLine();
  for (;;) {
    if (scan.atEnd()) return FailAt(problem, scan.line, "the header has no end_header");
    const int64_t line = scan.line;
    const std::string_view keyword = scan.word();
    if (keyword == "end_header") {
      scan.nextLine();
      return true;
    }
    if (keyword == "format") {
      if (scan.word() != "ascii") return FailAt(problem, line, "the format is not ascii");
    } else if (keyword == "element") {
      PlyElement element;
      element.name = std::string(scan.word());
      // The count is kept in 64 bits, so a huge number is refused here or just below instead of
      // wrapping.
      if (!scan.integer(element.count) || element.count < 0)
        return FailAt(problem, line, "an element count is not a number");
      // Every record takes at least two bytes, so counts beyond the file's size are lies.
      if (element.count > int64_t(scan.end - scan.p) / 2 + 1)
        return FailAt(problem, line, "an element count is larger than the file");
      elements.push_back(std::move(element));
    } else if (keyword == "property") {
      // A property belongs to the element declared last, so back() needs at least one element.
      if (elements.empty()) return FailAt(problem, line, "a property before any element");
      PlyProperty property;
      std::string_view type = scan.word();
      // "property list uchar int vertex_indices" has two types before the name, a plain property
      // only one. The types are not kept, as every value is parsed from its text.
      if (type == "list") {
        property.list = true;
        scan.word();  // the count type
        type = scan.word();
      }
      if (type.empty()) return FailAt(problem, line, "a property without a type");
      property.name = std::string(scan.word());
      if (property.name.empty()) return FailAt(problem, line, "a property without a name");
      elements.back().properties.push_back(std::move(property));
    }
    // Comments, obj_info and lines some exporters write without a keyword are passed over.
    scan.nextLine();
  }
}

// Both passes: the load pass writes into the arrays, checked against `room`.
bool ParsePLYASCII(FileImage image, ObjectCounts& counts, ReadProblem& problem, Vec3* vertices,
                   Face* faces, ObjectCounts room) {
  TextScan scan(image);
  std::vector<PlyElement> elements;
  if (!ReadHeader(scan, elements, problem)) return false;
  // -1 means that no vertex element has been seen, which differs from one with a count of 0.
  int64_t vertexCount = -1, triangles = 0;
  for (const PlyElement& element : elements) {
    const bool isVertex = element.name == "vertex", isFace = element.name == "face";
    const int ix = FindProperty(element, {"x"}), iy = FindProperty(element, {"y"}),
              iz = FindProperty(element, {"z"});
    const int indices = FindProperty(element, {"vertex_indices", "vertex_index"});
    if (isVertex) {
      if (ix < 0 || iy < 0 || iz < 0) return FailAt(problem, scan.line, "the vertices lack x, y or z");
      if (element.count > kMaxReadCount) return FailAt(problem, scan.line, "too many vertices");
      // Checked before any record is read, so `vertices[r]` below stays inside the caller's array
      // without a test per vertex.
      if (vertices && element.count != room.vertexCount)
        return FailAt(problem, scan.line, "the file changed");
      vertexCount = element.count;
    }
    // The -1 test must come first, since it guards the use of `indices` as a subscript.
    if (isFace && (indices < 0 || !element.properties[size_t(indices)].list))
      return FailAt(problem, scan.line, "the faces lack a vertex_indices list");
    // Face indices are checked against the vertex count while they are read, so the count must be
    // known by then.
    if (isFace && vertexCount < 0) return FailAt(problem, scan.line, "faces come before vertices");
    for (int64_t r = 0; r < element.count; ++r) {
      while (!scan.atEnd() && scan.atLineEnd()) scan.nextLine();
      if (scan.atEnd()) return FailAt(problem, scan.line, "the file ends before all records");
      const int64_t line = scan.line;
      Vec3 v{0, 0, 0};
      for (size_t k = 0; k < element.properties.size(); ++k) {
        const PlyProperty& property = element.properties[k];
        if (!property.list) {
          float value = 0;
          // real() does not cross a line end, so a record with too few values fails here instead
          // of taking values from the next line.
          if (!scan.real(value)) return FailAt(problem, line, "a value is not a finite number");
          if (isVertex && int(k) == ix) v.x = value;
          if (isVertex && int(k) == iy) v.y = value;
          if (isVertex && int(k) == iz) v.z = value;
          continue;
        }
        int64_t n = 0;
        // The upper limit bounds the loop below when the length is garbage.
        if (!scan.integer(n) || n < 0 || n > 1000000)
          return FailAt(problem, line, "a list length is not a count");
        const bool polygon = isFace && int(k) == indices;
        if (polygon && n < 3) return FailAt(problem, line, "a face needs at least three corners");
        int64_t first = 0, previous = 0;
        for (int64_t j = 0; j < n; ++j) {
          // Values of other lists are still parsed, which leaves the cursor at the next property
          // of the record.
          if (!polygon) {
            float skipped;
            if (!scan.real(skipped)) return FailAt(problem, line, "a list value is not a number");
            continue;
          }
          int64_t index = 0;
          if (!scan.integer(index)) return FailAt(problem, line, "a face index is not a number");
          // This test also makes the casts to int32_t below lossless, as vertexCount is at most
          // kMaxReadCount.
          if (index < 0 || index >= vertexCount)
            return FailAt(problem, line, "a face index is out of range");
          if (j == 0) first = index;
          // From the third corner on, each index closes a triangle with the first and the previous
          // one: "4 0 1 2 3" gives (0, 1, 2) and (0, 2, 3), so n corners make n - 2 triangles.
          if (j >= 2) {
            if (triangles >= kMaxReadCount) return FailAt(problem, line, "too many faces");
            if (faces) {
              // The number of triangles is known only as the lists are read, so room is tested
              // before each write.
              if (triangles >= room.faceCount) return FailAt(problem, line, "the file changed");
              faces[triangles] = {int32_t(first), int32_t(previous), int32_t(index)};
            }
            ++triangles;
          }
          previous = index;
        }
      }
      if (isVertex) {
        // Tested once the whole record is read, because x, y and z may stand in any order among
        // the properties.
        if (!UsableVertex(v)) return FailAt(problem, line, "a vertex lies too far out");
        if (vertices) vertices[r] = v;
      }
      if (!scan.atLineEnd()) return FailAt(problem, line, "a record has more values than its properties");
      scan.nextLine();
    }
  }
  // Also catches a file without a vertex element, where vertexCount is still -1.
  if (vertexCount <= 0 || triangles == 0) return FailAt(problem, scan.line, "the file holds no faces");
  // Fewer triangles than counted would leave the end of the caller's array unfilled.
  if (faces && triangles != room.faceCount) return FailAt(problem, scan.line, "the file changed");
  counts = {int32_t(vertexCount), int32_t(triangles)};
  return true;
}

}  // namespace

// Parses the text again with `counts` as the room, so they must come from CountPLYASCII on the
// same image. A failure part way can leave the arrays partly written.
bool LoadPLYASCII(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
                  std::string* failure) {
  return LoadParsed<ParsePLYASCII>(image, counts, vertices, faces, failure);
}

// Runs the same parse without arrays, so both passes apply the same checks; `counts` is set only
// on success.
bool CountPLYASCII(FileImage image, ObjectCounts& counts, std::string* failure) {
  return CountParsed<ParsePLYASCII>(image, counts, failure);
}
