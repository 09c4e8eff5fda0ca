#include "mesh/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A second, deliberately plain rendering of the sort steps (recursive, one round at a time),
// to cross-check the production version with its explicit stack and its shuffle loops.
void ReferenceQuick(std::vector<SortRecord>& a, int lo, int hi) {
  if (hi - lo < 5) return;
  const int64_t pivot = (int64_t(a[size_t(lo)].key) + a[size_t(hi)].key) >> 1;
  int i = lo, j = hi;
  while (i <= j) {
    while (a[size_t(i)].key < pivot) ++i;
    while (a[size_t(j)].key > pivot) --j;
    if (i <= j) std::swap(a[size_t(i++)], a[size_t(j--)]);
  }
  if (lo < j) ReferenceQuick(a, lo, j);
  if (i < hi) ReferenceQuick(a, i, hi);
}

// The interleaving rounds that come before the quicksort of more than 100 records.
std::vector<SortRecord> Shuffled(std::vector<SortRecord> a) {
  const int n = int(a.size());
  if (n <= 100) return a;
  for (int round = 0; round < 6; ++round) {
    const int q = n / 4;
    std::vector<SortRecord> out;
    for (int k = 0; k < q; ++k)
      for (int quarter = 0; quarter < 4; ++quarter) out.push_back(a[size_t(quarter * q + k)]);
    for (int k = 4 * q; k < n; ++k) out.push_back(a[size_t(k)]);
    a = out;
  }
  return a;
}

std::vector<SortRecord> ReferenceSort(std::vector<SortRecord> a) {
  const int n = int(a.size());
  if (n <= 1) return a;
  a = Shuffled(a);
  ReferenceQuick(a, 1, n - 1);
  for (int p = 1; p < n; ++p)
    for (int q = p; q > 0 && a[size_t(q - 1)].key > a[size_t(q)].key; --q)
      std::swap(a[size_t(q - 1)], a[size_t(q)]);
  return a;
}

std::vector<SortRecord> Sorted(std::vector<SortRecord> records) {
  std::vector<SortRecord> scratch(records.size());
  sortRecords(records.data(), scratch.data(), int(records.size()));
  return records;
}

std::vector<int32_t> Payloads(const std::vector<SortRecord>& records) {
  std::vector<int32_t> p;
  for (const SortRecord& r : records) p.push_back(r.value);
  return p;
}

}  // namespace

TEST(SortRecords, SmallInputsSortByKeyWithTheirPayloads) {
  auto r = Sorted({{3, 'a'}, {1, 'b'}, {2, 'c'}});
  EXPECT_EQ(Payloads(r), (std::vector<int32_t>{'b', 'c', 'a'}));
  EXPECT_TRUE(Sorted({}).empty());
  EXPECT_EQ(Payloads(Sorted({{7, 1}})), std::vector<int32_t>{1});
}

// Traced by hand: position 0 stays out of the quicksort, the partition swaps the last record
// forward, and the insertion pass then moves records 0 and 1 past the run of equal keys. The
// equal keys end in the order 2, 3, 4, 5, 1 (a stable sort would give 1, 2, 3, 4, 5).
TEST(SortRecords, EqualKeysEndInTheOrderTheStepsGive) {
  auto r = Sorted({{2, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {0, 6}});
  EXPECT_EQ(Payloads(r), (std::vector<int32_t>{6, 2, 3, 4, 5, 1, 0}));
}

TEST(SortRecords, MatchesThePlainRenderingOfTheSteps) {
  uint32_t seed = 12345;
  auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
  for (int n : {2, 5, 6, 7, 100, 101, 103, 1000, 5001, 40000}) {
    for (int keyRange : {1, 3, 50, 1 << 20}) {
      std::vector<SortRecord> input;
      for (int i = 0; i < n; ++i) input.push_back({int32_t(next() % uint32_t(keyRange)), i});
      const auto got = Sorted(input);
      const auto want = ReferenceSort(input);
      ASSERT_EQ(Payloads(got), Payloads(want)) << "n=" << n << " range=" << keyRange;
      ASSERT_TRUE(std::is_sorted(got.begin(), got.end(),
                                 [](auto& x, auto& y) { return x.key < y.key; }));
    }
  }
}

TEST(SortRecords, PatternedInputStaysCorrect) {
  std::vector<SortRecord> ascending, descending, sawtooth;
  for (int i = 0; i < 101; ++i) ascending.push_back({i, i});
  for (int i = 0; i < 20000; ++i) descending.push_back({20000 - i, i});
  for (int i = 0; i < 20000; ++i) sawtooth.push_back({i % 7, i});
  EXPECT_EQ(Payloads(Sorted(ascending)), Payloads(ascending));
  for (auto* input : {&descending, &sawtooth}) {
    const auto got = Sorted(*input);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](auto& x, auto& y) { return x.key < y.key; }));
    EXPECT_EQ(Payloads(got), Payloads(ReferenceSort(*input)));
  }
}

// Keys that reach the quicksort as 0, 2, 3, ..., n - 1, 1: every partition only moves the
// smallest key from the end to the start, so the plain steps would take n^2 / 2 moves. The
// range is heap-sorted once it is nested that deep, and the result is still a correct sort.
TEST(SortRecords, InputThatSplitsOneByOneIsSortedInFull) {
  const int n = 3000;
  std::vector<SortRecord> identity;
  for (int i = 0; i < n; ++i) identity.push_back({0, i});
  const std::vector<SortRecord> position = Shuffled(identity);  // position[k]: where k comes from
  std::vector<SortRecord> input(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const int32_t key = k == 0 ? 0 : k == n - 1 ? 1 : k + 1;
    input[size_t(position[size_t(k)].value)] = {key, k};
  }
  ASSERT_EQ(Shuffled(input)[size_t(n - 1)].key, 1);
  const auto got = Sorted(input);
  for (int i = 0; i < n; ++i) ASSERT_EQ(got[size_t(i)].key, i) << i;
  EXPECT_EQ(got[1].value, n - 1);
}

TEST(SortIntegers, SortsAscending) {
  uint32_t seed = 99;
  for (int n : {0, 1, 4, 100, 101, 4099, 30000}) {
    std::vector<int32_t> v, scratch(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      seed = seed * 1664525u + 1013904223u;
      v.push_back(int32_t(seed >> 12) % 300);
    }
    auto want = v;
    std::sort(want.begin(), want.end());
    sortIntegers(v.data(), scratch.data(), n);
    EXPECT_EQ(v, want) << n;
  }
}
