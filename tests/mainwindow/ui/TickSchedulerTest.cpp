/*
 * Steps the main window's scheduler by hand and checks on which tick each task runs. The
 * countdowns and locks are globals, so the fixture gives those of the start-up chain known values
 * before each test, and a test interested in one task first sets the competing countdowns to 0. A
 * test then arms a countdown, calls Tick, and reads back the countdown itself and the recorded
 * calls: TickOf gives the tick a task ran on, or -1 when it has not run, and CountOf how often.
 * The deferred call has a countdown of its own, which keeps counting while a tick's other tasks
 * are locked out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QStatusBar>
#include <QTimer>

#include "common/Main.h"
#include "common/OnlineSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/Utils.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"

using namespace drovel;
using namespace drovel::test;

namespace {

class TickScheduler : public MainWindowTest {
 protected:
  // The base set-up goes first, so that the values below are the ones a test starts from.
  void SetUp() override {
    MainWindowTest::SetUp();
    // As the window's creation leaves the scheduler.
    BodrelOpening = false;
    MainReady = true;
    // Counts 3, 2, 1 over three ticks; the start-up task runs on the fourth, as the count reaches
    // 0.
    MainStartCountdown = 4;
    MainWebPagesCountdown = 5;
    MainContributeCountdown = 5;
    MainUpdateCheckCountdown = 50;
    MainRelayoutCountdown = 2;
    // Far more than the 70 ticks of the longest test here, so a small value seen later can only
    // come from a task that re-armed it.
    MainParamCheckCountdown = 1000;
  }
};

TEST_F(TickScheduler, StartChainRunsEachTaskOnItsTick) {
  Tick(3);
  EXPECT_EQ(MainStartCountdown, 1);
  EXPECT_EQ(TickOf("WebStartThread"), -1);
  Tick(1);
  EXPECT_EQ(TickOf("WebStartThread"), 4) << "the start-up task runs on the fourth tick";
  EXPECT_EQ(MainStartCountdown, 0);

  Tick(1);
  EXPECT_EQ(MainRelayoutCountdown, 0) << "the relayout armed with 2 runs on the first free tick";
  Tick(4);
  EXPECT_EQ(TickOf("ContributeCheck"), 9) << "the contribution check follows, four ticks on";
  EXPECT_EQ(MainWebPagesCountdown, 0);
  EXPECT_EQ(MainParamCheckCountdown, 4) << "re-armed by the web-pages task";
  Tick(4);
  EXPECT_EQ(MainParamCheckCountdown, 1) << "counted once the contribution countdown has run out";

  // The update check counts only once the web-pages task has run, one tick
  // after it reached 0, and fires when its count reaches 1.
  Tick(57);
  // By now 70 ticks have passed. Going from 50 to 1 takes 49 counts; with the first on tick 8 the
  // last falls on tick 56, which is 8 + 48. The 14 ticks left over would show a second run.
  int webPagesTick = 8;
  EXPECT_EQ(TickOf("UpdateCheck"), webPagesTick + 48);
  EXPECT_EQ(CountOf("UpdateCheck"), 1);
  EXPECT_EQ(CountOf("WebStartThread"), 1) << "the start-up task runs once";
  EXPECT_GT(TickOf("KVLThreadTick"), 0);
}

// Twelve ticks reach past the web-pages task, which the start chain puts on tick 8. With the
// e-mail empty the setting goes from "Y" to "E" and the retrieval slot is not called, yet the
// start-up still logs its completion.
TEST_F(TickScheduler, WebPagesTaskAsksNoPriceRetrievalWithoutAnAccount) {
  KVLAutoEnable = "Y";
  KVLAccountEmail.clear();
  bool retrieved = false;
  OnlineSlots.KVLRetrieveKVLValues = [&](int) { retrieved = true; };
  Tick(12);
  EXPECT_EQ(KVLAutoEnable, "E");
  EXPECT_FALSE(retrieved);
  std::vector<std::string> log = LoggedTexts();
  EXPECT_THAT(log, ::testing::Contains("--- WebInit 1"));
  EXPECT_THAT(log, ::testing::Contains("******* MainBgndInit Complete ******"));
}

TEST_F(TickScheduler, PriceRetrievalStartsForAnOpenLocalBodrel) {
  KVLAutoEnable = "Y";
  KVLAccountEmail = "someone@example.org";
  BodrelFileName = "/tmp/Cellar.bxt";
  int retrievals = 0;
  OnlineSlots.KVLRetrieveKVLValues = [&](int) { ++retrievals; };
  Tick(12);
  EXPECT_EQ(retrievals, 1);
}

// Ten ticks are more than the four the start countdown needs, so an unchanged 4 means that no tick
// counted.
TEST_F(TickScheduler, NothingHappensUntilTheWindowIsReady) {
  MainReady = false;
  Tick(10);
  EXPECT_EQ(MainStartCountdown, 4);
  EXPECT_TRUE(Calls.empty());
}

// A call armed with 2 would run on the first tick. Five ticks pass without using up its count, so
// it runs on the first tick after the opening ends.
TEST_F(TickScheduler, OpeningABodrelHoldsEveryCountdown) {
  BodrelOpening = true;
  bool ran = false;
  MainRunAfterDelay(2, [&] { ran = true; });
  Tick(5);
  EXPECT_EQ(MainStartCountdown, 4);
  EXPECT_FALSE(ran);
  BodrelOpening = false;
  Tick(1);
  EXPECT_TRUE(ran);
}

struct DisplayCase {
  int armed;
  int runsOnTick;
};
// GoogleTest finds this by the argument's type and prints a failing parameter with it, in place of
// the raw bytes of the struct.
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << "armed " << c.armed << ", runs on tick " << c.runsOnTick; }

class DisplayCountdown : public TickScheduler, public ::testing::WithParamInterface<DisplayCase> {};

// Armed with 3, the count is 2 on the first tick and the page is read; armed with 5 it goes 4, 3,
// 2 and the page is read on the third. The start countdown must be 0, since a running one holds
// the display back.
TEST_P(DisplayCountdown, PageDisplayRunsWhenTheCountdownReachesTwo) {
  MainStartCountdown = 0;
  MainWebPagesCountdown = 0;
  MainRelayoutCountdown = 0;
  Form->WinePages->setCurrentWidget(Form->TabSheetBodrel);
  MainDisplayCountdown = GetParam().armed;
  Tick(6);
  EXPECT_EQ(TickOf("ReadBodrelPage"), GetParam().runsOnTick);
  EXPECT_EQ(CountOf("ReadBodrelPage"), 1);
  EXPECT_EQ(MainDisplayCountdown, 0);
  EXPECT_EQ(MainPageNumber, 1);
  EXPECT_FALSE(MainDisplaying);
}

INSTANTIATE_TEST_SUITE_P(Armed, DisplayCountdown, ::testing::Values(DisplayCase{3, 1}, DisplayCase{5, 3}),
                         [](const auto& info) { return "With" + std::to_string(info.param.armed); });

// The second request comes before any tick, while the first is still pending, and raises the count
// from 3 to 5. The page is read when it reaches 2, on tick 3.
TEST_F(TickScheduler, RequestedDisplayAfterARunningOneWaitsFiveTicks) {
  MainStartCountdown = 0;
  MainWebPagesCountdown = 0;
  MainRelayoutCountdown = 0;
  Form->WinePages->setCurrentWidget(Form->TabSheetAddWine);
  MainRequestDisplay();
  EXPECT_EQ(MainDisplayCountdown, 3);
  MainRequestDisplay();
  EXPECT_EQ(MainDisplayCountdown, 5);
  Tick(3);
  EXPECT_EQ(TickOf("ReadAddWinePage"), 3);
}

// All three are armed with 2 and would fall due together; they run two ticks apart instead, on
// ticks 1, 3 and 5.
TEST_F(TickScheduler, OneCountdownTaskPerTickInPriorityOrder) {
  MainStartCountdown = 0;
  MainWebPagesCountdown = 0;
  MainRelayoutCountdown = 0;
  MainContributeCountdown = 0;
  MainScanTickCountdown = 2;
  MainScanFilesCountdown = 2;
  MainRuleRefreshCountdown = 2;
  Tick(6);
  EXPECT_EQ(TickOf("ScanTick"), 1);
  EXPECT_EQ(TickOf("ScanFiles"), 3) << "waits until the scan countdown has run out";
  EXPECT_EQ(TickOf("RuleRefresh"), 5);
}

// After three ticks the start countdown still stands at 1, and the display's 3 has not been
// counted at all.
TEST_F(TickScheduler, RunningStartCountdownKeepsTheDisplayWaiting) {
  MainDisplayCountdown = 3;
  Tick(3);
  EXPECT_EQ(MainDisplayCountdown, 3);
  EXPECT_EQ(TickOf("ReadBodrelPage"), -1);
}

// There is one slot for a deferred call, not a queue. Running it directly after the cancel proves
// that neither the replaced call nor the newer one is still held.
TEST(DeferredCallArming, ArmingReplacesAndZeroCancels) {
  int first = 0, second = 0;
  MainRunAfterDelay(3, [&] { ++first; });
  MainRunAfterDelay(3, [&] { ++second; });
  EXPECT_EQ(MainDelayTicks, 3);
  MainRunAfterDelay(0, nullptr);
  EXPECT_EQ(MainDelayTicks, 0);
  MainRunDelayed();
  EXPECT_EQ(first + second, 0);
}

struct DelayCase {
  int armed;
  int runsOnTick;
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << "armed " << c.armed << ", runs on tick " << c.runsOnTick; }

class DeferredCall : public TickScheduler, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DeferredCall, RunsOnceOnItsTick) {
  int runs = 0;
  int ranOn = -1;
  MainRunAfterDelay(GetParam().armed, [&] {
    ++runs;
    ranOn = TickNumber;
  });
  Tick(6);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, GetParam().runsOnTick);
}

// A call armed with n runs on tick n - 1, but not before the first tick, so 1 and 2 behave alike.
// The armed value also names the test, so two cases with the same value would clash.
INSTANTIATE_TEST_SUITE_P(Armed, DeferredCall,
                         ::testing::Values(DelayCase{1, 1}, DelayCase{2, 1}, DelayCase{3, 2}, DelayCase{5, 4}),
                         [](const auto& info) { return "With" + std::to_string(info.param.armed); });

// The lock is a global count. It has to be back at 0 at the end, or the ticks of later tests would
// skip their tasks too.
TEST_F(TickScheduler, ReenteredTickSkipsItsTasksButCountsTheDeferredCall) {
  int runs = 0;
  MainRunAfterDelay(2, [&] { ++runs; });
  MainLockEnter(MainTickLock);  // an earlier tick is still inside a task
  Tick(1);
  EXPECT_EQ(MainStartCountdown, 4);
  EXPECT_EQ(runs, 1);
  MainLockLeave(MainTickLock);
  EXPECT_EQ(MainTickLock, 0);
}

// The text is kept at once, with the line break turned into a single blank, while the widget gets
// it only on a tick.
TEST_F(TickScheduler, StatusLineReachesTheStatusBarOnTheNextTick) {
  MainStatusText("Loading\r\nwines");
  EXPECT_EQ(MainStatusLine, "Loading wines");
  Tick(1);
  EXPECT_EQ(Form->MainStatusLineText->currentMessage(), "Loading wines");
  MainStatusText("see www.example.org");
  EXPECT_EQ(MainStatusLine, "Loading wines") << "texts with web addresses never reach the status line";
}

// The answer is queued before ticking, because the message comes up inside the fourth tick, when
// the start-up task runs.
TEST_F(TickScheduler, MissingCountryListEndsTheProgramAfterAMessage) {
  QFile::remove(QString::fromStdString(RefFolder + "COUNTRY.TXT"));
  Dialogs().Expect("Required data files are missing!", mrOk);
  Tick(4);
  EXPECT_TRUE(UtilAppTerminating());
  EXPECT_THAT(LoggedTexts(), ::testing::Contains("Missing " + RefFolder + "COUNTRY.TXT"));
}

TEST_F(TickScheduler, OneSecondTickWaitsForTheStartupTask) {
  // 5000 serves as a marker: it survives while the handler returns early, and the handler sets
  // 1000 once the start countdown is 0.
  Form->Timer1Sec->setInterval(5000);
  DoMainTimer1SecTimer();
  EXPECT_EQ(Form->Timer1Sec->interval(), 5000);
  MainStartCountdown = 0;
  DoMainTimer1SecTimer();
  EXPECT_EQ(Form->Timer1Sec->interval(), 1000);
}

}  // namespace

namespace {

// The count must stay at 3 while the display flag is set. Were it counted or zeroed on a blocked
// tick, the search asked for would be lost.
TEST_F(TickScheduler, ABodrelSearchDueWhileADisplayRunsIsRetriedOnTheNextTick) {
  MainStartCountdown = 0;
  MainRelayoutCountdown = 0;
  MainSearchCountdown = 3;
  MainDisplaying = true;  // a grid fill started by a command still runs
  Tick(1);
  EXPECT_EQ(MainSearchCountdown, 3) << "kept for the next tick, not dropped";
  Tick(1);
  EXPECT_EQ(MainSearchCountdown, 3);
  MainDisplaying = false;
  Tick(1);
  EXPECT_EQ(MainSearchCountdown, 0) << "ran once the display ended";
}

// One tick reads the page and only leaves the Add Wine grid's display active; the grid's own first
// step comes a tick later, with its countdown at 2.
TEST_F(TickScheduler, APageDisplayHandsTheAddWineGridAFilterForTheNextTick) {
  MainStartCountdown = 0;
  MainRelayoutCountdown = 0;
  MainDisplayCountdown = 3;
  Tick(1);
  EXPECT_EQ(TickOf("ReadBodrelPage"), 1);
  EXPECT_TRUE(MainAddWineGridDisplay.IsActive());
  EXPECT_FALSE(MainAddWineGridDisplay.SearchMode());
  Tick(1);
  EXPECT_FALSE(MainDisplaying);
  EXPECT_EQ(MainAddWineGridDisplay.Countdown(), 2) << "its step ran on the next tick";
}

}  // namespace
