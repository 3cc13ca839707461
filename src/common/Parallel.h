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

// Runs release on a thread of its own, for letting go of what the user
// need not wait for (large structures, the blocks of a removed file); it
// must touch nothing else. WaitReleased returns once every release has run;
// the program waits for them when it ends.
void ReleaseLater(std::function<void()> release);
void WaitReleased();

}  // namespace drovel
