#include "render/spare_buffers.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

// Sets p[0..n) to v row by row (rows of `width` elements, the last one maybe shorter; a width
// of 0 makes it one row): each row is read in from both ends, in blocks of 64 elements, up to
// the first and last block holding anything but v, and only the stretch between is written. A
// spare holds the picture of two frames back, which is the fill all round the object's area;
// the object's area itself is written without being read first. Compared bit for bit (a NaN or
// -0 depth is not the fill).
template <class T>
void RefillRows(T* p, size_t n, size_t width, T v) {
  constexpr size_t kBlock = 64;
  T block[kBlock];
  std::fill_n(block, kBlock, v);
  auto isFill = [p, &block](size_t at, size_t length) {
    return std::memcmp(p + at, block, length * sizeof(T)) == 0;
  };
  if (width == 0 || width > n) width = n;
  for (size_t rowStart = 0; rowStart < n; rowStart += width) {
    const size_t rowEnd = std::min(n, rowStart + width);
    size_t from = rowStart;
    while (from < rowEnd && isFill(from, std::min(kBlock, rowEnd - from)))
      from += std::min(kBlock, rowEnd - from);
    if (from == rowEnd) continue;
    // The block at `from` holds something else, so this stops short of it.
    size_t to = rowEnd;
    while (isFill(to - std::min(kBlock, to - from), std::min(kBlock, to - from)))
      to -= std::min(kBlock, to - from);
    // Copies of the filled block: the library's copy stores wider than a plain loop.
    for (size_t at = from; at < to; at += kBlock)
      std::memcpy(p + at, block, std::min(kBlock, to - at) * sizeof(T));
  }
}

// Gives `spare` the size of `buffer` (the old contents are not kept) and fills its first n
// elements with v; false when n is past the buffer.
template <class T>
bool FillLike(std::vector<T>& spare, const std::vector<T>& buffer, size_t n, size_t width, T v) {
  if (n > buffer.size()) return false;
  if (spare.size() != buffer.size()) {
    std::vector<T>().swap(spare);
    spare.resize(buffer.size());
    std::fill_n(spare.data(), n, v);
  } else {
    RefillRows(spare.data(), n, width, v);
  }
  return true;
}

template <class T>
bool TakeSpare(std::vector<T>& buffer, std::vector<T>& spare, bool& holds, bool matches) {
  if (!holds || !matches || spare.size() != buffer.size()) return false;
  buffer.swap(spare);
  holds = false;
  return true;
}

}  // namespace

void FillSpareBuffers(ViewBuffers& b, size_t width) {
  const PlainFills want = b.lastFills;
  PlainFills& holds = b.spareFills;
  holds = PlainFills{};
  if (want.pixels == 0) return;
  try {
    holds.view = want.view && FillLike(b.spareView, b.viewBuffer, want.pixels, width, want.background);
    holds.pick = want.pick && FillLike(b.sparePick, b.pickBuffer, want.pixels, width, int32_t(-1));
    holds.depth = want.depth && FillLike(b.spareDepth, b.depthBuffer, want.pixels, width, kEmptyDepth);
  } catch (const std::bad_alloc&) {
    // Without room for the spares the frames fill their buffers themselves.
    std::vector<uint32_t>().swap(b.spareView);
    std::vector<int32_t>().swap(b.sparePick);
    std::vector<float>().swap(b.spareDepth);
    holds = PlainFills{};
    return;
  }
  holds.pixels = want.pixels;
  holds.background = want.background;
}

bool TakeSpareView(ViewBuffers& b, size_t n, uint32_t background) {
  const bool matches = b.spareFills.pixels == n && b.spareFills.background == background;
  return TakeSpare(b.viewBuffer, b.spareView, b.spareFills.view, matches);
}

bool TakeSpareDepth(ViewBuffers& b, size_t n) {
  return TakeSpare(b.depthBuffer, b.spareDepth, b.spareFills.depth, b.spareFills.pixels == n);
}

bool TakeSparePick(ViewBuffers& b, size_t n) {
  return TakeSpare(b.pickBuffer, b.sparePick, b.spareFills.pick, b.spareFills.pixels == n);
}
