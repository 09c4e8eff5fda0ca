/*
 * Collects in one flag per face what 27 renders of a normalised copy of the view positions show,
 * then compacts the face list to the flagged faces. The flags are shared by the renders and never
 * reset between them, so one sighting keeps a face.
 */
#include "render/crop_front.h"

#include <algorithm>

#include "mesh/mesh_ops.h"
#include "render/seen_faces.h"

int32_t cropFront(Mesh& mesh, const Vec3* viewPositions) {
  clampMeshCounts(mesh);
  const int32_t faceCount = mesh.faceCount;
  if (!viewPositions || faceCount == 0) return 0;
  std::vector<Vec3> placed(viewPositions, viewPositions + mesh.vertexCount);
  normaliseBounds(placed.data(), mesh.vertexCount, 0);

  static constexpr uint8_t kAngles[3] = {239, 255, 15};
  std::vector<uint8_t> seen(size_t(faceCount), 0);
  SeenFacesRaster raster;
  for (const uint8_t roll : kAngles)
    for (const uint8_t pitch : kAngles)
      for (const uint8_t yaw : kAngles)
        MarkFacesSeenFrom(mesh, placed.data(), rotationFromByteAngles(yaw, pitch, roll), raster,
                          seen.data());

  const int32_t seenCount = int32_t(std::count(seen.begin(), seen.end(), uint8_t(1)));
  if (seenCount == 0 || seenCount == faceCount) return 0;
  // The array stays 85 entries longer than faceCount, the spares holding -1 indices, so its size
  // is not the face count.
  MeshArray<Face> kept(size_t(seenCount) + 85, Face{-1, -1, -1});
  int32_t k = 0;
  for (int32_t f = 0; f < faceCount; ++f)
    if (seen[size_t(f)]) kept[size_t(k++)] = mesh.faces[size_t(f)];
  mesh.faces.swap(kept);
  mesh.faceCount = seenCount;
  return faceCount - seenCount;
}
