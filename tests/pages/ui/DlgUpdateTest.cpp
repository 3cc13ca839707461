// The refresh dialog: what it is given comes back as the user left it, its
// buttons give their answers, and its check boxes their hints.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/DoConfirm.h"
#include "pages/UpdateFromGuide.h"
#include "pages/ui/fDlgUpdate.h"

namespace drovel::test {
namespace {

// Checks is left at its defaults, and the tests count on Value and Merit starting ticked.
TUpdateDialog Filled() {
  TUpdateDialog d;
  d.Heading = "2015 Oak Ridge Reserve Merlot";
  d.Bodrel = {"2020", "2018", "2017", "2025", "88", "20.00", "0012345", "Oak Ridge\r\nNapa"};
  // The mixed date styles, the trailing zero in 1234.50 and the CRLF would make the equality test
  // fail if the dialog reformatted any of them.
  d.Reference = {"2023", "15 Mar 2021", "2019", "31 Dec 2030", "100", "1234.50", "12345", "Oak Ridge Winery\r\nNapa"};
  return d;
}

class DlgUpdate : public ::testing::Test {
 protected:
  // The hook is global and may capture a test's locals by reference, so it must not outlive the
  // test.
  void TearDown() override { DlgUpdateExecHook = nullptr; }
};

TEST_F(DlgUpdate, SuggestionsComeBackWhole) {
  TUpdateDialog d = Filled();
  DlgUpdateExecHook = [](TDlgUpdate& form) { form.ButtonChange->click(); };
  ASSERT_EQ(DlgUpdateShow(d), mrYes);
  EXPECT_EQ(d.Reference, Filled().Reference);
}

TEST_F(DlgUpdate, EachButtonGivesItsAnswerAndEditsAreTaken) {
  struct Case {
    // A pointer to member lets the table name a button before any form exists; the hook binds it
    // to the live form.
    QPushButton* TDlgUpdate::*Button;
    int Answer;
  } cases[] = {{&TDlgUpdate::ButtonChange, mrYes},
               {&TDlgUpdate::ButtonChangeAll, mrOk},
               {&TDlgUpdate::ButtonIgnore, mrIgnore},
               {&TDlgUpdate::CancelBtn, mrCancel}};
  for (const Case& c : cases) {
    // Each pass needs fresh data: a second click on a reused Value would tick it again.
    TUpdateDialog d = Filled();
    DlgUpdateExecHook = [&](TDlgUpdate& form) {
      form.sReferencePeak->setText("2031");
      form.CheckBoxValue->click();
      (form.*c.Button)->click();
    };
    EXPECT_EQ(DlgUpdateShow(d), c.Answer);
    // Edits are written back even for mrIgnore and mrCancel, so callers must go by the answer.
    EXPECT_EQ(d.Reference.Peak, "2031");
    EXPECT_FALSE(d.Checks.Value);
    EXPECT_TRUE(d.Checks.Merit);
  }
  TUpdateDialog d = Filled();
  // Dismissing the form without a button must count as Cancel.
  DlgUpdateExecHook = [](TDlgUpdate& form) { form.reject(); };
  EXPECT_EQ(DlgUpdateShow(d), mrCancel);
}

TEST_F(DlgUpdate, ACheckBoxSaysWhatItDoes) {
  TUpdateDialog d = Filled();
  // Starting unticked shows the hint follows the initial state, then changes on the click.
  d.Checks.DrinkBy = false;
  DlgUpdateExecHook = [](TDlgUpdate& form) {
    EXPECT_EQ(form.CheckBoxDrinkBy->toolTip().toStdString(),
              "Ignore this field - keep existing Drink By information in bodrel - do not check for updates");
    EXPECT_EQ(form.CheckBoxPeak->toolTip().toStdString(), "Check for updated Peak information");
    form.CheckBoxDrinkBy->click();
    EXPECT_EQ(form.CheckBoxDrinkBy->toolTip().toStdString(), "Check for updated Drink By information");
    form.ButtonIgnore->click();
  };
  EXPECT_EQ(DlgUpdateShow(d), mrIgnore);
  EXPECT_TRUE(d.Checks.DrinkBy);
}

}  // namespace
}  // namespace drovel::test
