// Saving bodrels of 500, 1,000 and 2,000 records (the capacity), the racks
// rebuilt from the records as every save does, each against writing the
// same bytes once with fsync; and one take-out (the
// record change, its pending log entry and the save) in a full bodrel whose
// transaction log holds 20,000 entries.
#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "BenchRatios.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/Text1252.h"
#include "common/Utils.h"
#include "racks/RacksInstall.h"

namespace drovel {
namespace {

constexpr int LogEntries = 20000;

// A wine with notes, a barcode and a tag and rack place per bottle.
TBodrel BenchWine(int i) {
  TBodrel r = BlankBodrel;
  r.RecordID = int16_t(i);
  r.Wine.Names = {"Winery " + std::to_string(i % 300), "Label " + std::to_string(i), "Shiraz", "AUS Barossa Valley"};
  r.Wine.Vintage = r.Wine.GuideVintage = int8_t(i % 20);
  r.Wine.Best = int8_t(i % 20 + 8);
  r.Wine.TypeBits = uint8_t(1 << (i % 5));
  r.Wine.Value = float(i % 80) + 0.5f;
  r.Data.Qty = int16_t(i % 12 + 1);
  r.Data.Price = r.Wine.Value;
  r.Data.Barcode = "0" + std::to_string(9300000 + i);
  r.Data.Modified = r.Data.Purchased = r.Data.DateAdded = "1 Jan 2021";
  r.Data.UserNotes1 = "Bought at the cellar door.\r\nDecant an hour before." + std::string(200, 'n');
  r.Data.WinemakerNotes = "Dark fruit, firm tannins, long finish. " + std::string(150, 'w');
  r.Data.Log = "01 Jan 2021 - 6 Bottles added at 10.00 [Total 60.00]\r\n";
  std::string tags, racks, cols, rows;
  for (int b = 0; b < r.Data.Qty; ++b) {
    const std::string sep = b ? "," : "";
    tags += sep + std::to_string(100000 + i * 20 + b);
    racks += sep + "Main";
    cols += sep + std::string(1, char('A' + b % 10));
    rows += sep + std::to_string(i % 40 + 1);
  }
  r.Data.Tags = tags;
  r.Data.RackNames = racks;
  r.Data.RackCols = cols;
  r.Data.RackRows = rows;
  return r;
}

struct TFixture {
  std::string plainFile;
};

TFixture& Fixture() {
  static TFixture f;
  return f;
}

void Prepare() {
  if (!Fixture().plainFile.empty()) return;
  static QTemporaryDir dir;
  const std::string folder = FromQString(dir.path()) + "/";
  UtilProgramFolderOverride = folder + "program/";
  UtilSetDataFolders();
  IniSetDates();
  IniInitFieldNames();
  IniInitRegVariables();
  IniDefaultUserFieldCaptions();
  IniFileName = ConfigFolder + "Drovel.ini";
  std::ofstream(IniFileName) << "[Program]\r\nPage=1\r\n\r\n[Bodrel]\r\nBodrel Autosave Minutes=5\r\n";
  Fixture().plainFile = BodrelsFolder + "Plain.bxt";
}

// The open bodrel holds that many records; its log is loaded.
void OpenBodrel(int records, int logEntries) {
  const std::string file = BodrelsFolder + "Bench" + std::to_string(records) + ".bxt";
  LogCloseLogfile();
  BodrelLines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
  for (int i = 1; i <= records; ++i) {
    BodrelLines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine(file, BenchWine(i), RecordLineFieldIDs.data())));
  }
  RackLines = {"Main,\"oooooooooo,oooooooooo,oooooooooo\",Y,N,1"};
  OpenBodrelFile = BodrelFileName = file;
  BodrelIsOpen = true;
  BodrelOpenFailed = false;
  BodrelFormatLetter = "C";
  PendingRecord = TPendingRecord();
  if (logEntries > 0) {
    LogCreateLogfile(file);
    LogOpenLogfile(file);
    for (int n = 1; n <= logEntries; ++n) {
      LogLines.push_back("2020," + std::to_string(n % 12 + 1) + ",5,R,2015,Winery " + std::to_string(n) +
                         ",Label,Shiraz,6,5,10.00,10.00,100.00,50.00,20.00,10.00,5.00,185.00,0,'100001','Main','A','1',"
                         "Cellar,,,,,,,,,,SKU");
    }
    LogFlushDirtyLogfile();
  }
  BodrelChanged = true;
  IOBodrelSave(true);
}

std::string FileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SaveBodrel(benchmark::State& state, int records) {
  Prepare();
  OpenBodrel(records, 0);
  for (auto _ : state) {
    BodrelChanged = true;
    if (!IOBodrelSave(true)) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileBytes(OpenBodrelFile).size()));
}

void PlainWrite(benchmark::State& state, int records) {
  Prepare();
  OpenBodrel(records, 0);
  const std::string bytes = FileBytes(OpenBodrelFile);
  for (auto _ : state) {
    const int fd = ::open(Fixture().plainFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
    }
    ::close(fd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Takes one bottle out of a record and saves: the change before it reaches
// the log first, as it does when the next change starts.
void TakeOutAndSave(benchmark::State& state) {
  Prepare();
  OpenBodrel(2000, LogEntries);
  int n = 0;
  for (auto _ : state) {
    n = n % 2000 + 1;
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
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  drovel::RacksInstallSlots();
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int records : {500, 1000, 2000}) {
    const std::string save = "Save" + std::to_string(records), plain = "PlainWrite" + std::to_string(records);
    benchmark::RegisterBenchmark(save.c_str(), drovel::SaveBodrel, records)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->UseRealTime();
    benchmark::RegisterBenchmark(plain.c_str(), drovel::PlainWrite, records)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->UseRealTime();
    pairs.emplace_back(save, plain);
  }
  benchmark::RegisterBenchmark("TakeOutInFullBodrel", drovel::TakeOutAndSave)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(3.0)
      ->UseRealTime();
  return drovel::bench::RunWithRatios(argc, argv, pairs);
}
