// The wine grids without a window: the grid itself, its widths, the rows a
// record gives, groups, summaries, the background fill and its cut.
#include <gtest/gtest.h>

#include "../bodrel/BodrelFixture.h"
#include "common/SettingsRacks.h"
#include "GridFixture.h"
#include "bodrel/ListBodrel.h"
#include "bodrel/RecordHelpers.h"
#include "common/Csv.h"
#include "common/Usefull.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/RulesSlots.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainEvents.h"
#include "common/PagesSlots.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/GridCommands.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/MainView.h"

namespace drovel::test {
namespace {

// ---- The grid

TEST_F(GridTest, TheModelShowsDataRowsUnderTheHeadingRow) {
  // The grid counts its heading as row 0, while the Qt model holds data rows alone, so model row 2
  // is grid row 3. A new grid has one blank data row, and AppendRows adds after it rather than
  // filling it.
  TWineGrid grid("Test");
  grid.SetColCount(3);
  grid.SetCell(1, 0, "Winery");
  // The first row brings two cells for three columns; short rows are accepted.
  grid.AppendRows({{{"2010"}, {"Alpha"}}, {{"2011"}, {"Beta"}, {"x"}}});
  EXPECT_EQ(grid.RowCount(), 4);  // heading, the blank first row, two appended
  EXPECT_EQ(grid.Model()->rowCount(), 3);
  EXPECT_EQ(grid.Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Winery");
  EXPECT_EQ(grid.Model()->data(grid.Model()->index(2, 1), Qt::DisplayRole).toString(), "Beta");
  grid.SetCellColors(0, 2, 0x000080, 0xFFFFFF);
  EXPECT_EQ(grid.Model()->data(grid.Model()->index(1, 0), GridBackgroundRole).toInt(), 0x000080);
  // A cell without a colour gives an invalid value, which keeps it apart from black, whose value
  // is 0.
  EXPECT_FALSE(grid.Model()->data(grid.Model()->index(1, 1), GridBackgroundRole).isValid());
}

TEST_F(GridTest, InsertedAndRemovedColumnsTakeTheirCellsAndWidthsAlong) {
  TWineGrid grid("Test");
  grid.SetColCount(3);
  for (int c = 0; c < 3; ++c) {
    grid.SetCell(c, 0, "H" + std::to_string(c));
    grid.SetColWidth(c, 50 + c);
  }
  // The new column goes in front of column 1, so H1 with its width 51 moves to column 2 and H2
  // with 52 to column 3.
  grid.InsertColumn(1);
  EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"H0", "", "H1", "H2"}));
  EXPECT_EQ(grid.ColWidth(2), 51);
  EXPECT_EQ(grid.ColWidth(3), 52);
  // Removing column 0 moves the rest one to the left: the blank column comes first and H1, still
  // 51 wide, second.
  grid.RemoveColumn(0);
  EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"", "H1", "H2"}));
  EXPECT_EQ(grid.ColWidth(1), 51);
}

// GridColWidth and GridColCount both read and write: the answer is the value before the call.
// Setting 90 over 77 returns 77, and a 0 fails the test for a usable value and leaves the grid
// alone. Without a grid the count is 0.
TEST_F(GridTest, AccessorsReturnTheOldValueAndSetOnlyWhatPassesTheirTest) {
  TWineGrid* grid = &MainBodrelGrid();
  grid->SetColCount(4);
  grid->SetColWidth(1, 77);
  EXPECT_EQ(GridColWidth(grid, 1, 0), 77);  // 0 only reads
  EXPECT_EQ(GridColWidth(grid, 1, 90), 77);
  EXPECT_EQ(grid->ColWidth(1), 90);
  EXPECT_EQ(GridColCount(grid, 0), 4);
  EXPECT_EQ(GridColCount(grid, 6), 4);
  EXPECT_EQ(grid->ColCount(), 6);
  EXPECT_EQ(GridColCount(nullptr, 3), 0);
}

TEST_F(GridTest, DataRowsAndHeadingsAsTheRowTextsHoldThem) {
  TWineGrid grid("Test");
  grid.SetColCount(2);
  grid.SetRowCount(2);
  // A grid keeps a blank row when it has no data, so a single blank row counts as none.
  EXPECT_EQ(GridDataRowCount(&grid), 0);  // one blank row
  grid.SetCell(0, 1, "x");
  EXPECT_EQ(GridDataRowCount(&grid), 1);
  grid.SetRowCount(3);
  // Just the lone blank row is discounted: with two data rows, one of them blank, the count is 2.
  grid.ClearRow(1);
  EXPECT_EQ(GridDataRowCount(&grid), 2);
  EXPECT_EQ(GridDataRowCount(nullptr), 0);
  GridSetRowText(&grid, 0, "Vintage,Winery");
  // Headings are matched without regard to case, and -1 means no such column, since 0 is a valid
  // one.
  EXPECT_EQ(GridColumnOfHeading(&grid, 0, "winery"), 1);
  EXPECT_EQ(GridColumnOfHeading(&grid, 0, "Label"), -1);
  EXPECT_EQ(GridRowText(&grid, 0), "Vintage,Winery");
}

// ---- Widths

TEST_F(GridTest, AutofitTakesTheWidestTextUpTo500PixelsAndStoresTheWidths) {
  TWineGrid& grid = MainBodrelGrid();
  grid.SetColCount(3);
  grid.SetRowCount(3);
  // At 7 pixels a character the text takes 700 pixels; it is cut to 500 and given 6 of margin,
  // which makes 506. An empty column keeps just the margin, 6.
  grid.SetCell(0, 2, std::string(100, 'x'));  // 700 pixels
  grid.SetCell(1, 0, "");
  GridAutoFitColumn(0, &grid);
  EXPECT_EQ(grid.ColWidth(0), 506);
  GridAutoFitColumn(1, &grid);
  EXPECT_EQ(grid.ColWidth(1), 6);
  EXPECT_EQ(StrListGetItem(0, BodrelColumnWidths), "506");
  EXPECT_EQ(StrListGetItem(1, BodrelColumnWidths), "6");
  const TStrList stored = BodrelColumnWidths;
  GridAutoFitColumn(3, &grid);  // no such column: nothing, nothing stored
  EXPECT_EQ(BodrelColumnWidths, stored);
  // The counter must be back at 0 after each fit, the one for the missing column included.
  EXPECT_EQ(GridAutoFitCounter, 0);
}

TEST_F(GridTest, StoredWidthsApplyWithAFloorMissingOnesAre40AndJunkGivesAUsableGrid) {
  // The empty entry is no column, so five entries make four columns.
  BodrelGridColumns = {"Vintage", "Winery", "", "Label", "Variety"};
  // A width of 10 is raised to the floor of 30 and a text that is no number gets 30 too. The
  // fourth column has no stored entry and takes 40.
  BodrelColumnWidths = {"10", "120", "abc"};
  // The add wine grid reads its widths from the guide's list. A negative width and stray bytes end
  // at the floor, and a number too large for an int must still land between the two limits.
  GuideColumnWidths = {"-5", "99999999999", "\xff\x01"};
  GridSetColWidths(&MainBodrelGrid());
  TWineGrid& bodrel = MainBodrelGrid();
  EXPECT_EQ(bodrel.ColCount(), 4);
  EXPECT_EQ(bodrel.ColWidth(0), 30);
  EXPECT_EQ(bodrel.ColWidth(1), 120);
  EXPECT_EQ(bodrel.ColWidth(2), 30);
  EXPECT_EQ(bodrel.ColWidth(3), 40);
  TWineGrid& addWine = MainAddWineGrid();
  addWine.SetColCount(4);
  GridSetColWidths(&addWine);
  EXPECT_EQ(addWine.ColWidth(0), 30);
  EXPECT_GE(addWine.ColWidth(1), GridMinimumWidth);
  EXPECT_LE(addWine.ColWidth(1), GridMaximumWidth);
  EXPECT_EQ(addWine.ColWidth(2), 30);
  EXPECT_EQ(addWine.ColWidth(3), 40);
}

TEST_F(GridTest, AResizeByTheUserIsStoredButWidthsBeingAppliedAreNot) {
  TWineGrid& grid = MainBodrelGrid();
  grid.SetColCount(9);
  BodrelColumnWidths.clear();
  GridSaveAColWidth(1, 7, 133);
  EXPECT_EQ(StrListGetItem(7, BodrelColumnWidths), "133");
  EXPECT_TRUE(RunLogWrote("GridSaveAColWidth: 7 : 133"));
  // The guard is up while the program sets widths itself; without it those settings would come
  // back as the user's own and overwrite the stored 133.
  GridWidthApplyGuard = true;
  GridSaveAColWidth(1, 7, 50);
  GridWidthApplyGuard = false;
  EXPECT_EQ(StrListGetItem(7, BodrelColumnWidths), "133");
  GridSaveAColWidth(1, 25, 50);  // beyond the stored columns: ignored
  // The list must not grow to reach column 25, as the setting holds at most 20 columns.
  EXPECT_LE(BodrelColumnWidths.size(), 20u);
}

// ---- Columns and rows

TEST_F(GridTest, EveryColumnEntryKeepsItsOwnColumn) {
  TWineGrid& grid = MainBodrelGrid();
  // An entry naming no known field still takes its column, left blank, so Stock stays in column 4.
  // "Text:" puts the words after it into the rows themselves.
  const std::string list = "Winery,No Such Field,Text:Cellar,User Field 1,Stock";
  IOBodrelMapGridColumns(&grid, list);
  IOBodrelGridHeadings(&grid, list);
  EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"Winery", "No Such Field", "Text:Cellar",
                                                          FieldCaptionByID(16), "Stock"}));
  // GridFieldColumns leads from a field's number to its column: field 4, the winery, to column 0
  // and field 8, the stock, to column 4.
  EXPECT_EQ(GridFieldColumns[4], 0);
  EXPECT_EQ(GridFieldColumns[8], 4);
  OpenInMemory({Wine(1, "Shiraz", TypeRed, 6)});
  TListBodrel all;
  // The lines go through the list form, as the grid is filled from lists and not from the stored
  // lines.
  all.StringlistToListBodrel(BodrelLines, true);
  EXPECT_EQ(ListBodrelDisplayAllWines(all, &grid), 1);
  EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"Winery 1", "", "Cellar", "", "6"}));
}

TEST_F(GridTest, RowTextsFollowTheirField) {
  TWineGrid& grid = MainBodrelGrid();
  const std::string list = "Country,Wine Type,Merit,Value,Hold Until,Notes,Price";
  IOBodrelMapGridColumns(&grid, list);
  IOBodrelGridHeadings(&grid, list);
  TListRecord r;
  r.SetWinery("W");
  r.SetCountry("FRA");
  r.SetWineType("r");
  r.SetMerit("68");
  // The value is rounded to whole units, 1234.6 to 1235, while the price below keeps its decimals.
  r.SetValue("1234.6");
  r.SetHoldUntil("1 Jan 2019");
  // A cell shows the notes up to the first line break and keeps the carriage return at its end.
  r.SetUserNotes1("first\rsecond");
  r.SetPrice("999.5");
  const TGridRow row = DisplayThisRow(r, BodrelColor, &grid, GridTypeBodrel);
  EXPECT_EQ(row[0].Text, "France");
  EXPECT_EQ(row[1].Text, IOBodrelTypeName("R", 0));
  EXPECT_EQ(row[2].Text, "");  // 68 points show nothing
  EXPECT_EQ(row[3].Text, "1235");
  EXPECT_EQ(row[4].Text, "2019");
  EXPECT_EQ(row[5].Text, "first\r");
  EXPECT_EQ(row[6].Text, "999.5");
  // A country that is not in the list is shown as it was written, so unknown text is not lost from
  // view.
  r.SetCountry("Narnia");
  EXPECT_EQ(DisplayThisRow(r, BodrelColor, &grid, GridTypeBodrel)[0].Text, "Narnia");
}

TEST_F(GridTest, WineTypeAndMaturityColourTheirCells) {
  TWineGrid& grid = MainBodrelGrid();
  const std::string list = "Winery,Variety,Wine Type,Peak";
  IOBodrelMapGridColumns(&grid, list);
  IOBodrelGridHeadings(&grid, list);
  struct Case {
    int bits;
    int32_t background, font;
  };
  const Case cases[] = {{TypeRed, ColorRedWine, ColorWhite},     {TypeWhite, ColorWhiteWine, ColorBlack},
                        {TypeBlush, ColorBlush, ColorBlack},     {TypeSparkling, ColorSparkling, ColorWhite},
                        {TypeOther, ColorOtherWine, ColorWhite}};
  // The type colours the variety and wine type cells; the winery cell keeps the row colour handed
  // to DisplayThisRow.
  for (const Case& c : cases) {
    TListRecord r;
    r.SetWinery("W");
    r.SetVariety("V");
    r.SetWineTypeBits(c.bits);
    const TGridRow row = DisplayThisRow(r, BodrelColor, &grid, GridTypeBodrel);
    EXPECT_EQ(row[0].Color, BodrelColor);
    EXPECT_EQ(row[1].Color, c.background) << c.bits;
    EXPECT_EQ(row[1].FontColor, c.font) << c.bits;
    EXPECT_EQ(row[2].Color, c.background) << c.bits;
  }
  // A record with neither variety nor type has a white variety cell; the next test shows that a
  // variety without a type gets the colour of other wines.
  TListRecord untyped;
  untyped.SetWinery("W");
  EXPECT_EQ(DisplayThisRow(untyped, BodrelColor, &grid, GridTypeBodrel)[1].Color, ColorWhite);
  TListRecord r;
  r.SetVintage("1990");
  r.SetBest("1995");
  const TGridRow row = DisplayThisRow(r, BodrelColor, &grid, GridTypeBodrel);
  // The expected colour is taken from the record's own maturity code, so the check does not depend
  // on the day it runs. Green and red are dark enough to need white text; the rest take black.
  const int32_t maturity = int32_t(TListRecord::MaturityColorCodeToColor(r.sMaturityColorCodeChar()));
  EXPECT_EQ(row[3].Color, maturity);
  EXPECT_EQ(row[3].FontColor, maturity == ColorGreen || maturity == ColorRed ? ColorWhite : ColorBlack);
}

TEST_F(GridTest, AWineOfAllFiveTypesIsWhiteFromItsRecordItsLineAndItsListForm) {
  TWineGrid& grid = MainBodrelGrid();
  const std::string list = "Winery,Variety";
  IOBodrelMapGridColumns(&grid, list);
  IOBodrelGridHeadings(&grid, list);
  // The type is stored as a number of five bits, so a wine of all five types is written as 31, and
  // TypeOther beside it shows that one bit alone still has its own colour.
  OpenInMemory({Wine(1, "Merlot", TypeAny), Wine(2, "Merlot", TypeOther)});
  TListBodrel saved;
  saved.StringlistToListBodrel(BodrelLines, true);
  TBodrel record = Wine(1, "Merlot", TypeAny);
  TListRecord fromRecord;
  fromRecord.FromOldRecord(record);
  // The type must survive both ways into a list record, from the stored line and from the old
  // record form, and the way back out as well.
  for (TListRecord* r : {&saved.SelectRecord(1), &fromRecord}) {
    EXPECT_EQ(r->GetWineTypeBits(), TypeAny);
    EXPECT_EQ(DisplayThisRow(*r, BodrelColor, &grid, GridTypeBodrel)[1].Color, ColorWhite);
    TBodrel back;
    r->ToOldRecord(back);
    EXPECT_EQ(back.Wine.TypeBits, TypeAny);
  }
  EXPECT_EQ(DisplayThisRow(saved.SelectRecord(2), BodrelColor, &grid, GridTypeBodrel)[1].Color, ColorOtherWine);
  // A line of an earlier build says "?": a wine of no type.
  TListRecord earlier;
  earlier.CsvToList(StrReplacedExact(BodrelLines[1], ",31,", ",?,"));
  EXPECT_EQ(earlier.GetWineTypeBits(), 0);
  EXPECT_EQ(DisplayThisRow(earlier, BodrelColor, &grid, GridTypeBodrel)[1].Color, ColorOtherWine);
}

TEST_F(GridTest, GroupHeadingsComeBeforeEachNewVarietyAndShowNoRecord) {
  OpenInMemory({Wine(1, "Merlot", TypeRed, 2), Wine(2, "Merlot", TypeRed, 3), Wine(3, "Riesling", TypeWhite, 0)});
  TWineGrid& grid = MainBodrelGrid();
  const std::string list = "Winery,Variety,Stock";
  IOBodrelMapGridColumns(&grid, list);
  IOBodrelGridHeadings(&grid, list);
  // Field 6 is the variety; a heading row goes in wherever its text changes from one wine to the
  // next.
  GridGroupField = 6;
  // Cleared so that a group left by an earlier fill cannot pass for the current one and cost the
  // first wine its heading.
  GridLastGroupText.clear();
  TListBodrel all;
  all.StringlistToListBodrel(BodrelLines, true);
  // Wines begin at position 1 of the list. Their numbers are set here because the grid rows are
  // looked up by record number later.
  for (int p = 1; p < all.Count(); ++p) all.SelectRecord(p).SetRecordIDInt(p);
  EXPECT_EQ(ListBodrelDisplayAllWines(all, &grid), 3);
  ASSERT_EQ(grid.RowCount(), 6);  // heading row, two group rows, three wines
  EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"", "Merlot", ""}));
  EXPECT_EQ(RowTexts(grid, 4), (std::vector<std::string>{"", "Riesling", ""}));
  EXPECT_EQ(grid.Cell(0, 5), "Winery 3");  // the last wine stays after the summary
  EXPECT_EQ(grid.CellColor(0, 1), BodrelColor);
  // Row by row: the column headings, the Merlot heading, wines 1 and 2, the Riesling heading and
  // wine 3. A 0 tells callers that the row has no record to open.
  const int expected[] = {0, 0, 1, 2, 0, 3};
  for (int row = 0; row < 6; ++row) EXPECT_EQ(BodrelGridRowRecord(row), expected[row]) << row;
  // The sum counts bottles, not wines: 2 + 3 + 0 make 5, at $20 each $100. The group rows are left
  // out of the three wines.
  EXPECT_EQ(MainStatusLine, "3 matching wines  (5 bottles valued at $100.00)");
  BodrelShowValue = "N";
  IOBodrelGridSummary(&grid, true, 3);
  EXPECT_EQ(MainStatusLine, "3 matching wines  (5 bottles)");
}

TEST_F(GridTest, ARecordNumberBeyond4000MapsToNoRecord) {
  TWineGrid& grid = MainBodrelGrid();
  IOBodrelMapGridColumns(&grid, "Winery");
  IOBodrelGridHeadings(&grid, "Winery");
  TListBodrel list;
  TListRecord r;
  r.SetWinery("Far");
  // Record 4500 lies past the 4000 numbers the row lookup covers. The wine may be shown, but its
  // row must answer 0 rather than a wrong record.
  list.Add(r, 4500);
  ListBodrelDisplayAllWines(list, &grid);
  EXPECT_EQ(BodrelGridRowRecord(1), 0);
  MainClearBodrelGridRowRecord();
  EXPECT_EQ(BodrelGridRowRecord(1), 0);
}

TEST_F(GridTest, AnEmptyListShowsOneBlankRowAndCountsNoWine) {
  TWineGrid& grid = MainBodrelGrid();
  IOBodrelMapGridColumns(&grid, "Winery,Stock");
  IOBodrelGridHeadings(&grid, "Winery,Stock");
  TListBodrel none;
  // An old count is put up first, so the check at the end shows that even an empty fill rewrites
  // the status line.
  MainStatusText("3 matching wines  (5 bottles)");
  EXPECT_EQ(ListBodrelDisplayAllWines(none, &grid), 0);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(GridDataRowCount(&grid), 0);
  EXPECT_EQ(grid.CellColor(0, 1), BodrelColor);
  EXPECT_EQ(MainStatusLine, "No matching wines") << "no count of an earlier fill stands";
}

// A record gone from the bodrel: its row goes, the rows after it name the
// numbers their records moved to, and the last row gone leaves a blank one.
TEST_F(GridTest, AGoneRecordTakesItsRowAndTheLaterRowsFollowTheirNumbers) {
  OpenInMemory({Wine(1, "Merlot", TypeRed, 2), Wine(2, "Merlot", TypeRed, 3), Wine(3, "Riesling", TypeWhite, 1)});
  TWineGrid& grid = MainBodrelGrid();
  IOBodrelMapGridColumns(&grid, "Winery,Stock");
  IOBodrelGridHeadings(&grid, "Winery,Stock");
  TListBodrel all;
  all.StringlistToListBodrel(BodrelLines, true);
  for (int p = 1; p < all.Count(); ++p) all.SelectRecord(p).SetRecordIDInt(p);
  ASSERT_EQ(ListBodrelDisplayAllWines(all, &grid), 3);
  // The picked row is the one of wine 3, which lies below the wine about to go.
  BodrelGridRow = 3;

  // Row 2 goes, and wine 3 moves up into it. Its record number drops from 3 to 2 as well, because
  // the bodrel closes the gap a removed record leaves.
  IOBodrelGridRecordGone(2);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cell(0, 1), "Winery 1");
  EXPECT_EQ(grid.Cell(0, 2), "Winery 3");
  EXPECT_EQ(BodrelGridRowRecord(1), 1);
  EXPECT_EQ(BodrelGridRowRecord(2), 2);
  EXPECT_EQ(BodrelGridRow, 2) << "the picked row moves with its wine";
  EXPECT_EQ(MainStatusLine.substr(0, 17), "2 matching wines ");

  IOBodrelGridRecordGone(7);
  EXPECT_EQ(grid.RowCount(), 3) << "a record no row shows changes nothing";
  // The second call names 1 again on purpose: after the first, the wine left has itself become
  // record 1. Removing it leaves the heading and one blank row, with no row picked.
  IOBodrelGridRecordGone(1);
  IOBodrelGridRecordGone(1);
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(GridDataRowCount(&grid), 0);
  EXPECT_EQ(BodrelGridRowRecord(1), 0);
  EXPECT_EQ(BodrelGridRow, 0);
  EXPECT_EQ(MainStatusLine, "No matching wines");
}

// ---- The background fill

class BgndFill : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    BodrelGridColumns = {"Winery", "Variety", "Stock"};
    // Each test starts with no start countdown running, no edit under way and a blank filter for
    // page 1, the Bodrel page. A test that changes the columns does so before its own fill.
    MainStartCountdown = 0;
    MainBodrelEditState = 0;
    PageFilters[1] = BlankFilter;
  }
};

TEST_F(BgndFill, TheBodrelGridShowsEveryWineOfTheOpenBodrel) {
  std::vector<TBodrel> wines;
  for (int i = 1; i <= 5; ++i) wines.push_back(Wine(i, "Shiraz", TypeRed, i));
  OpenInMemory(wines);
  // The task returns the number of wines it has shown, which is one less than the grid's rows
  // because of the heading.
  EXPECT_EQ(BgndDisplayTask(1), 5);
  TWineGrid& grid = MainBodrelGrid();
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"Winery", "Variety", "Stock"}));
  EXPECT_EQ(grid.Cell(0, 5), "Winery 5");
  EXPECT_EQ(BodrelGridRowRecord(5), 5);
  // Wine i has i bottles: 1 + 2 + 3 + 4 + 5 = 15, at $20 each $300.
  EXPECT_EQ(MainStatusLine, "5 matching wines  (15 bottles valued at $300.00)");
  EXPECT_TRUE(MainGridDisplayed[1]);
}

TEST_F(BgndFill, OnlyASampleBodrelStillToBeBuiltHoldsTheFillsBack) {
  OpenInMemory({Wine(1), Wine(2)});
  for (const char* value : {"", "N", "n", "maybe"}) {
    CreateSampleBodrel = value;
    EXPECT_EQ(BgndDisplayTask(1), 2) << value;
  }
  // Just "Y" holds the fill back. An empty or unknown setting must count as no, or the user would
  // be left with an empty grid.
  CreateSampleBodrel = "Y";
  EXPECT_EQ(BgndDisplayTask(1), 0);
}

// A Bodrel grid fill during which the user typed, once the first rows
// were in the grid; the wines it showed.
int CutBodrelFill() {
  bool requested = false;
  // The fill calls GridFillServed whenever it serves the window, which is where typing would
  // arrive. More than two rows means that wines have been written, so the request comes in the
  // middle of the writing.
  GridFillServed = [&] {
    if (!requested && MainBodrelGrid().RowCount() > 2) {
      MainRequestDisplay();
      requested = true;
    }
  };
  const int shown = BgndDisplayTask(1);
  // The callback refers to a local of this function and must go before it returns.
  GridFillServed = nullptr;
  return shown;
}

TEST_F(BgndFill, ANewRequestCutsTheFillAfterTheRowsWrittenAndTheRerunShowsAll) {
  std::vector<TBodrel> wines;
  for (int i = 1; i <= 400; ++i) wines.push_back(Wine(i));
  OpenInMemory(wines);
  const int first = CutBodrelFill();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 400);
  TWineGrid& grid = MainBodrelGrid();
  // Row n holds wine n, so the last row shows that the cut fell between whole rows, with no blank
  // row left behind.
  EXPECT_EQ(grid.Cell(0, grid.RowCount() - 1), "Winery " + std::to_string(grid.RowCount() - 1));
  // The request is taken up here: the pending flag falls and the countdown to the next display
  // starts at 3. The test does not wait for it but calls the task itself.
  MainBgndDisplayIfPending();
  EXPECT_FALSE(MainDisplayPending);
  EXPECT_EQ(MainDisplayCountdown, 3);  // the display runs again
  EXPECT_EQ(BgndDisplayTask(1), 400);
  // The heading and 400 wines, so the rerun neither repeats the rows of the cut fill nor leaves
  // any out.
  EXPECT_EQ(grid.RowCount(), 401);
}

// A fill cut by a request goes on at the next display of the same wines
// from the first wine it had not shown, keeping its rows; other wines,
// changed records, a grid changed meanwhile or a reset start afresh. The
// grid and its summary end as a fill in one go leaves them.
TEST_F(BgndFill, ACutFillGoesOnOnlyWithTheSameWinesInTheSameGrid) {
  std::vector<TBodrel> wines;
  for (int i = 1; i <= 300; ++i) wines.push_back(Wine(i, "Shiraz", TypeRed, 1 + i % 4));
  OpenInMemory(wines);
  TWineGrid& grid = MainBodrelGrid();
  BgndDisplayTask(1);
  // The status of an undisturbed fill is the measure for the cases below: the bottles and their
  // value must come out the same when the sum is made in two parts.
  const std::string wholeStatus = MainStatusLine;
  struct TCase {
    const char* Meanwhile;
    std::function<void()> Event;
    bool GoesOn;
  };
  // What may happen between the cut and the next display, and whether the fill may then go on.
  // None of the events changes the number of wines shown, their bottles or their value, so rows
  // and status can be held to the same result in each case.
  const TCase cases[] = {
      {"nothing", [] {}, true},
      {"another filter", [] { PageFilters[1].Wine.Names.Region = "Barossa"; }, false},
      {"a changed record",
       [] {
         TBodrel r = BlankBodrel;
         IOBodrelReadRecord(std::string(), r, 290);
         r.Data.UserNotes1 = "Opened";
         IOBodrelWriteRecord(std::string(), r, 290, false);
       },
       false},
      {"another fill of the grid", [&grid] { grid.SetRowCount(3); }, false},
      {"a clear", [] { BgndResetFillContinuation(); }, false},
  };
  for (const TCase& c : cases) {
    PageFilters[1] = BlankFilter;
    // Each case needs a cut fill of its own: a continuation or a filter left by the case before
    // would decide where this one starts.
    BgndResetFillContinuation();
    const int first = CutBodrelFill();
    // The request has done its work by cutting the fill, and is taken back by hand instead of
    // through MainBgndDisplayIfPending.
    MainDisplayPending = false;
    ASSERT_GT(first, 0) << c.Meanwhile;
    ASSERT_LT(first, 300) << c.Meanwhile;
    EXPECT_TRUE(BgndFillContinues) << c.Meanwhile;
    // Records are numbered from 1 and shown in order, so after, say, 50 wines the fill resumes at
    // record 51.
    EXPECT_EQ(BgndFillNextRecord, first + 1) << c.Meanwhile;
    // A row written before the cut, marked: a fill that goes on leaves it.
    grid.SetCell(0, 1, "Marked");
    c.Event();
    EXPECT_EQ(BgndDisplayTask(1), 300) << c.Meanwhile;
    EXPECT_EQ(grid.RowCount(), 301) << c.Meanwhile;
    // The mark tells the two ways apart: a fill that goes on does not touch row 1, while a fresh
    // one writes "Winery 1" over it.
    EXPECT_EQ(grid.Cell(0, 1), c.GoesOn ? "Marked" : "Winery 1") << c.Meanwhile;
    // The first wine after the cut is where a row would be doubled or missed if the fill resumed
    // at the wrong record.
    EXPECT_EQ(grid.Cell(0, first + 1), "Winery " + std::to_string(first + 1)) << c.Meanwhile;
    EXPECT_EQ(BodrelGridRowRecord(300), 300) << c.Meanwhile;
    EXPECT_EQ(MainStatusLine, wholeStatus) << c.Meanwhile;
    // A finished fill must not leave a continuation, or the next display would start at its end.
    EXPECT_FALSE(BgndFillContinues) << c.Meanwhile;
  }
}

// Every record's row, the rows' record numbers and the status line: what
// a fill leaves.
struct TFilled {
  std::vector<std::vector<std::string>> Rows;
  std::vector<int> Records;
  std::string Status;
  int Shown = 0;
  // The defaulted comparison covers all four members, so one EXPECT_EQ compares the whole outcome
  // of two fills.
  bool operator==(const TFilled&) const = default;
};

// Runs the fill for page 1 and copies what it left, heading row included. The copies matter, since
// the next fill writes over the same grid and status line.
TFilled FillBodrelGrid() {
  TFilled filled;
  filled.Shown = BgndDisplayTask(1);
  TWineGrid& grid = MainBodrelGrid();
  for (int r = 0; r < grid.RowCount(); ++r) {
    filled.Rows.push_back(GridTest::RowTexts(grid, r));
    filled.Records.push_back(BodrelGridRowRecord(r));
  }
  filled.Status = MainStatusLine;
  return filled;
}

// The records are taken in and selected a slice at a time, the window
// served between slices; the rows are those of a fill in one go.
TEST_F(BgndFill, RecordsAreTakenInBetweenServicesOfTheWindowToTheSameRows) {
  std::vector<TBodrel> wines;
  // Each third wine is a Merlot, which makes 40 of the 120.
  for (int i = 1; i <= 120; ++i) wines.push_back(Wine(i, i % 3 ? "Shiraz" : "Merlot", TypeRed, i % 7));
  OpenInMemory(wines);
  for (const std::string variety : {"", "Merlot"}) {
    // A condition of the page's filter selects the Merlots.
    if (!variety.empty()) {
      // The count has to be above 0 for the filter to be asked at all; ListFilterAccepts then
      // makes the choice.
      RulesSlots.ListFilterConditionCount = [](const TWineFilter&) { return 1; };
      RulesSlots.ListFilterAccepts = [](const TWineFilter&, const TBodrel& r) {
        return r.Wine.Names.Variety == "Merlot";
      };
    }
    const TFilled inOneGo = FillBodrelGrid();
    int servedBeforeRows = 0;
    // Counts a service while the grid has at most its heading and one row, that is, before the
    // wines are written.
    GridFillServed = [&] { servedBeforeRows += MainBodrelGrid().RowCount() <= 2; };
    // With an interval of 0 the window is served at each opportunity instead of after some
    // milliseconds, so the count does not depend on the machine's speed. Between 120 records there
    // are 119 gaps.
    GridFillServeMs = 0;
    const TFilled sliced = FillBodrelGrid();
    GridFillServeMs = 10;
    GridFillServed = nullptr;
    EXPECT_GE(servedBeforeRows, 119) << "served between each two records taken in: " << variety;
    EXPECT_EQ(sliced, inOneGo) << variety;
    EXPECT_EQ(sliced.Shown, variety.empty() ? 120 : 40);
  }
}

// A display asked for, or a change of the records, while the records are
// taken in: the fill gives way before writing rows, and the display that
// follows shows the records as they are.
TEST_F(BgndFill, AFillGivesWayWhileItTakesInTheRecords) {
  OpenInMemory({Wine(1), Wine(2), Wine(3), Wine(4)});
  // The two reasons to give way: a display asked for, and a record changed after the fill may
  // already have read it.
  const std::function<void()> meanwhile[] = {
      [] { MainRequestDisplay(); },
      [] {
        TBodrel r = BlankBodrel;
        IOBodrelReadRecord(std::string(), r, 3);
        r.Wine.Names.Winery = "Renamed";
        IOBodrelWriteRecord(std::string(), r, 3, false);
      }};
  for (const auto& event : meanwhile) {
    MainDisplayPending = false;
    int served = 0;
    GridFillServed = [&] {
      // The event comes at the second service, when some of the four records are in and others are
      // not. At the interval of 0 set below, that is before the first row is written.
      if (++served == 2) event();
    };
    GridFillServeMs = 0;
    EXPECT_EQ(BgndDisplayTask(1), 0);
    GridFillServeMs = 10;
    GridFillServed = nullptr;
    // This holds for both events: changing a record has to ask for a display by itself, or the
    // fill that gave way would leave the grid empty.
    EXPECT_TRUE(MainDisplayPending);
    EXPECT_EQ(GridDataRowCount(&MainBodrelGrid()), 0);
    MainDisplayPending = false;
    EXPECT_EQ(BgndDisplayTask(1), 4);
  }
  // Checked after the loop, as the second event is the one that renames record 3.
  EXPECT_EQ(MainBodrelGrid().Cell(0, 3), "Renamed");
}

TEST_F(BgndFill, NoMatchOpensNoRecordForABarcode) {
  OpenInMemory({Wine(1), Wine(2)});
  int shown = 0;
  PagesSlots.BgndShowBodrelRow = [&](int, const std::string&) { ++shown; };
  RulesSlots.ListFilterConditionCount = [](const TWineFilter&) { return 1; };
  RulesSlots.ListFilterAccepts = [](const TWineFilter&, const TBodrel&) { return false; };
  // A barcode in the filter asks for the wine found to be opened at once. With no match there is
  // no row to open, and neither the call nor the log line may appear.
  PageFilters[1].Data.Barcode = "123456";
  EXPECT_EQ(BgndDisplayTask(1), 0);
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(RunLogWrote("Only 1 wine displayed"));
  // Now one wine passes, and the same filter must open its row once.
  RulesSlots.ListFilterAccepts = [](const TWineFilter&, const TBodrel& r) { return r.Wine.Names.Winery == "Winery 2"; };
  EXPECT_EQ(BgndDisplayTask(1), 1);
  EXPECT_EQ(shown, 1);
  PagesSlots.BgndShowBodrelRow = nullptr;
  PageFilters[1] = BlankFilter;
}

TEST_F(BgndFill, AutofitSettingsFitOnceAndSettle) {
  OpenInMemory({Wine(1)});
  struct Case {
    std::string setting;
    bool pending;
    bool fits;
    std::string after;
  };
  // "N1" asks for a single fit and settles to "N"; "Y" fits while a fit is pending and stays. "N"
  // does not fit but still uses up the pending request, and "-" fits without one and becomes "N".
  const Case cases[] = {{"N1", true, true, "N"}, {"Y", true, true, "Y"},  {"N", true, false, "N"},
                        {"-", false, true, "N"}, {"Y", false, false, "Y"}};
  for (const Case& c : cases) {
    AutosizeBodrelColumns = c.setting;
    MainBodrelAutofitPending = c.pending;
    BodrelColumnWidths = {"200", "200", "200"};
    BgndDisplayTask(1);
    EXPECT_EQ(AutosizeBodrelColumns, c.after) << c.setting;
    EXPECT_FALSE(MainBodrelAutofitPending);
    // A fit is known by the stored width moving away from 200, whatever width it comes to.
    EXPECT_EQ(StrListGetItem(0, BodrelColumnWidths) != "200", c.fits) << c.setting;
  }
}

TEST_F(BgndFill, AnEmptyBodrelKeepsTheFitForItsFirstWines) {
  AutosizeBodrelColumns = "Y";
  MainBodrelAutofitPending = true;
  OpenInMemory({});
  BodrelColumnWidths = {"200", "200", "200"};
  BgndDisplayTask(1);
  // Fitting to a grid without wines would use up the request on the headings alone, so it stays
  // pending until there are rows.
  EXPECT_TRUE(MainBodrelAutofitPending);
  EXPECT_EQ(StrListGetItem(0, BodrelColumnWidths), "200");
  OpenInMemory({Wine(1)});
  BgndDisplayTask(1);
  EXPECT_FALSE(MainBodrelAutofitPending);
  EXPECT_NE(StrListGetItem(0, BodrelColumnWidths), "200");
}

// ---- Next and previous

TEST_F(GridTest, NextAndPreviousStepOverWinesWithoutStockAndStayAtTheEnds) {
  OpenInMemory({Wine(1, "A", TypeRed, 1), Wine(2, "A", TypeRed, 0), Wine(3, "A", TypeRed, 2)});
  TBodrel r = BlankBodrel;
  int index = 1;
  // Wine 2 has no stock and is passed over, so the step goes from 1 to 3.
  IOBodrelNextMatch(std::string(), r, index, BlankFilter);
  EXPECT_EQ(index, 3);
  // With no further match the index stays where it is, so pressing on at either end keeps the wine
  // shown.
  IOBodrelNextMatch(std::string(), r, index, BlankFilter);
  EXPECT_EQ(index, 3);
  IOBodrelPrevMatch(std::string(), r, index, BlankFilter);
  EXPECT_EQ(index, 1);
  IOBodrelPrevMatch(std::string(), r, index, BlankFilter);
  EXPECT_EQ(index, 1);
}

// ---- Column and sort commands

TEST_F(GridTest, ColumnCommandsKeepTheirLimits) {
  TWineGrid& grid = MainBodrelGrid();
  grid.SetColCount(20);
  Dialogs().Expect("Sorry, you cannot display any more columns", mrOk);
  // Twenty columns is the limit. A refused insert returns -1, as 0 would be a valid column.
  EXPECT_EQ(MainGridInsertColumn(3, &grid, ""), -1);
  EXPECT_EQ(grid.ColCount(), 20);
  grid.SetColCount(1);
  Dialogs().Expect("Sorry, you cannot delete any more columns", mrOk);
  // Deleting returns the number of columns removed, here 0, as the last column must stay.
  EXPECT_EQ(MainGridDeleteColumn(0, &grid), 0);
  EXPECT_EQ(grid.ColCount(), 1);
}

TEST_F(GridTest, InsertingAFieldAddsItsColumnOnceAndRemovingTakesEveryCopy) {
  TWineGrid& grid = MainBodrelGrid();
  GridSetRowText(&grid, 0, "");
  grid.SetColCount(3);
  GridSetRowText(&grid, 0, "Winery,Stock,Winery");
  // The width marks the second Winery column, so the insert can be seen to carry it from column 2
  // to column 3.
  grid.SetColWidth(2, 77);
  PagesSlots.FldSelectPickField = [](const std::string&, const std::string&, const std::string&) {
    return std::string("Label");
  };
  EXPECT_EQ(MainGridInsertColumn(1, &grid, ""), 1);
  EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"Winery", "Label", "Stock", "Winery"}));
  EXPECT_EQ(grid.ColWidth(3), 77);
  // Label is in the grid already, so picking it again is refused wherever the user clicked.
  Dialogs().Expect("Sorry, this field is already displayed as a column", mrOk);
  EXPECT_EQ(MainGridInsertColumn(0, &grid, ""), -1);
  // Column 3 is a Winery column and so is column 0. Both go, which is why the answer is 2.
  EXPECT_EQ(MainGridDeleteColumn(3, &grid), 2);
  EXPECT_EQ(RowTexts(grid, 0), (std::vector<std::string>{"Label", "Stock"}));
}

// The pop-up menu's column commands change the column list setting with
// the grid and fill the new column from the bodrel.
TEST_F(GridTest, MenuColumnCommandsKeepTheColumnListWithTheGrid) {
  OpenInMemory({Wine(1, "Shiraz"), Wine(2, "Merlot")});
  BodrelGridColumns = {"Winery", "Stock"};
  IOBodrelRefreshBodrelGrid();
  TWineGrid& grid = MainBodrelGrid();
  std::string picked = "Label";
  // The lambda reads the variable at the time of the call, so assigning to it later changes the
  // field the next command picks.
  PagesSlots.FldSelectPickField = [&](const std::string&, const std::string&, const std::string&) { return picked; };

  // The commands work on the column last pointed at, which the pop-up menu would have set.
  BodrelGridColumn = 1;
  DoMainMenuBodrelInsertColumnClick();
  EXPECT_EQ(BodrelGridColumns, (TStrList{"Winery", "Label", "Stock"}));
  EXPECT_EQ(BodrelGridColumn, 1);
  EXPECT_EQ(grid.Cell(1, 1), "Label 1");

  picked = "Variety";
  // Changing replaces the column in place: the list keeps its length and order, and the new column
  // is filled from the records.
  DoMainMenuBodrelChangeColumnClick();
  EXPECT_EQ(BodrelGridColumns, (TStrList{"Winery", "Variety", "Stock"}));
  EXPECT_EQ(grid.Cell(1, 2), "Merlot");

  BodrelGridColumn = 0;
  DoMainMenuBodrelDeleteColumnClick();
  EXPECT_EQ(BodrelGridColumns, (TStrList{"Variety", "Stock"}));
  EXPECT_EQ(grid.ColCount(), 2);

  DoMainMenuBodrelDefaultColumnsClick();
  // The expected list takes the path from the stored default text: split, names brought to their
  // usual form, empty entries dropped. The check therefore follows the default when it changes.
  TStrList defaults;
  StrCsvToList(FieldSetDefaultColumns, defaults);
  FieldNormaliseNames(defaults);
  std::erase(defaults, std::string());
  EXPECT_EQ(BodrelGridColumns, defaults);
  EXPECT_EQ(grid.Cell(4, 0), "Winery");
  EXPECT_EQ(grid.ColCount(), int(defaults.size()));
}

// Sorts three wines whose varieties B, A, C have stocks 2, 5, 1. Stock upwards gives C, B, A and
// stock downwards A, B, C, the reverse of the variety's own order, so a sort by the wrong field in
// the same direction shows up.
class SortCommands : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    OpenInMemory({Wine(1, "B", TypeRed, 2), Wine(2, "A", TypeRed, 5), Wine(3, "C", TypeRed, 1)});
    // No column counts as sorted before; otherwise the first click could be taken for a second one
    // and sort downwards.
    MainPreviousSortColumn = -1;
    MainBodrelEditState = 0;
    IOBodrelMapGridColumns(&MainBodrelGrid(), "Winery,Variety,Stock");
  }
  // Reads the order from the records and not from the grid, so a sort that rearranged just the
  // display would fail.
  static std::vector<std::string> Varieties() {
    std::vector<std::string> v;
    TBodrel r = BlankBodrel;
    for (int i = 1; i <= 3; ++i) {
      IOBodrelReadRecord(std::string(), r, i);
      v.push_back(r.Wine.Names.Variety);
    }
    return v;
  }
};

TEST_F(SortCommands, ThreeClicksOnAHeadingSortUpDownUp) {
  MainBodrelSortByGridColumn(1);
  EXPECT_EQ(Varieties(), (std::vector<std::string>{"A", "B", "C"}));
  // A click on the column sorted last turns the direction round; a third click turns it back.
  MainBodrelSortByGridColumn(1);
  EXPECT_EQ(Varieties(), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(MainSortDirection, "D");
  MainBodrelSortByGridColumn(1);
  EXPECT_EQ(Varieties(), (std::vector<std::string>{"A", "B", "C"}));
  // The sort leaves the page in edit state 3, which none of the clicks set by hand.
  EXPECT_EQ(MainBodrelEditState, 3);
}

// A double click on a heading sorts by its column, unless a sort or save
// holds the guard; one on a data row, or on a grid of one wine, sorts
// nothing.
TEST_F(SortCommands, ADoubleClickOnAHeadingSortsByItsColumnWhenTheSaveGuardIsFree) {
  BodrelGridColumns = {"Winery", "Variety", "Stock"};
  MainBodrelAutofitPending = false;
  BgndDisplayTask(1);
  // The arguments are column and row. Row 1 is a wine, so the click is logged but the order stays
  // B, A, C.
  DoMainxxxStringGridBodrelWinesDblClick(1, 1);
  EXPECT_EQ(Varieties(), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_TRUE(RunLogWrote("> Doubleclick"));
  DoMainxxxStringGridBodrelWinesDblClick(1, 0);
  EXPECT_EQ(Varieties(), (std::vector<std::string>{"A", "B", "C"}));
  // A new column starts upwards again: stocks 1, 2, 5 give C, B, A.
  DoMainxxxStringGridBodrelWinesDblClick(2, 0);
  EXPECT_EQ(Varieties(), (std::vector<std::string>{"C", "B", "A"})) << "by stock";

  MainSaveLock = 1;
  Dialogs().Expect("Cannot sort - Bodrel Sort or Save currently in progress", mrOk);
  DoMainxxxStringGridBodrelWinesDblClick(1, 0);
  EXPECT_EQ(Varieties(), (std::vector<std::string>{"C", "B", "A"}));
  // The refused sort must leave the guard as it found it, since it belongs to the sort or save
  // still running.
  EXPECT_EQ(MainSaveLock, 1);
  MainSaveLock = 0;

  OpenInMemory({Wine(1, "B")});
  MainBodrelEditState = 0;
  BgndDisplayTask(1);
  ASSERT_EQ(MainBodrelGrid().RowCount(), 2);
  MainPreviousSortColumn = -1;
  DoMainxxxStringGridBodrelWinesDblClick(1, 0);
  // One wine looks the same sorted or not, so the untouched column number is the proof that no
  // sort ran.
  EXPECT_EQ(MainPreviousSortColumn, -1);
}

TEST_F(SortCommands, TheSortMenuSortsByItsField) {
  // The menu follows the same rule as the headings: the first choice sorts the stock upwards, the
  // second downwards.
  DoMainTotalBottles1Click();
  EXPECT_EQ(Varieties(), (std::vector<std::string>{"C", "B", "A"}));
  DoMainTotalBottles1Click();
  EXPECT_EQ(Varieties(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SortCommands, APendingReSortWaitsForTheSaveGuard) {
  MainResortPending = true;
  // The entries are a blank first one, the field and the direction, the same shape as the stored
  // sorts ",Stock,Down".
  SortByList = {"", "Variety", "Down"};
  MainSaveLock = 1;
  MainBodrelSortIfPending();
  EXPECT_TRUE(RunLogWrote("Main Sort blocked"));
  // The blocked sort keeps its flag, so the next call after the guard is free carries it out.
  EXPECT_TRUE(MainResortPending);
  MainSaveLock = 0;
  MainBodrelSortIfPending();
  EXPECT_FALSE(MainResortPending);
  EXPECT_EQ(Varieties(), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(SortCommands, TheReSortMenuOffersTheStoredSorts) {
  TMainControlStates applied;
  // The view is replaced by one that keeps the last control states it is given, so the menu can be
  // checked without a window.
  MainView.Exists = [] { return true; };
  MainView.ApplyControls = [&](const TMainControlStates& s) { applied = s; };
  // With nothing stored, the first item offers the sort by multiple fields and the second is
  // hidden.
  ReSortList.clear();
  MainReSortMenuUpdate();
  EXPECT_EQ(*applied["ReSortMenu1"].Caption, "Sort Bodrel by Multiple Fields..");
  EXPECT_TRUE(*applied["ReSortMenu1"].Visible);
  EXPECT_FALSE(*applied["ReSortMenu2"].Visible);
  // Three stored sorts fill items 1 to 3 and leave the fourth hidden.
  ReSortList = {",Stock,Down", ",Winery,Up", ",Vintage,Down"};
  MainReSortMenuUpdate();
  EXPECT_EQ(*applied["ReSortMenu1"].Caption, "Stock (Down)");
  EXPECT_TRUE(*applied["ReSortMenu3"].Visible);
  EXPECT_FALSE(*applied["ReSortMenu4"].Visible);
  DoMainReSortClick(0);
  EXPECT_EQ(Varieties(), (std::vector<std::string>{"A", "B", "C"}));  // stock 5, 2, 1
  DoMainClearReSortBodrelList1Click();
  EXPECT_TRUE(ReSortList.empty());
  EXPECT_EQ(ReSortAddToList, "Y");
  EXPECT_FALSE(*applied["ReSortMenu2"].Visible);
  MainView = TMainView{};
}

TEST_F(GridTest, MenuItemIndexIgnoresAmpersandsAndTakesTheLast) {
  // Without the ampersands the first two captions are both "Sort"; the later one, index 1, is the
  // answer.
  EXPECT_EQ(MainMenuItemIndex({"&Sort", "S&ort", "Other"}, "Sort"), 1);
  EXPECT_EQ(MainMenuItemIndex({"A"}, "B"), -1);
}

}  // namespace
}  // namespace drovel::test

namespace drovel::test {
namespace {

TEST_F(GridTest, RowsAddedOneByOneFollowTheLastRowWithTheirGroupHeadings) {
  OpenInMemory({Wine(1)});
  TWineGrid& grid = MainBodrelGrid();
  IOBodrelMapGridColumns(&grid, "Winery,Variety");
  IOBodrelGridHeadings(&grid, "Winery,Variety");
  GridGroupField = 6;
  GridLastGroupText.clear();
  // The numbers 7 to 9 exceed the one wine in the open bodrel, so the row lookup must take them
  // from the records handed in, not from their order.
  TBodrel a = Wine(7, "Merlot"), b = Wine(8, "Merlot"), c = Wine(9, "Shiraz");
  for (TBodrel* r : {&a, &b, &c}) IOBodrelGridAddRowGrouped(*r, &grid, 0);
  // The blank row the headings leave is taken by the first row added.
  EXPECT_EQ(grid.Cell(1, 1), "Merlot");
  EXPECT_EQ(grid.Cell(0, 2), "Winery 7");
  EXPECT_EQ(grid.Cell(1, 4), "Shiraz");
  // The column headings, two group rows and three wines. The second Merlot gets no heading of its
  // own.
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(BodrelGridRowRecord(2), 7);
  EXPECT_EQ(BodrelGridRowRecord(4), 0);
  EXPECT_EQ(BodrelGridRowRecord(5), 9);
}

TEST_F(GridTest, ASearchHitOfATagOrBarcodeShowsItsWine) {
  TBodrel tagged = Wine(2);
  tagged.Data.Tags = "1234";
  tagged.Data.Qty = 1;
  OpenInMemory({Wine(1), tagged, Wine(3)});
  TWineGrid& grid = MainBodrelGrid();
  std::vector<std::string> shown;
  PagesSlots.BgndShowBodrelRow = [&](int row, const std::string& hit) {
    shown.push_back(std::to_string(row) + ":" + hit);
  };
  BodrelGridColumns = {"Winery"};
  // The spaces around the number are dropped before the search, as the hit is reported as "1234".
  MainView.ControlText = [](const std::string&) { return std::string(" 1234 "); };
  BgndBodrelSearch();
  EXPECT_EQ(grid.Cell(0, 1), "Winery 2");
  // Row 1 is the place of the hit in the grid, not in the bodrel, where the wine is the second.
  EXPECT_EQ(shown, (std::vector<std::string>{"1:1234"}));
  EXPECT_EQ(MainStatusLine, "1 matching wines");
  shown.clear();
  EXPECT_EQ(IOBodrelSearchBodrelAndDisplay("1234", 0, &grid), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"1:1234"}));
  // A word is no barcode: nothing is shown.
  shown.clear();
  MainView.ControlText = [](const std::string&) { return std::string("Winery"); };
  BgndBodrelSearch();
  EXPECT_TRUE(shown.empty());
  MainView = TMainView{};
  PagesSlots.BgndShowBodrelRow = nullptr;
}

TEST_F(GridTest, FindInRecordCountsWholeOrPartialFields) {
  TListRecord r;
  r.SetWinery("Tag 55");
  r.SetBarcode("5512");
  r.SetLabel("55");
  std::string field;
  // With partial matches off the whole field has to equal the text, which holds for the label
  // alone.
  SelectPartiallyEnteredTags = "N";
  EXPECT_EQ(BgndFindInRecord("55", r, field), 1);
  EXPECT_EQ(field, "55");
  SelectPartiallyEnteredTags = "Y";
  // Now "55" is found inside the winery, the barcode and the label. With several hits no single
  // field can be named, so the text comes back empty.
  EXPECT_EQ(BgndFindInRecord("55", r, field), 3);
  EXPECT_EQ(field, "");
  // A single partial hit returns the whole content of the field, "5512", not the part searched
  // for.
  EXPECT_EQ(BgndFindInRecord("551", r, field), 1);
  EXPECT_EQ(field, "5512");
}

TEST_F(GridTest, TheAlternateBodrelAddsItsPassingWinesAsGuideRows) {
  OpenInMemory({Wine(1), Wine(2), Wine(3)});
  // An empty name makes the open bodrel serve as the alternate one.
  AlternateBodrel.clear();
  AlternateBodrelColor = 0x123456;
  TWineGrid& grid = MainAddWineGrid();
  IOBodrelMapGridColumns(&grid, "Winery");
  IOBodrelGridHeadings(&grid, "Winery");
  RulesSlots.ListFilterAccepts = [](const TWineFilter&, const TBodrel& r) { return r.Wine.Names.Winery != "Winery 2"; };
  // The second argument limits the rows added. Wines 1 and 3 pass the filter, but one row is
  // allowed.
  EXPECT_EQ(IOBodrelDisplayAlternateWines(BlankFilter, 1, &grid), 1);
  EXPECT_EQ(grid.Cell(0, 1), "Winery 1");
  EXPECT_EQ(grid.CellColor(0, 1), 0x123456);
  grid.SetRowCount(2);
  // The row of Winery 1 stays, so the two wines found now follow it in rows 2 and 3.
  EXPECT_EQ(IOBodrelDisplayAlternateWines(BlankFilter, 10, &grid), 2);
  EXPECT_EQ(grid.Cell(0, 3), "Winery 3");
  AlternateBodrel = "/elsewhere/Other.bxt";  // no such file
  EXPECT_EQ(IOBodrelDisplayAlternateWines(BlankFilter, 10, &grid), 0);
}

TEST_F(GridTest, AnotherFileAsAlternateBodrelIsReadOnceWithoutClosingTheOpenOne) {
  OpenInMemory({Wine(1)});
  const std::string other = TestRoot() + "/Other.bxt";
  // The number of dialogs so far is kept, to show at the end that unreadable files brought up no
  // message.
  const size_t dialogs = Dialogs().Shown.size();
  BodrelTest::WriteBodrelFile(other, IOBodrelHeaderLine("", ""),
                              {BodrelTest::StoredLine(Wine(7)), BodrelTest::StoredLine(Wine(8, "Merlot"))});
  AlternateBodrel = other;
  AlternateBodrelColor = 0x123456;
  TWineGrid& grid = MainAddWineGrid();
  IOBodrelMapGridColumns(&grid, "Winery,Variety");
  IOBodrelGridHeadings(&grid, "Winery,Variety");
  TBodrel last = BlankBodrel;
  // The optional last argument receives the last wine added, here the second of the file.
  EXPECT_EQ(IOBodrelDisplayAlternateWines(BlankFilter, 10, &grid, &last), 2);
  EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"Winery 7", "Shiraz"}));
  EXPECT_EQ(RowTexts(grid, 2), (std::vector<std::string>{"Winery 8", "Merlot"}));
  EXPECT_EQ(grid.CellColor(0, 2), 0x123456);
  EXPECT_EQ(last.Wine.Names.Winery, "Winery 8");
  EXPECT_EQ(OpenBodrelFile, TestRoot() + "/Grid.bxt");
  // The header line and one wine: the lines of the open bodrel were not replaced by those of the
  // other file.
  EXPECT_EQ(BodrelLines.size(), 2u);

  // Damaged or emptied: no rows, a line in the run log, no message.
  for (const char* bytes : {"\x01\x02garbage", "", "DrovelBodrel,2019,1,,\r\n\"open quote"}) {
    WriteFile(other, bytes);
    // Takes the grid back to its heading and one row before each damaged file.
    grid.SetRowCount(2);
    EXPECT_EQ(IOBodrelDisplayAlternateWines(BlankFilter, 10, &grid), 0) << bytes;
  }
  EXPECT_TRUE(RunLogWrote("Bodrel copy: " + other));
  EXPECT_EQ(Dialogs().Shown.size(), dialogs);
}

}  // namespace
}  // namespace drovel::test
namespace drovel::test {
namespace {

// A guide wine keeps the guide's rating beside its merit; stored, the
// rating is gone. Its merit cell must not change between the fill that
// sees the unsaved change and the row refresh that reads it back.
TEST_F(BgndFill, AStoredWinesMeritCellIsTheSameBeforeAndAfterARowRefresh) {
  BodrelGridColumns = {"Winery", "Merit", "Stock"};
  OpenInMemory({Wine(1, "Shiraz", TypeRed, 3)});
  TBodrel fromGuide = Wine(1, "Shiraz", TypeRed, 3);
  // The merit and the guide's rating differ by one point, so a cell that took the rating for the
  // merit would show 95.
  fromGuide.Wine.Merit = 94;
  fromGuide.Wine.RefRating = 95;
  IOBodrelWriteRecord(std::string(), fromGuide, 1, false);
  BgndDisplayTask(1);
  EXPECT_EQ(MainBodrelGrid().Cell(1, 1), "94");
  IOBodrelRefreshBodrelGrid();
  EXPECT_EQ(MainBodrelGrid().Cell(1, 1), "94");
  TBodrel read = BlankBodrel;
  // The write above is held back until it is flushed. The read that follows must see the record as
  // stored, and its merit must still come to 94 points.
  IOBodrelFlushPendingRecord();
  IOBodrelReadRecord(std::string(), read, 1);
  EXPECT_EQ(MeritToPoints(read.Wine.Merit, read.Wine.RefRating), 94);
}

// After a change only the rows of the changed wine are written again; the
// rest of the grid stays as it is.
TEST_F(BgndFill, AChangedWinesRowsAreRewrittenAlone) {
  BodrelGridColumns = {"Winery", "Stock"};
  OpenInMemory({Wine(1, "Shiraz", TypeRed, 3), Wine(2, "Shiraz", TypeRed, 4), Wine(3, "Merlot", TypeRed, 5)});
  BgndDisplayTask(1);
  TWineGrid& grid = MainBodrelGrid();
  ASSERT_EQ(grid.Cell(1, 2), "4");
  // A mark in another wine's row: a refill of the whole grid would write the winery's name over
  // it.
  grid.SetCell(0, 3, "untouched");
  TBodrel changed = Wine(2, "Shiraz", TypeRed, 1);
  IOBodrelWriteRecord(std::string(), changed, 2, false);
  IOBodrelRefreshRecordRows(2);
  EXPECT_EQ(grid.Cell(1, 2), "1");
  EXPECT_EQ(grid.Cell(0, 3), "untouched");

  // A row rewritten from the record shows no value as the filled rows do.
  BodrelGridColumns = {"Winery", "Stock", "Value"};
  TBodrel unpriced = Wine(1, "Shiraz", TypeRed, 3);
  // A value of 0 has to show as an empty cell, not as "0", in a filled row and in a rewritten one
  // alike.
  unpriced.Wine.Value = 0;
  IOBodrelWriteRecord(std::string(), unpriced, 1, false);
  IOBodrelFlushPendingRecord();
  BgndDisplayTask(1);
  const std::string filled = grid.Cell(2, 1);
  // Written again without a flush, so the refresh below works while the change is still held back;
  // the fill before it ran after a flush.
  IOBodrelWriteRecord(std::string(), unpriced, 1, false);
  IOBodrelRefreshRecordRows(1);
  EXPECT_EQ(grid.Cell(2, 1), filled);
  EXPECT_EQ(filled, "");

  // A wine no row shows yet brings the whole grid back.
  grid.SetRowCount(2);
  IOBodrelRefreshRecordRows(3);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(0, 3), "Winery 3");
}

}  // namespace
}  // namespace drovel::test
