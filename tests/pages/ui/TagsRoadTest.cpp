// Tags and racks through the real window: the Tags button opens the wizard
// on the picked wine and its OK writes the place clicked, the Tools menu
// numbers every bottle, gives every record a SKU and opens the Remove form,
// and a read-only bodrel refuses those commands.
#include <QPushButton>
#include <QTest>

#include <set>

#include "MainRoadFixture.h"

#include "common/FieldNames.h"
#include "bodrel/BodrelFields.h"
#include "mainwindow/ui/WineGridView.h"
#include "racks/TagDialog.h"
#include "racks/ui/RackViewWidget.h"
#include "racks/ui/RacksUi.h"
#include "racks/ui/fClearTags.h"
#include "racks/ui/fTagDialog.h"

namespace drovel::test {
namespace {

// Fixture for tag and rack commands on a bodrel of three wines with two bottles each. Wine 0 has a
// numeric tag, a tag of letters, two places in the rack and a SKU; wine 1 has none of these; wine
// 2 has one numeric tag. Tests run a command through the window and then read the result back with
// Stored, while the hooks stand in for a user working in the dialogs.
class TagsRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    RacksUiInstall();
    StartAsRunning();
    TagEnable = "Y";
    TagPerBottle = "Y";
    TagNext = "1000001";
    RackAllocation = "NL";
    RackDualView = "N";
    Cellar = TestRoot() + "/Cave.bxt";
    // One entry per wine, with a comma between its bottles: "0042,Bin 5" tags bottle 0 with 0042
    // and bottle 1 with Bin 5.
    const char* tags[] = {"0042,Bin 5", "", "7"};
    const char* names[] = {"Cellar,Cellar", "", ""};
    const char* columns[] = {"1,2", "", ""};
    const char* skus[] = {"250", "", ""};
    TStrList lines;
    for (size_t i = 0; i < 3; ++i) {
      TBodrel r = MadeRecord(i, 2);
      r.Data.Tags = tags[i];
      r.Data.RackNames = names[i];
      r.Data.RackCols = columns[i];
      // The first character tells whether the wine is racked at all. Wine 0 gets row 1 for both
      // bottles, so they lie at columns 1 and 2 of row 1.
      r.Data.RackRows = names[i][0] ? "1,1" : "";
      IOBodrelSetField("", r, fid::SKU, skus[i]);
      Wines.push_back(r);
      lines.push_back(BodrelTest::StoredLine(r));
    }
    // The four strings are joined into a list of their own, which is a single field of the rack's
    // list. The whole is encoded last, so that it fits on one line of the file.
    const std::string rack =
        StrEncodeLine(StrListToCsv({"Cellar", StrListToCsv(TStrList(4, "oooooo")), "N", "N", "1"}));
    BodrelTest::WriteBodrelFile(Cellar, IOBodrelHeaderLine("", ""), lines, {rack});
    OpenOnBodrelPage(Cellar);
  }
  void TearDown() override {
    // Both hooks refer to locals of the test that set them, so they must not outlive it.
    TagDialogExecHook = nullptr;
    ClearTagsExecHook = nullptr;
    MainRoad::TearDown();
  }

  void ClickWine(size_t wine) { ClickListedWine(Wines[wine]); }
  // Enables the action first, so the command itself has to refuse a read-only bodrel and a greyed
  // menu item cannot hide a missing check.
  void Choose(const char* action) {
    QAction* a = Form->findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    a->setEnabled(true);
    a->trigger();
    RunTicks();
  }
  // The stored record of the wine (the open may have sorted the records),
  // its field of the bottle.
  std::string Stored(size_t wine, int id, int bottle = 0) {
    TBodrel work;
    const int count = IOBodrelRecordCount("", work);
    for (int n = 1; n <= count; ++n) {
      TBodrel r;
      IOBodrelReadRecord("", r, n);
      // Both sides are in encoded form, so they compare directly. Winery and label together
      // identify the wine whatever its record number.
      if (r.Wine.Names.Winery == Wines[wine].Wine.Names.Winery && r.Wine.Names.Label == Wines[wine].Wine.Names.Label)
        return IOBodrelGetField("", r, id, bottle);
    }
    // Differs from the empty string, so a lost record cannot pass for an empty field.
    return "(no record)";
  }

  std::string Cellar;
  std::vector<TBodrel> Wines;
};

TEST_F(TagsRoad, TheTagsButtonOpensTheWizardOnThePickedWineAndOKWritesThePlaceClicked) {
  ClickWine(1);
  bool shown = false;
  TagDialogExecHook = [&](TTagDialog& dialog) {
    shown = true;
    dialog.resize(1100, 640);
    dialog.show();
    EXPECT_EQ(RackLeftView.sRackName, "Cellar");
    // Wine 0's first bottle lies here, and the wizard was opened on wine 1, so the cell belongs to
    // another wine.
    EXPECT_EQ(RackLeftView.At(1, 1).State, TCellState::OtherWine);
    // The clicks place the bottles in turn: bottle 0 at column 3, row 2, then bottle 1 at column
    // 4, row 2.
    QTest::mouseClick(dialog.RackLeftGrid->viewport(), Qt::LeftButton, {},
                      dialog.RackLeftGrid->CellRect(3, 2).center());
    QTest::mouseClick(dialog.RackLeftGrid->viewport(), Qt::LeftButton, {},
                      dialog.RackLeftGrid->CellRect(4, 2).center());
    Shot(&dialog, "tags-road-wizard");
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    return dialog.result() == QDialog::Accepted;
  };
  Press("SpeedButtonTags");
  RunTicks();
  ASSERT_TRUE(shown);
  EXPECT_EQ(Stored(1, fid::RackName, 0), "Cellar");
  EXPECT_EQ(Stored(1, fid::RackColumn, 0), "3");
  EXPECT_EQ(Stored(1, fid::RackColumn, 1), "4");
  // Read from the record in memory, which has to agree with the stored one after OK.
  EXPECT_EQ(IOBodrelGetField("", MainBodrelRecord, fid::RackRow, 1), "2");
}

TEST_F(TagsRoad, TheToolsMenuNumbersEveryBottleAndGivesEveryRecordASku) {
  // Of six bottles, those tagged 0042 and 7 keep their numbers. The other four get 0100 to 0103,
  // padded to four digits, which leaves 0104 as the next.
  Dialogs().Expect("Starting Tag Number", mrOk, false, "100");
  Choose("Allocate1");
  EXPECT_EQ(Stored(0, fid::TagN, 0), "0042") << "a number tag stays";
  EXPECT_EQ(Stored(2, fid::TagN, 0), "7");
  // The numbers follow the record order; each is given once.
  const std::set<std::string> given = {Stored(0, fid::TagN, 1), Stored(1, fid::TagN, 0), Stored(1, fid::TagN, 1),
                                       Stored(2, fid::TagN, 1)};
  // Four distinct values in the set also prove that no number was given twice, without fixing
  // which bottle got which.
  EXPECT_EQ(given, (std::set<std::string>{"0100", "0101", "0102", "0103"})) << "a tag of letters is numbered too";
  EXPECT_EQ(TagNext, "0104");

  // No text is given as the answer, so the number offered is the one used.
  Dialogs().Expect("Starting SKU Number", mrOk);
  Dialogs().Allow("A unique SKU has been allocated to every record.");
  Choose("AllocateaUniqueSKUtoeachrecord1");
  bool offered = false;
  // Looks through the dialogs already shown for the number that was offered: 1001, although the
  // highest SKU in the bodrel is 250.
  for (const TDialogRequest& shown : Dialogs().Shown)
    if (shown.Text.find("Starting SKU Number") != std::string::npos) offered = shown.EditText == "1001";
  EXPECT_TRUE(offered) << "the highest SKU is below 1000";
  EXPECT_EQ(Stored(0, fid::SKU), "250");
  EXPECT_EQ((std::set<std::string>{Stored(1, fid::SKU), Stored(2, fid::SKU)}), (std::set<std::string>{"1001", "1002"}));
}

TEST_F(TagsRoad, TheRemoveFormClearsEveryRacksPlaces) {
  bool shown = false;
  ClearTagsExecHook = [&](TFormClearTagsOrRacks& form) {
    shown = true;
    form.show();
    // Both messages are scripted before the click that brings them up. The 2 counts the places of
    // wine 0's two bottles, the only ones in the rack.
    Dialogs().Expect("Are you sure you want to remove selected bottle locations from ALL racks ?", mrOk);
    Dialogs().Expect("2 rack locations removed from ALL racks", mrOk);
    QTest::mouseClick(form.ButtonRemoveAllRacks, Qt::LeftButton);
    form.accept();
  };
  Choose("RemoveRackOrTagInformation");
  ASSERT_TRUE(shown);
  EXPECT_EQ(Stored(0, fid::RackName, 0), "");
  EXPECT_EQ(Stored(0, fid::RackColumn, 1), "");
  EXPECT_EQ(Stored(0, fid::TagN, 0), "0042") << "the tags stay";
}

TEST_F(TagsRoad, AReadOnlyBodrelRefusesTheNumberingCommands) {
  BodrelReadOnlyFlag = true;
  for (const char* action : {"Allocate1", "AllocateaUniqueSKUtoeachrecord1", "RemoveRackOrTagInformation",
                             "AllocateaUniqueRackLocationtoEveryBottle1"}) {
    // Names the command in a failure message, as the loop runs the same lines for each.
    SCOPED_TRACE(action);
    Dialogs().Expect("Sorry, This Bodrel is Read-Only.", mrOk);
    Choose(action);
  }
  BodrelReadOnlyFlag = false;
  // Wine 1 started without tag or SKU, so any numbering that got past the refusal would show here.
  EXPECT_EQ(Stored(1, fid::TagN, 0), "");
  EXPECT_EQ(Stored(1, fid::SKU), "");
}

}  // namespace
}  // namespace drovel::test
