// The shopping list through the real widgets: wines added from the Bodrel
// grid's selection and from the Add Wine grid, the list viewed on the
// Bodrel page, added to and cleared there, and the bodrel shown again.
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include "MainRoadFixture.h"

#include "mainwindow/MainEvents.h"
#include "mainwindow/ui/WineGridView.h"

namespace drovel::test {
namespace {

class ShoppingListRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    StartAsRunning();
    const std::string cellar = TestRoot() + "/Shop.bxt";
    const int stocks[] = {12, 6, 3};
    TStrList lines;
    for (size_t i = 0; i < 3; ++i) {
      const guidegen::TMadeWine& made = Guide.Wines[2 + 5 * i];
      TBodrel r = BlankBodrel;
      r.RecordID = int16_t(i + 1);
      r.Wine.Names = {made.Winery, made.Label, made.Variety, "USA Napa"};
      if (i == 1) r.Wine.Names.Winery = "Ch\xe2teau \xc9t\xe9";
      for (std::string* name : {&r.Wine.Names.Winery, &r.Wine.Names.Label}) *name = StrEncodeLine(*name);
      r.Wine.Vintage = r.Wine.GuideVintage = IOBodrelYearToByte(2012 + int(i));
      r.Wine.TypeBits = TypeRed;
      r.Data.Qty = int16_t(stocks[i]);
      r.Data.CountryCode = "USA";
      lines.push_back(BodrelTest::StoredLine(r));
      Wineries.push_back(StrDecodeLine(r.Wine.Names.Winery));
    }
    BodrelTest::WriteBodrelFile(cellar, IOBodrelHeaderLine("", ""), lines);
    OpenOnBodrelPage(cellar);
  }

  void Trigger(QMenu* menu, const char* item) {
    QAction* a = menu->findChild<QAction*>(item);
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(a->isEnabled()) << item;
    a->trigger();
    RunTicks();
  }
  void TriggerMain(const char* item) {
    QAction* a = Form->findChild<QAction*>(item);
    ASSERT_NE(a, nullptr) << item;
    a->trigger();
    RunTicks();
  }
  void ClickRow(TWineGridView* g, int row, Qt::KeyboardModifiers keys = {}) {
    ASSERT_GT(row, 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, keys, g->visualRect(g->model()->index(row - 1, 4)).center());
    RunTicks();
  }
  // Winery and stock of every wine the Bodrel grid lists, in its order.
  static std::vector<std::pair<std::string, std::string>> Listed() {
    TWineGrid& grid = MainBodrelGrid();
    const int w = GridColumnOfHeading(&grid, 0, "Winery"), s = GridColumnOfHeading(&grid, 0, "Stock");
    std::vector<std::pair<std::string, std::string>> wines;
    for (int r = 1; w >= 0 && s >= 0 && r < grid.RowCount(); ++r) {
      if (!grid.Cell(w, r).empty()) wines.emplace_back(grid.Cell(w, r), grid.Cell(s, r));
    }
    std::sort(wines.begin(), wines.end());
    return wines;
  }
  int BodrelRowOf(size_t wine) {
    TWineGrid& grid = MainBodrelGrid();
    const int w = GridColumnOfHeading(&grid, 0, "Winery");
    for (int r = 1; w >= 0 && r < grid.RowCount(); ++r)
      if (grid.Cell(w, r) == Wineries[wine]) return r;
    return 0;
  }

  static std::string ListFile() { return BodrelsFolder + ClipboardFileName; }
  std::vector<std::string> Wineries;
};

TEST_F(ShoppingListRoad, AddedFromBothGridsViewedAndCleared) {
  const auto bodrelListed = Listed();
  ASSERT_EQ(bodrelListed.size(), 3u);

  // The Bodrel grid's pop-up menu adds the selected rows; a wine added
  // again gets the bottles of both.
  ClickRow(Form->StringGridBodrelWines, BodrelRowOf(0));
  ClickRow(Form->StringGridBodrelWines, BodrelRowOf(1), Qt::ControlModifier);
  ASSERT_EQ(MainMultiSelect.Count(), 2);
  Trigger(Form->MainPopupBodrelMenu, "AddtoWineClipboard1");
  EXPECT_FALSE(ClipboardMode);
  EXPECT_TRUE(FileExists(ListFile()));
  ClickRow(Form->StringGridBodrelWines, BodrelRowOf(0));
  Trigger(Form->MainPopupBodrelMenu, "AddtoWineClipboard1");
  EXPECT_EQ(Listed(), bodrelListed) << "the Bodrel grid still lists the bodrel";

  // The Add Wine grid's pop-up menu adds the wine shown on that page.
  const guidegen::TMadeWine& guideWine = Guide.Wines[40];
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  RunTicks();
  BgndDisplaySearch(guideWine.Winery);
  RunTicks();
  const int addRow = RowOf(MainAddWineGrid(), guideWine.Winery, guideWine.Label);
  ASSERT_GT(addRow, 0);
  ClickRow(Form->StringGridAddWineWines, addRow);
  ASSERT_EQ(StrDecodeLine(MainAddWineRecord.Wine.Names.Winery), guideWine.Winery);
  Trigger(Form->MainPopupAddwineMenu, "AddtoWineClipboard2");
  EXPECT_FALSE(ClipboardMode);

  // "View, Wine Clipboard" lists the shopping list on the Bodrel page.
  QTabWidget* pages = Form->TabSheetBodrel->parentWidget() ? qobject_cast<QTabWidget*>(
                                                                  Form->TabSheetBodrel->parentWidget()->parentWidget())
                                                            : nullptr;
  ASSERT_NE(pages, nullptr);
  const auto tab = [&] { return FromQString(pages->tabText(pages->indexOf(Form->TabSheetBodrel))); };
  EXPECT_EQ(tab(), "Shop");
  TriggerMain("WineClipboard1");
  EXPECT_TRUE(ClipboardMode);
  EXPECT_EQ(MainPageNumber, 1);
  EXPECT_EQ(tab(), "Wine Clipboard") << "the tab says what is shown";
  const auto list = Listed();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(std::count(list.begin(), list.end(), std::pair{Wineries[0], std::string("24")}), 1);
  EXPECT_EQ(std::count(list.begin(), list.end(), std::pair{Wineries[1], std::string("6")}), 1);
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const auto& w) { return w.first == guideWine.Winery; }), 1);
  Shot(Form.get(), "shopping-list");

  // The grid's rows are the list's own now: adding them is refused, and
  // the view stays.
  ClickRow(Form->StringGridBodrelWines, 1);
  Dialogs().Expect("You are viewing the Wine Clipboard", mrOk);
  Trigger(Form->MainPopupBodrelMenu, "AddtoWineClipboard1");
  EXPECT_TRUE(ClipboardMode);
  EXPECT_EQ(Listed(), list);

  // Cleared while viewed: the view stays, empty; the file goes when the
  // bodrel is shown again.
  Trigger(Form->MainPopupBodrelMenu, "ClearWineClipboard1");
  EXPECT_TRUE(ClipboardMode);
  EXPECT_TRUE(Listed().empty());
  TriggerMain("Bodrel1");
  EXPECT_FALSE(ClipboardMode);
  EXPECT_EQ(tab(), "Shop");
  EXPECT_FALSE(FileExists(ListFile()));
  EXPECT_EQ(Listed(), bodrelListed);
  // The bodrel itself kept its wines and bottles.
  TBodrel work;
  EXPECT_EQ(IOBodrelRecordCount(std::string(), work), 3);
  EXPECT_FALSE(BodrelChanged);
}

TEST_F(ShoppingListRoad, TheAddWineGridsMenuViewsAndClearsTheList) {
  // Nothing selected: nothing added.
  MainMultiSelect.Clear();
  Trigger(Form->MainPopupBodrelMenu, "AddtoWineClipboard1");
  EXPECT_TRUE(ClipboardLines.empty());
  EXPECT_FALSE(FileExists(ListFile()));

  ClickRow(Form->StringGridBodrelWines, BodrelRowOf(2));
  Trigger(Form->MainPopupBodrelMenu, "AddtoWineClipboard1");
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  RunTicks();
  Trigger(Form->MainPopupAddwineMenu, "ViewWineClipboard2");
  EXPECT_TRUE(ClipboardMode);
  EXPECT_EQ(MainPageNumber, 1);
  EXPECT_EQ(Listed(), (std::vector<std::pair<std::string, std::string>>{{Wineries[2], "3"}}));

  // An Add Wine page without a wine adds nothing, and says so.
  MainAddWineRecord = BlankBodrel;
  Dialogs().Expect("Please choose a wine", mrOk);
  Trigger(Form->MainPopupAddwineMenu, "AddtoWineClipboard2");
  EXPECT_TRUE(ClipboardMode);
  EXPECT_EQ(Listed().size(), 1u);

  Trigger(Form->MainPopupAddwineMenu, "ClearWineClipboard2");
  EXPECT_TRUE(ClipboardMode);
  EXPECT_TRUE(Listed().empty());
  TriggerMain("Bodrel1");
  EXPECT_FALSE(FileExists(ListFile()));
  EXPECT_EQ(Listed().size(), 3u);
}

// The shown bodrel wine's edit is stored in the bodrel, not lost with the
// page nor written to the shopping list.
TEST_F(ShoppingListRoad, AnEditOfTheShownWineIsStoredBeforeTheListIsShown) {
  ClickRow(Form->StringGridBodrelWines, BodrelRowOf(2));
  auto* location = Form->ControlAs<QComboBox>("sBodrelOption0");
  ASSERT_NE(location, nullptr);
  location->setFocus();
  location->setEditText("Shelf 9");
  RunTicks();
  ASSERT_EQ(MainBodrelEditState, 2);
  TriggerMain("WineClipboard1");
  EXPECT_TRUE(ClipboardMode);
  EXPECT_TRUE(Listed().empty());
  TriggerMain("Bodrel1");
  TBodrel stored = BlankBodrel;
  IOBodrelReadRecord(std::string(), stored, 3);
  EXPECT_EQ(StrDecodeLine(stored.Data.UserFields[0]), "Shelf 9");
  EXPECT_FALSE(FileExists(ListFile()));
}

}  // namespace
}  // namespace drovel::test
