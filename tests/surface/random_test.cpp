#include "surface/random.h"

#include <gtest/gtest.h>

TEST(NextRandom, SequenceFromTheStartSeed) {
  // Worked out by hand: 4750 x 10001 = 0x02D4DD6E, rotated by 16 bits 0xDD6E02D4, and so on.
  uint32_t seed = kInitialRandomSeed;
  const int32_t expected[] = {864, 484, 525, 439, 199, 814};
  EXPECT_EQ(NextRandom(seed, 0, 1000), expected[0]);
  EXPECT_EQ(seed, 0xDD6E02D4u);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(NextRandom(seed, 0, 1000), expected[i]) << i;
  EXPECT_EQ(seed, 3496531824u);
}

TEST(NextRandom, StaysInsideHalfOpenRange) {
  struct Case { int32_t lo, hi; };
  for (Case c : {Case{0, 255}, Case{230, 255}, Case{-400, 400}, Case{7, 8}}) {
    uint32_t seed = 12345;
    bool sawLo = false;
    for (int i = 0; i < 20000; ++i) {
      const int32_t v = NextRandom(seed, c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      sawLo |= v == c.lo;
    }
    EXPECT_TRUE(sawLo) << c.lo;
  }
  uint32_t seed = 99;
  EXPECT_EQ(NextRandom(seed, 5, 5), 5);  // an empty range gives its lower end
}
