// Filling a frame's plain starting buffers ahead of time: while one frame is being shown, spare
// view, pick and depth buffers are filled the way the last frame filled its own, and the next
// frame swaps a spare in instead of filling (two swaps of pointers instead of writing some
// 20 MB on the frame's own time). A spare is only taken when it holds exactly the fill the
// frame needs, so the pictures are the same either way.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/layout.h"

// Fills the spares with the plain fills of `buffers.lastFills`, each spare first sized like its
// buffer. Reads only the buffers' sizes: it may run on another thread while nothing else uses
// `buffers`. Out of memory it leaves the spares empty (the frames then fill as before).
// `width` is the view's row length: a spare is refilled row by row, writing only between the
// first and last element of a row that is not the fill (0: as one long row; any width gives
// the same fills, the view's own costs least).
void FillSpareBuffers(ViewBuffers& buffers, size_t width);

// Swaps the spare view in when it holds `background` over the first n pixels; true if it did
// (the view then holds the fill, and the old picture is in the spare). Same for the depths
// (kEmptyDepth over n) and the pick values (-1 over n).
bool TakeSpareView(ViewBuffers& buffers, size_t n, uint32_t background);
bool TakeSpareDepth(ViewBuffers& buffers, size_t n);
bool TakeSparePick(ViewBuffers& buffers, size_t n);
