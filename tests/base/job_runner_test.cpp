#include "base/job_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <atomic>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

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

// Jobs after the first find their threads already running: of the parts run away from the
// calling thread, only a thread's first finds its storage fresh. Threads started per job would
// find it fresh every time. Part 0 waits until another part has begun elsewhere, so that every
// job runs a part away from the caller.
TEST(RunJobJobs, LaterJobsRunOnTheSameThreads) {
  static thread_local bool ranHere = false;
  const std::thread::id caller = std::this_thread::get_id();
  int onFreshThreads = 0, elsewhere = 0;
  std::mutex counts;
  for (int round = 0; round < 100; ++round) {
    std::atomic<bool> begunElsewhere{false};
    RunJob([&](uint32_t part) {
      if (part == 0) {
        while (!begunElsewhere.load()) std::this_thread::yield();
      } else if (std::this_thread::get_id() != caller) {
        std::lock_guard lock(counts);
        ++elsewhere;
        onFreshThreads += ranHere ? 0 : 1;
        ranHere = true;
        begunElsewhere.store(true);
      }
    }, 3, 0);
  }
  EXPECT_GE(elsewhere, 100);
  // However many workers earlier jobs of this process started, they are far fewer than 50.
  EXPECT_LE(onFreshThreads * 2, elsewhere);
}

// A part that starts a job of its own, and jobs started from two threads at once, neither wait
// for each other forever nor lose a part; nor does a pool that has just seen a part fail.
TEST(RunJobJobs, NestedConcurrentAndRepeatedJobsRunEveryPartOnce) {
  struct Case { const char* name; int outer, inner; bool fail; };
  for (Case c : {Case{"nested", 3, 4, false}, Case{"wide nested", 12, 2, false},
                 Case{"failing nested", 2, 3, true}}) {
    std::vector<std::atomic<int>> seen(size_t(c.outer * c.inner));
    auto outer = [&](uint32_t o) {
      RunJob([&, o](uint32_t i) {
        seen[size_t(o) * size_t(c.inner) + i].fetch_add(1);
        if (c.fail && i == 1) throw std::bad_alloc();
      }, c.inner, 0);
    };
    if (c.fail)
      EXPECT_THROW(RunJob(outer, c.outer, 0), std::bad_alloc) << c.name;
    else
      RunJob(outer, c.outer, 0);
    for (auto& s : seen) EXPECT_EQ(s.load(), 1) << c.name;
  }

  // Two threads start jobs of varying size at once, many times over; each part adds its own
  // slot, so a part run twice, skipped, or run for the other thread's job shows in the sums.
  constexpr int kRounds = 200;
  std::array<std::vector<int>, 2> sums{std::vector<int>(8, 0), std::vector<int>(8, 0)};
  auto starter = [&sums](int who) {
    for (int round = 0; round < kRounds; ++round) {
      const int parts = 1 + (round + who) % 8;
      RunJob([&, who](uint32_t part) { sums[size_t(who)][part & 7] += 1; }, parts, 0);
    }
  };
  std::thread other(starter, 1);
  starter(0);
  other.join();
  for (int who = 0; who < 2; ++who)
    for (int part = 0; part < 8; ++part) {
      int expected = 0;
      for (int round = 0; round < kRounds; ++round) expected += part < 1 + (round + who) % 8;
      EXPECT_EQ(sums[size_t(who)][size_t(part)], expected) << who << " " << part;
    }
}

// A job of many parts on few threads: every part runs once, on no more threads than asked (the
// caller among them), from the pool and, inside another job, on threads started for it; a part
// that fails is raised after all the others ran.
TEST(RunJobJobs, PartsClaimedByAtMostTheThreadsAsked) {
  struct Case { int parts, threads; bool nested, fail; };
  for (Case c : {Case{8, 2, false, false}, Case{5, 1, false, false}, Case{3, 8, false, false},
                 Case{9, 3, true, false}, Case{6, 2, false, true}, Case{7, 2, true, true}}) {
    std::vector<std::atomic<int>> seen(size_t(c.parts));
    std::atomic<int> wrongFlags{0};
    std::mutex idsLock;
    std::vector<std::thread::id> ids;
    auto job = [&] {
      RunJobOnThreads([&](uint32_t part) {
        seen[part & 0xFF].fetch_add(1);
        if ((part & ~0xFFu) != 0x100u) wrongFlags.fetch_add(1);
        {
          std::lock_guard lock(idsLock);
          if (std::find(ids.begin(), ids.end(), std::this_thread::get_id()) == ids.end())
            ids.push_back(std::this_thread::get_id());
        }
        // Slow parts give a second thread every chance to claim some.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (c.fail && (part & 0xFF) == 2) throw std::bad_alloc();
      }, c.parts, c.threads, 0x100u);
    };
    const std::string name = std::to_string(c.parts) + " on " + std::to_string(c.threads) +
                             (c.nested ? " nested" : "") + (c.fail ? " failing" : "");
    auto run = [&] {
      if (!c.nested) return job();
      RunJob([&](uint32_t part) { if (part == 0) job(); }, 2, 0);  // the pool is taken
    };
    if (c.fail)
      EXPECT_THROW(run(), std::bad_alloc) << name;
    else
      run();
    for (auto& s : seen) EXPECT_EQ(s.load(), 1) << name;
    EXPECT_EQ(wrongFlags.load(), 0) << name;
    EXPECT_LE(ids.size(), size_t(std::min(c.parts, c.threads))) << name;
  }
}

// After a job, at most one of the workers that ran its parts waits awake for the next job; the
// rest park at once. Each part here holds its thread until every part of the job has begun (or
// a second has passed), so that all of a job's workers end together and each would spin.
TEST(RunJobJobs, OneWorkerAJobWaitsAwakeForTheNext) {
  struct Case { int parts, jobs; };
  for (Case c : {Case{8, 10}, Case{3, 10}, Case{2, 20}}) {
    const JobPoolCounts before = CountJobPool();
    for (int job = 0; job < c.jobs; ++job) {
      std::atomic<int> begun{0};
      RunJob([&](uint32_t) {
        begun.fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (begun.load() < c.parts && std::chrono::steady_clock::now() < until)
          std::this_thread::yield();
      }, c.parts, 0);
      ASSERT_EQ(begun.load(), c.parts);
    }
    // A worker still spinning from this loop may pick up one more job of another test.
    const JobPoolCounts after = CountJobPool();
    const uint64_t jobs = after.jobs - before.jobs, waits = after.awakeWaits - before.awakeWaits;
    EXPECT_EQ(jobs, uint64_t(c.jobs)) << c.parts;
    EXPECT_GE(waits, 1u) << c.parts;
    EXPECT_LE(waits, jobs) << c.parts;
  }
}
