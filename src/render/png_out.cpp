/*
 * Encodes 32-bit pixels as PNG bytes in memory: rows are converted one at a time for libpng, which
 * passes its output to AppendBytes and so into the caller's vector.
 */
#include "render/png_out.h"

#include <png.h>

#include <vector>

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

}  // namespace

bool BuildPngImage(const uint32_t* pixels, int32_t width, int32_t height, std::vector<uint8_t>& out) {
  out.clear();
  if (width <= 0 || height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(size_t(width) * 3);
  bool ok = false;
  // A libpng error jumps back here with a nonzero value: `ok` stays false, the structs are still
  // destroyed, and `out` may hold part of an image.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) {
      const uint32_t* src = pixels + size_t(y) * size_t(width);
      for (int32_t x = 0; x < width; ++x) {
        // 0x00112233 becomes the bytes 0x11, 0x22, 0x33, as each cast keeps the low eight bits.
        row[3 * size_t(x)] = png_byte(src[x] >> 16);
        row[3 * size_t(x) + 1] = png_byte(src[x] >> 8);
        row[3 * size_t(x) + 2] = png_byte(src[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return ok;
}
