// The rules and the food match through the main window: a rule made in the
// dialog the Rules menu opens acts on the next take-out, and "Match Food
// with Wine" narrows the Bodrel grid to the wines that suit the food.
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>

#include "MainRoadFixture.h"

#include "common/SettingsBodrel.h"
#include "common/SettingsPrinting.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/ui/WineGridView.h"
#include "pages/ui/fConfirmDrovel.h"
#include "rules/RuleEngine.h"
#include "rules/TRuleOrReportClass.h"
#include "rules/ui/TRuleDialog.h"
#include "rules/ui/fMatchFood.h"

namespace drovel::test {
namespace {

class RulesRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    StartAsRunning();
    BodrelsFolder = TestRoot() + "/";
    RuleLines = {RuleHeaderLine};
    struct TMade {
      const char* winery;
      const char* variety;
      int type, stock;
    };
    const TMade made[] = {{"Hill Estate", "Merlot", TypeRed, 4},
                          {"Cliff Top", "Chardonnay", TypeWhite, 3},
                          {"Old Mill", "Riesling", TypeWhite, 2}};
    TStrList lines;
    for (size_t i = 0; i < 3; ++i) {
      TBodrel r = BlankBodrel;
      r.RecordID = int16_t(i + 1);
      r.Wine.Names = {made[i].winery, "Reserve", made[i].variety, "USA Napa"};
      r.Wine.Vintage = r.Wine.GuideVintage = IOBodrelYearToByte(2015);
      r.Wine.TypeBits = uint8_t(made[i].type);
      r.Data.Qty = int16_t(made[i].stock);
      r.Data.CountryCode = "USA";
      lines.push_back(BodrelTest::StoredLine(r));
    }
    BodrelTest::WriteBodrelFile(TestRoot() + "/Cellar.bxt", IOBodrelHeaderLine("", ""), lines);
    BodrelTest::WriteBodrelFile(Archive(), IOBodrelHeaderLine("", ""), {});
    OpenOnBodrelPage(TestRoot() + "/Cellar.bxt");
  }
  void TearDown() override {
    RuleDialogExecHook = nullptr;
    MatchFoodExecHook = nullptr;
    MainRoad::TearDown();
  }
  static std::string Archive() { return TestRoot() + "/Archive.bxt"; }
  void Trigger(const char* item) {
    QAction* a = Form->findChild<QAction*>(item);
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(a->isEnabled()) << item;
    a->trigger();
    RunTicks();
  }
  // The wineries the Bodrel grid lists, sorted.
  static TStrList Listed() {
    TWineGrid& grid = MainBodrelGrid();
    const int w = GridColumnOfHeading(&grid, 0, "Winery");
    TStrList wineries;
    for (int r = 1; w >= 0 && r < grid.RowCount(); ++r)
      if (!grid.Cell(w, r).empty()) wineries.push_back(grid.Cell(w, r));
    std::sort(wineries.begin(), wineries.end());
    return wineries;
  }
  void ClickRow(int row) {
    TWineGridView* g = Form->StringGridBodrelWines;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, 4)).center());
    RunTicks();
  }
};

TEST_F(RulesRoad, ARuleMadeFromTheRulesMenuActsOnTheNextTakeOut) {
  int opened = 0;
  RuleDialogExecHook = [&](TRuleDialog& d) {
    ++opened;
    Dialogs().Expect("Enter the Rule name", mrOk, false, "Keep a copy");
    d.RuleNewBtnClick();
    d.Event->setCurrentIndex(d.Event->findText("Droveled"));
    d.Action->setCurrentIndex(d.Action->findText("Copy wine"));
    d.ActionBodrel->setText(ToQString(Archive()));
    d.Enabled->setChecked(true);
    d.RuleChange();
    d.show();
    Shot(&d, "rules-dialog");
    return int(QDialog::Accepted);
  };
  Trigger("MenuRules");
  ASSERT_EQ(opened, 1);
  ASSERT_EQ(RuleLines.size(), 2u);

  // The tool button opens the same dialog; Cancel there changes nothing.
  RuleDialogExecHook = [&](TRuleDialog& d) {
    ++opened;
    EXPECT_EQ(d.Names->count(), 1);
    return int(QDialog::Rejected);
  };
  Press("RuleBtn");
  EXPECT_EQ(opened, 2);

  TWineGrid& grid = MainBodrelGrid();
  const int row = RowOf(grid, "Hill Estate", "Reserve");
  ASSERT_GT(row, 0);
  ClickRow(row);
  ConfirmDrovelExecHook = [](TConfirmDrovelForm& form) { form.accept(); };
  Dialogs().Allow("One bottle of");
  Press("SpeedButtonDrovelOrModify");
  RunTicks();
  TBodrel stored = BlankBodrel;
  IOBodrelReadRecord(std::string(), stored, 1);
  EXPECT_EQ(stored.Data.Qty, 3);
  EXPECT_TRUE(BodrelIsOpen && IOBodrelSameFile(OpenBodrelFile, TestRoot() + "/Cellar.bxt"));

  // The copy is in the archive with the bottles the wine had left.
  EXPECT_TRUE(IOBodrelSave(true));
  TBodrel work;
  ASSERT_TRUE(IOBodrelEnsureOpen(Archive(), work, false));
  ASSERT_EQ(IOBodrelRecordCount(Archive(), work), 1);
  IOBodrelReadRecord(Archive(), stored, 1);
  EXPECT_EQ(StrDecodeLine(stored.Wine.Names.Winery), "Hill Estate");
  EXPECT_EQ(stored.Data.Qty, 3);
}

TEST_F(RulesRoad, MatchFoodNarrowsTheBodrelGridToTheWinesThatSuit) {
  EXPECT_EQ(Listed(), (TStrList{"Cliff Top", "Hill Estate", "Old Mill"}));
  int shown = 0;
  MatchFoodExecHook = [&](TfMatchFood& f) {
    ++shown;
    RunTicks();
    // Beef in any style, all wines: the Merlot only.
    EXPECT_EQ(Listed(), TStrList{"Hill Estate"});
    EXPECT_EQ(f.StyleButtons[0]->text(), "Any");
    EXPECT_FALSE(f.StyleButtons[11]->isHidden());
    // Pizza has seven styles.
    f.findChild<QPushButton*>("Pizza")->click();
    EXPECT_TRUE(f.StyleButtons[7]->isHidden());
    EXPECT_FALSE(f.StyleButtons[6]->isHidden());
    // Fish in any style: the Chardonnay, which no red wine is.
    f.findChild<QPushButton*>("Fish")->click();
    RunTicks();
    EXPECT_EQ(Listed(), TStrList{"Cliff Top"});
    f.findChild<QPushButton*>("Red")->click();
    RunTicks();
    EXPECT_TRUE(Listed().empty());
    f.findChild<QPushButton*>("Chicken")->click();
    f.findChild<QPushButton*>("All Wines")->click();
    // Chicken hot and spicy suggests no variety listed here first; the
    // alternatives bring the Riesling.
    f.StyleButtons[6]->click();
    ASSERT_EQ(f.StyleButtons[6]->text(), "Hot and Spicy");
    RunTicks();
    EXPECT_TRUE(Listed().empty());
    f.Alternates->click();
    RunTicks();
    EXPECT_EQ(Listed(), TStrList{"Old Mill"});
    f.show();
    Shot(&f, "food-dialog");
  };
  Trigger("FoodMatch1");
  EXPECT_EQ(shown, 1);
}

// A move on the last bottle takes the wine out of the open bodrel at once:
// its row goes, and the rows of the wines after it still pick those wines.
TEST_F(RulesRoad, AMoveOnTheLastBottleTakesTheWineOutOfTheList) {
  RuleLines.push_back(StrListToCsv({"Gone", "Y", StrListToCsv({"Stock,=,0,And"}), StrListToCsv({"Droveled", ""}),
                                    StrListToCsv({"Move wine", Archive()}), "", "---", ""}));
  ConfirmDrovelExecHook = [](TConfirmDrovelForm& form) { form.accept(); };
  Dialogs().Allow("One bottle of");
  for (int left : {2, 1, 0}) {
    SCOPED_TRACE(left);
    const int row = RowOf(MainBodrelGrid(), "Cliff Top", "Reserve");
    ASSERT_GT(row, 0);
    ClickRow(row);
    Press("SpeedButtonDrovelOrModify");
    RunTicks();
  }
  EXPECT_EQ(Listed(), (TStrList{"Hill Estate", "Old Mill"}));
  EXPECT_EQ(MainStatusLine.substr(0, 17), "2 matching wines ");
  TBodrel work;
  ASSERT_EQ(IOBodrelRecordCount(std::string(), work), 2);
  TBodrel stored = BlankBodrel;
  IOBodrelReadRecord(std::string(), stored, 2);
  EXPECT_EQ(StrDecodeLine(stored.Wine.Names.Winery), "Old Mill");

  // The row of the wine that followed names its new number.
  const int row = RowOf(MainBodrelGrid(), "Old Mill", "Reserve");
  ASSERT_GT(row, 0);
  ClickRow(row);
  EXPECT_EQ(MainBodrelRecordNo, 2);
  EXPECT_EQ(StrDecodeLine(MainBodrelRecord.Wine.Names.Winery), "Old Mill");

  EXPECT_TRUE(IOBodrelSave(true));
  ASSERT_TRUE(IOBodrelEnsureOpen(Archive(), work, false));
  ASSERT_EQ(IOBodrelRecordCount(Archive(), work), 1);
  TBodrel moved = BlankBodrel;
  IOBodrelReadRecord(Archive(), moved, 1);
  EXPECT_EQ(StrDecodeLine(moved.Wine.Names.Winery), "Cliff Top");
  EXPECT_EQ(moved.Data.Qty, 1);
}

// A rule that puts a taken-out wine into an archive that already holds it
// under another location adds a record there; the user's details of the
// wine's winery, shared by every bodrel, stay as they were.
TEST_F(RulesRoad, ARuleThatFilesATakenOutWineLeavesItsWineryDetails) {
  WineriesFolder = TestRoot() + "/Wineries/";
  UtilForceFolder(WineriesFolder);
  const TStrList details = {StrEncodeLine(StrListToCsv({"USA Hill Estate", "Family run since 1931"})),
                            StrEncodeLine(StrListToCsv({"USA Old Mill", "Open Fridays."}))};

  TBodrel filed = BlankBodrel;
  filed.RecordID = 1;
  filed.Wine.Names = {"Hill Estate", "Reserve", "Merlot", "USA Napa"};
  filed.Wine.Vintage = filed.Wine.GuideVintage = IOBodrelYearToByte(2015);
  filed.Wine.TypeBits = uint8_t(TypeRed);
  filed.Data.Qty = 1;
  filed.Data.CountryCode = "USA";
  filed.Data.UserFields[0] = "Shelf 9";
  const std::string lines[] = {BodrelTest::StoredLine(filed)};

  ConfirmDrovelExecHook = [](TConfirmDrovelForm& form) { form.accept(); };
  Dialogs().Allow("One bottle of");
  int taken = 0;
  for (const char* action : {"Copy wine", "Move wine"}) {
    SCOPED_TRACE(action);
    ASSERT_TRUE(StrListSaveToFile(IOBodrelWineriesFile(), WineryDetailsSectionName, details));
    WineryDetailsLines.clear();
    IOBodrelReadWineries();
    ASSERT_EQ(WineryDetailsLines, details);
    BodrelTest::WriteBodrelFile(Archive(), IOBodrelHeaderLine("", ""), {lines[0]});
    RuleLines = {RuleHeaderLine, StrListToCsv({"File it", "Y", "", StrListToCsv({"Droveled", ""}),
                                               StrListToCsv({action, Archive()}), "", "---", ""})};
    const int row = RowOf(MainBodrelGrid(), "Hill Estate", "Reserve");
    ASSERT_GT(row, 0);
    ClickRow(row);
    Press("SpeedButtonDrovelOrModify");
    RunTicks();
    ++taken;
    TBodrel stored = BlankBodrel;
    IOBodrelReadRecord(std::string(), stored, 1);
    EXPECT_EQ(stored.Data.Qty, 4 - taken);

    EXPECT_EQ(WineryDetailsLines, details);
    EXPECT_TRUE(IOBodrelSave(true));
    std::string name;
    TStrList shared;
    StrListLoadSingle(IOBodrelWineriesFile(), name, shared);
    EXPECT_EQ(shared, details);

    // The rule did act: the archive holds the wine twice now.
    TBodrel work;
    ASSERT_TRUE(IOBodrelEnsureOpen(Archive(), work, false));
    EXPECT_EQ(IOBodrelRecordCount(Archive(), work), 2);
    OpenOnBodrelPage(TestRoot() + "/Cellar.bxt");
  }
}

// A food that no wine suits leaves the grid empty; every way back to the
// whole collection brings it back with its own count.
TEST_F(RulesRoad, AFoodMatchWithNoWineIsUndoneByClear) {
  struct TWayBack {
    const char* name;
    std::function<void()> act;
  };
  const std::vector<TWayBack> ways = {
      {"Clear", [&] { Press("SpeedButtonClearAll"); }},
      {"Clear Search", [&] { Form->findChild<QPushButton*>("ButtonBodrelClearSearch")->click(); }},
  };
  for (const TWayBack& way : ways) {
    SCOPED_TRACE(way.name);
    MatchFoodExecHook = [&](TfMatchFood& f) {
      f.findChild<QPushButton*>("Fish")->click();
      f.findChild<QPushButton*>("Red")->click();
      RunTicks();
      EXPECT_TRUE(Listed().empty());
      f.OkButton->click();
    };
    Trigger("FoodMatch1");
    RunTicks();
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(MainStatusLine, "No matching wines");
    way.act();
    RunTicks();
    EXPECT_EQ(Listed(), (TStrList{"Cliff Top", "Hill Estate", "Old Mill"}));
    EXPECT_EQ(MainStatusLine.substr(0, 27), "3 matching wines  (9 bottle");
  }
}

TEST_F(RulesRoad, TheReportsDialogPreviewsTheOpenBodrelOnTheTimer) {
  TRuleOrReport check;
  check.DefaultReport("[ Inventory Check ]");
  ReportTemplateLines = {"Name", check.ToCsv()};
  RuleDialogExecHook = [&](TRuleDialog& d) {
    EXPECT_EQ(FromQString(d.Names->currentItem()->text()), "[ Inventory Check ]");
    EXPECT_EQ(d.PreviewRows(), 0);
    d.resize(760, 640);
    d.show();
    RunTicks();
    EXPECT_EQ(d.PreviewRows(), 3);
    Shot(&d, "reports-dialog");
    return int(QDialog::Accepted);
  };
  EXPECT_TRUE(RuleReportDlg(std::string()));
  EXPECT_EQ(LastReportName, "[ Inventory Check ]");
}

}  // namespace
}  // namespace drovel::test
