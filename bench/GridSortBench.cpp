// The file sort of a full bodrel (2,000 wines) by three keys against one
// pass that reads and writes back every record, and the Bodrel grid's fill
// against reading the records; the fill's longest hold of the window is
// reported as "hold_ms".
#include <random>

#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSort.h"
#include "bodrel/RackLabels.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/SettingsBodrel.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/GridDisplay.h"

namespace drovel {
namespace {

const TStrList& Lines() {
  static const TStrList lines = [] {
    std::mt19937 random(2019);
    TStrList out = {StrEncodeLine(IOBodrelFieldHeaderLine())};
    for (int n = 1; n <= BodrelCapacity; ++n) {
      TBodrel r = bench::FullWine(random, n);
      // Shuffled names and stocks, so that the sort has work to do.
      r.Wine.Names.Winery = "Winery " + std::to_string(random() % 300);
      r.Data.Qty = int16_t(random() % 30);
      out.push_back(StrEncodeLine(IOBodrelRecordToCsvLine("", r, RecordLineFieldIDs.data())));
    }
    return out;
  }();
  return lines;
}

void OpenFresh() {
  static bool ready = false;
  if (!ready) {
    IniSetDates();
    IniInitFieldNames();
    IniInitRegVariables();
    IniDefaultBodrelColumns();
    RackLines = {"Main,\"" + RackDefaultLayout() + "\",Y,N,1", "Side,\"" + RackDefaultLayout() + "\",N,N,2"};
    RackInvalidateCache();
    ready = true;
  }
  BodrelLines = Lines();
  OpenBodrelFile = BodrelFileName = "/tmp/Bench.bxt";
  BodrelIsOpen = true;
  BodrelOpenFailed = false;
  BodrelFormatLetter = "C";
  PendingRecord = TPendingRecord();
}

void ReadWritePass(benchmark::State& state) {
  OpenFresh();
  TBodrel r = BlankBodrel;
  for (auto _ : state) {
    for (int i = 1; i <= BodrelCapacity; ++i) {
      IOBodrelReadRecord(std::string(), r, i);
      IOBodrelWriteRecord(std::string(), r, i, false);
    }
    IOBodrelFlushPendingRecord();
  }
}

void FileSortThreeKeys(benchmark::State& state) {
  TSortFields keys = NoSortFields;
  keys[0] = 4;   // Winery
  keys[1] = 0;   // Vintage, descending
  keys[2] = 8;   // Stock
  for (auto _ : state) {
    state.PauseTiming();
    OpenFresh();
    state.ResumeTiming();
    IOBodrelSort(" R ", keys);
  }
}

void ReadRecords(benchmark::State& state) {
  OpenFresh();
  TBodrel r = BlankBodrel;
  for (auto _ : state) {
    for (int i = 1; i <= BodrelCapacity; ++i) IOBodrelReadRecord(std::string(), r, i);
    benchmark::DoNotOptimize(r);
  }
}

void BodrelFill(benchmark::State& state) {
  OpenFresh();
  GridFillLongestHold = 0;
  for (auto _ : state) {
    TBodrel work = BlankBodrel;
    const int shown = BgndBodrelDisplayWines(std::string(), work, BlankFilter, 0, false,
                                             BodrelColumnListText(), -1, &MainBodrelGrid());
    if (shown != BodrelCapacity) state.SkipWithError("not every wine shown");
  }
  state.counters["hold_ms"] = double(GridFillLongestHold) / 1000.0;
}

BENCHMARK(ReadWritePass)->Unit(benchmark::kMillisecond);
BENCHMARK(FileSortThreeKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BodrelFill)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  return drovel::bench::RunWithRatios(argc, argv,
                                      {{"FileSortThreeKeys", "ReadWritePass"}, {"BodrelFill", "ReadRecords"}});
}
