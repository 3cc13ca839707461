#include "mainwindow/DoMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "mainwindow/MainStandins.h"
#include "common/Progress.h"
#include "common/Startup.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Upcalls.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/fMAIN.h"

namespace drovel {

namespace {

void ShowBar(QProgressBar* bar, const TProgressBarState& state) {
  bar->setRange(state.Min, state.Max);
  bar->setValue(state.Position);
  bar->setToolTip(ToQString(state.Hint));
  bar->setVisible(state.Visible);
}

void MainShowProgressControls() {
  if (!MainForm) return;
  ShowBar(MainForm->MainProgressBar, MainProgressBarState);
  MainForm->StatusBarProgress->showMessage(ToQString(MainProgressText));
}

void MainShowValueProgressControls() {
  if (!MainForm) return;
  ShowBar(MainForm->ProgressBarKVL, MainValueProgressBarState);
  MainForm->StatusBarKVLProgress->showMessage(ToQString(MainValueProgressText));
  MainForm->MainButtonResumeKVLUpdate->setVisible(MainValueResumeVisible);
}

bool MainWindowPlacementHook(TMainWindowPlacement& placement) {
  TMainForm* f = MainForm;
  if (!f) return false;
  placement.State = f->isMaximized() ? 1 : 0;
  if (placement.State == 0) {
    const QRect r = f->geometry();
    placement.Top = r.top();
    placement.Left = r.left();
    placement.Width = r.width();
    placement.Height = r.height();
  }
  placement.BodrelDetailsHeight = f->SplitterBodrel->sizes().value(0);
  placement.WineDetailsHeight = f->SplitterAddWine->sizes().value(0);
  return true;
}

bool MainCloseQueryHook() {
  if (!MainForm) return true;
  bool canClose = true;
  DoMainFormCloseQuery(canClose);
  if (canClose) DoMainFormClose();
  return canClose;
}

}  // namespace

void MainBusyOnHook() {
  CursorBeginWait();
  if (MainForm && MainForm->isActiveWindow() && MainStatusLine.empty()) MainStatusText("Please wait...");
}

void MainBusyOffHook() {
  CursorEndWait();
  if (MainScreenCursor(-1) != CursorHourGlass && MainStatusLine.rfind("Please wait", 0) == 0) {
    MainStatusText("");
  }
}

void DoMainInitialization() {
  MainCloseRequested = false;
  MainModuleClosing = false;
  MainPagesReady = false;
  MainSearchPageFirstDisplay = true;
  MainRunAfterDelay(0, nullptr);

  // Slots whose routines are not built yet stay empty.
  MainHooks.OnBusyOn = MainBusyOnHook;
  MainHooks.OnBusyOff = MainBusyOffHook;
  MainHooks.OnClearAll = Upcalls.ClearAll;
  MainHooks.OnSaveCurrentRecord = Upcalls.MainSaveCurrentRecord;
  MainHooks.OnPagesChanged = Upcalls.PagesChanged;
  MainHooks.OnClearAllPages = Upcalls.ClearAllPages
                                  ? TMainHook([] {
                                      MainBusyOn();
                                      CallUp(Upcalls.ClearAllPages);
                                      MainBusyOff();
                                    })
                                  : TMainHook();
  MainHooks.OnRefreshControls = MainRefreshControls;

  MainControls.CloseQuery = MainCloseQueryHook;
  MainControls.WindowPlacement = MainWindowPlacementHook;
  MainControls.AddWineSearchText = [] {
    return MainForm ? FromQString(MainForm->sFieldAddWineSearch->text()) : std::string();
  };
  ProgressDisplay.StatusLineVisible = [] { return MainForm && !MainForm->MainStatusLineText->isHidden(); };
  ProgressDisplay.ShowProgress = MainShowProgressControls;
  ProgressDisplay.ShowValueProgress = MainShowValueProgressControls;
  Upcalls.MainBgndDisplayIfPending = MainBgndDisplayIfPending;
  Upcalls.MainSetBodrelTabCaption = MainSetBodrelTabCaption;
  Upcalls.MainSetUndoButton = MainSetUndoButton;
  Upcalls.IOBodrelRefreshBodrelGrid = MainRequestDisplay;
  Upcalls.UndoClear = UndoClear;
  Upcalls.IOBodrelDeleteFiles = IOBodrelDeleteFiles;
  Upcalls.IOBodrelBackupToCsv = IOBodrelBackupToCsv;
  Upcalls.IOBodrelIsGlobalReadOnly = IOBodrelIsGlobalReadOnly;
  Upcalls.IOBodrelIsReadOnly = IOBodrelIsReadOnly;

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
  MainLastSearchMatchKey = "NoMatch";
}

void MainStartPageNumber() {
  if (IniStartPage == "Search") {
    MainPageNumber = 0;
  } else if (IniStartPage == "Add Wine") {
    MainPageNumber = 2;
  } else if (IniStartPage == "Bodrel") {
    MainPageNumber = 1;
  }
}

void MainShowStartPage() {
  if (!MainForm) return;
  QWidget* page = IniStartPage == "Search"     ? MainForm->TabSheetSearch
                  : IniStartPage == "Add Wine" ? MainForm->TabSheetAddWine
                  : IniStartPage == "Bodrel"   ? MainForm->TabSheetBodrel
                                               : nullptr;
  if (page) MainForm->WinePages->setCurrentWidget(page);
  MainStartPageNumber();
}

void MainRestoreWindowPlacement() {
  if (!MainForm || IniFormWidth <= 0) return;
  TMainLockScope lock(MainUpdateLock);
  TMainForm* f = MainForm;
  f->setGeometry(IniFormLeft, IniFormTop, IniFormWidth, IniFormHeight);
  if (f->height() >= UtilScreenHeight() || f->width() >= UtilScreenWidth()) IniFormState = 1;
  if (IniFormState == 1) {
    int top = 0, left = 0, width = UtilScreenWidth(), height = UtilScreenHeight();
    int tTop, tLeft, tWidth, tHeight;
    UtilTaskbarRect(tTop, tLeft, tWidth, tHeight);
    if (tTop + tLeft == 0 && tWidth > 0 && tWidth < width) {
      left = tWidth;
      width = UtilScreenWidth() - tWidth * UtilScreenPixelsPerInch() / 96;
    }
    f->setGeometry(left, top, width, height);
    f->setWindowState(Qt::WindowMaximized);
  } else {
    f->setWindowState(Qt::WindowNoState);
  }
  // The details panels keep at least their first rows of fields.
  auto clampHeight = [](int h) { return std::clamp(h, 65, 4000); };
  IniBodrelDetailsHeight = clampHeight(IniBodrelDetailsHeight);
  IniWineDetailsHeight = clampHeight(IniWineDetailsHeight);
  f->SplitterBodrel->setSizes({IniBodrelDetailsHeight, std::max(1, f->height() - IniBodrelDetailsHeight)});
  f->SplitterAddWine->setSizes({IniWineDetailsHeight, std::max(1, f->height() - IniWineDetailsHeight)});
  LogTrace("Screen Top:" + std::to_string(f->y()) + " Left:" + std::to_string(IniFormLeft) +
           " Width:" + std::to_string(IniFormWidth) + "(" + std::to_string(f->width()) + ")" +
           " Height:" + std::to_string(IniFormHeight) + "(" + std::to_string(f->height()) + ")");
}

void DoMainFormCreate() {
  TMainForm* f = MainForm;
  if (!f) return;

  QPixmap icon;
  if (icon.load(ToQString(ImagesFolder + "AboutDrovel.png"))) f->ProgramIcon->setPixmap(icon);

  f->BodrelNotesPages->setCurrentIndex(std::clamp(IniBodrelNotesPageIndex, 0, f->BodrelNotesPages->count() - 1));
  f->AddWineNotesPages->setCurrentIndex(
      std::clamp(IniReferenceNotesPageIndex, 0, f->AddWineNotesPages->count() - 1));

  // The scheduler must not start while the window is being built.
  MainParamCheckCountdown = 1000;
  MainStartCountdown = 1000;
  f->Timer1Sec->setInterval(1000);

  MainShowStartPage();
  MainShowAllFeatures();
  MainRestoreWindowPlacement();

  f->SearchWWWCombo->clear();
  for (const std::string& line : SearchSiteList) f->SearchWWWCombo->addItem(ToQString(StrCsvGetItem(0, line)));
  if (!CustomSearchURL.empty() && !CustomSearchName.empty()) f->SearchWWWCombo->addItem(ToQString(CustomSearchName));
  int site = f->SearchWWWCombo->findText(ToQString(WwwSearch), Qt::MatchExactly);
  if (site < 0) {
    for (int i = f->SearchWWWCombo->count() - 1; i >= 0; --i) {
      if (f->SearchWWWCombo->itemText(i) == "Google") {
        site = i;
        WwwSearch = "Google";
        break;
      }
    }
  }
  if (site < 0 && f->SearchWWWCombo->count() > 0) site = 0;
  f->SearchWWWCombo->setCurrentIndex(site);

  if (MainLastPage < 0) MainLastPage = 0;

  f->show();
  f->activateWindow();
  MainBgndResize();
  MainPagesReady = true;
  MainPagesChanged();

  UtilProcessMessages(false);
  MainBusyOn();
  MainStatusText("Please wait...Opening the bodrel");
  LogTrace("Main Create - Open");
  if (MainLockEnter(MainCommandLock)) {
    if (!MainCommandLine.empty() && StrSameText(FileNameExt(MainCommandLine.front()), ".bxt")) {
      // A name given on the command line counts from the folder it was typed in.
      BodrelFileName = FromQString(QFileInfo(ToQString(MainCommandLine.front())).absoluteFilePath());
    }
    std::string folder = FileNameFolder(BodrelFileName);
    if (!BodrelFileName.empty() && (folder.empty() || !QDir(ToQString(folder)).exists())) BodrelFileName.clear();
    if (BodrelFileName.empty() && CreateSampleBodrel == "N") ConfirmMsg(87, "");
    if (BodrelUserOpenBodrel(BodrelFileName)) {
      IOBodrelReadWineries();
      IOBodrelCreateDropdownLists();
    } else {
      BodrelFileName.clear();
    }
    MainShowOpenBodrel();
  }
  MainLockLeave(MainCommandLock);
  MainBusyOff();

  MainStartPageNumber();
  MainStartCountdown = 4;
  MainWebPagesCountdown = 5;
  MainContributeCountdown = 5;
  MainUpdateCheckCountdown = 50;
  MainRelayoutCountdown = 2;
  MainReopenListAdd("");

  f->repaint();
  BodrelOpening = false;
  f->Timer1->setInterval(100);
  f->Timer0p5Sec->setInterval(100);
  f->Timer1->start();
  f->Timer1Sec->start();
  f->Timer0p5Sec->start();

  if (MainCloseRequested) UtilAppTerminate();
}

void MainApplyMode() {
  if (!MainForm) return;
  MainForm->update();
  MainShowAllFeatures();
  MainStartPageNumber();
  DoMainFormResize();
}

void DoMainFormActivate() {
  MainApplyMode();
  DoMainFormResize();
  MainReady = true;
}

void DoMainFormResize() {
  if (MainRelayoutCountdown != 1) MainRelayoutCountdown = 6;
}

void DoMainWMDropFiles(const std::vector<std::string>& files) {
  if (MainForm) {
    MainForm->raise();
    MainForm->activateWindow();
  }
  for (const std::string& file : files) MainDroppedFile = file;
  // Linking dropped label pictures arrives with the label-picture work.
}

void DoMainFormCloseQuery(bool& canClose) {
  LogTrace("> Close Query");
  LogTraceWrite();
  if (BodrelSaving) {
    ConfirmMsgText("Your bodrel is being saved\r\n\r\nPlease try again after your bodrel has been saved");
    if (BodrelSaving) {
      canClose = false;
      return;
    }
  }
  MainModuleClosing = true;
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

  CallUp(Upcalls.DoWebWaitForQueue);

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
  UtilProcessMessages(true);
  MainRunAfterDelay(0, nullptr);
  MainReady = false;
}

void DoMainFileExit() { MainExitProgram(""); }

void DoMainMainButtonResumeKVLUpdateClick() { MainButtonResumeKVLUpdateClick(); }

void MainReopenListAdd(const std::string& file) {
  if (!file.empty()) {
    std::erase(RecentBodrels, file);
    RecentBodrels.insert(RecentBodrels.begin(), file);
    if (RecentBodrels.size() > 9) RecentBodrels.resize(9);
  }
  if (!MainForm) return;
  for (int i = 0; i < 10; ++i) {
    QAction* item = MainForm->ReopenMenu[i];
    if (size_t(i) < RecentBodrels.size()) {
      item->setText(QString("&%1 ").arg(i) + ToQString(RecentBodrels[size_t(i)]));
      item->setVisible(true);
    } else {
      item->setVisible(false);
    }
  }
}

void MainShowHelpTopic(const std::string& topic) {
  std::string path = HelpFolder + topic + ".htm";
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path)));
}

void MainSetUndoButton(bool enabled, const std::string& hint) {
  if (!MainForm || MainModuleClosing) return;
  MainForm->SpeedButtonUndo->setToolTip(ToQString(hint));
  MainForm->SpeedButtonUndo->setEnabled(enabled);
}

}  // namespace drovel
