// Wavefront OBJ: "v x y z [w]" vertices and "f" polygons whose corners are "i", "i/t", "i//n"
// or "i/t/n" (1-based; negative counts back from the last vertex read). "o" and "g" start a
// new part. Texture coordinates, normals, materials and every other statement are skipped.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "files/file_bytes.h"
#include "files/readers.h"
#include "files/text_scan.h"

namespace {

// A vertex used by a part other than the one that used it first gets a copy for that part, so
// that parts never share vertices and each stays a chunk of its own. Copies are numbered from
// the end of the vertex array down (the load pass knows the total, not the file's own count).
struct PartVertices {
  std::vector<int32_t> partOfVertex;             // -1 until a face uses the vertex
  std::unordered_map<uint64_t, int32_t> copies;  // (vertex, part) -> copy number
  std::vector<int32_t> copySource;               // the file vertex of every copy
  int32_t part = 0;

  // The copy number of vertex v for the current part, or -1 when v itself serves.
  int32_t copyFor(int32_t v) {
    int32_t& owner = partOfVertex[size_t(v)];
    if (owner < 0 || owner == part) {
      owner = part;
      return -1;
    }
    const uint64_t key = uint64_t(uint32_t(v)) << 32 | uint32_t(part);
    const auto [it, added] = copies.try_emplace(key, int32_t(copySource.size()));
    if (added) copySource.push_back(v);
    return it->second;
  }
};

// What the load pass writes into; null arrays in the count pass.
struct ObjOutput {
  Vec3* vertices = nullptr;
  Face* faces = nullptr;
  ObjectCounts room;
};

// One corner: the vertex number before any '/', made 0-based; the rest of the corner is skipped.
const char* ReadCorner(TextScan& scan, int64_t verticesSoFar, int64_t& index) {
  int64_t raw = 0;
  if (!scan.integer(raw, "/")) return "a face corner is not a vertex number";
  while (scan.p < scan.end && !TextScan::IsBlank(*scan.p) && *scan.p != '\n') ++scan.p;
  if (raw == 0) return "a face refers to vertex 0 (numbers start at 1)";
  index = raw > 0 ? raw - 1 : verticesSoFar + raw;
  if (index < 0) return "a negative face index reaches before the first vertex";
  if (index >= verticesSoFar) return "a face refers to a vertex that is not there (yet)";
  return nullptr;
}

// Both passes run this: the count pass with out == nullptr, the load pass with the arrays and
// the counts it was given (every write is checked against them).
bool ParseOBJ(FileImage image, ObjectCounts& counts, ReadProblem& problem, const ObjOutput* out) {
  TextScan scan(image);
  int64_t vertices = 0, faces = 0;
  PartVertices parts;
  bool facesInPart = false;
  std::vector<int64_t> corners;
  while (!scan.atEnd()) {
    if (scan.atLineEnd()) {
      scan.nextLine();
      continue;
    }
    const int64_t line = scan.line;
    const std::string_view statement = scan.word();
    if (statement == "v") {
      Vec3 v;
      if (!scan.real(v.x) || !scan.real(v.y) || !scan.real(v.z))
        return FailAt(problem, line, "a vertex needs three finite numbers");
      if (!UsableVertex(v)) return FailAt(problem, line, "a vertex lies too far out");
      if (vertices >= kMaxReadCount) return FailAt(problem, line, "too many vertices");
      if (out) {
        if (vertices >= out->room.vertexCount) return FailAt(problem, line, "the file changed");
        out->vertices[vertices] = v;
      }
      ++vertices;
      parts.partOfVertex.push_back(-1);
    } else if (statement == "f") {
      corners.clear();
      while (!scan.atLineEnd()) {
        int64_t index = 0;
        if (const char* why = ReadCorner(scan, vertices, index)) return FailAt(problem, line, why);
        corners.push_back(index);
      }
      if (corners.size() < 3) return FailAt(problem, line, "a face needs at least three corners");
      const int64_t triangles = int64_t(corners.size()) - 2;
      if (faces + triangles > kMaxReadCount) return FailAt(problem, line, "too many faces");
      if (out && faces + triangles > out->room.faceCount)
        return FailAt(problem, line, "the file changed");
      int32_t resolved[64];
      std::vector<int32_t> many;
      int32_t* slot = corners.size() <= 64 ? resolved : (many.resize(corners.size()), many.data());
      for (size_t k = 0; k < corners.size(); ++k) {
        const int32_t copy = parts.copyFor(int32_t(corners[k]));
        slot[k] = copy < 0 ? int32_t(corners[k])
                           : (out ? out->room.vertexCount - 1 - copy : 0);
      }
      if (out)
        for (size_t k = 2; k < corners.size(); ++k)
          out->faces[faces + int64_t(k) - 2] = {slot[0], slot[k - 1], slot[k]};
      faces += triangles;
      facesInPart = true;
    } else if (statement == "o" || statement == "g") {
      if (facesInPart) ++parts.part;
      facesInPart = false;
    }
    scan.nextLine();
  }
  const int64_t total = vertices + int64_t(parts.copySource.size());
  if (faces == 0) return FailAt(problem, scan.line, "the file holds no faces");
  if (total > kMaxReadCount) return FailAt(problem, scan.line, "too many vertices");
  if (out) {
    if (total != out->room.vertexCount || faces != out->room.faceCount)
      return FailAt(problem, scan.line, "the file changed");
    for (size_t i = 0; i < parts.copySource.size(); ++i)
      out->vertices[total - 1 - int64_t(i)] = out->vertices[parts.copySource[i]];
  }
  counts = {int32_t(total), int32_t(faces)};
  return true;
}

}  // namespace

static bool CheckOBJ(FileImage image, ObjectCounts& counts, ReadProblem& problem) {
  return ParseOBJ(image, counts, problem, nullptr);
}

bool LoadOBJ(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
             std::string* failure) {
  ReadProblem problem;
  ObjectCounts found;
  const ObjOutput out{vertices, faces, counts};
  if (ParseOBJ(image, found, problem, &out)) return true;
  DescribeProblem(problem, failure);
  return false;
}

bool CountOBJ(FileImage image, ObjectCounts& counts, std::string* failure) {
  return CountReporting<CheckOBJ>(image, counts, failure);
}
