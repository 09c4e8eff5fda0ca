// The processors this process may run on, one single-bit mask each, lowest first. Thread
// counts of the parallel jobs derive from their number.
#pragma once

#include <cstdint>
#include <vector>

// Splits an affinity mask into single-bit masks: the lowest set bit first, then the next.
std::vector<uint32_t> SplitAffinityMask(uint32_t mask);

// Reads the process affinity (processors 0 to 31) and splits it. Never empty: a process whose
// processors all lie beyond that range, or whose affinity cannot be read, gets the mask 1, so
// every job still has at least one part.
std::vector<uint32_t> ReadProcessCpuMasks();
