// Rebuilding the rack occupancy and the bodrel-wide tag list over a full
// bodrel (2,000 wines, a tag and a rack place for each of their 24 bottles,
// over six racks), each against splitting the same record lines at every
// comma with a plain loop, in the same run.
#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <random>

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

namespace drovel {
namespace {

constexpr int Wines = 2000, Racks = 6, RackSide = 40;

// The open bodrel, made once: the wines' bottles spread over the racks.
void OpenFullBodrel() {
  static bool made = false;
  if (made) return;
  made = true;
  static QTemporaryDir dir;
  UtilProgramFolderOverride = FromQString(dir.path()) + "/program/";
  UtilSetDataFolders();
  IniSetDates();
  IniInitFieldNames();
  IniDefaultUserFieldCaptions();
  const std::string file = BodrelsFolder + "Full.bxt";
  FileWriteText(file, "");

  RackLines.clear();
  const TStrList rows(RackSide, std::string(RackSide, 'o'));
  for (int k = 0; k < Racks; ++k) {
    RackLines.push_back(StrEncodeLine(StrListToCsv({"Rack " + std::to_string(k), StrListToCsv(rows), k % 2 ? "Y" : "N",
                                                    "N", std::to_string(k % 3 + 1)})));
  }
  std::mt19937 random(2019);
  BodrelLines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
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
    BodrelLines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine(file, r, RecordLineFieldIDs.data())));
  }
  OpenBodrelFile = BodrelFileName = file;
  BodrelIsOpen = true;
  BodrelOpenFailed = false;
  BodrelFormatLetter = "C";
  PendingRecord = TPendingRecord();
  RackInvalidateCache();
}

void PlainSplit(benchmark::State& state) {
  OpenFullBodrel();
  std::vector<std::string> items;
  for (auto _ : state) {
    size_t count = 0;
    for (size_t n = 1; n < BodrelLines.size(); ++n) {
      bench::PlainSplitLine(BodrelLines[n], items);
      count += items.size();
    }
    benchmark::DoNotOptimize(count);
  }
}

void GenerateRacklist(benchmark::State& state) {
  OpenFullBodrel();
  for (auto _ : state) benchmark::DoNotOptimize(RackGenerateRacklist(std::string()));
}

void RebuildTagList(benchmark::State& state) {
  OpenFullBodrel();
  for (auto _ : state) {
    DoTagRebuildTagList(std::string());
    benchmark::DoNotOptimize(BodrelTagList.size());
  }
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  using TRoutine = void (*)(benchmark::State&);
  const std::pair<const char*, TRoutine> benchmarks[] = {{"PlainSplit", drovel::PlainSplit},
                                                         {"GenerateRacklist", drovel::GenerateRacklist},
                                                         {"RebuildTagList", drovel::RebuildTagList}};
  for (const auto& [name, routine] : benchmarks) {
    benchmark::RegisterBenchmark(name, routine)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
  }
  return drovel::bench::RunWithRatios(argc, argv,
                                      {{"GenerateRacklist", "PlainSplit"}, {"RebuildTagList", "PlainSplit"}});
}
