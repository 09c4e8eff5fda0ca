/*
 * Starts one thread per part and returns only after joining every one; `parts` below 1 runs as 1.
 */
#include "shell/job_runner.h"

#include <thread>
#include <vector>

void RunJob(const std::function<void(uint32_t part)>& job, int parts, uint32_t flags) {
  if (parts < 1) parts = 1;
  std::vector<std::thread> threads;
  threads.reserve(size_t(parts));
  // With flags 8, parts 0 and 1 see 8 and 9; flags must leave the index bits clear.
  for (int i = 0; i < parts; ++i) threads.emplace_back(job, uint32_t(i) | flags);
  for (auto& t : threads) t.join();
}
