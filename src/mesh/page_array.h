// Storage for the big per-object arrays. A MeshArray behaves exactly like a std::vector, and its
// fresh memory is always zero: blocks of a megabyte or more come straight from the kernel as
// untouched zero pages (asked for as transparent huge pages), smaller ones from calloc. A new
// array made by ZeroedArray therefore skips writing zeros over memory that is zero already, so
// it costs time and resident memory only where it is later written. Running out of memory
// throws std::bad_alloc like any allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

// Zeroed blocks of at least `bytes` bytes; ReleaseZeroedBlock takes the same byte count back.
void* AllocateZeroedBlock(size_t bytes);
void ReleaseZeroedBlock(void* block, size_t bytes);

namespace page_array_detail {
// Set while ZeroedArray fills a new array: elements built without a value are left as the
// allocator delivered them (zero).
inline thread_local bool skipValueInit = false;
}  // namespace page_array_detail

template <class T>
struct ZeroPageAllocator {
  using value_type = T;
  ZeroPageAllocator() = default;
  template <class U>
  ZeroPageAllocator(const ZeroPageAllocator<U>&) {}

  T* allocate(size_t n) {
    if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateZeroedBlock(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) { ReleaseZeroedBlock(p, n * sizeof(T)); }

  template <class U>
  void construct(U* p) {
    if (!page_array_detail::skipValueInit) ::new (static_cast<void*>(p)) U();
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const ZeroPageAllocator<U>&) const { return true; }
};

template <class T>
using MeshArray = std::vector<T, ZeroPageAllocator<T>>;

// A new array of n zero elements that writes nothing: the pages are touched when used.
template <class T>
MeshArray<T> ZeroedArray(size_t n) {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "only plain data is left as zero bytes");
  struct Skip {
    Skip() { page_array_detail::skipValueInit = true; }
    ~Skip() { page_array_detail::skipValueInit = false; }
  } skip;
  return MeshArray<T>(n);
}
