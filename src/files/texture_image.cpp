// BMP rows are read with their padding to a multiple of 4 bytes, so pictures of any width keep
// their shape. 8-bit and 4-bit pictures land upside down from texture row 0 (BMP stores the
// bottom row first); 24-bit and 32-bit pictures are turned by half a turn into the texture, so
// they appear upright and mirrored. The pixel data is taken at the place where the usual
// palette sizes put it.
#include "files/texture_image.h"

#include <algorithm>

#include "files/file_bytes.h"
#include "surface/pictures.h"
#include "surface/textures.h"

namespace {

constexpr size_t kRawSize = size_t(kTexelCount) * 3;

struct BmpInfo {
  uint64_t width, height, bits;
  size_t palette, paletteEntry;  // offset and entry size (4 Windows, 3 OS/2)
  size_t data;                   // offset of the pixel data for these bits per pixel
};

bool ReadBmpInfo(FileImage image, BmpInfo& info) {
  if (image.size() < 30) return false;
  const uint8_t* p = image.data();
  const bool windows = p[24] == 0;
  info.width = ReadU16LE(p + 18);
  info.height = ReadU16LE(p + (windows ? 22 : 20));
  info.bits = ReadU16LE(p + (windows ? 28 : 24));
  info.palette = windows ? 54 : 26;
  info.paletteEntry = windows ? 4 : 3;
  switch (info.bits) {
    case 8: info.data = windows ? 1078 : 794; break;
    case 4: info.data = windows ? 118 : 74; break;
    case 24:
    case 32: info.data = windows ? 54 : 26; break;
    default: return false;
  }
  return true;
}

// The palette entry as a texel; an OS/2 entry has three bytes, the fourth is the byte after it.
uint32_t PaletteTexel(FileImage image, const BmpInfo& info, unsigned index) {
  return ReadU32LE(image.data() + info.palette + index * info.paletteEntry);
}

}  // namespace

bool LoadTextureImage(FileImage image, std::span<uint32_t> texture) {
  if (texture.size() < size_t(kTexelCount)) return false;
  if (image.size() < 2 || image[0] != 'B' || image[1] != 'M') {
    if (image.size() < kRawSize) return false;
    for (size_t k = 0; k < size_t(kTexelCount); ++k)
      texture[k] = uint32_t(image[3 * k]) | uint32_t(image[3 * k + 1]) << 8 |
                   uint32_t(image[3 * k + 2]) << 16;
    return true;
  }
  BmpInfo info;
  if (!ReadBmpInfo(image, info)) return false;
  // The picture must be smaller than the file, and every byte read must lie inside it.
  if (info.width * info.height * info.bits / 8 >= image.size()) return false;
  const uint64_t stride = (info.width * info.bits + 31) / 32 * 4;
  const uint64_t rows = std::min<uint64_t>(info.height, kTextureSize);
  const uint64_t columns = std::min<uint64_t>(info.width, kTextureSize);
  if (rows == 0 || columns == 0) return false;
  const uint64_t lastRowBytes = (columns * info.bits + 7) / 8;
  if (info.data + (rows - 1) * stride + lastRowBytes > image.size()) return false;
  const uint64_t paletteEnd = info.palette + (uint64_t(1) << info.bits) * info.paletteEntry + 1;
  if (info.bits <= 8 && paletteEnd > image.size()) return false;

  for (uint64_t i = 0; i < rows; ++i) {
    const uint8_t* row = image.data() + info.data + i * stride;
    for (uint64_t j = 0; j < columns; ++j) {
      if (info.bits == 8) {
        texture[i * kTextureSize + j] = PaletteTexel(image, info, row[j]);
      } else if (info.bits == 4) {
        // The left pixel of each pair is in the high four bits.
        const unsigned index = j % 2 == 0 ? row[j / 2] >> 4 : row[j / 2] & 15;
        texture[i * kTextureSize + j] = PaletteTexel(image, info, index);
      } else {
        const uint8_t* px = row + j * (info.bits / 8);
        const uint32_t top = info.bits == 32 ? uint32_t(px[3]) << 24 : 0;
        texture[kTexelCount - 1 - (i * kTextureSize + j)] =
            uint32_t(px[0]) | uint32_t(px[1]) << 8 | uint32_t(px[2]) << 16 | top;
      }
    }
  }
  return true;
}

bool LoadTextureFile(Pictures& pictures, FileImage image) {
  if (!LoadTextureImage(image, pictures.texture)) return false;
  CopySmallTexture(pictures);
  return true;
}
