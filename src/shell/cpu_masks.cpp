/*
 * Lists the processors the process may use as single-bit masks, read through the Linux affinity
 * call.
 */
#include "shell/cpu_masks.h"

#include <sched.h>

std::vector<uint32_t> SplitAffinityMask(uint32_t mask) {
  std::vector<uint32_t> masks;
  while (mask != 0) {
    // Adding 1 to the complement negates the mask, so 12 (binary 1100) yields 4, then 8.
    const uint32_t lowest = mask & (~mask + 1);
    masks.push_back(lowest);
    mask &= ~lowest;
  }
  return masks;
}

std::vector<uint32_t> ReadProcessCpuMasks() {
  cpu_set_t set;
  CPU_ZERO(&set);
  uint32_t mask = 0;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    for (int cpu = 0; cpu < 32; ++cpu)
      if (CPU_ISSET(cpu, &set)) mask |= 1u << cpu;
  }
  std::vector<uint32_t> masks = SplitAffinityMask(mask);
  if (masks.empty()) masks.push_back(1);
  return masks;
}
