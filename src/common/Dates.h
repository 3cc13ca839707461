#pragma once
// Dates as text: the stored form "dd mmm yyyy" (English short month names,
// whatever the locale) and a lenient reader that knows the month names of
// nine tables in several languages. A null QDate is "no date".
#include <QDate>
#include <string>

namespace drovel {

// Empty for no date.
std::string StrFromDate(const QDate& date);
// Never raises; what cannot be read gives no date, or today for a text
// without any usable month or year.
QDate StrToDateMultiLang(const std::string& text);
QDate DateFromDecimalYear(double decimalYear);
// The date as a decimal year, as the program counts today (whole months).
double DateDecimalYear(const QDate& date);
// 1-based position of the first of ". / - : ," and blank; 0 when none.
int StrDateSeparatorPos(const std::string& text);

}  // namespace drovel
