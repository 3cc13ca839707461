#include "common/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace drovel {

namespace {

constexpr size_t MostThreads = 8;

// Some kernels (seen on virtual machines) put a thread that is woken on the
// waker's CPU, where it takes that CPU from the waker for up to a whole
// slice of time: the window's thread would wait for its own helpers. A kept
// thread is therefore woken on the CPUs its waker may use, less the one it
// is on. The mask is changed only when another thread wakes it or the
// waker has moved, and never left empty.
class TWakeAway {
 public:
  // On the kept thread, as it starts, with the lock held: a thread woken
  // before it got here takes the mask it was meant to have.
  void Here() {
    pid_ = ::getpid();
    tid_ = pid_t(::gettid());
    if (pending_ && ::sched_setaffinity(0, sizeof mask_, &mask_) != 0) failed_ = true;
    pending_ = false;
  }
  // By the waker, with the lock the kept thread sleeps on held.
  void BeforeWake() {
    // A forked process has none of the threads.
    if (failed_ || (tid_ != 0 && ::getpid() != pid_)) return;
    thread_local const pid_t waker = pid_t(::gettid());
    const int cpu = ::sched_getcpu();
    if (cpu < 0 || cpu >= CPU_SETSIZE || (cpu == avoided_ && waker == waker_)) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) {
      failed_ = true;
      return;
    }
    CPU_CLR(cpu, &set);
    if (CPU_COUNT(&set) == 0) return;
    if (tid_ == 0) {
      mask_ = set;
      pending_ = true;
    } else if (::sched_setaffinity(tid_, sizeof set, &set) != 0) {
      failed_ = true;
      return;
    }
    avoided_ = cpu;
    waker_ = waker;
  }

 private:
  pid_t pid_ = 0, tid_ = 0, waker_ = 0;
  bool failed_ = false, pending_ = false;
  int avoided_ = -1;
  cpu_set_t mask_{};
};

// Helper threads kept for the slices of one task at a time: starting
// threads anew costs more than a small task does. A task started while one
// runs (by another thread, or inside a slice), or in a forked process,
// starts threads of its own. Never destroyed: a task may run while the
// program's statics go.
class TSlicePool {
 public:
  static TSlicePool& Get() {
    static TSlicePool* pool = new TSlicePool;
    return *pool;
  }
  // Runs job on this thread and on those of up to helpers threads that
  // come to it before it ends here: job returns once no work is left to
  // take. False, nothing run, when the pool is taken.
  bool TryRun(size_t helpers, const std::function<void()>& job) {
    if (::getpid() != owner_ || busy_.exchange(true)) return false;
    struct TTaken {
      std::atomic<bool>& busy;
      ~TTaken() { busy = false; }
    } taken{busy_};
    helpers = Started(helpers);
    if (helpers == 0) return false;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      job_ = &job;
      wanted_ = helpers;
      open_ = true;
      ++generation_;
      for (size_t i = 0; i < helpers; ++i) away_[i].BeforeWake();
    }
    wake_.notify_all();
    job();
    // A helper that comes later finds nothing left: it is not waited for.
    std::unique_lock<std::mutex> hold(mutex_);
    open_ = false;
    done_.wait(hold, [this] { return running_ == 0; });
    job_ = nullptr;
    return true;
  }

 private:
  TSlicePool() : owner_(::getpid()) {}

  // The helpers there are, up to wanted, started as needed.
  size_t Started(size_t wanted) {
    wanted = std::min(wanted, MostHelpers);
    while (threads_ < wanted) {
      try {
        std::thread([this, index = threads_] { Serve(index); }).detach();
        ++threads_;
      } catch (const std::system_error&) {
        break;
      }
    }
    return std::min(wanted, threads_);
  }

  void Serve(size_t index) {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> hold(mutex_);
    away_[index].Here();
    for (;;) {
      wake_.wait(hold, [&] { return generation_ != seen; });
      seen = generation_;
      if (!open_ || index >= wanted_) continue;
      ++running_;
      const std::function<void()>* job = job_;
      hold.unlock();
      (*job)();
      hold.lock();
      if (--running_ == 0) done_.notify_one();
    }
  }

  static constexpr size_t MostHelpers = MostThreads - 1;
  const pid_t owner_;
  std::atomic<bool> busy_{false};  // a task runs
  TWakeAway away_[MostHelpers];
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  size_t threads_ = 0;
  const std::function<void()>* job_ = nullptr;
  size_t wanted_ = 0, running_ = 0;
  uint64_t generation_ = 0;
  bool open_ = false;
};

}  // namespace

void ParallelSlices(size_t count, size_t minSlice, const std::function<void(size_t, size_t)>& work) {
  if (count == 0) return;
  const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
  const size_t threads = std::min({cores, MostThreads, std::max<size_t>(1, count / std::max<size_t>(1, minSlice))});
  if (threads <= 1) {
    work(0, count);
    return;
  }
  // Small slices taken in turn even out a core that another program holds.
  const size_t slice = std::max<size_t>(1, count / (threads * 4));
  std::atomic<size_t> next{0};
  std::exception_ptr failed;
  std::mutex failedMutex;
  const std::function<void()> run = [&] {
    for (;;) {
      const size_t begin = next.fetch_add(slice);
      if (begin >= count) return;
      try {
        work(begin, std::min(count, begin + slice));
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failedMutex);
        if (!failed) failed = std::current_exception();
      }
    }
  };
  if (!TSlicePool::Get().TryRun(threads - 1, run)) {
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (size_t i = 1; i < threads; ++i) {
      try {
        helpers.emplace_back(run);
      } catch (const std::system_error&) {
        break;  // no thread to be had: the others and this one do it all
      }
    }
    run();
    for (std::thread& helper : helpers) helper.join();
  }
  if (failed) std::rethrow_exception(failed);
}

namespace {

// Threads kept for work left to run beside the window's thread: a task
// goes to one that waits, or to a new one when none does. Never destroyed,
// as a task may still end after the program's statics are gone; the
// program waits for the tasks when it ends.
class TBackground {
 public:
  static TBackground& Get() {
    static TBackground* background = [] {
      std::atexit(WaitReleased);
      return new TBackground;
    }();
    return *background;
  }

  void Post(std::function<void()> task) {
    std::unique_lock<std::mutex> hold(mutex_);
    queue_.push_back(std::move(task));
    ++pending_;
    if (queue_.size() > waiting_) {
      try {
        std::thread([this] { Serve(); }).detach();
      } catch (const std::system_error&) {
        // No thread to be had: a waiting one takes it, or this one does.
        if (waiting_ == 0) {
          std::function<void()> now = std::move(queue_.back());
          queue_.pop_back();
          hold.unlock();
          Run(now);
          return;
        }
      }
    }
    for (TWakeAway& away : away_) away.BeforeWake();
    wake_.notify_one();
  }

  void Wait() {
    std::unique_lock<std::mutex> hold(mutex_);
    done_.wait(hold, [this] { return pending_ == 0; });
  }

 private:
  void Serve() {
    std::unique_lock<std::mutex> hold(mutex_);
    away_.emplace_back().Here();
    for (;;) {
      ++waiting_;
      wake_.wait(hold, [this] { return !queue_.empty(); });
      --waiting_;
      std::function<void()> task = std::move(queue_.front());
      queue_.pop_front();
      hold.unlock();
      Run(task);
      hold.lock();
    }
  }

  void Run(std::function<void()>& task) {
    task();
    task = nullptr;  // what it held goes before it counts as run
    const std::lock_guard<std::mutex> hold(mutex_);
    if (--pending_ == 0) done_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::function<void()>> queue_;
  std::deque<TWakeAway> away_;  // one for each thread, kept in place
  size_t waiting_ = 0, pending_ = 0;
};

}  // namespace

void RunInBackground(std::function<void()> task) { TBackground::Get().Post(std::move(task)); }

void ReleaseLater(std::function<void()> release) { RunInBackground(std::move(release)); }

void WaitReleased() { TBackground::Get().Wait(); }

}  // namespace drovel
