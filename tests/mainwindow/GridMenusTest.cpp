// The Bodrel grid's column list moved by a drag and the bottle tags
// printed for the selected rows.
#include <gtest/gtest.h>

#include "GridFixture.h"

#include "bodrel/ListBodrel.h"
#include "bodrel/TListRecordClass.h"
#include "common/ReportsSlots.h"
#include "common/SettingsRacks.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridCommands.h"
#include "mainwindow/GridMenus.h"
#include "mainwindow/MainEvents.h"

namespace drovel::test {
namespace {

class ColumnDrag : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Reset();
    // The widths stay the stored ones: no fit on the first fill.
    AutosizeBodrelColumns = "N";
    MainBodrelAutofitPending = false;
  }
  static void Reset() {
    BodrelGridColumns = {"Vintage", "Winery", "Label", "Stock"};
    BodrelColumnWidths = {"40", "120", "90", "50"};
  }
};

TEST_F(ColumnDrag, NamesAndWidthsMoveAsTheDragMovesThem) {
  struct TCase {
    int From, To;
    TStrList Names, Widths;
  };
  const TCase cases[] = {
      {2, 0, {"Label", "Vintage", "Winery", "Stock"}, {"90", "40", "120", "50"}},
      {0, 2, {"Winery", "Label", "Vintage", "Stock"}, {"120", "90", "40", "50"}},
      {3, 1, {"Vintage", "Stock", "Winery", "Label"}, {"40", "50", "120", "90"}},
      {1, 1, {"Vintage", "Winery", "Label", "Stock"}, {"40", "120", "90", "50"}},
  };
  for (const TCase& c : cases) {
    Reset();
    EXPECT_TRUE(MainMoveBodrelColumn(c.From, c.To)) << c.From << " to " << c.To;
    EXPECT_EQ(BodrelGridColumns, c.Names) << c.From << " to " << c.To;
    EXPECT_EQ(BodrelColumnWidths, c.Widths) << c.From << " to " << c.To;
  }
}

// The list as a first run sets it starts with an empty name, which shows
// no column: the places are those of the columns shown.
TEST_F(ColumnDrag, EmptyNamesShowNoColumnAndAPlaceOutsideTheListMovesNothing) {
  BodrelGridColumns = {"", "Vintage", "Winery", "Label"};
  BodrelColumnWidths = {"40", "120", "90"};
  EXPECT_FALSE(MainMoveBodrelColumn(0, 3));
  EXPECT_FALSE(MainMoveBodrelColumn(-1, 0));
  EXPECT_EQ(BodrelGridColumns, (TStrList{"Vintage", "Winery", "Label"}));
  EXPECT_EQ(BodrelColumnWidths, (TStrList{"40", "120", "90"}));
  BodrelGridColumns.insert(BodrelGridColumns.begin(), "");
  EXPECT_TRUE(MainMoveBodrelColumn(2, 0));
  EXPECT_EQ(BodrelGridColumns, (TStrList{"Label", "Vintage", "Winery"}));
  EXPECT_EQ(BodrelColumnWidths, (TStrList{"90", "40", "120"}));
  // A name without a stored width keeps the width its column shows.
  BodrelGridColumns = {"Vintage", "Winery", "Label"};
  BodrelColumnWidths = {"40"};
  MainBodrelGrid().SetColCount(3);
  MainBodrelGrid().SetColWidth(2, 66);
  EXPECT_TRUE(MainMoveBodrelColumn(2, 0));
  EXPECT_EQ(BodrelColumnWidths.front(), "66");
}

// The drag's routine moves the grid's rows with their heading and fills
// the grid again in the new order, and the widths stored follow.
TEST_F(ColumnDrag, TheGridIsFilledAgainInTheNewOrder) {
  OpenInMemory({Wine(1), Wine(2, "Merlot", TypeRed, 4)});
  MainBodrelEditState = 0;
  BgndDisplayTask(1);
  TWineGrid& grid = MainBodrelGrid();
  ASSERT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"Vintage", "Winery", "Label", "Stock"}));
  DoMainStringGridBodrelWinesColumnMoved(3, 0);
  EXPECT_EQ(BodrelGridColumns, (TStrList{"Stock", "Vintage", "Winery", "Label"}));
  EXPECT_EQ(RowTexts(grid, 0), BodrelGridColumns);
  EXPECT_EQ(grid.Cell(0, 2), "4");
  EXPECT_EQ(grid.Cell(2, 2), "Winery 2");
  EXPECT_EQ(grid.ColWidth(0), 50);
  EXPECT_EQ(BodrelColumnWidths[0], "50");
  EXPECT_EQ(BodrelColumnWidths[2], "120");

  // With a wine shown the fill leaves the rows listed: they moved anyway.
  MainBodrelEditState = 1;
  DoMainStringGridBodrelWinesColumnMoved(0, 3);
  EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"Vintage", "Winery", "Label", "Stock"}));
  EXPECT_EQ(grid.Cell(3, 2), "4");
  EXPECT_EQ(grid.Cell(1, 1), "Winery 1");
  MainBodrelEditState = 0;
}

class SelectedTags : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    OpenInMemory({Wine(1, "Shiraz", TypeRed, 3), Wine(2, "Merlot", TypeRed, 2), Wine(3, "Syrah", TypeRed, 4)});
    MainMultiSelect = TMultiSelect();
    MainMultiSelect.RowRecord = [](int row) { return row; };
    ReportsSlots.DoPrintShowPrintDialog = [this](const std::string& name, const TListBodrel* records) {
      printed.push_back(name);
      ASSERT_NE(records, nullptr);
      TListBodrel copy;
      const_cast<TListBodrel*>(records)->CopyTo(copy);
      for (int p = 1; p < copy.Count(); ++p) wineries.push_back(copy.SelectRecord(p).GetWinery());
    };
  }
  void TearDown() override {
    MainMultiSelect = TMultiSelect();
    GridTest::TearDown();
  }
  std::vector<std::string> printed, wineries;
};

TEST_F(SelectedTags, OneTagPerBottleOrPerRecordAsTheSettingSays) {
  MainMultiSelect.Select(1, ssLeft);
  MainMultiSelect.Select(3, ssLeft | ssCtrl);
  TagPerBottle = "Y";
  DoMainPrintTagsForSelectedRecordsClick();
  EXPECT_EQ(printed, std::vector<std::string>{"( Selected Tags )"});
  EXPECT_EQ(wineries, (std::vector<std::string>{"Winery 1", "Winery 1", "Winery 1", "Winery 3", "Winery 3",
                                                "Winery 3", "Winery 3"}));
  wineries.clear();
  TagPerBottle = "N";
  DoMainPrintTagsForSelectedRecordsClick();
  EXPECT_EQ(wineries, (std::vector<std::string>{"Winery 1", "Winery 3"}));
}

TEST_F(SelectedTags, NothingSelectedPrintsNothing) {
  DoMainPrintTagsForSelectedRecordsClick();
  EXPECT_TRUE(printed.empty());
}

}  // namespace
}  // namespace drovel::test
