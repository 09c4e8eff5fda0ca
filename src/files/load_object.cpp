#include "files/load_object.h"

#include <algorithm>
#include <limits>
#include <string>

#include "mesh/mesh_ops.h"

namespace {

constexpr const char* kNoTriangles = "the file holds no triangles";

// True when some face survives compaction: in range and no index repeated.
bool AnyTriangle(const Face* faces, int32_t faceCount, int32_t vertexCount) {
  for (int32_t f = 0; f < faceCount; ++f)
    if (faceUsable(faces[f], vertexCount)) return true;
  return false;
}

// Replaces the object by the file's; false, with the reason, when the load pass fails or every
// face repeats an index (nothing would be left after compaction).
bool ReplaceFromFile(Mesh& mesh, ObjectKind kind, FileImage image, ObjectCounts counts,
                     std::string& failure) {
  releaseMesh(mesh, kTagFrea);
  mesh.vertexCount = counts.vertexCount;
  mesh.faceCount = counts.faceCount;
  allocateMesh(mesh, kTagAlla);
  if (!LoadObjectFile(kind, image, counts, mesh.vertices.data(), mesh.faces.data(), &failure))
    return false;
  if (AnyTriangle(mesh.faces.data(), counts.faceCount, counts.vertexCount)) return true;
  failure = kNoTriangles;
  return false;
}

// Adds the file's object after the current vertices and faces, scaled into the unit box on its
// own. A failed load pass, or a part without a triangle, leaves the current object untouched.
bool JoinFromFile(Mesh& mesh, JoinedPart& joinedPart, ObjectKind kind, FileImage image,
                  ObjectCounts counts, std::string& failure) {
  clampMeshCounts(mesh);
  const int32_t oldVertices = mesh.vertexCount, oldFaces = mesh.faceCount;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max() - 1000;
  if (int64_t(oldVertices) + counts.vertexCount > kMax || int64_t(oldFaces) + counts.faceCount > kMax) {
    failure = "the joined object would be too large";
    return false;
  }
  // The same spare room as every other allocation of these arrays, so later operations find
  // what they expect.
  MeshArray<Vec3> vertices = ZeroedArray<Vec3>(size_t(oldVertices) + size_t(counts.vertexCount) + kVertexSpare);
  MeshArray<Face> faces = ZeroedArray<Face>(size_t(oldFaces) + size_t(counts.faceCount) + kFaceSpare);
  std::copy_n(mesh.vertices.begin(), oldVertices, vertices.begin());
  std::copy_n(mesh.faces.begin(), oldFaces, faces.begin());
  if (!LoadObjectFile(kind, image, counts, vertices.data() + oldVertices, faces.data() + oldFaces, &failure))
    return false;
  if (!AnyTriangle(faces.data() + oldFaces, counts.faceCount, counts.vertexCount)) {
    failure = kNoTriangles;
    return false;
  }
  normaliseBounds(vertices.data() + oldVertices, counts.vertexCount, 0);
  for (int32_t i = oldFaces; i < oldFaces + counts.faceCount; ++i) {
    Face& f = faces[size_t(i)];
    f = {f.a + oldVertices, f.b + oldVertices, f.c + oldVertices};
  }
  joinedPart = {counts.vertexCount, counts.faceCount};
  mesh.vertexCount += counts.vertexCount;
  mesh.faceCount += counts.faceCount;
  mesh.vertices = std::move(vertices);
  mesh.faces = std::move(faces);
  return true;
}

}  // namespace

LoadResult ReadObjectImage(Mesh& mesh, JoinedPart& joinedPart, FileImage image, char mode,
                           const ObjectCounts* checked) {
  LoadResult result;
  result.kind = RecogniseObjectKind(image);
  ObjectCounts counts;
  if (checked) counts = *checked;
  if (result.kind == ObjectKind::None) {
    result.failure = "not a 3DS, PLY, ASC, LWO, MD2, OBJ, STL or OFF object file";
  } else if (!checked && !CountObjectFile(result.kind, image, counts, &result.failure)) {
    if (result.failure.empty()) result.failure = "the file is broken or has a layout that cannot be read";
  } else if (counts.faceCount == 0 || counts.vertexCount == 0) {
    result.failure = kNoTriangles;
  } else if (mode == 'm') {
    result.fileUsed = JoinFromFile(mesh, joinedPart, result.kind, image, counts, result.failure);
  } else {
    result.fileUsed = ReplaceFromFile(mesh, result.kind, image, counts, result.failure);
  }
  if (!result.fileUsed && result.failure.empty()) result.failure = "the file's triangles cannot be read";
  // The derived arrays were released; whatever happened they are allocated again.
  if (mode == 'm') allocateMesh(mesh, 0);
  return result;
}
