// Any input through the texture image loader.
#include <cstdint>
#include <vector>

#include "files/texture_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint32_t> texture(512 * 512);
  LoadTextureImage(FileImage(data, size), texture);
  return 0;
}
