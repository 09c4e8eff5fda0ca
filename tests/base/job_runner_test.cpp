#include "base/job_runner.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <new>

TEST(RunJobJobs, EveryPartSeesItsValueOnce) {
  struct Case { int parts; uint32_t flags; };
  for (Case c : {Case{4, 0}, Case{2, 0xC0000000u}, Case{1, 0x100u}}) {
    std::array<std::atomic<int>, 8> seen{};
    std::atomic<uint32_t> high{0};
    RunJob([&](uint32_t part) {
      seen[part & 7].fetch_add(1);
      high.fetch_or(part & ~7u);
    }, c.parts, c.flags);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(seen[size_t(i)].load(), i < c.parts ? 1 : 0) << c.parts;
    EXPECT_EQ(high.load(), c.flags);
  }
}

TEST(RunJobJobs, AFailingPartIsRaisedOnTheCallerAfterAllPartsEnded) {
  std::array<std::atomic<int>, 4> ran{};
  EXPECT_THROW(RunJob([&](uint32_t part) {
                 ran[part].fetch_add(1);
                 if (part == 1) throw std::bad_alloc();
               }, 4, 0),
               std::bad_alloc);
  for (auto& r : ran) EXPECT_EQ(r.load(), 1);
}

TEST(RunJobJobs, ACountBelowOneRunsOnePart) {
  std::atomic<int> calls{0};
  RunJob([&](uint32_t part) { calls.fetch_add(int(part) + 1); }, 0, 0);
  EXPECT_EQ(calls.load(), 1);
}
