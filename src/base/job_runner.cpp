#include "base/job_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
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

// Threads started once and parked between jobs, so that a job costs a wake-up per part instead
// of a thread creation. A part its worker has not started yet when the caller is done with its
// own is run by the caller: on a busy machine a worker may wait long for a core. One job at a
// time uses the pool; a job that finds it taken (a part that starts a job of its own, or a
// second thread starting one) runs on fresh threads instead.
class JobPool {
 public:
  ~JobPool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    for (auto& worker : workers_) {
      worker->wake.notify_one();
      // A part that ended the process from a worker cannot wait for its own thread.
      if (worker->thread.get_id() == std::this_thread::get_id())
        worker->thread.detach();
      else
        worker->thread.join();
    }
  }

  // Takes the pool for one job; false when another job has it.
  bool Acquire() { return !taken_.test_and_set(std::memory_order_acquire); }
  void Release() { taken_.clear(std::memory_order_release); }

  // Hands calls[0..count) to the workers, starting workers up to that count first. Returns how
  // many were handed out (fewer when the system refuses a thread); the caller runs the rest.
  int Start(const PartCall* calls, int count) {
    try {
      workers_.reserve(size_t(count));
      while (int(workers_.size()) < count) {
        auto worker = std::make_unique<Worker>();
        worker->thread = std::thread([this, w = worker.get()] { Serve(*w); });
        workers_.push_back(std::move(worker));  // cannot throw after the reserve
      }
    } catch (const std::exception&) {
      // No room or no thread for another worker: the ones running take what they can.
    }
    handed_ = std::min(count, int(workers_.size()));
    {
      std::lock_guard lock(mutex_);
      remaining_ = handed_;
      for (int i = 0; i < handed_; ++i) {
        workers_[size_t(i)]->call = calls[i];
        workers_[size_t(i)]->waiting = true;
      }
    }
    for (int i = 0; i < handed_; ++i) workers_[size_t(i)]->wake.notify_one();
    return handed_;
  }

  // Runs here the calls handed out by Start that no worker has started yet, then returns once
  // every one of them has ended.
  void Finish() {
    for (int i = 0; i < handed_; ++i) {
      PartCall call;
      {
        std::lock_guard lock(mutex_);
        Worker& worker = *workers_[size_t(i)];
        if (!worker.waiting) continue;
        worker.waiting = false;
        call = worker.call;
        --remaining_;
      }
      call.Run();
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return remaining_ == 0; });
  }

 private:
  struct Worker {
    std::thread thread;
    std::condition_variable wake;
    PartCall call;         // guarded by mutex_
    bool waiting = false;  // guarded by mutex_: `call` is handed out and not started yet
  };

  void Serve(Worker& worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
      worker.wake.wait(lock, [&] { return worker.waiting || stop_; });
      if (!worker.waiting) return;
      worker.waiting = false;
      const PartCall call = worker.call;
      lock.unlock();
      call.Run();
      lock.lock();
      if (--remaining_ == 0) done_.notify_one();
    }
  }

  std::atomic_flag taken_;
  std::mutex mutex_;
  std::condition_variable done_;
  int remaining_ = 0;  // guarded by mutex_: calls handed out and not ended
  int handed_ = 0;     // calls handed out by the last Start
  bool stop_ = false;  // guarded by mutex_
  std::vector<std::unique_ptr<Worker>> workers_;  // grown and read only by the pool's holder
};

// Set once the pool has been destroyed at exit; later jobs use fresh threads.
std::atomic<bool> gPoolGone{false};

struct PoolHolder {
  JobPool pool;
  ~PoolHolder() { gPoolGone.store(true); }
};

JobPool* TakePool() {
  if (gPoolGone.load()) return nullptr;
  static PoolHolder holder;
  return holder.pool.Acquire() ? &holder.pool : nullptr;
}

// Runs calls[1..count) on a thread each, started for this job, and calls[0] here; the calls the
// system refuses a thread for run here too, one after another (parts write disjoint slices: the
// result is the same).
void RunOnFreshThreads(const PartCall* calls, int count) {
  std::vector<std::thread> threads;
  threads.reserve(size_t(count - 1));
  int started = 1;
  try {
    for (; started < count; ++started) threads.emplace_back([call = calls[started]] { call.Run(); });
  } catch (const std::system_error&) {
  }
  calls[0].Run();
  for (int i = started; i < count; ++i) calls[i].Run();
  for (auto& t : threads) t.join();
}

}  // namespace

void RunJob(const std::function<void(uint32_t part)>& job, int parts, uint32_t flags) {
  if (parts < 1) parts = 1;
  std::vector<std::exception_ptr> failures{size_t(parts)};
  std::vector<PartCall> calls{size_t(parts)};
  for (int i = 0; i < parts; ++i) calls[size_t(i)] = {&job, uint32_t(i) | flags, &failures[size_t(i)]};

  // Part 0 runs on the calling thread, which is running already; the others go to the pool.
  if (parts == 1) {
    calls[0].Run();
  } else if (JobPool* pool = TakePool()) {
    const PartCall* others = calls.data() + 1;
    const int handed = pool->Start(others, parts - 1);
    calls[0].Run();
    for (int i = handed; i < parts - 1; ++i) others[i].Run();
    pool->Finish();
    pool->Release();
  } else {
    RunOnFreshThreads(calls.data(), parts);
  }
  for (auto& failure : failures)
    if (failure) std::rethrow_exception(failure);
}
