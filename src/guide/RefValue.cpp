/*
 * Estimates what a bottle is worth today from the guide's figure. Gaps in the vintage, best year
 * and merits are filled first, because the merit and maturity steps are built on them; then the
 * value is scaled by merit, grown through the maturity phases, clamped, inflated and rounded. The
 * record versions gather the vintage bytes and the settings' factors and pass them on. Year bytes
 * count from 2000.
 */
#include "guide/RefValue.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "bodrel/BodrelIO.h"
#include "bodrel/Maturity.h"
#include "common/Clock.h"
#include "common/Countries.h"
#include "common/Dates.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"

namespace drovel {

namespace {

constexpr double ValueCeiling = 999999;

bool Known(int yearByte) { return yearByte > YearByteNone; }

// (1 + rate) to the power t: 1 for no time, 0 when the rate takes all.
double Power(double rate, double t) {
  if (t <= 0) return 1;
  if (1 + rate <= 0) return 0;
  const double p = std::pow(1 + rate, t);
  return std::isfinite(p) ? p : 0;
}

int YearsToPeak(uint8_t typeBits) {
  switch (typeBits) {
    case TypeRed: return 8;
    case TypeWhite: return 4;
    case TypeBlush: return 3;
    case TypeSparkling: return 5;
    case TypeOther: return 6;
    default: return 4;
  }
}

// The distance from vintage to best year of the first vintage in the
// wine's map that has a best year; false when none has.
bool BestDistance(const TWinedata& wine, int& distance) {
  if (wine.VintageMapIndex <= 0) return false;
  for (int k = 0; k < wine.VintageCount; ++k) {
    const TVintageData run = RefReadVintageRun(wine.VintageMapIndex, k);
    if (Known(run.Best) && Known(run.Vintage)) {
      distance = run.Best - run.Vintage;
      return true;
    }
  }
  return false;
}

double Nearest(double x) {
  // nearbyint follows the current rounding mode, so it is set to nearest, ties to even, and the
  // caller's mode is put back.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(x);
  std::fesetround(mode);
  return r;
}

}  // namespace

double RefRoundValue(double value) {
  // Doubling gives steps of a half: 12.3 becomes 24.6, then 25, then 12.5.
  if (value <= 25) return Nearest(value * 2) / 2;
  if (value <= 100) return Nearest(value);
  return Nearest(value / 5) * 5;
}

double RefEstimateValue(const TWinedata& wine, const TVintageData& vintage, const TValuation& factors, bool force) {
  const double guideValue = wine.Value;
  if (!force && KVLAutoEnable != "E") return guideValue;
  TBodrelTrace trace;
  int v = vintage.Vintage, p = vintage.Best, mv = vintage.Merit;
  int mg = wine.GuideMerit;
  // Unknown merits end up equal, so the merit factor becomes 1: a vintage merit of 0 against a
  // guide merit of 5 counts as 5.
  if (mg > 10) mg = mv;
  if (wine.VintageCount == 0) {
    v = p = YearByteNone;
    mg = mv = 0;
  }
  if (mg == 0) mg = wine.RefRating;
  if (mv == 0) mv = mg;
  if (mg == 0) mg = mv;
  const int guideVintage = wine.GuideVintage;
  if (v == YearByteNone) v = guideVintage;
  const QDate today = DateToday();
  // A distance found in the wine's own map goes before the default for its type. A red of 2015
  // without one gets 15 + 8 = 23, so 2023.
  if (p == YearByteNone) {
    int distance = 0;
    if (BestDistance(wine, distance)) p = v + distance;
    else p = v == YearByteNone ? today.year() - 2000 : v + YearsToPeak(wine.TypeBits);
  }
  const double y = wine.RefYr + 2000;
  const double now = DateDecimalYear(today);
  const int thisYear = today.year();

  // Two merit points more at a Rating factor of 1 give 1.2 cubed, 1.728, so 20 becomes 34.56. A
  // large drop can make this negative, which the clamp below turns into 0.
  double value = guideValue * std::pow(1 + 0.1 * (mv - mg) * factors.Rating, 3);

  TMaturityInput in;
  in.HasVintage = Known(v) && v < 127;
  in.HasBest = Known(p) && p < 127;
  in.Vintage = v + 2000;
  in.Best = p + 2000;
  const TMaturityModel model = MaturityBoundaries(in);
  const double m1 = MaturityBoundary(model, 1), m2 = MaturityBoundary(model, 2), m4 = MaturityBoundary(model, 4),
               m5 = MaturityBoundary(model, 5), m6 = MaturityBoundary(model, 6);
  // A vintage older than the guide's adds years at the young rate: guide vintage 2018 with 2015
  // asked for gives 3.
  const double years = guideVintage - v;
  if (guideVintage != v || y + 1 < now) {
    if (now > m1) {
      value *= Power(factors.Young, (m1 - y) + years);
      if (now > m2) {
        value *= Power(factors.Improving, m2 - m1);
        if (now > m4 && Known(v) && Known(p)) {
          if (now > m5) {
            if (y <= m6) value *= Power(factors.Mature, m5 - std::min(m4, y));
            if (m5 > 1) value *= Power(factors.Aged, now - std::min(m5, y));
          } else if (y <= m5) {
            value *= Power(factors.Mature, thisYear - std::min(m4, y));
          }
        }
      } else if (y <= m2) {
        value *= Power(factors.Improving, now - std::max(m1, y));
      }
    } else if (y <= m1) {
      value *= Power(factors.Young, (now - y) + years);
    }
  }
  value = std::clamp(value, 0.0, ValueCeiling);
  if (y + 1 < now) {
    // Half a year is taken off: a 2020 valuation seen at 2024.5 has 4 years of inflation.
    value *= Power(factors.Inflation, now - 0.5 - RefYearOfByte(wine.RefYr));
    value = std::max(value, 0.0);
  }
  // Years outside the usable range discard the estimate and give the guide value back unrounded.
  if (guideVintage < -98 || p < -98 || v >= 99 || y < 1902) return guideValue;
  return RefRoundValue(value);
}

float RefEstimateRecordValue(const TBodrel& record, bool force) {
  const TWinedata& w = record.Wine;
  TVintageData vintage;
  vintage.Vintage = w.Vintage;
  vintage.Best = w.Best;
  vintage.Merit = w.Merit;
  vintage.Alcohol = w.Alcohol;
  vintage.Rating = w.RatingByte;
  return float(RefEstimateValue(w, vintage, Valuation, force));
}

float RefGuideWineValue(const TBodrel& record) {
  // Force passes over the setting, and the exchange rate comes after rounding, so 12.5 at 0.9
  // gives 11.25.
  return float(double(RefEstimateRecordValue(record, true)) * ExchangeRate);
}

}  // namespace drovel
