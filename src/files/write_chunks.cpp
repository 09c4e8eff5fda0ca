/*
 * Packs the chunk data of a mesh into a flat binary image, with one cursor running first over the
 * 16-bit chunk numbers of the faces and then over the 16-byte chunk records.
 */
#include <algorithm>

#include "files/file_bytes.h"
#include "files/writers.h"

std::vector<uint8_t> BuildChunksImage(const Mesh& mesh) {
  const int32_t faceCount = std::clamp<int32_t>(mesh.faceCount, 0, int32_t(mesh.faces.size()));
  const bool hasRecords = mesh.chunkCount > 1 && mesh.chunks.size() >= size_t(mesh.chunkCount);
  const size_t records = hasRecords ? size_t(mesh.chunkCount) : (faceCount > 0 ? 1 : 0);
  // Three faces in a mesh of one chunk take 2 * 3 + 16 * 1 = 22 bytes.
  std::vector<uint8_t> image(2 * size_t(faceCount) + 16 * records, 0);
  uint8_t* out = image.data();
  for (int32_t f = 0; f < faceCount; ++f, out += 2)
    WriteU16LE(out, size_t(f) < mesh.chunkOfFace.size() ? mesh.chunkOfFace[size_t(f)] : 0);
  for (size_t c = 0; c < records; ++c, out += 16) {
    const ChunkRecord r = hasRecords ? mesh.chunks[c] : ChunkRecord{faceCount, mesh.vertexCount, 0, 0};
    WriteU32LE(out, uint32_t(r.faceCount)), WriteU32LE(out + 4, uint32_t(r.vertexCount));
    WriteU32LE(out + 8, uint32_t(r.vertexStart)), WriteU32LE(out + 12, uint32_t(r.faceStart));
  }
  return image;
}
