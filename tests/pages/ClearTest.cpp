// Starting over on the wine pages: the Clear and Clear-most buttons, the
// page reset after a save, the Add Wine page's new wine and the region
// format's cycle.
#include <gtest/gtest.h>

#include "common/SettingsWindow.h"
#include "PagesFixture.h"
#include "bodrel/BodrelFields.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/MainView.h"
#include "pages/PagesClear.h"
#include "pages/PagesFieldHandlers.h"

namespace drovel::test {
namespace {

class Clearing : public PagesTest {
 protected:
  // A wine without tag or rack texts, so that saving and clearing are tried on the plain fields
  // alone.
  static TBodrel Plain(const std::string& winery) {
    TBodrel r = Wine(winery, "Reserve", "Shiraz", 4, 10);
    r.Data.Tags = r.Data.RackNames = r.Data.RackCols = r.Data.RackRows = std::string();
    return r;
  }
};

// The record starts as a filled wine with 4 bottles, so the quantity of 1 and the empty winery can
// only come from the reset. Record and page boxes are both checked, since the two must agree.
TEST_F(Clearing, TheAddWinePageStartsANewWineWithItsDefaults) {
  UserFieldDefaults[0] = "Cellar";
  MainAddWineRecord = Plain("Alpha");
  MainClearAddWineFields();
  const TBodrel& r = MainAddWineRecord;
  EXPECT_EQ(r.Wine.Names.Winery, "");
  EXPECT_EQ(r.Data.Qty, 1);
  EXPECT_EQ(r.Data.QtyPerCase, 12);
  EXPECT_EQ(r.Data.Purchased, TodayText);
  EXPECT_EQ(IOBodrelGetField(std::string(), r, fid::UserField1), "Cellar");
  EXPECT_EQ(r.Wine.TypeBits, 0);
  EXPECT_EQ(T("sAddWineWinery"), "");
  EXPECT_EQ(T("sAddWineTotal"), "1");
}

TEST_F(Clearing, ASaveWithAutoClearLeavesAnEmptyPageNotAStaleOne) {
  Open({Plain("Alpha")});
  MainPageNumber = 1;
  ShowBodrel(1);
  AutoClearBodrelFieldsAfterModify = "Y";
  T("sBodrelNotes1") = "Opened for a friend";
  // Set by hand to the state an edit leaves, as no change handler is called for the note typed
  // above. The save must store the note in record 1 before the page is emptied; afterwards the
  // record number is 0, so the page no longer points at the saved wine.
  MainBodrelEditState = 2;
  MainSaveCurrentRecord();
  EXPECT_EQ(Stored(1).Data.UserNotes1, "Opened for a friend");
  EXPECT_EQ(T("sFieldBodrelWinery"), "");
  EXPECT_EQ(T("sBodrelNotes1"), "");
  EXPECT_EQ(MainBodrelRecordNo, 0);
  EXPECT_EQ(MainBodrelRecord.Wine.Names.Winery, "");
}

// The winery's details go although the winery itself stays. The second click, on Clear, then takes
// the winery as well.
TEST_F(Clearing, ClearMostKeepsTheWineryAndCountry) {
  Open({Plain("Alpha")});
  MainPageNumber = 1;
  ShowBodrel(1);
  T("sFieldBodrelCountry") = "Australia";
  T("BodrelWineryDetailsMemo") = "12 Vine Road";
  BgndFillContinues = true;
  MainTagTyped = true;
  PagesClearMostClick();
  EXPECT_FALSE(BgndFillContinues) << "the next fill starts afresh";
  EXPECT_FALSE(MainTagTyped) << "a tag typed before belongs to the cleared wine";
  EXPECT_EQ(T("sFieldBodrelWinery"), "Alpha");
  EXPECT_EQ(T("sFieldBodrelCountry"), "Australia");
  EXPECT_EQ(T("sFieldBodrelLabel"), "");
  EXPECT_EQ(T("BodrelWineryDetailsMemo"), "");

  PagesClearAllClick();
  EXPECT_EQ(T("sFieldBodrelWinery"), "");
}

// Clear resets the page for a new search: its search box empties, the
// next fill starts afresh and the browser requests kept for the wine shown
// are dropped. The Add Wine search box stays while another tab is shown.
TEST_F(Clearing, ClearEmptiesThePagesSearchBoxAndStartsTheNextFillAfresh) {
  // Each page number goes with the search box that Clear has to empty while that page is current.
  // Every flag is set anew in the loop, so the second page cannot pass on what the first one
  // cleared.
  const std::pair<int, const char*> pages[] = {{1, "sFieldBodrelSearch"}, {2, "sFieldAddWineSearch"}};
  for (const auto& [page, box] : pages) {
    MainPageNumber = page;
    T(box) = "shiraz";
    BgndFillContinues = true;
    BgndFillNextRecord = 40;
    BgndBrowserRequests = {"http://www.old-winery.example"};
    PagesClearAllClick();
    EXPECT_EQ(T(box), "") << page;
    EXPECT_FALSE(BgndFillContinues) << page;
    EXPECT_EQ(BgndFillNextRecord, 0) << page;
    EXPECT_TRUE(BgndBrowserRequests.empty()) << page;

  }
  // The page number is still 2 from the loop; only the tab reported here differs, and that alone
  // must keep the Add Wine box. The hook is global and is removed again after the click.
  MainView.CurrentTab = [] { return MainPageToTab(0); };
  T("sFieldAddWineSearch") = "shiraz";
  PagesClearAllClick();
  MainView.CurrentTab = nullptr;
  EXPECT_EQ(T("sFieldAddWineSearch"), "shiraz");
}

TEST_F(Clearing, ClearMostOnTheAddWinePageKeepsWineryRegionAndCountry) {
  MainPageNumber = 2;
  MainAddWineRecord = Plain("Alpha");
  MainAddWineRecord.Data.CountryCode = "AUS";
  // Shown first, so that the boxes hold a wine to keep or clear. The country box gives the name
  // for the code AUS.
  MainDisplayAddWinePageRecord();
  PagesClearMostClick();
  EXPECT_EQ(T("sAddWineWinery"), "Alpha");
  EXPECT_EQ(T("sAddWineRegion"), "AUS Barossa");
  EXPECT_EQ(T("sAddWineCountry"), "Australia");
  EXPECT_EQ(T("sAddWineLabel"), "");
}

// Each sentence describes the format just switched to, and the fourth click is back at the empty
// format.
TEST_F(Clearing, FourClicksOnTheRegionLabelComeBackWithASentenceEach) {
  RegionFormat = "";
  const char* sentences[] = {"Only the sub region", "Only the major region", "Country code will be displayed",
                             "Country code will not be displayed"};
  for (const char* sentence : sentences) {
    Dialogs().Expect(sentence, mrOk);
    MainCycleRegionDisplay();
  }
  EXPECT_EQ(RegionFormat, "");
  // A format the cycle does not know moves on to "C", with the sentence of the third step, so an
  // odd stored setting does not leave the label stuck.
  RegionFormat = "X";
  Dialogs().Expect("Country code will be displayed", mrOk);
  MainCycleRegionDisplay();
  EXPECT_EQ(RegionFormat, "C");
}

}  // namespace
}  // namespace drovel::test
