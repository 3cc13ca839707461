// The record search over a full bodrel (2,000 wines with long notes and a
// tag and a rack place for every bottle, opened by the open command) with
// a filter of three condition lines (a text, a number and a date test),
// every match reported through a callback, against reading the same
// records with no test; a condition list of the same three tests over the
// same wines as list records, against reading the fields it tests; and
// the same search over the 100,000-wine benchmark guide, against reading
// its records through the search's guide reader.
#include <QCoreApplication>

#include <memory>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/TListRecordClass.h"
#include "common/Countries.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "common/ListFile.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsReference.h"
#include "common/IniFile.h"
#include "common/Utils.h"
#include "guide/RefInit.h"
#include "mainwindow/DoMain.h"
#include "rules/RecordSearch.h"
#include "rules/SearchGuide.h"
#include "rules/TListFilterClass.h"

namespace drovel {
namespace {

const std::vector<std::string> Conditions = {"Winery,Contains,HILL,Or", "Value,>,50,And",
                                             "Purchased,<,1 Jan 2015,And"};

TWineFilter ThreeTests() {
  TWineFilter filter = BlankFilter;
  filter.Conditions = std::make_shared<TStrList>(Conditions);
  return filter;
}

void ReadRecords() {
  TBodrel record;
  size_t total = 0;
  for (int n = 1; n < int(BodrelLines.size()); ++n) {
    IOBodrelReadRecord("", record, n);
    total += record.Wine.Names.Winery.size();
  }
  bench::DoNotOptimize(total);
}

void FindNextCallback() {
  TWineFilter filter = ThreeTests();
  TBodrel result;
  int matches = 0;
  IOBodrelFindNext("", result, [&](TBodrel&) { ++matches; }, filter, 0, SearchWholeFile, SearchWholeFile,
                   SearchSourceBodrel);
  if (matches == 0) bench::Fail("the search found nothing");
}

// The wines as list records, made once.
std::vector<TListRecord>& ListRecords() {
  static std::vector<TListRecord> records = [] {
    std::vector<TListRecord> out(BodrelLines.size() - 1);
    for (size_t n = 1; n < BodrelLines.size(); ++n) out[n - 1].CsvToList(BodrelLines[n]);
    return out;
  }();
  return records;
}

void ReadListFields() {
  size_t total = 0;
  for (TListRecord& r : ListRecords()) {
    total += r.GetStr(rfi::Winery).size() + r.GetStr(rfi::Value).size() + r.GetStr(rfi::Purchased).size();
  }
  bench::DoNotOptimize(total);
}

void ListFilterIsMatch() {
  static TListFilter list = [] {
    TListFilter l;
    l.FromOldFilter(ThreeTests());
    return l;
  }();
  int matches = 0;
  for (TListRecord& r : ListRecords()) matches += list.IsMatch(r);
  bench::DoNotOptimize(matches);
}

void ReadGuideRecords() {
  TSearchGuideReader& guide = *SearchGuideReader;
  TBodrel record;
  const int count = guide.RecordCount();
  size_t total = 0;
  for (int n = 1; n <= count; ++n) {
    guide.RecordToBodrel(n, record);
    total += record.Wine.Names.Winery.size();
  }
  bench::DoNotOptimize(total);
}

void FindNextGuideCallback() {
  TWineFilter filter = ThreeTests();
  TBodrel result;
  int matches = 0;
  IOBodrelFindNext("", result, [&](TBodrel&) { ++matches; }, filter, 0, SearchWholeFile, 1, SearchSourceGuide);
  if (matches == 0) bench::Fail("the guide search found nothing");
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  ValueRange = 0.2;
  const std::string file = BodrelsFolder + "Search.bxt";
  bench::OpenFullBodrel(file, BodrelCapacity);
  const std::string size = std::to_string(BodrelCapacity) + " wines";
  bench::Pairs("Record search, three conditions", size, {FindNextCallback}, {ReadRecords}, bench::RatioAtMost(5));
  bench::Pairs("Condition list over list records", size, {ListFilterIsMatch}, {ReadListFields},
               bench::RatioAtMost(5));
  RefFolder = DROVEL_BENCH_GUIDE;
  IniLoadCountryTable();
  RefCreateContainers();
  RefInitData("USA");
  bench::Pairs("Record search of the guide, three conditions", "100,000 guide wines", {FindNextGuideCallback},
               {ReadGuideRecords}, bench::RatioAtMost(5));
  return 0;
}
