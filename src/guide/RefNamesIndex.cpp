#include "guide/RefNamesIndex.h"

#include <algorithm>

#include "common/LineCodec.h"
#include "common/SettingsReference.h"
#include "common/Usefull.h"
#include "guide/GuidePump.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRecords.h"

namespace drovel {

namespace {

uint32_t Field16(const TGuideRecordBytes& r, int at) { return uint32_t(r[size_t(at)]) | uint32_t(r[size_t(at + 1)]) << 8; }

constexpr int WineryAt = 0, LabelAt = 2;

// As the guide search counts its wines.
int LastRecord() { return std::max(std::min<int>(RefRecords, int(RefWines.size()) - 1), 0); }

const std::string& Line(const TStrList& list, uint32_t number) {
  static const std::string none;
  return number < list.size() ? list[number] : none;
}

// The same text for every spelling that StrSameText takes as equal.
std::string Key(const std::string& winery, const std::string& label) {
  return StrLowerCase(winery) + '\1' + StrLowerCase(label);
}

}  // namespace

TRefNamesIndex::TTable& TRefNamesIndex::Current() {
  TTable& t = tables_[UserCountry];
  // The window is served while the table is made; a guide loaded meanwhile
  // makes it again.
  while (t.Data != RefWines.data() || t.Records != LastRecord() ||
         t.Wineries != RefWineryData.sWineryName().size() || t.Labels != RefLabels.size()) {
    const TStrList& wineries = RefWineryData.sWineryName();
    t.Data = RefWines.data();
    t.Records = LastRecord();
    t.Wineries = wineries.size();
    t.Labels = RefLabels.size();
    t.Wines.clear();
    t.Wines.reserve(size_t(t.Records));
    TGuidePump pump;
    for (int i = 1; i <= t.Records && t.Data == RefWines.data(); ++i) {
      const TGuideRecordBytes& r = RefWines[size_t(i)];
      t.Wines[Key(Line(wineries, Field16(r, WineryAt)), Line(RefLabels, Field16(r, LabelAt)))].push_back(i);
      pump.Serve();
    }
  }
  return t;
}

const std::vector<int>& TRefNamesIndex::WinesOf(const std::string& winery, const std::string& label) {
  static const std::vector<int> none;
  const TTable& t = Current();
  const auto found = t.Wines.find(Key(winery, label));
  return found == t.Wines.end() ? none : found->second;
}

int TRefNamesIndex::SearchStart(const TWineFilter& filter) {
  const TWinedata& w = filter.Wine;
  // A named winery starts the search at its own wines already; an
  // identifier, a guide merit or a value makes a search from the start
  // differ from one from a later wine.
  if (!w.Names.Winery.empty() || w.Names.Label.empty() || w.DrovelID != 0 || w.GuideMerit != 0 || w.Value != 0 ||
      (filter.Conditions && !filter.Conditions->empty())) {
    return 0;
  }
  // An exact match has the filter's winery, label and variety (the search
  // compares them in their stored forms), and a vintage step of the
  // filter's vintage unless it lists none.
  const std::string variety = StrEncodeLine(w.Names.Variety);
  for (const int i : WinesOf(StrEncodeLine(w.Names.Winery), StrEncodeLine(w.Names.Label))) {
    TWinedata g;
    WinedataGuidePartFromBytes(g, RefWines[size_t(i)].data());
    if (!variety.empty() && !StrSameText(variety, RefVarieties.Line(g.VarietyNumber))) continue;
    bool vintage = w.Vintage == YearByteNone || g.VintageCount == 0;
    for (int step = 0; !vintage && step < g.VintageCount; ++step)
      vintage = RefReadVintageRun(g.VintageMapIndex, step).Vintage == w.Vintage;
    if (vintage) return i - 1;
  }
  return LastRecord();
}

}  // namespace drovel
