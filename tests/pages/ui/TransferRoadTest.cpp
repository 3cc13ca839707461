// Records leaving the bodrel through the real widgets: a row of the Bodrel
// grid picked by mouse and deleted from the grid's pop-up menu, and one
// bottle of a picked row moved to another bodrel.
#include <QMenu>
#include <QTest>

#include "MainRoadFixture.h"

#include "mainwindow/MainEvents.h"
#include "mainwindow/ui/WineGridView.h"

namespace drovel::test {
namespace {

// Writes a source bodrel of four wines and an empty target, opens the source and drives its grid
// with mouse clicks and menu actions. Wines keeps the records as first written, so a test names a
// wine by its index there and RowOf turns that into a grid row, which is 0 once the wine is gone.
// MainFileDialogHook stands in for the file dialog and answers with the target's path. Counting
// and reading work on whichever bodrel is open, so a test closes the source and opens the target
// before it checks what arrived.
class TransferRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    StartAsRunning();
    Cellar = TestRoot() + "/Cave.bxt";
    Archive = TestRoot() + "/Archive.bxt";
    // Four different stocks let a changed quantity tell which wine a command hit; the 0 gives a
    // wine without bottles, which the grid must still list.
    const int stocks[] = {12, 6, 3, 0};
    TStrList lines;
    for (size_t i = 0; i < 4; ++i) {
      const TBodrel r = MadeRecord(i, stocks[i]);
      Wines.push_back(r);
      lines.push_back(BodrelTest::StoredLine(r));
    }
    BodrelTest::WriteBodrelFile(Cellar, IOBodrelHeaderLine("", ""), lines);
    BodrelTest::WriteBodrelFile(Archive, IOBodrelHeaderLine("", ""), {});
    OpenOnBodrelPage(Cellar);
  }
  void TearDown() override {
    // The hook outlives the test body while its lambdas capture locals and the fixture by
    // reference. Clearing it here also covers a test that an ASSERT ended early.
    MainFileDialogHook = nullptr;
    MainRoad::TearDown();
  }

  int RowOf(size_t wine) {
    // Names lie in the record in their encoded form, while the grid is searched by decoded text.
    const TWineStrings& n = Wines[wine].Wine.Names;
    return MainRoad::RowOf(MainBodrelGrid(), StrDecodeLine(n.Winery), StrDecodeLine(n.Label));
  }
  void ClickWine(size_t wine) {
    const int row = RowOf(wine);
    ASSERT_GT(row, 0) << "wine " << wine << " is listed";
    TWineGridView* g = Form->StringGridBodrelWines;
    // RowOf counts from 1 and the model from 0, hence row - 1. The rectangle is in viewport
    // coordinates, so the click goes to the viewport and not to the grid itself.
    const QRect cell = g->visualRect(g->model()->index(row - 1, 4));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    RunTicks();
  }
  // The user right-clicks the wine's row and picks a command of the pop-up.
  void PopupOn(size_t wine, const char* action) {
    const int row = RowOf(wine);
    ASSERT_GT(row, 0) << "wine " << wine << " is listed";
    TWineGridView* g = Form->StringGridBodrelWines;
    const QPoint at = g->visualRect(g->model()->index(row - 1, 4)).center();
    QTest::mousePress(g->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(g->viewport(), Qt::RightButton, {}, at);
    // Mouse events sent to a widget by QTest bring no context menu event with them, so the signal
    // is emitted by hand at the point pressed.
    emit g->customContextMenuRequested(at);
    QApplication::processEvents();
    // An open pop-up grabs mouse and keyboard, so it is closed before the command is triggered
    // through its action.
    Form->MainPopupBodrelMenu->hide();
    Choose(action);
  }
  void Choose(const char* action) {
    QAction* a = Form->findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    // Triggering a disabled action does nothing, so the state is checked first. A failed ASSERT
    // leaves only this helper; the calling test runs on.
    ASSERT_TRUE(a->isEnabled()) << action;
    a->trigger();
    RunTicks();
  }
  int Count() {
    TBodrel work;
    return IOBodrelRecordCount(std::string(), work);
  }
  std::string PageWinery() { return FromQString(Form->sFieldBodrelWinery->currentText()); }

  std::string Cellar, Archive;
  std::vector<TBodrel> Wines;
};

TEST_F(TransferRoad, DeletingThePickedRowRemovesThatWineAndShowsTheNext) {
  ClickWine(1);
  // Taken before the deletion, because RowOf gives 0 for the wine afterwards.
  const int row = RowOf(1);
  ASSERT_EQ(PageWinery(), StrDecodeLine(Wines[1].Wine.Names.Winery));
  Dialogs().Expect("CAUTION: Deleted records and their history cannot be recovered!", mrOk);
  Choose("MenuBodrelDeleteRecord");
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(RowOf(1), 0) << "the wine has left the grid";
  // The rows below move up by one, so the old row number now belongs to the following wine. This
  // needs the deleted wine not to be the last in the grid.
  EXPECT_EQ(PageWinery(), FromQString(Form->StringGridBodrelWines->model()->index(row - 1, 4).data().toString()))
      << "the page shows the wine now in its row";
  for (size_t other : {0, 2, 3}) EXPECT_GT(RowOf(other), 0) << other;
}

TEST_F(TransferRoad, OneBottleMovesToTheChosenBodrel) {
  TStrList titles;
  // Collecting the titles proves two things at once: which dialog was asked for, and that it was
  // asked for once.
  MainFileDialogHook = [&](const TMainFileDialog& dialog) {
    titles.push_back(dialog.Title);
    return TMainFileChoice(Archive);
  };
  ClickWine(0);
  Choose("Transfer1bottleto1");
  EXPECT_EQ(titles, TStrList{"Transfer Wine To Bodrel"});
  ASSERT_TRUE(IOBodrelSameFile(OpenBodrelFile, Cellar));
  // 12 bottles less the one sent.
  EXPECT_EQ(BodrelGridStock(Guide.Wines[1]), "11");

  MainCloseBodrel();
  MainOpenBodrelByName(Archive);
  ASSERT_EQ(Count(), 1);
  TBodrel moved = BlankBodrel;
  IOBodrelReadRecord(std::string(), moved, 1);
  EXPECT_EQ(moved.Wine.Names.Winery, Wines[0].Wine.Names.Winery);
  EXPECT_EQ(moved.Data.Qty, 1);
}

// The pop-up's commands act on the row right-clicked, not on a row the
// grid had current before.
TEST_F(TransferRoad, APopupCommandActsOnTheRowRightClicked) {
  struct TCase {
    const char* Action;
    int CellarStock;  // the right-clicked wine's stock after; -1: gone
  };
  // The right-clicked wine starts with 3 bottles: sending one leaves 2, transferring the record
  // leaves it listed with 0, copying leaves 3, and moving takes the record out.
  for (const TCase& c : {TCase{"Transfer1bottleto1", 2}, TCase{"TransferThisRecordtoBodrel1", 0},
                         TCase{"MenuCopyRecordtoBodrel", 3}, TCase{"MoveThisRecordtoBodrel1", -1}}) {
    SCOPED_TRACE(c.Action);
    // Each round changes both files, so the bodrel is closed and both are written anew before the
    // next command.
    MainCloseBodrel();
    TStrList lines;
    for (const TBodrel& r : Wines) lines.push_back(BodrelTest::StoredLine(r));
    BodrelTest::WriteBodrelFile(Cellar, IOBodrelHeaderLine("", ""), lines);
    BodrelTest::WriteBodrelFile(Archive, IOBodrelHeaderLine("", ""), {});
    OpenOnBodrelPage(Cellar);
    MainFileDialogHook = [&](const TMainFileDialog&) { return TMainFileChoice(Archive); };
    Dialogs().Allow("copied to");
    ClickWine(0);
    // Wine 0 is made the current row, so a command that used the current row and not the clicked
    // one would change its stock of 12 or remove it.
    MainBodrelGrid().SelectRow(RowOf(0));
    PopupOn(2, c.Action);
    ASSERT_TRUE(IOBodrelSameFile(OpenBodrelFile, Cellar));
    TBodrel first = BlankBodrel, third = BlankBodrel;
    bool firstFound = false, thirdFound = false;
    // Records are found by name, since a removal can shift the numbers. The flags tell a missing
    // record from one whose stock is 0.
    for (int n = 1; n <= Count(); ++n) {
      TBodrel r = BlankBodrel;
      IOBodrelReadRecord(std::string(), r, n);
      if (IOBodrelWineName(r) == IOBodrelWineName(Wines[0])) {
        first = r;
        firstFound = true;
      }
      if (IOBodrelWineName(r) == IOBodrelWineName(Wines[2])) {
        third = r;
        thirdFound = true;
      }
    }
    ASSERT_TRUE(firstFound) << "the wine clicked before stays";
    EXPECT_EQ(first.Data.Qty, 12);
    EXPECT_EQ(thirdFound, c.CellarStock >= 0);
    if (thirdFound) {
      EXPECT_EQ(third.Data.Qty, c.CellarStock);
    }

    MainCloseBodrel();
    MainOpenBodrelByName(Archive);
    ASSERT_EQ(Count(), 1);
    TBodrel sent = BlankBodrel;
    IOBodrelReadRecord(std::string(), sent, 1);
    EXPECT_EQ(IOBodrelWineName(sent), IOBodrelWineName(Wines[2]));
    MainFileDialogHook = nullptr;
  }
}

}  // namespace
}  // namespace drovel::test
