#include "render/spare_buffers.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

// Sets p[0..n) to v, writing only the blocks of 256 elements that hold anything else. A spare
// holds the picture of two frames back, mostly the fill already (all but the object's area),
// and reading those parts costs well under writing them.
template <class T>
void RefillDiffering(T* p, size_t n, T v) {
  constexpr size_t kBlock = 256;
  T block[kBlock];
  std::fill_n(block, kBlock, v);
  for (size_t i = 0; i < n; i += kBlock) {
    const size_t length = std::min(kBlock, n - i);
    if (std::memcmp(p + i, block, length * sizeof(T)) != 0) std::fill_n(p + i, length, v);
  }
}

// Gives `spare` the size of `buffer` (the old contents are not kept) and fills its first n
// elements with v; false when n is past the buffer.
template <class T>
bool FillLike(std::vector<T>& spare, const std::vector<T>& buffer, size_t n, T v) {
  if (n > buffer.size()) return false;
  if (spare.size() != buffer.size()) {
    std::vector<T>().swap(spare);
    spare.resize(buffer.size());
    std::fill_n(spare.data(), n, v);
  } else {
    RefillDiffering(spare.data(), n, v);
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

void FillSpareBuffers(ViewBuffers& b) {
  const PlainFills want = b.lastFills;
  PlainFills& holds = b.spareFills;
  holds = PlainFills{};
  if (want.pixels == 0) return;
  try {
    holds.view = want.view && FillLike(b.spareView, b.viewBuffer, want.pixels, want.background);
    holds.pick = want.pick && FillLike(b.sparePick, b.pickBuffer, want.pixels, int32_t(-1));
    holds.depth = want.depth && FillLike(b.spareDepth, b.depthBuffer, want.pixels, kEmptyDepth);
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
