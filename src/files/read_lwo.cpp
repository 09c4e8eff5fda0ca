// LightWave object reader (big-endian IFF): the points of the first "PNTS" chunk and the
// polygons of the "POLS" chunk after it, triangles only. Each polygon record is a 16-bit
// vertex count, that many 16-bit indices and a 16-bit surface number.
#include "files/file_bytes.h"
#include "files/readers.h"

namespace {

struct LwoChunks {
  size_t points = 0, polygons = 0;  // offsets of the chunk data
  int32_t pointCount = 0, polygonCount = 0;
};

// Finds both chunks. The polygon search starts 8 bytes before the end of the point data, as the
// chunk layout puts "POLS" after the points.
bool FindLwoChunks(FileImage image, LwoChunks& chunks, std::string* failure) {
  if (image.size() < 4 || FindText(image, 0, "FORM") != 0)
    return Refuse(failure, "the file does not start with FORM");
  const size_t pnts = FindText(image, 0, "PNTS");
  if (pnts == kNotFound || image.size() - pnts < 8)
    return Refuse(failure, "the LWO file has no point chunk (PNTS)");
  const uint32_t pointBytes = ReadU32BE(&image[pnts + 4]);
  chunks.points = pnts + 8;
  const size_t available = image.size() - chunks.points;
  if (pointBytes / 12 > available / 12)
    return Refuse(failure, "the file is shorter than its LWO point chunk says (truncated)");
  chunks.pointCount = int32_t(pointBytes / 12);
  const size_t searchFrom = chunks.points + size_t(pointBytes) - (pointBytes >= 8 ? 8 : pointBytes);
  const size_t pols = FindText(image, searchFrom, "POLS");
  if (pols == kNotFound || image.size() - pols < 8)
    return Refuse(failure, "the LWO file has no polygon chunk (POLS) after its points");
  const uint32_t polygonBytes = ReadU32BE(&image[pols + 4]);
  chunks.polygons = pols + 8;
  if (polygonBytes / 10 > (image.size() - chunks.polygons) / 10)
    return Refuse(failure, "the file is shorter than its LWO polygon chunk says (truncated)");
  chunks.polygonCount = int32_t(polygonBytes / 10);
  return true;
}

}  // namespace

// The vertex count is the point chunk's size / 12, the face count the polygon chunk's size / 10
// (a triangle record is 10 bytes).
bool CountLWO(FileImage image, ObjectCounts& counts, std::string* failure) {
  LwoChunks chunks;
  if (!FindLwoChunks(image, chunks, failure)) return false;
  counts = {chunks.pointCount, chunks.polygonCount};
  return true;
}

// Reads the points and the triangles; any polygon that is not a triangle, or that refers
// outside the points, makes the pass fail.
bool LoadLWO(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces, std::string* failure) {
  LwoChunks chunks;
  if (!FindLwoChunks(image, chunks, failure)) return false;
  if (chunks.pointCount != counts.vertexCount || chunks.polygonCount != counts.faceCount)
    return Refuse(failure, "the LWO counts changed between the passes");
  const uint8_t* p = &image[chunks.points];
  for (int32_t i = 0; i < counts.vertexCount; ++i, p += 12) {
    const Vec3 v{ReadF32BE(p), ReadF32BE(p + 4), ReadF32BE(p + 8)};
    if (!UsableVertex(v)) return Refuse(failure, "the LWO file holds a point that is not a usable number");
    vertices[i] = v;
  }
  p = &image[chunks.polygons];
  for (int32_t i = 0; i < counts.faceCount; ++i, p += 10) {
    if (const uint16_t corners = ReadU16BE(p); corners != 3)
      return Refuse(failure, "only triangles are read from LWO; this file has polygons of " +
                                 std::to_string(corners) + " corners");
    const Face f{ReadU16BE(p + 2), ReadU16BE(p + 4), ReadU16BE(p + 6)};
    if (!FaceInRange(f, counts.vertexCount))
      return Refuse(failure, "an LWO polygon refers to a point the file does not have");
    faces[i] = f;
  }
  return true;
}
