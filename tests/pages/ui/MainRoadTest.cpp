// The daily road on the main form: a bodrel opened, a guide wine added with
// its bottles, shown on the Bodrel page, one bottle taken out through the
// confirmation, a note changed and the bodrel saved; the file read back and
// the transaction log agree. With DROVEL_SCREENSHOTS set to a folder, the
// pages and dialogs along the road are saved there as pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>

#include <cstdlib>
#include <memory>
#include <set>

#include "MadeGuide.h"
#include "TestSupport.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/TransactionLog.h"
#include "common/Countries.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/LineCodec.h"
#include "common/Init.h"
#include "common/ListFile.h"
#include "common/Main.h"
#include "common/LineCodec.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/GuideInstall.h"
#include "guide/RefInit.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/WineGrid.h"
#include "mainwindow/ui/fMAIN.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesFields.h"
#include "pages/PagesInstall.h"
#include "pages/PagesPick.h"
#include "pages/RecordCommands.h"
#include "pages/ui/PagesUi.h"
#include "pages/ui/fConfirmDrovel.h"
#include "pages/ui/fFldSelect.h"
#include "racks/RacksInstall.h"
#include "rules/DoRule.h"

namespace drovel::test {
namespace {

void Shot(QWidget* w, const char* name) {
  const char* folder = std::getenv("DROVEL_SCREENSHOTS");
  if (!folder || !*folder || !w) return;
  w->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

class MainRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    IniSetDates();
    UtilSetProgramPaths();
    UtilSetDataFolders();
    IniInitFieldNames();
    IniInitRegVariables();
    IniDefaultUserFieldCaptions();
    IniDefaultOptionSlotFields();
    // The grids' columns as a first run sets them.
    IniDefaultBodrelColumns();
    IniInitSearchColumns();
    CreateSampleBodrel = "N";
    TagEnable = "D";
    RatingOrMerit = "Merit";
    BodrelInstallSlots();
    GuideInstallSlots();
    RulesInstallSlots();
    RacksInstallSlots();
    PagesInstallSlots();
    PagesUiInstall();
    guidegen::TMakeOptions options;
    options.Code = "USA";
    options.Wines = 150;
    Guide = LoadMadeGuide(options);
    DoMainInitialization();
    Form = std::make_unique<TMainForm>();
    Form->resize(1200, 800);
    Form->show();
  }
  void TearDown() override {
    ConfirmDrovelExecHook = nullptr;
    FldSelectExecHook = nullptr;
    MainCloseBodrel();
    Form.reset();
    DoMainFinalization();
    SlotsReset();
  }

  std::string MakeBodrel() {
    const std::string file = TestRoot() + "/Cellar.bxt";
    std::string bytes = "DrovelBodrel,2019,201907220,,\r\nRecord ID,Ref Yr,Vintage,Winery,Label,Variety,Region\r\n";
    bytes += "1,,2010,Hill Estate,Reserve,Shiraz,AUS Barossa\r\nEOF\r\nBodrel Log\r\nSee Logfile\r\nEOF\r\n";
    for (const char* section : {"Extra Winery Details", "Racks", "Rules", "Report Templates", "Backups", "Config"})
      bytes += std::string(section) + "\r\nEOF\r\n";
    WriteFile(file, bytes);
    return file;
  }

  void Press(const char* button) {
    QAction* a = Form->ToolAction(button);
    ASSERT_NE(a, nullptr) << button;
    a->setEnabled(true);
    a->trigger();
  }

  // The first row of the grid showing the wine (0 when none).
  static int RowOf(TWineGrid& grid, const std::string& winery, const std::string& label) {
    const int w = GridColumnOfHeading(&grid, 0, "Winery"), l = GridColumnOfHeading(&grid, 0, "Label");
    for (int r = 1; w >= 0 && l >= 0 && r < grid.RowCount(); ++r)
      if (grid.Cell(w, r) == winery && grid.Cell(l, r) == label) return r;
    return 0;
  }
  // The wine's stock as the Bodrel grid shows it after a fill.
  static std::string BodrelGridStock(const guidegen::TMadeWine& wine) {
    IOBodrelRefreshBodrelGrid();
    TWineGrid& grid = MainBodrelGrid();
    const int row = RowOf(grid, wine.Winery, wine.Label);
    const int stock = GridColumnOfHeading(&grid, 0, "Stock");
    return row > 0 && stock >= 0 ? grid.Cell(stock, row) : std::string("(not listed)");
  }

  guidegen::TMadeGuide Guide;
  std::unique_ptr<TMainForm> Form;
};

TEST_F(MainRoad, AddTakeOutChangeAndSave) {
  const std::string file = MakeBodrel();
  MainOpenBodrelByName(file);
  ASSERT_TRUE(BodrelIsOpen);

  // The guide wine found by a search and picked from its Add Wine row is
  // left on the page.
  const guidegen::TMadeWine& wine = Guide.Wines[1];
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  BgndDisplaySearch(wine.Winery);
  TWineGrid& addGrid = MainAddWineGrid();
  const int row = RowOf(addGrid, wine.Winery, wine.Label);
  ASSERT_GT(row, 0) << "the searched wine is listed";
  MainAddWineDisplayFromGrid(row);
  EXPECT_EQ(FromQString(Form->sAddWineWinery->currentText()), wine.Winery);
  EXPECT_EQ(FromQString(Form->ControlAs<QComboBox>("sAddWineLabel")->currentText()), wine.Label);
  Form->ControlAs<QLineEdit>("sAddWineVintage")->setText("2015");
  Form->ControlAs<QLineEdit>("sAddWineTotal")->setText("6");
  Form->ControlAs<QToolButton>("ButtonAddWineRed")->setChecked(true);
  MainReadAddWinePage(true);
  Shot(Form.get(), "add-wine-page");

  Dialogs().Expect("6 bottles of", mrOk);
  Press("SpeedButtonAddAWine");
  ASSERT_EQ(IOBodrelRecordCount(std::string(), MainBodrelRecord), 2);

  // Shown on the Bodrel page and in the Bodrel grid.
  MainShowPage(MainPageToTab(1), false);
  MainPageNumber = 1;
  EXPECT_EQ(BodrelGridStock(wine), "6");
  MainBodrelDisplayRecord(2, std::string());
  EXPECT_EQ(FromQString(Form->sFieldBodrelWinery->currentText()), wine.Winery);
  EXPECT_EQ(FromQString(Form->ControlAs<QLineEdit>("sBodrelTotal")->text()), "6");
  Shot(Form.get(), "bodrel-page");

  // One bottle out through the confirmation, with a refused date first.
  int shown = 0;
  ConfirmDrovelExecHook = [&](TConfirmDrovelForm& form) {
    ++shown;
    Shot(&form, "take-out-confirmation");
    form.sDlgFieldValue->setText("soon");
    form.accept();
    EXPECT_EQ(form.result(), 0) << "no date: the form stays open";
    form.sDlgFieldValue->setText("14 Mar 2021");
    form.accept();
  };
  Dialogs().Expect("valid date", mrOk);
  Dialogs().Expect("One bottle of", mrOk);
  Press("SpeedButtonDrovelOrModify");
  EXPECT_EQ(shown, 1);
  TBodrel stored = BlankBodrel;
  IOBodrelReadRecord(std::string(), stored, 2);
  EXPECT_EQ(stored.Data.Qty, 5);
  EXPECT_EQ(stored.Data.DateDroveled, "14 Mar 2021");
  EXPECT_EQ(FromQString(Form->ControlAs<QLineEdit>("sBodrelTotal")->text()), "5");
  EXPECT_EQ(BodrelGridStock(wine), "5");

  // A note changed and saved with the same button.
  Form->ControlAs<QTextEdit>("sBodrelNotes1")->setPlainText("Great with lamb");
  MainBodrelPageEdited();
  ASSERT_EQ(MainBodrelEditState, 2);
  Press("SpeedButtonDrovelOrModify");
  IOBodrelReadRecord(std::string(), stored, 2);
  EXPECT_EQ(stored.Data.UserNotes1, "Great with lamb");
  EXPECT_EQ(stored.Data.Qty, 5);

  DoMainSaveBodrel1Click();
  MainCloseBodrel();
  const std::string bytes = ReadFile(file);
  EXPECT_NE(bytes.find("Great with lamb"), std::string::npos);
  EXPECT_NE(bytes.find(wine.Winery), std::string::npos);

  // The log holds the add and the take-out of the wine.
  TStrList log;
  std::string name = "Bodrel Log";
  StrListLoadSingle(LogLogfileName(file), name, log);
  int entries = 0;
  for (const std::string& line : log) entries += line.find(wine.Winery) != std::string::npos;
  EXPECT_GE(entries, 2);

  // Reopened, the record reads back as saved.
  MainOpenBodrelByName(file);
  IOBodrelReadRecord(std::string(), stored, 2);
  EXPECT_EQ(stored.Data.Qty, 5);
  EXPECT_EQ(stored.Data.UserNotes1, "Great with lamb");
}

TEST_F(MainRoad, FieldSelectionDialogChoosesAnOptionField) {
  FldSelectExecHook = [](TDlgFieldSelect& d) {
    Shot(&d, "field-selection");
    EXPECT_EQ(d.windowTitle(), "Select Field To Display");
    const int sku = d.sFldFields->findText("SKU");
    EXPECT_GE(sku, 0);
    d.sFldFields->setCurrentIndex(sku);
    return true;
  };
  PagesChooseOptionField(25);
  EXPECT_EQ(OptionSlotFieldNames[25], "SKU");
  EXPECT_EQ(FromQString(Form->ControlAs<QLabel>("sAddWineOption5Label")->text()), "SKU");
}

TEST(FieldSelectDialog, FreeTextAndNotesModes) {
  FldSelectExecHook = [](TDlgFieldSelect& d) {
    EXPECT_TRUE(d.sFldText->isVisibleTo(&d));
    EXPECT_FALSE(d.sFldFields->isVisibleTo(&d));
    EXPECT_EQ(d.sFldText->text(), "Default");
    d.sFldText->setText("Mine");
    return true;
  };
  EXPECT_EQ(FldSelectPickFieldOrText("", "Text:Default", "Caption", true), "Text:Mine");
  FldSelectExecHook = [](TDlgFieldSelect& d) {
    EXPECT_TRUE(d.FieldNotesDetails->isVisibleTo(&d));
    EXPECT_EQ(d.FieldNotesDetails->toPlainText(), "a\nb");
    d.FieldNotesDetails->setPlainText("c\nd");
    return true;
  };
  EXPECT_EQ(FldSelectEditNotes("a/nb", "Notes"), "c/nd");
  FldSelectExecHook = [](TDlgFieldSelect&) { return false; };
  EXPECT_EQ(FldSelectEditNotes("a/nb", "Notes"), "a/nb");
  // A second pick while one is open gives the current value at once.
  FldSelectExecHook = [](TDlgFieldSelect&) {
    EXPECT_EQ(FldSelectPickField("Price", ",SKU", "x"), "Price");
    return false;
  };
  EXPECT_EQ(FldSelectPickField("Price", ",SKU,2005User Field 7", "x"), "");
  FldSelectExecHook = nullptr;
}

TEST_F(MainRoad, AGuideWinePickedFromTheAddWineGridFillsThePage) {
  IniInitSearchColumns();
  const guidegen::TMadeWine& wine = Guide.Wines[1];
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  BgndDisplaySearch(wine.Winery + " " + wine.Label);
  TWineGrid& grid = MainAddWineGrid();
  int row = 0;
  for (int r = 1; r < grid.RowCount() && row == 0; ++r) {
    if (grid.Cell(4, r) == wine.Winery && grid.Cell(5, r) == wine.Label) row = r;
  }
  ASSERT_GT(row, 0) << "the search lists the wine";
  const std::string vintage = grid.Cell(0, row);
  ASSERT_FALSE(vintage.empty());

  MainAddWineLookUpRow(row, std::string());
  EXPECT_EQ(FromQString(Form->sAddWineWinery->currentText()), wine.Winery);
  EXPECT_EQ(FromQString(Form->ControlAs<QComboBox>("sAddWineLabel")->currentText()), wine.Label);
  EXPECT_EQ(FromQString(Form->ControlAs<QLineEdit>("sAddWineVintage")->text()), vintage);
  EXPECT_EQ(StrDecodeLine(MainAddWineRecord.Wine.Names.Winery), wine.Winery);
  EXPECT_EQ(IOBodrelByteToYearText(MainAddWineRecord.Wine.Vintage), vintage);
}

}  // namespace
}  // namespace drovel::test

namespace drovel::test {
namespace {

// A guide wine's notes as the pages keep them: its own notes first, the
// notes on its variety after their heading; nothing for a wine the guide
// does not hold.
TEST_F(MainRoad, GuideWineNotesJoinTheWineAndItsVariety) {
  std::set<std::string> noted;
  for (const guidegen::TVarietalNote& n : guidegen::VarietalNotes()) noted.insert(n.Variety);
  int withNotes = 0, withVarietal = 0;
  for (size_t n = 1; n < Guide.Wines.size(); ++n) {
    const guidegen::TMadeWine& made = Guide.Wines[n];
    const std::string notes = StrDecodeLine(MainGuideWineNotes(int(n)));
    if (!made.Notes.empty()) {
      ++withNotes;
      EXPECT_EQ(notes.rfind(made.Notes, 0), 0u) << n << ": " << notes;
    }
    if (noted.count(made.Variety)) {
      ++withVarietal;
      EXPECT_NE(notes.find("Varietal Notes:\r\n\r\n" + made.Variety + ":"), std::string::npos) << n;
    }
    EXPECT_EQ(notes, StrTrim(notes)) << n;
  }
  EXPECT_GT(withNotes, 0);
  EXPECT_GT(withVarietal, 0);
  EXPECT_EQ(MainGuideWineNotes(int(Guide.Wines.size()) + 5), "");
  EXPECT_EQ(MainGuideWineNotes(-1), "");
}

}  // namespace
}  // namespace drovel::test
