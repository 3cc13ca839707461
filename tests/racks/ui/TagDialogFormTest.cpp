// The tags and racks dialog and the Remove form offscreen: the wizard with
// its tag list and two rack views driven by the mouse, and the Remove
// form's buttons over a bodrel made here. DROVEL_SCREENSHOTS names a folder
// that receives pictures of both.
#include <cstdlib>
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "RacksFixture.h"

#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/SettingsRacks.h"
#include "common/Text1252.h"
#include "bodrel/BodrelFields.h"
#include "racks/ClearTags.h"
#include "mainwindow/DoPrefDialog.h"
#include "racks/TagDialog.h"
#include "racks/TagDialogControls.h"
#include "racks/ui/RackViewWidget.h"
#include "racks/ui/RacksUi.h"
#include "racks/ui/fClearTags.h"
#include "racks/ui/fTagDialog.h"

namespace drovel::test {
namespace {

// Each rack row becomes one string with a letter per column, and the rows are packed into a CSV of
// their own so they travel as a single field of the rack's line. Line("Fridge", 4, 4) thus holds
// four rows of "oooo". Swapping the two counts would turn the rack on its side.
std::string Line(const std::string& name, int columns, int rows) {
  return StrEncodeLine(
      StrListToCsv({name, StrListToCsv(TStrList(size_t(rows), std::string(size_t(columns), 'o'))), "N", "N", "1"}));
}

// Without DROVEL_SCREENSHOTS, or with it empty, nothing is drawn. The result of the save is
// ignored, so a folder that can't be written to costs the pictures but fails no test.
void Shot(QWidget* w, const char* name) {
  const char* folder = std::getenv("DROVEL_SCREENSHOTS");
  if (!folder || !*folder) return;
  w->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

// Opening a dialog would normally wait for a user, so each test first sets an exec hook, which
// receives the built dialog and drives it. For the tags dialog the hook's answer comes back as the
// result of TagEditTags. Messages raised on the way must be queued with Dialogs().Expect before
// the click or edit that causes them. Racks, settings and views are globals shared by the dialog
// and the tests.
class TagDialogForm : public RacksTest {
 protected:
  // The settings are globals that an earlier test may have changed, so each one the tests lean on
  // is given a value here, including those that are merely emptied.
  void SetUp() override {
    RacksTest::SetUp();
    RacksUiInstall();
    TagEnable = "Y";
    TagPerBottle = "Y";
    TagNext = "1000001";
    RackAllocation = "NL";
    RackAllocationName.clear();
    RackDualView = "Y";
    RackLeftRack = "Cellar";
    RackRightRack = "Fridge";
    RackShown.clear();
    RackWizardWidth = 0;
    RackLines = {Line("Cellar", 8, 6), Line("Fridge", 4, 4)};
    // RackLines was assigned directly, so racks cached from earlier lines have to be dropped
    // before a view asks for them.
    RackInvalidateCache();
    // Wine 1 stands in Cellar at column 1 row 1 and column 2 row 1, and in Fridge at column 1 row
    // 1. Wine 2 stands in Cellar at column 3 row 2 and column 4 row 2. Its third bottle has a tag
    // but no place, which the placing test depends on.
    OpenInMemory(BodrelsFolder + "Home.bxt",
                 {Wine(1, 3, "1000001,1000002,1000003", "Cellar,Cellar,Fridge", "1,2,1", "1,1,1", TypeWhite),
                  Wine(2, 3, "2000001,2000002,2000003", "Cellar,Cellar", "3,4", "2,2")});
  }
  // A hook left in place would run in the next test that opens a dialog. The options view and the
  // wine names setting are put back here too, so a hook that stops halfway leaves nothing behind.
  void TearDown() override {
    TagDialogExecHook = nullptr;
    ClearTagsExecHook = nullptr;
    PrefView = TPrefView{};
    RackShowWineNames.clear();
    RacksTest::TearDown();
  }
  // The dialog shown wide enough for both views.
  static void ShowWide(TTagDialog& dialog) {
    dialog.resize(1200, 700);
    dialog.show();
  }
  // Column comes before row, both counted from 1. CellRect is in viewport coordinates, so the
  // click goes to the viewport and not to the widget around it.
  static void Click(TRackViewWidget* grid, int c, int r, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(grid->viewport(), button, Qt::NoModifier, grid->CellRect(c, r).center());
  }
  // Row comes before column here, both counted from 0, the reverse of Click. A cell without an
  // item reads as an empty string.
  static std::string Cell(QTableWidget* grid, int row, int column) {
    return grid->item(row, column) ? FromQString(grid->item(row, column)->text()) : std::string();
  }
};

TEST_F(TagDialogForm, TheWizardShowsBothRacksAndPlacesTheLastBottleWhereClicked) {
  TBodrel r = Read(2);
  TagDialogExecHook = [](TTagDialog& dialog) {
    ShowWide(dialog);
    EXPECT_TRUE(dialog.RackRightGrid->isVisible());
    EXPECT_EQ(RackLeftView.sRackName, "Cellar");
    EXPECT_EQ(RackRightView.sRackName, "Fridge");
    EXPECT_EQ(dialog.TagAndRackGrid->rowCount(), 3);
    EXPECT_EQ(Cell(dialog.TagAndRackGrid, 0, 1), "2000001");
    // Column 1 row 1 holds a bottle of wine 1, while column 3 row 2 holds the first bottle of wine
    // 2, the record being edited.
    EXPECT_EQ(RackLeftView.At(1, 1).State, TCellState::OtherWine);
    EXPECT_EQ(RackLeftView.At(3, 2).State, TCellState::ThisWine);
    // A click on an empty cell places the bottle still without a place.
    Click(dialog.RackLeftGrid, 6, 5);
    EXPECT_EQ(RackLeftView.At(6, 5).State, TCellState::ThisWine);
    // Grid row 2 is the third bottle, the one that came without a place.
    EXPECT_EQ(Cell(dialog.TagAndRackGrid, 2, 3), "6");
    Dialogs().Expect("No location in this rack", mrOk);
    QTest::mouseClick(dialog.ButtonHighlightMultiples, Qt::LeftButton);
    QTest::mouseClick(dialog.ButtonHighlightRack, Qt::LeftButton);
    EXPECT_EQ(FromQString(dialog.ButtonHighlightRack->text()), "Remove &Highlight");
    // Column 8 row 6 is the far corner of the 8 by 6 rack, so the highlight has covered its full
    // extent.
    EXPECT_TRUE(RackLeftView.At(8, 6).Highlit);
    Shot(&dialog, "tags-wizard");
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    return dialog.result() == QDialog::Accepted;
  };
  ASSERT_TRUE(TagEditTags("", r, 2, 0, 2, 3, 0, "Modified record will be saved when you press OK", 0));
  // The column is read from the caller's record and the row from the bodrel, so OK must have
  // updated both.
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackColumn, 2), "6");
  EXPECT_EQ(IOBodrelGetField("", Read(2), fid::RackRow, 2), "5");
}

TEST_F(TagDialogForm, CancelDropsTheDialogsChanges) {
  TBodrel r = Read(2);
  const TBodrel before = r;
  TagDialogExecHook = [](TTagDialog& dialog) {
    dialog.show();
    // With this box checked, a click marks the cell itself and places no bottle.
    dialog.CheckUnavailable->setChecked(true);
    Click(dialog.RackLeftGrid, 8, 6);
    EXPECT_EQ(RackLeftView.At(8, 6).State, TCellState::Unavailable);
    QTest::mouseClick(dialog.TagAutoButton, Qt::LeftButton);
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    return dialog.result() == QDialog::Accepted;
  };
  // The dialog changes the racks as well as the record, so a copy of each is compared after
  // Cancel.
  const TStrList racks = RackLines;
  EXPECT_FALSE(TagEditTags("", r, 2, 0, 2, 3, 0, "", 0));
  EXPECT_EQ(r.Data.Tags, before.Data.Tags);
  EXPECT_EQ(RackLines, racks);
}

TEST_F(TagDialogForm, TheViewScrollsToTheWinesBottles) {
  // A 60 by 50 rack is far larger than the dialog, so the bottle at column 45 row 40 can't be seen
  // without scrolling both ways.
  RackLines = {Line("Cellar", 60, 50), Line("Fridge", 4, 4)};
  RackInvalidateCache();
  RackDualView = "N";
  OpenInMemory(BodrelsFolder + "Home.bxt", {Wine(1, 1, "", "Cellar", "45", "40")});
  TBodrel r = Read(1);
  TagDialogExecHook = [](TTagDialog& dialog) {
    dialog.resize(1000, 600);
    dialog.show();
    QApplication::processEvents();
    EXPECT_GT(RackLeftView.LeftCol, 1);
    EXPECT_GT(RackLeftView.TopRow, 1);
    const QRect viewport = dialog.RackLeftGrid->viewport()->rect();
    EXPECT_TRUE(viewport.contains(dialog.RackLeftGrid->CellRect(45, 40))) << "the bottle shows";
    return false;
  };
  TagEditTags("", r, 1, 0, 2, 3, 0, "", 0);
}

TEST_F(TagDialogForm, TheTagListsRackCellListsTheRacksAndItsPlaceCellsMoveTheBottle) {
  TBodrel r = Read(1);
  TagDialogExecHook = [](TTagDialog& dialog) {
    ShowWide(dialog);
    // The "Rack" label opens the left view's list and makes that view active.
    RackSetActiveView(true);
    QTest::mouseClick(dialog.LabelRackname, Qt::LeftButton);
    EXPECT_EQ(&TagActiveView(), &RackLeftView);
    EXPECT_TRUE(dialog.sRackLeftProperName->view()->isVisible());
    dialog.sRackLeftProperName->hidePopup();

    QTableWidget* grid = dialog.TagAndRackGrid;
    // A click on a rack cell drops the list down; leaving it without a
    // choice changes nothing, whatever it shows.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(grid->model()->index(2, TagColRack)).center());
    QApplication::processEvents();
    // indexWidget gives the editor open on a cell, so a null result means the list is closed or
    // the editor is no combo box.
    const auto editor = [grid](int row) {
      return qobject_cast<QComboBox*>(grid->indexWidget(grid->model()->index(row, TagColRack)));
    };
    QComboBox* dropped = editor(2);
    EXPECT_TRUE(dropped && dropped->view()->isVisible());
    // A failed EXPECT carries on, and ASSERT can't be used in a lambda that returns a value, so
    // the null pointer is caught by hand.
    if (!dropped) return false;
    dropped->hidePopup();
    // Changing the index from code doesn't emit activated, so the box shows Cellar although nobody
    // has chosen it.
    dropped->setCurrentIndex(dropped->findText("Cellar"));
    grid->setCurrentCell(0, TagColTag);
    QApplication::processEvents();
    EXPECT_EQ(Cell(grid, 2, TagColRack), "Fridge");
    EXPECT_FALSE(editor(2)) << "the list closed";

    grid->edit(grid->model()->index(1, TagColRack));
    QComboBox* box = editor(1);
    EXPECT_TRUE(box && box->objectName() == "PopUpRackNameComboBox");
    if (!box) return false;
    for (const char* item : {"Cellar", "Fridge", "Create New Rack", "Duplicate Rack"})
      EXPECT_GE(box->findText(item), 0) << item;
    EXPECT_EQ(FromQString(box->currentText()), "Cellar");
    box->setCurrentIndex(box->findText("Fridge"));
    // This signal stands for the user's choice, since setCurrentIndex alone doesn't send it.
    emit box->activated(box->currentIndex());
    QApplication::processEvents();
    EXPECT_EQ(Cell(grid, 1, TagColRack), "Fridge");
    // Only the rack name changes and the bottle keeps column 2 row 1. That cell is free in Fridge,
    // whose one bottle stands at column 1 row 1.
    EXPECT_EQ(RackRightView.At(2, 1).State, TCellState::ThisWine) << "the view showing the rack repaints";
    EXPECT_EQ(RackLeftView.At(2, 1).State, TCellState::Empty);

    // Setting an item's text raises the same change signal as typing, so the bottle moves from
    // column 1 to column 5 at once.
    grid->item(0, TagColColumn)->setText("5");
    EXPECT_EQ(RackLeftView.At(5, 1).State, TCellState::ThisWine);
    EXPECT_EQ(RackLeftView.At(1, 1).State, TCellState::Empty);
    Dialogs().Expect("\"x9\" is not a row label of Cellar", mrOk);
    grid->item(0, TagColRow)->setText("x9");
    EXPECT_EQ(Cell(grid, 0, TagColRow), "1") << "the old row is put back";
    // Cellar has six rows, so row 9 is accepted only by adding three more.
    grid->item(0, TagColRow)->setText("9");
    EXPECT_EQ(RackLeftView.At(5, 9).State, TCellState::ThisWine);
    EXPECT_EQ(dialog.RackUpDownRows->value(), 9) << "the rack grew to the typed row";
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    return true;
  };
  ASSERT_TRUE(TagEditTags("", r, 1, 0, 2, 3, 0, "", 0));
  EXPECT_EQ(IOBodrelGetField("", Read(1), fid::RackName, 1), "Fridge");
  EXPECT_EQ(IOBodrelGetField("", Read(1), fid::RackColumn, 0), "5");
  EXPECT_EQ(IOBodrelGetField("", Read(1), fid::RackRow, 0), "9");
}

TEST_F(TagDialogForm, TheDescriptionFloatsBelowTheMouseAndStaysAtTheBottom) {
  TBodrel r = Read(1);
  TagDialogExecHook = [](TTagDialog& dialog) {
    ShowWide(dialog);
    TRackViewWidget* grid = dialog.RackLeftGrid;
    const QPoint at = grid->CellRect(3, 2).center();
    QTest::mouseMove(grid->viewport(), at);
    EXPECT_TRUE(dialog.HoverDescription->isVisible());
    EXPECT_EQ(grid->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // The dialog edits wine 1, but the cell belongs to wine 2: the description follows the cell
    // under the mouse.
    EXPECT_EQ(FromQString(dialog.LabelColRow->text()), "Col 3 : Row 2 : Tag 2000001");
    const std::string description = FromQString(dialog.HoverDescription->text());
    EXPECT_NE(description.find("Winery 2"), std::string::npos) << description;
    EXPECT_NE(description.find(" : Tag 2000001"), std::string::npos) << description;
    EXPECT_EQ(FromQString(dialog.MemoWineDescription->text()), description);
    // The label's position and the mouse point are compared in the dialog's coordinates, hence the
    // mapping from the viewport.
    EXPECT_GT(dialog.HoverDescription->y(), grid->viewport()->mapTo(&dialog, at).y()) << "below the mouse";
    QTest::mouseMove(dialog.MemoWineDescription);
    EXPECT_FALSE(dialog.HoverDescription->isVisible()) << "the dialog itself hides it";

    // Without wine names only the bottom shows it and the right button asks nothing.
    RackShowWineNames = "N";
    QTest::mouseMove(grid->viewport(), grid->CellRect(1, 1).center());
    EXPECT_FALSE(dialog.HoverDescription->isVisible());
    EXPECT_NE(FromQString(dialog.MemoWineDescription->text()).find("Winery 1"), std::string::npos);
    Click(grid, 1, 1, Qt::RightButton);
    RackShowWineNames.clear();
    Dialogs().Expect("Winery 2", mrOk);
    Click(grid, 3, 2, Qt::RightButton);
    return false;
  };
  TagEditTags("", r, 1, 0, 2, 3, 0, "", 0);
}

TEST_F(TagDialogForm, SetupOpensTheTagsAndRacksOptionsAndHelpItsTopics) {
  TBodrel r = Read(2);
  // This stands in for the options dialog: it fills in the controls' image and returns true, as OK
  // would.
  PrefView.ShowModal = [] {
    EXPECT_EQ(PrefImage.ActivePage, PrefPageRacks);
    PrefImage["PrefsNextTag"].Text = "5000001";
    PrefImage["ChkPrefTagEnable"].Checked = false;
    return true;
  };
  TagDialogExecHook = [](TTagDialog& dialog) {
    dialog.show();
    EXPECT_TRUE(dialog.TagAutoButton->isEnabled());
    QTest::mouseClick(dialog.ButtonSetupTagsandRacks, Qt::LeftButton);
    EXPECT_FALSE(dialog.TagAutoButton->isEnabled()) << "tags were switched off in the options";
    EXPECT_EQ(FromQString(dialog.TagAutoButton->toolTip()), "Allocate Selected Tags from 5000001");
    // The expected text is only a part of the message, which is why it can start in the middle of
    // a quoted name.
    Dialogs().Expect("HowdoI-Add Tags To Wines in my Bodrel\" is not installed", mrOk);
    QTest::mouseClick(dialog.ButtonHelpTags, Qt::LeftButton);
    Dialogs().Expect("Racks\" is not installed", mrOk);
    QTest::mouseClick(dialog.ButtonHelpRacks, Qt::LeftButton);
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    return true;
  };
  ASSERT_TRUE(TagEditTags("", r, 2, 0, 2, 3, 0, "", 0));
  EXPECT_EQ(TagNext, "5000001") << "OK keeps the number set in the options";
}

TEST_F(TagDialogForm, TheActivationReminderShowsOnceTheDialogIsUp) {
  TBodrel r = Read(1);
  TagDialogExecHook = [](TTagDialog& dialog) {
    Dialogs().Expect("Select which bottle(s) to drovel", mrOk);
    dialog.show();
    // The reminder comes from the event loop after the dialog is shown, so events must be
    // processed for it to appear. The second showing has no message queued, as none should come.
    QApplication::processEvents();
    dialog.hide();
    dialog.show();
    QApplication::processEvents();
    return false;
  };
  TagEditTags("", r, 1, 0, 35, 0, 0, "", 0);
  // An empty script proves that the reminder really came; without this check a missing one would
  // pass unnoticed.
  EXPECT_TRUE(Dialogs().Script.empty());
}

TEST_F(TagDialogForm, TheRemoveFormOffersTheTagRangeAndClearsOneRacksPlaces) {
  ClearTagsExecHook = [](TFormClearTagsOrRacks& form) {
    form.show();
    EXPECT_EQ(FromQString(form.EditClearTagFrom->text()), "1000001");
    // The offered range runs from the lowest tag to the highest across both wines.
    EXPECT_EQ(FromQString(form.EditClearTagTo->text()), "2000003");
    EXPECT_FALSE(form.ClearRowFrom->isEnabled());
    form.ComboRackName->setEditText("Cellar");
    EXPECT_TRUE(form.ClearRowFrom->isEnabled());
    // One entry for each of Cellar's eight columns, filled in once the rack is named.
    EXPECT_EQ(form.ClearColTo->count(), 8);
    Shot(&form, "tags-remove-form");
    Dialogs().Expect("Are you sure you want to remove selected bottle locations from Cellar ?", mrOk);
    // Two bottles of each wine stand in Cellar, which makes four.
    Dialogs().Expect("4 rack locations removed from Cellar", mrOk);
    QTest::mouseClick(form.ButtonRemoveRackName, Qt::LeftButton);
    form.accept();
  };
  DoClearTagsShowForm();
  // The Fridge bottle of the same record keeps its place, while the Cellar bottles lose theirs in
  // both records, the column along with the rack name.
  EXPECT_EQ(IOBodrelGetField("", Read(1), fid::RackName, 2), "Fridge");
  EXPECT_EQ(IOBodrelGetField("", Read(1), fid::RackName, 0), "");
  EXPECT_EQ(IOBodrelGetField("", Read(2), fid::RackColumn, 1), "");
}

}  // namespace
}  // namespace drovel::test
