#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/Parallel.h"

namespace drovel {
namespace {

TEST(ParallelSlices, EveryItemIsWorkedOnceAndAFailureComesBack) {
  for (size_t count : {size_t(0), size_t(1), size_t(7), size_t(1000), size_t(4099)}) {
    std::vector<std::atomic<int>> seen(count);
    ParallelSlices(count, 16, [&](size_t begin, size_t end) {
      for (size_t k = begin; k < end; ++k) ++seen[k];
    });
    for (size_t k = 0; k < count; ++k) ASSERT_EQ(seen[k].load(), 1) << "item " << k << " of " << count;
  }
  EXPECT_THROW(ParallelSlices(1000, 16,
                              [](size_t begin, size_t) {
                                if (begin == 0) throw std::runtime_error("slice failed");
                              }),
               std::runtime_error);
}

// The helpers are kept from one task to the next; a task started inside a
// slice, or by another thread while one runs, starts helpers of its own.
// Each item is still worked once, and nothing waits on itself.
TEST(ParallelSlices, TasksInsideSlicesAndFromOtherThreadsEachRunWhole) {
  auto task = [](size_t count) {
    std::vector<std::atomic<int>> seen(count);
    ParallelSlices(count, 8, [&](size_t begin, size_t end) {
      for (size_t k = begin; k < end; ++k) ++seen[k];
    });
    for (size_t k = 0; k < count; ++k) {
      if (seen[k].load() != 1) return false;
    }
    return true;
  };
  std::atomic<int> inner{0};
  ParallelSlices(64, 8, [&](size_t, size_t) { inner += task(300) ? 1 : 0; });
  EXPECT_GT(inner.load(), 0);
  std::atomic<int> whole{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 50; ++round) whole += task(500) ? 1 : 0;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(whole.load(), 200);
}

TEST(ReleaseLater, WaitingReturnsOnceEveryReleaseHasRun) {
  std::atomic<int> released{0};
  for (int k = 0; k < 4; ++k) {
    ReleaseLater([&released] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++released;
    });
  }
  WaitReleased();
  EXPECT_EQ(released.load(), 4);
  WaitReleased();  // nothing pending: returns at once
}

// A task posted while the others run, or from a task, runs too, and before
// the wait returns.
TEST(RunInBackground, TasksPostedMeanwhileRunBeforeTheWaitReturns) {
  std::atomic<int> ran{0};
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 6; ++k) {
      RunInBackground([&ran] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        RunInBackground([&ran] { ++ran; });
        ++ran;
      });
    }
    WaitReleased();
    EXPECT_EQ(ran.load(), 12 * (round + 1));
  }
}

}  // namespace
}  // namespace drovel
