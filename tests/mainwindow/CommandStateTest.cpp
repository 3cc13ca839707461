// The command state of the main window: what the tool bar's record buttons
// and the add button show for each page and Bodrel page state, what a
// read-only bodrel and the read-only mode disable, and that commands whose
// work is not built stay disabled.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bodrel/BodrelIO.h"
#include "common/DoConfirm.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/RacksSlots.h"
#include "common/SettingsRacks.h"
#include "common/Slots.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainCommandState.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainStandins.h"
#include "TestSupport.h"

namespace drovel {
namespace {

using test::Dialogs;

// The hint is compared letter by letter, both from the table and for three controls that have no
// column there.
const char WriteProtected[] = "Bodrel is write protected: Reopen the bodrel to make any changes";

// One row of the table: the inputs first, then what the refresh must answer. Rows are filled by
// position, so a field added or moved here shifts the meaning of the values after it.
struct TStateCase {
  std::string name;
  // Pages are 0 for search, 1 for Bodrel and 2 for Add Wine. Edit state 0 means no wine shown, 1 a
  // wine as stored and 2 a wine with changes.
  int page, edit, bottles;
  bool readOnly, globalReadOnly;
  // What the record buttons show.
  bool drovelShown, updateShown, deleteShown;
  std::string drovelCaption, recordHint;
  bool recordEnabled, drovelEnabled;
  // The add button.
  bool addEnabled;
  std::string addCaption, addHint;
  // The buttons that change the bodrel, and New.
  bool barcodeEnabled, newEnabled;
};
// GoogleTest finds this through the type's namespace and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const TStateCase& c, std::ostream* os) { *os << c.name; }

class CommandState : public ::testing::TestWithParam<TStateCase> {};

TEST_P(CommandState, FollowsPageEditStateAndReadOnly) {
  const TStateCase& c = GetParam();
  TMainCommandInputs in;
  in.Page = c.page;
  in.EditState = c.edit;
  in.ShownBottles = c.bottles;
  // The read-only mode makes the bodrel read-only as well, so no case can ask for the mode alone.
  in.ReadOnly = c.readOnly || c.globalReadOnly;
  in.GlobalReadOnly = c.globalReadOnly;
  in.BodrelHasNames = c.edit != 0;
  in.AddWineHasNames = true;
  // With tags on, the visibility of the tags button depends on the page alone, as the last check
  // expects.
  in.TagEnable = "Y";
  TMainControlStates s = MainRefreshState(in);

  EXPECT_EQ(s["SpeedButtonDrovelOrModify"].Visible, c.drovelShown);
  EXPECT_EQ(s["SpeedButtonUpdate"].Visible, c.updateShown);
  EXPECT_EQ(s["SpeedButtonDelete"].Visible, c.deleteShown);
  EXPECT_EQ(s["SpeedButtonDrovelOrModify"].Caption, c.drovelCaption);
  // The three record buttons share one hint, whichever of them is visible.
  for (const char* button : {"SpeedButtonDrovelOrModify", "SpeedButtonUpdate", "SpeedButtonDelete"}) {
    EXPECT_EQ(s[button].Hint, c.recordHint) << button;
  }
  EXPECT_EQ(s["SpeedButtonUpdate"].Enabled, c.recordEnabled);
  EXPECT_EQ(s["SpeedButtonDrovelOrModify"].Enabled, c.drovelEnabled);
  EXPECT_EQ(s["SpeedButtonAddAWine"].Enabled, c.addEnabled);
  EXPECT_EQ(s["SpeedButtonAddAWine"].Caption, c.addCaption);
  EXPECT_EQ(s["SpeedButtonAddAWine"].Hint, c.addHint);
  EXPECT_EQ(s["SpeedButtonBarcode"].Enabled, c.barcodeEnabled);
  EXPECT_EQ(s["SpeedButtonNew"].Enabled, c.newEnabled);
  // In the table the barcode button is off just in the read-only cases, so it serves as the sign
  // for them here.
  if (!c.barcodeEnabled) {
    for (const char* c2 : {"MainPictureButton", "RestoreButton", "SpeedButtonSort"}) {
      EXPECT_EQ(s[c2].Hint, WriteProtected) << c2;
    }
  }
  EXPECT_EQ(s["SpeedButtonTags"].Visible, c.page == 1);
}

// On the Bodrel page one record button shows at a time: an unchanged wine with 3 bottles gives
// Drovel, with 0 bottles Delete, and a changed wine gives Update. A read-only bodrel turns off the
// barcode button but leaves New and the record buttons on; the read-only mode also turns off New,
// Add and Drovel. The last argument makes the case name the test name, so names must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandState,
    ::testing::Values(
        TStateCase{"BodrelPageWineWithBottles", 1, 1, 3, false, false, true, false, false, "Drovel",
                   "Drovel a Bottle", true, true, true, "Add", "Add Wine to Bodrel", true, true},
        TStateCase{"BodrelPageWineWithoutBottles", 1, 1, 0, false, false, false, false, true, "Drovel",
                   "Delete this wine record", true, true, true, "Add", "Add Wine to Bodrel", true, true},
        TStateCase{"BodrelPageModified", 1, 2, 3, false, false, false, true, false, "Drovel", "Update Details",
                   true, true, true, "Add", "Add Wine to Bodrel", true, true},
        TStateCase{"BodrelPageNothingShown", 1, 0, 0, false, false, false, true, false, "Drovel", "Click on a wine",
                   false, false, false, "Add", "View the \"Add Wine\" page to Add new wine records", true, true},
        TStateCase{"SearchPage", 0, 1, 3, false, false, false, false, false, "",
                   "View the Bodrel page to Drovel or Modify wine records", false, false, true, "Next",
                   "Add Wine to Bodrel", true, true},
        TStateCase{"AddWinePage", 2, 2, 3, false, false, false, false, false, "",
                   "View the Bodrel page to Drovel or Modify wine records", false, false, true, "Next",
                   "Add Wine to Bodrel", true, true},
        TStateCase{"ReadOnlyBodrel", 1, 1, 3, true, false, true, false, false, "Drovel", "Drovel a Bottle", true,
                   true, true, "Add", "Add Wine to Bodrel", false, true},
        TStateCase{"ReadOnlyBodrelSearchPage", 0, 0, 0, true, false, false, false, false, "",
                   "View the Bodrel page to Drovel or Modify wine records", false, false, true, "Next",
                   "Add Wine to Bodrel", false, true},
        TStateCase{"ReadOnlyMode", 1, 1, 3, true, true, true, false, false, "Drovel", WriteProtected, true, false,
                   false, "Add", WriteProtected, false, false},
        TStateCase{"ReadOnlyModeAddWinePage", 2, 0, 0, true, true, false, false, false, "", WriteProtected, false,
                   false, false, "Next", WriteProtected, false, false}),
    [](const auto& info) { return info.param.name; });

TEST(CommandStateDetails, AddHintsOnTheAddWinePageFollowTheRecordAndItsSlots) {
  TMainCommandInputs in;
  in.Page = 2;
  in.AddWineHasNames = false;
  EXPECT_EQ(MainRefreshState(in)["SpeedButtonAddAWine"].Hint, "Click on a Wine or enter a Winery Name and Varietal");
  // Filled slots win over the missing names: the same input asked for a winery and varietal just
  // before.
  in.AddWineSlotsFilled = true;
  EXPECT_EQ(MainRefreshState(in)["SpeedButtonAddAWine"].Hint, "Wine Saved");
  // The table, with tags on, expects "Next" for the search page; with tags off the caption is
  // "Add" there too.
  in.TagEnable = "Disabled";
  in.Page = 0;
  EXPECT_EQ(MainRefreshState(in)["SpeedButtonAddAWine"].Caption, "Add");
}

TEST(CommandStateDetails, WebButtonsAndMailHintFollowThePagesWinery) {
  TMainCommandInputs in;
  in.SupplierEmail = "support@drovel.example";
  in.SupplierWeb = "https://www.drovel.example/";
  in.Page = 1;
  in.WineryWeb = "www.hill.example";
  in.WineryEmail = "cellar@hill.example";
  TMainControlStates s = MainRefreshState(in);
  EXPECT_EQ(s["SpeedButtonWWW"].Visible, true);
  EXPECT_EQ(s["SpeedButtonDrovelWww"].Visible, false);
  EXPECT_EQ(s["SpeedButtonWWW"].Hint, "www.hill.example");
  EXPECT_EQ(s["SpeedButtonEmail"].Hint, "cellar@hill.example");
  // The winery's addresses stay in the input, so the page alone must hide its web button and bring
  // the supplier's web and mail addresses back.
  in.Page = 0;
  s = MainRefreshState(in);
  EXPECT_EQ(s["SpeedButtonWWW"].Visible, false);
  EXPECT_EQ(s["SpeedButtonDrovelWww"].Visible, true);
  EXPECT_EQ(s["SpeedButtonWWW"].Hint, "");
  EXPECT_EQ(s["SpeedButtonEmail"].Hint, "support@drovel.example");
  EXPECT_EQ(s["SpeedButtonDrovelWww"].Hint, "https://www.drovel.example/");
}

TEST(CommandRules, CommandsThatChangeTheBodrelStayDisabledWhileItIsReadOnly) {
  // The three kinds differ in what stops them: a read-only bodrel stops the changing command, the
  // read-only mode also the file command, and neither stops the plain one.
  const TMainCommand changing{"MenuMoveEntriesWithZeroStock", "", TMainCommandKind::ChangesBodrel, true};
  const TMainCommand file{"DeleteBodrelItem", "", TMainCommandKind::FileLevel, true};
  const TMainCommand plain{"Refresh1", "", TMainCommandKind::Plain, true};
  // The same command as the one above except for the last flag, which marks its work as built;
  // unbuilt, it is refused in each case, even for a writable bodrel.
  const TMainCommand later{"Refresh1", "", TMainCommandKind::Plain, false};
  struct Case {
    bool readOnly, globalReadOnly;
    bool changingAllowed, fileAllowed;
  } cases[] = {{false, false, true, true}, {true, false, false, true}, {true, true, false, false}};
  for (const Case& c : cases) {
    TMainCommandInputs in;
    in.ReadOnly = c.readOnly;
    in.GlobalReadOnly = c.globalReadOnly;
    EXPECT_EQ(MainCommandAllowed(changing, in), c.changingAllowed);
    EXPECT_EQ(MainCommandAllowed(file, in), c.fileAllowed);
    EXPECT_TRUE(MainCommandAllowed(plain, in));
    EXPECT_FALSE(MainCommandAllowed(later, in));
  }
}

TEST(CommandRules, EveryCommandGetsItsEnabledStateAndUnbuiltOnesStayOff) {
  TMainCommandInputs in;
  TMainControlStates states;
  // The rules may switch a control off but must not switch on what the refresh has switched off.
  // New therefore stays off below, while FileNewItem, of which nothing was said, comes on.
  states["SpeedButtonNew"].Enabled = false;  // the refresh said so
  MainApplyCommandRules(states, in);
  std::set<std::string> later;
  for (const TMainCommand& c : MainCommands()) {
    // Indexing creates a missing entry with no enabled state, so a command the rules passed over
    // is caught here, before the optional is dereferenced.
    ASSERT_TRUE(states[c.Control].Enabled.has_value()) << c.Control;
    if (!c.Built) {
      EXPECT_FALSE(*states[c.Control].Enabled) << c.Control;
      later.insert(c.Routine);
    }
  }
  EXPECT_FALSE(*states["SpeedButtonNew"].Enabled);
  EXPECT_TRUE(*states["FileNewItem"].Enabled);
  EXPECT_TRUE(*states["xSaveBodrelAs1"].Enabled);
  EXPECT_FALSE(later.count("DoMainLoadcountrydatabase1Click"));
  EXPECT_FALSE(later.count("DoMainFileOpen"));

  in.GlobalReadOnly = true;
  in.ReadOnly = true;
  // Without the clear, the false set by hand for New would still stand and prove nothing about the
  // read-only mode.
  states.clear();
  MainApplyCommandRules(states, in);
  for (const char* file : {"FileNewItem", "xSaveBodrelAs1", "DeleteBodrelItem", "SpeedButtonNew"}) {
    EXPECT_FALSE(*states[file].Enabled) << file;
  }
  EXPECT_TRUE(*states["FileOpenItem"].Enabled);
}

class ReadOnlyRefusal : public ::testing::Test {
 protected:
  void SetUp() override {
    BodrelInstallSlots();
    // The trace captures the fixture, so TearDown must drop it before the fixture is gone; the
    // slots filled in the test capture it too and go with SlotsReset.
    MainStandinTrace = [this](const std::string& routine) { reached.push_back(routine); };
  }
  void TearDown() override {
    BodrelReadOnlyFlag = false;
    MainStandinTrace = nullptr;
    SlotsReset();
  }
  std::vector<std::string> reached;
};

TEST_F(ReadOnlyRefusal, CommandsThatChangeTheBodrelRefuseAReadOnlyOneFirst) {
  // Each command's work, as the subsystem above reports it.
  auto work = [this](const char* name) { return [this, name] { reached.push_back(name); }; };
  PagesSlots.BodrelMoveZeroStockWines = work("move zero stock");
  PagesSlots.BodrelMoveAllWines = work("move all");
  RacksSlots.DoScanDrovelWines = work("scan");
  RacksSlots.DoScanDrovelByTag = work("scan by tag");
  RacksSlots.DoScanAddWines = work("scan to add");
  struct Case {
    const char* work;
    void (*routine)();
  } cases[] = {
      {"move zero stock", DoMainMenuMoveEntriesWithZeroStockClick},
      {"move all", DoMainMoveAllEntriestoBodrel1Click},
      {"DoMainUpdateBodrel1Click", DoMainUpdateBodrel1Click},
      {"DoMainMenuRemoveEntriesWithZeroStockClick", DoMainMenuRemoveEntriesWithZeroStockClick},
      {"DoMainSpeedButtonDrovelOrModifyClick", DoMainSpeedButtonDrovelOrModifyClick},
      {"scan", DoMainBodrelBarcodeImageClick},
      {"scan by tag", DoMainImage2Click},
      {"scan to add", DoMainAddWineBarcodeImageClick},
      {"scan to add", DoMainSpeedButtonBarcodeClick},
  };
  BodrelReadOnlyFlag = true;
  for (const Case& c : cases) {
    // A dialog must be announced before the routine that shows it, with the answer it is to get.
    Dialogs().Expect("Sorry, This Bodrel is Read-Only.", mrOk);
    c.routine();
  }
  // The recalculation refuses before it asks to go ahead.
  Dialogs().Expect("Sorry, This Bodrel is Read-Only.", mrOk);
  DoMainRecalulatevalueofwinestoajustforinflationandwinematurity1Click();
  EXPECT_TRUE(reached.empty());
  // An empty script means that all ten announced refusals were shown: nine from the table and one
  // from the recalculation.
  EXPECT_TRUE(Dialogs().Script.empty());

  BodrelReadOnlyFlag = false;
  // The same routines with the flag off, so that the refusals above are known to come from the
  // flag and not from work that was not connected.
  for (const Case& c : cases) c.routine();
  // This has to stop the test on a mismatch, as the loop indexes the cases by the number of names
  // reached.
  ASSERT_EQ(reached.size(), std::size(cases));
  for (size_t i = 0; i < reached.size(); ++i) EXPECT_EQ(reached[i], cases[i].work);
  // Both the refused and the completed commands must have given the lock back.
  EXPECT_EQ(MainCommandLock, 0);
}

}  // namespace
}  // namespace drovel
