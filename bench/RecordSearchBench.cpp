// The record search over a full bodrel (2,000 wines with long notes and a
// tag and a rack place for every bottle) with a filter of three condition
// lines (a text, a number and a date test), every match reported through a
// callback, against reading the same records with no test; and a condition
// list of the same three tests over the same wines as list records,
// against reading the fields it tests; and the same search over the
// 100,000-wine benchmark guide, against reading its records through the
// search's guide reader.
#include <QCoreApplication>

#include <memory>
#include <random>

#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RackLabels.h"
#include "bodrel/TListRecordClass.h"
#include "common/Countries.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "common/ListFile.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsReference.h"
#include "common/Utils.h"
#include "guide/GuideInstall.h"
#include "guide/RefInit.h"
#include "rules/DoRule.h"
#include "rules/RecordSearch.h"
#include "rules/SearchGuide.h"
#include "rules/TListFilterClass.h"

namespace drovel {
namespace {

const std::vector<std::string> Conditions = {"Winery,Contains,HILL,Or", "Value,>,50,And",
                                             "Purchased,<,1 Jan 2015,And"};

void SetUpBodrel() {
  static const bool done = [] {
    IniSetDates();
    IniInitFieldNames();
    ValueRange = 0.2;
    RackLines = {"Main,\"" + RackDefaultLayout() + "\",Y,N,1", "Side,\"" + RackDefaultLayout() + "\",N,N,2"};
    RackInvalidateCache();
    std::mt19937 random(2019);
    BodrelLines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
    for (int n = 1; n <= BodrelCapacity; ++n) {
      const TBodrel r = bench::FullWine(random, n);
      BodrelLines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine("", r, RecordLineFieldIDs.data())));
    }
    OpenBodrelFile = BodrelFileName = "/nonexistent/Bench.bxt";
    BodrelIsOpen = true;
    BodrelOpenFailed = false;
    BodrelFormatLetter = "C";
    return true;
  }();
  (void)done;
}

void ReadRecords(benchmark::State& state) {
  SetUpBodrel();
  TBodrel record;
  for (auto _ : state) {
    size_t total = 0;
    for (int n = 1; n < int(BodrelLines.size()); ++n) {
      IOBodrelReadRecord("", record, n);
      total += record.Wine.Names.Winery.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * BodrelCapacity);
}

void FindNextCallback(benchmark::State& state) {
  SetUpBodrel();
  TWineFilter filter = BlankFilter;
  filter.Conditions = std::make_shared<TStrList>(Conditions);
  TBodrel result;
  for (auto _ : state) {
    int matches = 0;
    IOBodrelFindNext("", result, [&](TBodrel&) { ++matches; }, filter, 0, SearchWholeFile, SearchWholeFile,
                     SearchSourceBodrel);
    benchmark::DoNotOptimize(matches);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * BodrelCapacity);
}

// The wines as list records, made once.
std::vector<TListRecord>& ListRecords() {
  static std::vector<TListRecord> records = [] {
    SetUpBodrel();
    std::vector<TListRecord> out(BodrelCapacity);
    for (int n = 1; n <= BodrelCapacity; ++n) out[size_t(n - 1)].CsvToList(BodrelLines[size_t(n)]);
    return out;
  }();
  return records;
}

void ReadListFields(benchmark::State& state) {
  std::vector<TListRecord>& records = ListRecords();
  for (auto _ : state) {
    size_t total = 0;
    for (TListRecord& r : records) {
      total += r.GetStr(rfi::Winery).size() + r.GetStr(rfi::Value).size() + r.GetStr(rfi::Purchased).size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * BodrelCapacity);
}

void ListFilterIsMatch(benchmark::State& state) {
  std::vector<TListRecord>& records = ListRecords();
  TWineFilter filter = BlankFilter;
  filter.Conditions = std::make_shared<TStrList>(Conditions);
  TListFilter list;
  list.FromOldFilter(filter);
  for (auto _ : state) {
    int matches = 0;
    for (TListRecord& r : records) matches += list.IsMatch(r);
    benchmark::DoNotOptimize(matches);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * BodrelCapacity);
}

// The benchmark guide loaded, and the search's reader over it.
TSearchGuideReader& Guide() {
  static TSearchGuideReader& reader = []() -> TSearchGuideReader& {
    SetUpBodrel();
    LogFolder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/";
    RefFolder = DROVEL_BENCH_GUIDE;
    UserCountry = "USA";
    IniLoadCountryTable();
    RulesInstallSlots();
    GuideInstallSlots();
    RefInitData("USA");
    return *SearchGuideReader;
  }();
  return reader;
}

void ReadGuideRecords(benchmark::State& state) {
  TSearchGuideReader& guide = Guide();
  TBodrel record;
  const int count = guide.RecordCount();
  for (auto _ : state) {
    size_t total = 0;
    for (int n = 1; n <= count; ++n) {
      guide.RecordToBodrel(n, record);
      total += record.Wine.Names.Winery.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void FindNextGuideCallback(benchmark::State& state) {
  const int count = Guide().RecordCount();
  TWineFilter filter = BlankFilter;
  filter.Conditions = std::make_shared<TStrList>(Conditions);
  TBodrel result;
  int matches = 0;
  for (auto _ : state) {
    matches = 0;
    IOBodrelFindNext("", result, [&](TBodrel&) { ++matches; }, filter, 0, SearchWholeFile, 1, SearchSourceGuide);
    benchmark::DoNotOptimize(matches);
  }
  state.counters["matches"] = matches;
  state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

BENCHMARK(ReadRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FindNextCallback)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadListFields)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListFilterIsMatch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadGuideRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FindNextGuideCallback)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return drovel::bench::RunWithRatios(argc, argv,
                                      {{"FindNextCallback", "ReadRecords"},
                                       {"ListFilterIsMatch", "ReadListFields"},
                                       {"FindNextGuideCallback", "ReadGuideRecords"}});
}
