#include "guide/RefInit.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <list>
#include <unordered_map>

#include "bodrel/BodrelIO.h"
#include "common/Clock.h"
#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/Neighbours.h"
#include "common/PosixFile.h"
#include "common/SettingsReference.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "guide/RefClean.h"
#include "guide/RefDetails.h"
#include "guide/RefLists.h"
#include "guide/RefRecords.h"

namespace drovel {

namespace {

const std::string VarietyRedirect = "VARIETY.INI";

std::string WineryNameOfRecord(const TStrList& wineries, int i) {
  const TGuideRecordBytes& r = RefWines[size_t(i)];
  const size_t number = size_t(r[0]) | size_t(r[1]) << 8;
  return number < wineries.size() ? wineries[number] : std::string();
}

void BuildLetterRange() {
  RefLetterFirst.fill(0);
  RefLetterLast.fill(RefRecords - 1);
  const TStrList& wineries = RefWineryData.sWineryName();
  std::array<bool, 26> seen{};
  for (int i = 1; i <= RefRecords && size_t(i) < RefWines.size(); ++i) {
    const std::string name = WineryNameOfRecord(wineries, i);
    if (name.empty()) continue;
    const size_t letter = size_t(RefLetterOf(name));
    if (!seen[letter]) RefLetterFirst[letter] = i;
    seen[letter] = true;
    RefLetterLast[letter] = i;
  }
}

// The first line of each label in lower case, for RefLabelNumber; built
// for the labels as loaded.
std::unordered_map<std::string, int> LabelNumbers;
size_t LabelNumbersBuiltFor = 0;

// The highest load number given so far: a guide read from its files gets
// a new one, a kept guide taken back its own.
int LoadSerial = 0;

// ---- Guides kept for a quick return
//
// Showing a wine of another country loads that country's guide and then
// the user's again. Reading a guide costs far more than keeping it, so the
// guide put aside is kept, and taken back while none of its files changed.

// A file as a guide load found it.
struct TFileStamp {
  bool Exists = false;
  uint64_t Device = 0, Inode = 0;
  int64_t Size = 0, Modified = 0, Changed = 0;  // nanoseconds since 1970
  bool operator==(const TFileStamp&) const = default;
};

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

int64_t NowNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

TFileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || PosixStat(path, st) != 0) return {};
  return {true, uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), Nanoseconds(st.st_mtim),
          Nanoseconds(st.st_ctim)};
}

// Every file a guide reads, at its load or on the first use of a list.
TStrList GuideFiles(const TRefFilePaths& p) {
  return {p.WineRef, p.VintDat, p.LablDat,  p.TypeDat, p.Winy1Dat, p.Winy2Dat, p.Winy3Dat,
          p.Winy4Dat, p.RegnDat, p.BarcDat, p.ConsDat, p.VarietyIni, p.VarietyDat};
}

std::vector<TFileStamp> StampsOf(const TStrList& files) {
  std::vector<TFileStamp> stamps;
  stamps.reserve(files.size());
  for (const std::string& file : files) stamps.push_back(StampOf(file));
  return stamps;
}

// The change time, unlike the modification time, cannot be set back: a
// file whose change time lies before the settling time was not written
// since, and any later write gives it a new one.
bool Settled(const std::vector<TFileStamp>& stamps, int64_t takenAt) {
  return std::all_of(stamps.begin(), stamps.end(), [&](const TFileStamp& s) {
    return !s.Exists || s.Changed + RefGuideSettleNanoseconds < takenAt;
  });
}

// A guide: what identifies it (country, files and their stamps) and the
// lists a load fills. The loaded guide's lists are the globals; its
// identity is Live's.
struct TGuideState {
  std::string Country;
  TStrList Files;
  std::vector<TFileStamp> Stamps;
  bool Keep = false;  // read whole from settled files
  int Load = 0;
  bool YearFromFile = false;
  int GuideYear = 0;

  TStrList Labels, LabelDropDown;
  std::unordered_map<std::string, int> LabelNumbers;
  size_t LabelNumbersBuiltFor = 0;
  TRefStringList Varieties, Barcodes, Consensus, Regions;
  std::vector<TGuideRecordBytes> Wines = std::vector<TGuideRecordBytes>(1);
  int32_t Records = 0;
  std::vector<uint8_t> VintageMap = std::vector<uint8_t>(4, 0);
  int32_t VintageCount = 0;
  TRefData WineryData;
  std::array<int, 26> LetterFirst{}, LetterLast{};
};

TGuideState Live;
// The guides put aside, the last put aside first.
std::list<TGuideState> Kept;
constexpr size_t KeptLimit = 2;

// Puts the guide into the place of the loaded one, and the loaded one into
// the guide's.
void Exchange(TGuideState& g) {
  using std::swap;
  swap(g.Country, Live.Country);
  swap(g.Files, Live.Files);
  swap(g.Stamps, Live.Stamps);
  swap(g.Keep, Live.Keep);
  swap(g.Load, Live.Load);
  swap(g.YearFromFile, Live.YearFromFile);
  swap(g.GuideYear, RefGuideYear);
  swap(g.Labels, RefLabels);
  swap(g.LabelDropDown, RefLabelDropDown);
  swap(g.LabelNumbers, LabelNumbers);
  swap(g.LabelNumbersBuiltFor, LabelNumbersBuiltFor);
  swap(g.Varieties, RefVarieties);
  swap(g.Barcodes, RefBarcodes);
  swap(g.Consensus, RefConsensus);
  swap(g.Regions, RefRegions);
  swap(g.Wines, RefWines);
  swap(g.Records, RefRecords);
  swap(g.VintageMap, RefVintageMap);
  swap(g.VintageCount, RefVintageCount);
  swap(g.WineryData, RefWineryData);
  swap(g.LetterFirst, RefLetterFirst);
  swap(g.LetterLast, RefLetterLast);
}

// Puts the loaded guide aside when it is as its files hold it: none of
// them changed since it was read, and no line was added to its lists.
void KeepLoadedGuide() {
  if (!Live.Keep) return;
  Live.Keep = false;
  for (const TRefStringList* list : {&RefVarieties, &RefBarcodes, &RefConsensus, &RefRegions}) {
    if (list->LinesAdded()) return;
  }
  if (StampsOf(Live.Files) != Live.Stamps) return;
  Live.Keep = true;
  TGuideState kept;
  Exchange(kept);
  Kept.remove_if([&](const TGuideState& g) { return g.Files == kept.Files; });
  Kept.push_front(std::move(kept));
  if (Kept.size() > KeptLimit) Kept.pop_back();
}

// Makes a kept guide of the user's country the loaded one when none of its
// files changed since it was read.
bool TakeKeptGuide() {
  const TStrList files = GuideFiles(RefFilePaths);
  const auto found = std::find_if(Kept.begin(), Kept.end(),
                                  [&](const TGuideState& g) { return g.Country == UserCountry && g.Files == files; });
  if (found == Kept.end()) return false;
  TGuideState guide = std::move(*found);
  Kept.erase(found);
  if (StampsOf(files) != guide.Stamps) return false;
  Exchange(guide);
  if (!Live.YearFromFile) RefGuideYear = DateToday().year();
  RefLoadCount = Live.Load;
  return true;
}

}  // namespace

void RefForgetKeptGuides() {
  Kept.clear();
  Live.Keep = false;
}

int RefLabelNumber(const std::string& label) {
  if (LabelNumbersBuiltFor != RefLabels.size() || (LabelNumbers.empty() && !RefLabels.empty())) {
    LabelNumbers.clear();
    LabelNumbers.reserve(RefLabels.size());
    for (size_t i = 0; i < RefLabels.size(); ++i) LabelNumbers.emplace(StrLowerCase(RefLabels[i]), int(i));
    LabelNumbersBuiltFor = RefLabels.size();
  }
  const auto found = LabelNumbers.find(StrLowerCase(label));
  return found == LabelNumbers.end() ? -1 : found->second;
}

TStrList RefSortedIgnoringCase(const TStrList& list) {
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) keys.emplace_back(StrUpperCase(list[i]), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  TStrList sorted;
  sorted.reserve(list.size());
  for (const auto& key : keys) sorted.push_back(list[key.second]);
  return sorted;
}

void RefCreateContainers() {
  RefForgetKeptGuides();
  Live = TGuideState{};
  RefLoadCount = ++LoadSerial;
  RefLabels.clear();
  LabelNumbers.clear();
  RefLabelDropDown.clear();
  RefVarieties.Clear();
  RefBarcodes.Clear();
  RefConsensus.Clear();
  RefRegions.Clear();
  RefWineryData.clear();
  RefWines.assign(1, TGuideRecordBytes{});
  RefRecords = 0;
  RefVintageMap.assign(4, 0);
  RefVintageCount = 0;
  RefLetterFirst.fill(0);
  RefLetterLast.fill(-1);
}

void RefInitData(const std::string& code) {
  TBodrelTrace trace;
  LogTrace("> Ref: RefInitData " + RefFilePaths.WineRef);
  const std::string before = RefWineryData.sCountryLoaded();
  KeepLoadedGuide();
  UserCountry = StrTrim(code);
  IniSetUserRefFilePaths();
  const TRefFilePaths& paths = RefFilePaths;
  if (TakeKeptGuide()) {
    if (!StrSameText(before, UserCountry)) RefDetailsReset();
    RefCleanCacheClear();
    LogTrace("< Ref: RefInitData, the guide kept since " + paths.WineRef + " was read");
    return;
  }
  RefLoadCount = ++LoadSerial;
  Live = TGuideState{};
  Live.Country = UserCountry;
  Live.Files = GuideFiles(paths);
  const int64_t stampedAt = NowNanoseconds();
  Live.Stamps = StampsOf(Live.Files);

  const bool hasLabels = FileExists(paths.LablDat);
  RefLabels.clear();
  if (hasLabels) {
    StrListLoadSingle(paths.LablDat, RefLabels);
    StrListEncodeAll(RefLabels);
  }
  LogTrace("> Ref: RefInitData 0a");
  LogTrace("> Ref: RefInitData 0b");
  RefLabelDropDown = RefSortedIgnoringCase(RefLabels);
  LabelNumbers.clear();
  LogTrace("> Ref: RefInitData 0c");

  LogTrace("> Ref: RefInitData 1");
  RefVarieties.RefDataSource(UserCountry, paths.TypeDat, VarietyRedirect);
  LogTrace("> Ref: RefInitData 2 Varietal");
  RefBarcodes.RefDataSource(UserCountry, paths.BarcDat, "");
  RefConsensus.RefDataSource(UserCountry, paths.ConsDat, "");
  RefRegions.RefDataSource(UserCountry, paths.RegnDat, "");

  LogTrace("> Ref: RefInitData 3 Wineries");
  RefVintageMap.assign(4, 0);
  RefVintageCount = 0;
  RefGuideYear = DateToday().year();
  if (FileExists(paths.VintDat)) Live.YearFromFile = RefReadVintageMap(paths.VintDat);

  RefReadWineRecords(paths.WineRef);

  LogTrace("> Ref: RefInitData 5 Wine Records");
  if (!StrSameText(before, UserCountry)) RefDetailsReset();
  RefWineryData.RefDataLoad(UserCountry);
  RefCleanCacheClear();

  if (!hasLabels) {
    RefRecords = 1;
    RefWines.assign(2, TGuideRecordBytes{});
    RefVintageCount = 1;
    RefVintageMap = {0, 0, 9, 0};
  }

  BuildLetterRange();
  RefCheckVintageFile();
  // Files that changed while they were read give a guide that is read
  // again next time.
  Live.Load = RefLoadCount;
  Live.Keep = Settled(Live.Stamps, stampedAt) && StampsOf(Live.Files) == Live.Stamps;
  LogTrace("< Ref: RefInitData");
}

bool RefCheckVintageFile() {
  if (RefRecords <= 0 || RefVintageMap[2] == 9) return true;
  LogTrace("< Vintage File: " + RefFilePaths.VintDat);
  if (!RefDatabaseFailureShown) {
    RefDatabaseFailureShown = true;
    ConfirmOKText("FATAL ERROR: Installation of database failed - please contact " + CompanySupportEmail);
  }
  RefVintageCount = 1;
  RefRecords = 1;
  return false;
}

int RefFirstIndexOfLetter(const std::string& winery) {
  if (winery.empty()) return 0;
  return std::clamp(RefLetterFirst[size_t(RefLetterOf(winery))] - 1, 0, std::max(RefRecords, 0));
}

int RefEndIndexOfLetter(const std::string& winery) {
  if (winery.empty()) return RefRecords;
  return std::clamp(RefLetterLast[size_t(RefLetterOf(winery))] + 1, 0, std::max(RefRecords, 0));
}

std::string RefConsensusText(uint32_t number) { return StrDecodeLine(RefConsensus.Line(number)); }

uint32_t RefConsensusNumber(const std::string& text) {
  if (text.empty()) return 0;
  const std::string line = StrEncodeLine(text);
  const TStrList& list = RefConsensus.StringList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (StrSameText(list[i], line)) return i <= 0xFFFFFF ? uint32_t(i) : 0;
  }
  if (list.size() > 0xFFFFFF) return 0;
  return uint32_t(RefConsensus.Add(line));
}

}  // namespace drovel
