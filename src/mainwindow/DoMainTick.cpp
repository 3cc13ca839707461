// The tick scheduler: Timer1 (100 ms) counts down the countdowns that the
// program arms and runs at most one countdown task per tick; Timer1Sec runs
// the autosave step; Timer0p5Sec animates the web progress.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include "bodrel/BodrelIO.h"
#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "mainwindow/DoMain.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "mainwindow/MainStandins.h"
#include "common/Progress.h"
#include "common/Startup.h"
#include "common/Text1252.h"
#include "common/Upcalls.h"
#include "common/Utils.h"
#include "guide/RefChoices.h"
#include "guide/RefLists.h"
#include "mainwindow/fMAIN.h"

namespace drovel {

namespace {

void TraceTick(const char* step) {
  if (MainTraceTicks > 0) LogTrace(std::string(step) + std::to_string(MainTraceTicks));
}

// Counts a countdown down; true when the decrement reached the firing value.
bool CountDown(int& countdown, int firesAt) {
  if (countdown <= 0) return false;
  --countdown;
  return countdown == firesAt;
}

void LabelAndStatusStep() {
  if (MainPageNumber < 0 || MainPageNumber > 6) MainPageNumber = 0;
  QString status = ToQString(MainStatusLine);
  if (MainForm->MainStatusLineText->currentMessage() != status) MainForm->MainStatusLineText->showMessage(status);
}

// A box's choices; the text typed in it stays.
void SetChoices(QComboBox* box, const TStrList& choices) {
  if (!box) return;
  QSignalBlocker quiet(box);
  const QString text = box->currentText();
  QStringList items;
  items.reserve(qsizetype(choices.size()));
  for (const std::string& c : choices) items.push_back(ToQString(c));
  box->clear();
  box->addItems(items);
  box->setEditText(text);
}

// The guide's names in the Add Wine boxes and the countries in both country
// boxes.
void FillGuideChoices() {
  if (!MainForm) return;
  const std::string varietyFile = RefVarietyFileName();
  const TStrList varieties = RefVarietyChoices(varietyFile);
  LogTrace("> bgndinit:01.1 " + varietyFile);
  SetChoices(MainForm->sAddWineVariety, varieties);
  if (IniRunCount == 0) {
    QString varietyData = ToQString(IniRefSharedPath("Variety.dat"));
    if (QFile::exists(varietyData)) QFile::remove(varietyData);
  }
  if (MainForm->sAddWineCountry->count() == 0) {
    SetChoices(MainForm->sAddWineCountry, CountryNames);
    SetChoices(MainForm->sFieldBodrelCountry, CountryNames);
    QSignalBlocker quiet(MainForm->sAddWineCountry);
    MainForm->sAddWineCountry->setEditText(ToQString(IniCountryNameOf(UserCountry)));
  }
  LogTrace("-- MainClearAddWineFields Add Dropdown Wineries");
  SetChoices(MainForm->sAddWineWinery, RefWineryChoices());
  LogTrace("> bgndinit:04");
  const TStrList regions = RefRegionChoices();
  LogTrace("> bgndinit:05");
  SetChoices(MainForm->sAddWineRegion, regions);
}

void StartTask() {
  MainStatusText("Please wait...Loading country database");
  LogTrace("--> MainBgndInit");
  MainBgndInit(true);
  LogTrace("--> WebStartThread");
  CallUp(Upcalls.WebStartThread);
  // Until the grids show the records, the status line names the open bodrel.
  MainShowOpenBodrel();
  LogTrace("******* MainBgndInit Complete ******");
  StartupCloseSplash();
  const std::string countries = IniRefSharedPath("Country.txt");
  if (!QFile::exists(ToQString(countries))) {
    LogTrace("Missing " + countries);
    ConfirmOKText("Required data files are missing! \r\n\r\nYou must be logged in as the same user as when you "
                  "installed the program");
    UtilAppTerminate();
  }
}

void PageDisplayTask() {
  TraceTick("Tick-3 ");
  if (BodrelOpening) return;
  if (!CountDown(MainDisplayCountdown, 2)) return;
  TraceTick("Tick-4 ");
  if (!MainDisplaying) {
    MainDisplaying = true;
    LogTrace("> Timer display");
    MainPageNumber = MainTabToPage(MainForm->WinePages->currentIndex());
    if (MainPageNumber == 1) CallUp(Upcalls.MainReadBodrelPage, true);
    if (MainPageNumber == 2) CallUp(Upcalls.MainReadAddWinePage, true);
    CallUp(Upcalls.AddWineGridSelectFilterNextTick);
    if (MainPageNumber == 0 && MainSearchPageFirstDisplay) {
      MainAddWineAutofitPending = true;
      MainSearchPageFirstDisplay = false;
    }
    LogTrace("< BgndDisplayTask");
    CallUp(Upcalls.MainAddWinePageState);
    MainBgndInitAutobackup();
    CursorResetWait();
    LogTrace("< Timer display");
    MainDisplayCountdown = 0;
    MainBgndDisplayIfPending();
    MainDisplaying = false;
  }
  MainDisplayCountdown = 0;
  MainBgndDisplayIfPending();
}

void BodrelSearchTask() {
  if (BodrelOpening) return;
  if (!CountDown(MainSearchCountdown, 2)) return;
  if (!MainDisplaying) {
    MainDisplaying = true;
    BgndBodrelSearch();
    CursorResetWait();
    MainDisplaying = false;
  }
  MainSearchCountdown = 0;
  MainDisplayCountdown = 0;
  MainBgndDisplayIfPending();
}

void IdleStep() {
  if (UnattendedMode) return;
  bool waiting = MainStatusLine.find("Please wait") != std::string::npos;
  if (waiting && MainForm->isActiveWindow() && MainScreenCursor(-1) != CursorHourGlass) {
    CursorBeginWait();
    MainWaitCursorShown = true;
  } else if (!waiting && MainWaitCursorShown) {
    CursorEndWait();
    MainWaitCursorShown = false;
  }
}

// Exactly one countdown task, the first whose countdown runs.
void CountdownTask() {
  if (MainStartCountdown > 0) {
    if (CountDown(MainStartCountdown, 0)) StartTask();
  } else if (MainDisplayCountdown > 0) {
    PageDisplayTask();
  } else if (Upcalls.AddWineGridIsActive && Upcalls.AddWineGridIsActive()) {
    CallUp(Upcalls.AddWineGridTick);
  } else if (MainSearchCountdown > 0) {
    BodrelSearchTask();
  } else if (MainScanTickCountdown > 0) {
    if (CountDown(MainScanTickCountdown, 1)) CallUp(Upcalls.DoScanTick);
  } else if (MainScanFilesCountdown > 0) {
    if (CountDown(MainScanFilesCountdown, 1)) CallUp(Upcalls.DoScanProcessServerFiles);
  } else if (MainRuleRefreshCountdown > 0) {
    if (!BodrelOpening && CountDown(MainRuleRefreshCountdown, 1)) CallUp(Upcalls.DoRuleRefreshDialog, true);
  } else if (MainRelayoutCountdown > 0) {
    if (CountDown(MainRelayoutCountdown, 1)) {
      MainBgndResize();
      MainRelayoutCountdown = 0;
    }
  } else if (MainContributeCountdown > 0) {
    if (!BodrelOpening && CountDown(MainContributeCountdown, 1)) {
      CallUp(Upcalls.MainInfoContributeCheck);
      MainCancelDisplay();
    }
  } else if (MainParamCheckCountdown > 0) {
    // A command-line file that is not a bodrel is not opened.
    CountDown(MainParamCheckCountdown, 1);
  } else if (MainIdleHookCountdown > 0) {
    CountDown(MainIdleHookCountdown, 1);
  } else {
    IdleStep();
  }
}

void WebPagesTask() {
  LogTrace("--- WebInit 1");
  MainStartPageBuild();
  LogTrace("--- WebInit 2 - Active Page = " + std::to_string(MainPageNumber));
  LogTrace("--- WebInit 3");
  LogTrace("--- WebInit 4");
  if (KVLAccountEmail.empty() && KVLAutoEnable == "Y") KVLAutoEnable = "E";
  if (KVLAutoEnable == "Y") {
    StartupCloseSplash();
    if (!BodrelFileName.empty() && BodrelFileName.find("www.") == std::string::npos) {
      LogTrace("---> KVLRetrieveKVLValues");
      CallUp(Upcalls.KVLRetrieveKVLValues, 0);
      LogTrace("<--- KVLRetrieveKVLValues");
    }
  }
  MainParamCheckCountdown = 4;
}

}  // namespace

void DoMainTimer1Timer() {
  if (!MainReady || UtilAppTerminating()) return;
  if (MainTraceTicks > 0) {
    LogTrace("Tick " + std::to_string(MainTraceTicks));
    --MainTraceTicks;
  }
  LogTraceWrite();
  if (MainForm) MainForm->Timer1->setInterval(100);
  TraceTick("Tick-0 - after debug write");
  if (BodrelOpening || !MainForm) return;

  TraceTick("Tick-1 ");
  if (MainLockEnter(MainTickLock)) {
    LabelAndStatusStep();
    TraceTick("Tick-2 ");
    CountdownTask();
    if (!UtilAppTerminating()) IOBodrelTick();
  }
  MainLockLeave(MainTickLock);

  MainDeferredCallTick();

  if (MainStartCountdown == 0 && MainWebPagesCountdown > 0 && CountDown(MainWebPagesCountdown, 0)) WebPagesTask();

  if (MainWebPagesCountdown == 0) {
    if (CountDown(MainUpdateCheckCountdown, 1)) CallUp(Upcalls.WebUpdateStartupCheck);
    if (MainUpdateCheckRepeat > 0) --MainUpdateCheckRepeat;
    if (!UtilAppTerminating()) CallUp(Upcalls.KVLThreadTick);
  }
}

void MainBgndInit(bool showStartPage) {
  LogTrace("-----------------");
  LogTrace("> Main: Bgndinit ");
  LogTrace("-----------------");
  try {
    if (IniNewVersion) {
      MainShowHelpTopic("Getting Started\\Whats New");
      IniNewVersion = false;
    }
    IniAdjustColors();
    if (showStartPage) MainShowStartPage();
    IniCreateSampleBodrel();

    MainBusyOn();
    MainStatusText("Please wait... Loading database");
    LogTrace("> bgndinit:01a");
    CallUp(Upcalls.MainClearAddWineFields);
    FillGuideChoices();
    LogTrace("> bgndinit:07");
    if (MainForm) MainForm->sBodrelBottles->setText("0");
    CallUp(Upcalls.MainAddWineChanged, 0);
    CallUp(Upcalls.MainRefreshOptionFields);
    LogTrace("> bgndinit:10");
    LogTrace("< Main: bgndinit");
    LogTrace("-----------------");
  } catch (...) {
    LogTrace("< Main: bgndinit failed");
  }
  MainBusyOff();
  MainStatusText("");
  UtilProcessMessages(true);
  if (MainForm) {
    MainForm->WinePages->setTabText(3, "Winery Website");
  }
}

void DoMainTimer1SecTimer() {
  if (MainStartCountdown != 0 || !MainReady || UtilAppTerminating()) return;
  if (MainForm) MainForm->Timer1Sec->setInterval(1000);
  IOBodrelAutosaveTick();
  MainShowWineValuesProgress();
}

void DoMainTimer0p5SecTimer() {
  if (UtilAppTerminating()) return;
  CallUp(Upcalls.DoWebAnimateProgress);
  CallUp(Upcalls.DoWebShowTransferProgress);
}

}  // namespace drovel
