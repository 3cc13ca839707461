// The selection of Bodrel grid rows and the countdown behind the Add Wine
// page's search box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Main.h"
#include "common/SettingsWindow.h"
#include "common/Slots.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainView.h"
#include "mainwindow/TAddWineGridDisplayClass.h"
#include "mainwindow/TMultiSelectClass.h"
#include "mainwindow/Zoom.h"
#include "TestSupport.h"

namespace drovel {
namespace {

// Row n shows record 100 + n until the grid is "refilled".
class MultiSelect : public ::testing::Test {
 protected:
  // The row's record is looked up through offset at call time, so a test that changes offset acts
  // like a grid filled with other records.
  void SetUp() override {
    select.RowRecord = [this](int row) { return offset + row; };
  }
  std::vector<std::string> Rows() const { return select.SelectedRows(); }
  TMultiSelect select;
  int offset = 100;
};

// The record number is noted when the row is selected: row 6 gives 106 although offset is 500 by
// the time it is asked for. Row 4 lost its selection to the second plain click and answers -1.
TEST_F(MultiSelect, PlainClickSelectsOneRowAndRemembersItsRecord) {
  select.Select(4, ssLeft);
  select.Select(6, ssLeft);
  EXPECT_EQ(Rows(), std::vector<std::string>{"6"});
  EXPECT_EQ(select.Anchor(), 6);
  offset = 500;  // the grid was filled again since
  EXPECT_EQ(select.SelectedRowToID("6"), 106);
  EXPECT_EQ(select.SelectedRowToID("4"), -1);
}

// A Ctrl click turns one row on or off and leaves the others alone. Removing row 2, the first one
// chosen, must not disturb the record kept for row 9.
TEST_F(MultiSelect, CtrlAddsAndRemovesWhereverTheRowStands) {
  select.Select(2, ssLeft);
  select.Select(5, ssLeft | ssCtrl);
  select.Select(9, ssLeft | ssCtrl);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"2", "5", "9"}));
  select.Select(2, ssLeft | ssCtrl);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"5", "9"}));
  EXPECT_EQ(select.SelectedRowToID("9"), 109);
  EXPECT_FALSE(select.IsSelected(2));
  EXPECT_EQ(select.ToCsv(), "5,9");
}

// The anchor stays at row 7 through both Shift clicks, and each range replaces the one before: 3
// to 7 first, then 7 to 9, not 3 to 9.
TEST_F(MultiSelect, ShiftSelectsTheRangeFromTheAnchor) {
  select.Select(7, ssLeft);
  select.Select(3, ssLeft | ssShift);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"3", "4", "5", "6", "7"}));
  select.Select(9, ssLeft | ssShift);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"7", "8", "9"}));
  EXPECT_EQ(select.SelectedRowToID("8"), 108);
}

// A right click on row 8 leaves rows 3 and 4 selected, so a command chosen from a context menu can
// still act on them.
TEST_F(MultiSelect, RightClickKeepsASelectionButSelectsOnAnEmptyOne) {
  select.Select(3, ssRight);
  EXPECT_EQ(Rows(), std::vector<std::string>{"3"});
  select.Select(4, ssLeft | ssCtrl);
  select.Select(8, ssRight);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"3", "4"}));
}

// After Clear a Shift click on row 3 selects that row alone and not 3 to 7, because a range needs
// a selection to extend.
TEST_F(MultiSelect, ClearKeepsTheAnchorDestroyForgetsIt) {
  select.Select(7, ssLeft);
  select.Clear();
  EXPECT_EQ(select.Count(), 0);
  select.Select(3, ssLeft | ssShift);  // an empty selection anchors at the row
  EXPECT_EQ(Rows(), std::vector<std::string>{"3"});
  select.Destroy();
  EXPECT_EQ(select.Anchor(), -1);
  EXPECT_EQ(select.Count(), 0);
}

// The steps add up and do not compound: size 8 at level 2 is 8 * 1.4 = 11.2, shown as 11, where 8
// * 1.2 * 1.2 would give 12. Level -1 takes a fifth away, so 5 becomes 4.
TEST(ZoomScale, ScalesByAFifthPerStepRoundingHalvesToEven) {
  struct Case {
    int level, size, scaled;
  } cases[] = {{0, 8, 8}, {1, 8, 10}, {2, 8, 11}, {0, 10, 10}, {1, 10, 12}, {5, 7, 14}, {-1, 5, 4}};
  for (const Case& c : cases) {
    ZoomLevel = c.level;
    EXPECT_EQ(ZoomScale(nullptr, c.size), c.scaled) << "level " << c.level << ", size " << c.size;
  }
  // The level is a global, so it is put back for the tests that run later.
  ZoomLevel = 0;
}

class AddWineGridDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    MainStartCountdown = 0;
    BodrelOpening = false;
    MainDisplaying = false;
    MainDisplayPending = false;
    // Only page 2 reports rows, and rows starts at 0, so columns are not fitted unless a test
    // raises it.
    MainView.GridRowCount = [this](int page) { return page == 2 ? rows : 0; };
  }
  void TearDown() override { MainView = TMainView{}; }
  // A search is recognised by its log line, compared whole, leading space included.
  static long Searches() {
    const std::vector<std::string> log = test::LoggedTexts();
    return std::count(log.begin(), log.end(), " Main pre Search");
  }
  // Runs ticks; returns the tick numbers on which a search ran.
  std::vector<int> Ticks(int count) {
    std::vector<int> ran;
    for (int i = 1; i <= count; ++i) {
      // The count is compared across a single tick, so searches logged by earlier ticks or tests
      // do not matter.
      const long before = Searches();
      display.Tick();
      if (Searches() > before) ran.push_back(i);
    }
    return ran;
  }
  TAddWineGridDisplay display;
  int rows = 0;
};

// A key typed while the countdown runs leaves it at 4, not at the 5 of an idle start, so the
// search comes on the second tick after the last key. The later ticks show that it runs once.
TEST_F(AddWineGridDisplay, TypingRunsOneSearchTwoTicksAfterTheLastKey) {
  // Five keys 50 ms apart: every second key comes with a tick.
  display.SelectSearch("s");
  display.SelectSearch("sh");
  EXPECT_TRUE(Ticks(1).empty());
  display.SelectSearch("shi");
  display.SelectSearch("shir");
  EXPECT_TRUE(Ticks(1).empty());
  display.SelectSearch("shira");
  EXPECT_EQ(display.Countdown(), 4);
  EXPECT_EQ(Ticks(5), std::vector<int>{2});
  EXPECT_EQ(display.SearchText(), "shira");
  EXPECT_FALSE(display.IsActive());
}

TEST_F(AddWineGridDisplay, AnIdleCountdownStartsAtFiveAndRunsOnTheThirdTick) {
  display.SelectSearch("merlot");
  EXPECT_EQ(display.Countdown(), 5);
  EXPECT_EQ(Ticks(4), std::vector<int>{3});
}

// A start-up countdown makes SelectSearch do nothing, while an open in progress only freezes a
// countdown already started: it is still 5 after six ticks and then needs its usual three.
TEST_F(AddWineGridDisplay, NothingRunsWhileTheStartOrAnOpenHoldsIt) {
  MainStartCountdown = 3;
  display.SelectSearch("x");
  EXPECT_FALSE(display.IsActive()) << "not even started while the start-up countdown runs";
  MainStartCountdown = 0;
  display.SelectSearch("x");
  BodrelOpening = true;
  EXPECT_TRUE(Ticks(6).empty());
  EXPECT_EQ(display.Countdown(), 5);
  BodrelOpening = false;
  EXPECT_EQ(Ticks(4), std::vector<int>{3});
}

// The countdown is used up while the display is busy, so the search needs one more tick afterwards
// and not a fresh wait of three.
TEST_F(AddWineGridDisplay, ASearchDueWhileADisplayRunsComesOnTheNextTick) {
  display.SelectSearch("x");
  MainDisplaying = true;
  EXPECT_TRUE(Ticks(3).empty());
  EXPECT_TRUE(display.IsActive()) << "the search is kept, not dropped";
  MainDisplaying = false;
  EXPECT_EQ(Ticks(2), std::vector<int>{1});
}

// The pending mark is turned into a new display countdown of 3, so the display held back during
// the search is not lost.
TEST_F(AddWineGridDisplay, APendingDisplayIsRequestedAgainAfterTheSearch) {
  display.SelectFilter();
  MainDisplayPending = true;
  MainDisplayCountdown = 0;
  Ticks(3);
  EXPECT_EQ(MainDisplayCountdown, 3);
  EXPECT_FALSE(MainDisplayPending);
}

// The trailing 1 marks a setting that fits once: "N1" fits and becomes "N", which does not fit
// again. The pending mark falls only when a fit took place, so with too few rows both it and the
// setting wait for a later search.
TEST_F(AddWineGridDisplay, OnceFittingSettingsFitTheColumnsOnceTwoWinesShow) {
  struct Case {
    const char* before;
    const char* after;
    bool fitted;
  } cases[] = {{"Y1", "Y", true}, {"N1", "N", true}, {"Y", "Y", true}, {"N", "N", false}, {"", "", false}};
  for (const Case& c : cases) {
    AutosizeAddWineColumns = c.before;
    MainAddWineAutofitPending = true;
    rows = 2;  // a heading and one wine: too few
    display.SelectSearch("x");
    Ticks(3);
    EXPECT_EQ(AutosizeAddWineColumns, c.before);
    rows = 3;
    display.SelectSearch("x");
    Ticks(3);
    EXPECT_EQ(AutosizeAddWineColumns, c.after) << c.before;
    EXPECT_EQ(MainAddWineAutofitPending, !c.fitted) << c.before;
  }
}

}  // namespace
}  // namespace drovel
