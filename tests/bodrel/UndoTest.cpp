#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "bodrel/RecordChanges.h"
#include "common/CommonTypes.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/SettingsRacks.h"
#include "common/WindowSlots.h"
#include "StorageFixture.h"

namespace drovel {
namespace {

class Undo : public test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    bodrel = BodrelsFolder + "Home.bxt";
    log = BodrelsFolder + "Home.log";
    WindowSlots.MainSetUndoButton = [this](bool enabled, const std::string& hint) {
      buttonEnabled = enabled;
      buttonHint = hint;
    };
    FreshLog();
  }
  void TearDown() override {
    UndoStep = TUndoStep();
    StorageTest::TearDown();
  }
  // No log, loaded or on disk, and no step left by an earlier test.
  void FreshLog() {
    LogDropPending();
    LogCloseLogfile();
    std::remove(log.c_str());
    UndoStep = TUndoStep();
  }
  static TBodrel Stored(int n) {
    TBodrel r;
    IOBodrelReadRecord(std::string(), r, n);
    return r;
  }
  // The record command's take-out of the last bottle of record n.
  void TakeOutLastBottle(int n) {
    TBodrel r = Stored(n);
    UndoRegisterDrovel("", r, n);
    const int last = r.Data.Qty - 1;
    for (int k = 0; k < 4; ++k) IOBodrelSetField("", r, 215 + k, "", last);
    r.Data.Qty = int16_t(last);
    r.Data.Modified = "15 Mar 2021";
    IOBodrelModifyRecord("", r, n, r, "", "*", false);
  }
  std::string bodrel, log;
  bool buttonEnabled = false;
  std::string buttonHint;
};

TEST_F(Undo, UndoingATakeOutGivesTheBottleBackAndLogsNothing) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 1, 10)});
  const TBodrel before = Stored(1);
  TakeOutLastBottle(1);
  EXPECT_TRUE(buttonEnabled);
  EXPECT_EQ(buttonHint, "Oops...Undo \"Drovel a bottle of 2015 Hill Reserve Shiraz\"");
  EXPECT_EQ(Stored(1).Data.Qty, 0);

  UndoLastAction();
  const TBodrel after = Stored(1);
  EXPECT_EQ(after.Data.Qty, 1);
  EXPECT_EQ(IOBodrelGetField("", after, 215, 0), "T1");
  EXPECT_EQ(IOBodrelGetField("", after, 217, 0), "A");
  EXPECT_EQ(after.Data.DateAdded, before.Data.DateAdded);
  EXPECT_EQ(after.Data.DateDroveled, before.Data.DateDroveled);
  EXPECT_FALSE(buttonEnabled);
  EXPECT_EQ(buttonHint, "Can't Undo");
  LogCloseLogfile();
  EXPECT_FALSE(test::FileExists(log));

  // The step is gone: a second undo does nothing.
  const TBodrel now = Stored(1);
  UndoLastAction();
  EXPECT_EQ(Stored(1), now);
}

TEST_F(Undo, ATakeOutAlreadyLoggedIsLoggedBack) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  TakeOutLastBottle(1);
  // Something wrote the pending entry while the step is still held.
  LogWritePending();
  UndoLastAction();
  EXPECT_EQ(Stored(1).Data.Qty, 2);
  LogCloseLogfile();
  const TStrList entries = LogEntries(log);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(Column(entries[0], 8) + ">" + Column(entries[0], 9), "2>1");
  EXPECT_EQ(Column(entries[1], 8) + ">" + Column(entries[1], 9), "1>2");
  EXPECT_EQ(Column(entries[1], 19), "'T2'");
}

TEST_F(Undo, UndoingAnAddRemovesTheWine) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  TBodrel wine = Wine("Dale", "Gold", "Merlot", 3, 5);
  ASSERT_EQ(IOBodrelAddRecord("", wine, "*", ""), 2);
  EXPECT_EQ(buttonHint, "Oops...Undo \"Add 2015 Dale Gold Merlot\"");
  UndoLastAction();
  TBodrel work;
  EXPECT_EQ(IOBodrelRecordCount("", work), 1);
  LogCloseLogfile();
  EXPECT_FALSE(test::FileExists(log));

  // Once the add was logged, its removal is logged too.
  TBodrel again = Wine("Dale", "Gold", "Merlot", 3, 5);
  ASSERT_EQ(IOBodrelAddRecord("", again, "*", ""), 2);
  LogWritePending();
  UndoLastAction();
  EXPECT_EQ(IOBodrelRecordCount("", work), 1);
  LogCloseLogfile();
  const TStrList entries = LogEntries(log);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(Column(entries[0], 8) + ">" + Column(entries[0], 9), "0>3");
  EXPECT_EQ(Column(entries[1], 8) + ">" + Column(entries[1], 9), "3>0");
}

// Whatever the undone change was, and whether its log entry went out
// already, the record gets back its stored line byte for byte: no history
// line, no new Modified date; the other records keep theirs.
TEST_F(Undo, UndoingGivesTheRecordBackItsLineByteForByte) {
  struct TCase {
    const char* name;
    std::function<void()> change;
    bool logged;   // the change's entry went out before the undo
    bool changed;  // the change reached the record
  };
  const TCase cases[] = {
      {"take-out", [this] { TakeOutLastBottle(2); }, false, true},
      {"saved details",
       [] {
         TBodrel r = Stored(2);
         UndoRegisterSave("", r, 2);
         r.Data.UserFields[3] = "Changed";
         IOBodrelModifyRecord("", r, 2, r, "", "Typed log\r\n", false);
       },
       false, true},
      {"a take-out cancelled in its confirmation", [] { UndoRegisterDrovel("", Stored(2), 2); }, false, false},
      {"take-out, then a save wrote its entry", [this] { TakeOutLastBottle(2); }, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBodrel b = Wine("Dale", "Gold", "Merlot", 3, 5);
    IOBodrelSetLogText(b, "01 Jan 2021 - 3 Bottles added at 5.00 [Total 15.00]\r\n");
    b.Data.Modified = "2 Feb 2021";
    OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10), b, Wine("Vale", "Blue", "Grenache", 1, 7)});
    const TStrList before = BodrelLines;
    c.change();
    if (c.logged) LogWritePending();
    BodrelChanged = false;
    UndoLastAction();
    IOBodrelFlushPendingRecord();
    EXPECT_EQ(BodrelLines, before);
    EXPECT_EQ(BodrelChanged, c.changed) << "only a change undone leaves a change to save";
    EXPECT_EQ(UndoStep.Kind, UndoNone);
    LogCloseLogfile();
    if (!c.logged) {
      EXPECT_FALSE(test::FileExists(log));
    }
    FreshLog();
  }
}

// The Bodrel page may show another wine, edited or not: the undo leaves
// its wine log alone, or that wine's next save would take the other's
// history for its own.
TEST_F(Undo, UndoingLeavesTheShownWinesLogAlone) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10), Wine("Dale", "Gold", "Merlot", 3, 5)});
  int shown = 0;
  PagesSlots.MainWineLogAppend = [&](const std::string&) { ++shown; };
  MainHooks.OnClearAllPages = [&] { ADD_FAILURE() << "the shown wine is not the one undone"; };
  MainBodrelRecordNo = 2;
  TakeOutLastBottle(1);
  UndoLastAction();
  MainBodrelRecordNo = 0;
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(Stored(1).Data.Qty, 2);
}

// A step whose record another wine now holds (a rule moved the wine away,
// the records below moved up) undoes nothing: the other wine stays. A
// step for a wine its change renamed still finds it.
TEST_F(Undo, AStepUndoesOnlyItsOwnRecord) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 1, 10), Wine("Dale", "Gold", "Merlot", 3, 5)});
  TakeOutLastBottle(1);
  UndoSetSuspended(true);
  IOBodrelDeleteRecord("", Stored(1), 1, false);
  UndoSetSuspended(false);
  IOBodrelFlushPendingRecord();
  const TStrList moved = BodrelLines;
  UndoLastAction();
  IOBodrelFlushPendingRecord();
  EXPECT_EQ(BodrelLines, moved);
  EXPECT_EQ(UndoStep.Kind, UndoNone);

  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  const TStrList before = BodrelLines;
  TBodrel renamed = Stored(1);
  renamed.Wine.Names.Winery = "Hillside";
  renamed.Wine.Vintage = renamed.Wine.GuideVintage = 16;
  UndoRegisterSave("", renamed, 1);
  IOBodrelModifyRecord("", renamed, 1, BlankBodrel, "", "*", false);
  ASSERT_EQ(Stored(1).Wine.Names.Winery, "Hillside");
  UndoLastAction();
  IOBodrelFlushPendingRecord();
  EXPECT_EQ(BodrelLines, before);
}

TEST_F(Undo, ClearingWritesTheChangeToTheLog) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  TakeOutLastBottle(1);
  EXPECT_TRUE(LogHasPending());
  UndoClear();
  EXPECT_FALSE(LogHasPending());
  ASSERT_EQ(LogLines.size(), 2u);
  EXPECT_EQ(Column(LogLines[1], 9), "1");
}

TEST_F(Undo, TheNotedTagNumberComesBack) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  TagNext = "1000007";
  UndoTagNextNoted = "1000005";
  TakeOutLastBottle(1);
  UndoLastAction();
  EXPECT_EQ(TagNext, "1000005");
}

TEST_F(Undo, WhileSuspendedNothingHappens) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  TakeOutLastBottle(1);
  const std::string hint = buttonHint;
  UndoSetSuspended(true);
  UndoRegisterSave("", BlankBodrel, 1);
  UndoClear();
  UndoLastAction();
  EXPECT_EQ(UndoStep.Kind, UndoDrovel);
  EXPECT_EQ(buttonHint, hint);
  EXPECT_EQ(Stored(1).Data.Qty, 1);
  UndoSetSuspended(false);
  UndoLastAction();
  EXPECT_EQ(Stored(1).Data.Qty, 2);
}

TEST_F(Undo, TheSavedRecordIsTheStateBeforeTheChange) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  TakeOutLastBottle(1);
  TBodrel saved;
  UndoGetSavedRecord(saved);
  EXPECT_EQ(saved.Data.Qty, 2);
}

}  // namespace
}  // namespace drovel
