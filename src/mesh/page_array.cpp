#include "mesh/page_array.h"

#include <sys/mman.h>

#include <cstdlib>

namespace {

constexpr size_t kPageBytes = 4096;
constexpr size_t kHugePageBytes = size_t(2) << 20;
constexpr size_t kMappedBlockBytes = size_t(1) << 20;  // smaller blocks come from calloc

size_t MappedLength(size_t bytes) { return (bytes + kPageBytes - 1) / kPageBytes * kPageBytes; }

}  // namespace

void* AllocateZeroedBlock(size_t bytes) {
  if (bytes < kMappedBlockBytes) {
    void* p = std::calloc(bytes ? bytes : 1, 1);
    if (!p) throw std::bad_alloc();
    return p;
  }
  // Map a huge page more than needed, keep the part that starts on a huge-page boundary and
  // give the rest back, so the kernel can back the block with huge pages from its first byte.
  const size_t length = MappedLength(bytes);
  if (length > SIZE_MAX - kHugePageBytes) throw std::bad_alloc();
  void* mapped = mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kHugePageBytes - 1) & ~uintptr_t(kHugePageBytes - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const uintptr_t end = start + length + kHugePageBytes;
  if (end > aligned + length) munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
  void* block = reinterpret_cast<void*>(aligned);
  madvise(block, length, MADV_HUGEPAGE);  // only advice: without it the block works the same
  return block;
}

void ReleaseZeroedBlock(void* block, size_t bytes) {
  if (!block) return;
  if (bytes < kMappedBlockBytes) {
    std::free(block);
    return;
  }
  munmap(block, MappedLength(bytes));
}
