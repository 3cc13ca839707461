// Splitting and joining 1,000,000 CSV record lines, against a plain split at
// every comma and a plain join with commas.
#include <QCoreApplication>

#include <random>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"

namespace drovel {
namespace {

// Each run goes round the 1,000 distinct lines with i % DistinctLines, so every line is handled
// 1,000 times while little text is held in memory.
constexpr int LineCount = 1000000;
constexpr int DistinctLines = 1000;

// Record lines of 51 fields, a few quoted, with an entity now and then.
const TStrList& Lines() {
  // Built on the first call, which falls in the untimed pair that Pairs runs first, so no timed
  // run pays for it. The fixed seed gives both sides the same lines.
  static const TStrList lines = [] {
    std::mt19937 random(2019);
    const char* words[] = {"Chateau", "Domaine", "Reserve", "Shiraz", "Merlot", "Pinot Noir", "", "2015",
                           "12.50", "15 Dec 2026", "Ros&#233;", "\"Brut, Rose\"", "n/a", "3", "Y", "Barossa"};
    TStrList out;
    for (int i = 0; i < DistinctLines; ++i) {
      std::string line = std::to_string(i);
      // The line number and 50 words make 51 fields. The quoted word holds a comma, so the plain
      // split cuts it in two and yields more than 51 items for such a line.
      for (int k = 1; k < 51; ++k) line += std::string(",") + words[random() % 16];
      out.push_back(line);
    }
    return out;
  }();
  return lines;
}

void PlainSplitJoin() {
  TStrList items;
  size_t total = 0;
  for (int i = 0; i < LineCount; ++i) {
    bench::PlainSplitLine(Lines()[size_t(i % DistinctLines)], items);
    std::string joined;
    for (size_t k = 0; k < items.size(); ++k) {
      // The comma goes before every item but the first, which restores the input line exactly,
      // quoted commas included.
      if (k) joined.push_back(',');
      joined += items[k];
    }
    total += joined.size();
  }
  bench::DoNotOptimize(total);
}

void CsvSplitJoin() {
  TStrList items;
  size_t total = 0;
  for (int i = 0; i < LineCount; ++i) {
    StrCsvToList(Lines()[size_t(i % DistinctLines)], items);
    total += StrListToCsv(items).size();
  }
  bench::DoNotOptimize(total);
}

void PlainSplit() {
  TStrList items;
  for (int i = 0; i < LineCount; ++i) bench::PlainSplitLine(Lines()[size_t(i % DistinctLines)], items);
  // Only the last line's items remain here; using them keeps the compiler from dropping the
  // splits.
  bench::DoNotOptimize(items.data());
}

void CsvSplit() {
  TStrList items;
  for (int i = 0; i < LineCount; ++i) StrCsvToList(Lines()[size_t(i % DistinctLines)], items);
  bench::DoNotOptimize(items.data());
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  // At least 5 pairs and at most 15, stopping in between once 8,000 ms are spent, unless
  // DROVEL_BENCH_ROUNDS fixes the count.
  const bench::TRounds rounds{5, 15, 8000};
  bench::Pairs("CSV split", "1,000,000 lines", {CsvSplit}, {PlainSplit}, bench::NoGoal(), rounds);
  bench::Pairs("CSV split and join", "1,000,000 lines", {CsvSplitJoin}, {PlainSplitJoin}, bench::NoGoal(), rounds);
  return 0;
}
