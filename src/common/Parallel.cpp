#include "common/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace drovel {

void ParallelSlices(size_t count, size_t minSlice, const std::function<void(size_t, size_t)>& work) {
  if (count == 0) return;
  constexpr size_t MostThreads = 8;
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
  auto run = [&] {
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
  if (failed) std::rethrow_exception(failed);
}

namespace {

// The releases still running; never destroyed, as a thread may still end
// after the program's statics are gone.
struct TReleases {
  std::mutex Mutex;
  std::condition_variable Done;
  int Pending = 0;
};
TReleases& Releases() {
  static TReleases* releases = [] {
    std::atexit(WaitReleased);
    return new TReleases;
  }();
  return *releases;
}

}  // namespace

void ReleaseLater(std::function<void()> release) {
  TReleases& releases = Releases();
  {
    const std::lock_guard<std::mutex> hold(releases.Mutex);
    ++releases.Pending;
  }
  auto run = [release = std::move(release), &releases]() mutable {
    release();
    release = nullptr;
    const std::lock_guard<std::mutex> hold(releases.Mutex);
    if (--releases.Pending == 0) releases.Done.notify_all();
  };
  try {
    std::thread(std::move(run)).detach();
  } catch (const std::system_error&) {
    run();
  }
}

void WaitReleased() {
  TReleases& releases = Releases();
  std::unique_lock<std::mutex> hold(releases.Mutex);
  releases.Done.wait(hold, [&] { return releases.Pending == 0; });
}

}  // namespace drovel
