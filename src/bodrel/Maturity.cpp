/*
 * Turns a wine's vintage, best year, Hold Until and Drink By into seven boundaries in decimal
 * years, then reads phases, colours, an index and year texts off them. The record functions build
 * a TMaturityInput with InputOf, pass it to MaturityBoundaries and put one question to the
 * resulting model. No model is kept between calls. The index, the colour and the estimated year
 * also depend on the shared DecimalYear.
 */
#include "bodrel/Maturity.h"

#include "bodrel/BodrelFields.h"
#include "common/Dates.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "bodrel/RecordHelpers.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// Text whose integer reading is 0, zero itself included, does not count as a year.
bool IsPlainYear(const std::string& text) { return StrToIntClamped(text) != 0; }

// Not a number: its integer value is 0 and it is not written as a zero.
bool IsDateText(const std::string& text) { return !IsPlainYear(text) && text != "0" && text != "00"; }

TMaturityInput InputOf(const std::string& file, const TBodrel& record) {
  TMaturityInput in;
  // Year 0 stands for a value that is not set. ListForm stays false here, so Drink By gets the
  // wider limit in MaturityBoundaries.
  in.Vintage = IOBodrelByteToYear(record.Wine.Vintage);
  in.Best = IOBodrelByteToYear(record.Wine.Best);
  in.HasVintage = in.Vintage != 0;
  in.HasBest = in.Best != 0;
  in.HoldUntil = IOBodrelGetField(file, record, fid::HoldUntil);
  in.DrinkBy = IOBodrelGetField(file, record, fid::DrinkBy);
  return in;
}

// The fraction of the way from a to b that t has come; 0 for an empty span.
double Along(double t, double a, double b) { return b > a ? (t - a) / (b - a) : 0; }

}  // namespace

double MaturityDecimalYearOf(const std::string& dateText) {
  const QDate date = StrToDateMultiLang(dateText);
  // An invalid date counts as 0 days, which gives 1900 and, after the century step below, 2000. 1
  // Jun 2009 is day 39965, about 2009.42.
  const double days = date.isValid() ? double(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay()) : 0;
  double year = days / 365.25 + 1900;
  if (year < 2000) year += 100;
  return year;
}

TMaturityModel MaturityBoundaries(const TMaturityInput& in) {
  TMaturityModel m;
  double* b = m.B;
  double v = 0, p = 0, s = 0;
  if (in.HasVintage) {
    v = in.Vintage;
    p = (!in.HasBest || in.Best == in.Vintage) ? v + 0.9 : in.Best + 0.5;
    s = p - v;
  }
  // Vintage 2000 and best 2010 give p = 2010.5, s = 10.5 and t = 3.5, so b runs 2000, 2003.5,
  // 2007, 2010.5, 2014, 2017.5, 2021.
  const double t = s / 3;
  b[0] = v;
  b[1] = v + t;
  b[2] = p - t;
  b[3] = p;
  b[4] = p + t;
  b[6] = v + 2 * s;
  b[5] = b[6] - t;
  m.Valid = in.HasVintage && in.HasBest;

  if (!in.HoldUntil.empty() && StrToIntClamped(in.HoldUntil) > v + 1.5) {
    m.Valid = true;
    std::string text = in.HoldUntil;
    if (!IsDateText(text)) text = "1 Jun " + (in.ListForm ? text : StrYearFourDigits(text));
    const double date = MaturityDecimalYearOf(text);
    // A date outside b[1]..p is ignored; b[2] is then still v + 2t and the midpoint below gives
    // b[1] its old value. For the 2000/2010 wine, Hold Until 2009 moves b[2] to about 2009.4 and
    // b[1] to 2004.7.
    if (date > b[1] && date < p) b[2] = date;
    b[1] = (b[2] + v) / 2;
  }

  if (!in.DrinkBy.empty()) {
    m.Valid = true;
    std::string text = in.DrinkBy;
    if (IsPlainYear(text)) {
      text = "1 Jun " + StrYearFourDigits(text);
      if (in.ListForm) {
        m.DrinkByRewritten = true;
        m.DrinkBy = text;
      }
    }
    const double date = MaturityDecimalYearOf(text);
    const double end = in.ListForm ? b[6] : b[6] + 5;
    if (date > p && date < end) b[4] = date;
    // Needs the b[2] that Hold Until may have moved. For the 2000/2010 wine, Drink By 2016 gives
    // b[4] of about 2016.4, d = 7, b[5] = 2019.9 and b[6] = 2023.4.
    const double d = b[2] - v;
    b[5] = b[4] + d / 2;
    b[6] = b[4] + d;
  }

  // Takes effect when the best year lies before the vintage: s is then negative and the boundaries
  // run backwards.
  if (b[4] > b[5]) b[4] = b[5];
  return m;
}

double MaturityBoundary(const TMaturityModel& m, int k) {
  // Without a valid model every k yields the vintage boundary; otherwise k is clamped to 0..6.
  if (!m.Valid || k <= 0) return m.B[0];
  return m.B[k > 5 ? 6 : k];
}

double MaturityIndex(const TMaturityModel& m, const TMaturityInput& in, int8_t vintageByte, int8_t bestByte,
                     double today) {
  if (!in.HasVintage || !in.HasBest || bestByte < vintageByte) return 0;
  const double* b = m.B;
  const double t = today;
  if (t < b[1]) return 1 + Along(t, b[0], b[1]);
  if (t < b[2]) return 2 + Along(t, b[1], b[2]);
  // b[3] is no break here: in the 2000/2010 example 2012.25 gives 3 + 5.25 / 7 = 3.75.
  if (t < b[4]) return 3 + Along(t, b[2], b[4]);
  if (t < b[5]) return 5 + Along(t, b[4], b[5]);
  const double index = 6 + Along(t, b[5], b[6]);
  if (index < 1) return 0;
  // The last slope runs on past b[6] until the cap; in the example it reaches 10 at 2031.5.
  return index > 10 ? 10 : index;
}

// Tests from the latest phase back. The comparisons are strict, so a day exactly on a boundary
// still belongs to the earlier phase, while MaturityIndex already counts it to the later one.
char MaturityLetter(const TMaturityModel& m, const TMaturityInput& in, double today) {
  if (!in.HasVintage || !in.HasBest) return 'W';
  const double* b = m.B;
  if (today > b[5]) return 'A';
  if (today > b[4]) return 'M';
  if (today > b[2]) return 'D';
  if (today > b[1]) return 'I';
  return 'Y';
}

uint32_t MaturityColorOfLetter(char letter) {
  switch (letter) {
    case 'Y': return MaturityYoungColor;
    case 'I': return MaturityImprovingColor;
    case 'D': return MaturityDrinkNowColor;
    case 'M': return MaturityMatureColor;
    case 'A': return MaturityAgedColor;
    default: return MaturityUnknownColor;
  }
}

// The colour is the key to the word, so the phase colours must stay distinct; equal ones would
// clash as case labels.
std::string MaturityWordOfColor(uint32_t color) {
  switch (color) {
    case MaturityAgedColor: return "Aged";
    case MaturityYoungColor: return "Young";
    case MaturityDrinkNowColor: return "Drink Now";
    case MaturityMatureColor: return "Mature";
    case MaturityImprovingColor: return "Improving";
    default: return std::string();
  }
}

std::string MaturityWordOfLetter(const std::string& letter) {
  return letter.size() == 1 ? MaturityWordOfColor(MaturityColorOfLetter(letter[0])) : std::string();
}

double IOBodrelMaturityDate(const std::string& file, const TBodrel& record, int k) {
  return MaturityBoundary(MaturityBoundaries(InputOf(file, record)), k);
}

double IOBodrelMaturityIndex(const std::string& file, const TBodrel& record) {
  const TMaturityInput in = InputOf(file, record);
  return MaturityIndex(MaturityBoundaries(in), in, record.Wine.Vintage, record.Wine.Best, DecimalYear);
}

uint32_t IOBodrelMaturityColor(const std::string& file, const TBodrel& record) {
  const TMaturityInput in = InputOf(file, record);
  return MaturityColorOfLetter(MaturityLetter(MaturityBoundaries(in), in, DecimalYear));
}

std::string IOBodrelEstimateYearText(const TBodrel& record, int k) {
  const TMaturityInput in = InputOf(std::string(), record);
  if (!in.HasVintage || !in.HasBest) return std::string();
  double year = MaturityBoundary(MaturityBoundaries(in), k);
  // Boundary 1 is moved up to today when it has already passed.
  if (k == 1 && year < DecimalYear) year = DecimalYear;
  const std::string text = StrFromDate(DateFromDecimalYear(year));
  // Relies on StrFromDate writing the year as the last four characters.
  return text.size() >= 4 ? text.substr(text.size() - 4) : text;
}

}  // namespace drovel
