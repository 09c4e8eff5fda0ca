/*
 * Checks that a CPU affinity mask is split into single-bit masks, lowest first.
 */
#include "shell/cpu_masks.h"

#include <gtest/gtest.h>

TEST(CpuMasks, SplitTakesTheLowestBitFirst) {
  EXPECT_EQ(SplitAffinityMask(0b1010), (std::vector<uint32_t>{2, 8}));
  EXPECT_EQ(SplitAffinityMask(0), std::vector<uint32_t>{});
  EXPECT_EQ(SplitAffinityMask(0x80000001u), (std::vector<uint32_t>{1, 0x80000000u}));
  EXPECT_EQ(SplitAffinityMask(0xFFFFFFFFu).size(), 32u);
}

TEST(CpuMasks, ProcessMasksAreSingleBitsInRisingOrder) {
  const std::vector<uint32_t> masks = ReadProcessCpuMasks();
  ASSERT_FALSE(masks.empty());
  for (size_t i = 0; i < masks.size(); ++i) {
    // The expression clears the lowest set bit, so zero means that no second bit was set.
    EXPECT_EQ(masks[i] & (masks[i] - 1), 0u);
    if (i > 0) {
      EXPECT_GT(masks[i], masks[i - 1]);
    }
  }
}
