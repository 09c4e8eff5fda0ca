// Whole blocks of plain data: an owner takes its array in one piece, zero-filled or filled with
// -1, and gives it back whole. A failed allocation throws std::bad_alloc (the shell turns that
// into "Memory fail.").
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// Replaces `block` by a fresh block of `bytes` bytes (rounded up to whole elements). A fill of
// 0 or -1 is stored into each of the first bytes / 4 32-bit words; any other fill leaves the
// block as allocated, which is zero-filled. The old block is released before the new one is
// taken, so a reallocation never holds both. Throws std::bad_alloc when memory is exhausted.
template <class T>
void AllocateBlock(std::vector<T>& block, size_t bytes, int32_t fill = 0) {
  static_assert(std::is_trivially_copyable_v<T>, "blocks hold plain data");
  std::vector<T>().swap(block);
  block.resize((bytes + sizeof(T) - 1) / sizeof(T));  // value-initialised: all bytes zero
  if (fill == -1) std::memset(block.data(), 0xFF, bytes / 4 * 4);
}

// Gives the block's memory back to the system; an empty block is left as it is.
template <class T>
void ReleaseBlock(std::vector<T>& block) {
  std::vector<T>().swap(block);
}
