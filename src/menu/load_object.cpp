#include "menu/load_object.h"

#include <string>

#include "menu/workbench.h"
#include "mesh/mesh_ops.h"
#include "shapes/builtin_objects.h"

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

// Reads the image into the mesh. Returns the result. Where the file cannot give an object, a
// replacing load builds the heart, and a join leaves the object (and its joined part) as they
// were: a join that brings nothing takes nothing away.
// `checked` holds the counts when the count pass has run already.
LoadResult LoadFromImage(Workbench& wb, FileImage image, char mode, JoinedPart joinedBefore,
                         const ObjectCounts* checked) {
  LoadResult result = ReadObjectImage(wb.mesh, wb.joinedPart, image, mode, checked);
  if (mode == 'm') {
    if (!result.fileUsed) wb.joinedPart = joinedBefore;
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
  const bool readsFile = current != kCurrentTetrahedron && current != kCurrentHeart && image;
  const bool fromFile = readsFile && wb.mesh.faceCount > 0;
  // Reading a big scan takes seconds: say so before the first pass over the file.
  if (readsFile && hooks.mesh.progress) hooks.mesh.progress("Reading object file..");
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
