// Encoding a picture of the program's own pixel format as a PNG image; the caller writes it
// with the whole-file writer.
#pragma once

#include <cstdint>
#include <vector>

// Encodes width x height pixels 0x00RRGGBB (top row first, `width` per row) as an 8-bit RGB PNG
// image in `out`. False for an empty picture or when encoding fails.
bool BuildPngImage(const uint32_t* pixels, int32_t width, int32_t height, std::vector<uint8_t>& out);
