// Clicks on the Add Wine grid through the real widgets: a guide wine picked
// after a barcode was typed takes the barcode, and a click on a row's
// country makes that country's guide the one searched.
#include <QTest>

#include "MainRoadFixture.h"

#include "common/GuideSlots.h"
#include "common/SettingsReference.h"
#include "mainwindow/GridCommands.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/ui/WineGridView.h"

namespace drovel::test {
namespace {

class AddWineGridRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    StartAsRunning();
    MainOpenBodrelByName(MakeBodrel());
    ASSERT_TRUE(BodrelIsOpen);
    MainShowPage(MainPageToTab(2), false);
    MainPageNumber = 2;
    // A guide wine without a barcode of its own.
    for (size_t i = 1; i < Guide.Wines.size() && !Wine; ++i)
      if (Guide.Wines[i].Barcodes.empty()) Wine = &Guide.Wines[i];
    ASSERT_NE(Wine, nullptr);
  }
  void TearDown() override {
    MainTypedBarcode.clear();
    MainRoad::TearDown();
  }
  // Lists the wine in the Add Wine grid; its row.
  int ListWine() {
    BgndDisplaySearch(Wine->Winery);
    const int row = RowOf(MainAddWineGrid(), Wine->Winery, Wine->Label);
    EXPECT_GT(row, 0) << "the searched wine is listed";
    return row;
  }
  void ClickRow(int row, int column = 1) {
    TWineGridView* g = Form->StringGridAddWineWines;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, column)).center());
    RunTicks();
  }
  const guidegen::TMadeWine* Wine = nullptr;
};

TEST_F(AddWineGridRoad, AWinePickedAfterATypedBarcodeTakesItAndTheSkuWhenAsked) {
  const std::string typed = "9312345678907";
  for (const char* copy : {"N", "Y"}) {
    CopyBarcodeToSKU = copy;
    MainTypedBarcode = typed;
    const int row = ListWine();
    ASSERT_GT(row, 0);
    ClickRow(row);
    EXPECT_EQ(MainAddWineRecord.Wine.Names.Label, StrEncodeLine(Wine->Label)) << copy;
    EXPECT_EQ(MainAddWineRecord.Data.Barcode, typed) << copy;
    EXPECT_EQ(MainAddWineRecord.Data.SKU == typed, std::string(copy) == "Y") << copy;
    EXPECT_EQ(FromQString(Form->ControlAs<QLineEdit>("sAddwineBarcode")->text()), typed) << copy;
  }
  // Without a typed barcode the picked wine has none.
  MainTypedBarcode.clear();
  MainAddWineRecord = BlankBodrel;
  ClickRow(ListWine());
  EXPECT_EQ(MainAddWineRecord.Data.Barcode, "");
  EXPECT_EQ(AddWineGridClickedColumn, 1);
}

TEST_F(AddWineGridRoad, AClickOnARowsCountryLoadsThatCountrysGuide) {
  if (!IniCountryCodeListed("FRA")) {
    CountryCodes.push_back("FRA");
    CountryNames.push_back("France");
  }
  std::vector<std::string> loaded;
  GuideSlots.RefInitData = [&](const std::string& code) {
    loaded.push_back(code);
    UserCountry = code;
  };
  const int row = ListWine();
  ASSERT_GT(row, 0);
  // A listing with a country column, as the search of all countries gives.
  TWineGrid& grid = MainAddWineGrid();
  const int country = grid.ColCount() - 1;
  grid.SetCell(country, 0, "Country");
  grid.SetCell(country, row, "France");
  ClickRow(row, country);
  EXPECT_EQ(loaded, std::vector<std::string>{"FRA"});
  EXPECT_EQ(UserCountry, "FRA");
  EXPECT_EQ(AddWineGridClickedColumn, country);

  // A row without a country keeps the guide.
  loaded.clear();
  const int again = ListWine();
  grid.SetCell(country, 0, "Country");
  grid.SetCell(country, again, "");
  ClickRow(again, country);
  EXPECT_TRUE(loaded.empty());
}

// "Display All Wines" drops the picked wine first, or the guide would be
// narrowed to it.
TEST_F(AddWineGridRoad, DisplayAllWinesClearsThePickedWineAndListsTheGuide) {
  ClickRow(ListWine());
  ASSERT_EQ(MainAddWineRecord.Wine.Names.Label, StrEncodeLine(Wine->Label));
  DoMainMainAddwineDisplayAllWinesClick();
  RunTicks();
  EXPECT_EQ(MainAddWineRecord.Wine.Names.Winery, "");
  EXPECT_EQ(MainAddWineRecord.Wine.Names.Label, "");
  int other = 0;
  for (int row = 1; row < MainAddWineGrid().RowCount(); ++row)
    if (MainAddWineGrid().Cell(4, row) != StrEncodeLine(Wine->Winery)) ++other;
  EXPECT_GT(other, 0) << "wines of other wineries are listed";
}

}  // namespace
}  // namespace drovel::test
