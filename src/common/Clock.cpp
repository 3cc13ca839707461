#include "common/Clock.h"

#include <chrono>
#include <cstdint>
#include <mutex>

namespace drovel {

namespace {
std::mutex ClockMutex;
std::optional<QDateTime> FixedNow;
// Reading the local time looks at the time zone each time: the date is
// read again when a second has passed.
QDate Today;
std::chrono::steady_clock::time_point TodayReadAt;
// The same for the local time's offset from UTC, which every line of the
// run log needs.
int OffsetSeconds = 0;
bool OffsetRead = false;
std::chrono::steady_clock::time_point OffsetReadAt;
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

QTime DateTimeOfDay() {
  std::lock_guard<std::mutex> lock(ClockMutex);
  if (FixedNow) return FixedNow->time();
  const auto now = std::chrono::steady_clock::now();
  if (!OffsetRead || now - OffsetReadAt >= std::chrono::seconds(1)) {
    OffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();
    OffsetRead = true;
    OffsetReadAt = now;
  }
  constexpr int64_t Day = 86400000;
  const int64_t local = QDateTime::currentMSecsSinceEpoch() + int64_t(OffsetSeconds) * 1000;
  return QTime::fromMSecsSinceStartOfDay(int((local % Day + Day) % Day));
}

void DateSetClockForTests(std::optional<QDateTime> now) {
  std::lock_guard<std::mutex> lock(ClockMutex);
  FixedNow = std::move(now);
}

}  // namespace drovel
