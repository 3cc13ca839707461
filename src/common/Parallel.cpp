#include "common/Parallel.h"

#include <algorithm>
#include <atomic>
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

}  // namespace drovel
