/*
 * Deletes each usable face whose three corners all lack a mark in insideVertexBits by setting its
 * indices to -1; faceCount stays unchanged, so emptied slots remain until a compaction.
 */
#include "mesh/inside_ops.h"
#include "mesh/mesh_ops.h"

int32_t removeAllInnerFaces(Mesh& mesh) {
  if (!hasWholeObjectInsideMarks(mesh)) return 0;
  clampMeshCounts(mesh);
  const std::vector<uint8_t>& seen = mesh.insideVertexBits;
  int32_t deleted = 0;
  for (int32_t f = 0; f < mesh.faceCount; ++f) {
    Face& face = mesh.faces[size_t(f)];
    if (!faceUsable(face, mesh.vertexCount)) continue;
    if (TestBit(seen, size_t(face.a)) || TestBit(seen, size_t(face.b)) ||
        TestBit(seen, size_t(face.c)))
      continue;
    face = {-1, -1, -1};
    ++deleted;
  }
  return deleted;
}
