// OFF: a header word ending in "OFF" (OFF, COFF, NOFF, ...), the vertex, face and edge counts,
// then one "x y z [more]" line per vertex and one "n i1 ... in [colour]" line per polygon
// (0-based indices). Polygons are fanned into triangles; colours and normals are skipped.
#include <algorithm>
#include <vector>

#include "files/file_bytes.h"
#include "files/readers.h"
#include "files/text_scan.h"

namespace {

// Moves to the next line holding something other than blanks and comments.
void NextRecord(TextScan& scan) {
  while (!scan.atEnd() && scan.atLineEnd()) scan.nextLine();
}

// Both passes: the load pass writes into the arrays (checked against `room`).
bool ParseOFF(FileImage image, ObjectCounts& counts, ReadProblem& problem, Vec3* vertices,
              Face* faces, ObjectCounts room) {
  TextScan scan(image);
  NextRecord(scan);
  const std::string_view header = scan.word();
  if (header.size() < 3 || header.substr(header.size() - 3) != "OFF")
    return FailAt(problem, scan.line, "the file does not start with OFF");
  if (header.find('4') != std::string_view::npos || header.find("n") == 0)
    return FailAt(problem, scan.line, "only three-dimensional OFF files are read");
  // The counts may follow on the header line.
  const char* afterHeader = scan.p;
  if (scan.word() == "BINARY") return FailAt(problem, scan.line, "binary OFF files are not read");
  scan.p = afterHeader;
  if (scan.atLineEnd()) scan.nextLine();
  NextRecord(scan);
  int64_t nv = 0, nf = 0, ne = 0;
  const int64_t countsLine = scan.line;
  if (!scan.integer(nv) || !scan.integer(nf))
    return FailAt(problem, countsLine, "the vertex and face counts are missing");
  if (!scan.atLineEnd() && !scan.integer(ne))
    return FailAt(problem, countsLine, "the edge count is not a number");
  // Every record takes at least two bytes, so counts beyond the file's size are lies.
  if (nv <= 0 || nf <= 0) return FailAt(problem, countsLine, "the file holds no faces");
  if (nv > int64_t(image.size()) / 2 || nf > int64_t(image.size()) / 2 || nv > kMaxReadCount)
    return FailAt(problem, countsLine, "the counts are larger than the file");
  if (vertices && nv != room.vertexCount) return FailAt(problem, countsLine, "the file changed");
  scan.nextLine();

  for (int64_t i = 0; i < nv; ++i) {
    NextRecord(scan);
    if (scan.atEnd()) return FailAt(problem, scan.line, "the file ends before all vertices");
    Vec3 v;
    if (!scan.real(v.x) || !scan.real(v.y) || !scan.real(v.z))
      return FailAt(problem, scan.line, "a vertex needs three finite numbers");
    if (!UsableVertex(v)) return FailAt(problem, scan.line, "a vertex lies too far out");
    if (vertices) vertices[i] = v;
    scan.nextLine();
  }
  int64_t triangles = 0;
  for (int64_t i = 0; i < nf; ++i) {
    NextRecord(scan);
    if (scan.atEnd()) return FailAt(problem, scan.line, "the file ends before all faces");
    int64_t n = 0;
    if (!scan.integer(n) || n < 3 || n > 1000000)
      return FailAt(problem, scan.line, "a face needs a corner count of at least 3");
    int64_t first = 0, previous = 0;
    for (int64_t k = 0; k < n; ++k) {
      int64_t index = 0;
      if (!scan.integer(index)) return FailAt(problem, scan.line, "a face has too few corners");
      if (index < 0 || index >= nv) return FailAt(problem, scan.line, "a face index is out of range");
      if (k == 0) first = index;
      if (k >= 2) {
        if (triangles >= kMaxReadCount) return FailAt(problem, scan.line, "too many faces");
        if (faces) {
          if (triangles >= room.faceCount) return FailAt(problem, scan.line, "the file changed");
          faces[triangles] = {int32_t(first), int32_t(previous), int32_t(index)};
        }
        ++triangles;
      }
      previous = index;
    }
    scan.nextLine();
  }
  if (faces && triangles != room.faceCount) return FailAt(problem, scan.line, "the file changed");
  counts = {int32_t(nv), int32_t(triangles)};
  return true;
}

}  // namespace

bool LoadOFF(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
             std::string* failure) {
  return LoadParsed<ParseOFF>(image, counts, vertices, faces, failure);
}

bool CountOFF(FileImage image, ObjectCounts& counts, std::string* failure) {
  return CountParsed<ParseOFF>(image, counts, failure);
}
