// The record commands of the wine pages in a bodrel of 1,999 records whose
// transaction log holds 20,000 entries: adding bottles to a wine (the
// existing-stock search and the merge), taking one out and saving a changed
// note, each against the storage change alone (one record changed, its
// history line and pending log entry) in the same run. Dialogs answer at
// once (Yes to the merge), as a user who only clicks would.
#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/TransactionLog.h"
#include "bodrel/Undo.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/Main.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/Text1252.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesInstall.h"
#include "pages/RecordCommands.h"
#include "racks/RacksInstall.h"
#include "rules/DoRule.h"

namespace drovel {
namespace {

constexpr int Records = 1999, LogEntries = 20000;

class TAnswerYes : public TDialogPresenter {
 public:
  TDialogAnswer Present(const TDialogRequest& request) override {
    const int result = (request.Buttons & Btn(mbYes)) ? mrYes : mrOk;
    return TDialogAnswer{result, false, request.EditText};
  }
};

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  static QTemporaryDir dir;
  UtilProgramFolderOverride = FromQString(dir.path()) + "/program/";
  UtilSetDataFolders();
  IniSetDates();
  IniInitFieldNames();
  IniInitRegVariables();
  IniDefaultUserFieldCaptions();
  IniDefaultOptionSlotFields();
  CreateSampleBodrel = "N";
  TagEnable = "D";
  SoundAddWine = SoundDrovelWine = "-";
  RacksInstallSlots();
  RulesInstallSlots();
  PagesInstallSlots();
  ConfirmSetPresenter(std::make_shared<TAnswerYes>());
  std::mt19937 random(7);
  const std::string file = BodrelsFolder + "Bench.bxt";
  BodrelLines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
  for (int i = 1; i <= Records; ++i) {
    TBodrel w = bench::FullWine(random, i);
    w.Data.Tags = w.Data.RackNames = w.Data.RackCols = w.Data.RackRows = std::string();
    BodrelLines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine(file, w, RecordLineFieldIDs.data())));
  }
  OpenBodrelFile = BodrelFileName = file;
  BodrelIsOpen = true;
  BodrelOpenFailed = false;
  BodrelFormatLetter = "C";
  PendingRecord = TPendingRecord();
  LogCreateLogfile(file);
  LogOpenLogfile(file);
  for (int n = 1; n <= LogEntries; ++n)
    LogLines.push_back("2020," + std::to_string(n % 12 + 1) + ",5,R,2015,Winery " + std::to_string(n) +
                       ",Label,Shiraz,6,5,10.00,10.00,100.00,50.00,20.00,10.00,5.00,185.00,0,'','','','',,,,,,,,,,,");
  LogFlushDirtyLogfile();
  BodrelChanged = true;
  IOBodrelSave(true);
}

int Next() {
  static int n = 0;
  n = n % Records + 1;
  return n;
}

void StorageChange(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    const int n = Next();
    TBodrel record = BlankBodrel;
    IOBodrelReadRecord("", record, n);
    UndoRegisterDrovel("", record, n);
    TBodrel changed = record;
    changed.Data.Qty = int16_t(changed.Data.Qty > 1 ? changed.Data.Qty - 1 : 30);
    IOBodrelModifyRecord("", changed, n, record, "", "*", false);
  }
}

void AddBottles(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    const int n = Next();
    IOBodrelReadRecord("", MainAddWineRecord, n);
    MainAddWineRecord.Data.Qty = 2;
    if (AddWineAddWine(false) <= 0) state.SkipWithError("nothing added");
  }
}

void TakeOut(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    const int n = Next();
    MainBodrelRecordNo = n;
    IOBodrelReadRecord("", MainBodrelRecord, n);
    if (MainBodrelRecord.Data.Qty < 2) MainBodrelRecord.Data.Qty = 24;
    MainBodrelEditState = 1;
    MainDrovelOrModify(true, true, false);
  }
}

void Modify(benchmark::State& state) {
  Prepare();
  int round = 0;
  for (auto _ : state) {
    const int n = Next();
    MainBodrelRecordNo = n;
    IOBodrelReadRecord("", MainBodrelRecord, n);
    MainBodrelRecord.Data.UserNotes2 = "Tasted " + std::to_string(++round);
    MainBodrelEditState = 2;
    MainSaveModifiedRecord(false, true);
  }
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  using TRoutine = void (*)(benchmark::State&);
  const std::pair<const char*, TRoutine> routines[] = {{"StorageChange", drovel::StorageChange},
                                                       {"AddBottles", drovel::AddBottles},
                                                       {"TakeOut", drovel::TakeOut},
                                                       {"Modify", drovel::Modify}};
  for (auto [name, routine] : routines) {
    benchmark::RegisterBenchmark(name, routine)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
  }
  return drovel::bench::RunWithRatios(argc, argv,
                                      {{"AddBottles", "StorageChange"}, {"TakeOut", "StorageChange"},
                                       {"Modify", "StorageChange"}});
}
