// The storage nesting depth and the busy section. Both are counts shared
// by the user-interface thread and the web thread, changed atomically; they
// tell background work when to hold back and exclude nothing themselves.
#include "bodrel/BodrelIO.h"
#include "common/Logger.h"
#include "common/Neighbours.h"

namespace drovel {

namespace {

// Lowers a count, never below 0.
void DecrementToZero(std::atomic<int>& count) {
  int value = count.load();
  while (value > 0 && !count.compare_exchange_weak(value, value - 1)) {
  }
}

}  // namespace

bool IOBodrelTraceEnter() { return TraceDepth.fetch_add(1) == 0; }

void IOBodrelTraceLeave(const std::string& text) {
  if (!text.empty()) LogTrace("< " + text);
  DecrementToZero(TraceDepth);
}

bool IOBodrelBusyEnter() { return BodrelBusyCount.fetch_add(1) == 0; }

bool IOBodrelBusyTryEnter() {
  int expected = 0;
  return BodrelBusyCount.compare_exchange_strong(expected, 1);
}

void IOBodrelBusyLeave() { DecrementToZero(BodrelBusyCount); }

bool IOBodrelIsBusy() { return BodrelBusyCount.load() > 0; }

}  // namespace drovel
