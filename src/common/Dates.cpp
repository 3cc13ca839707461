#include "common/Dates.h"

#include <cmath>
#include <utility>
#include <vector>

#include "common/Clock.h"
#include "common/LineCodec.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

const char* const ShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Each table: the column width, then the twelve names, January first.
const char* const MonthTables[] = {
    "4 jan feb mar apr may jun jul aug sep oct nov dec",
    "6 janv. f\xE9vr. mars  avr.  mai   juin  juil. ao\xFBt  sept. oct.  nov.  d\xE9\x63.  ",
    "7 genn.  febbr. mar.   apr.   magg.  giugno lugio  ag.    sett.  ott.   nov.   dic.   ",
    "5 jan. feb  mrz  apr  kann jun  jul  aug  sept okt  nov. dez  ",
    "4 jan feb mrt apr mei jun jul aug sep okt nov dec",
    "4 Jan Feb Mrz Apr Mag Jun Jul Aug Sept Okt Nov Dez",
    "8 Janeiro Fevereiro Mar\xE7o Abril Pode Junho Julho Agosto Setembro Outubro Novembro Dezembro",
    "4 Jan Fev Mar Abr Pod Jun Jul Ago Set Out Nov Dez",
    "8 ianv.   fevr.     mart  apr.    mai     iiun'   iiul'   avg.    sent.   okt.    noiabr. dek.    ",
};

// Month words the tables miss: German and Portuguese May, Italian July.
const struct {
  const char* word;
  int month;
} ExtraMonthWords[] = {{"mai", 5}, {"maio", 5}, {"luglio", 7}};

// The month (1..12) whose name holds position pos of the table text, counting
// the names as the runs of non-blanks after the width digit.
int MonthAt(const std::string& table, size_t pos) {
  int month = 0;
  bool inName = false;
  for (size_t i = 2; i < table.size() && i <= pos; ++i) {
    bool blank = table[i] == ' ';
    if (!blank && !inName) ++month;
    inName = !blank;
  }
  return month >= 1 && month <= 12 ? month : 0;
}

// The month tables in lower case, also with their dots blanked, and the
// names each holds whole (dots dropped) with their months; made once, as a
// date is read per line of an import.
struct TMonthTable {
  std::string Text, Undotted;
  std::vector<std::pair<std::string, int>> Names;
};

const std::vector<TMonthTable>& LowerMonthTables() {
  static const std::vector<TMonthTable> tables = [] {
    std::vector<TMonthTable> out;
    for (const char* tableText : MonthTables) {
      TMonthTable t;
      t.Text = StrLowerCase(tableText);
      t.Undotted = t.Text;
      for (char& c : t.Undotted) {
        if (c == '.') c = ' ';
      }
      int month = 0;
      size_t i = 2;
      while (i < t.Text.size()) {
        size_t end = t.Text.find(' ', i);
        if (end == std::string::npos) end = t.Text.size();
        if (end > i) {
          ++month;
          std::string name = t.Text.substr(i, end - i);
          std::erase(name, '.');
          if (month <= 12) t.Names.emplace_back(std::move(name), month);
        }
        i = end + 1;
      }
      out.push_back(std::move(t));
    }
    return out;
  }();
  return tables;
}

int MonthInTable(const std::string& monthPart, const TMonthTable& table) {
  size_t pos = table.Text.find(monthPart);
  const std::string* text = &table.Text;
  if (pos == std::string::npos) {
    text = &table.Undotted;
    pos = text->find(monthPart);
  }
  if (pos == std::string::npos || pos == 0) return 0;
  return MonthAt(*text, pos);
}

// A name that a table holds whole (its dots aside); else 0.
int MonthOfWholeName(const std::string& monthPart) {
  for (const TMonthTable& table : LowerMonthTables()) {
    for (const auto& [name, month] : table.Names) {
      if (name == monthPart) return month;
    }
  }
  for (const auto& extra : ExtraMonthWords) {
    if (monthPart == extra.word) return extra.month;
  }
  return 0;
}

int MonthOfName(const std::string& monthPart) {
  if (monthPart.empty()) return 0;
  // Whole names first: a short name must not be taken for the inside of a
  // longer one ("ag", August, inside "magg", May).
  if (int m = MonthOfWholeName(monthPart)) return m;
  for (const TMonthTable& table : LowerMonthTables()) {
    if (int m = MonthInTable(monthPart, table)) return m;
  }
  for (const auto& extra : ExtraMonthWords) {
    if (std::string(extra.word).find(monthPart) != std::string::npos) return extra.month;
  }
  return 0;
}

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Cut(const std::string& s) { return s.substr(0, 999); }

QDate DateOf(int year, int month, int day) {
  if (year >= 2220 || year <= 1880) return QDate();
  if (day <= 0) return year >= 1821 && year <= 2119 ? QDate(year, 1, 1) : QDate();
  QDate d(year, month, day);
  return d.isValid() ? d : QDate();
}

}  // namespace

std::string StrFromDate(const QDate& date) {
  if (!date.isValid()) return std::string();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d %s %04d", date.day(), ShortMonths[date.month() - 1], date.year());
  return buf;
}

int StrDateSeparatorPos(const std::string& text) {
  size_t p = text.find_first_of("./-:, ");
  return p == std::string::npos ? 0 : int(p) + 1;
}

QDate StrToDateMultiLang(const std::string& text) {
  try {
    const std::string t = StrTrim(StrDecodeLine(text));
    std::string dayPart, rest, monthPart, yearPart;
    int sep = StrDateSeparatorPos(t);
    if (sep > 0) {
      dayPart = Cut(t.substr(0, size_t(sep) - 1));
      rest = Cut(StrTrim(t.substr(size_t(sep))));
      int sep2 = StrDateSeparatorPos(rest);
      if (sep2 > 0) {
        yearPart = Cut(StrTrim(rest.substr(size_t(sep2))));
        monthPart = StrTrim(StrLowerCase(rest.substr(0, size_t(sep2) - 1)));
      } else {
        yearPart = monthPart = rest;
      }
    } else {
      yearPart = monthPart = Cut(t);
    }

    // A first part of four digits starts a year-month-day date.
    if (dayPart.size() == 4 && AllDigits(dayPart)) {
      int year = StrToIntClamped(dayPart);
      int month = AllDigits(monthPart) ? StrToIntClamped(monthPart) : MonthOfName(StrLowerCase(monthPart));
      if (month < 1 || month > 12) return DateOf(year, 7, 1);
      int day = StrDateSeparatorPos(rest) > 0 ? StrToIntClamped(yearPart) : 1;
      return DateOf(year, month, day);
    }

    // A year that is not a number is no year: "soon" is no date, and
    // neither is "15 Mar" ("15 Mar 2000" it was once).
    if (!yearPart.empty() && !AllDigits(yearPart)) return QDate();
    int day = StrToIntClamped(dayPart);
    int month = MonthOfName(monthPart);
    if (month == 0 && !yearPart.empty()) {
      int year = StrToIntClamped(StrYearFourDigits(yearPart));
      if (year >= 1900 && year <= 2200) {
        month = 7;
        day = 1;
      }
    }
    int year;
    if (month != 0) {
      year = StrToIntClamped(StrYearFourDigits(yearPart));
    } else {
      QDate today = DateToday();
      year = today.year();
      month = today.month();
      day = today.day();
    }
    return DateOf(year, month, day);
  } catch (...) {
    return QDate();
  }
}

double DateDecimalYear(const QDate& date) {
  return date.year() + (date.month() == 1 ? 0.01 / 12 : (date.month() - 1) / 12.0);
}

QDate DateFromDecimalYear(double decimalYear) {
  if (decimalYear < 0 || !std::isfinite(decimalYear)) {
    UtilProcessMessages(false);
    return DateToday();
  }
  if (decimalYear > 9999) return QDate();
  int year = int(std::trunc(decimalYear));
  int d = int(std::trunc((decimalYear - year) * 365));
  int month = d / 31 + 1;
  int day = IntMin(d % 31 + 1, 28);
  QDate date(year, month, day);
  if (date.isValid()) return date;
  return QDate(year, 1, 1);
}

}  // namespace drovel
