#include "files/load_object.h"

#include <algorithm>
#include <limits>
#include <string>

#include "mesh/mesh_ops.h"
#include "shapes/builtin_objects.h"
#include "menu/workbench.h"

namespace {

constexpr uint8_t kCurrentHeart = 1, kCurrentTetrahedron = 2;  // "set current object"
constexpr uint8_t kSplineWall = 3;
constexpr uint8_t kOn = 1;

void BuildHeartObject(Workbench& wb) {
  BuildHeart(wb.mesh, wb.spline, wb.randomSeed, wb.menu[ItemSplineObject] == kSplineWall);
}

// The search marks of the collided-edge and inside-vertex searches no longer describe the
// object.
void ClearSearchMarks(Workbench& wb) {
  wb.menu[ItemMarkIntersectedEdges] = 0;
  wb.menu[ItemMarkInsideVertices] = 0;
  Mesh& m = wb.mesh;
  m.hasCollidedEdgeBits = false;
  std::vector<uint8_t>().swap(m.collidedEdgeBits);
  m.collidedEdgeCount = 0;
  m.hasInsideVertexBits = false;
  std::vector<uint8_t>().swap(m.insideVertexBits);
  m.insideVertexCount = 0;
}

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
bool JoinFromFile(Workbench& wb, ObjectKind kind, FileImage image, ObjectCounts counts,
                  std::string& failure) {
  Mesh& mesh = wb.mesh;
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
  wb.joinedPart = {counts.vertexCount, counts.faceCount};
  mesh.vertexCount += counts.vertexCount;
  mesh.faceCount += counts.faceCount;
  mesh.vertices = std::move(vertices);
  mesh.faces = std::move(faces);
  return true;
}

// Reads the image into the mesh. Returns the result. Where the file cannot give an object, a
// replacing load builds the heart, and a join leaves the object (and its joined part) as they
// were: a join that brings nothing takes nothing away.
// `checked` holds the counts when the count pass has run already.
LoadResult LoadFromImage(Workbench& wb, FileImage image, char mode, JoinedPart joinedBefore,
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
    result.fileUsed = JoinFromFile(wb, result.kind, image, counts, result.failure);
  } else {
    result.fileUsed = ReplaceFromFile(wb.mesh, result.kind, image, counts, result.failure);
  }
  if (!result.fileUsed && result.failure.empty()) result.failure = "the file's triangles cannot be read";
  if (mode == 'm') {
    // The derived arrays were released; whatever happened they are allocated again.
    if (!result.fileUsed) wb.joinedPart = joinedBefore;
    allocateMesh(wb.mesh, 0);
  } else if (!result.fileUsed) {
    BuildHeartObject(wb);
  }
  return result;
}

}  // namespace

LoadResult LoadObject(Workbench& wb, char mode, const ObjectLoadHooks& hooks) {
  ObjectImages& images = wb.objectImages;
  // A file the open-file dialog has just read becomes the object file image; after a cancel
  // there is none, and the image read before is used again.
  if (!wb.files.objectFileImage.empty())
    images.objectFileImage = std::make_shared<const std::vector<uint8_t>>(std::move(wb.files.objectFileImage));
  wb.files.objectFileImage.clear();
  const ImageBlock image = images.objectFileImage ? images.objectFileImage : images.previousObjectImage;
  const uint8_t current = wb.menu[ItemSetCurrentObject];
  // A broken file of the everyday formats is refused before anything changes; the image of
  // the current object stays the one to reload. (With nothing shown yet, such a file gives the
  // heart like any other unusable file.)
  ObjectCounts checked;
  const bool fromFile = current != kCurrentTetrahedron && current != kCurrentHeart && image &&
                        wb.mesh.faceCount > 0;
  const ObjectKind kind = fromFile ? RecogniseObjectKind(*image) : ObjectKind::None;
  if (IsEverydayKind(kind)) {
    LoadResult refused;
    if (!CountObjectFile(kind, *image, checked, &refused.failure)) {
      refused.kind = kind;
      refused.refused = true;
      images.objectFileImage = images.previousObjectImage;
      return refused;
    }
  }
  if (current != kCurrentTetrahedron) releaseMesh(wb.mesh, kTagNotp);
  ClearSearchMarks(wb);
  if (hooks.resetEditState) hooks.resetEditState();
  const JoinedPart joinedBefore = wb.joinedPart;
  wb.joinedPart = {};
  if (hooks.redraw) hooks.redraw();

  // A chosen built-in object is built even before any file was read; "file" without an image
  // shows the heart.
  LoadResult result;
  if (current == kCurrentTetrahedron)
    BuildTetrahedron(wb.mesh);
  else if (current == kCurrentHeart || !image)
    BuildHeartObject(wb);
  else
    result = LoadFromImage(wb, *image, mode, joinedBefore, IsEverydayKind(kind) ? &checked : nullptr);

  // The image used stays for reloads; the one before it goes unless it is the same.
  images.previousObjectImage = image;
  recomputeMesh(wb.mesh, kTagFirs, hooks.mesh);
  if (wb.menu[ItemShowRPShadows] == kOn && hooks.rebuildShadows) hooks.rebuildShadows();
  return result;
}

LoadResult OpenObjectImage(Workbench& wb, ImageBlock chosen, char mode, const ObjectLoadHooks& hooks) {
  if (chosen) wb.objectImages.objectFileImage = std::move(chosen);
  const LoadResult result = LoadObject(wb, mode, hooks);
  if (mode == 'n') wb.joinedPart = {};
  if (hooks.redraw) hooks.redraw();
  return result;
}
