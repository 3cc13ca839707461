// What a pick of a Bodrel grid row shows, through the real widgets: a row
// that holds no wine shows none and offers no record command; a tagged
// wine shows the same tag however often it is picked again, and an edit of
// it saved leaves its tags alone.
#include <QLineEdit>
#include <QTest>

#include "MainRoadFixture.h"

#include "bodrel/RackBottleLists.h"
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

  // The stored record of the wine (the open may have sorted the records).
  static TBodrel StoredOf(const TBodrel& wine) {
    TBodrel r = BlankBodrel;
    for (int n = 1; n <= IOBodrelRecordCount(std::string(), r); ++n) {
      IOBodrelReadRecord(std::string(), r, n);
      if (IOBodrelWineName(r) == IOBodrelWineName(wine)) return r;
    }
    return BlankBodrel;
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

// Each display of a tagged wine shows its first tag, or the one chosen
// for it, whatever the wine shown before left in the tag box: its own tag,
// one that holds this wine's, none. Displays store nothing: the file saved
// after them reads as before.
TEST_F(PickRoad, ATaggedWineShowsItsTagOnEveryDisplay) {
  TagEnable = "Y";
  TagPerBottle = "Y";
  OpenWith({{2, "1000017,1000018"}, {3, ""}, {2, "1000020,1000021"}, {2, "1000030,10000171"}});
  const std::string stored = ReadFile(Cellar);
  const std::map<size_t, std::string> first = {{0, "1000017"}, {1, ""}, {2, "1000020"}, {3, "1000030"}};
  for (const std::vector<size_t>& road :
       std::vector<std::vector<size_t>>{{0, 1, 0}, {0, 2, 0, 2}, {3, 0, 3}, {0, 3, 0}}) {
    for (size_t wine : road) {
      SCOPED_TRACE("wine " + std::to_string(wine));
      ClickListedWine(Wines[wine]);
      ASSERT_EQ(PageWinery(), StrDecodeLine(Wines[wine].Wine.Names.Winery));
      EXPECT_EQ(PageTag(), first.at(wine));
      EXPECT_EQ(MainBodrelRecord.Data.SelectedTag, first.at(wine));
      EXPECT_EQ(MainBodrelEditState, 1) << "a display changes nothing";
    }
  }
  // A tag chosen in the box stays for that wine's next display, not for
  // another's.
  ClickListedWine(Wines[0]);
  QComboBox* box = Form->ControlAs<QComboBox>("sBodrelTag");
  const int second = box->findText("1000018");
  ASSERT_GE(second, 0);
  box->setCurrentIndex(second);
  RunTicks();
  ClickListedWine(Wines[0]);
  EXPECT_EQ(PageTag(), "1000018");
  ClickListedWine(Wines[2]);
  EXPECT_EQ(PageTag(), "1000020");
  ClickListedWine(Wines[0]);
  EXPECT_EQ(PageTag(), "1000017");

  PressCtrlS();
  EXPECT_EQ(MainStatusLine, Cellar + " saved");
  EXPECT_EQ(ReadFile(Cellar), stored);
}

// An edit saved for a wine with untagged bottles leaves its tags as they
// were when the tag shown is the one the box showed: on its first display
// as on a display after another wine's or its own.
TEST_F(PickRoad, AnEditSavedKeepsTheTagsOfAWineWithUntaggedBottles) {
  TagEnable = "Y";
  TagPerBottle = "Y";
  OpenWith({{3, "1000017,,"}, {2, ""}});
  int round = 0;
  for (const std::vector<size_t>& road : std::vector<std::vector<size_t>>{{0}, {1, 0}, {0, 0}}) {
    SCOPED_TRACE(++round);
    for (size_t wine : road) ClickListedWine(Wines[wine]);
    ASSERT_EQ(PageTag(), "1000017");
    QComboBox* location = Form->ControlAs<QComboBox>("sBodrelOption0");
    location->setFocus();
    location->lineEdit()->selectAll();
    QTest::keyClicks(location->lineEdit(), QString::fromStdString("Rack " + std::to_string(round)));
    RunTicks();
    ASSERT_EQ(MainBodrelEditState, 2);
    Press("SpeedButtonDrovelOrModify");
    RunTicks();
    EXPECT_TRUE(Dialogs().Shown.empty()) << Dialogs().Shown.front().Text;
    Dialogs().Shown.clear();
    const TBodrel stored = StoredOf(Wines[0]);
    EXPECT_EQ(IOBodrelGetField(std::string(), stored, fid::UserField1, 0), "Rack " + std::to_string(round));
    TStrList bottles;
    DoTagGetBottleTags(stored, bottles);
    EXPECT_EQ(bottles, TStrList{"1000017"});
  }
}

}  // namespace
}  // namespace drovel::test
