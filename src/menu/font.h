// The built-in 8 x 16 bitmap font and the metrics that scale it for the menu layout.
#pragma once

#include <cstdint>

// 128 glyphs (codes 0 to 127) in eight blocks of 256 bytes: block b holds glyphs 16b to 16b + 15
// and row r of glyph g is the byte at 256b + 16r + (15 - g % 16). Bit 0 is the leftmost pixel;
// a set bit is background (left unchanged), a clear bit is ink.
constexpr int kFontBytes = 2048;
extern const uint8_t Font[kFontBytes];

// How DrawText scales the glyphs: glyphWidth output columns per character, advanceMask bit j set
// when output column j moves on to the next glyph bit, rows output rows per character.
struct TextMetrics {
  uint16_t glyphWidth = 8;
  uint16_t advanceMask = 0x00FF;
  int rows = 16;
};

// The glyph byte of code `code` (taken modulo 128) in glyph row `row` (0 = top).
inline uint8_t GlyphRow(unsigned code, int row) {
  code &= 0x7F;
  return Font[256 * (code / 16) + 16 * row + (15 - code % 16)];
}
