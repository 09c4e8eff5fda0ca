// 3D Studio reader. The walk visits every triangle mesh in file order: editor data, then each
// named object, its triangle mesh, the vertex list and the face list. Searches step from chunk
// to chunk by their lengths and may run past the end of the enclosing chunk up to the end of
// the file, which is how objects without a mesh (lights, cameras) end the reading. Both passes
// share the walk, so the load pass writes exactly what the count pass counted.
#include <cstring>

#include "files/file_bytes.h"
#include "files/readers.h"

namespace {

constexpr uint16_t kMainChunk = 0x4D4D;
constexpr uint16_t kEditorChunk = 0x3D3D;
constexpr uint16_t kNamedObject = 0x4000;
constexpr uint16_t kTriangleMesh = 0x4100;
constexpr uint16_t kVertexList = 0x4110;
constexpr uint16_t kFaceList = 0x4120;

enum class StepResult { Found, Stop, ObjectEnd };

// Steps from chunk to chunk until one with the wanted identifier. A chunk too short to step
// over stops the walk (it could only loop or step backwards), except that with zeroEndsObject a
// zero length ends the current object instead.
StepResult StepTo(FileImage image, size_t& pos, uint16_t wanted, bool zeroEndsObject) {
  for (;;) {
    if (pos > image.size() || image.size() - pos < 6) return StepResult::Stop;
    const uint16_t id = ReadU16LE(&image[pos]);
    const uint32_t length = ReadU32LE(&image[pos + 2]);
    if (id == wanted) return StepResult::Found;
    if (length == 0 && zeroEndsObject) return StepResult::ObjectEnd;
    if (length < 6) return StepResult::Stop;
    pos += length;
  }
}

// The walk of both passes. With destinations it also copies; the counts it produces are the
// ones the copies follow. Returns false for a file the reader must refuse (bad coordinates or
// face indices outside their mesh).
bool Walk3DS(FileImage image, ObjectCounts& totals, Vec3* vertices, Face* faces,
             ObjectCounts limit, std::string* failure) {
  totals = {};
  size_t pos = 6;
  if (StepTo(image, pos, kEditorChunk, false) != StepResult::Found) return true;
  pos += 6;
  const size_t size = image.size();
  for (;;) {
    if (StepTo(image, pos, kNamedObject, false) != StepResult::Found) return true;
    const void* nameEnd = std::memchr(image.data() + pos + 6, 0, size - pos - 6);
    if (!nameEnd) return true;
    pos = size_t(static_cast<const uint8_t*>(nameEnd) - image.data()) + 1;
    if (StepTo(image, pos, kTriangleMesh, false) != StepResult::Found) return true;
    pos += 6;
    const StepResult toVertices = StepTo(image, pos, kVertexList, true);
    if (toVertices == StepResult::ObjectEnd) continue;
    if (toVertices == StepResult::Stop || size - pos < 8) return true;
    const int32_t n = ReadU16LE(&image[pos + 6]);
    if ((size - pos - 8) / 12 < size_t(n)) return true;
    const uint8_t* src = &image[pos + 8];
    for (int32_t i = 0; i < n; ++i, src += 12) {
      const Vec3 v{ReadF32LE(src), ReadF32LE(src + 4), ReadF32LE(src + 8)};
      if (!UsableVertex(v)) return Refuse(failure, "the 3DS file holds a vertex that is not a usable number");
      if (vertices && totals.vertexCount + i < limit.vertexCount)
        vertices[totals.vertexCount + i] = v;
    }
    const int32_t base = totals.vertexCount;
    totals.vertexCount += n;
    pos += 8 + size_t(n) * 12;

    if (StepTo(image, pos, kFaceList, false) != StepResult::Found || size - pos < 8) return true;
    const int32_t m = ReadU16LE(&image[pos + 6]);
    if ((size - pos - 8) / 8 < size_t(m)) return true;
    src = &image[pos + 8];
    for (int32_t i = 0; i < m; ++i, src += 8) {
      // Indices are local to this mesh's vertex list.
      const Face local{ReadU16LE(src), ReadU16LE(src + 2), ReadU16LE(src + 4)};
      if (!FaceInRange(local, n))
        return Refuse(failure, "a 3DS face refers to a vertex its mesh does not have");
      if (faces && totals.faceCount + i < limit.faceCount)
        faces[totals.faceCount + i] = {local.a + base, local.b + base, local.c + base};
    }
    totals.faceCount += m;
    pos += 8 + size_t(m) * 8;
  }
}

bool MainChunkFits(FileImage image, std::string* failure) {
  if (image.size() >= 6 && ReadU16LE(image.data()) == kMainChunk &&
      ReadU32LE(image.data() + 2) == image.size())
    return true;
  return Refuse(failure, "the 3DS main chunk's length is not the file's size (a truncated or damaged file)");
}

}  // namespace

// Counts the vertices and faces of every triangle mesh. Fails unless the main chunk's length is
// the file size, or when a mesh holds unusable coordinates or out-of-range face indices.
bool Count3DS(FileImage image, ObjectCounts& counts, std::string* failure) {
  if (!MainChunkFits(image, failure)) return false;
  return Walk3DS(image, counts, nullptr, nullptr, {}, failure);
}

// Copies the vertices of every mesh one after another and the faces with their indices raised
// by the vertices of the meshes before them.
bool Load3DS(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces, std::string* failure) {
  if (!MainChunkFits(image, failure)) return false;
  ObjectCounts found;
  if (!Walk3DS(image, found, vertices, faces, counts, failure)) return false;
  if (found.vertexCount == counts.vertexCount && found.faceCount == counts.faceCount) return true;
  return Refuse(failure, "the 3DS counts changed between the passes");
}
