// The search boxes of the main form: keys typed in the Add Wine search box
// list the guide's matches with their values a few ticks later, "Search
// This Country" does the same from the Search page, and Enter in the
// Bodrel page's box searches the open bodrel at once.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "MadeGuide.h"
#include "MainWindowFixture.h"
#include "../../bodrel/OpenState.h"
#include "TestSupport.h"
#include "bodrel/BodrelFields.h"
#include "common/Countries.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Utils.h"
#include "common/Main.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "guide/GuideInstall.h"
#include "guide/RefInit.h"
#include "guide/RefRecords.h"
#include "guide/RefValue.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/MainSearch.h"
#include "mainwindow/WineGrid.h"
#include "mainwindow/ui/WineGridView.h"

using namespace drovel;
using namespace drovel::test;

namespace {

void Wait(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// The wine rows under the heading row, in the columns' order.
std::vector<std::vector<std::string>> Rows(const TWineGrid& grid) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r < grid.RowCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < grid.ColCount(); ++c) rows.back().push_back(grid.Cell(c, r));
  }
  return rows;
}

class SearchBoxes : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    IniInitFieldNames();
    IniDefaultBodrelColumns();
    IniInitSearchColumns();
    GuideInstallSlots();
    guidegen::TMakeOptions options;
    options.Code = "AUS";
    options.Wines = 300;
    options.TypeFile = guidegen::TTypeFile::Redirect;
    Guide = LoadMadeGuide(options);
    // The first-run sample's wine: "Quellfield Estate", "Tallow Block Shiraz".
    Typed = "quellfield tallow";
    // As a started program, whose timer counts the searches down.
    MainReady = true;
    MainStartCountdown = 0;
    BodrelOpening = false;
  }
  // The winery and label of the guide wines whose search text holds both
  // words.
  std::vector<std::vector<std::string>> Expected() const {
    std::vector<std::vector<std::string>> names;
    for (int i = 1; i <= RefRecords; ++i) {
      TBodrel wine;
      RefRecordToBodrel(i, 0, wine);
      const std::string text = StrUpperCase(wine.Wine.Names.Winery + " " + wine.Wine.Names.Label);
      if (text.find("QUELLFIELD") == std::string::npos || text.find("TALLOW") == std::string::npos) continue;
      names.push_back({StrDecodeLine(wine.Wine.Names.Winery), StrDecodeLine(wine.Wine.Names.Label)});
    }
    return names;
  }
  static std::vector<std::vector<std::string>> Names(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::vector<std::string>> names;
    for (const auto& row : rows) names.push_back({row[4], row[5]});
    return names;
  }
  // A bodrel of one wine, "Quellfield Estate" "Cellar Shiraz" 2012.
  static void OpenCellar() {
    TBodrel wine = BlankBodrel;
    wine.Wine.Names = {"Quellfield Estate", "Cellar Shiraz", "Shiraz", "AUS SA Somewhere"};
    wine.Wine.Vintage = 12;
    wine.Data.Qty = 2;
    wine.Data.CountryCode = "AUS";
    SetOpenBodrel(BodrelsFolder + "Cellar.bxt",
                  {IOBodrelFieldHeaderLine(), StrEncodeLine(IOBodrelRecordToCsvLine("", wine, RecordLineFieldIDs.data()))});
  }
  guidegen::TMadeGuide Guide;
  std::string Typed;
};

// Keys typed one by one start one search, a few ticks after the last.
TEST_F(SearchBoxes, TypedKeysListTheGuidesMatchesWithValuesOnTheCountdown) {
  QLineEdit* box = Form->sFieldAddWineSearch;
  QTest::keyClicks(box, ToQString(Typed));
  EXPECT_EQ(MainAddWineGridDisplay.SearchText(), Typed);
  EXPECT_LE(MainAddWineGrid().RowCount(), 2) << "nothing before the countdown";
  Tick(5);
  const auto rows = Rows(MainAddWineGrid());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(Names(rows), Expected());
  EXPECT_EQ(rows[0][4], "Quellfield Estate");
  EXPECT_EQ(rows[0][5], "Tallow Block Shiraz");
  EXPECT_EQ(rows[0][0], "2016") << "the latest vintage";
  EXPECT_NE(rows[0][3], "") << "a value";
  EXPECT_EQ(MainAddWineGrid().Cell(3, 0), "Value");
  EXPECT_EQ(MainAddWineGuideRows, int(rows.size())) << "a pick of any row looks in the guide";
  EXPECT_EQ(MainStatusLine, std::to_string(rows.size()) + " matching wines");
  EXPECT_FALSE(MainAddWineGridDisplay.IsActive());
}

TEST_F(SearchBoxes, EnterInTheAddWineBoxSearchesOnTheCountdownAndAYearNamesTheVintage) {
  QLineEdit* box = Form->sFieldAddWineSearch;
  box->setText(ToQString(Typed + " 2006"));
  QTest::keyClick(box, Qt::Key_Return);
  Tick(5);
  const auto rows = Rows(MainAddWineGrid());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0][0], "2006");
  EXPECT_EQ(rows[0][2], "95") << "that vintage's merit";
}

// While page fields are being adjusted (the update lock held) a key in the
// box starts no search, and the lock is left as it was.
TEST_F(SearchBoxes, AKeyWhileFieldsAreAdjustedStartsNoSearch) {
  MainUpdateLock = 1;
  QTest::keyClicks(Form->sFieldAddWineSearch, "quell");
  EXPECT_EQ(MainUpdateLock, 1);
  EXPECT_FALSE(MainAddWineGridDisplay.IsActive());
  MainUpdateLock = 0;
  Tick(5);
  EXPECT_LE(MainAddWineGrid().RowCount(), 2);
  QTest::keyClick(Form->sFieldAddWineSearch, Qt::Key_F);
  EXPECT_EQ(MainUpdateLock, 0);
  EXPECT_EQ(MainAddWineGridDisplay.SearchText(), "quellf");
}

TEST_F(SearchBoxes, SearchThisCountryShowsTheAddWinePage) {
  Form->SearchFor->setText(ToQString(Typed));
  Form->ButtonSearchCountry->click();
  EXPECT_EQ(Form->WinePages->currentWidget(), Form->TabSheetAddWine);
  EXPECT_EQ(FromQString(Form->sFieldAddWineSearch->text()), Typed);
  EXPECT_EQ(Names(Rows(MainAddWineGrid())), Expected());
}

// Enter runs the tab's "Search" at once; other keys only type.
TEST_F(SearchBoxes, EnterInTheBodrelBoxSearchesTheOpenBodrelAtOnce) {
  OpenCellar();
  QLineEdit* box = Form->sFieldBodrelSearch;
  box->setText("cellar quellfield");
  QTest::keyClick(box, Qt::Key_Return);
  const auto rows = Rows(MainBodrelGrid());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "2012");
  EXPECT_EQ(rows[0][5], "Cellar Shiraz");
}

// Text typed in the Bodrel box while its search runs is searched next
// instead of being dropped, and its hits stay in the grid.
TEST_F(SearchBoxes, TextTypedWhileTheBodrelBoxSearchesIsSearchedNext) {
  OpenCellar();
  QLineEdit* box = Form->sFieldBodrelSearch;
  std::vector<std::string> searched;
  bool typing = false;
  const auto read = MainView.ControlText;
  MainView.ControlText = [&](const std::string& control) {
    if (control == "sFieldBodrelSearch" && MainDisplaying && !typing) {
      searched.push_back(read(control));
      // A key typed as the first search starts (its change reads the box).
      typing = true;
      if (searched.size() == 1) box->setText("cellar quellfield 2011");
      typing = false;
    }
    return read(control);
  };
  box->setText("cellar");
  Tick(20);
  MainView.ControlText = read;
  EXPECT_EQ(searched, (std::vector<std::string>{"cellar", "cellar quellfield 2011"}));
  EXPECT_EQ(MainSearchCountdown, 0);
  EXPECT_EQ(MainStatusLine, "No matching wines") << "the last search's result, not the page's wines";
}

// Under a real display (xvfb-run with QT_QPA_PLATFORM=xcb), the Add Wine
// page after typing is saved as a picture when DROVEL_SCREENSHOT names a
// file.
TEST_F(SearchBoxes, ScreenshotOfTheAddWinePage) {
  const char* path = std::getenv("DROVEL_SCREENSHOT");
  if (!path) GTEST_SKIP() << "DROVEL_SCREENSHOT is not set";
  Form->show();
  Form->WinePages->setCurrentWidget(Form->TabSheetAddWine);
  Form->sFieldAddWineSearch->setText(ToQString(Typed));
  QTest::keyClick(Form->sFieldAddWineSearch, Qt::Key_Return);
  Tick(5);
  Wait(200);
  ASSERT_TRUE(Form->grab().save(path));
}

}  // namespace
