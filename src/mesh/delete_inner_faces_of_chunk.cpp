/*
 * Blanks the faces of one chunk whose corners are all hidden according to chunk-mode marks,
 * leaving the face count unchanged.
 */
#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"

int32_t deleteInnerFacesOfChunk(Mesh& mesh, int32_t chunk) {
  if (!hasChunkInsideMarks(mesh)) return 0;
  clampMeshCounts(mesh);
  if (chunk < 0 || chunk >= mesh.chunkCount || mesh.chunkOfFace.size() < size_t(mesh.faceCount))
    return 0;
  // Only chunk-mode marks get this far, and in them a set bit means hidden; in whole-object marks
  // it means seen.
  const std::vector<uint8_t>& hidden = mesh.insideVertexBits;
  int32_t deleted = 0;
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    Face& face = mesh.faces[size_t(f)];
    if (mesh.chunkOfFace[size_t(f)] != chunk || !faceUsable(face, mesh.vertexCount)) continue;
    if (!TestBit(hidden, size_t(face.a)) || !TestBit(hidden, size_t(face.b)) ||
        !TestBit(hidden, size_t(face.c)))
      continue;
    face = {-1, -1, -1};
    ++deleted;
  }
  return deleted;
}
