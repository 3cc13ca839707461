// The main window's commands on whole bodrel files: open (by the dialog,
// by name and from the recent list), new, save, save as, close and delete,
// and what the window shows of the open bodrel.
#include <QFileInfo>

#include "bodrel/BodrelIO.h"
#include "common/DoConfirm.h"
#include "mainwindow/DoMain.h"
#include "common/IniFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "mainwindow/MainStandins.h"
#include "mainwindow/MainView.h"
#include "bodrel/RecordHelpers.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/OnlineSlots.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

const std::string ClipboardFileName = "Wine Clipboard.bxt";

bool IsLogOrBackupName(const std::string& file) {
  const std::string lower = StrLowerCase(file);
  return lower.find("backup of ") != std::string::npos || lower.find(".log") != std::string::npos ||
         lower.find(".csv") != std::string::npos;
}

void ShowBodrelPage() {
  CallUp(MainView.ShowPage, 1);
  MainPageNumber = 1;
}

// The name with every "www." and ".bxt" taken out, ignoring case.
std::string BareName(std::string name) {
  for (const char* part : {"www.", ".bxt"}) {
    for (size_t p; (p = StrFindText(name, part)) != std::string::npos;) name.erase(p, 4);
  }
  return name;
}

void ShowBodrelName() {
  IOBodrelShowBodrelName();
  MainRefreshButtons();
}

}  // namespace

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
  UndoClear();
  MainBodrelEditState = 0;
  MainBodrelRecordNo = 0;
  const std::string before = BodrelFileName;
  CallUp(OnlineSlots.KVLStopThread, false);
  IOBodrelClipboardEnd();
  if (!IOBodrelClose()) {
    MainBusyOff();
    return;
  }
  MainClearAllPages();
  if (StrSameText(FileNameOnly(file), FileNameOnly(before))) CallUp(OnlineSlots.DoWebWaitForQueue);
  BodrelUserOpenBodrel(file);
  MainReopenListAdd(file);
  IOBodrelReadWineries();
  IOBodrelCreateDropdownLists();
  if (AutoBackupBodrel == "Y" && BodrelIsOpen) {
    IOBodrelBackupToCsv(BodrelFileName, "Local_Copy", " of ");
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
  CallUp(OnlineSlots.KVLStopThread, false);
  std::string file = MainFileDialog({"Open a Bodrel", BodrelsFolder, false, true});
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

std::string MainFileDialog(const TMainFileDialog& dialog) {
  if (MainFileDialogHook) return MainFileDialogHook(dialog);
  return MainView.FileDialog ? MainView.FileDialog(dialog) : std::string();
}

void DoMainFileNew() {
  if (MainSampleBodrelBusy() || MainReadOnlyModeRefused()) return;
  if (MainLockEnter(MainCommandLock) && MainConfirmLoseAddWineChanges("Create a new bodrel") &&
      MainConfirmSaveBodrelChanges("Create a new bodrel")) {
    CallUp(OnlineSlots.KVLStopThread, false);
    std::string chosen = MainFileDialog({"Create a New Bodrel", BodrelsFolder, true});
    std::string name = FileNameOnly(chosen);
    for (size_t p; (p = StrFindText(name, "www.")) != std::string::npos;) name.erase(p, 4);
    StrReplaceText(name, "..", ".");
    if (!chosen.empty() && StrSameText(name, ".bxt")) {
      ConfirmMsgText("Your bodrel filename cannot be blank");
      chosen.clear();
    }
    if (!chosen.empty()) {
      const std::string file = FileNameFolder(chosen) + name;
      if (BareName(name).find('.') != std::string::npos) {
        ConfirmMsgText("You cannot have a decimal place (\".\") in your bodrel filename");
      } else if (FileNameOnly(file) == ClipboardFileName) {
        ErrorReport(0, "Sorry, you cannot create clipboard wines as a normal bodrel.\r\n\r\n"
                       "Please use \"View, Clipboard Wines\" to view clipboard wines.");
      } else {
        MainBusyOn();
        if (IOBodrelClose()) {
          std::string full = file;
          if (StrLowerCase(full.size() >= 4 ? full.substr(full.size() - 4) : full) != ".bxt") full += ".bxt";
          LogTrace(" > BodrelCreate " + full);
          BodrelCreateBodrel(full);
          LogTrace(" < BodrelCreate " + full);
          if (BodrelIsOpen) {
            MainReopenListAdd(BodrelFileName);
            if (AutoBackupBodrel == "Y") IOBodrelBackupToCsv(BodrelFileName, "Local_Copy", " of ");
          }
          ShowBodrelName();
        }
        MainClearAllPages();
        MainBusyOff();
        UndoClear();
      }
    }
  }
  MainLockLeave(MainCommandLock);
  MainRefreshButtons();
}

void DoMainSaveBodrel1Click() {
  TBodrelTrace trace;
  if (MainLockEnter(MainSaveLock)) {
    if (MainLockEnter(MainCommandLock)) MainSaveRecord();
    if (IOBodrelSave(true)) MainStatusText(BodrelFileName + " saved");
    MainLockLeave(MainCommandLock);
  } else {
    ConfirmMsg(85, "");
  }
  MainLockLeave(MainSaveLock);
}

bool MainSaveBodrelAs(const std::string& file, const std::string& prefix, std::string& errorText) {
  errorText.clear();
  MainBusyOn();
  std::string name = FileNameOnly(file);
  const std::string folder = FileNameFolder(file);
  bool saved = false;
  if (prefix == "www." && StrFindText(name, "www.") == std::string::npos) name = "www." + name;
  if (BareName(name).find('.') != std::string::npos) {
    ConfirmMsgText("You cannot have a decimal place (\".\") in your bodrel filename");
  } else {
    const std::string full = folder + name;
    if (IOBodrelSaveAs(full)) {
      MainReopenListAdd(full);
      MainStatusText(full + " saved");
      BodrelFileName = full;
      ShowBodrelName();
      saved = true;
    } else {
      errorText = "Unable To Save " + file;
    }
  }
  MainBusyOff();
  return saved;
}

void DoMainFileSaveAs() {
  if (MainSampleBodrelBusy() || MainReadOnlyModeRefused() || !MainConfirmLoseAddWineChanges("Save this bodrel")) {
    return;
  }
  if (MainLockEnter(MainCommandLock)) {
    MainStatusText("");
    const std::string chosen = MainFileDialog({"Save as Bodrel", BodrelsFolder, true});
    const std::string name = FileNameOnly(chosen);
    if (StrFindText(name, "www.") != std::string::npos) {
      ConfirmMsgText("Web Bodrel names can only contain Alpha-numeric characters.");
    } else if (!chosen.empty() && !BareName(name).empty() && name != "www..bxt" && name != ".bxt") {
      std::string error;
      MainSaveBodrelAs(chosen, std::string(), error);
      if (!error.empty()) ConfirmMsgText(error);
    }
  }
  MainLockLeave(MainCommandLock);
}

void MainCloseBodrel() {
  TBodrelTrace trace;
  MainSaveRecord();
  CallUp(OnlineSlots.KVLStopThread, false);
  IOBodrelSave(true);
  if (!IOBodrelClose()) return;
  BodrelFileName.clear();
  ActiveBodrel.clear();
  ShowBodrelName();
  MainClearAllPages();
}

void DoMainCloseBodrel1Click() {
  if (MainLockEnter(MainCommandLock)) MainCloseBodrel();
  MainLockLeave(MainCommandLock);
}

void DoMainDeleteBodrelItemClick() {
  if (MainSampleBodrelBusy()) return;
  UndoClear();
  const std::string open = OpenBodrelFile.empty() ? BodrelFileName : OpenBodrelFile;
  const std::string chosen = MainFileDialog({"Delete Bodrel", BodrelsFolder, false});
  if (!chosen.empty() && IOBodrelClose()) {
    const QFileInfo a(ToQString(chosen)), b(ToQString(open));
    const bool current = !open.empty() && a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
    if (current) {
      ConfirmMsgText("Cannot delete " + chosen + "\r\n\r\nIt is the current open bodrel");
    } else if (StrLowerCase(chosen.size() >= 3 ? chosen.substr(chosen.size() - 3) : chosen) != "bxt") {
      ConfirmMsgText(chosen + " is not a bodrel");
    } else if (FileExists(chosen)) {
      if (ConfirmOK(9, "Caution\r\nPressing OK will PERMANANTLY remove " + chosen + "\r\n\r\nYou cannot UNDO this action")) {
        MainBusyOn();
        std::string refused;
        IOBodrelDeleteBodrel(chosen, refused);
        if (refused.empty()) MainStatusText(chosen + " deleted");
        MainBusyOff();
      }
      if (StrFindText(chosen, "www.") != std::string::npos &&
          ConfirmYesNo(0, "Do you also want to also PERMANANTLY remove " + chosen +
                              " from the web?\r\n\r\nYou cannot UNDO this action", true) == mrYes) {
        CallUp(OnlineSlots.WebQueueCommand, std::string("DELETE"), chosen, std::string());
        CallUp(OnlineSlots.WebQueueCommand, std::string("DELETE"), LogLogfileName(chosen), std::string());
      }
    }
  }
  MainBusyOn();
  TBodrel work;
  if (!open.empty()) IOBodrelEnsureOpen(open, work, false);
  MainClearAllPages();
  MainBusyOff();
}

}  // namespace drovel
