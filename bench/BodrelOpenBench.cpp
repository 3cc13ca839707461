// Opening bodrels of 500, 1,000 and 2,000 wines (the capacity): long notes,
// a tag and a rack place for every bottle, and a transaction log of 20,000
// entries beside each. The open is measured against reading the same
// files' lines with a plain buffered read, in the same run.
#include <fstream>
#include <random>

#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/Clock.h"
#include "common/CommonTypes.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "bodrel/RackLabels.h"
#include "common/TextFiles.h"
#include "bodrel/TransactionLog.h"
#include "common/Utils.h"

namespace drovel {

constexpr int Sizes[] = {500, 1000, 2000};
void OpenBodrel(benchmark::State& state, int size);
void PlainRead(benchmark::State& state, int size);
void PlainReadBodrel(benchmark::State& state, int size);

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
  IniSetDates();
  IniInitFieldNames();
  BodrelsFolder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/drovel-open-bench/";
  TempFolder = BodrelsFolder;
  LogFolder = BodrelsFolder;
  UtilForceFolder(BodrelsFolder);
  IniInitRegVariables();
  const TStrList racks = {"Main,\"" + RackDefaultLayout() + "\",Y,N,1", "Side,\"" + RackDefaultLayout() + "\",N,N,2"};
  std::mt19937 random(2019);
  // Entries of the last twelve months, so that the open's pruning keeps them all.
  TStrList logLines = {LogHeaderLine()};
  const QDate today = DateToday();
  for (int i = 0; i < LogEntries; ++i) {
    const QDate month = today.addMonths(-(11 - i * 12 / LogEntries));
    logLines.push_back(std::to_string(month.year()) + "," + std::to_string(month.month()) + ",1,1,2010,Hill Estate,Reserve " +
                       std::to_string(i % 2000) + ",Shiraz,2,1,25.00,12.50,12.50,0,0,0,0,12.50,-1,,,,,,,,,,,,,,,");
  }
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
    TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
    for (int n = 1; n <= size; ++n) {
      lines.push_back(
          StrEncodeLine(IOBodrelRecordToCsvLine("", bench::FullWine(random, n), RecordLineFieldIDs.data())));
    }
    save(path, lines);
    // Saved once with what the open fills in, as a bodrel in use is.
    ForgetOpenBodrel();
    if (BodrelUserOpenBodrel(path)) save(path, BodrelLines);
    ForgetOpenBodrel();
    StrListSaveToFile(FileNameReplaceExt(path, ".log"), BodrelLogSectionName, logLines);
  }
}

}  // namespace

void OpenBodrel(benchmark::State& state, int size) {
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

static size_t PlainReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  size_t bytes = 0;
  while (std::getline(in, line)) bytes += line.size();
  return bytes;
}

// The bodrel file's lines and its log's, as a plain program reads them.
void PlainRead(benchmark::State& state, int size) {
  MakeFiles();
  const std::string file = BodrelPath(size);
  const std::string log = FileNameReplaceExt(file, ".log");
  for (auto _ : state) benchmark::DoNotOptimize(PlainReadLines(file) + PlainReadLines(log));
  state.SetItemsProcessed(int64_t(state.iterations()) * size);
}

// The bodrel file's lines alone: the open reads the log only once the
// transaction log is loaded with it.
void PlainReadBodrel(benchmark::State& state, int size) {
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
    const std::string open = "OpenBodrel" + n, plain = "PlainRead" + n, bodrel = "PlainReadBodrel" + n;
    benchmark::RegisterBenchmark(open.c_str(), drovel::OpenBodrel, size)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(plain.c_str(), drovel::PlainRead, size)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(bodrel.c_str(), drovel::PlainReadBodrel, size)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    pairs.emplace_back(open, plain);
    pairs.emplace_back(open, bodrel);
  }
  return drovel::bench::RunWithRatios(argc, argv, pairs);
}
