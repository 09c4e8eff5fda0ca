// Texture image loading: BMP pictures (4, 8, 24 or 32 bits per pixel, Windows or OS/2 header)
// and raw 512 x 512 images of 3-byte pixels, copied into the 512 x 512 texture.
#pragma once

#include <cstdint>
#include <span>

#include "files/readers.h"

struct Pictures;

// Copies the picture in `image` into `texture` (512 x 512 texels, 0x00RRGGBB). Texels outside
// the picture keep their values. Returns false, changing nothing, for an image it cannot use.
// Reads nothing outside the image.
bool LoadTextureImage(FileImage image, std::span<uint32_t> texture);

// LoadTextureImage into the workbench texture, then refreshes the small texture from it.
bool LoadTextureFile(Pictures& pictures, FileImage image);
