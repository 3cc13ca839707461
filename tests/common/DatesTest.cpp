/*
 * Checks how dates are written in the stored day, month and year form, read back from text in
 * several languages and layouts, and derived from decimal years. The clock is fixed at 5 March
 * 2026, because empty text and a negative decimal year both come out as today. An invalid QDate
 * stands for text or numbers that give no date, and it is written as an empty text. Accented month
 * names are given as single bytes, such as \xE9, not as UTF-8.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "common/Clock.h"
#include "common/Dates.h"

namespace drovel {
namespace {

// Sets the clock before each test and clears the setting afterwards, so that the fixed day does
// not reach tests outside this fixture.
class Dates : public ::testing::Test {
 protected:
  void SetUp() override { DateSetClockForTests(QDateTime(QDate(2026, 3, 5), QTime(10, 0))); }
  void TearDown() override { DateSetClockForTests(std::nullopt); }
};

TEST_F(Dates, StoredFormRoundTrip) {
  // With a French default locale, a month name taken from the locale would not be "Dec"; the
  // stored form must stay the same wherever the program runs.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  EXPECT_EQ(StrFromDate(QDate(2026, 12, 15)), "15 Dec 2026");
  EXPECT_EQ(StrFromDate(QDate(2019, 7, 1)), "01 Jul 2019");
  EXPECT_EQ(StrFromDate(QDate()), "");
  // A step of 17 days is shorter than any month, so all twelve month names are written and read
  // back, on varying days.
  for (QDate d = QDate(2023, 1, 1); d.year() == 2023; d = d.addDays(17)) {
    EXPECT_EQ(StrToDateMultiLang(StrFromDate(d)), d) << StrFromDate(d);
  }
}

// Names match in either case, and with or without the final dot only as listed here. The literal
// for "d\xE9" "c." is split because the c is a hexadecimal digit and would otherwise be taken into
// the escape.
TEST_F(Dates, MonthNamesOfEveryTable) {
  struct Case {
    const char* name;
    int month;
  } cases[] = {
      {"jan", 1},     {"FEB", 2},      {"janv.", 1},   {"f\xE9vr.", 2},  {"ao\xFBt", 8},     {"d\xE9" "c.", 12},
      {"genn.", 1},   {"magg.", 5},    {"giugno", 6},  {"lugio", 7},     {"ag.", 8},         {"dic.", 12},
      {"mrz", 3},     {"kann", 5},     {"okt", 10},    {"dez", 12},      {"mrt", 3},         {"mei", 5},
      {"Mag", 5},     {"Sept", 9},     {"Janeiro", 1}, {"Mar\xE7o", 3},  {"Pode", 5},        {"Junho", 6},
      {"Setembro", 9}, {"Fev", 2},     {"Abr", 4},     {"Pod", 5},       {"Ago", 8},         {"Out", 10},
      {"ianv.", 1},   {"mart", 3},     {"iiun'", 6},   {"iiul'", 7},     {"avg.", 8},        {"noiabr.", 11},
      {"dek.", 12},
      // Words the tables miss.
      {"mai", 5},     {"Maio", 5},     {"luglio", 7},
  };
  for (const Case& c : cases) {
    std::string text = std::string("15 ") + c.name + " 2010";
    EXPECT_EQ(StrToDateMultiLang(text), QDate(2010, c.month, 15)) << text;
  }
}

// A good year with an unusable month gives 1 July of that year, while a day the month does not
// have, such as 31 Feb, gives no date. Years from 1881 to 2219 are accepted at the edges tested,
// and two digits are expanded: 10 to 2010, 60 to 1960. Day 0 drops the month as well and gives 1
// January.
TEST_F(Dates, ReadingRules) {
  struct Case {
    std::string text;
    QDate date;
  } cases[] = {
      {"25/12/2010", QDate(2010, 7, 1)},      // a numeric month: the first of July
      {"2010", QDate(2010, 7, 1)},
      {"", QDate(2026, 3, 5)},                // nothing usable: today
      {"15 Mar 10", QDate(2010, 3, 15)},
      {"15 Mar 60", QDate(1960, 3, 15)},
      {"31 Feb 2010", QDate()},
      {"15 Mar 1850", QDate()},
      {"15 Mar 1881", QDate(1881, 3, 15)},
      {"15 Mar 2219", QDate(2219, 3, 15)},
      {"15 Mar 2220", QDate()},
      {"0 Mar 2010", QDate(2010, 1, 1)},
      {"0 Mar 2150", QDate()},
      {"15 March 2010", QDate(2010, 7, 1)},   // full English names are not in the tables
      {"15 Junho 2010", QDate(2010, 6, 15)},
      {"  15-Mar-2010  ", QDate(2010, 3, 15)},
      {"15.mar.2010", QDate(2010, 3, 15)},
      // Year first.
      {"2010-03-15", QDate(2010, 3, 15)},
      {"2010/Mar/15", QDate(2010, 3, 15)},
      {"2010-03", QDate(2010, 3, 1)},
      {"2010-13-01", QDate(2010, 7, 1)},
      {"2010-02-30", QDate()},
      {"2010-Mar", QDate(2010, 3, 1)},
      // A year part that is not a number gives no date.
      {"soon", QDate()},
      {"15 Mar soon", QDate()},
      {"15 Mar", QDate()},
      {"Mar", QDate()},
      {"15 Mar 2010x", QDate()},
      {"n/a", QDate()},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToDateMultiLang(c.text), c.date) << c.text;
}

// The fraction is not spread over all 365 days: .5 gives 28 June, 178 days after 1 January. A
// value far out of range, 1e300, must give an invalid date and not overflow.
TEST_F(Dates, DecimalYears) {
  EXPECT_EQ(DateFromDecimalYear(2019.5), QDate(2019, 6, 28));
  EXPECT_EQ(DateFromDecimalYear(2019.0), QDate(2019, 1, 1));
  EXPECT_EQ(DateFromDecimalYear(2019.999), QDate(2019, 12, 24));
  EXPECT_EQ(DateFromDecimalYear(-1), QDate(2026, 3, 5));
  EXPECT_EQ(DateFromDecimalYear(1e300), QDate());
}

// Positions count from 1, leaving 0 free to mean that there is no separator. The first one found
// counts: in "a:b.c" it is the colon at 2.
TEST_F(Dates, SeparatorPosition) {
  EXPECT_EQ(StrDateSeparatorPos("15 Mar"), 3);
  EXPECT_EQ(StrDateSeparatorPos("2010-03 x"), 5);
  EXPECT_EQ(StrDateSeparatorPos("a:b.c"), 2);
  EXPECT_EQ(StrDateSeparatorPos("abc"), 0);
}

}  // namespace
}  // namespace drovel
