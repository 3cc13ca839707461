// Importing and restoring through the Bodrel menu of the real window: a
// CSV file of another program added to the open bodrel, a backup restored
// with its options chosen in the dialog, and the entry that does nothing.
#include <QGroupBox>
#include <QPushButton>
#include <QtTest/QtTest>

#include "MainRoadFixture.h"
#include "bodrel/Restore.h"
#include "common/PagesSlots.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/ui/fRestoreOptions.h"

namespace drovel::test {
namespace {

// Drives the import, backup and restore commands against a real main form with a one-wine bodrel
// open, and checks the resulting grid, lines and records. A test first sets the file the dialog
// hook will return and scripts the expected message answers, then runs the command, because the
// hooks and the script must be in place before the command asks. What the file dialog was asked
// collects in a list the tests read back. The hooks and bodrel state are globals shared by the
// process, so set-up and tear-down put them in order around each test.
class ImportRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    MainStartCountdown = 0;
    MainReady = true;
    MainAutobackupDone = true;
    // Messages from building the form are dropped, so a test that expects no dialog sees only
    // those of its own command.
    Dialogs().Shown.clear();
    MainOpenBodrelByName(MakeBodrel());
    ASSERT_TRUE(BodrelIsOpen);
    MainShowPage(MainPageToTab(1), false);
    MainPageNumber = 1;
  }
  void TearDown() override {
    // The hooks are globals whose lambdas hold this fixture or a test's locals by reference, so
    // they must not outlive the test.
    MainFileDialogHook = nullptr;
    RestoreOptionsExecHook = nullptr;
    MainRoad::TearDown();
  }
  void Menu(const char* name) {
    auto* action = Form->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    // Triggering a disabled QAction does nothing, so the entry is enabled first, whatever state
    // the form gave it.
    action->setEnabled(true);
    action->trigger();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // The file name is captured by value, so a temporary may be passed. The hook answers every later
  // file dialog with that file until the next call replaces it.
  void Choose(const std::string& file) {
    MainFileDialogHook = [file, this](const TMainFileDialog& dialog) {
      Asked.push_back(dialog);
      return TMainFileChoice(file);
    };
  }
  // Refills the grid, then reads the column under the Winery heading from row 1, as row 0 holds
  // the headings. The names are sorted, so callers compare contents and not row order; a missing
  // column gives an empty list.
  static std::vector<std::string> GridWineries() {
    IOBodrelRefreshBodrelGrid();
    TWineGrid& grid = MainBodrelGrid();
    const int w = GridColumnOfHeading(&grid, 0, "Winery");
    std::vector<std::string> names;
    for (int r = 1; w >= 0 && r < grid.RowCount(); ++r) {
      if (!grid.Cell(w, r).empty()) names.push_back(grid.Cell(w, r));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<TMainFileDialog> Asked;
};

TEST_F(ImportRoad, ACsvFileOfAnotherProgramJoinsTheWinesThere) {
  const std::string file = TestRoot() + "/export.csv";
  WriteFile(file, "Producer,Label,Grape,Vintage,Bottles\r\nBrook Hill,\"Young, Fresh\",Merlot,2019,4\r\n");
  FldSelectExecHook = nullptr;
  // Only the headings that differ from field names are mapped. Others come back as they were, so
  // Label and Vintage keep their own names.
  std::map<std::string, std::string> picks = {{"PRODUCER", "Winery"}, {"GRAPE", "Variety"}, {"BOTTLES", "Qty"}};
  PagesSlots.FldSelectPickField = [&](const std::string& current, const std::string&, const std::string&) {
    return picks.count(current) ? picks[current] : current;
  };
  Choose(file);
  Dialogs().Expect("This will add all wines in " + file + " to bodrel Cellar", mrOk);
  Menu("ImportCSVfile");
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Title, "Import Bodrel from CSV file");
  EXPECT_EQ(Asked[0].DefaultExt, "csv");
  EXPECT_EQ(GridWineries(), (std::vector<std::string>{"Brook Hill", "Hill Estate"}));
  TBodrel r = BlankBodrel;
  // The open bodrel held one wine, so the imported one is record 2.
  IOBodrelReadRecord(std::string(), r, 2);
  EXPECT_EQ(r.Data.Qty, 4);
  // The quoted comma must not split the label: otherwise "Fresh" would shift into the next column
  // and 4 would no longer land in Qty.
  EXPECT_EQ(StrDecodeLine(r.Wine.Names.Label), "Young, Fresh");
  EXPECT_TRUE(Dialogs().Script.empty());
}

TEST_F(ImportRoad, ABackupWithRacksButNoRulesIsRestoredAsChosen) {
  const std::string backup = TestRoot() + "/backup.csv";
  // The backup has two wines, an empty log and one rack line, but no Rules or Config section,
  // which is what decides the boxes the dialog enables below.
  WriteFile(backup,
            "DrovelBodrel,2019,201907220,,\r\nRecord ID,Ref Yr,Vintage,Winery,Label,Variety,Region,Country,"
            "Wine Type,Merit,Value,Best,%Alcohol,Qty\r\n1,,2012,Cliff Top,Old Vines,Merlot,,USA,R,,,,,3\r\n"
            "2,,2014,Dune Hill,Reserve,Pinot Noir,,USA,R,,,,,1\r\nEOF\r\nBodrel Log\r\nEOF\r\n"
            "Racks\r\nSide,\"ooo,ooo\",Y,N,1\r\nEOF\r\n");
  Choose(backup);
  // Checks inside the hook count only if it runs; this flag proves that the dialog was reached.
  bool shown = false;
  RestoreOptionsExecHook = [&](TRestoreOptionsForm& form) {
    shown = true;
    Shot(&form, "restore-options");
    EXPECT_EQ(form.windowTitle(), "Restore Options");
    QCheckBox* racks = form.Boxes[RestoreRacks];
    EXPECT_TRUE(racks->isEnabled());
    EXPECT_TRUE(racks->isChecked());
    EXPECT_FALSE(form.Boxes[RestoreRules]->isEnabled());
    EXPECT_FALSE(form.Boxes[RestoreConfig]->isEnabled());
    EXPECT_FALSE(form.Boxes[RestoreRename]->isChecked());
    EXPECT_TRUE(form.Boxes[RestoreRecords]->isChecked());
    QTest::mouseClick(form.Boxes[RestoreConsolidate], Qt::LeftButton);  // unticked
    QTest::mouseClick(form.OkButton, Qt::LeftButton);
  };
  Dialogs().Expect("This will REPLACE the selected items in Cellar with those in " + backup, mrOk);
  Dialogs().Expect("Pressing OK will PERMANANTLY delete all wines from", mrOk);
  Menu("RestoreBodrel1");
  EXPECT_TRUE(shown);
  EXPECT_EQ(Asked.at(0).Title, "Restore Bodrel from CSV file");
  // Hill Estate is gone: a restore replaces the wines, where an import adds to them.
  EXPECT_EQ(GridWineries(), (std::vector<std::string>{"Cliff Top", "Dune Hill"}));
  EXPECT_EQ(RackLines, TStrList{"Side,\"ooo,ooo\",Y,N,1"});
  EXPECT_TRUE(Dialogs().Script.empty());
  Shot(Form.get(), "bodrel-after-restore");
}

TEST_F(ImportRoad, CancellingTheReplaceKeepsTheBodrel) {
  const std::string backup = TestRoot() + "/backup.csv";
  WriteFile(backup, "DrovelBodrel,,,C\r\nRecord ID,Winery,Qty\r\n1,Cliff Top,3\r\nEOF\r\n");
  Choose(backup);
  // Closing the options form does not stop the restore by itself; the cancelled question after it
  // does. So no second, delete confirmation is scripted.
  RestoreOptionsExecHook = [](TRestoreOptionsForm& form) { form.close(); };
  Dialogs().Expect("This will REPLACE the selected items", mrCancel);
  Menu("RestoreBodrel1");
  EXPECT_EQ(GridWineries(), (std::vector<std::string>{"Hill Estate"}));
}

TEST_F(ImportRoad, ABackupMadeByTheMenuRestoresTheBodrelAsItWas) {
  const std::string backup = TestRoot() + "/Cellar backup.csv";
  Choose(backup);
  Menu("ExportBodreltoCSVfile1");
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_TRUE(Asked[0].Save);
  EXPECT_EQ(Asked[0].Title, "Backup Bodrel");
  ASSERT_TRUE(FileExists(backup));
  // A copy, since the import below changes the open bodrel's lines.
  const TStrList saved = BodrelLines;

  const std::string other = TestRoot() + "/other.csv";
  WriteFile(other, "Winery,Qty\r\nBrook Hill,2\r\n");
  Choose(other);
  Dialogs().Expect("This will add all wines in", mrOk);
  Menu("ImportCSVfile");
  EXPECT_EQ(GridWineries(), (std::vector<std::string>{"Brook Hill", "Hill Estate"}));

  Choose(backup);
  RestoreOptionsExecHook = [](TRestoreOptionsForm& form) {
    // The configuration stands for the global parts while it is ticked.
    QTest::mouseClick(form.Boxes[RestoreConfig], Qt::LeftButton);
    EXPECT_FALSE(form.Boxes[RestoreRules]->isEnabled());
    // The second click unticks the box again, so the restore runs with the choices the form opened
    // with.
    QTest::mouseClick(form.Boxes[RestoreConfig], Qt::LeftButton);
    EXPECT_TRUE(form.Boxes[RestoreRules]->isEnabled());
    form.close();
  };
  Dialogs().Expect("This will REPLACE the selected items", mrOk);
  Dialogs().Expect("Pressing OK will PERMANANTLY delete all wines from", mrOk);
  Menu("RestoreBodrel1");
  EXPECT_EQ(GridWineries(), (std::vector<std::string>{"Hill Estate"}));
  EXPECT_EQ(BodrelLines.size(), saved.size());
  // Items count from 0: Record ID, Ref Yr, Vintage, then Winery as item 3.
  EXPECT_EQ(StrCsvGetItem(3, StrDecodeLine(BodrelLines.at(1))), "Hill Estate");
  EXPECT_TRUE(Dialogs().Script.empty());
}

TEST_F(ImportRoad, AReadOnlyBodrelRefusesEveryImport) {
  const TStrList before = BodrelLines;
  Choose(TestRoot() + "/any.csv");
  BodrelReadOnlyFlag = true;
  // The commands are called directly, since each must refuse by itself, whatever the menu enables.
  for (void (*command)() : {DoMainRestoreBodrel1Click, DoMainImportCSVfileClick, DoMainTABfileClick}) {
    Dialogs().Expect("Sorry, This Bodrel is Read-Only.", mrOk);
    command();
  }
  // Cleared before tear-down closes the bodrel, and so that no later test inherits it.
  BodrelReadOnlyFlag = false;
  // No file was asked for, so the refusal comes before the file dialog.
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(BodrelLines, before);
  EXPECT_TRUE(Dialogs().Script.empty());
}

TEST_F(ImportRoad, TheLogFileEntryChangesNothing) {
  const TStrList before = BodrelLines;
  Dialogs().Expect("Sorry, this function is not yet implemented", mrOk);
  DoMainDroveledBodrelLOGfile1Click();
  EXPECT_EQ(BodrelLines, before);
  EXPECT_FALSE(BodrelChanged);
}

TEST_F(ImportRoad, TheOpenBodrelIsNoSourceOfItsOwn) {
  const TStrList before = BodrelLines;
  // The chosen file is the one already open. The import must end without even the question whether
  // to add its wines, or Hill Estate would be listed twice.
  Choose(OpenBodrelFile);
  Menu("ImportCSVfile");
  EXPECT_EQ(BodrelLines, before);
  EXPECT_TRUE(Dialogs().Shown.empty());
}

}  // namespace
}  // namespace drovel::test
