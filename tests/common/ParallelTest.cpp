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

}  // namespace
}  // namespace drovel
