// Parsing and writing back the record lines of a full bodrel (2,000 wines
// with long notes and a tag and a rack place for every bottle), through the
// fixed record and through the list form, against splitting the same
// lines at every comma with a plain loop.
#include <QCoreApplication>

#include <random>

#include "BenchProgram.h"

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

void PlainSplit() {
  TStrList items;
  size_t total = 0;
  for (const std::string& line : Lines()) {
    bench::PlainSplitLine(line, items);
    total += items.size();
  }
  bench::DoNotOptimize(total);
}

// As the open bodrel reads a record and writes it back.
void FixedRecordLines() {
  TBodrel record;
  size_t total = 0;
  for (const std::string& line : Lines()) {
    IOBodrelRecordFromCsv(record, line);
    total += IOBodrelRecordToStoredLine("", record, RecordLineFieldIDs.data()).size();
  }
  bench::DoNotOptimize(total);
}

// As a bodrel list takes the lines in and writes them out.
void ListRecordLines() {
  TListRecord record;
  size_t total = 0;
  for (const std::string& line : Lines()) {
    record.CsvToList(line);
    total += record.ToCsv().size();
  }
  bench::DoNotOptimize(total);
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  RackLines = bench::FullRackLines();
  RackInvalidateCache();
  const std::string size = std::to_string(BodrelCapacity) + " wines";
  bench::Pairs("Record lines parsed and written (wine record)", size, {FixedRecordLines}, {PlainSplit},
               bench::RatioAtMost(10));
  bench::Pairs("Record lines parsed and written (list record)", size, {ListRecordLines}, {PlainSplit},
               bench::NoGoal());
  return 0;
}
