// The window's commands that hand their work on: printing, graphs, scanning
// and the moves of the Tools menu, each behind its guard, driven through
// the form's own menu items and buttons; and the notes editors' pop-up menu.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>

#include "bodrel/BodrelIO.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/RacksSlots.h"
#include "common/ReportsSlots.h"
#include "common/SettingsProgram.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainStandins.h"
#include "mainwindow/ui/MainControls.h"
#include "FireControl.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"

namespace drovel::test {
namespace {

// One request for a graph. Equality covers every member, so an expected list also pins the axis,
// the measure and the source.
struct TGraphCall {
  std::string Name;
  char Axis = 0, Measure = 0;
  bool FromGuide = false;
  std::string Winery;
  bool operator==(const TGraphCall&) const = default;
};

// Lets a failed comparison print readable calls, such as "Contents GB bodrel Hill Creek".
std::ostream& operator<<(std::ostream& out, const TGraphCall& g) {
  return out << g.Name << " " << g.Axis << g.Measure << " " << (g.FromGuide ? "guide" : "bodrel") << " "
             << g.Winery;
}

// Puts recorders where the print, graph and scan windows would open, so a test fires a control and
// compares the lists that fill up.
class MenuCommands : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // With "Y" the guarded commands would answer with the message about the sample bodrel instead
    // of running.
    CreateSampleBodrel = "N";
    MainStandinTrace = [this](const std::string& routine) { reached.push_back(routine); };
    ReportsSlots.DoPrintShowPrintDialog = [this](const std::string& report, const TListBodrel* records) {
      printed.push_back(report);
      // Each print command in these tests must pass no record list of its own.
      EXPECT_EQ(records, nullptr);
    };
    ReportsSlots.GraphShowGraph = [this](const std::string& name, char axis, char measure, bool fromGuide,
                                         const TWineFilter& filter) {
      // Of the filter only the winery is kept, which is enough to tell the pages apart: Hill Creek
      // comes from the Bodrel page and Stony Ridge from the Add Wine page.
      graphs.push_back({name, axis, measure, fromGuide, filter.Wine.Names.Winery});
    };
    // The two page filters read the fixture's strings when called, so a test can change or empty a
    // winery between two clicks.
    PagesSlots.MainBodrelPageFilter = [this](TWineFilter& f) { f.Wine.Names.Winery = bodrelWinery; };
    PagesSlots.MainAddWinePageFilter = [this](TWineFilter& f) { f.Wine.Names.Winery = addWineWinery; };
    // Each recorder owns a copy of its name, so one loop can fill three slots that report
    // differently.
    for (auto [slot, name] : {std::pair{&RacksSlots.DoScanDrovelWines, "DrovelWines"},
                              std::pair{&RacksSlots.DoScanDrovelByTag, "DrovelByTag"},
                              std::pair{&RacksSlots.DoScanAddWines, "AddWines"}}) {
      *slot = [this, name = std::string(name)] { scans.push_back(name); };
    }
  }
  // These globals outlive the fixture, and the trace also points into it, so they are put back
  // before the base class takes the form down.
  void TearDown() override {
    MainStandinTrace = nullptr;
    BodrelReadOnlyFlag = false;
    MainPageNumber = 0;
    MainPopupRichEdit.clear();
    AddWineShownFromGuide = true;
    MainWindowTest::TearDown();
  }
  void Fire(const char* control) { FireControl(*Form, control); }
  bool Reached(const std::string& routine) const {
    return std::find(reached.begin(), reached.end(), routine) != reached.end();
  }
  QTextEdit* Editor(const char* name) const { return Form->ControlAs<QTextEdit>(name); }
  // The press goes to the viewport because a text edit receives its mouse events there. It is
  // delivered before the call returns, so the outcome can be checked on the next line.
  void RightClick(QTextEdit* editor) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &press);
  }

  std::vector<std::string> reached, printed, scans;
  std::vector<TGraphCall> graphs;
  std::string bodrelWinery = "Hill Creek", addWineWinery = "Stony Ridge";
};

TEST_F(MenuCommands, PrintCommandsOpenThePrintDialogOnTheirReport) {
  // These three controls open the dialog with no report chosen, while the two fired after them
  // name theirs in parentheses.
  for (const char* control : {"FilePrintItem", "SpeedButtonReports", "Reports1"}) Fire(control);
  Fire("PrintBlankTags1");
  Fire("MenuBodrelSummary");
  EXPECT_EQ(printed, (std::vector<std::string>{"", "", "", "( Print Barcoded Tags )", "( Bodrel Summary )"}));
  EXPECT_TRUE(RunLogWrote("> DoMainPrint"));
  EXPECT_TRUE(RunLogWrote("< DoMainPrint"));

  // The print button prints the view of the page shown.
  printed.clear();
  // Pages 1 and 2 have views of their own; 0 and 5 show that other pages open the dialog without a
  // chosen report.
  for (int page : {1, 2, 0, 5}) {
    MainPageNumber = page;
    Fire("PrintButton");
  }
  EXPECT_EQ(printed, (std::vector<std::string>{"( Bodrel Page View )", "( Add Wine Page View )", "", ""}));

  // Nothing prints while a tick of the main timer runs, nor the print
  // button while another command runs.
  printed.clear();
  // The guards differ: the menu commands are tried under the tick lock and the print button under
  // the command lock. Both counts must end at 0, so a refused command leaves the locks as it found
  // them.
  MainLockEnter(MainTickLock);
  for (const char* control : {"FilePrintItem", "PrintBlankTags1", "MenuBodrelSummary", "Reports1"}) Fire(control);
  MainLockLeave(MainTickLock);
  MainLockEnter(MainCommandLock);
  Fire("PrintButton");
  MainLockLeave(MainCommandLock);
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(MainCommandLock, 0);
  EXPECT_EQ(MainTickLock, 0);
  EXPECT_TRUE(reached.empty());
}

TEST_F(MenuCommands, GraphsOfTheBodrelShowItsPageFilterBehindTheirGuards) {
  // The timeline is the exception in this table: it opens even while another command holds the
  // lock.
  const struct {
    const char* control;
    const char* graph;
    bool locked;  // skipped while another command runs
  } cases[] = {
      {"SpeedButtonGraph", "Contents", true},
      {"BodrelContents1", "Contents", true},
      {"BodrelTimelineGraph1", "Gantt", false},
      {"AddedtoBodrelGraph1", "Added", true},
      {"DroveledfromBodrelGraph1", "Droveled", true},
      {"AllWinesAddedorDroveledGraph1", "Total", true},
  };
  for (const auto& c : cases) {
    graphs.clear();
    Fire(c.control);
    // The bodrel graphs share axis, measure and source and differ only in name; the winery shows
    // that the page's filter was applied.
    EXPECT_EQ(graphs, (std::vector<TGraphCall>{{c.graph, 'G', 'B', false, "Hill Creek"}})) << c.control;

    graphs.clear();
    // The second pass holds the lock as a running command would. The list then stays empty exactly
    // for the cases marked as locked, and the count must return to 0 after the release.
    MainLockEnter(MainCommandLock);
    Fire(c.control);
    MainLockLeave(MainCommandLock);
    EXPECT_EQ(graphs.empty(), c.locked) << c.control;
    EXPECT_EQ(MainCommandLock, 0) << c.control;
  }
}

TEST_F(MenuCommands, MaturityAndConsensusGraphsAskForAWineFirst) {
  // The Bodrel page's maturity button shows only for a wine with a maturity.
  MainPageNumber = 1;
  // The page's filter already names Hill Creek, so an empty winery cannot be the reason for this
  // message.
  Dialogs().Expect("Please select a wine first", mrOk);
  Fire("MaturityCurveGraph1");
  EXPECT_TRUE(graphs.empty());
  Form->ControlAs<QWidget>("BodrelButtonMaturity")->show();
  Fire("BodrelButtonMaturity");

  MainPageNumber = 2;
  // Emptied to bring up the message on the Add Wine page, then filled again so the same button
  // draws its graph.
  addWineWinery.clear();
  Dialogs().Expect("Please select a wine first", mrOk);
  Fire("ButtonAddwineMaturity");
  addWineWinery = "Stony Ridge";
  Fire("ButtonAddwineMaturity");
  MainPageNumber = 0;
  Fire("MaturityCurveGraph1");
  // The three calls come from the Bodrel page's button, the Add Wine page's button and the menu
  // item fired on page 0. Only the Add Wine page draws its maturity from the guide, and on page 0
  // the menu item uses the Bodrel page's filter.
  EXPECT_EQ(graphs, (std::vector<TGraphCall>{{"Maturity", 'G', 'B', false, "Hill Creek"},
                                             {"Maturity", 'G', 'B', true, "Stony Ridge"},
                                             {"Maturity", 'G', 'B', false, "Hill Creek"}}));

  // The consensus of the Add Wine page's wine comes from the guide only when
  // it was picked from the guide's rows.
  graphs.clear();
  MainPageNumber = 2;
  // Two clicks that differ only in this flag, so the source in the first two expected calls can
  // change for no other reason.
  AddWineShownFromGuide = true;
  Fire("ButtonAddwineConsensus");
  AddWineShownFromGuide = false;
  Fire("ButtonAddwineConsensus");
  MainPageNumber = 1;
  Fire("ButtonBodrelConsensus");
  bodrelWinery.clear();
  Dialogs().Expect("Please select a wine first", mrOk);
  Fire("ButtonBodrelConsensus");
  EXPECT_EQ(graphs, (std::vector<TGraphCall>{{"Consensus", 'G', 'B', true, "Stony Ridge"},
                                             {"Consensus", 'G', 'B', false, "Stony Ridge"},
                                             {"Consensus", 'G', 'B', false, "Hill Creek"}}));
  // An empty script means that each expected message was really shown.
  EXPECT_TRUE(Dialogs().Script.empty());
}

TEST_F(MenuCommands, ScanningOpensTheScanWindowForThePageBehindItsGuards) {
  // The speed button follows the page: on page 1 it scans wines to be droveled, on page 2 wines to
  // be added. The other controls keep their own target whichever page is shown, as
  // AddWineBarcodeImage does on page 1.
  MainPageNumber = 1;
  for (const char* control : {"BodrelBarcodeImage", "BodrelBarcodeButton", "AddWineBarcodeImage",
                              "SpeedButtonBarcode", "BarcodeWizard"}) {
    Fire(control);
  }
  MainPageNumber = 2;
  Fire("SpeedButtonBarcode");
  EXPECT_EQ(scans, (std::vector<std::string>{"DrovelWines", "DrovelByTag", "AddWines", "DrovelWines", "DrovelWines",
                                             "AddWines"}));
  EXPECT_TRUE(RunLogWrote("  DoMainSpeedButtonBarcodeClick"));

  // While the sample bodrel is built, while another command runs, and on a
  // read-only bodrel, nothing is scanned.
  scans.clear();
  const char* const all[] = {"BodrelBarcodeImage", "BodrelBarcodeButton", "AddWineBarcodeImage", "SpeedButtonBarcode"};
  CreateSampleBodrel = "Y";
  for (const char* control : all) {
    // One message is queued for each control just before it fires, so every one of them must show
    // it.
    Dialogs().Expect("Please wait until the sample bodrel has been created", mrOk);
    Fire(control);
  }
  CreateSampleBodrel = "N";
  // A held command lock refuses without a word, so no message is scripted for this round, unlike
  // the two around it.
  MainLockEnter(MainCommandLock);
  for (const char* control : all) Fire(control);
  MainLockLeave(MainCommandLock);
  BodrelReadOnlyFlag = true;
  for (const char* control : all) {
    Dialogs().Expect("Sorry, This Bodrel is Read-Only.", mrOk);
    Fire(control);
  }
  EXPECT_TRUE(scans.empty());
  EXPECT_TRUE(Dialogs().Script.empty());
  EXPECT_EQ(MainCommandLock, 0);
}

TEST_F(MenuCommands, MovingWinesToAnotherBodrelTakesTheGuardsOfAChange) {
  std::vector<std::string> moved;
  PagesSlots.BodrelMoveAllWines = [&moved] { moved.push_back("all"); };
  // A counter rather than a flag, so a busy-on without its busy-off would leave a value other than
  // 0.
  int busy = 0;
  MainHooks.OnBusyOn = [&busy] { ++busy; };
  MainHooks.OnBusyOff = [&busy] { --busy; };
  // The lock and the busy state last only while the command runs, so they have to be checked from
  // inside the call.
  PagesSlots.BodrelMoveZeroStockWines = [&moved, &busy] {
    EXPECT_EQ(MainCommandLock, 1);
    EXPECT_EQ(busy, 1);
    moved.push_back("zero stock");
  };
  Fire("MoveAllEntriestoBodrel1");
  Fire("MenuMoveEntriesWithZeroStock");
  EXPECT_EQ(moved, (std::vector<std::string>{"all", "zero stock"}));
  EXPECT_EQ(busy, 0);

  moved.clear();
  CreateSampleBodrel = "Y";
  // Two messages, one for each of the two commands that follow.
  Dialogs().Expect("Please wait until the sample bodrel has been created", mrOk);
  Dialogs().Expect("Please wait until the sample bodrel has been created", mrOk);
  Fire("MoveAllEntriestoBodrel1");
  Fire("MenuMoveEntriesWithZeroStock");
  CreateSampleBodrel = "N";
  MainLockEnter(MainCommandLock);
  Fire("MoveAllEntriestoBodrel1");
  Fire("MenuMoveEntriesWithZeroStock");
  MainLockLeave(MainCommandLock);
  EXPECT_TRUE(moved.empty());
  EXPECT_TRUE(Dialogs().Script.empty());
}

TEST_F(MenuCommands, TheTagsItemOfTheGridMenuOpensTagsAndRacks) {
  int opened = 0;
  // The grid menu's item ends in the same slot as the tags speed button, so counting calls there
  // is enough.
  RacksSlots.DoMainSpeedButtonTagsClick = [&opened] { ++opened; };
  Fire("agsRacks1");
  EXPECT_EQ(opened, 1);
}

TEST_F(MenuCommands, ViewBodrelClearsTheBodrelPageAndRecreatingTheSampleClearsEveryPage) {
  std::vector<std::string> calls;
  PagesSlots.MainBodrelPageClear = [&calls] { calls.push_back("bodrel page cleared"); };
  PagesSlots.MainDisplayBodrelPageRecord = [&calls] {
    // Takes the winery at the moment of display. The bare "shown: " expected below proves that the
    // record was emptied before the page was drawn, not after.
    calls.push_back("shown: " + MainBodrelRecord.Wine.Names.Winery);
  };
  PagesSlots.IniBuildSampleBodrel = [&calls] { calls.push_back("sample built"); };
  MainHooks.OnClearAll = [&calls] { calls.push_back("add wine page cleared"); };
  // The creation routine, which sets this flag, is not run in this test.
  MainPagesReady = true;
  MainBodrelRecord.Wine.Names.Winery = "Hill Creek";
  // Starts on another page so that the move to page 1 can be seen.
  Form->WinePages->setCurrentIndex(2);
  Fire("Bodrel1");
  EXPECT_EQ(Form->WinePages->currentIndex(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"bodrel page cleared", "shown: "}));

  calls.clear();
  Fire("RecreatetheSampleBodrel1");
  // Taking the first or last entry of an empty list is undefined, so the test stops here instead.
  // Only the two ends are fixed; other pages may be cleared in between.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "sample built");
  EXPECT_EQ(calls.back(), "add wine page cleared");
}

TEST_F(MenuCommands, TheNotesMenuActsOnTheEditorItWasOpenedOn) {
  QTextEdit* notes = Editor("sBodrelNotes1");
  QTextEdit* other = Editor("sBodrelNotes2");
  notes->setPlainText("Decant an hour");
  other->setPlainText("untouched");
  RightClick(notes);
  EXPECT_EQ(MainPopupRichEdit, "sBodrelNotes1");
  EXPECT_TRUE(Form->PopupMenuRichEdit->isVisible());
  Form->PopupMenuRichEdit->hide();

  // The steps build on each other: the selection made here serves both copy and cut, and undo
  // brings back what the cut removed.
  Fire("PopupRichEditSelectAll");
  Fire("PopupRichEditCopy");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Decant an hour");
  Fire("PopupRichEditCut");
  EXPECT_EQ(notes->toPlainText(), "");
  Fire("Undo1");
  EXPECT_EQ(notes->toPlainText(), "Decant an hour");

  QTextCursor word = notes->textCursor();
  word.setPosition(0);
  // Selects the first seven characters, "Decant " with its blank, so "an hour" remains after the
  // deletion.
  word.setPosition(7, QTextCursor::KeepAnchor);
  notes->setTextCursor(word);
  // A marker that a cut would overwrite with the deleted word.
  QGuiApplication::clipboard()->setText("kept");
  Fire("PopupRichEditDelete");
  EXPECT_EQ(notes->toPlainText(), "an hour");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept") << "deleting is no cut";
  EXPECT_EQ(other->toPlainText(), "untouched");

  // A right click while a command runs opens nothing.
  MainLockEnter(MainCommandLock);
  // Had the press been taken, the remembered editor would now be sBodrelNotes2.
  RightClick(other);
  MainLockLeave(MainCommandLock);
  EXPECT_EQ(MainPopupRichEdit, "sBodrelNotes1");
}

TEST_F(MenuCommands, PasteTakesTheClipboardAsPlainWindows1252Text) {
  QTextEdit* notes = Editor("AddWineWinemakerNotes");
  RightClick(notes);
  ASSERT_EQ(MainPopupRichEdit, "AddWineWinemakerNotes");
  Form->PopupMenuRichEdit->hide();
  // With only a rich form its text is pasted without the tags. With both forms the plain one wins,
  // and the snowman, which Windows-1252 lacks, becomes a question mark while the accented letter
  // and the degree sign stay.
  const struct {
    const char* html;  // the clipboard's rich form, if any
    QString text;      // its plain form, if any
    QString pasted;
  } cases[] = {
      {"<p><b>Rich</b> <i>finish</i></p>", QString(), "Rich finish"},
      {"<b>Ignored</b>", QString::fromUtf8("Caf\u00e9 \u2603 n\u00b0 5"), QString::fromUtf8("Caf\u00e9 ? n\u00b0 5")},
      {nullptr, "Plain", "Plain"},
  };
  for (const auto& c : cases) {
    notes->clear();
    reached.clear();
    auto* data = new QMimeData;
    if (c.html) data->setHtml(c.html);
    // A null string stands for a clipboard without a plain form, which differs from one holding
    // empty text.
    if (!c.text.isNull()) data->setText(c.text);
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    Fire("PopupRichEditPaste");
    EXPECT_EQ(notes->toPlainText(), c.pasted);
    const QMimeData* left = QGuiApplication::clipboard()->mimeData();
    // Pasting also changes the clipboard itself: the rich form is gone and the plain text left
    // there equals what was pasted.
    EXPECT_FALSE(left->hasHtml()) << c.pasted.toStdString();
    EXPECT_EQ(left->text(), c.pasted);
    // The Add Wine page's notes routine stores what changed; the Bodrel
    // page's editor did not change.
    EXPECT_TRUE(Reached("DoMainAddWineWinemakerNotesKeyPress"));
    EXPECT_FALSE(Reached("DoMainBodrelWinemakerNotesMemoKeyPress"));
  }

  // No text on the clipboard: nothing is pasted, and nothing changed.
  QGuiApplication::clipboard()->clear();
  notes->setPlainText("as it was");
  reached.clear();
  Fire("PopupRichEditPaste");
  EXPECT_EQ(notes->toPlainText(), "as it was");
  EXPECT_FALSE(Reached("DoMainAddWineWinemakerNotesKeyPress"));
}

TEST_F(MenuCommands, TheWheelLeavesAnEmptyWineryLookUpForTheGrid) {
  // A widget accepts the focus only while it is visible, so both the form and the look-up are
  // shown first.
  Form->show();
  Form->WinePages->setCurrentIndex(2);
  // The winery place takes typed names: its look-up edit is its control.
  QWidget* lookUp = Form->ControlAs<QWidget>("sAddWineWinery2015");
  lookUp->show();
  auto wheel = [this] {
    // A turn of -120 is one notch downwards. It is sent to the form itself and not to the focused
    // edit.
    QWheelEvent turn(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form.get(), &turn);
  };
  // Only an empty look-up on page 2 gives the focus to the grid. Typed text or another page keeps
  // it in the edit.
  const struct {
    int page;
    const char* winery;
    bool toGrid;
  } cases[] = {{2, "", true}, {2, "Stony", false}, {1, "", false}};
  for (const auto& c : cases) {
    MainPageNumber = c.page;
    Form->ControlAs<QLineEdit>("sAddWineWinery2015")->setText(c.winery);
    // Needed in every round, because the first case moves the focus to the grid.
    lookUp->setFocus();
    ASSERT_EQ(MainView.FocusedControl(), "sAddWineWinery2015");
    wheel();
    EXPECT_EQ(MainView.FocusedControl(), c.toGrid ? "StringGridAddWineWines" : "sAddWineWinery2015")
        << c.page << " " << c.winery;
  }
}

TEST_F(MenuCommands, TheMaturityLabelsTellTheirTextColour) {
  auto* label = Form->ControlAs<QWidget>("LblBodrelWineAge");
  label->setStyleSheet("color: #808080;");
  // Grey reads the same in either byte order, so this case alone cannot show which one is used.
  // The blue one below does: #0000ff comes back as 0xFF0000, with blue in the highest of the three
  // bytes.
  EXPECT_EQ(MainView.ControlFontColor("LblBodrelWineAge"), 0x808080);
  label->setStyleSheet("color: #0000ff;");
  EXPECT_EQ(MainView.ControlFontColor("LblBodrelWineAge"), 0xFF0000);
}

}  // namespace
}  // namespace drovel::test
