#pragma once
// The main form over a made guide of 150 wines, with every subsystem
// installed as the program installs it, for tests that walk the daily road
// through the real widgets. With DROVEL_SCREENSHOTS set to a folder, the
// pages and dialogs along the road are saved there as pictures.
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "../../bodrel/BodrelFixture.h"
#include "MadeGuide.h"
#include "TestSupport.h"

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/TransactionLog.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/GuideInstall.h"
#include "guide/RefInit.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/ui/WineGridView.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/ui/fMAIN.h"
#include "mainwindow/WineGrid.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesFields.h"
#include "pages/PagesInstall.h"
#include "pages/PagesPick.h"
#include "pages/RecordCommands.h"
#include "pages/ui/fConfirmDrovel.h"
#include "pages/ui/fFldSelect.h"
#include "pages/ui/PagesUi.h"
#include "racks/RacksInstall.h"
#include "reports/ReportsInstall.h"
#include "rules/ui/RulesUi.h"
#include "rules/DoRule.h"

namespace drovel::test {

inline void Shot(QWidget* w, const char* name) {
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
    ReportsInstallSlots();
    PagesUiInstall();
    RulesUiInstall();
    guidegen::TMakeOptions options;
    options.Code = "USA";
    options.Wines = 150;
    Guide = LoadMadeGuide(options);
    // No test waits on a modal form: one nobody expected fails it.
    ConfirmDrovelExecHook = [](TConfirmDrovelForm& form) {
      ADD_FAILURE() << "unexpected take-out confirmation: " << FromQString(form.sDlgMessage->text());
      form.reject();
    };
    FldSelectExecHook = [](TDlgFieldSelect&) {
      ADD_FAILURE() << "unexpected field selection dialog";
      return false;
    };
    DoMainInitialization();
    Form = std::make_unique<TMainForm>();
    Form->resize(1200, 800);
    Form->show();
  }
  void TearDown() override {
    MainCloseBodrel();
    ConfirmDrovelExecHook = nullptr;
    FldSelectExecHook = nullptr;
    Form.reset();
    DoMainFinalization();
    SlotsReset();
  }

  // As a started program: the tick scheduler serves the display requests,
  // and nothing of an earlier test in this process is left on the pages.
  static void StartAsRunning() {
    Dialogs().Shown.clear();
    MainStartCountdown = 0;
    MainReady = true;
    MainAutobackupDone = true;
    MainAddWineRecord = MainBodrelRecord = BlankBodrel;
    MainAddWineEditState = MainBodrelEditState = 0;
    MainDisplayCountdown = 0;
    MainDisplayPending = MainDisplaying = false;
    MainClearSavedFilter();
  }
  // Opens the bodrel and lists its wines on the Bodrel page, as a user
  // who opened it and picked that page sees them.
  void OpenOnBodrelPage(const std::string& file) {
    MainOpenBodrelByName(file);
    ASSERT_TRUE(BodrelIsOpen);
    MainShowPage(MainPageToTab(1), false);
    MainPageNumber = 1;
    IOBodrelRefreshBodrelGrid();
    RunTicks();
  }
  // Ctrl+S through the window, as the system delivers keys, so that the
  // shortcut acts.
  void PressCtrlS() {
    QApplication::setActiveWindow(Form.get());
    Form->activateWindow();
    QTest::keyClick(Form->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    RunTicks();
  }
  // Lets the tick scheduler and the window run as the program's timer would.
  static void RunTicks(int ticks = 12) {
    for (int i = 0; i < ticks; ++i) {
      DoMainTimer1Timer();
      QApplication::processEvents();
    }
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

  // Record i + 1 of a bodrel made here: the i-th of every seventh wine of
  // the made guide, red, of vintage 2010 + i, with that stock.
  TBodrel MadeRecord(size_t i, int stock) const {
    const guidegen::TMadeWine& made = Guide.Wines[1 + 7 * i];
    TBodrel r = BlankBodrel;
    r.RecordID = int16_t(i + 1);
    r.Wine.Names = {StrEncodeLine(made.Winery), StrEncodeLine(made.Label), StrEncodeLine(made.Variety), "USA Napa"};
    r.Wine.Vintage = r.Wine.GuideVintage = IOBodrelYearToByte(2010 + int(i));
    r.Wine.TypeBits = TypeRed;
    r.Data.Qty = int16_t(stock);
    r.Data.CountryCode = "USA";
    return r;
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
  // A click on the Bodrel grid's row of the wine, as the user picks it.
  void ClickListedWine(const TBodrel& wine) {
    const TWineStrings& n = wine.Wine.Names;
    const int row = RowOf(MainBodrelGrid(), StrDecodeLine(n.Winery), StrDecodeLine(n.Label));
    ASSERT_GT(row, 0) << StrDecodeLine(n.Winery) << " is listed";
    TWineGridView* g = Form->StringGridBodrelWines;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, 4)).center());
    RunTicks();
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

}  // namespace drovel::test
