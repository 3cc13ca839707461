#include "rules/RecordSearch.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bodrel/BodrelFields.h"
#include "bodrel/DropdownLists.h"
#include "bodrel/BodrelCipher.h"
#include "bodrel/BodrelCopy.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSort.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/TransactionLog.h"
#include "common/Clock.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefRegions.h"
#include "guide/RefValue.h"
#include "rules/RecordFilter.h"
#include "rules/SearchGuide.h"

namespace drovel {

namespace {

constexpr int RefusalsBeforeSearching = 10000;
constexpr uint8_t MatchRunLimit = 127;

bool IsGuideSource(int source) { return source != SearchSourceBodrel && source != SearchSourceLog; }

bool HasLines(const TWineFilter& filter) { return filter.Conditions && !filter.Conditions->empty(); }

bool PerBottle(const TWineFilter& filter) { return filter.Data.FilterFlags & FilterSelectedBottleOnly; }

bool WineryAlone(const TWineFilter& filter) { return filter.Data.FilterFlags & FilterWineryAlone; }

// Raised while a pass scans records, for MainRunOrDefer.
class TScanRunning {
 public:
  TScanRunning() : was_(MainRecordScanRunning) { MainRecordScanRunning = true; }
  ~TScanRunning() { MainRecordScanRunning = was_; }

 private:
  bool was_;
};

QDate DateOrToday(const std::string& text) {
  const QDate date = StrToDateMultiLang(text);
  return date.isValid() ? date : DateToday();
}

bool OpenLogForSearch(const std::string& file) {
  const std::string full = IOBodrelFullName(file);
  if (full.empty()) return false;
  if (!(BodrelIsOpen && IOBodrelSameFile(full, OpenBodrelFile))) {
    const std::string passwords = IOBodrelReadHeaderPasswords(full);
    if (passwords == HeaderPasswordError || !IOBodrelSearchAccessGiven(full, passwords)) return false;
  }
  return LogOpenLogfile(full) && !LogLoadedFileName.empty();
}

// The index of the text in the list ignoring case; -1 when absent. With
// contained, the index before the first entry that holds it instead.
int ListPosition(const TStrList& list, const std::string& text, bool& exact) {
  exact = false;
  for (size_t i = 0; i < list.size(); ++i) {
    if (StrSameText(list[i], text)) {
      exact = true;
      return int(i);
    }
  }
  for (size_t i = 0; i < list.size(); ++i) {
    if (StrContainsText(text, list[i])) return int(i) - 1;
  }
  return -1;
}

bool InList(const TStrList& list, const std::string& text) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& entry) { return StrSameText(entry, text); });
}

// Where a guide search of a named wine begins: by its wine-guide id, the
// first record of its winery or of a label that names it. found is false
// when neither was found.
int GuideStart(TSearchGuideReader& guide, const TWineFilter& f, bool& found) {
  found = false;
  if (const uint32_t id = f.Wine.DrovelID) {
    const int index = guide.IndexOfWineID(id);
    if (index > 0) {
      found = true;
      return index - 1;
    }
  }
  const std::string& winery = f.Wine.Names.Winery;
  bool exact = false;
  int w = 0, l = 0;
  const int wineryIndex = ListPosition(guide.WineryNames(), winery, exact);
  exact = exact && guide.WineryExists(winery);
  if (wineryIndex >= 0) w = guide.FirstRecordOfWinery(wineryIndex);
  if (!exact && f.Wine.Names.Label.empty() && !WineryAlone(f)) {
    bool labelExact = false;
    const int labelIndex = ListPosition(guide.LabelNames(), winery, labelExact);
    if (labelIndex >= 0) l = guide.FirstRecordFromLabel(labelIndex);
  }
  int start = 0;
  for (int position : {w, l}) {
    if (position <= 0) continue;
    start = found ? std::min(start, position) : position;
    found = true;
  }
  return start - 1;
}

// The filter's test of a wine's three names (stored forms), in the parts
// that each read one name.
bool WineryPart(const TWineStrings& f, const std::string& winery) { return StrContainsText(f.Winery, winery); }
bool LabelAsWineryPart(const TWineStrings& f, bool wineryAlone, const std::string& label) {
  return !wineryAlone && f.Label.empty() && StrContainsText(f.Winery, label);
}
bool LabelPart(const TWineStrings& f, const std::string& label) { return StrContainsText(f.Label, label); }
bool VarietyPart(const TWineStrings& f, const std::string& variety) { return StrContainsText(f.Variety, variety); }
bool NamesPass(bool winery, bool labelAsWinery, bool label, bool variety) {
  return (winery || labelAsWinery) && label && variety;
}

// The names test of guide records from the guide's own lists, before any
// record is made: each part is worked out once per name number in a pass
// (a guide has far fewer names than wines).
class TGuideNamesTest {
 public:
  // False when record n's names fail the filter's test; true when they
  // pass or the reader cannot tell.
  bool MayPass(TSearchGuideReader& guide, const TWineFilter& filter, int n) {
    TSearchGuideReader::TNameNumbers numbers;
    if (!guide.NameNumbers(n, numbers)) return true;
    const TWineStrings& f = filter.Wine.Names;
    const auto winery = [&] { return Name(guide.WineryNames(), numbers.Winery); };
    const auto label = [&] { return Name(guide.LabelNames(), numbers.Label); };
    return NamesPass(Part(winery_, numbers.Winery, [&] { return WineryPart(f, winery()); }),
                     Part(labelAsWinery_, numbers.Label,
                          [&] { return LabelAsWineryPart(f, WineryAlone(filter), label()); }),
                     Part(label_, numbers.Label, [&] { return LabelPart(f, label()); }),
                     Part(variety_, numbers.Variety,
                          [&] { return VarietyPart(f, Name(guide.VarietyNames(), numbers.Variety)); }));
  }

 private:
  static const std::string& Name(const TStrList& list, uint32_t number) {
    static const std::string none;
    return number < list.size() ? list[number] : none;
  }
  template <typename Test>
  static bool Part(std::vector<int8_t>& known, uint32_t number, Test&& test) {
    if (number >= known.size()) known.resize(size_t(number) + 1, -1);
    int8_t& part = known[number];
    if (part < 0) part = test() ? 1 : 0;
    return part == 1;
  }
  std::vector<int8_t> winery_, labelAsWinery_, label_, variety_;
};

// Everything one pass works with.
struct TPass {
  std::string file;
  TBodrel& result;
  const TSearchCallback& callback;
  TWineFilter& filter;  // names in the stored form
  TWineStrings plainNames;
  int source = SearchSourceBodrel;
  int maxMatches = 0;
  int vintagesPerWine = 1;
  bool vintageNamed = false;  // a dropped Vintage: every vintage is visited
  TSearchGuideReader* guide = nullptr;
  // Another bodrel file is read from a copy, never opened in place of the
  // open bodrel.
  std::shared_ptr<const TBodrelCopy> copy{};
  int counter = 1;  // the next match's number
  int found = 0;    // index of the first match without a callback
  bool anyReported = false;
  // Only records of the filter's winery can match (an exact search of the
  // open bodrel): the pass visits those alone.
  bool sameWineryOnly = false;
  TGuideNamesTest guideNames{};

  bool LimitPassed() const { return maxMatches > 0 && counter > maxMatches; }
};

// The search's own tests of the filter's fields.
bool FixedTestsPass(const TPass& p, const TBodrel& r) {
  const TWineFilter& f = p.filter;
  const TWinedata& fw = f.Wine;
  const TWinedata& rw = r.Wine;
  const TBodrelData& fd = f.Data;
  const TBodrelData& rd = r.Data;
  if (rw.TypeBits != 0 && fw.TypeBits != 0 && fw.TypeBits != TypeAny && (rw.TypeBits & fw.TypeBits) == 0) {
    return false;
  }
  const TWineStrings& fn = fw.Names;
  const TWineStrings& rn = rw.Names;
  if (!NamesPass(WineryPart(fn, rn.Winery), LabelAsWineryPart(fn, WineryAlone(f), rn.Label),
                 LabelPart(fn, rn.Label), VarietyPart(fn, rn.Variety))) {
    return false;
  }
  if (!fn.Region.empty() ? !StrContainsText(fn.Region, rw.Names.Region)
                         : !StrContainsText(fd.CountryCode, rd.CountryCode)) {
    return false;
  }
  const bool named = !fn.Winery.empty() || !fn.Label.empty() || !fn.Variety.empty();
  if (!named && (!StrContainsText(fd.Barcode, rd.Barcode) || !StrContainsText(fd.SKU, rd.SKU))) return false;
  if (fw.RefRating != 0 && rw.RefRating < fw.RefRating) return false;
  if (IsGuideSource(p.source)) return true;

  if (!fd.SelectedTag.empty() && DoTagFindBottleTag(r, fd.SelectedTag).empty()) return false;
  const float range = float(ValueRange);
  if (fd.Price != 0 && rd.Price != 0 && !FloatWithinRatio(rd.Price, fd.Price, range)) return false;
  if (fd.ActualCost != 0 && rd.ActualCost != 0 && !FloatWithinRatio(rd.ActualCost, fd.ActualCost, range)) {
    return false;
  }
  for (size_t i = 0; i < fd.UserFields.size(); ++i) {
    if (!StrContainsText(fd.UserFields[i], rd.UserFields[i])) return false;
  }
  if (!StrContainsText(fd.RackNames, rd.RackNames) || !StrContainsText(fd.RackCols, rd.RackCols) ||
      !StrContainsText(fd.RackRows, rd.RackRows)) {
    return false;
  }
  if (fd.Qty > 0 && rd.Qty < fd.Qty) return false;
  if (fd.Qty < 0 && rd.Qty > fd.Qty) return false;
  const bool before = fd.FilterFlags & FilterModifiedBefore, after = fd.FilterFlags & FilterModifiedAfter;
  if (before || after) {
    const QDate mine = DateOrToday(rd.Modified), theirs = DateOrToday(fd.Modified);
    if (!((before && theirs > mine) || (after && theirs < mine))) return false;
  }
  return true;
}

// The window's events after a use of the record evaluator, at most every
// few milliseconds: a guide record is read and tested in about a
// microsecond, and the pass's own fixed points serve the window too.
void PumpAfterEvaluator() {
  thread_local QElapsedTimer since;
  if (since.isValid() && since.elapsed() < 5) return;
  UtilProcessMessages(false);
  since.start();
}

// Reads record i and decides whether it passes; with condition lines the
// evaluator may select the bottle that passed.
bool ReadAndTest(TPass& p, int i, TBodrel& record) {
  switch (p.source) {
    case SearchSourceBodrel:
      if (p.copy) IOBodrelCopyRecord(*p.copy, i, record);
      else IOBodrelReadRecord(p.file, record, i);
      break;
    case SearchSourceLog:
      record = BlankBodrel;
      LogReadEntry(IOBodrelFullName(p.file), record, i);
      break;
    default:
      // A guide wine whose names fail is never made.
      if (!HasLines(p.filter) && !p.guideNames.MayPass(*p.guide, p.filter, i)) return false;
      p.guide->RecordToBodrel(i, record);
      break;
  }
  if (record.Wine.Names.Winery.empty() && record.Wine.Names.Label.empty() && record.Wine.Names.Variety.empty()) {
    return false;
  }
  if (!HasLines(p.filter)) return FixedTestsPass(p, record);
  const bool passed =
      IOBodrelRecordMatchesFilterInPlace(p.copy ? std::string() : p.file, record, p.filter, true, false, true);
  PumpAfterEvaluator();
  return passed;
}

// The estimated value of a step: the valuation setting for a bodrel
// record, the guide's own method for a guide record; guide and log values
// in the guide's currency. Without an estimate, the record's own value.
float StepValue(const TPass& p, const TBodrel& record) {
  if (IsGuideSource(p.source)) return RefGuideWineValue(record);
  float value = RefEstimateRecordValue(record, false);
  if (p.source != SearchSourceBodrel) value *= float(ExchangeRate);
  return value;
}

bool VintageTestPasses(const TPass& p, const TBodrel& r) {
  const TWinedata& f = p.filter.Wine;
  const TWinedata& w = r.Wine;
  if (f.Vintage != YearByteNone && f.Vintage != w.Vintage) return false;
  if (f.Vintage == YearByteNone && f.Best != YearByteNone && f.Best != w.Best) return false;
  if (f.Merit != 0 && MeritToPoints(w.Merit, w.RefRating) < f.Merit) return false;
  if (f.Alcohol != 0 && std::abs(int(w.Alcohol) - int(f.Alcohol)) > 10) return false;
  if (f.Value != 0 && !FloatWithinRatio(StepValue(p, r), f.Value, float(ValueRange))) return false;
  return true;
}

void AddToEstimateSums(const TBodrel& r, float value) {
  const TWinedata& w = r.Wine;
  TEstimateSums& s = EstimateSums;
  const int vintage = IOBodrelByteToYear(w.Vintage), peak = IOBodrelByteToYear(w.Best);
  if (vintage != 0 && peak > vintage) {
    s.SpanSum += peak - vintage;
    ++s.Spans;
  }
  if (w.Merit != 0) {
    s.MeritSum += w.Merit;
    ++s.Merits;
  }
  if (w.RefRating != 0) {
    s.PointSum += MeritToPoints(w.Merit, w.RefRating);
    ++s.Points;
  }
  if (value != 0) {
    s.ValueSum += value;
    ++s.Values;
  }
}

// A matching step: the record as the caller gets it.
void NoteMatch(TPass& p, TBodrel& record) {
  record.Data.FilterFlags = p.filter.Data.FilterFlags & FilterSelectedBottleOnly;
  if (IsGuideSource(p.source)) {
    const float value = StepValue(p, record);
    record.Wine.Value = value;
    record.Data.SelectedBottle = 0;
    record.Data.CountryCode = UserCountry.substr(0, 3);
    if (p.source == SearchSourceEstimate) AddToEstimateSums(record, value);
    return;
  }
  const TStrList& tags = IOBodrelCacheTags(record.Data.Tags);
  const int bottle = record.Data.SelectedBottle;
  record.Data.SelectedTag = bottle >= 0 && size_t(bottle) < tags.size() ? tags[size_t(bottle)] : std::string();
}

// Reports a step through the callback.
void Report(TPass& p, TBodrel& record) {
  p.result = record;
  p.callback(p.result);
  p.anyReported = true;
  if (++p.counter == 50) UtilProcessMessages(false);
}

// The steps of a record that passed: the vintages of a guide wine, the
// bottles of a per-bottle bodrel search, or the record itself.
void VisitSteps(TPass& p, int index, TBodrel& record, int fromStep) {
  const bool guide = IsGuideSource(p.source);
  int count = 0, first = 0;
  if (guide && record.Wine.VintageCount > 0) {
    count = record.Wine.VintageCount;
    if (count > p.vintagesPerWine && !p.vintageNamed && p.filter.Wine.Vintage == YearByteNone) {
      first = count - p.vintagesPerWine;
    }
  } else if (p.source == SearchSourceBodrel && PerBottle(p.filter)) {
    count = std::max<int>(record.Data.Qty, 0);
  }
  const bool reporting = bool(p.callback);
  if (count == 0) {
    if (!reporting && !IOBodrelBottleMatchesFilter(record, p.filter)) return;
    NoteMatch(p, record);
    if (reporting) {
      Report(p, record);
    } else if (p.source == SearchSourceEstimate) {
      ++p.counter;
    } else {
      p.found = index;
      p.result = record;
    }
    return;
  }
  for (int step = std::max(first, fromStep); step < count; ++step) {
    if (guide) p.guide->ReadVintageRun(record.Wine, step);
    else record.Data.SelectedBottle = int16_t(step);
    if (!VintageTestPasses(p, record) || !IOBodrelBottleMatchesFilter(record, p.filter)) continue;
    TBodrel match = record;
    NoteMatch(p, match);
    if (reporting) {
      Report(p, match);
      if (p.LimitPassed()) return;
    } else if (p.source == SearchSourceEstimate) {
      ++p.counter;
      if (p.LimitPassed()) return;
    } else {
      p.found = index;
      p.result = match;
      SearchResumeState.StepRecord = index;
      SearchResumeState.NextStep = step + 1;
      SearchResumeState.StepCount = count;
      return;
    }
  }
}

void LeaveEstimateMeans(TWineFilter& f) {
  const TEstimateSums& s = EstimateSums;
  auto mean = [](double sum, int n) { return std::nearbyint(sum / n); };
  f.Wine.Value = s.Values >= 2 ? float(mean(s.ValueSum, s.Values)) : 0.0f;
  f.Wine.Merit = s.Merits >= 2 ? int8_t(std::clamp(mean(s.MeritSum, s.Merits), -128.0, 127.0)) : int8_t(0);
  f.Wine.RefRating = s.Points >= 2 ? uint8_t(std::clamp(mean(s.PointSum, s.Points), 0.0, 255.0)) : uint8_t(0);
  f.Wine.Best = s.Spans >= 2 ? int8_t(std::clamp(mean(s.SpanSum, s.Spans), -126.0, 127.0)) : YearByteNone;
}

// The order in which a pass visits the bodrel's records: position n holds
// record Records[n]. While the bodrel is viewed sorted that is the access
// order, when it names each of the records once; else their numbers.
struct TVisitOrder {
  const int16_t* Records = nullptr;
  int At(int position) const { return Records ? Records[position] : position; }
  // The position of a record; a record that is not listed is its number.
  int PositionOf(int record, int last) const {
    if (!Records) return record;
    for (int position = 1; position <= last; ++position) {
      if (Records[position] == record) return position;
    }
    return record;
  }
};

TVisitOrder VisitOrder(const TPass& p, int last) {
  if (p.source != SearchSourceBodrel || !AccessOrder || last >= int(AccessOrderMap.size())) return {};
  std::vector<bool> listed(size_t(last) + 1, false);
  for (int position = 1; position <= last; ++position) {
    const int record = AccessOrderMap[size_t(position)];
    if (record < 1 || record > last || listed[size_t(record)]) return {};
    listed[size_t(record)] = true;
  }
  return {AccessOrderMap.data()};
}

// The pass over the source; the index of the match (or, with a callback,
// of the last record read when any matched).
int RunPass(TPass& p, int start) {
  TWineFilter& f = p.filter;
  int last = 0;
  if (p.source == SearchSourceBodrel) {
    f.Wine.Names.Region = RefRegionWithoutCountry(f.Wine.Names.Region);
    if (!ClipboardMode && IOBodrelIsOtherFile(p.file)) {
      p.copy = IOBodrelCopyOf(p.file);
      if (!p.copy) return 0;
      last = p.copy->RecordCount();
    } else {
      if (!IOBodrelOpenForSearch(p.file)) return 0;
      TBodrel work;
      last = IOBodrelRecordCount(p.file, work);
    }
  } else if (p.source == SearchSourceLog) {
    if (!OpenLogForSearch(p.file)) return 0;
    last = LogEntryCount(IOBodrelFullName(p.file));
  } else {
    if (!p.guide) return 0;
    last = p.guide->RecordCount();
  }

  if (p.callback && p.source != SearchSourceEstimate && MainLastPage >= 0 && size_t(MainLastPage) < PageFilters.size()) {
    TWineFilter shown = f;
    shown.Wine.Names = p.plainNames;
    PageFilters[size_t(MainLastPage)] = shown;
  }
  if (p.callback && p.source != SearchSourceBodrel && (!f.Wine.Names.Winery.empty() || !f.Wine.Names.Label.empty())) {
    f.Wine.Value = 0;
    f.Wine.Merit = 0;
    f.Wine.Best = YearByteNone;
    f.Wine.Alcohol = 0;
    if (f.Wine.Vintage != YearByteNone) {
      p.vintageNamed = true;
      f.Wine.Vintage = YearByteNone;
    }
  }
  EstimateSums = TEstimateSums();
  const bool anyVintageCondition =
      f.Wine.Vintage != YearByteNone || f.Wine.Best != YearByteNone || f.Wine.Merit != 0 || f.Wine.Alcohol != 0;
  if (!anyVintageCondition && p.callback && MaxVintages > 0) p.vintagesPerWine = std::min(p.vintagesPerWine, MaxVintages);

  // Positions in the visiting order; the start is a record number.
  const TVisitOrder order = VisitOrder(p, last);
  int begin = 1, fromStep = 0;
  if (start == 0) {
    IOBodrelResetSearchState(f);
  } else if (SearchResumeState.StepRecord == start && SearchResumeState.NextStep < SearchResumeState.StepCount) {
    begin = order.PositionOf(start, last);
    fromStep = SearchResumeState.NextStep;
  } else if (IsGuideSource(p.source) && start > last) {
    return 0;
  } else {
    begin = order.PositionOf(start, last) + 1;
  }
  SearchResumeState.StepRecord = 0;
  SearchResumeState.NextStep = SearchResumeState.StepCount = 0;

  UtilProcessMessages(false);
  int lastRead = 0;
  // False once the pass stops.
  const auto visit = [&](int i, bool first) {
    if (i % 128 == 9 || i == 44) UtilProcessMessages(false);
    TBodrel record;
    lastRead = i;
    if (ReadAndTest(p, i, record)) VisitSteps(p, i, record, first ? fromStep : 0);
    if (p.found) return false;
    if ((p.callback || p.source == SearchSourceEstimate) && p.LimitPassed()) return false;
    return !MainDisplayPending;
  };
  if (p.sameWineryOnly && !p.copy) {
    // Only the winery's records can match; they are visited in the order.
    std::vector<int> positionOf;
    if (order.Records) {
      positionOf.assign(size_t(last) + 1, 0);
      for (int position = 1; position <= last; ++position) positionOf[size_t(order.At(position))] = position;
    }
    std::vector<std::pair<int, int>> held;  // position, record
    for (int i : IOBodrelRecordsOfWinery(f.Wine.Names.Winery)) {
      if (i < 1 || i > last) continue;
      const int position = order.Records ? positionOf[size_t(i)] : i;
      if (position >= begin) held.emplace_back(position, i);
    }
    std::sort(held.begin(), held.end());
    for (const auto& [position, i] : held)
      if (!visit(i, position == begin)) break;
  } else {
    for (int position = begin; position <= last && visit(order.At(position), position == begin); ++position) {
    }
  }
  if (p.source == SearchSourceEstimate) LeaveEstimateMeans(f);
  if (p.callback) return p.anyReported ? lastRead : 0;
  return p.found;
}

// IOBodrelFindNext on a filter whose names are already in the stored form.
int FindNextEncoded(const std::string& file, TBodrel& result, const TSearchCallback& callback, TWineFilter& f,
                    const TWineStrings& plainNames, int start, int maxMatches, int vintagesPerWine, int source,
                    bool sameWineryOnly = false) {
  if (MainDisplayPending && ++SearchRefusedCalls < RefusalsBeforeSearching) return 0;
  SearchRefusedCalls = 0;
  TBodrelTrace trace;
  TScanRunning scanning;
  start = std::max(start, 0);
  TSearchGuideReader* guide = IsGuideSource(source) ? SearchGuideReader.get() : nullptr;

  if (source == SearchSourceGuide && start == 0) {
    IOBodrelResetSearchState(f);
    if (guide && !f.Wine.Names.Winery.empty()) {
      bool found = false;
      const int guideStart = GuideStart(*guide, f, found);
      if (!found && guideStart <= 0) {
        result = BlankBodrel;
        return 0;
      }
      start = std::max(guideStart, 0);
    }
  }
  if (source == SearchSourceGuide && start == 0 && f.Wine.Names.Winery.empty()) f.Wine.GuideMerit = 0;
  f.Wine.RefRating = f.Wine.GuideMerit;
  f.LastMatch = SearchResumeState.LastMatch;
  f.MatchRun = SearchResumeState.MatchRun;

  TBodrel scratch = BlankBodrel;
  TPass pass{file, callback ? result : scratch, callback, f, plainNames, source, maxMatches,
             std::max(vintagesPerWine, 1)};
  pass.guide = guide;
  pass.sameWineryOnly = sameWineryOnly;
  const int index = RunPass(pass, start);
  if (index > 0) {
    if (f.MatchRun < MatchRunLimit) ++f.MatchRun;
    else UtilProcessMessages(false);
    f.LastMatch = uint32_t(index);
    if (!callback) result = scratch;
    SearchLastFoundRecord = result;
  } else {
    f.LastMatch = 0;
    f.MatchRun = 0;
    if (!callback) result = BlankBodrel;
  }
  SearchResumeState.LastMatch = f.LastMatch;
  SearchResumeState.MatchRun = f.MatchRun;
  return index;
}

// Runs a search on a working copy whose names are encoded once; the
// caller's filter gets every change but keeps its names as given.
template <typename Search>
int OnEncodedCopy(TWineFilter& filter, Search&& search) {
  TWineFilter work = filter;
  IOBodrelEncodeFilterNames(work);
  const int index = search(work, filter.Wine.Names);
  work.Wine.Names = filter.Wine.Names;
  filter = work;
  return index;
}

bool ExactMatch(const TWineFilter& f, const TBodrel& r, int source) {
  const TWineStrings& fn = f.Wine.Names;
  const TWineStrings& rn = r.Wine.Names;
  if (IOBodrelTextShorterOrDiffers(fn.Winery, rn.Winery) || IOBodrelTextShorterOrDiffers(fn.Label, rn.Label)) {
    return false;
  }
  if (!fn.Variety.empty() && !StrSameText(fn.Variety, rn.Variety)) return false;
  if (source == SearchSourceBodrel && r.Wine.Vintage != f.Wine.Vintage) return false;
  return true;
}

// The entry of a comma list whose text without leading zeros is the one
// given (ignoring case); -1 when none.
int EntryWithoutZeros(const std::string& list, const std::string& wanted) {
  TStrList items;
  StrCsvToList(list, items);
  for (size_t i = 0; i < items.size(); ++i) {
    if (StrSameText(StrStripLeadingZeros(StrTrim(items[i])), wanted)) return int(i);
  }
  return -1;
}

// The first record whose comma list holds the filter's text, leading
// zeros ignored on both sides; found gets the entry's position and the
// text. The filter's text loses its leading zeros.
template <typename Found>
int FindByEntry(const std::string& file, TBodrel& result, TWineFilter& filter, std::string TBodrelData::*text,
                std::string TBodrelData::*list, int vintagesPerWine, int source, Found found) {
  if ((filter.Data.*text).empty()) return 0;
  const std::string wanted = StrStripLeadingZeros(StrTrim(filter.Data.*text));
  filter.Data.*text = wanted;
  for (int index = IOBodrelFindNext(file, result, nullptr, filter, 0, SearchWholeFile, vintagesPerWine, source);
       index > 0;
       index = IOBodrelFindNext(file, result, nullptr, filter, index, SearchWholeFile, vintagesPerWine, source)) {
    const int position = EntryWithoutZeros(result.Data.*list, wanted);
    if (position >= 0) {
      found(position, wanted);
      return index;
    }
  }
  result = BlankBodrel;
  return 0;
}

}  // namespace

void IOBodrelResetSearchState(TWineFilter& filter) {
  SearchResumeState = TSearchResumeState();
  filter.Data.SelectedBottle = 0;
  filter.LastMatch = 0;
  filter.MatchRun = 0;
}

void IOBodrelEncodeFilterNames(TWineFilter& filter) {
  TWineStrings& n = filter.Wine.Names;
  for (std::string* text : {&n.Winery, &n.Label, &n.Variety, &n.Region}) StrEncodeLineInPlace(*text);
}

int IOBodrelEstimateMatchCount() {
  const TEstimateSums& s = EstimateSums;
  return std::min({s.Spans, s.Merits, s.Points, s.Values});
}

int IOBodrelFindNext(const std::string& file, TBodrel& result, const TSearchCallback& callback, TWineFilter& filter,
                     int start, int maxMatches, int vintagesPerWine, int source) {
  return OnEncodedCopy(filter, [&](TWineFilter& f, const TWineStrings& plain) {
    return FindNextEncoded(file, result, callback, f, plain, start, maxMatches, vintagesPerWine, source);
  });
}

int IOBodrelSearch(const std::string& file, TBodrel& result, const TSearchCallback& callback, TWineFilter& filter,
                   int start, int count, int vintagesPerWine, int source) {
  TBodrelTrace trace;
  const int index = OnEncodedCopy(filter, [&](TWineFilter& f, const TWineStrings& plain) {
    TSearchGuideReader* guide = IsGuideSource(source) ? SearchGuideReader.get() : nullptr;
    int maxMatches = count;
    if (callback) {
      maxMatches = start + count;
    } else if (IsGuideSource(source) && start == 0) {
      if (guide) {
        const int idIndex = f.Wine.DrovelID ? guide->IndexOfWineID(f.Wine.DrovelID) : -1;
        if (idIndex > 0) start = idIndex - 1;
        else if (!f.Wine.Names.Winery.empty()) start = guide->FirstIndexOfLetter(f.Wine.Names.Winery);
      }
      f.Wine.Value = 0;
    }
    IOBodrelResetSearchState(f);
    if (!callback) {
      const TWineStrings& n = f.Wine.Names;
      const TBodrelData& d = f.Data;
      if (n.Winery.empty() && n.Label.empty() && n.Variety.empty() && n.Region.empty() && d.SelectedTag.empty() &&
          d.Barcode.empty() && d.SKU.empty()) {
        return 0;
      }
      if (IsGuideSource(source)) {
        if (!guide) return 0;
        if (!n.Winery.empty() && !guide->WineryExists(n.Winery) && !InList(guide->LabelNames(), n.Winery)) return 0;
        if (!n.Label.empty() && !InList(guide->LabelNames(), n.Label)) return 0;
        if (!n.Variety.empty() && !InList(guide->VarietyNames(), n.Variety)) return 0;
      }
    }
    if (OpenBodrelFile.empty() && source == SearchSourceBodrel && !IOBodrelIsOtherFile(file)) return 0;
    // An exact match of the fixed tests has the filter's winery (ignoring
    // case): in the open bodrel only the records of that winery are read.
    const bool sameWineryOnly = !callback && source == SearchSourceBodrel && !HasLines(f) && !ClipboardMode;
    int found =
        FindNextEncoded(file, result, callback, f, plain, start, maxMatches, vintagesPerWine, source, sameWineryOnly);
    while (!callback && found > 0 && !ExactMatch(f, result, source)) {
      found =
          FindNextEncoded(file, result, callback, f, plain, found, maxMatches, vintagesPerWine, source, sameWineryOnly);
    }
    return found;
  });
  if (index == 0) result = BlankBodrel;
  return index;
}

int IOBodrelFindRecordByBarcode(const std::string& file, TBodrel& result, TWineFilter& filter, int vintagesPerWine,
                                int source) {
  TBodrelTrace trace;
  return FindByEntry(file, result, filter, &TBodrelData::Barcode, &TBodrelData::Barcode, vintagesPerWine, source,
                     [&](int, const std::string& barcode) { result.Data.Barcode = barcode; });
}

int IOBodrelLookupBarcode(const std::string& file, TBodrel& result, const std::string& barcode) {
  TBodrelTrace trace;
  const std::string wanted = StrStripLeadingZeros(StrTrim(barcode));
  if (wanted.empty()) return 0;
  auto search = [&](const std::string& where, int vintages, int source) {
    TWineFilter filter = BlankFilter;
    filter.Data.Barcode = wanted;
    return IOBodrelFindRecordByBarcode(where, result, filter, vintages, source);
  };
  int index = search(file, SearchWholeFile, SearchSourceBodrel);
  const std::string current = IOBodrelFullName(file);
  if (index == 0 && AlternateBodrelEnabled == "Y" && !AlternateBodrel.empty() &&
      !IOBodrelSameFile(IOBodrelFullName(AlternateBodrel), current)) {
    index = search(AlternateBodrel, 1, SearchSourceBodrel);
  }
  if (index == 0) index = search(file, 1, SearchSourceGuide);
  return index;
}

int IOBodrelFindRecordByTag(const std::string& file, TBodrel& result, TWineFilter& filter, int vintagesPerWine,
                            int source) {
  TBodrelTrace trace;
  return FindByEntry(file, result, filter, &TBodrelData::SelectedTag, &TBodrelData::Tags, vintagesPerWine, source,
                     [&](int bottle, const std::string&) {
                       result.Data.SelectedTag = IOBodrelCacheTags(result.Data.Tags)[size_t(bottle)];
                       result.Data.SelectedBottle = int16_t(bottle);
                     });
}

int IOBodrelGuideMatchForBarcode(const std::string& file, TBodrel& record, const std::string& barcode) {
  TBodrelTrace trace;
  TWineFilter filter = BlankFilter;
  const TWineStrings& names = record.Wine.Names;
  filter.Wine.Names = {StrDecodeLine(names.Winery), StrDecodeLine(names.Label), StrDecodeLine(names.Variety),
                       StrDecodeLine(names.Region)};
  TBodrel found;
  const int first = IOBodrelSearch(file, found, nullptr, filter, 0, SearchWholeFile, 1, SearchSourceGuide);
  const int position = first > 0 ? EntryWithoutZeros(found.Data.Barcode, StrStripLeadingZeros(barcode)) : -1;
  filter.Wine.Vintage = position > 0 ? YearByteNone : record.Wine.Vintage;
  const int second =
      IOBodrelSearch(file, found, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, SearchSourceGuide);
  record.Data.Barcode = barcode;
  // A miss keeps the wine as it was rather than blanking its names.
  if (second > 0) record.Wine = found.Wine;
  return second;
}

}  // namespace drovel
