// Window services: counters, the deferred call, display requests, the
// status text, the unsaved-changes prompts, refusals, the exit command and
// the start pages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <vector>

#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "common/Main.h"
#include "common/OnlineSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/StorageSlots.h"
#include "common/Utils.h"
#include "common/WindowSlots.h"
#include "TestSupport.h"

namespace drovel {
namespace {

using test::Dialogs;

// Enter reports true only when it takes the counter from 0 to 1, so a caller can tell the
// outermost entry from a nested one. Leave stops at 0, since a negative count would make the next
// first entry look wrong.
TEST(MainLocks, EnterIsFirstOnlyFromZeroAndLeaveStopsAtZero) {
  int counter = 0;
  EXPECT_TRUE(MainLockEnter(counter));
  EXPECT_EQ(counter, 1);
  EXPECT_TRUE(MainLockNotNested(counter));
  EXPECT_FALSE(MainLockEnter(counter));
  EXPECT_EQ(counter, 2);
  EXPECT_FALSE(MainLockNotNested(counter));
  MainLockLeave(counter);
  MainLockLeave(counter);
  EXPECT_EQ(counter, 0);
  MainLockLeave(counter);
  EXPECT_EQ(counter, 0);
  MainLockEnter(counter);
  MainLockEnter(counter);
  MainLockReset(counter);
  EXPECT_EQ(counter, 0);
}

TEST(MainLocks, ScopeLeavesOnAnException) {
  int counter = 0;
  try {
    TMainLockScope outer(counter);
    TMainLockScope inner(counter);
    EXPECT_TRUE(outer.First());
    EXPECT_FALSE(inner.First());
    // Unwinding destroys inner and then outer, which takes the counter from 2 through 1 to 0.
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(counter, 0);
}

// The tick runs the deferred call; returns the runs counted by tick.
std::vector<int> RunTicks(int ticks, int& runs) {
  // Holds the running total after each tick, so {0, 1, 1, 1} means a run on the second tick and
  // none after it. The counter comes in by reference because the deferred call changes it during
  // the loop.
  std::vector<int> perTick;
  for (int i = 0; i < ticks; ++i) {
    MainDeferredCallTick();
    perTick.push_back(runs);
  }
  return perTick;
}

TEST(MainDeferredCall, RunsOnceAfterItsTicks) {
  // From two ticks up, the call runs one tick before its number: 3 runs on the second tick and 5
  // on the fourth. Zero never runs.
  struct Case {
    int Ticks;
    std::vector<int> RunsByTick;
  } cases[] = {
      {1, {1, 1, 1, 1}},  // one tick is taken as two: it runs on the next tick
      {2, {1, 1, 1, 1}},
      {3, {0, 1, 1, 1}},
      {5, {0, 0, 0, 1}},
      {0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ticks);
    int runs = 0;
    MainRunAfterDelay(c.Ticks, [&runs] { ++runs; });
    // Four ticks are enough for the longest case, so no waiting call is left with a reference to
    // this round's counter.
    EXPECT_EQ(RunTicks(4, runs), c.RunsByTick);
  }
}

TEST(MainDeferredCall, ANewCallReplacesAndAnEmptyOneCancels) {
  int first = 0, second = 0;
  // There is room for one waiting call only, so the second request drops the first, which would
  // have run on the next tick.
  MainRunAfterDelay(2, [&first] { ++first; });
  MainRunAfterDelay(3, [&second] { ++second; });
  MainDeferredCallTick();
  MainDeferredCallTick();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  MainRunAfterDelay(3, [&first] { ++first; });
  MainDeferredCallTick();
  // The waiting call has used one of its ticks and would run on the next; zero ticks with an empty
  // function removes it.
  MainRunAfterDelay(0, nullptr);
  MainDeferredCallTick();
  MainDeferredCallTick();
  EXPECT_EQ(first, 0);
}

TEST(MainDeferredCall, RunOrDeferWaitsForARecordScan) {
  int runs = 0;
  MainRunOrDefer([&runs] { ++runs; });
  EXPECT_EQ(runs, 1);
  // During a scan the call is put off to the next tick and the display is marked as pending. The
  // scan flag is still set when that tick comes, and the call runs all the same.
  MainRecordScanRunning = true;
  MainDisplayPending = false;
  MainRunOrDefer([&runs] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(MainDisplayPending);
  MainDeferredCallTick();
  EXPECT_EQ(runs, 2);
  MainDeferredCallTick();
  EXPECT_EQ(runs, 2);
}

TEST(MainDisplayRequests, CountdownsFollowTheRequests) {
  MainRequestDisplay();
  EXPECT_EQ(MainDisplayCountdown, 3);
  EXPECT_TRUE(MainDisplayPending);
  // A request made while one is counting down pushes it back, here from 3 to 5, so that a series
  // of changes ends in one display.
  MainRequestDisplay();
  EXPECT_EQ(MainDisplayCountdown, 5);
  MainCancelDisplay();
  EXPECT_EQ(MainDisplayCountdown, 0);

  MainDisplayPending = false;
  // Starts the same countdown but, unlike MainRequestDisplay, leaves the pending mark alone.
  MainRequestDisplayIfFree();
  EXPECT_EQ(MainDisplayCountdown, 3);
  EXPECT_FALSE(MainDisplayPending);
  MainSetDisplayCountdown(0);
  // Two levels of update lock block both kinds of request. A single level does not: further down,
  // with the lock at 1, only MainDisplaying holds them back.
  MainUpdateLock = 2;
  MainRequestDisplayIfFree();
  MainRequestDisplaySoon();
  EXPECT_EQ(MainDisplayCountdown, 0);
  MainUpdateLock = 1;
  MainDisplaying = true;
  MainRequestDisplayIfFree();
  MainRequestDisplaySoon();
  EXPECT_EQ(MainDisplayCountdown, 0);
  MainDisplaying = false;
  // The soon request also shortens a countdown that is already running, from 9 to 3.
  MainSetDisplayCountdown(9);
  MainRequestDisplaySoon();
  EXPECT_EQ(MainDisplayCountdown, 3);
}

TEST(MainDisplayRequests, SearchCountWaitsForTheDisplayLockAndTheGrid) {
  // A search count takes the place of a waiting display, whose countdown drops to 0. A repeat
  // moves the count from 5 to 7.
  MainDisplayCountdown = 4;
  EXPECT_TRUE(MainRequestSearchCount());
  EXPECT_EQ(MainSearchCountdown, 5);
  EXPECT_EQ(MainDisplayCountdown, 0);
  MainRequestSearchCount();
  EXPECT_EQ(MainSearchCountdown, 7);

  MainSearchCountdown = 0;
  bool gridActive = true;
  // While the add-wine grid is active, requests for a count are ignored.
  WindowSlots.AddWineGridIsActive = [&gridActive] { return gridActive; };
  MainRequestSearchCount();
  EXPECT_EQ(MainSearchCountdown, 0);
  gridActive = false;

  // Under the display lock the request is kept, not lost: the next tick starts the countdown at 5,
  // even with the lock still held.
  MainDisplayLock = 1;
  MainRequestSearchCount();
  EXPECT_EQ(MainSearchCountdown, 0);
  MainDeferredCallTick();
  EXPECT_EQ(MainSearchCountdown, 5);
  MainDisplayLock = 0;

  MainSearchCountdown = 0;
  // A nested update lock refuses the count, and the false result tells the caller so.
  MainUpdateLock = 2;
  EXPECT_FALSE(MainRequestSearchCount());
  EXPECT_EQ(MainSearchCountdown, 0);
}

TEST(MainDisplayRequests, AddWineSearchHandsTheBoxTextOverOrWaits) {
  std::vector<std::string> searches;
  WindowSlots.AddWineGridSelectSearch = [&searches](const std::string& text) { searches.push_back(text); };
  MainControls.AddWineSearchText = [] { return std::string("shiraz 2015"); };
  MainDisplayCountdown = 3;
  MainStartAddWineSearch();
  EXPECT_EQ(searches, std::vector<std::string>{"shiraz 2015"});
  EXPECT_EQ(MainDisplayCountdown, 0);

  // While a display is running the search is put off. The pending mark is set, and the next tick
  // hands over the text, so the list grows from one search to two.
  MainDisplayLock = 1;
  MainDisplaying = true;
  MainDisplayPending = false;
  MainStartAddWineSearch();
  EXPECT_EQ(searches.size(), 1u);
  EXPECT_TRUE(MainDisplayPending);
  MainDeferredCallTick();
  EXPECT_EQ(searches.size(), 2u);
}

TEST(MainStatus, TextIsOneLineWithEscapesDecodedAndWebTextsIgnored) {
  // The line break becomes a single space, and &#233; becomes the byte E9, which is 233.
  MainStatusText("Opening\r\nbodrel Ros&#233;");
  EXPECT_EQ(MainStatusLine, "Opening bodrel Ros\xE9");
  // A text with a web address leaves the line as it was, while an empty text clears it.
  MainStatusText("see www.example.com");
  EXPECT_EQ(MainStatusLine, "Opening bodrel Ros\xE9");
  MainStatusText("");
  EXPECT_EQ(MainStatusLine, "");
}

// A page-record view whose values the tests set.
struct TPages {
  bool AddWineVintage = true;
  std::string Winery = "Marlo Hill";
  // The name before the edit. A save asks about a rename when it differs from Winery.
  std::string ShownWinery = "Marlo Hill";
  bool HasNames = true;
  int CopiesKept = 0;
  int Cleared = 0;
  int Saved = 0;

  // The hooks keep a pointer to this object, so it must stay alive and in place for as long as
  // they may be called.
  void Install() {
    MainPageRecords.AddWineHasVintage = [this] { return AddWineVintage; };
    MainPageRecords.BodrelWinery = [this] { return Winery; };
    MainPageRecords.BodrelShownWinery = [this] { return ShownWinery; };
    MainPageRecords.BodrelHasNames = [this] { return HasNames; };
    MainPageRecords.BodrelKeepShownCopy = [this] { ++CopiesKept; };
    MainHooks.OnClearAll = [this] { ++Cleared; };
    MainHooks.OnSaveCurrentRecord = [this] { ++Saved; };
  }
};

TEST(MainPrompts, LoseAddWineChangesAsksOnlyForAnEnteredWineWithVintage) {
  TPages pages;
  pages.Install();
  PromptStates = std::string(101, 'Y');
  // The question needs both edit state 1 and a vintage. State 2, or state 1 without a vintage,
  // lets the caller go on with no question and nothing cleared.
  MainAddWineEditState = 2;
  EXPECT_TRUE(MainConfirmLoseAddWineChanges("Exit"));
  MainAddWineEditState = 1;
  pages.AddWineVintage = false;
  EXPECT_TRUE(MainConfirmLoseAddWineChanges("Exit"));
  EXPECT_TRUE(Dialogs().Shown.empty());
  EXPECT_EQ(pages.Cleared, 0);

  pages.AddWineVintage = true;
  // The action's name goes into the question in lower case. Cancel returns false and leaves the
  // page and its state as they were.
  Dialogs().Expect("Do you want to lose these changes and exit?", mrCancel);
  EXPECT_FALSE(MainConfirmLoseAddWineChanges("Exit"));
  EXPECT_EQ(MainAddWineEditState, 1);
  Dialogs().Expect("Displayed Wine has not yet been saved!\r\n\r\nDo you want to lose", mrOk);
  EXPECT_TRUE(MainConfirmLoseAddWineChanges("Open Another Bodrel"));
  EXPECT_NE(Dialogs().Shown.back().Text.find("and open another bodrel?"), std::string::npos);
  EXPECT_EQ(Dialogs().Shown.back().ReminderNumber, 3);
  EXPECT_EQ(pages.Cleared, 1);
  EXPECT_EQ(MainAddWineEditState, 0);

  // With the reminder switched off the page is cleared without a question.
  MainAddWineEditState = 1;
  // Reminder numbers count from 1 and the string from 0, so reminder 3 is at index 2.
  PromptStates[2] = 'N';
  EXPECT_TRUE(MainConfirmLoseAddWineChanges("Exit"));
  EXPECT_EQ(pages.Cleared, 2);
  EXPECT_EQ(Dialogs().Shown.size(), 2u);
}

TEST(MainPrompts, SaveBodrelChangesConfirmsAWineryRename) {
  TPages pages;
  pages.Install();
  PromptStates = std::string(101, 'Y');
  MainBodrelEditState = 1;
  // With edit state 1 there is nothing to ask, but a copy of the shown record is still kept.
  EXPECT_TRUE(MainConfirmSaveBodrelChanges("Exit"));
  EXPECT_EQ(pages.CopiesKept, 1);

  MainBodrelEditState = 2;
  pages.Winery = "Marlo Hill Estate";
  Dialogs().Expect("Do you want to save these changes before you exit?", mrYes);
  // Refusing the rename gives up the save, not the exit: the result is true, nothing is saved and
  // the edit state falls back to 1.
  Dialogs().Expect("Do you really want to change the WINERY name from Marlo Hill to Marlo Hill Estate ?", mrNo);
  EXPECT_TRUE(MainConfirmSaveBodrelChanges("Exit"));
  EXPECT_EQ(pages.Saved, 0);
  EXPECT_EQ(Dialogs().Shown.back().ReminderNumber, 0);
  EXPECT_EQ(pages.CopiesKept, 2);
  EXPECT_EQ(MainBodrelEditState, 1) << "the edits are dropped: the way out does not store them after all";

  MainBodrelEditState = 2;

  Dialogs().Expect("save these changes", mrYes);
  Dialogs().Expect("change the WINERY name", mrYes);
  EXPECT_TRUE(MainConfirmSaveBodrelChanges("Exit"));
  EXPECT_EQ(pages.Saved, 1);

  // With both names equal, only the save question is left. The edit state is still 2 because the
  // save hook merely counts.
  pages.Winery = pages.ShownWinery;
  Dialogs().Expect("save these changes", mrYes);
  EXPECT_TRUE(MainConfirmSaveBodrelChanges("Exit"));
  EXPECT_EQ(pages.Saved, 2);

  Dialogs().Expect("save these changes", mrCancel);
  EXPECT_FALSE(MainConfirmSaveBodrelChanges("Exit"));
  EXPECT_EQ(pages.Saved, 2);
  // Four calls have returned true and four copies were kept; the cancelled call adds none.
  EXPECT_EQ(pages.CopiesKept, 4);
}

TEST(MainPrompts, BodrelPageHasWineOnlyWithNames) {
  TPages pages;
  pages.Install();
  MainBodrelEditState = 0;
  EXPECT_FALSE(MainBodrelPageHasWine());
  MainBodrelEditState = 2;
  EXPECT_TRUE(MainBodrelPageHasWine());
  // This check also changes state: a page without names has its edit state put back to 0.
  pages.HasNames = false;
  EXPECT_FALSE(MainBodrelPageHasWine());
  EXPECT_EQ(MainBodrelEditState, 0);
}

TEST(MainRefusals, ReadOnlyAndSampleBodrelRefuseWithTheirMessages) {
  bool globalReadOnly = false, bodrelReadOnly = false;
  StorageSlots.IOBodrelIsGlobalReadOnly = [&] { return globalReadOnly; };
  StorageSlots.IOBodrelIsReadOnly = [&] { return bodrelReadOnly; };
  EXPECT_FALSE(MainReadOnlyBodrelRefused());
  bodrelReadOnly = true;
  Dialogs().Expect("Sorry, This Bodrel is Read-Only.\r\n\r\nTo make modifications please clear", mrOk);
  EXPECT_TRUE(MainReadOnlyBodrelRefused());
  // This check looks only at the global mode, so a bodrel that is read-only by itself passes it.
  EXPECT_FALSE(MainReadOnlyModeRefused());
  // Both flags are now set, and the message about the global mode takes precedence.
  globalReadOnly = true;
  Dialogs().Expect("Sorry, Currently operating in Read-Only mode.", mrOk);
  EXPECT_TRUE(MainReadOnlyBodrelRefused());

  CreateSampleBodrel = "N";
  EXPECT_FALSE(MainSampleBodrelBusy());
  CreateSampleBodrel = "Y";
  Dialogs().Expect("Please wait until the sample bodrel has been created", mrOk);
  EXPECT_TRUE(MainSampleBodrelBusy());
}

// Records the order in which the exit reaches the window.
struct TExitOrder {
  std::vector<std::string> Events;
  bool AllowClose = true;

  void Install(TPages& pages) {
    // The page hooks go in first because the save hook is replaced just below by one that also
    // records the event.
    pages.Install();
    MainHooks.OnSaveCurrentRecord = [this, &pages] {
      ++pages.Saved;
      Events.push_back("save record");
    };
    MainControls.CloseQuery = [this] {
      Events.push_back("close query");
      return AllowClose;
    };
    StorageSlots.UndoClear = [this] { Events.push_back("undo cleared"); };
  }
};

TEST(MainExit, QuestionsComeBeforeTheCloseQuery) {
  TPages pages;
  TExitOrder exit;
  exit.Install(pages);
  PromptStates = std::string(101, 'Y');
  MainReady = true;
  MainBodrelEditState = 2;

  // Cancel ends the exit before the window is asked to close, and the program stays ready. The
  // undo data is already gone by then, as it is cleared before any question.
  Dialogs().Expect("save these changes before you exit?", mrCancel);
  MainExitProgram("");
  EXPECT_EQ(exit.Events, std::vector<std::string>{"undo cleared"});
  EXPECT_TRUE(MainReady);
  EXPECT_FALSE(UtilAppTerminating());

  exit.Events.clear();
  // The record is saved before the window refuses to close, so a refused exit can still have
  // stored the edits.
  exit.AllowClose = false;
  Dialogs().Expect("save these changes before you exit?", mrYes);
  MainExitProgram("");
  EXPECT_EQ(exit.Events, (std::vector<std::string>{"undo cleared", "save record", "close query"}));
  EXPECT_TRUE(MainReady);
  EXPECT_FALSE(UtilAppTerminating());

  exit.Events.clear();
  exit.AllowClose = true;
  // With both pages edited, the question about the add-wine page comes before the one about the
  // bodrel page.
  MainAddWineEditState = 1;
  Dialogs().Expect("lose these changes and exit?", mrOk);
  Dialogs().Expect("save these changes before you exit?", mrNo);
  MainExitProgram("");
  EXPECT_EQ(exit.Events, (std::vector<std::string>{"undo cleared", "close query"}));
  EXPECT_FALSE(MainReady);
  EXPECT_TRUE(UtilAppTerminating());
}

TEST(MainExit, ARunningDownloadCanHoldTheExit) {
  TPages pages;
  TExitOrder exit;
  exit.Install(pages);
  MainReady = true;
  // False means that the download goes on, which stops the exit before the window's close query.
  OnlineSlots.WebUpdateAbortDownload = [] { return false; };
  MainExitProgram("");
  EXPECT_EQ(exit.Events, std::vector<std::string>{"undo cleared"});
  EXPECT_FALSE(UtilAppTerminating());
}

TEST(MainExit, ADownloadedSetupProgramIsNeverStarted) {
  TPages pages;
  TExitOrder exit;
  exit.Install(pages);
  // A setup program that leaves a mark when it runs.
  std::string setup = test::TestRoot() + "/setup.sh";
  std::string mark = test::TestRoot() + "/setup-ran";
  test::WriteFile(setup, "#!/bin/sh\ntouch '" + mark + "'\n");
  // The script is made executable, so a missing mark cannot be put down to file permissions.
  QFile::setPermissions(QString::fromStdString(setup), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  MainReady = true;
  MainExitProgram(setup);
  EXPECT_TRUE(test::RunLogHolds("is not started"));
  // Gives a start that was queued on the event loop its chance to run before the mark is looked
  // for.
  QCoreApplication::processEvents();
  EXPECT_FALSE(test::FileExists(mark));
  EXPECT_TRUE(UtilAppTerminating());
}

TEST(MainStartPages, TemplateSectionsMakeTheWineryAndSearchPages) {
  RefFolder = test::TestRoot() + "/ref/";
  TempFolder = test::TestRoot() + "/temp/";
  ImagesFolder = "/images/";
  CompanyOrderPage = "https://order.example/";
  UtilForceFolder(TempFolder);
  test::WriteFile(RefFolder + "startup.htm",
                  "<a href=\"[order]\"><img src=\"[images]logo.png\"></a>"
                  "[start-search]SEARCH[end-search]|[start-www]WWW[end-www]|[start-map]MAP");
  // Both pages come from one template. The [order] and [images] marks are filled in for both,
  // while the search section goes only to the search page and the www section only to the winery
  // page.
  MainStartPageBuild();
  EXPECT_EQ(test::ReadFile(MainWineryPagePath()),
            "<a href=\"https://order.example/\"><img src=\"/images/logo.png\"></a>|WWW|[end-map]MAP");
  EXPECT_EQ(test::ReadFile(MainSearchPagePath()),
            "<a href=\"https://order.example/\"><img src=\"/images/logo.png\"></a>SEARCH||[end-map]MAP");
  EXPECT_EQ(MainWineryPagePath(), TempFolder + "Winery.html");
}

TEST(MainStartPages, AMissingTemplateGivesEmptyPages) {
  RefFolder = test::TestRoot() + "/noref/";
  TempFolder = test::TestRoot() + "/temp2/";
  // Only the output folder is made. The folder for the template is not, so there is nothing to
  // read and both pages are built from an empty text.
  UtilForceFolder(TempFolder);
  MainStartPageBuild();
  EXPECT_TRUE(test::FileExists(MainSearchPagePath()));
  EXPECT_EQ(test::ReadFile(MainSearchPagePath()), "");
  EXPECT_FALSE(test::RunLogWrote("Cannot write")) << "the missing template is no failed write";
}

TEST(MainAutobackup, MadeOnceWhenSwitchedOn) {
  std::vector<std::string> backups;
  StorageSlots.IOBodrelBackupToCsv = [&backups](const std::string& file, const std::string& prefix,
                                           const std::string& joiner) { backups.push_back(file + "|" + prefix + "|" + joiner); };
  int pagesCleared = 0;
  MainHooks.OnClearAllPages = [&pagesCleared] { ++pagesCleared; };
  BodrelFileName = "/b/Cellar.bxt";
  AutoBackupBodrel = "N";
  // A call with the setting off does not use up the one backup: the first call after switching it
  // on still makes it.
  MainBgndInitAutobackup();
  EXPECT_TRUE(backups.empty());
  AutoBackupBodrel = "Y";
  MainBgndInitAutobackup();
  MainBgndInitAutobackup();
  // Two calls with the setting on give one entry, made of the file, the prefix and the joiner with
  // bars between them.
  EXPECT_EQ(backups, std::vector<std::string>{"/b/Cellar.bxt|Local_Copy| of "});
  EXPECT_EQ(pagesCleared, 1);
  EXPECT_TRUE(test::RunLogHolds("> Main: bgndinit: Autobackup"));
  EXPECT_TRUE(test::RunLogHolds("< Main: bgndinit: Autobackup"));
}

}  // namespace
}  // namespace drovel
