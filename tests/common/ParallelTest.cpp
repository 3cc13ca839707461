#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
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

// Kept threads are woken away from their waker's CPU, on the CPUs the
// waker may use: a thread held to some CPUs has its helpers kept to them,
// one held to a single CPU still has its work done, and a thread free to
// use every CPU frees the helpers again.
TEST(ParallelSlices, HelpersKeepToTheCpusTheirWakerMayUse) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &all)) cpus.push_back(c);
  }
  if (cpus.size() < 3) GTEST_SKIP() << "fewer than three CPUs";
  // The kept threads start here, free to use every CPU.
  ParallelSlices(4000, 8, [](size_t, size_t) {});
  RunInBackground([] {});
  WaitReleased();
  auto heldTo = [&](std::vector<int> allowed) {
    std::set<int> used;
    std::thread([&] {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (int c : allowed) CPU_SET(c, &set);
      ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
      std::mutex mutex;
      const std::thread::id caller = std::this_thread::get_id();
      for (int round = 0; round < 4; ++round) {
        std::vector<std::atomic<int>> seen(4000);
        ParallelSlices(seen.size(), 8, [&](size_t begin, size_t end) {
          for (size_t k = begin; k < end; ++k) ++seen[k];
          // Long enough for the system to spread the helpers.
          const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
          while (std::chrono::steady_clock::now() < until) {
          }
          if (std::this_thread::get_id() == caller) return;
          const std::lock_guard<std::mutex> hold(mutex);
          used.insert(sched_getcpu());
        });
        for (const std::atomic<int>& n : seen) ASSERT_EQ(n.load(), 1);
        std::atomic<bool> ran{false};
        RunInBackground([&] {
          const std::lock_guard<std::mutex> hold(mutex);
          used.insert(sched_getcpu());
          ran = true;
        });
        WaitReleased();
        ASSERT_TRUE(ran.load());
      }
    }).join();
    return used;
  };
  for (int cpu : heldTo({cpus[0], cpus[1]})) EXPECT_TRUE(cpu == cpus[0] || cpu == cpus[1]) << "on CPU " << cpu;
  heldTo({cpus[2]});
  std::set<int> everywhere;
  for (int round = 0; round < 50 && everywhere.size() < 3; ++round) {
    std::mutex mutex;
    ParallelSlices(4000, 8, [&](size_t, size_t) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
      while (std::chrono::steady_clock::now() < until) {
      }
      const std::lock_guard<std::mutex> hold(mutex);
      everywhere.insert(sched_getcpu());
    });
  }
  EXPECT_GE(everywhere.size(), 3u) << "the helpers stayed held to the CPUs of an earlier waker";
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
