/*
 * Takes the main window from start-up through activation to closing. The initialization installs
 * the slots through which other modules reach the window and resets the shared locks and
 * countdowns; the start bodrel is then opened under the command lock, and the countdowns are armed
 * for the tick scheduler. Closing runs the other way: the shown record is stored first, then the
 * bodrel is closed, and the settings are written only once that has succeeded. A close query that
 * is refused leaves the program running.
 */
#include "mainwindow/DoMain.h"

#include <QDir>
#include <QFileInfo>

#include "bodrel/BodrelIO.h"
#include "common/DoConfirm.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/OnlineSlots.h"
#include "common/PagesSlots.h"
#include "common/Progress.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SettingsWindow.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "common/WindowSlots.h"
#include "guide/GuideInstall.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/GridCommands.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/MainCommandState.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainView.h"

namespace drovel {

void MainBusyOnHook() {
  CursorBeginWait();
  // The text is put up only in an empty status line, so a message already standing there survives
  // the busy state.
  if (MainView.IsActive && MainView.IsActive() && MainStatusLine.empty()) MainStatusText("Please wait...");
}

void MainBusyOffHook() {
  CursorEndWait();
  // While the hourglass still shows, other work is waiting and the text stays. The test on the
  // beginning also catches longer forms such as "Please wait...Opening the bodrel", but leaves any
  // other message alone.
  if (MainScreenCursor(-1) != CursorHourGlass && MainStatusLine.rfind("Please wait", 0) == 0) {
    MainStatusText("");
  }
}

void MainWindowInstallSlots() {
  static int installed = 0;
  if (!SlotsInstallOnce(installed)) return;
  GuideInstallSlots();
  WindowSlots.AddWineGridSelectSearch = [](const std::string& text) { MainAddWineGridDisplay.SelectSearch(text); };
  WindowSlots.AddWineGridIsActive = [] { return MainAddWineGridDisplay.IsActive(); };
  WindowSlots.MainGridFontSize = MainGridFontSize;
  WindowSlots.MainClearBodrelGridRowRecord = MainClearBodrelGridRowRecord;
  WindowSlots.IOBodrelRefreshBodrelGrid = IOBodrelRefreshBodrelGrid;
  WindowSlots.MainReSortMenuUpdate = MainReSortMenuUpdate;
  WindowSlots.MainShowHelpTopic = MainShowHelpTopic;
  WindowSlots.MainShowBodrelPage = [] {
    if (MainPageNumber != 1) MainShowPage(MainPageToTab(1), false);
  };
  WindowSlots.MainShowSearchPage = [] { MainShowPage(MainPageToTab(0), false); };
  WindowSlots.DoMainFormResize = DoMainFormResize;
  // Resets the edit state and the record number only; MainBodrelRecord itself keeps its content.
  WindowSlots.MainForgetShownRecord = [] {
    MainSetBodrelEditState(0);
    MainBodrelRecordNo = 0;
  };
  // The window callbacks whose routines are the main window's.
  MainHooks.OnBusyOn = MainBusyOnHook;
  MainHooks.OnBusyOff = MainBusyOffHook;
  MainHooks.OnRefreshControls = MainRefreshControls;
}

// Puts the module state back to its starting values. The locks are set to zero whatever they held,
// so this must not run while a command or a save is under way. The 1000 in MainStartCountdown
// stands until MainArmStartCountdowns sets it to 4.
void DoMainInitialization() {
  MainWindowInstallSlots();
  MainMultiSelect = TMultiSelect();
  MainAddWineGridDisplay.Clear();
  MainCloseRequested = false;
  MainModuleClosing = false;
  MainPagesReady = false;
  MainSearchPageFirstDisplay = true;
  MainRunAfterDelay(0, nullptr);


  MainWaitCursorShown = false;
  MainReady = false;
  MainIdleHookCountdown = 100;
  MainStartCountdown = 1000;
  MainCancelDisplay();
  MainRelayoutCountdown = 0;
  MainScanTickCountdown = 0;
  MainScanFilesCountdown = 0;
  MainRuleRefreshCountdown = 0;
  MainDelayTicks = 0;
  MainUpdateLock = 0;
  MainTickLock = 0;
  MainCommandLock = 0;
  MainSaveLock = 0;
  MainResizeLock = 0;
  MainLastSearchMatchKey = "NoMatch";
}

void MainStartPageNumber() {
  // Once the window stands, the page number is the page shown: an
  // activation must not turn the command state to the start page's while
  // another page shows.
  if (MainPagesReady && MainFormExists()) {
    MainPageNumber = MainTabToPage(CallUpOr(MainView.CurrentTab, 0));
    return;
  }
  // A setting that is none of these three names leaves the page number as it was.
  if (IniStartPage == "Search") {
    MainPageNumber = 0;
  } else if (IniStartPage == "Add Wine") {
    MainPageNumber = 2;
  } else if (IniStartPage == "Bodrel") {
    MainPageNumber = 1;
  }
}

void MainShowStartPage() {
  const int page = IniStartPage == "Search"     ? 0
                   : IniStartPage == "Add Wine" ? 2
                   : IniStartPage == "Bodrel"   ? 1
                                                : -1;
  // The tab is activated before MainStartPageNumber runs, because with the window standing that
  // routine reads the number back from the current tab.
  if (page >= 0) CallUp(MainView.ActivateTab, MainPageToTab(page));
  MainStartPageNumber();
}

void MainOpenStartBodrel() {
  UtilProcessMessages(false);
  MainBusyOn();
  MainStatusText("Please wait...Opening the bodrel");
  LogTrace("Main Create - Open");
  // Both the lock's leave and MainBusyOff stand after this block and run whether or not the lock
  // was got, so a return added inside it would skip them.
  if (MainLockEnter(MainCommandLock)) {
    if (!MainCommandLine.empty() && StrSameText(FileNameExt(MainCommandLine.front()), ".bxt")) {
      // A name given on the command line counts from the folder it was typed in.
      BodrelFileName = PathFromSystemOrRefuse(QFileInfo(PathToSystem(MainCommandLine.front())).absoluteFilePath());
    }
    std::string folder = FileNameFolder(BodrelFileName);
    // Drops a name without a folder or with a folder that does not exist. The command line's name
    // passes because it was made absolute above: "reds.bxt" typed in /data has become
    // "/data/reds.bxt". The open below is then tried with the empty name.
    if (!BodrelFileName.empty() && (folder.empty() || !QDir(PathToSystem(folder)).exists())) BodrelFileName.clear();
    if (BodrelFileName.empty() && CreateSampleBodrel == "N") ConfirmMsg(87, "");
    if (BodrelUserOpenBodrel(BodrelFileName)) {
      IOBodrelReadWineries();
      IOBodrelCreateDropdownLists();
    } else {
      // Cleared before MainShowOpenBodrel runs, so that the name of a bodrel that failed to open
      // does not linger.
      BodrelFileName.clear();
    }
    MainShowOpenBodrel();
  }
  MainLockLeave(MainCommandLock);
  MainBusyOff();
}

void MainArmStartCountdowns() {
  MainStartPageNumber();
  MainStartCountdown = 4;
  MainWebPagesCountdown = 5;
  MainContributeCountdown = 5;
  MainUpdateCheckCountdown = 50;
  MainRelayoutCountdown = 2;
  // An empty name adds nothing to the list and only refreshes the menu.
  MainReopenListAdd("");
}

void MainApplyMode() {
  if (!MainFormExists()) return;
  CallUp(MainView.Repaint);
  MainShowAllFeatures();
  MainStartPageNumber();
  DoMainFormResize();
}

void DoMainFormActivate() {
  MainApplyMode();
  MainReSortMenuUpdate();
  DoMainFormResize();
  MainReady = true;
}

void DoMainFormResize() {
  // Each resize sets the countdown back to 6, so a run of them ends in one relayout after the
  // last. A countdown already at 1 is left alone, so that a relayout about to run is not put off
  // again.
  if (MainRelayoutCountdown != 1) MainRelayoutCountdown = 6;
}

void DoMainWMDropFiles(const std::vector<std::string>& files) {
  CallUp(MainView.Raise);
  // Only the last file of a drop is kept: of a.jpg and b.jpg, b.jpg is used. An empty drop raises
  // the window and leaves the earlier name in place.
  for (const std::string& file : files) MainDroppedFile = file;
  if (files.empty()) return;
  if (MainLastPage == 1) CallUp(PagesSlots.MainLinkLabelImage, MainDroppedFile);
  if (MainLastPage == 2) CallUp(PagesSlots.MainDropLabelImage, MainDroppedFile);
}

void DoMainFormCloseQuery(bool& canClose) {
  LogTrace("> Close Query");
  LogTraceWrite();
  if (BodrelSaving) {
    ConfirmMsgText("Your bodrel is being saved\r\n\r\nPlease try again after your bodrel has been saved");
    // Asked a second time because the save may have ended while the message stood open; the close
    // then goes on.
    if (BodrelSaving) {
      canClose = false;
      return;
    }
  }
  // Every way out stores an edited shown record, as Close Bodrel does.
  {
    TMainLockScope lock(MainCommandLock);
    // The record is stored only when no other command holds the lock. The inner block releases the
    // lock before the bodrel is closed below.
    if (lock.First()) MainSaveRecordIfModified();
  }
  // These flags are set before the messages are processed, so that work served there already finds
  // the program closing.
  MainModuleClosing = true;
  BgndWineryStop = true;
  MainDisplayPending = true;
  MainCloseRequested = true;
  LogTraceFlush("  Closing");
  UtilProcessMessages(true);
  MainBusyOn();

  IOBodrelClipboardSave();
  if (!IOBodrelCloseAtExit()) {
    // The bodrel kept changes that could not be saved: the window stays.
    MainModuleClosing = false;
    MainCloseRequested = false;
    MainBusyOff();
    canClose = false;
    return;
  }

  // From here the close is settled. The web queue is waited for before the settings are written,
  // and the bodrel's lock is deleted last, after the remaining messages have been served.
  CallUp(OnlineSlots.DoWebWaitForQueue);

  MainReady = false;
  IniWriteIniFile();
  UtilProcessMessages(true);
  MainBusyOff();
  UtilProcessMessages(true);
  LogTraceWrite();
  IOBodrelDeleteLock();
  canClose = true;
}

void DoMainFormClose() {
  LogTrace("CLOSE");
  LogTraceWrite();
}

void DoMainFormDestroy() {}

void DoMainFinalization() {
  // The stop flag comes before the message processing, so that a winery display still running can
  // skip its remaining steps before the grid objects are destroyed below.
  BgndWineryStop = true;
  UtilProcessMessages(true);
  MainRunAfterDelay(0, nullptr);
  MainReady = false;
  MainAddWineGridDisplay.Destroy();
  MainMultiSelect.Destroy();
  MainBodrelRecord = BlankBodrel;
  MainAddWineRecord = BlankBodrel;
}

void DoMainFileExit() { MainExitProgram(""); }

bool MainEndOfSession(const std::string& cause) {
  // A program already terminating is not asked to exit twice. Otherwise the state is read again
  // after the exit call, since a refused close leaves the program running and the answer is then
  // false.
  if (UtilAppTerminating()) return true;
  LogTrace("End of session: " + cause);
  ConfirmSetPromptsEnabled(false);
  MainExitProgram("");
  return UtilAppTerminating();
}

void DoMainMainButtonResumeKVLUpdateClick() { MainButtonResumeKVLUpdateClick(); }

void DoMainClearBodrelHistory2Click() {
  RecentBodrels.clear();
  // The open bodrel goes back in as the sole entry; with none open the list stays empty.
  MainReopenListAdd(BodrelFileName);
}

// Moves a name to the front without doubling it: A, B, C with C added becomes C, A, B. A tenth
// name pushes the last one out. The argument must not refer to an element of RecentBodrels,
// because the erase would change it before it is inserted.
void MainReopenListAdd(const std::string& file) {
  if (!file.empty()) {
    std::erase(RecentBodrels, file);
    RecentBodrels.insert(RecentBodrels.begin(), file);
    if (RecentBodrels.size() > 9) RecentBodrels.resize(9);
  }
  CallUp(MainView.RefreshReopenMenu);
}

}  // namespace drovel
