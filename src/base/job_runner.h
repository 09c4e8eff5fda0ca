// The only source of parallelism: run one routine on `parts` threads at once and wait for all.
#pragma once

#include <cstdint>
#include <functional>

// Part i sees the value (i | flags); a count below 1 runs one part. Each part must write only
// its own slice of the output. Returns after every part has ended; if a part threw, the first
// such exception (in part order) is thrown again here.
void RunJob(const std::function<void(uint32_t part)>& job, int parts, uint32_t flags);

// The same with at most `threads` threads (the caller among them; clamped to 1..parts): each
// claims the next part in order when it is free, so a thread that starts late takes fewer.
// Parts finish in any order and on any of the threads.
void RunJobOnThreads(const std::function<void(uint32_t part)>& job, int parts, int threads,
                     uint32_t flags);

// What the threads kept for jobs have done so far in this process: the jobs handed to them, and
// how often one of them, having ended its parts, waited awake for the next job instead of
// parking at once (at most once per job).
struct JobPoolCounts {
  uint64_t jobs = 0, awakeWaits = 0;
};
JobPoolCounts CountJobPool();
