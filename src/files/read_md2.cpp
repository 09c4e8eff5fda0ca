// Quake II model reader: the triangles and the first animation frame. Texture coordinates,
// normals and the other frames are not read.
#include "files/file_bytes.h"
#include "files/readers.h"

namespace {

constexpr size_t kHeaderSize = 68;

struct Md2Header {
  int64_t vertexCount, triangleCount;
  size_t triangles, frame;
};

// Reads the header fields and checks that the triangles and the first frame lie in the image.
bool ReadMd2Header(FileImage image, Md2Header& h, std::string* failure) {
  if (image.size() < kHeaderSize || FindText(image, 0, "IDP2") != 0)
    return Refuse(failure, "the file has no complete MD2 header (IDP2)");
  const uint8_t* p = image.data();
  h.vertexCount = int32_t(ReadU32LE(p + 24));
  h.triangleCount = int32_t(ReadU32LE(p + 32));
  h.triangles = ReadU32LE(p + 52);
  h.frame = ReadU32LE(p + 56);
  if (h.vertexCount < 0 || h.triangleCount < 0)
    return Refuse(failure, "the MD2 header gives negative counts");
  const uint64_t size = image.size();
  // A frame is scale, translation, a 16-byte name, then 4 bytes per vertex.
  if (h.triangles <= size && uint64_t(h.triangleCount) * 12 <= size - h.triangles &&
      h.frame <= size && 40 + uint64_t(h.vertexCount) * 4 <= size - h.frame)
    return true;
  return Refuse(failure, "the file is shorter than its MD2 header says (truncated)");
}

}  // namespace

// The vertex count at offset 24 and the triangle count at offset 32.
bool CountMD2(FileImage image, ObjectCounts& counts, std::string* failure) {
  Md2Header h;
  if (!ReadMd2Header(image, h, failure)) return false;
  counts = {int32_t(h.vertexCount), int32_t(h.triangleCount)};
  return true;
}

// Triangles are three 16-bit vertex indices (then three texture-coordinate indices); vertices
// of the first frame are bytes scaled and translated by the frame's two float triples.
bool LoadMD2(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces, std::string* failure) {
  Md2Header h;
  if (!ReadMd2Header(image, h, failure)) return false;
  if (h.vertexCount != counts.vertexCount || h.triangleCount != counts.faceCount)
    return Refuse(failure, "the MD2 counts changed between the passes");
  const uint8_t* t = &image[h.triangles];
  for (int32_t i = 0; i < counts.faceCount; ++i, t += 12) {
    const Face f{ReadU16LE(t), ReadU16LE(t + 2), ReadU16LE(t + 4)};
    if (!FaceInRange(f, counts.vertexCount))
      return Refuse(failure, "an MD2 triangle refers to a vertex the model does not have");
    faces[i] = f;
  }
  const uint8_t* frame = &image[h.frame];
  float scale[3], move[3];
  for (int k = 0; k < 3; ++k) {
    scale[k] = ReadF32LE(frame + 4 * k);
    move[k] = ReadF32LE(frame + 12 + 4 * k);
  }
  const uint8_t* v = frame + 40;
  for (int32_t i = 0; i < counts.vertexCount; ++i, v += 4) {
    const Vec3 p{v[0] * scale[0] + move[0], v[1] * scale[1] + move[1], v[2] * scale[2] + move[2]};
    if (!UsableVertex(p)) return Refuse(failure, "the MD2 frame holds a vertex that is not a usable number");
    vertices[i] = p;
  }
  return true;
}
