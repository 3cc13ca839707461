// The main window's commands on whole bodrel files: open (by the dialog,
// by name and from the recent list), and what the window shows of the
// open bodrel.
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>

#include "BodrelIO.h"
#include "DoConfirm.h"
#include "DoMain.h"
#include "IniFile.h"
#include "Logger.h"
#include "Main.h"
#include "MainStandins.h"
#include "RecordHelpers.h"
#include "Text1252.h"
#include "TextFiles.h"
#include "Upcalls.h"
#include "Usefull.h"
#include "Utils.h"
#include "fMAIN.h"

namespace drovel {

namespace {

const std::string ClipboardFileName = "Wine Clipboard.bxt";

bool IsLogOrBackupName(const std::string& file) {
  const std::string lower = StrLowerCase(file);
  return lower.find("backup of ") != std::string::npos || lower.find(".log") != std::string::npos ||
         lower.find(".csv") != std::string::npos;
}

void ShowBodrelPage() {
  if (!MainForm) return;
  MainForm->WinePages->setCurrentWidget(MainForm->TabSheetBodrel);
  MainPageNumber = 1;
}

// The form's open dialog, in the Bodrels folder; the chosen file or empty.
std::string RunFormOpenDialog(const std::string& folder) {
  if (!MainForm || !MainForm->OpenDialog) return std::string();
  QFileDialog* dialog = MainForm->OpenDialog;
  dialog->setDirectory(ToQString(folder));
  dialog->selectFile(QString());
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::string();
  return FromQString(dialog->selectedFiles().front());
}

}  // namespace

void MainSetBodrelTabCaption(const std::string& caption) {
  if (!MainForm) return;
  const int index = MainForm->WinePages->indexOf(MainForm->TabSheetBodrel);
  if (index >= 0) MainForm->WinePages->setTabText(index, ToQString(caption));
}

void MainShowOpenBodrel() {
  const std::string name = IOBodrelShowBodrelName();
  MainStatusText(name.empty() ? std::string() : name);
}

void MainOpenBodrelByName(const std::string& file) {
  if (IsLogOrBackupName(file)) {
    ErrorReport(0, "Cannot open logfiles or backup csv files. Please select a bodrel file (*.bxt).");
    return;
  }
  MainBusyOn();
  CallUp(Upcalls.UndoClear);
  MainBodrelEditState = 0;
  MainBodrelRecordNo = 0;
  const std::string before = BodrelFileName;
  CallUp(Upcalls.KVLStopThread, false);
  IOBodrelClipboardEnd();
  IOBodrelClose();
  MainClearAllPages();
  if (StrSameText(FileNameOnly(file), FileNameOnly(before))) CallUp(Upcalls.DoWebWaitForQueue);
  BodrelUserOpenBodrel(file);
  MainReopenListAdd(file);
  IOBodrelReadWineries();
  IOBodrelCreateDropdownLists();
  if (AutoBackupBodrel == "Y" && BodrelIsOpen) {
    CallUp(Upcalls.IOBodrelBackupToCsv, BodrelFileName, std::string("Local_Copy"), std::string(" of "));
  }
  ShowBodrelPage();
  MainShowOpenBodrel();
  MainRefreshControls();
  MainClearAllPages();
  MainBusyOff();
}

void MainOpenRecentBodrel(const std::string& file) {
  if (MainLockEnter(MainCommandLock)) MainOpenBodrelByName(file);
  MainLockLeave(MainCommandLock);
}

void DoMainReopenMenuClick(int entry) {
  const std::string file =
      entry >= 0 && size_t(entry) < RecentBodrels.size() ? RecentBodrels[size_t(entry)] : std::string();
  MainOpenRecentBodrel(file);
}

bool MainOpenBodrelDialog() {
  CallUp(Upcalls.KVLStopThread, false);
  std::string file = MainOpenDialogRunner ? MainOpenDialogRunner(BodrelsFolder) : RunFormOpenDialog(BodrelsFolder);
  if (file.empty()) return false;
  const std::string name = FileNameOnly(file);
  if (name == ClipboardFileName) {
    ErrorReport(0,
                "Sorry, you cannot open clipboard wines as a normal bodrel.\r\n\r\n"
                "Please use \"View, Clipboard Wines\" to view clipboard wines.");
    return false;
  }
  const std::string ext = StrLowerCase(FileNameExt(file));
  if (ext == ".csv") {
    ErrorReport(0,
                "Sorry, you cannot open backup CSV files as a normal bodrel.\r\n\r\n"
                "Please use \"Bodrel, New\" to create the bodrel, then restore the backup CSV via \"Bodrel, "
                "Restore\".");
    return false;
  }
  // The log or the lock of a bodrel stands for the bodrel.
  if (ext == ".log" || ext == ".lok") file = FileNameReplaceExt(file, BodrelExtension);
  if (FileNameOnly(file).empty()) return false;
  if (StrStartsText("www.", FileNameOnly(file)) && (WebUserEmail.empty() || WebPassword.empty())) {
    ErrorReport(0, "You must log in to your Web Bodrel Account before opening a Web Bodrel.");
    return true;
  }
  MainOpenBodrelByName(file);
  return false;
}

void DoMainFileOpen() {
  if (MainSampleBodrelBusy()) return;
  bool webLogin = false;
  if (MainLockEnter(MainCommandLock) && MainConfirmLoseAddWineChanges("Open a bodrel") &&
      MainConfirmSaveBodrelChanges("Open a bodrel")) {
    webLogin = MainOpenBodrelDialog();
  }
  MainLockLeave(MainCommandLock);
  MainRefreshControls();
  // The web bodrel dialog arrives with the web bodrels.
  if (webLogin) LogTrace("DoMainFileOpen: a web bodrel needs the web bodrel dialog");
}

}  // namespace drovel
