// The rules and reports dialog offscreen: its commands driven while it is
// "shown", the input boxes and messages scripted, and what Close, Cancel
// and Save leave in the lists.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "../RulesFixture.h"
#include "common/RulesSlots.h"
#include "rules/ui/RulesUi.h"
#include "bodrel/BodrelSort.h"
#include "common/Csv.h"
#include "common/Main.h"
#include "common/ReportsSlots.h"
#include "mainwindow/DoPrefDialog.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"
#include "common/SettingsWindow.h"
#include "common/Text1252.h"
#include "rules/RuleEngine.h"
#include "rules/TRuleOrReportClass.h"
#include "rules/ui/TRuleDialog.h"
#include "pages/ui/fFldSelect.h"

namespace drovel::test {
namespace {

// Each entry of a column list is itself a CSV line with the field name as item 0, so "Winery,120"
// gives "Winery" and a bare "Winery" gives the same.
TStrList names_of(const std::string& columns) {
  TStrList entries, names;
  StrCsvToList(columns, entries);
  for (const std::string& e : entries) names.push_back(StrCsvGetItem(0, e));
  return names;
}

class RuleDialogTest : public RulesTest {
 protected:
  // The base SetUp runs first. RuleLines then gets its header at index 0, the default "[ Previous
  // Wines ]" rule and "Alpha", so the dialog starts with two names. By item, "Alpha" holds 0 the
  // name, 1 enabled, 2 the condition rows, 3 the event, 4 the action and 6 the "---" before the
  // report part. Rows, event and action are CSV lines nested in the outer one.
  void SetUp() override {
    RulesTest::SetUp();
    RulesUiInstall();
    BodrelsFolder = TestRoot() + "/";
    RuleLines = {RuleHeaderLine};
    DoRuleCreateDefaultRules();
    RuleLines.push_back(StrListToCsv({"Alpha", "Y", StrListToCsv({"Winery,Contains,A,And"}),
                                      StrListToCsv({"Added", ""}),
                                      StrListToCsv({"Move wine with tags", "/b/Archive.bxt"}), "", "---", ""}));
  }
  // The hooks are globals holding lambdas that capture locals by reference, so they must not
  // outlive the test and are cleared here before the base class takes down the rest.
  void TearDown() override {
    RuleDialogExecHook = nullptr;
    FldSelectExecHook = nullptr;
    RulesTest::TearDown();
  }
  // Runs the rules dialog with the steps, closed by the answer.
  bool Run(const std::function<void(TRuleDialog&)>& steps, int answer = QDialog::Accepted) {
    // The hook stands in for the modal loop: the steps run on the live dialog and the answer
    // becomes its result. It refers to this call's steps and answer, so it is valid only until Run
    // returns, and each later Run sets its own.
    RuleDialogExecHook = [&](TRuleDialog& d) {
      steps(d);
      return answer;
    };
    return DoRuleShowRulesDialog();
  }
  // The search starts at 1 to skip the header line. An empty string means there is no such rule,
  // which the tests use to check for absence.
  static std::string Rule(const std::string& name) {
    for (size_t i = 1; i < RuleLines.size(); ++i)
      if (StrCsvGetItem(0, RuleLines[i]) == name) return RuleLines[i];
    return std::string();
  }
  // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
  // the signal is sent by hand to reach the dialog's handler. The function returns void because
  // ASSERT_GE needs that. A failed assertion leaves only Pick, and the calling steps go on.
  static void Pick(QComboBox* box, const std::string& text) {
    const int i = box->findText(ToQString(text));
    ASSERT_GE(i, 0) << text;
    box->setCurrentIndex(i);
    emit box->activated(i);
  }
};

TEST_F(RuleDialogTest, NewNamesAreTrimmedAndNeverTwice) {
  const bool closed = Run([&](TRuleDialog& d) {
    EXPECT_EQ(d.Names->count(), 2);
    // The input box's answer is scripted before the command that opens it, here and in every later
    // step, because the command runs to its end inside the call.
    Dialogs().Expect("Enter the Rule name", mrOk, false, "  Beta ");
    d.RuleNewBtnClick();
    // "Alpha" is taken, so this one command uses two scripted dialogs in order: the input box,
    // then the refusal.
    Dialogs().Expect("Enter the Rule name", mrOk, false, "Alpha");
    Dialogs().Expect("Alpha already exists.\r\n\r\nPlease choose another name.", mrOk);
    d.RuleNewBtnClick();
    Dialogs().Expect("Enter the Rule name", mrCancel, false, "");
    d.RuleNewBtnClick();
    // Three commands add one name: "Beta" is new, "Alpha" is refused and the last is cancelled, so
    // 2 becomes 3 and "Beta" stays current.
    EXPECT_EQ(d.Names->count(), 3);
    ASSERT_TRUE(d.Names->currentItem());
    EXPECT_EQ(FromQString(d.Names->currentItem()->text()), "Beta");
  });
  EXPECT_TRUE(closed);
  const std::string beta = Rule("Beta");
  ASSERT_FALSE(beta.empty());
  TStrList rows;
  StrCsvToList(DoRuleGetElement(2, beta), rows);
  // A new rule is stored with all six condition rows although none was filled in.
  EXPECT_EQ(rows.size(), 6u);
  EXPECT_EQ(DoRuleGetElement(6, beta), "---");
}

TEST_F(RuleDialogTest, PreviousWinesCannotBeDeletedOrRenamed) {
  Run([&](TRuleDialog& d) {
    d.SelectName(PreviousWinesRuleName);
    // Both commands are refused with the same message, so they are run through member pointers,
    // each with its own scripted answer.
    for (auto command : {&TRuleDialog::RuleDeleteBtnClick, &TRuleDialog::RuleRenameBtnClick}) {
      Dialogs().Expect("[ Previous Wines ] is created automatically.\r\n\r\nPlease disable it", mrOk);
      (d.*command)();
    }
    EXPECT_EQ(d.Names->count(), 2);
    // Disabling it is allowed.
    d.Enabled->setChecked(true);
    // setChecked changes the box without emitting clicked, so the signal is sent by hand for the
    // dialog to take the change in.
    emit d.Enabled->clicked(true);
  });
  EXPECT_EQ(DoRuleGetElement(1, Rule(PreviousWinesRuleName)), "Y");
}

TEST_F(RuleDialogTest, CancelKeepsTheListsUnlessSaved) {
  struct TCase {
    const char* name;
    bool save;
    int answer;
    bool renamed;
  };
  // Cancel brings back the list as it was at opening, but a save made meanwhile survives it.
  // Closing with Accepted keeps the rename without any save.
  for (const TCase& c : {TCase{"cancel", false, QDialog::Rejected, false}, TCase{"save then cancel", true, QDialog::Rejected, true},
                         TCase{"close", false, QDialog::Accepted, true}}) {
    SCOPED_TRACE(c.name);
    // The cases share one list, so it is copied here and put back at the end. Without that, the
    // third case would find "Gamma" where it selects "Alpha".
    const TStrList before = RuleLines;
    Run(
        [&](TRuleDialog& d) {
          d.SelectName("Alpha");
          Dialogs().Expect("Rename to ", mrOk, false, "Gamma");
          d.RuleRenameBtnClick();
          if (c.save) {
            Dialogs().Expect("Saved", mrOk);
            d.DoRuleSaveRuleOrReport(true);
          }
        },
        c.answer);
    // Just one of the two names may exist afterwards: a kept rename has "Gamma" and no "Alpha", a
    // dropped one the reverse.
    EXPECT_EQ(Rule("Gamma").empty(), !c.renamed);
    EXPECT_EQ(Rule("Alpha").empty(), c.renamed);
    RuleLines = before;
  }
}

TEST_F(RuleDialogTest, RowsAndActionsAsTheControlsShowThem) {
  Run([&](TRuleDialog& d) {
    d.SelectName("Alpha");
    // The action box has no "with tags": it shows and stores "Move wine".
    EXPECT_EQ(FromQString(d.Action->currentText()), "Move wine");
    EXPECT_EQ(FromQString(d.ActionBodrel->text()), "/b/Archive.bxt");
    // Row 2 without a join can take no test; "And" enables it.
    EXPECT_FALSE(d.Tests[1]->isEnabled());
    // The control arrays count from 0, so index 1 is the second row on screen.
    Pick(d.Joins[1], "And");
    EXPECT_TRUE(d.Tests[1]->isEnabled());
    // A date field shows its picker and gets ">="; another gets "Contains".
    Pick(d.Fields[1], "Purchased");
    EXPECT_EQ(FromQString(d.Tests[1]->currentText()), ">=");
    EXPECT_FALSE(d.Pickers[1]->isHidden());
    // Choosing a date in the picker writes it as text into the row's value box, and that text is
    // what gets stored.
    d.Pickers[1]->setDate(QDate(2020, 3, 5));
    EXPECT_EQ(FromQString(d.Values[1]->text()), "05 Mar 2020");
    Pick(d.Joins[2], "Or");
    Pick(d.Fields[2], "Winery");
    EXPECT_EQ(FromQString(d.Tests[2]->currentText()), "Contains");
    EXPECT_TRUE(d.Pickers[2]->isHidden());
  });
  const std::string alpha = Rule("Alpha");
  // Only selecting the rule and closing the dialog was needed to change the stored "Move wine with
  // tags" to "Move wine", since the definition is rebuilt from what the controls show.
  EXPECT_EQ(DoRuleGetElement(4, alpha), "Move wine,/b/Archive.bxt");
  TStrList rows;
  StrCsvToList(DoRuleGetElement(2, alpha), rows);
  ASSERT_EQ(rows.size(), 6u);
  // A row is stored as field, test, value and join. A row with no value keeps its place with an
  // empty item, as in "Winery,Contains,,Or", and an unused row is three commas.
  EXPECT_EQ(rows[0], "Winery,Contains,A,And");
  EXPECT_EQ(rows[1], "Purchased,>=,05 Mar 2020,And");
  EXPECT_EQ(rows[2], "Winery,Contains,,Or");
  EXPECT_EQ(rows[5], ",,,");

  // Clear All Fields empties every row, the joins of rows 2 to 6 too.
  Run([&](TRuleDialog& d) {
    d.SelectName("Alpha");
    d.ButtonRuleClearFieldsClick();
    // The loop starts at 1 because only rows 2 to 6 are expected to lose their join; the first
    // row's join is not checked.
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(d.Joins[i]->currentText().isEmpty());
  });
  // The list still holds the rows of the first run, so the check relies on StrCsvToList replacing
  // its contents: with appending, index 1 would still be the "Purchased" row.
  StrCsvToList(DoRuleGetElement(2, Rule("Alpha")), rows);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], ",,,");
  // The event is stored as two items, so "Added," becomes a lone comma once cleared.
  EXPECT_EQ(DoRuleGetElement(3, Rule("Alpha")), ",");
}

TEST_F(RuleDialogTest, ADamagedDefinitionShowsEmptyControls) {
  // This line has unbalanced quotes and is never selected: the dialog only has to open and close
  // with it in the list.
  RuleLines.push_back("\"Broken,Y,\"\"\"Nope");
  // Here the name can be read, but the event and the action are not among the choices, so their
  // boxes must stay empty instead of showing some other entry.
  RuleLines.push_back("Odd,Y,\"\"\"Unknown,Whatever,1,And\"\"\",\"Exploded,\",\"Melt wine,x\"");
  Run([&](TRuleDialog& d) {
    d.SelectName("Odd");
    EXPECT_TRUE(d.Event->currentText().isEmpty());
    EXPECT_TRUE(d.Action->currentText().isEmpty());
  });
}

// Several names chosen together go at once; "[ Previous Wines ]" among them
// stays, with its message.
TEST_F(RuleDialogTest, DeleteRemovesEverySelectedName) {
  RuleLines.push_back(StrListToCsv({"Beta", "Y", "", "", "", "", "---", ""}));
  RuleLines.push_back(StrListToCsv({"Gamma", "Y", "", "", "", "", "---", ""}));
  Run([&](TRuleDialog& d) {
    d.SelectName("Alpha");
    // setSelected adds to the selection that SelectName made, giving three names in all. first()
    // needs a match, so each name must already be in the list.
    for (const char* name : {"Beta", PreviousWinesRuleName.c_str()})
      d.Names->findItems(ToQString(name), Qt::MatchExactly).first()->setSelected(true);
    EXPECT_EQ(d.Names->selectedItems().size(), 3);
    Dialogs().Expect("[ Previous Wines ] is created automatically.", mrOk);
    d.RuleDeleteBtnClick();
    // Of four names three were selected and two went, leaving "Gamma" and the automatic rule.
    // Current is empty because the rule it held was deleted.
    EXPECT_EQ(d.Names->count(), 2);
    EXPECT_TRUE(d.Current.empty());
  });
  EXPECT_TRUE(Rule("Alpha").empty());
  EXPECT_TRUE(Rule("Beta").empty());
  EXPECT_FALSE(Rule("Gamma").empty());
  EXPECT_FALSE(Rule(PreviousWinesRuleName).empty());
}

TEST_F(RuleDialogTest, AltIsNotedAndOtherKeysAreNot) {
  Run([&](TRuleDialog& d) {
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&d, &plain);
    // This has to be checked before the Alt key is sent, since the log entry would be there
    // afterwards.
    EXPECT_FALSE(RunLogWrote("ALT pressed"));
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(&d, &alt);
    EXPECT_TRUE(RunLogWrote("ALT pressed"));
  });
}

// Adds the report side to the rules fixture. The templates have their own list, also with a header
// at index 0, and the tests set LastReportName to the template that the dialog should open on.
// Items 0 to 5 of a template's report part are read as elements 10 to 15: kind at 10, font size at
// 12, print options at 13, columns at 14 and sort list at 15.
class ReportDialogTest : public RuleDialogTest {
 protected:
  // The counterpart of Run for reports, closed with Accepted each time so that the edits are kept.
  // The empty name makes the dialog open on LastReportName. The overload below takes a name and
  // reads the stored template instead.
  bool Report(const std::function<void(TRuleDialog&)>& steps) {
    RuleDialogExecHook = [&](TRuleDialog& d) {
      steps(d);
      return int(QDialog::Accepted);
    };
    return RuleReportDlg(std::string());
  }
  static std::string Report(const std::string& name) {
    for (size_t i = 1; i < ReportTemplateLines.size(); ++i)
      if (StrCsvGetItem(0, ReportTemplateLines[i]) == name) return ReportTemplateLines[i];
    return std::string();
  }
  // The templates hold only the factory rack contents report with these
  // columns, chosen last.
  static void UseRacksReport(const std::string& columns) {
    TRuleOrReport racks;
    racks.DefaultReport("[ Rack Contents ]");
    // Item 4 of the report part is the column list, the one DoRuleGetElement reads as element 14.
    racks.SetReportElement(4, columns);
    ReportTemplateLines = {"Name", racks.ToCsv()};
    LastReportName = "[ Rack Contents ]";
  }
  // The templates hold only "Mine" (a condition line or none, the report
  // part), chosen last.
  static void UseMine(const std::string& condition, const TStrList& part) {
    // An empty condition is stored as an empty item, so the report has no condition rows at all.
    ReportTemplateLines = {"Name", StrListToCsv({"Mine", "Y", condition.empty() ? "" : StrListToCsv({condition}), "",
                                                 "", "", "---", StrListToCsv(part)})};
    LastReportName = "Mine";
  }
  static void OpenCellar(const std::vector<TBodrel>& wines) {
    OpenState(TestRoot() + "/Cellar.bxt", wines);
    OpenBodrelFile = TestRoot() + "/Cellar.bxt";
  }
};

TEST_F(ReportDialogTest, TheReportPartAsShownAndStored) {
  // The part is incomplete on purpose: a bare "Report" as kind, font size 0 and a "Stock" column
  // of width 0. The dialog shows "Bodrel Contents", size 10 and width 40 for them.
  const std::string part = StrListToCsv({"Report", "", "0", "NNNYNN", StrListToCsv({"Stock,0", "Winery,120"}), ""});
  ReportTemplateLines = {"Name", StrListToCsv({"Mine", "Y", "", "", "", "", "---", part})};
  LastReportName = "Mine";
  Report([&](TRuleDialog& d) {
    EXPECT_EQ(FromQString(d.Kind->currentText()), "Bodrel Contents");
    EXPECT_EQ(d.Preview->columnCount(), 2);
    EXPECT_EQ(d.Preview->columnWidth(0), 40);
    EXPECT_EQ(d.FontSize(), 10);
    // The fourth letter of the options string is this check box, so "NNNYNN" has it alone checked.
    EXPECT_TRUE(d.Options["Shade alternate lines"]->isChecked());
    EXPECT_TRUE(d.EventBox->isHidden());
  });
  const std::string mine = Report("Mine");
  // Closing stores the values the controls showed in place of the incomplete ones.
  EXPECT_EQ(DoRuleGetElement(10, mine), "Report Bodrel Contents");
  EXPECT_EQ(DoRuleGetElement(12, mine), "10");
  EXPECT_EQ(DoRuleGetElement(13, mine), "NNNYNN");
  // Two levels of CSV are taken apart: item 0 of the column list is the "Stock" column, and item 1
  // of that column is its width.
  EXPECT_EQ(StrCsvGetItem(1, StrCsvGetItem(0, DoRuleGetElement(14, mine))), "40");
  EXPECT_EQ(LastReportName, "Mine");
}

TEST_F(ReportDialogTest, ColumnsKeepOneAndTakeNoMoreThanTwenty) {
  ReportTemplateLines = {"Name", StrListToCsv({"Mine", "Y", "", "", "", "", "---",
                                               StrListToCsv({"Report Bodrel Menu", "", "8", "NNNNNN", "Winery", ""})})};
  LastReportName = "Mine";
  Report([&](TRuleDialog& d) {
    Dialogs().Expect("Sorry, you cannot delete any more columns", mrOk);
    EXPECT_FALSE(d.RemoveColumn(0));
    EXPECT_EQ(d.Preview->columnCount(), 1);
    // Nineteen inserts on top of the one column reach the limit of 20. Each goes in front of
    // column 0, which pushes "Winery" to the end.
    for (int i = 0; i < 19; ++i) EXPECT_TRUE(d.InsertColumnBefore(0, "Field " + std::to_string(i)));
    Dialogs().Expect("Sorry, you cannot display any more columns", mrOk);
    EXPECT_FALSE(d.InsertColumnBefore(0, "Label"));
    EXPECT_EQ(d.Preview->columnCount(), 20);
    // Removes "Field 18", the last one inserted and so the first in the row, which leaves "Winery"
    // as the last of 19.
    EXPECT_TRUE(d.RemoveColumn(0));
    EXPECT_EQ(d.Preview->columnCount(), 19);
  });
  TStrList columns;
  StrCsvToList(DoRuleGetElement(14, Report("Mine")), columns);
  EXPECT_EQ(columns.size(), 19u);
  EXPECT_EQ(StrCsvGetItem(0, columns.back()), "Winery");
}

TEST_F(ReportDialogTest, AKindChangeOffersItsDefaultColumns) {
  for (const int answer : {mrYes, mrNo}) {
    SCOPED_TRACE(answer == mrYes ? "yes" : "no");
    ReportTemplateLines = {"Name", StrListToCsv({"Mine", "Y", "", "", "", "", "---",
                                                 StrListToCsv({"Report Bodrel Contents", "", "10", "NNNNNN", "Vintage,Winery", ""})})};
    LastReportName = "Mine";
    Report([&](TRuleDialog& d) {
      // The question comes up inside Pick, through the activated signal, so its answer has to be
      // scripted first.
      Dialogs().Expect("Display default columns for Bodrel Menu style reports?", answer);
      Pick(d.Kind, "Bodrel Menu");
    });
    TStrList names;
    TStrList columns;
    StrCsvToList(DoRuleGetElement(14, Report("Mine")), columns);
    for (const std::string& c : columns) names.push_back(StrCsvGetItem(0, c));
    // Yes replaces the columns with the defaults of the new kind, No keeps the two there were. The
    // kind itself changes either way.
    EXPECT_EQ(names, answer == mrYes ? (TStrList{"Winery", "Label", "Vintage", "Price", "Stock"})
                                     : (TStrList{"Vintage", "Winery"}));
    EXPECT_EQ(DoRuleGetElement(10, Report("Mine")), "Report Bodrel Menu");
  }
}

// The grid's pop-up commands choose their field in the field dialog; the
// rack contents sort chooses the order; Reset gives the factory definition.
TEST_F(ReportDialogTest, PopupCommandsSortAndReset) {
  UseRacksReport("Rack Name,Winery");
  std::string pick;
  // One hook serves every command below. It captures pick by reference, so the value set just
  // before a command is the field chosen in it. EXPECT_GE is used because the lambda returns a
  // value, which ASSERT_GE does not allow.
  FldSelectExecHook = [&](TDlgFieldSelect& f) {
    const int i = f.sFldFields->findText(ToQString(pick));
    EXPECT_GE(i, 0) << pick;
    f.sFldFields->setCurrentIndex(i);
    return true;
  };
  auto names = [](TRuleDialog& d) {
    TStrList n;
    for (int c = 0; c < d.Preview->columnCount(); ++c) n.push_back(FromQString(d.Preview->horizontalHeaderItem(c)->text()));
    return n;
  };
  Report([&](TRuleDialog& d) {
    pick = "Vintage";
    // Stands for the column under the mouse when the pop-up menu opens. It stays 1 for all the
    // commands: the insert puts "Vintage" in front of "Winery", and the change then turns that
    // same column into "Label".
    d.ClickedColumn = 1;
    d.InsertColumnClick();
    EXPECT_EQ(names(d), (TStrList{"Rack Name", "Vintage", "Winery"}));
    pick = "Label";
    d.ChangeColumnClick();
    EXPECT_EQ(names(d), (TStrList{"Rack Name", "Label", "Winery"}));
    pick = "Winery";
    Dialogs().Expect("Sorry, this field is already displayed as a column", mrOk);
    d.InsertColumnClick();
    EXPECT_EQ(d.Preview->columnCount(), 3);

    // The sort order is chosen in the same field dialog as the columns. The list shows "Row by
    // Row" while the stored sort list is the short "Row".
    pick = "Row by Row";
    d.ButtonSortReportClick();
    EXPECT_EQ(d.SortList(), "Row");
  });
  const std::string saved = Report("[ Rack Contents ]");
  EXPECT_EQ(DoRuleGetElement(15, saved), "Row");
  EXPECT_EQ(StrCsvGetItem(0, StrCsvGetItem(1, DoRuleGetElement(14, saved))), "Label");

  // The second opening starts from the changed template just saved, so the factory columns checked
  // below can only come from the reset.
  Report([&](TRuleDialog& d) { d.RuleResetButtonClick(); });
  EXPECT_EQ(names_of(DoRuleGetElement(14, Report("[ Rack Contents ]"))),
            (TStrList{"Rack Name", "Rack Column", "Rack Row", "Wine Name"}));
}

// The preview lists the wines the report would print, up to its kind's
// count, once the timer's refresh runs.
TEST_F(ReportDialogTest, ThePreviewListsTheWinesTheReportPrints) {
  std::vector<TBodrel> wines;
  // Every fifth wine, from 0 to 20, is a "Hill" and the other 20 are "Ridge", all with a stock of
  // 2.
  for (int i = 0; i < 25; ++i) wines.push_back(Wine(i % 5 ? "Ridge " + std::to_string(i) : "Hill " + std::to_string(i), "Reserve", "Shiraz", 2, 20));
  OpenState(TestRoot() + "/Cellar.bxt", wines);
  OpenBodrelFile = TestRoot() + "/Cellar.bxt";
  struct TCase {
    std::string filter;
    int rows;
  };
  // All 25 wines have stock but the preview stops at 20, five wineries contain "Hill", and none is
  // named "None".
  for (const TCase& c : {TCase{"Stock,>,0,And", 20}, TCase{"Winery,Contains,Hill,And", 5}, TCase{"Winery,=,None,And", 0}}) {
    SCOPED_TRACE(c.filter);
    ReportTemplateLines = {"Name", StrListToCsv({"Mine", "Y", StrListToCsv({c.filter}), "", "", "", "---",
                                                 StrListToCsv({"Report Bodrel Contents", "", "10", "NNNNNN", "Winery,Stock", ""})})};
    LastReportName = "Mine";
    Report([&](TRuleDialog& d) {
      EXPECT_EQ(MainRuleRefreshCountdown, 2) << "armed by the shown report part";
      // Runs the refresh at once instead of waiting for the countdown to end, and the refresh sets
      // the countdown back to 0.
      CallUp(RulesSlots.DoRuleRefreshDialog, true);
      EXPECT_EQ(MainRuleRefreshCountdown, 0);
      EXPECT_EQ(d.PreviewRows(), c.rows);
      if (c.rows > 0) {
        EXPECT_EQ(FromQString(d.Preview->item(0, 1)->text()), "2");
      }
    });
  }
}

// The preview walks the bodrel in the report's order: a contents report by
// its sort list, with or without conditions; a menu grouped by varietal.
TEST_F(ReportDialogTest, ThePreviewFollowsTheReportsOrder) {
  OpenCellar({Wine("Bay", "One", "Shiraz", 1, 10), Wine("Dell", "Two", "Merlot", 2, 10),
              Wine("Ash", "Three", "Shiraz", 3, 10), Wine("Cove", "Four", "Merlot", 4, 10)});
  ReportMenuGroupBy = "Varietal";
  struct TCase {
    const char* kind;
    std::string filter, sort;
    TStrList column0;
  };
  // Item 1 of a sort list is the field and item 2 the direction, where "Down" reverses the order
  // and empty means ascending.
  const std::string byWinery = StrListToCsv({"", "Winery", ""}), byWineryDown = StrListToCsv({"", "Winery", "Down"});
  // The second case drops "Bay", whose stock of 1 is not above 1. The menu has a row for each
  // varietal with its wineries in order below it, so the group names show up in column 0 too.
  for (const TCase& c : {TCase{"Report Bodrel Contents", "", byWineryDown, {"Dell", "Cove", "Bay", "Ash"}},
                         TCase{"Report Bodrel Contents", "Stock,>,1,And", byWinery, {"Ash", "Cove", "Dell"}},
                         TCase{"Report Bodrel Menu", "", "", {"Merlot", "Cove", "Dell", "Shiraz", "Ash", "Bay"}}}) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.filter + " " + c.sort);
    UseMine(c.filter, {c.kind, "", "10", "NNNNNN", "Winery,Stock", c.sort});
    Report([&](TRuleDialog& d) {
      CallUp(RulesSlots.DoRuleRefreshDialog, true);
      TStrList column0;
      // A row may have no item in its first column, so each item is tested before its text is
      // read.
      for (int r = 0; r < d.Preview->rowCount(); ++r)
        if (d.Preview->item(r, 0)) column0.push_back(FromQString(d.Preview->item(r, 0)->text()));
      EXPECT_EQ(column0, c.column0);
    });
    // The sort order is set up only for filling the preview and must not remain for other code
    // that walks the bodrel.
    EXPECT_FALSE(AccessOrder) << "the bodrel's own order comes back";
  }
}

// Outside the bodrel kinds a barcode-font column shows "[Barcode]" under its
// own header; "Colored background" shades every second row; the font size
// reaches the preview.
TEST_F(ReportDialogTest, ThePreviewShowsBarcodesShadingAndTheFontSize) {
  OpenCellar({Wine("Bay", "One", "Shiraz", 1, 10), Wine("Dell", "Two", "Merlot", 2, 10),
              Wine("Ash", "Three", "Shiraz", 3, 10)});
  BodrelColor = 0xFFFFFF;
  // A full column definition has nine items; item 6 is the font, and the "Barcode:" in front of
  // its name marks the barcode column.
  const std::string barcode = StrListToCsv({"SKU", "80", "", "L", "0", "0", "Barcode:Code 39", "10", ""});
  for (const char* kind : {"Report Rack Contents", "Report Bodrel Contents"}) {
    SCOPED_TRACE(kind);
    const bool literal = std::string(kind) == "Report Rack Contents";
    // The first letter of the options string is "Colored background", here the only one switched
    // on.
    UseMine("", {kind, "", "14", "YNNNNN", StrListToCsv({"Winery", barcode}), ""});
    Report([&](TRuleDialog& d) {
      CallUp(RulesSlots.DoRuleRefreshDialog, true);
      // An assertion, because the cells of three rows are read below without testing for a missing
      // item.
      ASSERT_EQ(d.PreviewRows(), 3);
      EXPECT_EQ(FromQString(d.Preview->horizontalHeaderItem(1)->text()), "SKU");
      for (int r = 0; r < 3; ++r) {
        const std::string cell = FromQString(d.Preview->item(r, 1)->text());
        EXPECT_EQ(cell == "[Barcode]", literal) << cell;
      }
      const QColor light = d.palette().color(QPalette::Midlight);
      EXPECT_NE(d.Preview->item(0, 0)->background().color(), light);
      EXPECT_EQ(d.Preview->item(1, 0)->background().color(), light);
      EXPECT_NE(d.Preview->item(2, 0)->background().color(), light);

      EXPECT_EQ(d.Preview->font().pointSize(), 14);
      const int tall = d.Preview->verticalHeader()->defaultSectionSize();
      // A font size of 0 falls back to 10, and the row height follows the font: less than at 14,
      // and 3 more than the height of "Yy".
      d.FontSizeBox->setCurrentText("0");
      EXPECT_EQ(d.Preview->font().pointSize(), 10);
      EXPECT_LT(d.Preview->verticalHeader()->defaultSectionSize(), tall);
      EXPECT_EQ(d.Preview->verticalHeader()->defaultSectionSize(),
                QFontMetrics(d.Preview->font()).boundingRect("Yy").height() + 3);
    });
    // The template started with 14, so the 10 shows that the size typed into the box was stored.
    EXPECT_EQ(DoRuleGetElement(12, Report("Mine")), "10");
    // The column's extra items stay with it.
    EXPECT_EQ(StrCsvGetItem(6, StrCsvGetItem(1, DoRuleGetElement(14, Report("Mine")))), "Barcode:Code 39");
  }
}

// The last printed tag stands in for "[Last-Tag-Printed]" once, even when
// the setting holds that text itself.
TEST_F(ReportDialogTest, TheLastPrintedTagStandsInOnce) {
  OpenCellar({Wine("Bay", "One", "Shiraz", 2, 10), Wine("Ash", "Two", "Merlot", 1, 10)});
  // With "T1" one of the two wines has a later tag. In the second case the replacement contains
  // the searched text again, so replacing until none is left would never end; a single pass leaves
  // it as plain text, and no wine passes.
  for (const std::string& previous : {std::string("T1"), std::string("[Last-Tag-Printed]")}) {
    SCOPED_TRACE(previous);
    PreviousPrintedTag = previous;
    UseMine("Tag,>,[Last-Tag-Printed],And", {"Report Bodrel Contents", "", "10", "NNNNNN", "Winery", ""});
    Report([&](TRuleDialog& d) {
      CallUp(RulesSlots.DoRuleRefreshDialog, true);
      EXPECT_EQ(d.PreviewRows(), previous == "T1" ? 1 : 0);
    });
  }
}

// The "Print Style" check boxes follow the box's width in two rows.
TEST_F(ReportDialogTest, PrintStyleBoxesFollowTheWidth) {
  Report([&](TRuleDialog& d) {
    for (const int width : {700, 1000}) {
      SCOPED_TRACE(width);
      d.show();
      d.resize(width, 600);
      // Lays the controls out at once, since their positions are read before the event loop gets a
      // chance to do it.
      d.layout()->activate();
      const std::array<int, 3> lefts = RulePrintStyleLefts(d.StyleBox->width());
      // The positions depend on the width of the group box, not of the dialog. A box 622 wide
      // gives (99520 - 960) / 622 = 158.5, just under the half, so the left column starts at 158.
      EXPECT_EQ(lefts[0], int(std::lround((160.0 * d.StyleBox->width() - 960) / 622)));
      const char* upper[] = {"Wine Notes", "Shade alternate lines", "Wrap Text"};
      const char* lower[] = {"Winery Details", "One line/bottle", "Colored background"};
      for (size_t i = 0; i < 3; ++i) {
        // The upper and the lower box of a column share their left edge, and only the y position
        // tells them apart.
        EXPECT_EQ(d.Options[upper[i]]->x(), lefts[i]) << upper[i];
        EXPECT_EQ(d.Options[lower[i]]->x(), lefts[i]) << lower[i];
        EXPECT_GT(d.Options[lower[i]]->y(), d.Options[upper[i]]->y());
      }
      EXPECT_LT(lefts[0], lefts[1]);
      EXPECT_LT(lefts[1], lefts[2]);
    }
  });
}

// Reset stores the factory definition with its columns fitted to their
// texts, and a refresh two ticks later rebuilds it from the controls.
TEST_F(ReportDialogTest, ResetRefreshesTwoTicksLater) {
  // The template has a single column, so the four found after the reset come from the factory
  // definition.
  UseRacksReport("Winery");
  Report([&](TRuleDialog& d) {
    d.RuleResetButtonClick();
    EXPECT_TRUE(RunLogWrote("1: [ Rack Contents ]"));
    EXPECT_TRUE(RunLogWrote("4: [ Rack Contents ]"));
    EXPECT_EQ(d.Preview->columnCount(), 4);
    const QFontMetrics metrics(d.Preview->font());
    // Fitted means the width of the text in the preview's own font plus 6.
    EXPECT_EQ(d.Preview->columnWidth(0), metrics.horizontalAdvance("Rack Name") + 6);
    // A change the controls make without telling the dialog...
    d.Options["Wrap Text"]->setChecked(true);
    // Index 4 of the options string is "Wrap Text". It is still N because setChecked emits no
    // clicked signal.
    EXPECT_EQ(DoRuleGetElement(13, d.Current)[4], 'N');
    // ...is taken in by the refresh the reset asked for.
    for (int tick = 0; tick < 3; ++tick) MainDeferredCallTick();
    EXPECT_EQ(DoRuleGetElement(13, d.Current)[4], 'Y');
  });
  const std::string saved = Report("[ Rack Contents ]");
  TStrList columns;
  StrCsvToList(DoRuleGetElement(14, saved), columns);
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(StrCsvGetItem(0, columns[3]), "Wine Name");
}

// "Report Setup" opens the options on their Reports page; "Print Preview"
// hands the stored definition to the report printer in the report's order.
TEST_F(ReportDialogTest, ReportSetupAndPrintPreview) {
  OpenCellar({Wine("Bay", "One", "Shiraz", 1, 10), Wine("Ash", "Two", "Merlot", 2, 10)});
  UseMine("", {"Report Bodrel Contents", "", "10", "NNNNNN", "Winery", StrListToCsv({"", "Winery", ""})});
  int page = -1;
  // Stands in for the options window and notes which page was active when it opened. Returning
  // false ends it as not accepted.
  PrefView.ShowModal = [&] {
    page = PrefImage.ActivePage;
    return false;
  };
  std::string printed;
  bool preview = false, sorted = false;
  ReportsSlots.DoReportPrintReport = [&](const std::string& definition, const TBodrel&, const TStrList&, bool p) {
    printed = definition;
    preview = p;
    // The order is read inside the print call because it exists only during that call. The map
    // counts from 1, and a 2 in first place means that "Ash", the second wine, comes before "Bay".
    sorted = AccessOrder && AccessOrderMap[1] == 2;
  };
  Report([&](TRuleDialog& d) {
    d.Buttons["Report Setup"]->click();
    EXPECT_EQ(page, int(PrefPageReports));
    d.Options["Wrap Text"]->setChecked(true);
    // The signal makes the dialog take in the check box before printing, so the definition handed
    // over already has "NNNNYN".
    emit d.Options["Wrap Text"]->clicked(true);
    d.Buttons["Print Preview"]->click();
  });
  // The global view holds a lambda that refers to the local page, so it is replaced before the
  // test returns.
  PrefView = TPrefView();
  EXPECT_EQ(StrCsvGetItem(0, printed), "Mine");
  EXPECT_EQ(DoRuleGetElement(13, printed), "NNNNYN");
  EXPECT_TRUE(preview);
  EXPECT_TRUE(sorted);
  EXPECT_FALSE(AccessOrder);
}

}  // namespace
}  // namespace drovel::test
