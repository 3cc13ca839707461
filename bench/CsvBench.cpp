// Splitting and joining 1,000,000 CSV record lines, against a plain split at
// every comma and a plain join with commas.
#include <random>

#include "BenchRatios.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"

namespace drovel {
namespace {

constexpr int LineCount = 1000000;
constexpr int DistinctLines = 1000;

// Record lines of 51 fields, a few quoted, with an entity now and then.
const TStrList& Lines() {
  static const TStrList lines = [] {
    std::mt19937 random(2019);
    const char* words[] = {"Chateau", "Domaine", "Reserve", "Shiraz", "Merlot", "Pinot Noir", "", "2015",
                           "12.50", "15 Dec 2026", "Ros&#233;", "\"Brut, Rose\"", "n/a", "3", "Y", "Barossa"};
    TStrList out;
    for (int i = 0; i < DistinctLines; ++i) {
      std::string line = std::to_string(i);
      for (int k = 1; k < 51; ++k) line += std::string(",") + words[random() % 16];
      out.push_back(line);
    }
    return out;
  }();
  return lines;
}

void PlainSplitJoin(benchmark::State& state) {
  TStrList items;
  for (auto _ : state) {
    size_t total = 0;
    for (int i = 0; i < LineCount; ++i) {
      const std::string& line = Lines()[size_t(i % DistinctLines)];
      bench::PlainSplitLine(line, items);
      std::string joined;
      for (size_t k = 0; k < items.size(); ++k) {
        if (k) joined.push_back(',');
        joined += items[k];
      }
      total += joined.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * LineCount);
}

void CsvSplitJoin(benchmark::State& state) {
  TStrList items;
  for (auto _ : state) {
    size_t total = 0;
    for (int i = 0; i < LineCount; ++i) {
      StrCsvToList(Lines()[size_t(i % DistinctLines)], items);
      total += StrListToCsv(items).size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * LineCount);
}

void PlainSplit(benchmark::State& state) {
  TStrList items;
  for (auto _ : state) {
    for (int i = 0; i < LineCount; ++i) {
      const std::string& line = Lines()[size_t(i % DistinctLines)];
      bench::PlainSplitLine(line, items);
    }
    benchmark::DoNotOptimize(items.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * LineCount);
}

void CsvSplit(benchmark::State& state) {
  TStrList items;
  for (auto _ : state) {
    for (int i = 0; i < LineCount; ++i) StrCsvToList(Lines()[size_t(i % DistinctLines)], items);
    benchmark::DoNotOptimize(items.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * LineCount);
}

BENCHMARK(PlainSplit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CsvSplit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainSplitJoin)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CsvSplitJoin)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  return drovel::bench::RunWithRatios(argc, argv, {{"CsvSplit", "PlainSplit"}, {"CsvSplitJoin", "PlainSplitJoin"}});
}
