#include "guide/RefInit.h"

#include <algorithm>
#include <unordered_map>

#include "bodrel/BodrelIO.h"
#include "common/Clock.h"
#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/Neighbours.h"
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

}  // namespace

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
  ++RefLoadCount;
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
  ++RefLoadCount;
  LogTrace("> Ref: RefInitData " + RefFilePaths.WineRef);
  UserCountry = StrTrim(code);
  IniSetUserRefFilePaths();
  const TRefFilePaths& paths = RefFilePaths;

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
  if (FileExists(paths.VintDat)) RefReadVintageMap(paths.VintDat);

  RefReadWineRecords(paths.WineRef);

  LogTrace("> Ref: RefInitData 5 Wine Records");
  if (!StrSameText(RefWineryData.sCountryLoaded(), UserCountry)) RefDetailsReset();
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
