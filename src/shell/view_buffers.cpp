/*
 * Sizes, allocates and releases the buffers that each frame draws into. ViewBufferSizes derives
 * all sizes from the view's pixel count, and AllocateViewBuffers starts by releasing everything,
 * so it serves a first layout and a changed one alike.
 */
#include "render/layout.h"
#include "shell/memory.h"

ViewBufferBytes ViewBufferSizes(const Layout& layout) {
  // The spare room past n lets the spans and the per-pixel list storage run over the last row
  // without a bounds test in their inner loops.
  const size_t n = size_t(layout.viewWidth) * size_t(layout.viewHeight);
  // Sizes are in bytes, and each spare part is worth 262144 more pixels: 1048576 / 4, 4194304 / 16
  // and 32768 * 8 all give that. A view of 800 by 600 has n = 480000, so viewBuffer takes 2968576
  // bytes and shadowMask 92768.
  ViewBufferBytes b;
  b.viewBuffer = 4 * n + 1048576;
  b.scratchImage = 4 * n + 1048576;
  b.layerLists = 4 * n + 1048576;
  b.pickBuffer = 4 * n + 1048576;
  b.depthBuffer = 16 * n + 4194304;
  b.layerCounts = n + 262144;
  b.handleMarks = n / 4 + 65536;
  b.shadowMask = n / 8 + 32768;
  return b;
}

void AllocateViewBuffers(ViewBuffers& buffers, const Layout& layout) {
  // The old blocks go first, so old and new are not held together.
  ReleaseViewBuffers(buffers);
  const ViewBufferBytes b = ViewBufferSizes(layout);
  AllocateBlock(buffers.viewBuffer, b.viewBuffer);
  AllocateBlock(buffers.scratchImage, b.scratchImage);
  AllocateBlock(buffers.layerLists, b.layerLists);
  AllocateBlock(buffers.pickBuffer, b.pickBuffer);
  AllocateBlock(buffers.depthBuffer, b.depthBuffer);
  AllocateBlock(buffers.layerCounts, b.layerCounts);
  AllocateBlock(buffers.handleMarks, b.handleMarks);
  AllocateBlock(buffers.shadowMask, b.shadowMask);
}

void ReleaseViewBuffers(ViewBuffers& buffers) {
  ReleaseBlock(buffers.viewBuffer);
  ReleaseBlock(buffers.scratchImage);
  ReleaseBlock(buffers.layerLists);
  ReleaseBlock(buffers.pickBuffer);
  ReleaseBlock(buffers.depthBuffer);
  ReleaseBlock(buffers.layerCounts);
  ReleaseBlock(buffers.handleMarks);
  ReleaseBlock(buffers.shadowMask);
  ReleaseBlock(buffers.spareView);
  ReleaseBlock(buffers.sparePick);
  ReleaseBlock(buffers.spareDepth);
  // The fill records describe buffers that are now gone, so they are reset along with them.
  buffers.spareFills = buffers.lastFills = PlainFills{};
}
