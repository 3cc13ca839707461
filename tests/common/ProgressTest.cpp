// The shared progress run and the price-value update display.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>
#include <vector>

#include "common/DoConfirm.h"
#include "common/Main.h"
#include "common/Neighbours.h"
#include "common/Progress.h"
#include "TestSupport.h"
#include "common/OnlineSlots.h"
#include "common/Utils.h"

namespace drovel {
namespace {

// Counts what the window would be asked to show.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // While this is false, MainProgressBarInit takes no owner and does nothing, so it has to be
    // true before a test opens a run.
    MainReady = true;
    // A position equal to the last one recorded is skipped, so Moves holds the changes of the bar
    // and not the number of redraws.
    ProgressDisplay.ShowProgress = [this] {
      if (Moves.empty() || Moves.back() != MainProgressBarState.Position) Moves.push_back(MainProgressBarState.Position);
    };
    MainHooks.OnBusyOn = [this] { ++BusyOn; };
    MainHooks.OnBusyOff = [this] { ++BusyOff; };
  }

  // Steps through every position; returns the positions the bar moved to.
  std::vector<int> StepThrough(int owner, int from, int to) {
    // Drops what was recorded while the run was opened, so the result covers these steps alone.
    Moves.clear();
    for (int p = from; p <= to; ++p) MainProgressBarStep(owner, p, true);
    return Moves;
  }

  std::vector<int> Moves;
  int BusyOn = 0;
  int BusyOff = 0;
};

// With a range of 100 the bar moves every 100 / 20 = 5 positions, and its first stop after 0 is 3.
// The list is therefore 0, 3, 8, 13 and so on up to 98. Steps 99 and 100 fall short of another
// five, which is why Position ends at 98 and not at the maximum.
TEST_F(ProgressTest, TheBarMovesByATwentiethFromThePreviousThreshold) {
  MainProgressBarInit(9, 0, 100, "Sorting", "Sorting Records", true);
  std::vector<int> expected{0};
  for (int p = 3; p <= 98; p += 5) expected.push_back(p);
  EXPECT_EQ(StepThrough(9, 0, 100), expected);
  EXPECT_EQ(MainProgressBarState.Position, 98);
  MainProgressBarDone(9, true);
  EXPECT_FALSE(MainProgressBarState.Visible);
  // Owner 0 means that no run is open.
  EXPECT_EQ(MainProgressOwner, 0);
  EXPECT_EQ(BusyOn, 1);
  EXPECT_EQ(BusyOff, 1);
}

// A twentieth of these ranges is less than one position (5 / 20 and 18 / 20), so no step is
// skipped. The first run is closed before the second opens, because calls of owner 4 would be
// ignored while owner 11 still held the bar.
TEST_F(ProgressTest, SmallRangesDrawEveryStep) {
  MainProgressBarInit(11, 1, 6, "Opening", "", true);
  EXPECT_EQ(StepThrough(11, 1, 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  MainProgressBarDone(11, true);
  MainProgressBarInit(4, 1, 19, "Read Racks", "", true);
  EXPECT_EQ(StepThrough(4, 1, 19).size(), 19u);
}

// Equal limits would leave a range of zero, so the maximum is raised from 5 to 6. As the last text
// is empty, the title also serves as hint and status line.
TEST_F(ProgressTest, InitOpensTheRunWithItsTexts) {
  MainProgressBarInit(3, 5, 5, "Importing", "", true);
  EXPECT_EQ(MainProgressBarState.Min, 5);
  EXPECT_EQ(MainProgressBarState.Max, 6);
  EXPECT_EQ(MainProgressBarState.Position, 5);
  EXPECT_TRUE(MainProgressBarState.Visible);
  EXPECT_EQ(MainProgressBarState.Hint, "Importing");
  EXPECT_EQ(MainStatusLine, "Importing");
  EXPECT_EQ(MainProgressText, " Importing");
  // The log line pairs the old limits with the new ones. Its Pos is the position from before the
  // run, 0, although the bar now stands at 5.
  EXPECT_TRUE(test::RunLogHolds("MainProgressBarInit: Min=0->5,Max=100->6,Pos=0"));
  MainProgressBarDone(3, true);
  EXPECT_EQ(MainStatusLine, "");
  EXPECT_EQ(MainProgressText, "");
}

// While owner 2 holds the run, an Init, Step, SetMax or Done carrying owner 9 is dropped. BusyOn
// stays at 1 because the refused Init does not switch busy on again, and BusyOff rises only when
// owner 2 closes its own run.
TEST_F(ProgressTest, AnotherOwnersCallsLeaveTheRunAlone) {
  MainProgressBarInit(2, 1, 200, "Opening Bodrel", "Opening Cellar.bxt", true);
  StepThrough(2, 1, 50);
  TProgressBarState before = MainProgressBarState;
  MainProgressBarInit(9, 0, 10, "Sorting", "Sorting Records", true);
  MainProgressBarStep(9, 150, true);
  MainProgressBarSetMax(9, 1000);
  MainProgressBarDone(9, true);
  EXPECT_EQ(MainProgressOwner, 2);
  EXPECT_EQ(MainProgressBarState.Position, before.Position);
  EXPECT_EQ(MainProgressBarState.Max, 200);
  EXPECT_EQ(MainProgressBarState.Hint, "Opening Cellar.bxt");
  EXPECT_EQ(MainStatusLine, "Opening Cellar.bxt");
  EXPECT_TRUE(MainProgressBarState.Visible);
  EXPECT_EQ(BusyOn, 1);
  EXPECT_EQ(BusyOff, 0);
  MainProgressBarDone(2, true);
  EXPECT_FALSE(MainProgressBarState.Visible);
  EXPECT_EQ(BusyOff, 1);
}

// A step to 250 passes the maximum of 100, which becomes 250 + 1 = 251. A new maximum below the
// current threshold is ignored, while 400 is accepted and moves the threshold on by 400 / 20 = 20.
TEST_F(ProgressTest, StepsBeyondTheMaximumAndNewMaximaAdjustTheBar) {
  MainProgressBarInit(20, 0, 100, "Login", "", false);
  MainProgressBarStep(20, 0, false);
  MainProgressBarStep(20, 250, false);
  EXPECT_EQ(MainProgressBarState.Max, 251);
  EXPECT_EQ(MainProgressBarState.Position, 250);
  int threshold = MainProgressThreshold;
  MainProgressBarSetMax(20, threshold - 1);
  EXPECT_EQ(MainProgressBarState.Max, 251);
  MainProgressBarSetMax(20, 400);
  EXPECT_EQ(MainProgressBarState.Max, 400);
  EXPECT_EQ(MainProgressThreshold, threshold + 20);
}

// The false passed to Init, Step and Done keeps the bar hidden and the busy hooks uncalled, yet
// the progress text is still set.
TEST_F(ProgressTest, ARunWithoutBusyNeverShowsTheBarOrTheHourglass) {
  // Puts the cursor in a known state; the later call with -1 reads it back.
  MainScreenCursor(CursorDefault);
  MainProgressBarInit(1, 1, 5000, "Downloading", "Downloading the latest version of The Droveled Bodrel", false);
  for (int p = 1; p <= 5000; p += 100) MainProgressBarStep(1, p, false);
  EXPECT_FALSE(MainProgressBarState.Visible);
  EXPECT_EQ(MainProgressText, " Downloading");
  EXPECT_EQ(MainScreenCursor(-1), CursorDefault);
  MainProgressBarDone(1, false);
  EXPECT_EQ(BusyOn, 0);
  EXPECT_EQ(BusyOff, 0);
}

TEST_F(ProgressTest, TheBarShowsOnlyWithTheStatusLine) {
  ProgressDisplay.StatusLineVisible = [] { return false; };
  MainProgressBarInit(14, 0, 10, "Computing", "Computing Values", true);
  EXPECT_FALSE(MainProgressBarState.Visible);
  EXPECT_EQ(MainProgressText, " Computing");
  MainProgressBarDone(14, true);
}

TEST_F(ProgressTest, NothingHappensBeforeTheWindowIsReady) {
  MainReady = false;
  MainProgressBarInit(7, 1, 10, "Creating Sample Bodrel", "", true);
  EXPECT_EQ(MainProgressOwner, 0);
  EXPECT_EQ(BusyOn, 0);
}

// The worker's calls are queued and not waited for. If they blocked until this thread ran them,
// join would never return, since this is the thread that joins. processEvents then runs them in
// the order they were made, so the step to 40 finds the run already open.
TEST_F(ProgressTest, CallsFromAWorkerRunOnTheUserInterfaceThread) {
  std::thread worker([] {
    MainProgressBarInit(20, 0, 100, "Retrieve Bodrel List", "", false);
    MainProgressBarStep(20, 40, false);
  });
  worker.join();
  EXPECT_EQ(MainProgressOwner, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(MainProgressOwner, 20);
  EXPECT_EQ(MainProgressBarState.Position, 40);
  std::thread closer([] { MainProgressBarDone(20, false); });
  closer.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(MainProgressOwner, 0);
}

// Once termination has begun, Done returns without giving up the owner, hiding the bar or calling
// OnBusyOff.
TEST_F(ProgressTest, DoneWhileTerminatingChangesNothing) {
  MainProgressBarInit(16, 0, 10, "Updating", "", true);
  UtilAppTerminate();
  MainProgressBarDone(16, true);
  EXPECT_EQ(MainProgressOwner, 16);
  EXPECT_TRUE(MainProgressBarState.Visible);
  EXPECT_EQ(BusyOff, 0);
}

// The one-second display of a price-value update.
class ValueProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two counts add up to the total of the update: 10 + 30 = 40 with the values below.
    OnlineSlots.KVLWorkListCounts = [this](int& a, int& b) {
      a = First;
      b = Second;
    };
    OnlineSlots.KVLPrintValueChanges = [this] { ++Prints; };
  }
  int First = 10;
  int Second = 30;
  int Prints = 0;
  // The display writes R65 to the status line while an update runs and R66 once storage work has
  // held it up for too long.
  std::string R65 = ConfirmReminderText(65, "");
  std::string R66 = ConfirmReminderText(66, "");
};

// With no update thread running, a call hides the bar, empties its text and prints the value
// changes. The status line is cleared only if it holds the display's own text: "Sorting Records"
// stays, R65 goes.
TEST_F(ValueProgressTest, IdleHidesTheBarAndClearsOnlyItsOwnStatus) {
  MainValueProgressBarState.Visible = true;
  MainValueProgressText = " Wine Values.";
  MainStatusText("Sorting Records");
  MainShowWineValuesProgress();
  EXPECT_FALSE(MainValueProgressBarState.Visible);
  EXPECT_EQ(MainValueProgressText, "");
  EXPECT_EQ(MainStatusLine, "Sorting Records");
  EXPECT_EQ(Prints, 1);
  MainStatusText(R65);
  MainShowWineValuesProgress();
  EXPECT_EQ(MainStatusLine, "");
}

// Each call adds one dot to the text, and after five dots it starts again without any, so seven
// calls come back to the first text. The value changes are not printed while the update runs.
TEST_F(ValueProgressTest, RunningUpdateMovesTheBarAndAnimatesItsText) {
  KVLThreadRunning = true;
  MainValueRetrievalProgress(12);
  MainShowWineValuesProgress();
  EXPECT_TRUE(MainValueProgressBarState.Visible);
  EXPECT_EQ(MainValueProgressBarState.Max, 40);
  EXPECT_EQ(MainValueProgressBarState.Position, 12);
  EXPECT_EQ(MainValueUpdateTotal, 40);
  EXPECT_EQ(MainStatusLine, R65);
  EXPECT_EQ(TraceDepth, 0);
  std::vector<std::string> texts{MainValueProgressText};
  for (int i = 0; i < 6; ++i) {
    MainShowWineValuesProgress();
    texts.push_back(MainValueProgressText);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{" Wine Values ", " Wine Values .", " Wine Values ..",
                                             " Wine Values ...", " Wine Values ....", " Wine Values .....",
                                             " Wine Values "}));
  // An emptied text restarts as the bare label, without the trailing space seen above.
  First = 50;
  MainValueProgressText.clear();
  MainShowWineValuesProgress();
  EXPECT_EQ(MainValueProgressText, " Wine Values");
  EXPECT_EQ(Prints, 0);
}

// The lowered value is written back to the shared position as well as to the bar: 90 becomes 40 in
// both.
TEST_F(ValueProgressTest, APositionBeyondTheTotalIsLoweredToIt) {
  KVLThreadRunning = true;
  MainValueRetrievalProgress(90);
  MainShowWineValuesProgress();
  EXPECT_EQ(MainValueRetrievalPosition, 40);
  EXPECT_EQ(MainValueProgressBarState.Position, 40);
}

// Empty work lists must not give the bar a range of zero, nor a maximum of 0 break the percentage.
// Progress of 2 out of 400 is half a percent and is shown as 1%, while 100 out of 400 gives 25%.
TEST_F(ValueProgressTest, AnEmptyUpdateStillHasARangeAndAPercentage) {
  KVLThreadRunning = true;
  First = Second = 0;
  MainValueRetrievalProgress(2);
  MainShowWineValuesProgress();
  EXPECT_GT(MainValueProgressBarState.Max, MainValueProgressBarState.Min);
  MainValueProgressBarState.Max = 0;
  MainValueRetrievalProgress(2);
  EXPECT_EQ(MainValueProgressBarState.Hint, "Value Retrieval 1% complete");
  MainValueProgressBarState.Max = 400;
  MainValueRetrievalProgress(2);
  EXPECT_EQ(MainValueProgressBarState.Hint, "Value Retrieval 1% complete");
  MainValueRetrievalProgress(100);
  EXPECT_EQ(MainValueProgressBarState.Hint, "Value Retrieval 25% complete");
}

// A TraceDepth above zero makes each call count a stall instead of updating the bar. 300 stalls
// pass quietly; the 301st shows R66 and the resume button.
TEST_F(ValueProgressTest, StorageWorkPausesTheDisplayAndResumeKeepsItsDepth) {
  KVLThreadRunning = true;
  MainValueRetrievalProgress(5);
  TraceDepth = 1;  // storage work under way
  for (int i = 0; i < 300; ++i) MainShowWineValuesProgress();
  EXPECT_FALSE(MainValueResumeVisible);
  MainShowWineValuesProgress();
  EXPECT_EQ(MainValueUpdateStall, 301);
  EXPECT_EQ(MainStatusLine, R66);
  EXPECT_TRUE(MainValueResumeVisible);
  EXPECT_EQ(TraceDepth, 1);

  // Resuming restarts the stall count but must leave TraceDepth alone, so with storage work still
  // under way another 301 calls bring the button back. When the depth drops to 0, the next call
  // hides it unaided.
  MainButtonResumeKVLUpdateClick();
  EXPECT_FALSE(MainValueResumeVisible);
  EXPECT_EQ(MainValueUpdateStall, 0);
  EXPECT_EQ(MainStatusLine, "");
  EXPECT_EQ(TraceDepth, 1) << "the running storage work keeps its count";

  for (int i = 0; i < 301; ++i) MainShowWineValuesProgress();
  EXPECT_TRUE(MainValueResumeVisible);
  TraceDepth = 0;  // the storage work ends
  MainShowWineValuesProgress();
  EXPECT_FALSE(MainValueResumeVisible);
  EXPECT_EQ(MainValueUpdateStall, 0);
  EXPECT_EQ(MainStatusLine, R65);
}

// The first call after the thread has ended also resets the retrieval position to 0, so the next
// update does not start from 20.
TEST_F(ValueProgressTest, TheDisplayGoesIdleWhenTheUpdateThreadEnds) {
  KVLThreadRunning = true;
  MainValueRetrievalProgress(20);
  MainShowWineValuesProgress();
  EXPECT_TRUE(MainValueProgressBarState.Visible);
  KVLThreadRunning = false;
  MainShowWineValuesProgress();
  EXPECT_EQ(MainValueRetrievalPosition, 0);
  EXPECT_FALSE(MainValueProgressBarState.Visible);
  EXPECT_EQ(MainStatusLine, "");
  EXPECT_EQ(Prints, 1);
}

// No update thread runs here, so without the tags flag this call would hide the bar and print
// once, as in the idle case.
TEST_F(ValueProgressTest, NothingRunsDuringTheTagsCommand) {
  MainTagsCommandRunning = true;
  MainValueProgressBarState.Visible = true;
  MainShowWineValuesProgress();
  EXPECT_TRUE(MainValueProgressBarState.Visible);
  EXPECT_EQ(Prints, 0);
}

}  // namespace
}  // namespace drovel
