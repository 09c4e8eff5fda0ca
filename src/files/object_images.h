// What object loading keeps between loads: the object file images and the joined part.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

using ImageBlock = std::shared_ptr<const std::vector<uint8_t>>;

struct ObjectImages {
  // The image the open-file dialog read last (null before the first successful read; a
  // cancelled dialog leaves it as it is) and the image the last load used. Each image carries
  // its own size, so a texture read in between cannot change how much of it is parsed.
  ImageBlock objectFileImage;
  ImageBlock previousObjectImage;
};

// The part added by the last join: the last `vertices` vertices and `faces` faces of the mesh.
// (0, 0) when the current object was not made by a join.
struct JoinedPart {
  int32_t vertices = 0;
  int32_t faces = 0;
};
