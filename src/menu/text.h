// Text drawing and the box outline used by every on-screen text; the number-to-text routines
// come from base/format_number.h.
#pragma once

#include <cstdint>

#include "base/format_number.h"
#include "menu/font.h"

// Separator between the lines of a caption or value name; DrawText stops at it or at a zero.
constexpr char kLineBreak = '\x01';

// Pixel colours used with text.
constexpr uint32_t kTextWhite = 0xFFFFFFFF;
constexpr uint32_t kHeaderYellow = 0x00FFFF00;
constexpr uint32_t kBoxGreen = 0x0000FF00;

// Draws one line of `text` with its top-left corner at column x, row y of a 32-bit buffer of
// `height` rows of `pitch` pixels, in `colour`, scaled by `metrics`. The first byte is always
// drawn, whatever its code; drawing stops before the next byte 0 or 1. Nothing is drawn when y
// is negative; pixels outside the buffer are skipped. Returns the address of the byte where it
// stopped, so a caller can continue after a line break.
const char* DrawText(uint32_t* buffer, int pitch, int height, int x, int y, const char* text,
                     uint32_t colour, const TextMetrics& metrics = TextMetrics{});

// Draws a one-pixel rectangle outline through the corners (x0, y0) and (x1, y1), both corner
// rows and columns included, when x0 <= limitX, y0 <= limitY, x1 > 0 and y1 > 0 and the
// rectangle is not empty. Pixels outside the `pitch` x `height` buffer are skipped.
void DrawFrame(uint32_t* buffer, int pitch, int height, int x0, int y0, int x1, int y1,
               uint32_t colour, int limitX, int limitY);
