/*
 * Draws one line of text in the built-in font, scaled by the metrics, and returns where it stopped
 * so that a caller can go on after a line break.
 */
#include <cstddef>

#include "menu/text.h"

const char* DrawText(uint32_t* buffer, int pitch, int height, int x, int y, const char* text,
                     uint32_t colour, const TextMetrics& metrics) {
  if (y < 0) return text;
  const int rows = metrics.rows > 0 ? metrics.rows : 16;
  const float step = 16.0f / float(rows);
  const char* p = text;
  for (;;) {
    const unsigned code = uint8_t(*p);
    float glyphRow = 0.0f;
    for (int k = 0; k < rows; ++k, glyphRow += step) {
      const int outY = y + k;
      // Guards the last glyph row against rounding in the summed float step.
      int r = int(glyphRow);
      if (r > 15) r = 15;
      if (outY >= height) break;
      const unsigned bits = GlyphRow(code, r);
      uint32_t* line = buffer + size_t(outY) * size_t(pitch);
      int bit = 0;
      for (int j = 0; j < metrics.glyphWidth; ++j) {
        const int outX = x + j;
        if (!((bits >> bit) & 1) && outX >= 0 && outX < pitch) line[outX] = colour;
        // Mask 0x0B6D has 8 of its 12 bits set, so 12 columns cover 8 glyph bits: bits 1, 3, 5 and
        // 7 take two columns each, the others one.
        if ((metrics.advanceMask >> j) & 1) bit = (bit + 1) & 7;
      }
    }
    x += metrics.glyphWidth;
    if (code == 0) return p;  // an empty text: never read past its end byte
    ++p;
    if (*p == 0 || *p == kLineBreak) return p;
  }
}
