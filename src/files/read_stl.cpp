// STL, binary (80-byte header, face count, 50 bytes per face) or ASCII ("solid", then facets
// of "vertex x y z" lines). STL repeats every corner in every face; corners at bit-identical
// positions are welded into one vertex, in the order of their first appearance.
#include <bit>
#include <cstring>
#include <vector>

#include "files/file_bytes.h"
#include "files/readers.h"
#include "files/text_scan.h"

namespace {

bool IsBinarySTL(FileImage image) {
  return image.size() >= 84 && uint64_t(ReadU32LE(image.data() + 80)) * 50 + 84 == image.size();
}

// Open-addressing table from a position to its vertex number. Positions are compared by their
// bits, with -0 taken as 0.
class WeldTable {
 public:
  explicit WeldTable(size_t corners) {
    size_t slots = 64;
    while (slots < corners * 2) slots <<= 1;
    slots_.assign(slots, -1);
    mask_ = slots - 1;
  }
  // The vertex number of position p, adding it as vertex `count` (written to `out` when there
  // is one) if it is new.
  int32_t weld(Vec3 p, std::vector<Vec3>& positions) {
    p = {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
    const uint32_t x = std::bit_cast<uint32_t>(p.x), y = std::bit_cast<uint32_t>(p.y),
                   z = std::bit_cast<uint32_t>(p.z);
    uint64_t h = (uint64_t(x) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(y) * 0xC2B2AE3D27D4EB4Full) ^
                 (uint64_t(z) * 0x165667B19E3779F9ull);
    h ^= h >> 29;
    for (size_t i = size_t(h) & mask_;; i = (i + 1) & mask_) {
      const int32_t v = slots_[i];
      if (v < 0) {
        slots_[i] = int32_t(positions.size());
        positions.push_back(p);
        return slots_[i];
      }
      const Vec3& q = positions[size_t(v)];
      if (std::bit_cast<uint32_t>(q.x) == x && std::bit_cast<uint32_t>(q.y) == y &&
          std::bit_cast<uint32_t>(q.z) == z)
        return v;
    }
  }

 private:
  std::vector<int32_t> slots_;
  size_t mask_ = 0;
};

// The welded mesh of the file: every pass builds it the same way.
struct Welded {
  std::vector<Vec3> positions;
  std::vector<Face> faces;
};

bool ReadBinary(FileImage image, Welded& welded, ReadProblem& problem) {
  const uint32_t count = ReadU32LE(image.data() + 80);
  if (count == 0) return FailAt(problem, 0, "the file holds no faces");
  if (int64_t(count) > kMaxReadCount) return FailAt(problem, 0, "too many faces");
  WeldTable table(size_t(count) * 3);
  welded.faces.resize(count);
  welded.positions.reserve(size_t(count) / 2 + 16);
  const uint8_t* record = image.data() + 84;
  for (uint32_t i = 0; i < count; ++i, record += 50) {
    int32_t corner[3];
    for (int k = 0; k < 3; ++k) {
      const uint8_t* p = record + 12 + 12 * k;
      const Vec3 v{ReadF32LE(p), ReadF32LE(p + 4), ReadF32LE(p + 8)};
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        return FailAt(problem, 0, "a corner is not a finite number");
      if (!UsableVertex(v)) return FailAt(problem, 0, "a corner lies too far out");
      corner[k] = table.weld(v, welded.positions);
    }
    welded.faces[i] = {corner[0], corner[1], corner[2]};
  }
  return true;
}

// "solid", then any number of "facet ... outer loop, vertex x y z (three or more), endloop,
// endfacet"; loops of more than three corners are fanned. Several solids may follow each other.
bool ReadAscii(FileImage image, Welded& welded, ReadProblem& problem) {
  TextScan scan(image);
  WeldTable table(image.size() / 40 + 16);
  std::vector<int32_t> loop;
  bool inLoop = false;
  while (!scan.atEnd()) {
    scan.skipSpace();
    if (scan.atEnd()) break;
    const int64_t line = scan.line;
    const std::string_view word = scan.word();
    if (word == "vertex") {
      if (!inLoop) return FailAt(problem, line, "a vertex outside an outer loop");
      Vec3 v;
      if (!scan.real(v.x) || !scan.real(v.y) || !scan.real(v.z))
        return FailAt(problem, line, "a vertex needs three finite numbers");
      if (!UsableVertex(v)) return FailAt(problem, line, "a vertex lies too far out");
      if (int64_t(welded.positions.size()) >= kMaxReadCount)
        return FailAt(problem, line, "too many vertices");
      loop.push_back(table.weld(v, welded.positions));
    } else if (word == "outer") {
      if (scan.word() != "loop") return FailAt(problem, line, "\"outer\" without \"loop\"");
      loop.clear();
      inLoop = true;
    } else if (word == "endloop") {
      if (!inLoop || loop.size() < 3) return FailAt(problem, line, "a loop needs three vertices");
      if (int64_t(welded.faces.size() + loop.size()) > kMaxReadCount)
        return FailAt(problem, line, "too many faces");
      for (size_t k = 2; k < loop.size(); ++k) welded.faces.push_back({loop[0], loop[k - 1], loop[k]});
      inLoop = false;
    } else if (word == "solid" || word == "endsolid" || word == "facet") {
      scan.nextLine();  // names and normals are not needed
      continue;
    } else if (word != "endfacet") {
      return FailAt(problem, line, "an unknown word in an ASCII STL file");
    }
  }
  if (inLoop) return FailAt(problem, scan.line, "the file ends inside a loop");
  if (welded.faces.empty()) return FailAt(problem, scan.line, "the file holds no faces");
  return true;
}

bool ReadSTL(FileImage image, Welded& welded, ReadProblem& problem) {
  return IsBinarySTL(image) ? ReadBinary(image, welded, problem) : ReadAscii(image, welded, problem);
}

}  // namespace

static bool CheckSTL(FileImage image, ObjectCounts& counts, ReadProblem& problem) {
  Welded welded;
  if (!ReadSTL(image, welded, problem)) return false;
  counts = {int32_t(welded.positions.size()), int32_t(welded.faces.size())};
  return true;
}

bool LoadSTL(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
             std::string* failure) {
  Welded welded;
  ReadProblem problem;
  if (!ReadSTL(image, welded, problem)) {
    DescribeProblem(problem, failure);
    return false;
  }
  if (int64_t(welded.positions.size()) != counts.vertexCount ||
      int64_t(welded.faces.size()) != counts.faceCount) {
    if (failure) *failure = "the file changed between the passes";
    return false;
  }
  std::memcpy(vertices, welded.positions.data(), welded.positions.size() * sizeof(Vec3));
  std::memcpy(faces, welded.faces.data(), welded.faces.size() * sizeof(Face));
  return true;
}

bool CountSTL(FileImage image, ObjectCounts& counts, std::string* failure) {
  return CountReporting<CheckSTL>(image, counts, failure);
}
