/*
 * Sums the years from vintage to best year over the loaded guide, grouped by variety and region,
 * and answers mean spans from these sums. MeanSpan gets the country's table from Current, which
 * goes through the guide only when the records differ from those the table was built on. It then
 * adds up the groups and vintages that match, so a query costs a pass over the groups instead of
 * the wines.
 */
#include "guide/RefPeakSpans.h"

#include <algorithm>
#include <cmath>

#include "bodrel/RecordHelpers.h"
#include "common/DrovelTypes.h"
#include "common/LineCodec.h"
#include "common/SettingsReference.h"
#include "common/Usefull.h"
#include "guide/GuidePump.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRecords.h"

namespace drovel {

namespace {

// As the guide search counts its wines.
int LastRecord() { return std::max(std::min<int>(RefRecords, int(RefWines.size()) - 1), 0); }

// A number beyond the list gives a static empty text, so the returned reference stays valid.
const std::string& Line(const TStrList& list, uint32_t number) {
  static const std::string none;
  return number < list.size() ? list[number] : none;
}

}  // namespace

TRefPeakSpans::TTable& TRefPeakSpans::Current() {
  TTable& t = tables_[UserCountry];
  // The window is served while the table is made; a guide loaded meanwhile
  // makes it again.
  while (t.Data != RefWines.data() || t.Records != LastRecord()) {
    // Noted before the pass, so that the loop's test afterwards compares the guide it began with
    // to the one loaded now.
    t.Data = RefWines.data();
    t.Records = LastRecord();
    t.Groups.clear();
    const TStrList& wineries = RefWineryData.sWineryName();
    const TStrList& varieties = RefVarieties.StringList();
    std::unordered_map<int, int> regionOf;                  // by winery number
    std::map<std::pair<uint32_t, int>, size_t> groupOf;     // by variety and region number
    TGuidePump pump;
    for (int i = 1; i <= t.Records && t.Data == RefWines.data(); ++i) {
      pump.Serve();
      TWinedata w;
      WinedataGuidePartFromBytes(w, RefWines[size_t(i)].data());
      const std::string& variety = Line(varieties, w.VarietyNumber);
      // A wine without any name is never read by a search.
      if (Line(wineries, w.WineryNumber).empty() && Line(RefLabels, w.LabelNumber).empty() && variety.empty()) {
        continue;
      }
      // The region number is parsed from its text once per winery, not once per wine.
      auto [region, first] = regionOf.try_emplace(int(w.WineryNumber), 0);
      if (first) region->second = RefWineryRegionNumber(int(w.WineryNumber));
      // Holds a position, not a pointer, because Groups moves its elements as it grows.
      auto [at, added] = groupOf.try_emplace({w.VarietyNumber, region->second}, t.Groups.size());
      if (added) t.Groups.push_back({variety, RefRegions.Line(region->second), {}});
      TGroup& g = t.Groups[at->second];
      // Years without an entry of their own count too: a single 2010 entry with best year 2015 and
      // a count of 3 adds three spans of 5.
      for (int step = 0; step < w.VintageCount; ++step) {
        const TVintageData v = RefReadVintageRun(w.VintageMapIndex, step);
        const int year = IOBodrelByteToYear(v.Vintage), best = IOBodrelByteToYear(v.Best);
        if (year == 0 || best <= year) continue;
        TSum& sum = g.ByVintage[v.Vintage];
        sum.Years += best - year;
        ++sum.Count;
      }
    }
  }
  return t;
}

int8_t TRefPeakSpans::MeanSpan(int8_t vintage, const std::string& variety, const std::string& region) {
  const std::string wantedVariety = StrEncodeLine(variety), wantedRegion = StrEncodeLine(region);
  TSum total;
  for (const TGroup& g : Current().Groups) {
    if (!StrContainsText(wantedVariety, g.Variety) || !StrContainsText(wantedRegion, g.Region)) continue;
    for (const auto& [v, sum] : g.ByVintage) {
      if (vintage != YearByteNone && v != vintage) continue;
      // Sums are added rather than means, so each wine's vintage weighs the same.
      total.Years += sum.Years;
      total.Count += sum.Count;
    }
  }
  if (total.Count < 2) return YearByteNone;
  // Spans of 4 and 5 give 4.5 and so 4; 5 and 6 give 5.5 and so 6. Each span is at least 1, so
  // only the upper bound can act.
  return int8_t(std::clamp(std::nearbyint(total.Years / total.Count), -126.0, 127.0));
}

}  // namespace drovel
