// The Bodrel menu's CSV backup, restore and import commands.
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/DeletionPassword.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/Restore.h"
#include "bodrel/Undo.h"
#include "common/DoConfirm.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/OnlineSlots.h"
#include "common/PagesSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainEvents.h"

namespace drovel {

namespace {

// Runs the commands that write the open bodrel to a CSV file and read CSV or TAB files back into
// it. The restore and import menu commands differ in title, filter and mode text, and share one
// path: RestoreOrImportCommand, then MainRestoreOrImport for the lock and the file choice, then
// RestoreOrImportFile for passwords, questions and the read itself. The mode "RestoreCSV" can
// replace the open bodrel's records, while the other modes add to them. Export stands apart and
// takes no command lock.
const std::string CsvFilter = "CSV Files (*.csv; *.txt)|*.csv;*.txt|All Files (*.*)|*.*";
const std::string TabFilter = "TAB Files (*.tab; *.txt)|*.tab;*.txt|All Files (*.*)|*.*";

// Gives 0 with no bodrel open, and raises a negative count to 0, so callers can test for records
// with a plain "> 0".
int OpenRecordCount() {
  TBodrel work;
  return BodrelIsOpen ? std::max(0, IOBodrelRecordCount(std::string(), work)) : 0;
}

// The read-only refusal is made here, because MainRestoreOrImport itself tests just the sample
// bodrel state.
void RestoreOrImportCommand(const std::string& title, const std::string& filter, const std::string& extension,
                            const std::string& mode) {
  if (MainSampleBodrelBusy() || MainReadOnlyBodrelRefused()) return;
  MainRestoreOrImport(title, filter, extension, mode);
}

// Restores or imports a chosen file; true when the command may go on to
// its closing steps.
void RestoreOrImportFile(const std::string& file, const std::string& mode) {
  const bool restore = mode == "RestoreCSV";
  MainBusyOn();
  const std::string passwords = IOBodrelReadHeaderPasswords(file);
  MainBusyOff();
  // Either of these results ends the run before any question is asked or any record is touched.
  if (passwords == HeaderPasswordError || passwords == "Password Er,or") return;
  if (!CallUpOr(PagesSlots.MainCheckBodrelPassword, false, file, false, passwords)) return;

  const int records = OpenRecordCount();
  int count = 0;
  // Position 0 decides whether records are taken, and position RestoreConfig whether settings are.
  // An import skips the options dialog, so it keeps these letters and takes records.
  std::string letters = "YYYYNNNNYNNY";
  // Reset before each run, so a flag left by an earlier restore cannot trigger the account step
  // below.
  RestoreSupportFlag = false;
  if (restore) {
    DoRestoreOptionsDialog(file, count, letters);
  } else {
    count = DoRestoreCountRecords(file);
  }
  const bool takeRecords = !letters.empty() && letters[0] == 'Y';
  const std::string caption = IOBodrelShowBodrelName();
  std::string question = "This will add all wines in " + file + " to bodrel " + caption;
  if (restore && records > 0) {
    question = "This will REPLACE the selected items in " + caption + " with those in " + file + "\r\n";
  }
  if (records > 0 && takeRecords && !ConfirmOK(5, question)) return;

  UndoClear();
  IOBodrelFlushPendingRecord();
  // With 50 records open and 'Y' first, a restore asks twice and checks the deletion permission.
  // With 0 records it asks nothing, yet replace is still true. An import of either size leaves it
  // false.
  const bool replace = restore && takeRecords;
  if (restore) {
    if (replace && records > 0) {
      if (!ConfirmOK(8, "Caution\r\nPressing OK will PERMANANTLY delete all wines from " + BodrelFileName +
                            "\r\n\r\nYou cannot UNDO this action")) {
        return;
      }
      if (!IOBodrelRecordDeletionAllowed()) return;
    }
    MainBusyOn();
    CallUp(OnlineSlots.DoWebWaitForQueue);
    CallUp(MainHooks.OnClearAll);
    // The backup is read whole before the bodrel's own records give way.
    IOBodrelImportFromFile(file, mode, letters, passwords, count, replace);
    // The length is tested before the index, since the letters may be too short to hold this
    // position.
    if (letters.size() > size_t(RestoreConfig) && letters[size_t(RestoreConfig)] == 'Y' && RestoreSupportFlag) {
      IOBodrelForgetAccounts();
      IniWriteIniFile();
    }
    CallUp(OnlineSlots.DoWebWaitForQueue);
    MainBusyOff();
  } else {
    MainBusyOn();
    IOBodrelImportFromFile(file, mode, letters, passwords, count, false);
    MainBusyOff();
  }
  // Cleared a second time, so no undo step recorded since the first clearing outlives the import.
  UndoClear();
  CallUp(PagesSlots.MainDisplayBodrelPageRecord);
}

}  // namespace

void MainRestoreOrImport(const std::string& title, const std::string& filter, const std::string& extension,
                         const std::string& mode) {
  if (MainSampleBodrelBusy()) return;
  // Must run before the guard below: DoMainFileNew enters MainCommandLock itself and does nothing
  // when the lock is already held.
  if (!BodrelIsOpen) DoMainFileNew();
  {
    TMainLockScope guard(MainCommandLock);
    const std::string action = mode == "RestoreCSV" ? "Restore a bodrel" : "Import wines into this bodrel";
    if (!MainConfirmLoseAddWineChanges(action) || !MainConfirmSaveBodrelChanges(action)) return;
    // Tested again because the new bodrel may have been cancelled or refused.
    if (!BodrelIsOpen) {
      ErrorReport(0, "Please either create a new bodrel, or open an existing bodrel before using the RESTORE command");
      return;
    }
    TMainFileDialog dialog{title, DefaultBackupFolder};
    dialog.Filter = filter;
    dialog.DefaultExt = extension;
    const TMainFileChoice choice = MainFileDialog(dialog);
    if (choice.File.empty()) return;
    // The open bodrel's own file is not read into itself; the lists below are still rebuilt.
    const bool same = PathSameFile(choice.File, OpenBodrelFile);
    if (!same) RestoreOrImportFile(choice.File, mode);
    IOBodrelReadWineries();
    IOBodrelCreateDropdownLists();
  }
  CallUp(PagesSlots.MainResetCurrentPage);
  IOBodrelSetChanged();
}

void DoMainExportClick() {
  if (MainSampleBodrelBusy() || MainReadOnlyModeRefused()) return;
  TMainFileDialog dialog{"Backup Bodrel", DefaultBackupFolder};
  dialog.Save = true;
  dialog.Filter = CsvFilter;
  dialog.DefaultExt = "csv";
  const TMainFileChoice choice = MainFileDialog(dialog);
  if (choice.File.empty()) {
    MainStatusText(std::string());
    return;
  }
  std::string file = choice.File;
  // Done before the existence test, so the question concerns the name really written: "wines"
  // becomes "wines.csv", while "wines.txt" stays.
  if (FileNameExt(file).empty()) file += ".csv";
  MainBusyOn();
  // A new name goes straight to the write; the question comes up just for an existing file.
  if (!FileExists(file) ||
      ConfirmOKText("CAUTION: " + file + " already Exists..\r\n\r\nPressing OK will delete ALL prior contents of this file")) {
    FileDeleteIfExists(file);
    IOBodrelWriteFile(file, true, std::string());
    MainClearAllPages();
  }
  MainBusyOff();
  MainStatusText(StrUpperCase(file) + " exported");
}

void DoMainRestoreBodrel1Click() {
  RestoreOrImportCommand("Restore Bodrel from CSV file", CsvFilter, "csv", "RestoreCSV");
}

// "CSV" is not "RestoreCSV", so the shared path takes its adding branch and deletes no records
// first.
void DoMainImportCSVfileClick() { RestoreOrImportCommand("Import Bodrel from CSV file", CsvFilter, "csv", "CSV"); }

void DoMainTABfileClick() { RestoreOrImportCommand("Import Bodrel from TAB file", TabFilter, "tab", "Tab"); }

void DoMainDroveledBodrelLOGfile1Click() {
  if (MainReadOnlyBodrelRefused()) return;
  ConfirmMsgText("Sorry, this function is not yet implemented");
}

}  // namespace drovel
