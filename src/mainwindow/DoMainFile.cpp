// The main window's commands on whole bodrel files: open (by the dialog,
// by name, from the recent list, as a web bodrel), new, save, save as, close
// and delete, and what the window shows of the open bodrel.
#include <QByteArray>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/Undo.h"
#include "common/DoConfirm.h"
#include "common/FileResult.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/OnlineSlots.h"
#include "common/PosixFile.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SystemPath.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainCommandState.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainView.h"

namespace drovel {

namespace {

const std::string ClipboardRefused =
    "\r\n\r\nPlease use \"View, Clipboard Wines\" to view clipboard wines.";
// A name part the file system keeps with room for the companion files
// ("Prewrite <name>" beside it); a longer path than the system takes is
// refused too.
constexpr int LongestNamePart = 240;
constexpr int LongestPath = 4000;

bool IsLogOrBackupName(const std::string& file) {
  const std::string lower = StrLowerCase(file);
  return lower.find("backup of ") != std::string::npos || lower.find(".log") != std::string::npos ||
         lower.find(".csv") != std::string::npos;
}

// The name with every "www." and ".bxt" taken out, ignoring case.
std::string BareName(std::string name) {
  for (const char* part : {"www.", ".bxt"}) {
    for (size_t p; (p = StrFindText(name, part)) != std::string::npos;) name.erase(p, 4);
  }
  return name;
}

bool EndsWithBxt(const std::string& file) {
  return file.size() >= 4 && StrLowerCase(file.substr(file.size() - 4)) == ".bxt";
}

void ShowBodrelName() {
  IOBodrelShowBodrelName();
  MainRefreshButtons();
}

// The web login prompt's answer: "CANCEL", "www." or empty (a local bodrel).
std::string WebLoginPrefix() { return CallUpOr(OnlineSlots.DoWebOpenLogin, std::string(), true); }

// The copy of the bodrel as opened is written while the window is served.
void BackupLocalCopy() {
  if (AutoBackupBodrel == "Y" && BodrelIsOpen) IOBodrelBackupToCsvInBackground(BodrelFileName, "Local_Copy", " of ");
}

// What the open of a bodrel by name shares with that of a web bodrel once
// the file is open. The user's open of a local file has made the drop-down
// lists of what it opened already (unless the program is ending).
void AfterOpenByName(const std::string& file, bool listsMade = false) {
  MainReopenListAdd(file);
  if (!listsMade) {
    IOBodrelReadWineries();
    IOBodrelCreateDropdownLists();
  }
  BackupLocalCopy();
  MainShowPage(MainPageToTab(1), false);
}

// Closing the open bodrel before another opens; false when it stays open
// (it kept changes that could not be saved).
bool CloseForAnother() {
  MainBusyOn();
  UndoClear();
  MainSetBodrelEditState(0);
  MainBodrelRecordNo = 0;
  BodrelGridRow = 0;
  CallUp(OnlineSlots.KVLStopThread, false);
  IOBodrelClipboardEnd();
  if (!IOBodrelClose()) {
    MainBusyOff();
    return false;
  }
  MainClearAllPages();
  return true;
}

void EndOfOpen() {
  MainShowOpenBodrel();
  MainSetupSearchButtons();
  MainClearAllPages();
  // The Bodrel grid lists the bodrel just opened even when its page was
  // already shown (no page change asks for them then). Only a running display is
  // cut; otherwise the display is counted down without being marked
  // pending, since a pending display makes the record search give up.
  MainGridDisplayed[1] = false;
  if (MainDisplaying) {
    MainRequestDisplay();
  } else {
    MainSetDisplayCountdown(3);
  }
  CallUp(MainView.FocusPageField, MainPageNumber);
  MainBusyOff();
}

}  // namespace

bool MainChosenNameAcceptable(const TMainFileChoice& choice) {
  if (choice.File.empty()) return false;
  const std::string name = FileNameOnly(choice.File);
  if (choice.Unstorable) {
    ConfirmMsgText("Sorry, the name \"" + name +
                   "\" holds a character that a bodrel's file name cannot keep.\r\n\r\n"
                   "Please choose a name without it.");
    return false;
  }
  const std::string trimmed = StrTrim(name);
  if (trimmed.empty() || trimmed == "." || trimmed == "..") {
    ConfirmMsgText("Please give the bodrel a name.");
    return false;
  }
  if (ToQString(name).toUtf8().size() > LongestNamePart || ToQString(choice.File).toUtf8().size() > LongestPath) {
    ConfirmMsgText("Sorry, the name \"" + name + "\" is too long for a bodrel file.\r\n\r\nPlease choose a shorter name.");
    return false;
  }
  return true;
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
  const std::string before = BodrelFileName;
  if (!CloseForAnother()) return;
  if (StrSameText(FileNameOnly(file), FileNameOnly(before))) CallUp(OnlineSlots.DoWebWaitForQueue);
  BodrelUserOpenBodrel(file);
  AfterOpenByName(file, !ProgramClosing);
  EndOfOpen();
}

void MainUserOpenWebBodrel(const std::string& given) {
  LogTrace("> MainUserOpenWebBodrel " + given);
  if (IsLogOrBackupName(given)) {
    ErrorReport(0, "Cannot open logfiles or backup csv files. Please select a bodrel file (*.bxt).");
    LogTrace("< MainUserOpenWebBodrel " + given);
    return;
  }
  if (CloseForAnother()) {
    // Web bodrel names are lower case; the folders stay as they are.
    std::string name = StrLowerCase(FileNameOnly(given));
    if (name.find("www.") == std::string::npos) name = "www." + name;
    const std::string file = FileNameFolder(given) + name;
    BodrelUserOpenWebBodrel(file);
    AfterOpenByName(file);
    EndOfOpen();
  }
  LogTrace("< MainUserOpenWebBodrel " + given);
}

namespace {

// A recent entry whose file cannot be read is said with its cause before
// anything closes, and may leave the list. A web bodrel's copy may be
// fetched when it opens.
bool RecentBodrelReadable(const std::string& file) {
  if (file.empty()) return false;
  if (StrStartsText("www.", FileNameOnly(file))) return true;
  struct stat st {};
  int cause = 0;
  if (PosixStat(file, st) != 0) {
    cause = errno;
  } else if (S_ISDIR(st.st_mode)) {
    cause = EISDIR;
  } else if (::access(PathToSystemBytes(file).c_str(), R_OK) != 0) {
    cause = errno;
  }
  if (cause == 0) return true;
  const std::string question = "Cannot open " + file + "\r\n\r\n" + IOErrorText(cause) +
                               "\r\n\r\nDo you want to remove it from the list of recent bodrels?";
  if (ConfirmYesNo(0, question, true) == mrYes) {
    std::erase(RecentBodrels, file);
    MainReopenListAdd(std::string());
  }
  return false;
}

}  // namespace

void MainOpenRecentBodrel(const std::string& file) {
  // Like the open command, the recent list asks about unsaved page edits.
  if (MainLockEnter(MainCommandLock) && RecentBodrelReadable(file) && MainConfirmLoseAddWineChanges("Open a bodrel") &&
      MainConfirmSaveBodrelChanges("Open a bodrel")) {
    MainOpenBodrelByName(file);
  }
  MainLockLeave(MainCommandLock);
}

void DoMainReopenMenuClick(int entry) {
  const std::string file =
      entry >= 0 && size_t(entry) < RecentBodrels.size() ? RecentBodrels[size_t(entry)] : std::string();
  MainOpenRecentBodrel(file);
}

bool MainOpenBodrelDialog() {
  CallUp(OnlineSlots.KVLStopThread, false);
  const TMainFileChoice choice = MainFileDialog({"Open a Bodrel", BodrelsFolder, false, true});
  if (!MainChosenNameAcceptable(choice)) return false;
  std::string file = choice.File;
  if (FileNameOnly(file) == ClipboardFileName) {
    ErrorReport(0, "Sorry, you cannot open clipboard wines as a normal bodrel." + ClipboardRefused);
    return false;
  }
  const std::string ext = FileNameExt(file);
  if (StrLowerCase(ext) == ".csv") {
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
  MainSetupSearchButtons();
  if (webLogin) DoMainOpenWebBodrel1Click();
}

std::string MainOpenWebBodrelDialog(bool takeLock) {
  if (MainSampleBodrelBusy()) return "CANCEL";
  std::string result;
  if (takeLock && !MainLockEnter(MainCommandLock)) {
    MainLockLeave(MainCommandLock);
    return "CANCEL";
  }
  if (MainConfirmLoseAddWineChanges("Open a web bodrel") && MainConfirmSaveBodrelChanges("Open a web bodrel")) {
    CallUp(OnlineSlots.KVLStopThread, false);
    CallUp(OnlineSlots.DoWebOpenShowDialog);
  } else {
    result = "CANCEL";
  }
  if (takeLock) MainLockLeave(MainCommandLock);
  if (WebUserName.empty()) result = "CANCEL";
  MainSetupSearchButtons();
  return result;
}

void DoMainOpenWebBodrel1Click() { MainOpenWebBodrelDialog(true); }

TMainFileChoice MainFileDialog(const TMainFileDialog& dialog) {
  if (MainFileDialogHook) return MainFileDialogHook(dialog);
  return CallUpOr(MainView.FileDialog, TMainFileChoice(), dialog);
}

void DoMainFileNew() {
  if (MainSampleBodrelBusy() || MainReadOnlyModeRefused()) return;
  if (MainLockEnter(MainCommandLock) && MainConfirmLoseAddWineChanges("Create a new bodrel") &&
      MainConfirmSaveBodrelChanges("Create a new bodrel")) {
    CallUp(OnlineSlots.KVLStopThread, false);
    const std::string prefix = WebLoginPrefix();
    TMainFileDialog dialog{"Create a New Bodrel", BodrelsFolder};
    dialog.MayNotExist = true;
    const TMainFileChoice choice = prefix == "CANCEL" ? TMainFileChoice() : MainFileDialog(dialog);
    std::string name = FileNameOnly(choice.File);
    for (size_t p; (p = StrFindText(name, "www.")) != std::string::npos;) name.erase(p, 4);
    StrReplaceText(name, "..", ".");
    bool confirmed = MainChosenNameAcceptable(choice);
    if (confirmed && StrSameText(name, ".bxt")) {
      ConfirmMsgText("Your bodrel filename cannot be blank");
      confirmed = false;
    }
    if (confirmed) {
      name = prefix + name;
      std::string file = FileNameFolder(choice.File) + name;
      if (!EndsWithBxt(file)) file += ".bxt";
      const std::string tidy = BodrelTidyNewName(file);
      if (BareName(name).find('.') != std::string::npos) {
        ConfirmMsgText("You cannot have a decimal place (\".\") in your bodrel filename");
      } else if (FileNameOnly(tidy) == ClipboardFileName) {
        ErrorReport(0, "Sorry, you cannot create clipboard wines as a normal bodrel." + ClipboardRefused);
      } else if (FileExists(tidy) &&
                 ConfirmYesNo(0, tidy + " already exists.\\n\\nDelete the existing bodrel ?", true) != mrYes) {
        // Refused: the open bodrel stays as it is.
      } else {
        MainBusyOn();
        bool ready = IOBodrelClose();
        if (ready && FileExists(tidy)) {
          std::string refused;
          IOBodrelDeleteBodrel(tidy, refused);
          ready = refused.empty();
        }
        if (ready) {
          LogTrace(" > BodrelCreate " + file);
          const bool created = BodrelCreateBodrel(file);
          LogTrace(" < BodrelCreate " + file);
          if (created && BodrelIsOpen) {
            BackupLocalCopy();
            MainOpenBodrelByName(BodrelFileName);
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
  MainSetupSearchButtons();
}

void DoMainSaveBodrel1Click() {
  TBodrelTrace trace;
  if (MainLockEnter(MainSaveLock)) {
    if (MainLockEnter(MainCommandLock)) MainSaveRecordIfModified();
    // With no bodrel open only the winery details are written: nothing to
    // report as saved.
    if (IOBodrelSave(true) && BodrelIsOpen) MainStatusText(BodrelFileName + " saved");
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
  if (prefix == "www.") {
    if (StrFindText(name, "www.") == std::string::npos) name = "www." + name;
    name = CallUpOr(OnlineSlots.DoWebOpenCheckWebBodrelName, std::string(), name);
  }
  if (name.empty()) {
    // The web bodrel name was refused.
  } else if (BareName(name).find('.') != std::string::npos) {
    ConfirmMsgText("You cannot have a decimal place (\".\") in your bodrel filename");
  } else {
    const std::string full = folder + name;
    const std::string current = OpenBodrelFile.empty() ? BodrelFileName : OpenBodrelFile;
    bool go = true;
    if (FileExists(full) && !IOBodrelSameFile(full, current)) {
      // One question, the program's own; Yes replaces the file as the save
      // as would, No leaves everything as it was.
      go = ConfirmYesNo(0, full + " already exists.\\n\\nDelete and replace the existing bodrel ?", true) == mrYes;
      if (go) {
        std::string refused;
        IOBodrelDeleteBodrel(full, refused);
        TBodrel work;
        go = refused.empty() && IOBodrelEnsureOpen(current, work, false);
      }
    }
    if (go && IOBodrelSaveAs(full)) {
      MainReopenListAdd(full);
      MainStatusText(full + " saved");
      BodrelFileName = full;
      ShowBodrelName();
      saved = true;
    } else if (go || !FileExists(full)) {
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
    const std::string prefix = WebLoginPrefix();
    if (prefix != "CANCEL") {
      MainStatusText("");
      TMainFileDialog dialog{"Save as Bodrel", BodrelsFolder, true};
      const TMainFileChoice choice = MainFileDialog(dialog);
      const std::string name = FileNameOnly(choice.File);
      if (!MainChosenNameAcceptable(choice)) {
        // Cancelled, or refused with its reason.
      } else if (StrFindText(name, "www.") != std::string::npos) {
        ConfirmMsgText("Web Bodrel names can only contain Alpha-numeric characters.");
      } else if (!BareName(name).empty() && name != "www..bxt" && name != ".bxt") {
        std::string error;
        MainSaveBodrelAs(choice.File, prefix, error);
        if (!error.empty()) ConfirmMsgText(error);
      }
    }
  }
  MainLockLeave(MainCommandLock);
  MainSetupSearchButtons();
}

void MainCloseBodrel() {
  TBodrelTrace trace;
  MainSaveRecordIfModified();
  CallUp(OnlineSlots.KVLStopThread, false);
  IOBodrelSave(true);
  if (!IOBodrelClose()) return;
  BodrelFileName.clear();
  ActiveBodrel.clear();
  ShowBodrelName();
  MainClearAllPages();
  MainSetupSearchButtons();
}

void DoMainCloseBodrel1Click() {
  if (MainLockEnter(MainCommandLock)) MainCloseBodrel();
  MainLockLeave(MainCommandLock);
}

void DoMainDeleteBodrelItemClick() {
  // Deleting is refused in the read-only mode like the other file commands,
  // and asks about unsaved page edits first, since the open bodrel closes.
  if (MainSampleBodrelBusy() || MainReadOnlyModeRefused()) return;
  if (!MainConfirmLoseAddWineChanges("Delete a bodrel") || !MainConfirmSaveBodrelChanges("Delete a bodrel")) return;
  UndoClear();
  const std::string open = OpenBodrelFile.empty() ? BodrelFileName : OpenBodrelFile;
  const TMainFileChoice choice = MainFileDialog({"Delete Bodrel", BodrelsFolder, false});
  const std::string chosen = choice.File;
  if (MainChosenNameAcceptable(choice) && IOBodrelClose()) {
    if (!open.empty() && IOBodrelSameFile(chosen, open)) {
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
