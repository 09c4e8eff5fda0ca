// The two in-memory sorts behind every topology operation.
//
// Both are deliberately not stable, and the order they leave among equal keys is fixed by the
// steps in sort.cpp (a pre-shuffle, a mean-of-ends quicksort, an insertion pass). That order
// reaches the saved files (faces inside a chunk), so it must not change.
#pragma once

#include <cstdint>

// An 8-byte record: a key compared as a signed number, and a payload that travels with it.
struct SortRecord {
  int32_t key;
  int32_t value;
};

// Sorts n records ascending by key, in place. scratch must hold at least n records.
void sortRecords(SortRecord* records, SortRecord* scratch, int n);

// Sorts n integers ascending, in place. scratch must hold at least n integers.
void sortIntegers(int32_t* values, int32_t* scratch, int n);
