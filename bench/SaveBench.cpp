// Saving full bodrels of 500, 1,000 and 2,000 wines (the capacity: long
// notes, user fields, 24 placed and tagged bottles each) whose transaction
// log of 20,000 entries is loaded, each against one plain write with fsync
// of the same bytes; and one take-out in the full bodrel of 2,000 wines
// (the record change, its log entry and the save) against the same plain
// write.
#include <QCoreApplication>
#include <QLocale>

#include <fcntl.h>
#include <unistd.h>

#include "BenchFolder.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelIO.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/ListFile.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "racks/RacksInstall.h"

namespace drovel {
namespace {

constexpr int Sizes[] = {500, 1000, 2000};
constexpr int LogEntries = 20000;

std::string BodrelPath(int wines) { return BodrelsFolder + "Full" + std::to_string(wines) + ".bxt"; }

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  bench::UsePrivateDataFolders();
  IniSetDates();
  IniInitFieldNames();
  IniInitRegVariables();
  IniDefaultUserFieldCaptions();
  IniFileName = ConfigFolder + "Drovel.ini";
  FileWriteText(IniFileName, "[Program]\r\nPage=1\r\n\r\n[Bodrel]\r\nBodrel Autosave Minutes=5\r\n");
  // The bodrels and their logs as a save left them.
  const TStrList racks = bench::FullRackLines(), log = {BodrelLogSeeLogfile}, none;
  const TStrList logLines = bench::FullLogLines(LogEntries);
  for (int wines : Sizes) {
    const TStrList lines = bench::FullRecordLines(wines);
    Str8ListsSaveToFile(BodrelPath(wines), 8,
                        {TListOut{IOBodrelHeaderLine("", ""), &lines}, TListOut{BodrelLogSectionName, &log},
                         TListOut{WineryDetailsSectionName, &none}, TListOut{RacksSectionName, &racks},
                         TListOut{RulesSectionName, &none}, TListOut{ReportTemplatesSectionName, &none},
                         TListOut{BackupsSectionName, &none}},
                        ConfigSectionName, "[Program]\r\n");
    StrListSaveToFile(LogLogfileName(BodrelPath(wines)), "Bodrel Log,2019", logLines);
  }
}

// The bodrel open as the user's open leaves it, its log loaded.
void OpenFull(benchmark::State& state, int wines) {
  Prepare();
  const std::string file = BodrelPath(wines);
  if (OpenBodrelFile != file) {
    IOBodrelClose();
    if (!BodrelUserOpenBodrel(file)) state.SkipWithError("the bodrel did not open");
  }
  if (LogLoadedFileName != LogLogfileName(file)) LogOpenLogfile(file);
}

void SaveFullBodrel(benchmark::State& state, int wines) {
  OpenFull(state, wines);
  for (auto _ : state) {
    BodrelChanged = true;
    if (!IOBodrelSave(true)) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * FileGetSize(OpenBodrelFile));
}

void PlainWriteFsync(benchmark::State& state, int wines) {
  OpenFull(state, wines);
  BodrelChanged = true;
  IOBodrelSave(true);
  std::string bytes;
  FileReadBytes(OpenBodrelFile, bytes);
  const std::string plain = BodrelsFolder + "Plain.bxt";
  for (auto _ : state) {
    const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
    }
    ::close(fd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Takes one bottle out of a wine and saves: the change before it reaches
// the log first, as it does when the next change starts.
void TakeOutFullBodrel(benchmark::State& state, int wines) {
  OpenFull(state, wines);
  int n = 0;
  for (auto _ : state) {
    n = n % wines + 1;
    TBodrel record;
    IOBodrelReadRecord("", record, n);
    UndoRegisterDrovel("", record, n);
    TBodrel changed = record;
    changed.Data.Qty = int16_t(changed.Data.Qty > 0 ? changed.Data.Qty - 1 : 3);
    IOBodrelModifyRecord("", changed, n, record, "", "*", false);
    if (!IOBodrelSave(true)) state.SkipWithError("save failed");
  }
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  // As the program does.
  drovel::UtilKeepFreedMemory();
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  drovel::RacksInstallSlots();
  std::vector<std::pair<std::string, std::string>> pairs;
  auto add = [](const std::string& name, void (*fn)(benchmark::State&, int), int wines) {
    benchmark::RegisterBenchmark(name.c_str(), fn, wines)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
  };
  for (int wines : drovel::Sizes) {
    const std::string n = std::to_string(wines);
    add("SaveFullBodrel" + n, drovel::SaveFullBodrel, wines);
    add("PlainWriteFsync" + n, drovel::PlainWriteFsync, wines);
    pairs.emplace_back("SaveFullBodrel" + n, "PlainWriteFsync" + n);
  }
  add("TakeOutFullBodrel2000", drovel::TakeOutFullBodrel, 2000);
  pairs.emplace_back("TakeOutFullBodrel2000", "PlainWriteFsync2000");
  return drovel::bench::RunWithRatios(argc, argv, pairs);
}
