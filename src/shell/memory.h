// Whole-block memory: every owner gets its arrays in one piece, zero-filled or filled with -1,
// and gives them back whole. A failed allocation ends the program with "Memory fail." (see
// GuardMemory): no caller can go on without its block.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

struct Platform;

constexpr const char* kMemoryFailText = "Memory fail.";
constexpr int kMemoryFailExitCode = 3;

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

// Shows "Memory fail." (a message box through `platform`, or standard error when there is no
// platform or no display) and returns the exit code the program then ends with.
int ReportMemoryFail(const Platform* platform);

// Runs `body` and returns its exit code; when memory runs out anywhere inside it, reports
// "Memory fail." instead and returns kMemoryFailExitCode.
int GuardMemory(const Platform* platform, const std::function<int()>& body);
