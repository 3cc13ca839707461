#pragma once
// Work split over the processor's cores for a moment, for a task whose
// slices touch nothing the others do, and work left to a thread of its own.

#include <cstddef>
#include <functional>

namespace drovel {

// Runs work(begin, end) over slices that cover [0, count) once, on up to one
// thread per core (this one among them), and returns when every slice is
// done. Fewer than minSlice items per thread run on this thread alone. An
// exception of a slice is thrown again here, once all have ended.
void ParallelSlices(size_t count, size_t minSlice, const std::function<void(size_t, size_t)>& work);

// Runs task on a thread beside this one (threads are kept for it, so that
// none is started while the user waits), for work whose result is taken
// later or not at all: reading ahead, letting go of large structures and
// of the blocks of a removed file. A task touches nothing another thread
// changes meanwhile. WaitReleased returns once every task has run; the
// program waits for them when it ends.
void RunInBackground(std::function<void()> task);
void ReleaseLater(std::function<void()> release);
void WaitReleased();

}  // namespace drovel
