#pragma once
// The program's notion of now. Tests fix it so that dates, maturity and
// estimates do not depend on the day they run.
#include <QDateTime>
#include <optional>

namespace drovel {

QDateTime DateNow();
QDate DateToday();
// The local time of day of DateNow, for the run log's lines.
QTime DateTimeOfDay();
// An empty value returns to the system clock.
void DateSetClockForTests(std::optional<QDateTime> now);

}  // namespace drovel
