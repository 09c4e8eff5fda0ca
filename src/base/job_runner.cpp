#include "base/job_runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// One part of a job as a worker receives it: an exception it throws is kept in `failure` rather
// than escaping the thread (that would end the process without the "Memory fail." message).
struct PartCall {
  const std::function<void(uint32_t part)>* job = nullptr;
  uint32_t value = 0;
  std::exception_ptr* failure = nullptr;

  void Run() const {
    try {
      (*job)(value);
    } catch (...) {
      *failure = std::current_exception();
    }
  }
};

// Waits a little without giving up the processor: a job often follows the last one within
// microseconds (a frame's fill job, then its face job), sooner than a parked thread wakes.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Spins while `busy` holds, for at most about 50 microseconds; true if it stopped holding.
template <class Busy>
bool SpinWhile(Busy busy) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
  while (busy()) {
    for (int i = 0; i < 64; ++i) SpinPause();
    if (std::chrono::steady_clock::now() > until) return !busy();
  }
  return true;
}

// Threads started once and parked between jobs, so that a job costs at most a wake-up per part
// instead of a thread creation. The parts are claimed in order by whichever thread is free
// first, the caller included once its own part is done: on a busy machine a woken worker may
// wait long for a core, and its part is then run by the caller instead. One job at a time uses
// the pool; a job that finds it taken (a part that starts a job of its own, or a second thread
// starting one) runs on fresh threads instead.
class JobPool {
 public:
  ~JobPool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& thread : workers_) {
      // A part that ended the process from a worker cannot wait for its own thread.
      if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
      else
        thread.join();
    }
  }

  // Takes the pool for one job; false when another job has it.
  bool Acquire() { return !taken_.test_and_set(std::memory_order_acquire); }
  void Release() { taken_.clear(std::memory_order_release); }

  // Offers calls[0..count) to the workers, starting workers up to `helpers` first (as many as
  // the system allows), and wakes as many as there are calls, at most `helpers`.
  void Start(const PartCall* calls, int count, int helpers) {
    helpers = std::min(count, helpers);
    try {
      workers_.reserve(size_t(helpers));
      while (int(workers_.size()) < helpers) workers_.emplace_back([this] { Serve(); });
    } catch (const std::exception&) {
      // No room or no thread for another worker: the ones running and the caller share the
      // calls.
    }
    int sleeping;
    {
      std::lock_guard lock(mutex_);
      calls_ = calls;
      next_ = 0;
      total_ = count;
      helpersLeft_ = helpers;
      remaining_.store(count);
      generation_.fetch_add(1);
      sleeping = sleeping_;
    }
    for (int i = 0; i < std::min(helpers, sleeping); ++i) wake_.notify_one();
  }

  // Runs here the calls no worker has claimed yet, then returns once every call has ended.
  void Finish() {
    std::unique_lock lock(mutex_);
    RunClaimable(lock);
    if (remaining_.load() == 0) return;
    lock.unlock();
    // A worker ends its last call soon after the caller in most jobs: wait for it awake first.
    if (SpinWhile([this] { return remaining_.load() != 0; })) return;
    lock.lock();
    done_.wait(lock, [this] { return remaining_.load() == 0; });
  }

 private:
  // Claims and runs calls of the current job while any is left; `lock` holds mutex_.
  void RunClaimable(std::unique_lock<std::mutex>& lock) {
    while (next_ < total_) {
      const PartCall call = calls_[next_++];
      lock.unlock();
      call.Run();
      lock.lock();
      if (remaining_.fetch_sub(1) == 1) done_.notify_one();
    }
  }

  void Serve() {
    std::unique_lock lock(mutex_);
    bool joinedAny = false;
    unsigned joined = 0;  // the last job this worker helped with
    for (;;) {
      // A job takes as many helpers as it asked for; a worker still awake from an earlier job
      // counts as one of them.
      const unsigned current = generation_.load();
      if ((!joinedAny || current != joined) && helpersLeft_ > 0) {
        --helpersLeft_;
        joinedAny = true;
        joined = current;
        RunClaimable(lock);
      }
      if (stop_) return;
      const unsigned seen = generation_.load();
      lock.unlock();
      // One worker per job waits awake for the next: that is enough to start it at once, and
      // each further spinning thread holds a core that the threads still drawing (or the
      // caller after the job) could use. The others park at once; the next job wakes them.
      bool started = false;
      if (FirstToWaitAfter(seen)) {
        awakeWaits_.fetch_add(1);
        started = SpinWhile([&] { return generation_.load() == seen; });
      }
      lock.lock();
      if (started) continue;
      ++sleeping_;
      wake_.wait(lock, [&] { return generation_.load() != seen || stop_; });
      --sleeping_;
    }
  }

  // True for the first worker to ask after job `seen` has ended. A worker that asks late, with
  // a later job already waited for, is refused as well.
  bool FirstToWaitAfter(unsigned seen) {
    unsigned last = spunAfter_.load();
    while (int(seen - last) > 0)
      if (spunAfter_.compare_exchange_weak(last, seen)) return true;
    return false;
  }

 public:
  JobPoolCounts Counts() const { return {generation_.load(), awakeWaits_.load()}; }

 private:
  std::atomic_flag taken_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  // The current job, guarded by mutex_: its calls, the next to claim and their count.
  const PartCall* calls_ = nullptr;
  int next_ = 0, total_ = 0;
  int helpersLeft_ = 0;  // workers the current job still takes
  std::atomic<int> remaining_{0};        // calls not ended; changed under mutex_
  std::atomic<unsigned> generation_{0};  // counts jobs; changed under mutex_
  int sleeping_ = 0;                     // workers parked on wake_; guarded by mutex_
  std::atomic<unsigned> spunAfter_{0};   // the job after whose end a worker last waited awake
  std::atomic<uint64_t> awakeWaits_{0};  // such waits, all told
  bool stop_ = false;                    // guarded by mutex_
  std::vector<std::thread> workers_;     // grown only by the pool's holder
};

// Set once the pool has been destroyed at exit; later jobs use fresh threads.
std::atomic<bool> gPoolGone{false};

struct PoolHolder {
  JobPool pool;
  ~PoolHolder() { gPoolGone.store(true); }
};

PoolHolder& Holder() {
  static PoolHolder holder;
  return holder;
}

JobPool* TakePool() {
  if (gPoolGone.load()) return nullptr;
  PoolHolder& holder = Holder();
  return holder.pool.Acquire() ? &holder.pool : nullptr;
}

// Runs calls[0..count) on up to `threads` threads, the caller and threads started for this job,
// each claiming the next call in order when free; with fewer threads than the system refuses,
// the rest share the calls (parts write disjoint slices: the result is the same).
void RunOnFreshThreads(const PartCall* calls, int count, int threads) {
  std::atomic<int> next{0};
  auto claimAll = [&] {
    for (int i; (i = next.fetch_add(1)) < count;) calls[i].Run();
  };
  std::vector<std::thread> started;
  started.reserve(size_t(threads - 1));
  try {
    while (int(started.size()) < threads - 1) started.emplace_back(claimAll);
  } catch (const std::system_error&) {
  }
  claimAll();
  for (auto& t : started) t.join();
}

}  // namespace

JobPoolCounts CountJobPool() { return gPoolGone.load() ? JobPoolCounts{} : Holder().pool.Counts(); }

void RunJob(const std::function<void(uint32_t part)>& job, int parts, uint32_t flags) {
  RunJobOnThreads(job, parts, parts, flags);
}

void RunJobOnThreads(const std::function<void(uint32_t part)>& job, int parts, int threads,
                     uint32_t flags) {
  if (parts < 1) parts = 1;
  threads = std::clamp(threads, 1, parts);
  std::vector<std::exception_ptr> failures{size_t(parts)};
  std::vector<PartCall> calls{size_t(parts)};
  for (int i = 0; i < parts; ++i) calls[size_t(i)] = {&job, uint32_t(i) | flags, &failures[size_t(i)]};

  // Part 0 runs on the calling thread, which is running already; the others go to the pool.
  if (threads == 1) {
    for (const PartCall& call : calls) call.Run();
  } else if (JobPool* pool = TakePool()) {
    pool->Start(calls.data() + 1, parts - 1, threads - 1);
    calls[0].Run();
    pool->Finish();
    pool->Release();
  } else {
    RunOnFreshThreads(calls.data(), parts, threads);
  }
  for (auto& failure : failures)
    if (failure) std::rethrow_exception(failure);
}
