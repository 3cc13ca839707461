// Parsing and writing back the record lines of a full bodrel (2,000 wines
// with long notes and a tag and a rack place for every bottle), through the
// fixed record and through the list form, against splitting the same
// lines at every comma with a plain loop.
#include <random>

#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/CommonTypes.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "bodrel/RackLabels.h"
#include "bodrel/TListRecordClass.h"
#include "common/LineCodec.h"

namespace drovel {
namespace {

// The bodrel's record lines in their stored form.
const TStrList& Lines() {
  static const TStrList lines = [] {
    std::mt19937 random(2019);
    TStrList out;
    for (int n = 1; n <= BodrelCapacity; ++n) {
      const TBodrel r = bench::FullWine(random, n);
      out.push_back(StrEncodeLine(IOBodrelRecordToCsvLine("", r, RecordLineFieldIDs.data())));
    }
    return out;
  }();
  return lines;
}

void SetUpBodrel() {
  IniSetDates();
  IniInitFieldNames();
  IniInitRegVariables();
  RackLines = {"Main,\"" + RackDefaultLayout() + "\",Y,N,1", "Side,\"" + RackDefaultLayout() + "\",N,N,2"};
  RackInvalidateCache();
  Lines();
}

void PlainSplit(benchmark::State& state) {
  SetUpBodrel();
  TStrList items;
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& line : Lines()) {
      bench::PlainSplitLine(line, items);
      total += items.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * BodrelCapacity);
}

// As the open bodrel reads a record and writes it back.
void FixedRecordLines(benchmark::State& state) {
  SetUpBodrel();
  TBodrel record;
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& line : Lines()) {
      IOBodrelRecordFromCsv(record, line);
      total += StrEncodeLine(IOBodrelRecordToCsvLine("", record, RecordLineFieldIDs.data())).size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * BodrelCapacity);
}

// As a bodrel list takes the lines in and writes them out.
void ListRecordLines(benchmark::State& state) {
  SetUpBodrel();
  TListRecord record;
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& line : Lines()) {
      record.CsvToList(line);
      total += record.ToCsv().size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * BodrelCapacity);
}

BENCHMARK(PlainSplit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FixedRecordLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListRecordLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  return drovel::bench::RunWithRatios(argc, argv,
                                      {{"FixedRecordLines", "PlainSplit"}, {"ListRecordLines", "PlainSplit"}});
}
