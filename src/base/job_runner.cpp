#include "base/job_runner.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

void RunJob(const std::function<void(uint32_t part)>& job, int parts, uint32_t flags) {
  if (parts < 1) parts = 1;
  // An exception must not escape a worker thread (that would end the process without the
  // "Memory fail." message): each part keeps its own, and the first one is raised again on the
  // calling thread after every part has ended.
  std::vector<std::exception_ptr> failures{size_t(parts)};
  auto runPart = [&job, &failures, flags](int i) {
    try {
      job(uint32_t(i) | flags);
    } catch (...) {
      failures[size_t(i)] = std::current_exception();
    }
  };
  // Part 0 runs on the calling thread, which is running already; the others get a thread each.
  std::vector<std::thread> threads;
  threads.reserve(size_t(parts - 1));
  int started = 1;
  try {
    for (; started < parts; ++started) threads.emplace_back(runPart, started);
  } catch (const std::system_error&) {
    // The system refused another thread: the parts not started run here, one after another.
    // Parts write disjoint slices, so the result is the same.
  }
  runPart(0);
  for (int i = started; i < parts; ++i) runPart(i);
  for (auto& t : threads) t.join();
  for (auto& failure : failures)
    if (failure) std::rethrow_exception(failure);
}
