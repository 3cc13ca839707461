// Opening full bodrels of 500, 1,000 and 2,000 wines (the capacity): long
// notes, user fields, a tag and a rack place for every bottle, and a
// transaction log of 20,000 entries beside each. The open is measured
// against reading the same files' lines with a plain buffered read, in the
// same run.
#include <fstream>

#include "BenchFolder.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelIO.h"
#include "common/CommonTypes.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/ListFile.h"
#include "common/TextFiles.h"
#include "bodrel/TransactionLog.h"
#include "common/Utils.h"

namespace drovel {

constexpr int Sizes[] = {500, 1000, 2000};
void OpenFullBodrel(benchmark::State& state, int size);
void PlainReadBodrelAndLog(benchmark::State& state, int size);
void PlainReadBodrelOnly(benchmark::State& state, int size);

namespace {

constexpr int LogEntries = 20000;

std::string BodrelPath(int size) { return BodrelsFolder + "Cellar" + std::to_string(size) + ".bxt"; }

// Nothing open, so that every round opens the file again.
void ForgetOpenBodrel() {
  OpenBodrelFile.clear();
  BodrelIsOpen = false;
  BodrelChanged = false;
  BodrelLines.clear();
}

// The files of every size, written once.
void MakeFiles() {
  static bool made = false;
  if (made) return;
  made = true;
  bench::UsePrivateDataFolders();
  IniSetDates();
  IniInitFieldNames();
  IniInitRegVariables();
  const TStrList racks = bench::FullRackLines();
  const TStrList logLines = bench::FullLogLines(LogEntries);
  const TStrList log = {BodrelLogSeeLogfile}, none;
  auto save = [&](const std::string& path, const TStrList& lines) {
    HeaderOptionsText.clear();
    Str8ListsSaveToFile(path, 8,
                        {TListOut{IOBodrelHeaderLine("", ""), &lines}, TListOut{BodrelLogSectionName, &log},
                         TListOut{WineryDetailsSectionName, &none}, TListOut{RacksSectionName, &racks},
                         TListOut{RulesSectionName, &none}, TListOut{ReportTemplatesSectionName, &none},
                         TListOut{BackupsSectionName, &none}},
                        ConfigSectionName, "[Program]\r\n");
  };
  for (int size : Sizes) {
    const std::string path = BodrelPath(size);
    save(path, bench::FullRecordLines(size));
    // Saved once with what the open fills in, as a bodrel in use is.
    ForgetOpenBodrel();
    if (BodrelUserOpenBodrel(path)) save(path, BodrelLines);
    ForgetOpenBodrel();
    StrListSaveToFile(FileNameReplaceExt(path, ".log"), "Bodrel Log,2019", logLines);
  }
}

size_t PlainReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  size_t bytes = 0;
  while (std::getline(in, line)) bytes += line.size();
  return bytes;
}

}  // namespace

// The user's open: the file read and checked, the log loaded.
void OpenFullBodrel(benchmark::State& state, int size) {
  MakeFiles();
  const std::string file = BodrelPath(size);
  for (auto _ : state) {
    ForgetOpenBodrel();
    if (!BodrelUserOpenBodrel(file) || BodrelChanged) state.SkipWithError("the bodrel did not open unchanged");
    benchmark::DoNotOptimize(BodrelLines.size());
  }
  ForgetOpenBodrel();
  state.SetItemsProcessed(int64_t(state.iterations()) * size);
}

// The bodrel file's lines and its log's, as a plain program reads them.
void PlainReadBodrelAndLog(benchmark::State& state, int size) {
  MakeFiles();
  const std::string file = BodrelPath(size);
  const std::string log = FileNameReplaceExt(file, ".log");
  for (auto _ : state) benchmark::DoNotOptimize(PlainReadLines(file) + PlainReadLines(log));
  state.SetItemsProcessed(int64_t(state.iterations()) * size);
}

// The bodrel file's lines alone.
void PlainReadBodrelOnly(benchmark::State& state, int size) {
  MakeFiles();
  const std::string file = BodrelPath(size);
  for (auto _ : state) benchmark::DoNotOptimize(PlainReadLines(file));
  state.SetItemsProcessed(int64_t(state.iterations()) * size);
}

}  // namespace drovel

int main(int argc, char** argv) {
  drovel::UtilKeepFreedMemory();
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int size : drovel::Sizes) {
    const std::string n = std::to_string(size);
    const std::string open = "OpenFullBodrel" + n, plain = "PlainReadBodrelAndLog" + n,
                      bodrel = "PlainReadBodrelOnly" + n;
    benchmark::RegisterBenchmark(open.c_str(), drovel::OpenFullBodrel, size)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(plain.c_str(), drovel::PlainReadBodrelAndLog, size)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(bodrel.c_str(), drovel::PlainReadBodrelOnly, size)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    pairs.emplace_back(open, plain);
    pairs.emplace_back(open, bodrel);
  }
  return drovel::bench::RunWithRatios(argc, argv, pairs);
}
