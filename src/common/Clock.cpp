#include "common/Clock.h"

#include <chrono>
#include <mutex>

namespace drovel {

namespace {
std::mutex ClockMutex;
std::optional<QDateTime> FixedNow;
// Reading the local time looks at the time zone each time: the date is
// read again when a second has passed.
QDate Today;
std::chrono::steady_clock::time_point TodayReadAt;
}  // namespace

QDateTime DateNow() {
  std::lock_guard<std::mutex> lock(ClockMutex);
  return FixedNow ? *FixedNow : QDateTime::currentDateTime();
}

QDate DateToday() {
  std::lock_guard<std::mutex> lock(ClockMutex);
  if (FixedNow) return FixedNow->date();
  const auto now = std::chrono::steady_clock::now();
  if (!Today.isValid() || now - TodayReadAt >= std::chrono::seconds(1)) {
    Today = QDate::currentDate();
    TodayReadAt = now;
  }
  return Today;
}

void DateSetClockForTests(std::optional<QDateTime> now) {
  std::lock_guard<std::mutex> lock(ClockMutex);
  FixedNow = std::move(now);
}

}  // namespace drovel
