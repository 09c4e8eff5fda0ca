// The frame driver: one picture of the current object per main-loop iteration, and the table
// that says for each of the 22 display modes which job draws it and what the status strip
// calls it.
#pragma once

#include <cstdint>

#include "render/frame_state.h"

constexpr int kDisplayModeCount = 22;

// Which drawing path a display mode takes, decided by its flag byte: bit 7 the line path on the
// main thread; else bit 1 (or mode 5) the surface job in two bands with environment
// coordinates; else bit 6 the colour job in two bands; else the surface job in four quadrants.
enum class FramePath { Lines, Environment, Colour, Quadrants };

struct DisplayModeEntry {
  uint8_t flags;
  const char* statusText;
};

extern const DisplayModeEntry kDisplayModes[kDisplayModeCount];

FramePath DisplayModePath(int mode);

// The status strip's name of the mode, as shown after every frame ("" for a value out of range).
const char* DisplayModeStatusText(int mode);

// Draws one frame into the view buffers: background (black, white in "fur", the faded previous
// frame with "motion blur", the texture with "display shadow"), the view transform, then the
// object by the display-mode table. Reads the mesh, the frame settings and the view state; writes
// the view buffers and the mesh's per-frame arrays. Does nothing when the view buffers are not
// allocated for the layout.
void RenderFrame(const FrameState& frame);

// One fading pass over a width x height picture: row 0 black; every pixel of rows 1 to
// height - 4, in address order and in place, becomes per byte
// sat(avg(avg(below, above), avg(left4, right4)) - 1) with avg(a, b) = (a + b + 1) >> 1 and
// left4/right4 four pixels away in memory; row height - 3 black; the last two rows untouched.
void MotionBlurFade(uint32_t* pixels, int32_t width, int32_t height);
