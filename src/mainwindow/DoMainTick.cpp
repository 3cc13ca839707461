// The tick scheduler: Timer1 (100 ms) counts down the countdowns that the
// program arms and runs at most one countdown task per tick; Timer1Sec runs
// the autosave step; Timer0p5Sec animates the web progress.
#include <QFile>

#include "bodrel/BodrelClose.h"
#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/OnlineSlots.h"
#include "common/PagesSlots.h"
#include "common/Progress.h"
#include "common/RacksSlots.h"
#include "common/RulesSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/Startup.h"
#include "common/Text1252.h"
#include "common/Utils.h"
#include "guide/RefChoices.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/Labels.h"
#include "mainwindow/MainView.h"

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

// The guide whose names the Add Wine boxes offer (its load number).
int GuideChoicesLoad = -1;

// The guide's names in the Add Wine boxes and the countries in both country
// boxes.
void FillGuideChoices() {
  if (!MainFormExists()) return;
  const std::string varietyFile = RefVarietyFileName();
  const TStrList varieties = RefVarietyChoices(varietyFile);
  LogTrace("> bgndinit:01.1 " + varietyFile);
  CallUp(MainView.SetChoices, std::string("sAddWineVariety"), varieties);
  if (IniRunCount == 0) {
    const QString varietyData = ToQString(IniRefSharedPath("Variety.dat"));
    if (QFile::exists(varietyData)) QFile::remove(varietyData);
  }
  if (CallUpOr(MainView.ChoiceCount, 0, std::string("sAddWineCountry")) == 0) {
    CallUp(MainView.SetChoices, std::string("sAddWineCountry"), CountryNames);
    CallUp(MainView.SetChoices, std::string("sFieldBodrelCountry"), CountryNames);
    CallUp(MainView.SetControlText, std::string("sAddWineCountry"), IniCountryNameOf(UserCountry));
  }
  LogTrace("-- MainClearAddWineFields Add Dropdown Wineries");
  CallUp(MainView.SetChoices, std::string("sAddWineWinery"), RefWineryChoices());
  LogTrace("> bgndinit:04");
  const TStrList regions = RefRegionChoices();
  LogTrace("> bgndinit:05");
  CallUp(MainView.SetChoices, std::string("sAddWineRegion"), regions);
  GuideChoicesLoad = RefLoadCount;
}

// A guide loaded since the boxes were filled (a search, a scan or a pick of
// another country's wine loads that country's guide): its names replace
// those of the guide before.
void RefreshGuideChoices() {
  if (GuideChoicesLoad == RefLoadCount || !MainFormExists()) return;
  LogTrace("Guide names offered for " + UserCountry);
  CallUp(MainView.SetChoices, std::string("sAddWineVariety"), RefVarietyChoices(RefVarietyFileName()));
  CallUp(MainView.SetChoices, std::string("sAddWineWinery"), RefWineryChoices());
  CallUp(MainView.SetChoices, std::string("sAddWineRegion"), RefRegionChoices());
  GuideChoicesLoad = RefLoadCount;
}

void StartTask() {
  MainStatusText("Please wait...Loading country database");
  LogTrace("--> MainBgndInit");
  MainBgndInit(true);
  LogTrace("--> WebStartThread");
  CallUp(OnlineSlots.WebStartThread);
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
    // This display serves the request; one made from now on cuts it.
    MainDisplayPending = false;
    LogTrace("> Timer display");
    MainPageNumber = MainTabToPage(CallUpOr(MainView.CurrentTab, 0));
    if (MainPageNumber == 1) CallUp(PagesSlots.MainReadBodrelPage, true);
    if (MainPageNumber == 2) CallUp(PagesSlots.MainReadAddWinePage, true);
    MainAddWineGridDisplay.SelectFilter();
    MainAddWineGridDisplay.DisplayNextTick();
    if (MainPageNumber == 0 && MainSearchPageFirstDisplay) {
      MainAddWineAutofitPending = true;
      MainSearchPageFirstDisplay = false;
    }
    LogTrace("< BgndDisplayTask");
    CallUp(PagesSlots.MainAddWinePageState);
    MainBgndInitAutobackup();
    CursorResetWait();
    LogTrace("< Timer display");
    MainCancelDisplay();
    MainBgndDisplayIfPending();
    MainDisplaying = false;
  }
  MainCancelDisplay();
  MainBgndDisplayIfPending();
}

void BodrelSearchTask() {
  if (BodrelOpening) return;
  if (!CountDown(MainSearchCountdown, 2)) return;
  if (MainDisplaying) {
    // A display still runs: the search waits for the next tick instead of
    // being dropped.
    MainSearchCountdown = 3;
    return;
  }
  MainDisplaying = true;
  // This search serves the request that marked a display pending to stop
  // running work; only one made from now on runs a display after it, which
  // would otherwise replace the hits by the page's wines.
  MainDisplayPending = false;
  BgndBodrelSearch();
  CursorResetWait();
  MainDisplaying = false;
  // A search asked for while this one ran (a key typed meanwhile) runs
  // next instead of being dropped.
  if (MainSearchCountdown <= 2) MainSearchCountdown = 0;
  MainCancelDisplay();
  MainBgndDisplayIfPending();
}

void IdleStep() {
  if (UnattendedMode) return;
  bool waiting = MainStatusLine.find("Please wait") != std::string::npos;
  if (waiting && CallUpOr(MainView.IsActive, false) && MainScreenCursor(-1) != CursorHourGlass) {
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
  } else if (MainAddWineGridDisplay.IsActive()) {
    MainAddWineGridDisplay.Tick();
  } else if (MainSearchCountdown > 0) {
    BodrelSearchTask();
  } else if (MainScanTickCountdown > 0) {
    if (CountDown(MainScanTickCountdown, 1)) CallUp(RacksSlots.DoScanTick);
  } else if (MainScanFilesCountdown > 0) {
    if (CountDown(MainScanFilesCountdown, 1)) CallUp(RacksSlots.DoScanProcessServerFiles);
  } else if (MainRuleRefreshCountdown > 0) {
    if (!BodrelOpening && CountDown(MainRuleRefreshCountdown, 1)) CallUp(RulesSlots.DoRuleRefreshDialog, true);
  } else if (MainRelayoutCountdown > 0) {
    if (CountDown(MainRelayoutCountdown, 1)) {
      MainBgndResize();
      MainRelayoutCountdown = 0;
    }
  } else if (MainContributeCountdown > 0) {
    if (!BodrelOpening && CountDown(MainContributeCountdown, 1)) {
      CallUp(PagesSlots.MainInfoContributeCheck);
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
      CallUp(OnlineSlots.KVLRetrieveKVLValues, 0);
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
  CallUp(MainView.SetTimerInterval, MainTimer1, 100);
  TraceTick("Tick-0 - after debug write");
  if (BodrelOpening || !MainFormExists()) return;

  TraceTick("Tick-1 ");
  if (MainLockEnter(MainTickLock)) {
    if (MainStartCountdown == 0) RefreshGuideChoices();
    BgndLabelTick();
    TraceTick("Tick-2 ");
    CountdownTask();
    MainBgndServeBrowserRequests();
    if (!UtilAppTerminating()) IOBodrelTick();
  }
  MainLockLeave(MainTickLock);

  MainDeferredCallTick();

  if (MainStartCountdown == 0 && MainWebPagesCountdown > 0 && CountDown(MainWebPagesCountdown, 0)) WebPagesTask();

  if (MainWebPagesCountdown == 0) {
    if (CountDown(MainUpdateCheckCountdown, 1)) CallUp(OnlineSlots.WebUpdateStartupCheck);
    if (MainUpdateCheckRepeat > 0) --MainUpdateCheckRepeat;
    if (!UtilAppTerminating()) CallUp(OnlineSlots.KVLThreadTick);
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
    CallUp(PagesSlots.MainClearAddWineFields);
    FillGuideChoices();
    LogTrace("> bgndinit:07");
    CallUp(MainView.SetControlText, std::string("sBodrelBottles"), std::string("0"));
    CallUp(PagesSlots.MainAddWineChanged, 0);
    CallUp(PagesSlots.MainRefreshOptionFields);
    LogTrace("> bgndinit:10");
    LogTrace("< Main: bgndinit");
    LogTrace("-----------------");
  } catch (...) {
    LogTrace("< Main: bgndinit failed");
  }
  MainBusyOff();
  MainStatusText("");
  UtilProcessMessages(true);
  CallUp(MainView.SetTabText, 3, std::string("Winery Website"));
}

void DoMainTimer1SecTimer() {
  if (MainStartCountdown != 0 || !MainReady || UtilAppTerminating()) return;
  CallUp(MainView.SetTimerInterval, MainTimer1Sec, 1000);
  IOBodrelAutosaveTick();
  MainShowWineValuesProgress();
}

void DoMainTimer0p5SecTimer() {
  if (UtilAppTerminating()) return;
  CallUp(OnlineSlots.DoWebAnimateProgress);
  CallUp(OnlineSlots.DoWebShowTransferProgress);
}

}  // namespace drovel
