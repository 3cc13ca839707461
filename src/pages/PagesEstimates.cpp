/*
 * Fills gaps in a wine's figures in widening steps: a guide hit for the very vintage, then the
 * same wine in another vintage with its figures shifted, then the guide's estimate over a filter,
 * which MainGuideEstimate loosens to the variety if needed. MainAddWineVintageEstimate runs after
 * a vintage step and hands over to MainAddWineGuideEstimates unless it can carry a listed value
 * across the years itself. The Add Wine functions take the old box texts as arguments, and
 * MainEstimateText settles whether such a text or the estimate is shown.
 */
#include "pages/PagesEstimates.h"

#include <cmath>
#include <optional>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/FieldNames.h"
#include "common/Logger.h"
#include "common/RulesSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/Slots.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefFind.h"
#include "guide/RefRecords.h"
#include "guide/RefValue.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesPick.h"
#include "pages/PagesView.h"
#include "pages/RecordCommands.h"

namespace drovel {

namespace {

// A positive result marks a hit, whose wine is left in result. The number can be passed back as
// start to look for a further match, which is how MainAddWineVintageEstimate learns whether a hit
// is the only one.
int SearchGuide(TBodrel& result, TWineFilter filter, int start = 0) {
  return CallUpOr(RulesSlots.IOBodrelSearch, 0, std::string(), result, TSearchCallback(), filter, start, 0, 0,
                  SearchSourceGuide);
}

// A year can be missing in two ways, as YearByteNone or as a byte that converts to year 0, so both
// are tested before a peak is printed or shifted.
bool HasYear(int8_t yearByte) { return yearByte != YearByteNone && IOBodrelByteToYear(yearByte) != 0; }

// The region is left out, so guide entries that differ only there still count as one wine when its
// vintages are walked.
bool SameNames(const TWineStrings& a, const TWineStrings& b) {
  return StrSameText(a.Winery, b.Winery) && StrSameText(a.Label, b.Label) && StrSameText(a.Variety, b.Variety);
}

// An infinite or NaN estimate becomes no estimate at all, so the value box then falls back on the
// text it was given.
std::optional<float> EstimatedValue(const TBodrel& guideWine) {
  const float v = RefEstimateRecordValue(guideWine, false);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

int GuidePoints(const TWinedata& wine) { return MeritToPoints(wine.Merit, wine.RefRating); }

}  // namespace

// With estimate "25", a current text "30" stays "30", while an empty one, "n/a" or the older
// estimate "30*" gives "25*". An estimate that is itself empty or "n/a" is returned without a
// star.
std::string MainEstimateText(const std::string& estimate, const std::string& current) {
  const auto plain = [](const std::string& t) { return !t.empty() && t != "n/a" && t.find('*') == std::string::npos; };
  if (plain(current)) return current;
  if (plain(estimate)) return estimate + "*";
  return estimate;
}

// The factor is compounded once per year, and at most one of the loops runs. The result is rounded
// to halves: 12.3 doubles to 24.6, rounds to 25 and comes back as 12.5. An overflow gives 0, which
// the caller takes as no value.
double MainVintageValue(double value, int fromYear, int toYear) {
  double v = value;
  for (int y = fromYear; y < toYear; ++y) v *= 1 + InflationFactor;
  for (int y = toYear; y < fromYear; ++y) v *= 1 + ImproveFactor;
  if (!std::isfinite(v)) return 0;
  return std::round(v * 2) / 2;
}

std::string MainEstimatePeakText(const TBodrel& record) {
  if (HasYear(record.Wine.Best)) return IOBodrelByteToYearText(record.Wine.Best);
  // A peak estimated without a vintage is a span of years, not a year.
  if (!HasYear(record.Wine.Vintage)) return std::string();
  TWineFilter filter = BlankFilter;
  filter.Wine.Vintage = filter.Wine.GuideVintage = record.Wine.Vintage;
  filter.Wine.Names.Variety = record.Wine.Names.Variety;
  // A region text containing "Unknown" names no real region and would narrow the estimate wrongly,
  // so the filter's region stays blank.
  if (StrFindText(record.Wine.Names.Region, "Unknown") == std::string::npos)
    filter.Wine.Names.Region = record.Wine.Names.Region;
  TGuideEstimate estimate = IOBodrelGuideEstimate(filter, false);
  if (!HasYear(estimate.Peak)) {
    // The first try found no peak. When a region was set, the second try drops it and counts the
    // wines of the vintage and variety from everywhere.
    if (!filter.Wine.Names.Region.empty())
      filter.Wine.Names.Region.clear();
    else
      filter.Wine.Names.Winery.clear();
    estimate = IOBodrelGuideEstimate(filter, false);
  }
  if (!HasYear(estimate.Peak)) return std::string();
  return IOBodrelByteToYearText(estimate.Peak) + "*";
}

void MainEstimatePeakAndValue(const TBodrel& record, std::string& valueText, std::string& peakText) {
  valueText = IOBodrelGetField(std::string(), record, fid::Value);
  peakText = MainEstimatePeakText(record);
  // The peak text is set before this exit, so both texts are filled whether or not the value has
  // to be estimated.
  if (PageAmount(valueText) != 0) return;
  TWineFilter filter = BlankFilter;
  filter.Wine.Vintage = filter.Wine.GuideVintage = record.Wine.Vintage;
  filter.Wine.Names = record.Wine.Names;
  const TGuideEstimate estimate = MainGuideEstimate(filter);
  if (estimate.Value > 0 && std::isfinite(estimate.Value)) valueText = StrFromFloatOrNA(estimate.Value) + "*";
}

TGuideEstimate MainGuideEstimate(const TWineFilter& filter) {
  TGuideEstimate estimate = IOBodrelGuideEstimate(filter, false);
  // A single match is too thin a base. Merit, value and count are replaced together so that they
  // describe the same set of wines, but a peak already found is kept.
  if (estimate.Count <= 1) {
    const TGuideEstimate wider = IOBodrelEstimateFromVariety(filter);
    if (!HasYear(estimate.Peak)) estimate.Peak = wider.Peak;
    estimate.Merit = wider.Merit;
    estimate.Value = wider.Value;
    estimate.Count = wider.Count;
  }
  // Comes last so that it also drops a peak taken over from the wider estimate.
  if (!HasYear(filter.Wine.Vintage)) estimate.Peak = YearByteNone;
  return estimate;
}

void MainAddWineGuideEstimates(const TWineFilter& filter, const std::string& merit, const std::string& best,
                               const std::string& value) {
  LogTrace("> MainAddWineGuideEstimates");
  const TWineStrings& names = filter.Wine.Names;
  const bool named = !names.Winery.empty() || !names.Label.empty() || !names.Variety.empty();
  const bool vintage = HasYear(filter.Wine.Vintage);
  int8_t peak = YearByteNone;
  int points = 0;
  std::optional<float> estimate;
  std::string valueText = value;
  TBodrel found = BlankBodrel;
  if (named && vintage && SearchGuide(found, filter) > 0) {
    peak = found.Wine.Best;
    points = GuidePoints(found.Wine);
    estimate = EstimatedValue(found);
  } else {
    // Without the vintage the search can find the wine in whatever year the guide lists it. Its
    // points are used as they are, while peak and value need the shift below.
    TWineFilter byNames = filter;
    byNames.Wine.Vintage = byNames.Wine.GuideVintage = YearByteNone;
    const int g = named ? RefFindExactWine(found, byNames) : 0;
    if (g > 0) points = GuidePoints(found.Wine);
    if (!vintage || g <= 0 || !HasYear(found.Wine.Best)) {
      const TGuideEstimate guess = MainGuideEstimate(filter);
      peak = guess.Peak;
      if (points == 0) points = MeritToPoints(guess.Merit, 0);
      if (guess.Value > 0) estimate = guess.Value;
    } else {
      // The guide knows the wine in another vintage: shift its peak and
      // value to the wanted one.
      const int from = IOBodrelByteToYear(found.Wine.Vintage), to = IOBodrelByteToYear(filter.Wine.Vintage);
      // The distance from vintage to peak is kept: a 2010 wine best in 2018 gives 2022 for a
      // wanted 2014. This must precede RefRecordToBodrel, which fills found anew for the wanted
      // year.
      peak = IOBodrelYearToByte(IOBodrelByteToYear(found.Wine.Best) + (to - from));
      RefRecordToBodrel(g, to, found);
      estimate = EstimatedValue(found);
      // The text belonged to the box before the shift. Emptied, it can't win over the new
      // estimate, and without an estimate the box goes blank.
      valueText.clear();
    }
  }
  if (RatingOrMerit == "Merit" && points > 0)
    PageSetText("sAddWineMerit", MainEstimateText(StrFromIntOrNA(points), merit));
  PageSetText("sAddWineValue",
              estimate && *estimate > 0 ? MainEstimateText(StrFromFloatOrNA(*estimate), valueText) : valueText);
  // With no peak to show, the old text survives only if it reads as a positive year.
  if (!vintage || !HasYear(peak)) {
    const int year = StrToIntClamped(best);
    PageSetText("sAddWineBestAt", year > 0 ? best : std::string());
  } else {
    PageSetText("sAddWineBestAt", MainEstimateText(IOBodrelByteToYearText(peak), best));
  }
  LogTrace("< MainAddWineGuideEstimates");
}

void MainAddWineVintageEstimate(const std::string& merit, const std::string& best, const std::string& value) {
  TWineFilter filter;
  MainAddWinePageFilterBasic(filter);
  TBodrel work = BlankBodrel;
  const int first = SearchGuide(work, filter);
  if (first > 0) {
    TBodrel next = BlankBodrel;
    // No second match means the wine is certain, so the page shows it. With several matches only
    // the estimates are filled in.
    if (SearchGuide(next, filter, first) <= 0) MainAddWineDisplay(filter, ReferenceColor);
    MainAddWineGuideEstimates(filter, merit, best, value);
    return;
  }
  const int8_t wanted = filter.Wine.Vintage;
  TWineFilter byNames = filter;
  byNames.Wine.Vintage = byNames.Wine.GuideVintage = YearByteNone;
  const int g = HasYear(wanted) ? RefFindExactWine(work, byNames) : 0;
  if (g <= 0 || work.Wine.Value <= 0) {
    MainAddWineGuideEstimates(filter, merit, best, value);
    return;
  }
  double v = work.Wine.Value;
  int from = IOBodrelByteToYear(work.Wine.Vintage);
  const int to = IOBodrelByteToYear(wanted);
  if (from < to) {
    // The latest vintage the guide lists of the wine is the closest base.
    TBodrel later = BlankBodrel;
    // Relies on the guide keeping the vintages of a wine next to each other: the walk ends at the
    // first other name. Entries without value or vintage are passed over, and the last usable one
    // replaces the base.
    for (int i = g + 1; i <= RefRecords; ++i) {
      RefRecordToBodrel(i, 0, later);
      if (!SameNames(later.Wine.Names, work.Wine.Names)) break;
      if (later.Wine.Value <= 0 || !HasYear(later.Wine.Vintage)) continue;
      v = later.Wine.Value;
      from = IOBodrelByteToYear(later.Wine.Vintage);
    }
  }
  // Uses the year of the base finally chosen, so value and from must change together in the loop
  // above.
  v = MainVintageValue(v, from, to);
  if (v > 0) PageSetText("sAddWineValue", MainEstimateText(StrFromFloatDecimals(v, 2), value));
}

}  // namespace drovel
