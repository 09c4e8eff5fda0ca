// Writing a picture of the program's own pixel format as a PNG file.
#pragma once

#include <cstdint>
#include <string>

// Writes width x height pixels 0x00RRGGBB (top row first, `width` per row) as an 8-bit RGB PNG.
// Returns false, with nothing or a partial file left, when the file cannot be written.
bool WritePng(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height);
