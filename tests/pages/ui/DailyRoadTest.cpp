// The daily road through the real widgets: rows of the Bodrel grid picked
// by mouse and by arrow keys, the shown wine edited, saved with Ctrl+S and
// closed in every way a user closes; the file read back holds what was
// asked and nothing else.
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "MainRoadFixture.h"

#include "common/IniFile.h"
#include "common/PagesSlots.h"
#include "common/RulesSlots.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/ReportsSlots.h"
#include "common/SettingsRacks.h"
#include "bodrel/ListBodrel.h"
#include "guide/RefRecords.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/ui/MainControls.h"
#include "mainwindow/ui/WineGridView.h"
#include "pages/ui/fDlgUpdate.h"

namespace drovel::test {
namespace {

class DailyRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    StartAsRunning();
    Cellar = TestRoot() + "/Cave.bxt";
    const int stocks[] = {12, 6, 3, 0, 24};
    for (size_t i = 0; i < 5; ++i) {
      const guidegen::TMadeWine& made = Guide.Wines[1 + 7 * i];
      TBodrel r = BlankBodrel;
      r.RecordID = int16_t(i + 1);
      r.Wine.Names = {made.Winery, made.Label, made.Variety, "USA Napa"};
      r.Wine.Vintage = r.Wine.GuideVintage = IOBodrelYearToByte(2010 + int(i));
      r.Wine.TypeBits = TypeRed;
      r.Data.Qty = int16_t(stocks[i]);
      r.Data.CountryCode = "USA";
      r.Data.UserFields[0] = "Cellar";
      Wines.push_back(r);
    }
    Wines[1].Wine.Names.Winery = "Ch\xe2teau \xc9t\xe9";
    for (TBodrel& r : Wines) {
      TWineStrings& n = r.Wine.Names;
      for (std::string* name : {&n.Winery, &n.Label, &n.Variety}) *name = StrEncodeLine(*name);
    }
    TStrList lines;
    for (const TBodrel& r : Wines) lines.push_back(BodrelTest::StoredLine(r));
    BodrelTest::WriteBodrelFile(Cellar, IOBodrelHeaderLine("", ""), lines);
    Open();
  }

  void Open() {
    OpenOnBodrelPage(Cellar);
  }

  TWineGridView* Grid() { return Form->StringGridBodrelWines; }
  int RowOf(size_t wine) {
    TWineGrid& grid = MainBodrelGrid();
    const int w = GridColumnOfHeading(&grid, 0, "Winery"), l = GridColumnOfHeading(&grid, 0, "Label");
    const TWineStrings& names = Wines[wine].Wine.Names;
    for (int r = 1; w >= 0 && l >= 0 && r < grid.RowCount(); ++r)
      if (grid.Cell(w, r) == StrDecodeLine(names.Winery) && grid.Cell(l, r) == StrDecodeLine(names.Label)) return r;
    return 0;
  }
  void ClickWine(size_t wine) {
    const int row = RowOf(wine);
    ASSERT_GT(row, 0) << "wine " << wine << " is listed";
    TWineGridView* g = Grid();
    const QRect cell = g->visualRect(g->model()->index(row - 1, 4));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    RunTicks();
  }
  void PressDown() {
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_Down);
    RunTicks();
  }
  std::string PageWinery() { return FromQString(Form->sFieldBodrelWinery->currentText()); }
  std::string PageTotal() { return FromQString(Form->ControlAs<QLineEdit>("sBodrelTotal")->text()); }
  std::string Winery(size_t wine) const { return StrDecodeLine(Wines[wine].Wine.Names.Winery); }
  // Keys typed into a box as the system delivers them: to the window, on
  // to the box with the focus.
  void TypeInto(QWidget* box, const std::string& text, bool replace = true) {
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QApplication::processEvents();
    if (replace) QTest::keyClick(Form->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (const char c : text) QTest::keyClick(Form->windowHandle(), c);
    QApplication::processEvents();
  }
  void TypeLocation(const char* text) { TypeInto(Form->ControlAs<QComboBox>("sBodrelOption0"), text); }
  // The records as the file holds them, read by a fresh open.
  std::vector<TBodrel> Stored() {
    if (BodrelIsOpen) MainCloseBodrel();
    Open();
    std::vector<TBodrel> records;
    TBodrel r = BlankBodrel;
    for (int n = 1; n <= IOBodrelRecordCount(std::string(), r); ++n) {
      IOBodrelReadRecord(std::string(), r, n);
      records.push_back(r);
    }
    return records;
  }
  // The stored records equal the made ones but for the changes named.
  void ExpectStoredAsMadeBut(const std::map<size_t, std::pair<std::string, int>>& changed) {
    const std::vector<TBodrel> stored = Stored();
    ASSERT_EQ(stored.size(), Wines.size());
    for (size_t i = 0; i < Wines.size(); ++i) {
      std::string location = Wines[i].Data.UserFields[0];
      int stock = Wines[i].Data.Qty;
      if (changed.count(i)) std::tie(location, stock) = changed.at(i);
      EXPECT_EQ(stored[i].Wine.Names.Winery, Wines[i].Wine.Names.Winery) << i;
      EXPECT_EQ(stored[i].Wine.Names.Label, Wines[i].Wine.Names.Label) << i;
      EXPECT_EQ(stored[i].Wine.Names.Region, Wines[i].Wine.Names.Region) << i;
      EXPECT_EQ(stored[i].Data.CountryCode, Wines[i].Data.CountryCode) << i;
      EXPECT_EQ(stored[i].Data.Qty, stock) << i;
      EXPECT_EQ(StrDecodeLine(stored[i].Data.UserFields[0]), location) << i;
    }
  }

  std::string Cellar;
  std::vector<TBodrel> Wines;
};

TEST_F(DailyRoad, EachRowPickedByMouseOrArrowKeyIsShown) {
  for (const size_t i : {0, 1, 2, 4, 0, 3}) {
    ClickWine(i);
    EXPECT_EQ(PageWinery(), Winery(i)) << "clicked wine " << i;
    EXPECT_EQ(PageTotal(), std::to_string(Wines[i].Data.Qty)) << i;
    EXPECT_EQ(MainBodrelEditState, 1) << i;
  }
  ClickWine(0);
  for (int row = 2; row <= 5; ++row) {
    PressDown();
    EXPECT_EQ(BodrelGridRow, row);
    EXPECT_EQ(MainBodrelRecordNo, BodrelGridRowRecord(row));
    EXPECT_EQ(PageWinery(), FromQString(Grid()->model()->index(row - 1, 4).data().toString())) << "row " << row;
  }
  EXPECT_TRUE(Dialogs().Shown.empty()) << Dialogs().Shown.front().Text;
}

// After a sort the grid shows the new order, and each row picked shows
// the wine that row names.
TEST_F(DailyRoad, AfterASortEachRowPickedIsTheWineItShows) {
  ClickWine(0);
  DoMainTotalBottles1Click();
  RunTicks();
  TWineGrid& grid = MainBodrelGrid();
  const int stock = GridColumnOfHeading(&grid, 0, "Stock"), winery = GridColumnOfHeading(&grid, 0, "Winery");
  ASSERT_GE(stock, 0);
  std::vector<std::string> stocks;
  for (int row = 1; row < grid.RowCount(); ++row) stocks.push_back(grid.Cell(stock, row));
  EXPECT_EQ(stocks, (std::vector<std::string>{"0", "3", "6", "12", "24"}));
  for (int row = 1; row <= 5; ++row) {
    TWineGridView* g = Grid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, 4)).center());
    RunTicks();
    EXPECT_EQ(PageWinery(), grid.Cell(winery, row)) << "row " << row;
  }
  EXPECT_TRUE(Dialogs().Shown.empty()) << Dialogs().Shown.front().Text;
}

TEST_F(DailyRoad, AnEditIsSavedWithTheWineItWasMadeOn) {
  ClickWine(1);
  TypeLocation("Shelf 2");
  ASSERT_EQ(MainBodrelEditState, 2);
  // Picking another wine asks first; Yes stores the edit on the wine shown.
  Dialogs().Expect("Do you want to save these changes before you display another wine", mrYes);
  ClickWine(2);
  EXPECT_EQ(PageWinery(), Winery(2));
  EXPECT_EQ(MainBodrelEditState, 1);
  ExpectStoredAsMadeBut({{1, {"Shelf 2", 6}}});
}

TEST_F(DailyRoad, CtrlSOnAnUnchangedPageOnlySaves) {
  for (const size_t i : {0, 3}) {  // 12 bottles, and none
    ClickWine(i);
    PressCtrlS();
    EXPECT_EQ(MainBodrelEditState, 1) << i;
    EXPECT_EQ(PageTotal(), std::to_string(Wines[i].Data.Qty)) << i;
  }
  EXPECT_TRUE(Dialogs().Shown.empty()) << Dialogs().Shown.front().Text;
  EXPECT_EQ(MainStatusLine, Cellar + " saved");
  ExpectStoredAsMadeBut({});
}

// A price typed key by key stays as typed, and the save stores it on the
// wine shown and changes nothing else of it.
TEST_F(DailyRoad, APriceTypedKeyByKeyIsStoredAsTyped) {
  ClickWine(1);
  auto* price = Form->ControlAs<QLineEdit>("sBodrelOptionEdit1");
  ASSERT_EQ(MainOptionFieldName(1), "Price");
  TypeInto(price, "42.50");
  EXPECT_EQ(FromQString(price->text()), "42.50");
  PressCtrlS();
  ExpectStoredAsMadeBut({});
  TBodrel stored = BlankBodrel;
  IOBodrelReadRecord(std::string(), stored, 2);
  EXPECT_FLOAT_EQ(stored.Data.Price, 42.5f);
}

TEST_F(DailyRoad, CtrlSStoresAnEditAndSaves) {
  ClickWine(4);
  TypeLocation("Rack 9");
  PressCtrlS();
  EXPECT_NE(MainBodrelEditState, 2);
  EXPECT_NE(ReadFile(Cellar).find("Rack 9"), std::string::npos) << "the file holds the edit";
  ExpectStoredAsMadeBut({{4, {"Rack 9", 24}}});
}

TEST_F(DailyRoad, EveryWayOutStoresAnEditOfTheShownWine) {
  struct TWayOut {
    const char* name;
    std::function<void()> close;
  };
  TMainForm* form = Form.get();
  const TWayOut ways[] = {
      {"Close Bodrel", [] { DoMainCloseBodrel1Click(); }},
      {"the window's close button", [form] { form->close(); }},
      {"the end of the session", [] { MainEndOfSession("test"); }},
  };
  for (const TWayOut& way : ways) {
    SCOPED_TRACE(way.name);
    if (!BodrelIsOpen) Open();
    ClickWine(2);
    TypeLocation(way.name);
    way.close();
    EXPECT_FALSE(FileExists(IOBodrelLockFileName(Cellar))) << "the lock is gone";
    ExpectStoredAsMadeBut({{2, {way.name, 3}}});
    Wines[2].Data.UserFields[0] = way.name;
    ConfirmSetPromptsEnabled(true);
  }
}

TEST_F(DailyRoad, ExitAskedNotToSaveLeavesTheWineAsItWas) {
  ClickWine(0);
  TypeLocation("Forgotten");
  Dialogs().Expect("Do you want to save these changes before you exit", mrNo);
  DoMainFileExit();
  EXPECT_FALSE(BodrelIsOpen);
  ExpectStoredAsMadeBut({});
}

// Whatever moved the shown record's number, its edit never lands on the
// wine that now holds that number.
TEST_F(DailyRoad, AnEditNeverReplacesAnotherWine) {
  ClickWine(0);
  TypeLocation("Mine");
  MainBodrelRecordNo = BodrelGridRowRecord(RowOf(4));
  Dialogs().Expect("Wine record does not match the wine selected", mrOk);
  PressCtrlS();
  MainBodrelEditState = 1;
  ExpectStoredAsMadeBut({});
}

// Each Add Wine row picked shows its own wine and vintage with the figures
// the row shows, the same at every pick; an estimate carries its "*".
TEST_F(DailyRoad, AnAddWineRowPickedShowsTheRowsFigures) {
  IniInitSearchColumns();
  const guidegen::TMadeWine* wine = nullptr;
  for (size_t n = 1; n < Guide.Wines.size() && !wine; ++n)
    if (Guide.Wines[n].Vintages.size() >= 3) wine = &Guide.Wines[n];
  ASSERT_NE(wine, nullptr);
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  RunTicks();
  TypeInto(Form->sAddWineWinery, wine->Winery);
  RunTicks(30);
  TWineGridView* g = Form->StringGridAddWineWines;
  TWineGrid& grid = MainAddWineGrid();

  const auto text = [this](const char* box) {
    if (auto* line = Form->ControlAs<QLineEdit>(box)) return FromQString(line->text());
    return FromQString(Form->ControlAs<QComboBox>(box)->currentText());
  };
  // Vintage, merit, value and price of the page after each pick.
  std::map<int, std::vector<std::string>> shown;
  int picked = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int row = 1; row < grid.RowCount(); ++row) {
      if (grid.Cell(4, row) != wine->Winery) continue;
      const QRect cell = g->visualRect(g->model()->index(row - 1, 4));
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
      RunTicks();
      ++picked;
      SCOPED_TRACE("row " + std::to_string(row) + " pass " + std::to_string(pass));
      const std::vector<std::string> page = {text("sAddWineVintage"), text("sAddWineMerit"), text("sAddWineValue"),
                                             StrFromFloatDot(MainAddWineRecord.Data.Price, 2)};
      if (pass == 1) {
        EXPECT_EQ(page, shown[row]) << "the same pick, the same figures";
      }
      shown[row] = page;
      EXPECT_EQ(page[0], grid.Cell(0, row));
      // A guide wine without a value shows no merit in the grid, nor 0.00 on the page.
      if (StrToFloatLenient(grid.Cell(3, row)) == 0) continue;
      EXPECT_EQ(page[1], grid.Cell(2, row));
      EXPECT_EQ(StrReplacedExact(page[2], "*", ""), grid.Cell(3, row));
      EXPECT_EQ(page[3], grid.Cell(3, row)) << "the price defaults from the value shown";
    }
  }
  EXPECT_GE(picked, 6);
}

// A row may value its wine another way than the lookup of the picked wine
// (today's estimate beside the guide's own figure): the page and the
// price take the figure the row shows, decimals the row hides kept.
TEST_F(DailyRoad, APickedGuideRowsValueIsThePagesAndThePrice) {
  IniInitSearchColumns();
  const guidegen::TMadeWine& wine = Guide.Wines[3];
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  TypeInto(Form->sAddWineWinery, wine.Winery);
  RunTicks(30);
  TWineGrid& grid = MainAddWineGrid();
  TWineGridView* g = Form->StringGridAddWineWines;
  int row = 1;
  while (row < grid.RowCount() && StrToFloatLenient(grid.Cell(3, row)) == 0) ++row;
  ASSERT_LT(row, grid.RowCount());
  const float guideValue = StrToFloatLenient(grid.Cell(3, row));
  const auto pick = [&](const std::string& shown) {
    grid.SetCell(3, row, shown);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, 4)).center());
    RunTicks();
    return std::pair{StrReplacedExact(FromQString(Form->ControlAs<QLineEdit>("sAddWineValue")->text()), "*", ""),
                     MainAddWineRecord.Data.Price};
  };
  const std::string other = StrFromFloatDot(guideValue + 11.5f, 2);
  EXPECT_EQ(pick(other), std::pair(other, guideValue + 11.5f)) << "the row's own figure";
  EXPECT_EQ(pick(other), std::pair(other, guideValue + 11.5f)) << "the same pick, the same figures";
  const auto [page, price] = pick(StrFromFloatDot(guideValue, 0));
  EXPECT_FLOAT_EQ(price, guideValue) << "a whole figure shown keeps the record's decimals";
}

// A guide wine has one value in each vintage: picked from the guide's list,
// the page and the price take the figure the list shows, the grid of the
// wine's vintages lists that vintage at it, and the refresh from the guide
// offers it again. Only an estimate of the page's own carries a "*".
TEST_F(DailyRoad, AGuideWinePickedKeepsOneValueOnThePageTheGridsAndTheRefresh) {
  IniInitSearchColumns();
  IniValuationDefaults();  // today's estimate is not the guide's own figure
  MaxVintages = 1;
  MainPagesReady = true;
  Form->WinePages->setCurrentWidget(Form->TabSheetAddWine);
  Press("SpeedButtonClearAll");  // the guide's wines listed
  RunTicks(30);
  TWineGrid& grid = MainAddWineGrid();
  TWineGridView* g = Form->StringGridAddWineWines;
  const auto text = [this](const char* box) { return FromQString(Form->ControlAs<QLineEdit>(box)->text()); };
  const auto plain = [](const std::string& shown) { return StrReplacedExact(shown, "*", ""); };

  // Listed with a value, of several vintages and a standard bottle, and
  // not yet in the bodrel.
  int row = 0;
  const guidegen::TMadeWine* wine = nullptr;
  for (int r = 1; r < grid.RowCount() && !wine; ++r) {
    for (size_t n = 8; n < Guide.Wines.size() && !wine; ++n) {
      const guidegen::TMadeWine& made = Guide.Wines[n];
      if (grid.Cell(4, r) != made.Winery || grid.Cell(5, r) != made.Label || (n - 1) % 7 == 0) continue;
      TBodrel guide = BlankBodrel;
      RefRecordToBodrel(int(n), 0, guide);
      if (made.Vintages.size() >= 3 && !grid.Cell(3, r).empty() && (guide.Wine.Mr == 0 || guide.Wine.Mr == 10)) {
        wine = &made;
        row = r;
      }
    }
  }
  ASSERT_NE(wine, nullptr) << "the guide's list shows such a wine";
  const std::string vintage = grid.Cell(0, row), listed = grid.Cell(3, row);

  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, 4)).center());
  RunTicks();
  ASSERT_EQ(text("sAddWineVintage"), vintage);
  EXPECT_EQ(plain(text("sAddWineValue")), listed) << "the Value Guide box";
  EXPECT_EQ(StrFromFloatDot(MainAddWineRecord.Data.Price, 2), listed) << "the price";
  EXPECT_EQ(text("sAddWineValue").find('*') != std::string::npos,
            FromQString(Form->ControlAs<QLabel>("LabelAddwineValue")->text()) == "Value Guide* ")
      << "an estimate says so in its caption";

  // The vintage typed again lists the wine's vintages.
  TypeInto(Form->ControlAs<QLineEdit>("sAddWineVintage"), vintage);
  RunTicks(30);
  ASSERT_GT(GridDataRowCount(&grid), 1) << "the wine's vintages";
  int same = 0;
  for (int r = 1; r < grid.RowCount(); ++r) {
    EXPECT_EQ(grid.Cell(5, r), wine->Label) << r;
    if (grid.Cell(0, r) == vintage) same = r;
  }
  ASSERT_GT(same, 0) << vintage << " is among them";
  EXPECT_EQ(grid.Cell(3, same), listed) << "the grid of its vintages";

  // Added, then refreshed from the guide: the value stored is the one the
  // refresh offers (else the wine is offered no change at all).
  TypeInto(Form->ControlAs<QLineEdit>("sAddWineTotal"), "2");
  Dialogs().Expect("added to your bodrel", mrOk);
  Press("SpeedButtonAddAWine");
  Dialogs().Allow("All wines were up to date");
  std::string stored, offered;
  DlgUpdateExecHook = [&](TDlgUpdate& form) {
    if (StrFindText(FromQString(form.LabelBodrelWine->text()), wine->Label) == std::string::npos) {
      form.ButtonIgnore->click();
      return;
    }
    stored = FromQString(form.sBodrelValue->text());
    offered = FromQString(form.sReferenceValue->text());
    form.CancelBtn->click();
  };
  Form->findChild<QAction*>("UpdateBodrel1")->trigger();
  DlgUpdateExecHook = nullptr;
  if (offered.empty()) {
    ASSERT_FALSE(Dialogs().Shown.empty());
    EXPECT_EQ(Dialogs().Shown.back().Text, "All wines were up to date") << "the wine was offered no change";
  } else {
    EXPECT_EQ(stored, listed) << "the value stored with the wine";
    EXPECT_EQ(plain(offered), listed) << "the value the refresh offers";
  }
}

// The Winery box lists the wines of the wineries that hold what was typed,
// never those of other wineries whose label holds it; its completion
// offers the wineries of the guide loaded, also when a pick of another
// country's wine loaded that country's guide; the status line counts the
// rows the grid lists.
TEST_F(DailyRoad, TheWineryBoxListsAndOffersTheWineriesOfTheLoadedGuide) {
  IniInitSearchColumns();
  guidegen::TMakeOptions options;
  options.Code = "AUS";
  options.Wines = 120;
  options.Seed = 77;
  const guidegen::TMadeGuide other = LoadMadeGuide(options);
  IniSelectCountry("USA");
  ASSERT_EQ(UserCountry, "USA");
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  MainBgndInit(false);  // as the start fills the boxes
  RunTicks();
  auto* box = qobject_cast<TMainCombo*>(Form->sAddWineWinery);
  ASSERT_NE(box, nullptr);
  const auto ascii = [](const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return uint8_t(c) < 128; });
  };
  const auto wineries = [](const guidegen::TMadeGuide& guide) {
    std::vector<std::string> names = {""};
    for (size_t n = 1; n < guide.Wineries.size(); ++n) names.push_back(guide.Wineries[n].Name);
    return names;
  };
  const auto items = [box] {
    std::vector<std::string> names;
    for (int i = 0; i < box->count(); ++i) names.push_back(FromQString(box->itemText(i)));
    return names;
  };
  // The rows of the grid are the guide's wines whose winery holds the text,
  // and the status line counts them.
  const auto expectListed = [this](const guidegen::TMadeGuide& guide, const std::string& typed) {
    TWineGrid& grid = MainAddWineGrid();
    std::multiset<std::string> listed, wanted;
    for (int r = 1; r <= GridDataRowCount(&grid); ++r) listed.insert(grid.Cell(4, r) + " / " + grid.Cell(5, r));
    for (size_t n = 1; n < guide.Wines.size(); ++n)
      if (StrFindText(guide.Wines[n].Winery, typed) != std::string::npos)
        wanted.insert(guide.Wines[n].Winery + " / " + guide.Wines[n].Label);
    EXPECT_EQ(listed, wanted) << typed;
    const int rows = GridDataRowCount(&grid);
    EXPECT_EQ(MainStatusLine, rows > 0 ? std::to_string(rows) + " matching wines" : "No matching wines") << typed;
  };

  // A text that begins a winery and the label of another winery's wine.
  std::string typed;
  for (size_t n = 1; n < Guide.Wines.size() && typed.empty(); ++n) {
    const std::string& label = Guide.Wines[n].Label;
    if (label.size() < 4 || !ascii(label.substr(0, 4))) continue;
    const std::string start = label.substr(0, 4);
    bool begins = false;
    for (size_t m = 1; m < Guide.Wines.size(); ++m) begins = begins || StrStartsText(start, Guide.Wines[m].Winery);
    if (begins && StrFindText(Guide.Wines[n].Winery, start) == std::string::npos) typed = start;
  }
  ASSERT_FALSE(typed.empty()) << "the made guide has such a text";
  EXPECT_EQ(items(), wineries(Guide)) << "the guide loaded at the start";
  TypeInto(box, typed);
  RunTicks(30);
  ASSERT_EQ(FromQString(box->TypedText()), typed);
  EXPECT_TRUE(StrStartsText(typed, FromQString(box->currentText()))) << "the completion proposed";
  expectListed(Guide, typed);

  // A wine of the other country found and picked: its guide is loaded.
  const guidegen::TMadeWine* away = nullptr;
  for (size_t n = 1; n < other.Wines.size() && !away; ++n)
    if (ascii(other.Wines[n].Winery) && other.Wines[n].Winery.size() > 6) away = &other.Wines[n];
  ASSERT_NE(away, nullptr);
  MainShowPage(MainPageToTab(0), false);
  Form->SearchFor->setText(ToQString(away->Winery));
  Form->ButtonSearchAllCountries->click();
  RunTicks();
  TWineGrid& grid = MainAddWineGrid();
  const int row = MainRoad::RowOf(grid, away->Winery, away->Label);
  ASSERT_GT(row, 0) << away->Winery << " is found";
  TWineGridView* g = Form->StringGridAddWineWines;
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, 4)).center());
  RunTicks();
  ASSERT_EQ(UserCountry, "AUS");
  EXPECT_EQ(FromQString(Form->sAddWineCountry->currentText()), "Australia");
  EXPECT_EQ(items(), wineries(other)) << "the names of the guide now loaded";

  const std::string start = away->Winery.substr(0, 4);
  TypeInto(box, start);
  RunTicks(30);
  const std::vector<std::string> offered = wineries(other);
  EXPECT_NE(std::find(offered.begin(), offered.end(), FromQString(box->currentText())), offered.end())
      << "the completion proposed: " << FromQString(box->currentText());
  const int rows = GridDataRowCount(&grid);
  EXPECT_GT(rows, 0);
  for (int r = 1; r <= rows; ++r) EXPECT_NE(StrFindText(grid.Cell(4, r), start), std::string::npos) << r;
  EXPECT_EQ(MainStatusLine, std::to_string(rows) + " matching wines");
}

// The winery box proposes a completion as the user types; the grid lists
// what was typed until the completion is accepted.
TEST_F(DailyRoad, TheAddWineGridFollowsWhatWasTypedNotTheCompletion) {
  IniInitSearchColumns();
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  RunTicks();
  auto* box = qobject_cast<TMainCombo*>(Form->sAddWineWinery);
  ASSERT_NE(box, nullptr);
  QStringList wineries;
  for (size_t n = 1; n < Guide.Wines.size(); ++n) wineries << QString::fromLatin1(Guide.Wines[n].Winery.c_str());
  wineries.removeDuplicates();
  wineries.sort(Qt::CaseInsensitive);
  box->clear();
  box->addItems(wineries);
  const std::string typed = wineries.front().left(1).toStdString();
  TypeInto(box, typed);
  RunTicks(30);
  ASSERT_TRUE(box->lineEdit()->hasSelectedText()) << "a completion is proposed";
  EXPECT_EQ(FromQString(box->TypedText()), typed);
  TWineGrid& grid = MainAddWineGrid();
  std::set<std::string> listed;
  for (int row = 1; row < grid.RowCount(); ++row) listed.insert(grid.Cell(4, row));
  EXPECT_GT(listed.size(), 1u) << "every winery with \"" << typed << "\" is listed";

  QTest::keyClick(Form->windowHandle(), Qt::Key_Return);
  RunTicks(30);
  listed.clear();
  for (int row = 1; row < grid.RowCount(); ++row) listed.insert(grid.Cell(4, row));
  EXPECT_EQ(listed, std::set<std::string>{FromQString(box->currentText())}) << "Enter accepts the completion";
}

// A name typed whole in another case than the list's stays as typed when
// the box is left or Enter pressed: the box does not swap in the item.
TEST_F(DailyRoad, ANameTypedInAnotherCaseThanTheListsStaysAsTyped) {
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  RunTicks();
  auto* box = qobject_cast<TMainCombo*>(Form->ControlAs<QWidget>("sAddWineRegion"));
  ASSERT_NE(box, nullptr);
  for (const bool byEnter : {false, true}) {
    SCOPED_TRACE(byEnter ? "Enter" : "Tab");
    box->clear();
    box->addItems({"", "Nz Nelson", "Usa Ca Amador"});
    TypeInto(box, "NZ Nelson");
    QTest::keyClick(Form->windowHandle(), Qt::Key_Delete);
    QTest::keyClick(Form->windowHandle(), byEnter ? Qt::Key_Return : Qt::Key_Tab);
    RunTicks();
    EXPECT_EQ(FromQString(box->currentText()), "NZ Nelson");
  }
}

// The bottle count of an add: more than a record holds is said, not cut
// while typing; none is added only when the user means it.
TEST_F(DailyRoad, AnAddSaysWhatIsWrongWithItsBottleCount) {
  IniInitSearchColumns();
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  const guidegen::TMadeWine& wine = Guide.Wines[2];
  TypeInto(Form->sAddWineWinery, wine.Winery);
  QTest::keyClick(Form->windowHandle(), Qt::Key_Return);
  RunTicks(30);
  TWineGrid& grid = MainAddWineGrid();
  int row = 1;
  while (row < grid.RowCount() && grid.Cell(5, row) != wine.Label) ++row;
  ASSERT_LT(row, grid.RowCount());
  TWineGridView* g = Form->StringGridAddWineWines;
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, 4)).center());
  RunTicks();
  auto* total = Form->ControlAs<QLineEdit>("sAddWineTotal");

  struct TCase {
    const char* typed;
    const char* said;
    int answer;
    int records;  // in the bodrel after the add
  };
  const TCase cases[] = {
      {"99999", "You cannot have more than 9999 bottle(s) per record", mrOk, 5},
      {"0", "No bottles are entered for", mrCancel, 5},
      {"0", "No bottles are entered for", mrOk, 6},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeInto(total, c.typed);
    EXPECT_EQ(FromQString(total->text()), c.typed) << "the box keeps what was typed";
    Dialogs().Expect(c.said, c.answer);
    if (c.records == 6) Dialogs().Expect("added to your bodrel", mrOk);
    Press("SpeedButtonAddAWine");
    TBodrel r = BlankBodrel;
    EXPECT_EQ(IOBodrelRecordCount(std::string(), r), c.records);
  }
  TBodrel added = BlankBodrel;
  IOBodrelReadRecord(std::string(), added, 6);
  EXPECT_EQ(StrDecodeLine(added.Wine.Names.Label), wine.Label);
  EXPECT_EQ(added.Data.Qty, 0);
}

// A bodrel opened from the recent list while the Bodrel page is shown is
// listed, though the page does not change; a record search made before
// the display runs still searches.
TEST_F(DailyRoad, ABodrelOpenedFromTheRecentListIsListedOnTheShownPage) {
  const std::string other = TestRoot() + "/Other.bxt";
  BodrelTest::WriteBodrelFile(other, IOBodrelHeaderLine("", ""),
                              {BodrelTest::StoredLine(Wines[2]), BodrelTest::StoredLine(Wines[4])});
  ASSERT_EQ(GridDataRowCount(&MainBodrelGrid()), 5);
  for (const auto& [file, listed] : {std::pair{other, 2}, std::pair{Cellar, 5}}) {
    MainReopenListAdd(file);
    ASSERT_EQ(RecentBodrels.front(), file);
    DoMainReopenMenuClick(0);
    ASSERT_TRUE(IOBodrelSameFile(OpenBodrelFile, file));
    EXPECT_EQ(Form->WinePages->currentWidget(), Form->TabSheetBodrel);
    EXPECT_FALSE(MainDisplayPending) << "a record search now would give up";
    TWineFilter filter = BlankFilter;
    TBodrel found = BlankBodrel;
    EXPECT_GT(RulesSlots.IOBodrelFindNext(std::string(), found, {}, filter, 0, 0, 1, SearchSourceBodrel), 0);
    RunTicks();
    EXPECT_EQ(GridDataRowCount(&MainBodrelGrid()), listed) << file;
    EXPECT_GT(RowOf(2), 0) << file;
  }
}

// Changing to a page that clears itself on entry shows its search tab with
// an empty box; the Clear button on the Search page empties its box; the
// pages-changed callback follows the tab the window shows.
TEST_F(DailyRoad, APageChangeResetsThePagesSearchTab) {
  MainPagesReady = true;
  AutoClearBodrelFieldsOnEntry = "Y";
  Form->WinePages->setCurrentWidget(Form->TabSheetAddWine);
  RunTicks();
  EXPECT_EQ(MainPageNumber, 2);
  Form->sFieldBodrelSearch->setText("zz");
  Form->BodrelNotesPages->setCurrentIndex(2);
  Form->WinePages->setCurrentWidget(Form->TabSheetBodrel);
  EXPECT_EQ(MainPageNumber, 1);
  EXPECT_EQ(Form->BodrelNotesPages->currentIndex(), 0);
  EXPECT_EQ(Form->sFieldBodrelSearch->text(), "");
  RunTicks();
  EXPECT_EQ(GridDataRowCount(&MainBodrelGrid()), 5);

  Form->SearchFor->setText("shiraz");
  {
    // Shown without the change signal: the callback does the change.
    const QSignalBlocker quiet(Form->WinePages);
    Form->WinePages->setCurrentWidget(Form->TabSheetSearch);
  }
  MainPagesChanged();
  EXPECT_EQ(MainPageNumber, 0);
  Press("SpeedButtonClearAll");
  EXPECT_EQ(Form->SearchFor->text(), "");
  EXPECT_EQ(Form->WinePages->currentWidget(), Form->TabSheetSearch);
}

// A search typed through the boxes lists its wines: the open bodrel's in
// the Bodrel grid, the guide's in the Add Wine grid.
TEST_F(DailyRoad, ASearchTypedInEitherBoxListsItsWines) {
  const std::string word = StrDecodeLine(Wines[2].Wine.Names.Label);
  TypeInto(Form->sFieldBodrelSearch, word);
  RunTicks();
  TWineGrid& grid = MainBodrelGrid();
  EXPECT_GT(RowOf(2), 0);
  const int l = GridColumnOfHeading(&grid, 0, "Label");
  ASSERT_GE(l, 0);
  for (int r = 1; r <= GridDataRowCount(&grid); ++r) EXPECT_EQ(grid.Cell(l, r), word) << r;
  EXPECT_LT(GridDataRowCount(&grid), 5);

  Form->WinePages->setCurrentWidget(Form->TabSheetAddWine);
  RunTicks();
  const std::string winery = Guide.Wines[1].Winery;
  TypeInto(Form->sFieldAddWineSearch, winery);
  RunTicks();
  TWineGrid& add = MainAddWineGrid();
  const int w = GridColumnOfHeading(&add, 0, "Winery");
  ASSERT_GE(w, 0);
  ASSERT_GT(GridDataRowCount(&add), 0);
  EXPECT_GT(MainRoad::RowOf(add, winery, Guide.Wines[1].Label), 0);
  for (int r = 1; r <= GridDataRowCount(&add); ++r)
    EXPECT_NE(StrFindText(add.Cell(w, r) + " " + add.Cell(w + 1, r), winery), std::string::npos) << r;
}

TEST_F(DailyRoad, TheDeleteQuestionNamesTheWine) {
  ClickWine(3);  // no bottles left: the take-out button offers to delete it
  Dialogs().Expect("Delete " + StrDecodeLine(IOBodrelWineName(Wines[3])) + "?", mrCancel);
  Press("SpeedButtonDrovelOrModify");
  EXPECT_TRUE(Dialogs().Script.empty());
  ExpectStoredAsMadeBut({});
}

// A click on a row leaves the keys with the grid: the next Down shows the
// next wine and changes nothing of the one shown.
TEST_F(DailyRoad, AfterAClickTheArrowKeysStayWithTheGrid) {
  QApplication::setActiveWindow(Form.get());
  Form->activateWindow();
  ClickWine(0);
  EXPECT_EQ(QApplication::focusWidget(), Grid());
  const int row = BodrelGridRow;
  // Delivered as the system delivers keys: to whatever has the focus.
  QTest::keyClick(Form->windowHandle(), Qt::Key_Down);
  RunTicks();
  EXPECT_EQ(BodrelGridRow, row + 1);
  EXPECT_EQ(PageWinery(), FromQString(Grid()->model()->index(row, 4).data().toString()));
  EXPECT_EQ(MainBodrelEditState, 1) << "no box of the page was changed";
  // The selection follows the key: the pop-up's delete and tag printing act
  // on the wine shown, and only its row is painted as selected.
  EXPECT_EQ(MainMultiSelect.Count(), 1);
  EXPECT_TRUE(DoMainStringGridBodrelWinesGetCellColor(row + 1));
  EXPECT_FALSE(DoMainStringGridBodrelWinesGetCellColor(row));
  EXPECT_EQ(QApplication::focusWidget(), Grid());
  EXPECT_TRUE(Dialogs().Shown.empty()) << Dialogs().Shown.front().Text;
  ExpectStoredAsMadeBut({});
}

// The grid's pop-up menu for one row, then for two rows picked with Ctrl,
// which are painted as selected; the tags printed are those of both wines.
TEST_F(DailyRoad, ThePopupMenuOffersWhatActsOnTheSelectedRows) {
  QMenu* menu = Form->MainPopupBodrelMenu;
  const auto shown = [menu](const char* item) { return menu->findChild<QAction*>(item)->isVisible(); };
  const auto popup = [&](size_t wine) {
    const QPoint at = Grid()->visualRect(Grid()->model()->index(RowOf(wine) - 1, 4)).center();
    QTest::mousePress(Grid()->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Grid()->viewport(), Qt::RightButton, {}, at);
    emit Grid()->customContextMenuRequested(at);
    QApplication::processEvents();
    EXPECT_TRUE(menu->isVisible());
    Shot(menu, "bodrel-grid-popup");
    menu->hide();
    RunTicks();
  };
  ClickWine(0);
  popup(0);
  for (const char* item : {"MenuBodrelSort", "MenuBodrelInsertColumn", "Transfer1bottleto1", "MenuBodrelDrovel",
                           "agsRacks1", "MainPopupBodrelLine3", "PrintTagsForSelectedRecords"})
    EXPECT_TRUE(shown(item)) << item;
  EXPECT_EQ(menu->findChild<QAction*>("MenuBodrelDeleteRecord")->text(), "Delete This Record");

  const QPoint second = Grid()->visualRect(Grid()->model()->index(RowOf(2) - 1, 4)).center();
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
  RunTicks();
  EXPECT_EQ(PageWinery(), Winery(0)) << "a Ctrl click shows no other wine";
  popup(2);
  EXPECT_EQ(MainMultiSelect.Count(), 2);
  for (const char* item : {"MenuBodrelSort", "MenuBodrelSortby", "MainPopupBodrelLine2", "MenuBodrelSmallFonts",
                           "MenuBodrelInsertColumn", "MenuBodrelDefaultColumns", "MainPopupBodrelLine4",
                           "Transfer1bottleto1", "MenuCopyRecordtoBodrel", "MoveThisRecordtoBodrel1",
                           "MainPopupBodrelLine5", "MenuBodrelDrovel", "agsRacks1"})
    EXPECT_FALSE(shown(item)) << item;
  for (const char* item : {"AddtoWineClipboard1", "MenuBodrelDeleteRecord", "PrintTagsForSelectedRecords"})
    EXPECT_TRUE(shown(item)) << item;
  EXPECT_EQ(menu->findChild<QAction*>("MenuBodrelDeleteRecord")->text(), "Delete Selected Records");

  // Both rows are painted in the selection colour, the others not.
  const QBrush highlight = Grid()->palette().brush(QPalette::Highlight);
  for (size_t wine = 0; wine < Wines.size(); ++wine) {
    const QVariant brush = Grid()->model()->index(RowOf(wine) - 1, 1).data(Qt::BackgroundRole);
    EXPECT_EQ(brush.isValid() && brush.value<QBrush>() == highlight, wine == 0 || wine == 2) << wine;
  }

  TagPerBottle = "Y";
  std::vector<std::string> tags;
  ReportsSlots.DoPrintShowPrintDialog = [&](const std::string& name, const TListBodrel* records) {
    EXPECT_EQ(name, "( Selected Tags )");
    TListBodrel copy;
    const_cast<TListBodrel*>(records)->CopyTo(copy);
    for (int p = 1; p < copy.Count(); ++p) tags.push_back(copy.SelectRecord(p).GetWinery());
  };
  QAction* print = menu->findChild<QAction*>("PrintTagsForSelectedRecords");
  ASSERT_TRUE(print->isEnabled());
  print->trigger();
  EXPECT_EQ(tags.size(), size_t(Wines[0].Data.Qty + Wines[2].Data.Qty)) << "one tag a bottle";

  // Back to one row: the delete item names one record again.
  ClickWine(1);
  popup(1);
  EXPECT_EQ(menu->findChild<QAction*>("MenuBodrelDeleteRecord")->text(), "Delete This Record");
  EXPECT_TRUE(shown("MenuBodrelDrovel"));
  EXPECT_TRUE(Dialogs().Shown.empty()) << Dialogs().Shown.front().Text;
}

// A heading dragged before the first: the column list setting and the grid
// follow, the heading shows the grid's own order, and a row picked after
// it is still the wine it shows.
TEST_F(DailyRoad, AColumnDraggedToTheFrontTakesItsWinesAndSettingWithIt) {
  // The grid as the display task leaves it (its first fill fits the columns).
  BgndDisplayTask(1);
  RunTicks();
  QHeaderView* header = Grid()->horizontalHeader();
  TWineGrid& grid = MainBodrelGrid();
  const TStrList before = BodrelGridColumns;
  std::vector<std::string> headings;
  for (int c = 0; c < grid.ColCount(); ++c) headings.push_back(grid.Cell(c, 0));
  const int winery = GridColumnOfHeading(&grid, 0, "Winery");
  ASSERT_GT(winery, 0);
  const int wineryWidth = grid.ColWidth(winery);
  // Pressed on the heading, dragged with the button held, let go on the
  // first heading.
  const int y = header->height() / 2;
  const QPoint from(header->sectionViewportPosition(winery) + header->sectionSize(winery) / 2, y);
  const QPoint to(header->sectionViewportPosition(0) + 3, y);
  const auto send = [header](QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), header->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &e);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  for (int step = 1; step <= 8; ++step) send(QEvent::MouseMove, from + (to - from) * step / 8, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::NoButton);
  RunTicks();
  Shot(Form.get(), "bodrel-column-dragged");

  // The setting's empty names show no column.
  TStrList expected = before;
  std::erase(expected, std::string());
  expected.erase(expected.begin() + winery);
  expected.insert(expected.begin(), "Winery");
  EXPECT_EQ(BodrelGridColumns, expected);
  EXPECT_EQ(grid.ColWidth(0), wineryWidth);
  EXPECT_EQ(header->sectionSize(0), wineryWidth);
  EXPECT_EQ(StrListGetItem(0, BodrelColumnWidths), std::to_string(wineryWidth));
  for (int c = 0; c < header->count(); ++c) EXPECT_EQ(header->visualIndex(c), c) << c;
  std::rotate(headings.begin(), headings.begin() + winery, headings.begin() + winery + 1);
  for (int c = 0; c < grid.ColCount(); ++c) EXPECT_EQ(grid.Cell(c, 0), headings[size_t(c)]) << c;
  for (size_t wine = 0; wine < Wines.size(); ++wine)
    EXPECT_EQ(grid.Cell(0, RowOf(wine)), Winery(wine)) << wine;

  const int row = RowOf(2);
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(Grid()->model()->index(row - 1, 3)).center());
  RunTicks();
  EXPECT_EQ(PageWinery(), Winery(2));
  EXPECT_TRUE(Dialogs().Shown.empty()) << Dialogs().Shown.front().Text;
}

}  // namespace
}  // namespace drovel::test
