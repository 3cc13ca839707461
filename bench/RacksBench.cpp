// Rebuilding the rack occupancy and the bodrel-wide tag list over a full
// bodrel (2,000 wines, a tag and a rack place for each of their 24 bottles,
// over six racks), each against splitting the same record lines at every
// comma with a plain loop, in the same run.
#include <QCoreApplication>

#include <random>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "common/ListFile.h"
#include "common/SettingsBodrel.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "racks/DoTag.h"
#include "racks/TRacks.h"
#include "mainwindow/DoMain.h"

namespace drovel {
namespace {

constexpr int Wines = 2000, Racks = 6, RackSide = 40;

// The bodrel, opened by the open command: the wines' bottles spread over
// the racks.
void OpenRackedBodrel() {
  const std::string file = BodrelsFolder + "Full.bxt";
  TStrList racks;
  const TStrList rows(RackSide, std::string(RackSide, 'o'));
  for (int k = 0; k < Racks; ++k) {
    racks.push_back(StrEncodeLine(StrListToCsv({"Rack " + std::to_string(k), StrListToCsv(rows), k % 2 ? "Y" : "N",
                                                    "N", std::to_string(k % 3 + 1)})));
  }
  std::mt19937 random(2019);
  TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
  for (int n = 1; n <= Wines; ++n) {
    TBodrel r = bench::FullWine(random, n);
    TStrList names, columns, places;
    for (int b = 0; b < bench::BottlesPerWine; ++b) {
      const int cell = (n * bench::BottlesPerWine + b) % (RackSide * RackSide);
      names.push_back("Rack " + std::to_string((n + b) % Racks));
      columns.push_back(std::to_string(cell % RackSide + 1));
      places.push_back(std::to_string(cell / RackSide + 1));
    }
    r.Data.RackNames = StrListToCsv(names);
    r.Data.RackCols = StrListToCsv(columns);
    r.Data.RackRows = StrListToCsv(places);
    lines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine(file, r, RecordLineFieldIDs.data())));
  }
  bench::WriteBodrelFile(file, lines, racks);
  MainOpenBodrelByName(file);
  if (!BodrelIsOpen) bench::Fail("the bodrel did not open");
}

void GenerateRacklist() { bench::DoNotOptimize(RackGenerateRacklist(std::string())); }

void RebuildTagList() {
  DoTagRebuildTagList(std::string());
  bench::DoNotOptimize(BodrelTagList.size());
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  OpenRackedBodrel();
  const std::string size = std::to_string(Wines) + " wines, " + std::to_string(Racks) + " racks";
  // A save after places changed rebuilds in full; the skip of an unchanged
  // rebuild is not what this measures.
  bench::Pairs("Rack list rebuilt from the records", size, {GenerateRacklist, RackForgetRebuild},
               {bench::PlainSplitOpenLines}, bench::RatioAtMost(5));
  bench::Pairs("Tag list rebuilt from the records", size, {RebuildTagList, DoTagForgetRebuild},
               {bench::PlainSplitOpenLines},
               bench::RatioAtMost(5));
  return 0;
}
