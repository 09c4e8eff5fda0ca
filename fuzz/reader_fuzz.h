// Shared body of the reader fuzz targets: the count pass, then the load pass into arrays of
// exactly the counted size, so any write past the counts or read past the image is caught.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "files/readers.h"

inline void FuzzReader(ObjectKind kind, const uint8_t* data, size_t size) {
  const FileImage image(data, size);
  RecogniseObjectKind(image);
  ObjectCounts counts;
  if (!CountObjectFile(kind, image, counts)) return;
  if (counts.vertexCount < 0 || counts.faceCount < 0) std::abort();
  // Counts must be backed by the file's bytes before anyone allocates for them.
  if (uint64_t(counts.vertexCount) > size || uint64_t(counts.faceCount) > size) std::abort();
  std::vector<Vec3> vertices(size_t(counts.vertexCount));
  std::vector<Face> faces(size_t(counts.faceCount));
  if (!LoadObjectFile(kind, image, counts, vertices.data(), faces.data())) {
    // The everyday readers check everything in their count pass: their load pass never fails.
    if (IsEverydayKind(kind)) std::abort();
    return;
  }
  for (const Face& f : faces)
    if (f.a < 0 || f.b < 0 || f.c < 0 || f.a >= counts.vertexCount || f.b >= counts.vertexCount ||
        f.c >= counts.vertexCount)
      std::abort();
}
