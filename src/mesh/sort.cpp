#include "mesh/sort.h"

#include <algorithm>
#include <utility>

namespace {

inline int32_t KeyOf(const SortRecord& r) { return r.key; }
inline int32_t KeyOf(int32_t v) { return v; }

// Six rounds of interleaving the four quarters of the array. Sorted or patterned input would
// otherwise split badly under the mean-of-ends pivot. `order` names the quarter each of the
// four interleaved elements comes from. After an even number of rounds the data is back in
// `data`.
template <class T>
void PreShuffle(T* data, T* scratch, int n, const int (&order)[4]) {
  T* src = data;
  T* dst = scratch;
  const int q = n / 4;
  for (int round = 0; round < 6; ++round) {
    const T* quarter[4] = {src + order[0] * q, src + order[1] * q, src + order[2] * q,
                           src + order[3] * q};
    T* out = dst;
    for (int k = 0; k < q; ++k) {
      out[0] = quarter[0][k];
      out[1] = quarter[1][k];
      out[2] = quarter[2][k];
      out[3] = quarter[3][k];
      out += 4;
    }
    for (int k = 4 * q; k < n; ++k) dst[k] = src[k];
    std::swap(src, dst);
  }
}

// Heap sort of positions lo..hi by key: the way out for ranges the quicksort below splits badly.
template <class T>
void HeapSortRange(T* a, int lo, int hi) {
  std::make_heap(a + lo, a + hi + 1, [](const T& x, const T& y) { return KeyOf(x) < KeyOf(y); });
  std::sort_heap(a + lo, a + hi + 1, [](const T& x, const T& y) { return KeyOf(x) < KeyOf(y); });
}

// Quicksort of positions lo..hi with the pivot value (key[lo] + key[hi]) / 2 rounded down.
// Ranges of fewer than six elements are left for the insertion pass. The order in which the
// two sub-ranges are processed cannot change the result (they are disjoint), so the larger one
// waits on an explicit stack and the loop carries on with the smaller one: the stack never
// holds more than log2(n) ranges.
//
// The mean-of-ends pivot can be led to split off one element at a time (the smallest element
// at the end of each range, the next smallest at its start), which would take quadratic time.
// A range nested deeper than any ordinary input reaches is heap-sorted instead, so no input
// costs more than n log n; every other range keeps the order these steps give.
template <class T>
void QuickPass(T* a, int lo, int hi) {
  struct Range { int lo, hi, depth; };
  Range stack[64];
  int used = 0;
  int levels = 0;
  for (int m = hi - lo + 1; m > 1; m >>= 1) ++levels;
  const int maxDepth = 4 * levels + 16;
  int depth = 0;
  for (;;) {
    if (hi - lo >= 5 && depth > maxDepth) {
      HeapSortRange(a, lo, hi);
    } else if (hi - lo >= 5) {
      const int32_t pivot = int32_t((int64_t(KeyOf(a[lo])) + int64_t(KeyOf(a[hi]))) >> 1);
      int i = lo, j = hi;
      while (i <= j) {
        while (KeyOf(a[i]) < pivot) ++i;
        while (KeyOf(a[j]) > pivot) --j;
        if (i <= j) {
          std::swap(a[i], a[j]);
          ++i;
          --j;
        }
      }
      const bool left = lo < j, right = i < hi;
      ++depth;
      if (left && right) {
        if (j - lo > hi - i) {
          stack[used++] = {lo, j, depth};
          lo = i;
        } else {
          stack[used++] = {i, hi, depth};
          hi = j;
        }
        continue;
      }
      if (left) { hi = j; continue; }
      if (right) { lo = i; continue; }
    }
    if (used == 0) return;
    --used;
    lo = stack[used].lo;
    hi = stack[used].hi;
    depth = stack[used].depth;
  }
}

// Moves every element left past the elements with a greater key before it.
template <class T>
void InsertionPass(T* a, int n) {
  for (int p = 1; p < n; ++p) {
    if (!(KeyOf(a[p]) < KeyOf(a[p - 1]))) continue;
    const T moving = a[p];
    const int32_t key = KeyOf(moving);
    int q = p;
    while (q > 0 && KeyOf(a[q - 1]) > key) {
      a[q] = a[q - 1];
      --q;
    }
    a[q] = moving;
  }
}

template <class T>
void SortSteps(T* data, T* scratch, int n, const int (&order)[4]) {
  if (n <= 1) return;
  if (n > 100) PreShuffle(data, scratch, n, order);
  // Position 0 takes no part in the quicksort; the insertion pass puts it in place.
  QuickPass(data, 1, n - 1);
  InsertionPass(data, n);
}

}  // namespace

void sortRecords(SortRecord* records, SortRecord* scratch, int n) {
  static constexpr int kOrder[4] = {0, 1, 2, 3};
  SortSteps(records, scratch, n, kOrder);
}

void sortIntegers(int32_t* values, int32_t* scratch, int n) {
  static constexpr int kOrder[4] = {0, 2, 1, 3};
  SortSteps(values, scratch, n, kOrder);
}
