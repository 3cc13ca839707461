#include "common/Clock.h"

#include <mutex>

namespace drovel {

namespace {
std::mutex ClockMutex;
std::optional<QDateTime> FixedNow;
}  // namespace

QDateTime DateNow() {
  std::lock_guard<std::mutex> lock(ClockMutex);
  return FixedNow ? *FixedNow : QDateTime::currentDateTime();
}

QDate DateToday() { return DateNow().date(); }

void DateSetClockForTests(std::optional<QDateTime> now) {
  std::lock_guard<std::mutex> lock(ClockMutex);
  FixedNow = std::move(now);
}

}  // namespace drovel
