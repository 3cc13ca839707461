// The tags and racks dialog and the Remove form offscreen: the wizard with
// its tag list and two rack views driven by the mouse, and the Remove
// form's buttons over a bodrel made here. DROVEL_SCREENSHOTS names a folder
// that receives pictures of both.
#include <cstdlib>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "RacksFixture.h"

#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/SettingsRacks.h"
#include "common/Text1252.h"
#include "bodrel/BodrelFields.h"
#include "racks/ClearTags.h"
#include "racks/TagDialog.h"
#include "racks/ui/RackViewWidget.h"
#include "racks/ui/RacksUi.h"
#include "racks/ui/fClearTags.h"
#include "racks/ui/fTagDialog.h"

namespace drovel::test {
namespace {

std::string Line(const std::string& name, int columns, int rows) {
  return StrEncodeLine(
      StrListToCsv({name, StrListToCsv(TStrList(size_t(rows), std::string(size_t(columns), 'o'))), "N", "N", "1"}));
}

void Shot(QWidget* w, const char* name) {
  const char* folder = std::getenv("DROVEL_SCREENSHOTS");
  if (!folder || !*folder) return;
  w->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

class TagDialogForm : public RacksTest {
 protected:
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
    RackInvalidateCache();
    OpenInMemory(BodrelsFolder + "Home.bxt",
                 {Wine(1, 3, "1000001,1000002,1000003", "Cellar,Cellar,Fridge", "1,2,1", "1,1,1", TypeWhite),
                  Wine(2, 3, "2000001,2000002,2000003", "Cellar,Cellar", "3,4", "2,2")});
  }
  void TearDown() override {
    TagDialogExecHook = nullptr;
    ClearTagsExecHook = nullptr;
    RacksTest::TearDown();
  }
  static void Click(TRackViewWidget* grid, int c, int r, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(grid->viewport(), button, Qt::NoModifier, grid->CellRect(c, r).center());
  }
  static std::string Cell(QTableWidget* grid, int row, int column) {
    return grid->item(row, column) ? FromQString(grid->item(row, column)->text()) : std::string();
  }
};

TEST_F(TagDialogForm, TheWizardShowsBothRacksAndPlacesTheLastBottleWhereClicked) {
  TBodrel r = Read(2);
  TagDialogExecHook = [](TTagDialog& dialog) {
    dialog.resize(1200, 700);
    dialog.show();
    EXPECT_TRUE(dialog.RackRightGrid->isVisible());
    EXPECT_EQ(RackLeftView.sRackName, "Cellar");
    EXPECT_EQ(RackRightView.sRackName, "Fridge");
    EXPECT_EQ(dialog.TagAndRackGrid->rowCount(), 3);
    EXPECT_EQ(Cell(dialog.TagAndRackGrid, 0, 1), "2000001");
    EXPECT_EQ(RackLeftView.At(1, 1).State, TCellState::OtherWine);
    EXPECT_EQ(RackLeftView.At(3, 2).State, TCellState::ThisWine);
    // A click on an empty cell places the bottle still without a place.
    Click(dialog.RackLeftGrid, 6, 5);
    EXPECT_EQ(RackLeftView.At(6, 5).State, TCellState::ThisWine);
    EXPECT_EQ(Cell(dialog.TagAndRackGrid, 2, 3), "6");
    Dialogs().Expect("No location in this rack", mrOk);
    QTest::mouseClick(dialog.ButtonHighlightMultiples, Qt::LeftButton);
    QTest::mouseClick(dialog.ButtonHighlightRack, Qt::LeftButton);
    EXPECT_EQ(FromQString(dialog.ButtonHighlightRack->text()), "Remove &Highlight");
    EXPECT_TRUE(RackLeftView.At(8, 6).Highlit);
    Shot(&dialog, "tags-wizard");
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    return dialog.result() == QDialog::Accepted;
  };
  ASSERT_TRUE(TagEditTags("", r, 2, 0, 2, 3, 0, "Modified record will be saved when you press OK", 0));
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackColumn, 2), "6");
  EXPECT_EQ(IOBodrelGetField("", Read(2), fid::RackRow, 2), "5");
}

TEST_F(TagDialogForm, CancelDropsTheDialogsChanges) {
  TBodrel r = Read(2);
  const TBodrel before = r;
  TagDialogExecHook = [](TTagDialog& dialog) {
    dialog.show();
    dialog.CheckUnavailable->setChecked(true);
    Click(dialog.RackLeftGrid, 8, 6);
    EXPECT_EQ(RackLeftView.At(8, 6).State, TCellState::Unavailable);
    QTest::mouseClick(dialog.TagAutoButton, Qt::LeftButton);
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    return dialog.result() == QDialog::Accepted;
  };
  const TStrList racks = RackLines;
  EXPECT_FALSE(TagEditTags("", r, 2, 0, 2, 3, 0, "", 0));
  EXPECT_EQ(r.Data.Tags, before.Data.Tags);
  EXPECT_EQ(RackLines, racks);
}

TEST_F(TagDialogForm, TheViewScrollsToTheWinesBottles) {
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

TEST_F(TagDialogForm, TheRemoveFormOffersTheTagRangeAndClearsOneRacksPlaces) {
  ClearTagsExecHook = [](TFormClearTagsOrRacks& form) {
    form.show();
    EXPECT_EQ(FromQString(form.EditClearTagFrom->text()), "1000001");
    EXPECT_EQ(FromQString(form.EditClearTagTo->text()), "2000003");
    EXPECT_FALSE(form.ClearRowFrom->isEnabled());
    form.ComboRackName->setEditText("Cellar");
    EXPECT_TRUE(form.ClearRowFrom->isEnabled());
    EXPECT_EQ(form.ClearColTo->count(), 8);
    Shot(&form, "tags-remove-form");
    Dialogs().Expect("Are you sure you want to remove selected bottle locations from Cellar ?", mrOk);
    Dialogs().Expect("4 rack locations removed from Cellar", mrOk);
    QTest::mouseClick(form.ButtonRemoveRackName, Qt::LeftButton);
    form.accept();
  };
  DoClearTagsShowForm();
  EXPECT_EQ(IOBodrelGetField("", Read(1), fid::RackName, 2), "Fridge");
  EXPECT_EQ(IOBodrelGetField("", Read(1), fid::RackName, 0), "");
  EXPECT_EQ(IOBodrelGetField("", Read(2), fid::RackColumn, 1), "");
}

}  // namespace
}  // namespace drovel::test
