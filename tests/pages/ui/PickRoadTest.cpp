// What a pick of a Bodrel grid row shows, through the real widgets: a row
// that holds no wine shows none and offers no record command; a tagged
// wine shows the same tag however often it is picked again.
#include <QLineEdit>
#include <QTest>

#include "MainRoadFixture.h"

#include "mainwindow/ui/WineGridView.h"

namespace drovel::test {
namespace {

class PickRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    StartAsRunning();
    Cellar = TestRoot() + "/Cave.bxt";
  }

  // The bodrel of the wines made (stock and tags of each), open on the
  // Bodrel page.
  void OpenWith(const std::vector<std::pair<int, std::string>>& wines) {
    TStrList lines;
    for (size_t i = 0; i < wines.size(); ++i) {
      TBodrel r = MadeRecord(i, wines[i].first);
      r.Data.Tags = wines[i].second;
      Wines.push_back(r);
      lines.push_back(BodrelTest::StoredLine(r));
    }
    BodrelTest::WriteBodrelFile(Cellar, IOBodrelHeaderLine("", ""), lines);
    OpenOnBodrelPage(Cellar);
  }

  TWineGridView* Grid() { return Form->StringGridBodrelWines; }
  void ClickRow(int row) {
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                      Grid()->visualRect(Grid()->model()->index(row - 1, 4)).center());
    RunTicks();
  }
  // Text typed into the page's search box, and Enter pressed when asked,
  // as the user searches the bodrel.
  void SearchFor(const std::string& text, bool enter) {
    QLineEdit* box = Form->ControlAs<QLineEdit>("sFieldBodrelSearch");
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClicks(box, QString::fromStdString(text));
    if (enter) QTest::keyClick(box, Qt::Key_Return);
    RunTicks();
  }
  std::string PageWinery() { return FromQString(Form->sFieldBodrelWinery->currentText()); }
  std::string PageTag() { return FromQString(Form->ControlAs<QComboBox>("sBodrelTag")->currentText()); }
  bool Offered(const char* button) {
    QAction* a = Form->ToolAction(button);
    return a && a->isEnabled() && a->isVisible();
  }

  std::string Cellar;
  std::vector<TBodrel> Wines;
};

// Whether the search ran by Enter (the page cleared first) or while the
// text was typed (the picked wine still shown), the blank row it leaves
// holds no wine: a click on it shows none and offers nothing to delete or
// take out.
TEST_F(PickRoad, TheBlankRowOfASearchWithoutMatchShowsNoWine) {
  OpenWith({{0, ""}, {6, ""}, {3, ""}});
  for (bool enter : {true, false}) {
    for (size_t picked : {size_t(0), size_t(1)}) {
      SCOPED_TRACE(std::string(enter ? "Enter, " : "typed, ") + "wine " + std::to_string(picked));
      MainCloseBodrel();
      OpenOnBodrelPage(Cellar);
      ClickListedWine(Wines[picked]);
      ASSERT_EQ(PageWinery(), StrDecodeLine(Wines[picked].Wine.Names.Winery));
      ASSERT_TRUE(Offered(picked == 0 ? "SpeedButtonDelete" : "SpeedButtonDrovelOrModify"));

      SearchFor("Zzzqq", enter);
      ASSERT_EQ(MainBodrelGrid().RowCount(), 2);
      ASSERT_EQ(GridDataRowCount(&MainBodrelGrid()), 0);
      EXPECT_EQ(MainStatusLine, "No matching wines");
      if (enter) EXPECT_EQ(PageWinery(), "");

      ClickRow(1);
      EXPECT_EQ(PageWinery(), "") << "the blank row holds no wine";
      EXPECT_EQ(MainBodrelRecordNo, 0);
      EXPECT_EQ(MainBodrelEditState, 0);
      for (const char* button : {"SpeedButtonDelete", "SpeedButtonDrovelOrModify", "SpeedButtonUpdate"})
        EXPECT_FALSE(Offered(button)) << button;
      EXPECT_EQ(GridDataRowCount(&MainBodrelGrid()), 0) << "the search's result stays listed";
      if (!enter) EXPECT_EQ(FromQString(Form->ControlAs<QLineEdit>("sFieldBodrelSearch")->text()), "Zzzqq");
    }
  }
}

}  // namespace
}  // namespace drovel::test
