// Pages and layout of the main window: the page change (the two web tabs
// act as commands), showing a page, the relayout after a resize, the two
// details panels and their stored heights, the command state on the form,
// and the window services other parts call.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include "mainwindow/ui/WineGridView.h"

#include "bodrel/BodrelIO.h"
#include "common/Countries.h"
#include "common/Desktop.h"
#include "common/Init.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/Progress.h"
#include "common/SettingsProgram.h"
#include "common/SettingsWindow.h"
#include "common/Utils.h"
#include "mainwindow/MainCommandState.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/Labels.h"
#include "mainwindow/MainStandins.h"
#include "mainwindow/ui/MainControls.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"

namespace drovel::test {
namespace {

// Drives the main form through its tabs, splitters and menu actions, then reads back widget sizes,
// command states, settings globals and the run log. Tests that need a started window call Start
// first and then ShowTab, while the others work on the form as the base fixture leaves it. With
// the form's timers stopped in Start, a countdown is checked as a plain number and the work it
// stands for, such as MainBgndResize, is called by hand. Panel heights are judged against
// MainView.DetailsGeometry instead of fixed pixels. Hooks and settings are globals shared with the
// program, so a test that changes them relies on the teardown or resets them itself.
class PagesLayout : public MainWindowTest {
 protected:
  // The screen function is saved only after the base setup, so TearDown puts back whatever that
  // setup installed. The trace hook appends the name of each routine it is called with to reached,
  // in call order.
  void SetUp() override {
    MainWindowTest::SetUp();
    screen = Desktop.Screen;
    MainStandinTrace = [this](const std::string& routine) { reached.push_back(routine); };
  }
  // The trace hook captures this fixture and the other hooks capture locals of a test, so they are
  // cleared here before those objects could be called after their end. The read-only flag and
  // password are reset too, since they would otherwise disable commands in the next test.
  void TearDown() override {
    MainStandinTrace = nullptr;
    MainComboQueryHook = nullptr;
    MainPrefColorDialogHook = nullptr;
    BodrelReadOnlyFlag = false;
    GlobalReadOnlyPassword.clear();
    Desktop.Screen = screen;
    MainWindowTest::TearDown();
  }
  // The window as the start leaves it, on the Search page, without a bodrel.
  // The scheduler's timers stay still: the tests show the pages themselves,
  // and a tick in the middle of one could change the page shown.
  void Start() {
    CreateSampleBodrel = "Y";  // no question about a missing bodrel
    IniStartPage = "Search";
    DoMainFormCreate();
    for (QTimer* t : {Form->Timer1, Form->Timer1Sec, Form->Timer0p5Sec}) t->stop();
    CreateSampleBodrel = "N";
    QApplication::processEvents();
    // Cleared only after the pending events have run, so that reached holds just what the test
    // itself sets off.
    reached.clear();
  }
  // Changes the tab through the widget, so the form's own page change runs as it would for a
  // click. Setting the index already shown emits no change signal, so a test that wants a page
  // entered again must leave it first.
  void ShowTab(int tab) {
    Form->WinePages->setCurrentIndex(tab);
    QApplication::processEvents();
  }
  // Page 1 is the Bodrel page; every other number gives the Add Wine panel, so callers pass only 1
  // or 2.
  int PanelHeight(int page) const {
    return (page == 1 ? Form->PanelBodrelDetails : Form->PanelAddWineDetails)->height();
  }
  std::vector<std::string> reached;
  decltype(TDesktop::Screen) screen;
};

TEST_F(PagesLayout, APageChangeFollowsTheShownPage) {
  Start();
  // The page change asks for a display only for a grid not yet shown, so the flag is cleared to
  // make the countdown of 3 below appear.
  MainGridDisplayed[2] = false;
  // A leftover text, so that the empty status line below proves the page change cleared it.
  MainStatusText("old news");
  ShowTab(2);
  EXPECT_EQ(MainPageNumber, 2);
  EXPECT_EQ(MainLastPage, 2);
  EXPECT_EQ(Form->windowTitle().toStdString(), ProgramTitle);
  EXPECT_EQ(MainStatusLine, "");
  EXPECT_TRUE(Form->acceptDrops()) << "label pictures are dropped on the wine pages";
  EXPECT_EQ(MainDisplayCountdown, 3) << "a grid never shown asks for a display";
  EXPECT_EQ(Form->ToolAction("PrintButton")->toolTip(), "Print the current view (Clear all fields to print all wines)");
  EXPECT_TRUE(RunLogWrote("< Main: PagesChange 2"));
  EXPECT_EQ(reached, std::vector<std::string>{"DoMainsAddWineCountryChange"}) << "a record without a country";
  EXPECT_TRUE(Form->ToolAction("SpeedButtonAddAWine")->isVisible());

  ShowTab(0);
  EXPECT_FALSE(Form->acceptDrops());
  EXPECT_EQ(Form->ToolAction("PrintButton")->toolTip(), "Print a report");
  EXPECT_EQ(MainLastPage, 0);
}

TEST_F(PagesLayout, AnActivationKeepsTheCommandStateOfThePageShown) {
  Start();  // the start page is the Search page
  ShowTab(1);
  // Activation and relayout both run after the page change here. Neither may fall back to the
  // start page: the number must still be 1 and the Bodrel page's buttons must still show.
  DoMainFormActivate();
  MainBgndResize();
  EXPECT_EQ(MainPageNumber, 1);
  EXPECT_TRUE(Form->ToolAction("SpeedButtonTags")->isVisible());
  EXPECT_EQ(Form->ToolAction("SpeedButtonAddAWine")->text(), "Add");
}

TEST_F(PagesLayout, TheWebTabsRunTheirCommandAndTheWindowStaysOnItsPage) {
  std::vector<std::string> opened;
  // The replacement records the address instead of starting a browser, and returns true as a
  // successful open would. It holds a reference to the local list, which is why it is taken out
  // again at the end of the test.
  Desktop.OpenUrl = [&opened](const QUrl& url) {
    opened.push_back(url.toString().toStdString());
    return true;
  };
  CompanyWebSite = "https://www.drovel.example/";
  Start();
  ShowTab(1);
  reached.clear();
  ShowTab(3);
  // Tab 3 was selected, yet the index reads 1 again: the command ran and the window went back to
  // the page it came from.
  EXPECT_EQ(Form->WinePages->currentIndex(), 1);
  EXPECT_EQ(MainPageNumber, 1) << "the command state follows the page still shown";
  EXPECT_EQ(MainLastPage, 1);
  // A wine without a winery site: the supplier's opens.
  EXPECT_EQ(opened, std::vector<std::string>{"https://www.drovel.example/"});
  EXPECT_TRUE(Form->ToolAction("SpeedButtonTags")->isVisible()) << "the Bodrel page's buttons stay";

  ShowTab(0);
  // Off the wine pages the web search shows its help topic.
  Dialogs().Expect("HowDoI-Search the web", mrOk);
  ShowTab(4);
  EXPECT_EQ(Form->WinePages->currentIndex(), 0);
  EXPECT_EQ(MainPageNumber, 0);
  // The expected dialog is taken off the script when it is shown, so an empty script proves that
  // the help topic came up.
  EXPECT_TRUE(Dialogs().Script.empty());
  Desktop.OpenUrl = nullptr;
}

TEST_F(PagesLayout, EnteringAPageResetsItWhenTheSettingsAskForIt) {
  int resets = 0;
  PagesSlots.MainResetCurrentPage = [&resets] { ++resets; };
  AutosizeBodrelColumns = "Y";
  AutosizeAddWineColumns = "Y";
  Start();
  ShowTab(1);
  // With both autosize settings at "Y" and clearing on entry not switched on, entering the page
  // leaves its contents alone.
  EXPECT_EQ(resets, 0);
  AutoClearBodrelFieldsOnEntry = "Y";
  // Page 1 has to be left before it can be entered again. The count goes from 0 to 1 over both
  // changes, so only the entry into page 1 resets and the Search page does not.
  ShowTab(0);
  ShowTab(1);
  EXPECT_EQ(resets, 1);
  // Here the reset comes from the column setting: "N1" for the Add Wine page raises the count to 2
  // on entering page 2.
  AutosizeAddWineColumns = "N1";
  ShowTab(2);
  EXPECT_EQ(resets, 2);
}

TEST_F(PagesLayout, PagesChangeOnlyOnceTheWindowIsReady) {
  // Start is not called, and the flag is forced off, so the tab widget changes its page while the
  // page number and the log must stay untouched.
  MainPagesReady = false;
  MainPageNumber = 0;
  ShowTab(2);
  EXPECT_EQ(MainPageNumber, 0);
  EXPECT_FALSE(RunLogWrote("< Main: PagesChange"));
}

TEST_F(PagesLayout, ShowingAPageRunsThePageChangeOnceAndCanCancelTheDisplay) {
  Start();
  MainGridDisplayed[2] = false;
  EXPECT_EQ(MainShowPage(2, true), 2);
  EXPECT_EQ(Form->WinePages->currentIndex(), 2);
  // The order matters: the page change sets the countdown for a grid never shown, and the true
  // argument then clears it. Cancelling first would leave the countdown running.
  EXPECT_EQ(MainDisplayCountdown, 0) << "cancelled after the page change asked for one";
  const auto log = LoggedTexts();
  EXPECT_EQ(std::count(log.begin(), log.end(), "< Main: PagesChange 2"), 1);
  // The tab already stands at 2, so no change signal comes and the log must still hold a single
  // entry for this page.
  EXPECT_EQ(MainShowPage(2, false), 2) << "the shown page is not changed again";
  const auto again = LoggedTexts();
  EXPECT_EQ(std::count(again.begin(), again.end(), "< Main: PagesChange 2"), 1);
}

TEST_F(PagesLayout, TheRelayoutKeepsTheWindowAtLeast800By480) {
  Start();
  Form->showNormal();
  // Both sides lie under the minimum, so the relayout has to raise the width from 600 to 800 and
  // the height from 400 to 480.
  Form->resize(600, 400);
  QApplication::processEvents();
  MainBgndResize();
  QApplication::processEvents();
  const QSize screen = QGuiApplication::primaryScreen()->size();
  // The screen has to be 500 high, not just 480, for the window to keep its normal state; on a
  // smaller screen the relayout is expected to maximize it.
  if (screen.width() >= 800 && screen.height() >= 500) {
    EXPECT_EQ(Form->size(), QSize(800, 480));
  } else {
    EXPECT_TRUE(Form->isMaximized());
  }
  EXPECT_EQ(MainRelayoutCountdown, 0);
  EXPECT_TRUE(RunLogWrote("> MainBgndResize"));
  EXPECT_TRUE(RunLogWrote("resize bodrel and addwine pages"));
  EXPECT_TRUE(RunLogWrote("< MainBgndResize"));
  // The icon buttons are square.
  auto* open = Form->MainCoolBar->widgetForAction(Form->ToolAction("SpeedButtonOpen"));
  EXPECT_EQ(open->width(), Form->MainCoolBar->height() - 4);

  // The details panel leaves the grid at least 200 pixels, above its
  // smallest height; a page first shown later is fitted too.
  ShowTab(1);
  // The first showing of the page only schedules a relayout. The timers are stopped, so the test
  // runs it by calling MainBgndResize itself.
  EXPECT_EQ(MainRelayoutCountdown, 6);
  MainBgndResize();
  QApplication::processEvents();
  const TMainDetailsGeometry g = MainView.DetailsGeometry(1);
  // Where the two limits conflict, the smallest panel height wins over the grid's room. With a
  // page height of 300 and a value bottom of 150, the limit is max(100, 152) = 152, and the next
  // check makes 152 the only height allowed.
  EXPECT_LE(PanelHeight(1), std::max(g.PageHeight - 200, g.ValueBottom + 2));
  EXPECT_GE(PanelHeight(1), g.ValueBottom + 2);
}

// The boxes one can type in or press among the fields, and the label
// picture; the parts of a combo, spin or date box are the box.
std::vector<QWidget*> FieldBoxes(const TDetailsControls& d) {
  std::vector<QWidget*> boxes;
  for (QWidget* w : d.Fields->findChildren<QWidget*>()) {
    // Visibility is asked relative to the fields' parent, so a box counts by its own state even if
    // the page around it is not shown.
    if (!w->isVisibleTo(d.Fields)) continue;
    QWidget* parent = w->parentWidget();
    // Only the direct parent is looked at. The line edit inside an editable combo, for example, is
    // left out, as it would otherwise be reported as overlapping its own combo.
    const bool part = qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent) ||
                      qobject_cast<TSpinButton*>(parent) || qobject_cast<TDatePicker*>(parent);
    const bool box = qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<TSpinButton*>(w) ||
                     qobject_cast<TDatePicker*>(w) || qobject_cast<QAbstractButton*>(w) || w == d.LabelPanel;
    if (box && !part) boxes.push_back(w);
  }
  return boxes;
}

// Labels without text are skipped, because they have no caption that a box could cover.
std::vector<QLabel*> FieldCaptions(const TDetailsControls& d) {
  std::vector<QLabel*> captions;
  for (QLabel* l : d.Fields->findChildren<QLabel*>()) {
    if (l->isVisibleTo(d.Fields) && !l->text().isEmpty()) captions.push_back(l);
  }
  return captions;
}

// Maps to the details panel's coordinates, so that widgets with different parents can be compared.
// Their own geometry() is relative to their parent and would not be comparable.
QRect InPanel(const QWidget* w, const TDetailsControls& d) { return QRect(w->mapTo(d.Panel, QPoint(0, 0)), w->size()); }

std::string Named(const QWidget* w) {
  return w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
}

// The places of the default date fields show their edit, which holds the
// date as text, and their date picker over it, as a date field's slot does.
void ShowDatePlaces(const TDetailsControls& d) {
  for (int i : {6, 7, 8}) {
    d.Option[i]->hide();
    d.OptionEdit[i]->setText("18 Dec 2026");
    d.OptionEdit[i]->show();
    d.DatePicker[i]->show();
  }
}

// True only for an edit and a picker of the same place, in either order. The edit of place 6 under
// the picker of place 7 still counts as an overlap.
bool SharePlace(const TDetailsControls& d, const QWidget* a, const QWidget* b) {
  for (int i = 0; i < 12; ++i) {
    if ((a == d.OptionEdit[i] && b == d.DatePicker[i]) || (a == d.DatePicker[i] && b == d.OptionEdit[i])) return true;
  }
  return false;
}

TEST_F(PagesLayout, NoFieldBoxCoversACaptionOrAnotherBoxAtTheDefaultOrTheSmallestWindow) {
  // A screen that holds the window's designed size.
  Desktop.Screen = [](TScreenInfo& s) {
    s = TScreenInfo{1400, 900, 96, 24, 0, 0, 1400, 900};
    return true;
  };
  Start();
  ShowDatePlaces(Form->BodrelDetails);
  ShowDatePlaces(Form->AddWineDetails);
  Form->showNormal();
  // The designed size, then the least the relayout allows.
  for (const QSize size : {Form->size(), QSize(800, 480)}) {
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    Form->resize(size);
    QApplication::processEvents();
    // Event passes stand on both sides: the first delivers the resize, so the relayout measures
    // the new size, and the second lets the layout it caused take effect before anything is read.
    MainBgndResize();
    QApplication::processEvents();
    EXPECT_EQ(Form->size(), size);
    for (int page : {1, 2}) {
      ShowTab(page);
      const TDetailsControls& d = page == 1 ? Form->BodrelDetails : Form->AddWineDetails;
      // Taken before the label picture is shown. If the picture pushed the notes pages aside, the
      // position read afterwards would differ.
      const int notesLeft = d.NotesPages->x();
      // The page shows its label picture, as the timer does once it is shown.
      BgndSetLabelsStale();
      BgndShowLabels();
      QApplication::processEvents();
      // FieldBoxes leaves out hidden widgets, so without a visible picture the overlap checks
      // below would pass without ever testing it.
      ASSERT_TRUE(d.LabelPanel->isVisible()) << at << " page " << page;
      EXPECT_EQ(d.NotesPages->x(), notesLeft) << at << " page " << page << ": the picture had its room";
      const std::vector<QWidget*> boxes = FieldBoxes(d);
      // Guards against an empty or short list, with which the loops below would pass while
      // checking next to nothing.
      ASSERT_GT(boxes.size(), 20u);
      for (QLabel* caption : FieldCaptions(d)) {
        for (QWidget* box : boxes) {
          // A caption inside a box, such as a label within the picture panel, always intersects it
          // and is no overlap.
          if (box->isAncestorOf(caption)) continue;
          EXPECT_FALSE(InPanel(caption, d).intersects(InPanel(box, d)))
              << at << " page " << page << ": " << Named(box) << " covers " << caption->text().toStdString();
        }
      }
      for (size_t i = 0; i < boxes.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a box with itself.
        for (size_t j = i + 1; j < boxes.size(); ++j) {
          if (boxes[i]->isAncestorOf(boxes[j]) || boxes[j]->isAncestorOf(boxes[i])) continue;
          if (SharePlace(d, boxes[i], boxes[j])) continue;  // the picker stands over its edit
          EXPECT_FALSE(InPanel(boxes[i], d).intersects(InPanel(boxes[j], d)))
              << at << " page " << page << ": " << Named(boxes[i]) << " and " << Named(boxes[j]);
        }
      }
      EXPECT_GE(d.NotesPages->x(), InPanel(d.Fields, d).right()) << at << " page " << page;
    }
  }
}

TEST_F(PagesLayout, ADatePickerHidesTheEditItStandsOver) {
  Start();
  for (int page : {1, 2}) {
    const TDetailsControls& d = page == 1 ? Form->BodrelDetails : Form->AddWineDetails;
    ShowDatePlaces(d);
    ShowTab(page);
    const QImage panel = d.Fields->grab().toImage();
    for (int i : {6, 7, 8}) {
      TDatePicker* picker = d.DatePicker[i];
      ASSERT_TRUE(picker->isVisible());
      // The pixel check below covers only the picker's rectangle, so the edit must lie wholly
      // inside it for the result to say something about the edit.
      ASSERT_TRUE(InPanel(picker, d).contains(InPanel(d.OptionEdit[i], d)));
      // Nothing of the edit shows round the tick box.
      const QImage own = picker->grab().toImage().convertToFormat(panel.format());
      // Cuts the picker's area out of the panel's picture and compares it with the picker drawn
      // alone; any pixel of the edit showing through would differ. The formats were matched first,
      // because images of different formats do not compare equal.
      EXPECT_EQ(panel.copy(QRect(picker->mapTo(d.Fields, QPoint(0, 0)), picker->size())), own)
          << "page " << page << " place " << i;
    }
  }
}

TEST_F(PagesLayout, DetailsPanelsStayBetweenTheValueBoxAndTheLastField) {
  Start();
  ShowTab(2);
  const TMainDetailsGeometry g = MainView.DetailsGeometry(2);
  ASSERT_GT(g.ValueBottom, 0);
  ASSERT_GT(g.FooterBottom, g.Option10Bottom);
  // The height asked for is clamped between the value box and the last field. With a value bottom
  // of 100 and a footer bottom of 300, 10 becomes 102, 5000 becomes 307, and 140 stays 140.
  EXPECT_EQ(MainDetailsPanelHeight(10, g), g.ValueBottom + 2);
  EXPECT_EQ(MainDetailsPanelHeight(5000, g), g.FooterBottom + 7);
  EXPECT_EQ(MainDetailsPanelHeight(g.ValueBottom + 40, g), g.ValueBottom + 40);

  const QList<int> sizes = Form->SplitterAddWine->sizes();
  // The second size takes the rest, so the total is unchanged: 200 and 400 become 5 and 595. The 5
  // is far below the limit, and the splitter must bring the panel back to its smallest height.
  Form->SplitterAddWine->setSizes({5, sizes[0] + sizes[1] - 5});
  QApplication::processEvents();
  EXPECT_EQ(PanelHeight(2), g.ValueBottom + 2);
  // The notes pages fill the panel right of the fields.
  EXPECT_EQ(Form->AddWineNotesPages->height(), PanelHeight(2) - 4);
  EXPECT_EQ(Form->AddWineNotesPages->geometry().right(), Form->PanelAddWineDetails->width() - 1);
  EXPECT_GE(Form->sFieldAddWineSearch->width(), 100);
  EXPECT_LE(Form->sFieldAddWineSearch->width(), 400);
}

TEST_F(PagesLayout, TheViewMenuSetsBothDetailsPanelsToTheirSmallestOrLargestHeight) {
  Start();
  // Tall enough that the panel at its largest still leaves the grid 200 pixels; in a lower window
  // that limit could hold the panel short of the last field.
  Form->resize(1200, 1400);
  for (int page : {1, 2}) {
    ShowTab(page);
    Form->ControlAs<QAction>("BasicFieldsintopofpage1")->trigger();
    QApplication::processEvents();
    const TMainDetailsGeometry g = MainView.DetailsGeometry(page);
    EXPECT_EQ(PanelHeight(page), g.ValueBottom + 2) << page;
    Form->ControlAs<QAction>("ExtendedFieldsintopofpage1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(PanelHeight(page), g.FooterBottom + 7) << page;
    EXPECT_LE(PanelHeight(page), MainView.DetailsGeometry(page).PageHeight - 200) << "the grid keeps its room";
  }
}

TEST_F(PagesLayout, StoredHeightsAreKeptWithinTheFieldsWhenRead) {
  IniFormWidth = 1000;
  IniFormHeight = 700;
  IniFormTop = 10;
  IniFormLeft = 10;
  IniFormState = 0;
  // Measured before either page has shown.
  for (int page : {1, 2}) {
    const TMainDetailsGeometry g = MainView.DetailsGeometry(page);
    EXPECT_GT(g.Option8Top, g.ValueBottom);
    // Place 10 lies on the row below place 8.
    const int row = Form->ControlAs<QWidget>("sAddWineOption8")->sizeHint().height();
    // From the top of place 8 to the bottom of place 10 there are two rows, so with a row of 24
    // the distance must be at least 48.
    EXPECT_GE(g.Option10Bottom - g.Option8Top, 2 * row);
    EXPECT_GT(g.FooterBottom, g.Option10Bottom);
  }
  struct Case {
    int stored;
    const char* what;
  } cases[] = {{0, "never laid out"}, {12, "crushed"}, {5000, "taller than every field"}};
  for (const Case& c : cases) {
    // Set anew for each case, because the restore writes the corrected heights back into these
    // same globals.
    IniBodrelDetailsHeight = c.stored;
    IniWineDetailsHeight = c.stored;
    MainRestoreWindowPlacement();
    for (int page : {1, 2}) {
      const TMainDetailsGeometry g = MainView.DetailsGeometry(page);
      const int height = page == 1 ? IniBodrelDetailsHeight : IniWineDetailsHeight;
      // A height read from the settings must reach at least the top of place 8 and end no more
      // than 4 pixels below place 10. These bounds are not those of a drag, which may go down to
      // the value box or up to the footer.
      EXPECT_GE(height, g.Option8Top) << c.what;
      EXPECT_LE(height, g.Option10Bottom + 4) << c.what;
    }
  }
}

TEST_F(PagesLayout, APageNeverShownKeepsItsHeightThroughAnExitAndARestart) {
  // A first run: the Search page is shown, the wine pages never.
  IniBodrelDetailsHeight = 12;
  IniWineDetailsHeight = 0;
  IniFormWidth = 1000;
  IniFormHeight = 700;
  Start();
  // Filled with the heights already in the settings, while the position, size and state start at
  // 0. WindowPlacement then updates the same object.
  TMainWindowPlacement placement{0, 0, 0, 0, 0, IniBodrelDetailsHeight, IniWineDetailsHeight};
  ASSERT_TRUE(MainControls.WindowPlacement(placement));
  const int option8 = MainView.DetailsGeometry(2).Option8Top;
  EXPECT_GE(placement.WineDetailsHeight, option8) << "the height read, not the unshown panel's";
  EXPECT_EQ(placement.BodrelDetailsHeight, IniBodrelDetailsHeight);

  // The restart: the Add Wine page shows its fields.
  const int stored = placement.WineDetailsHeight;
  // The old form is destroyed before the new one is built. Assigning the new form directly would
  // construct it while the old one still exists.
  Form.reset();
  Form = std::make_unique<TMainForm>();
  IniWineDetailsHeight = stored;
  Start();
  ShowTab(2);
  EXPECT_GE(PanelHeight(2), option8);
  // Equality shows that the stored height survives the restart unchanged, and is not merely within
  // the allowed range.
  EXPECT_EQ(PanelHeight(2), stored);

  // A page that was shown stores the height the user left it at.
  const QList<int> sizes = Form->SplitterAddWine->sizes();
  // Ten pixels more than place 8 needs is inside the allowed range, so no clamp interferes: with
  // place 8 at 150 and a total of 600, the sizes are 160 and 440.
  Form->SplitterAddWine->setSizes({option8 + 10, sizes[0] + sizes[1] - option8 - 10});
  QApplication::processEvents();
  ASSERT_TRUE(MainControls.WindowPlacement(placement));
  EXPECT_EQ(placement.WineDetailsHeight, option8 + 10);
}

TEST_F(PagesLayout, AReadOnlyBodrelDisablesWhatWouldChangeIt) {
  Start();
  BodrelIsOpen = true;
  // Both flags are set before the page is shown, since the page change is what brings the command
  // states up to date.
  BodrelReadOnlyFlag = true;
  ShowTab(1);
  for (const char* button : {"SpeedButtonBarcode", "MainPictureButton", "RestoreButton", "SpeedButtonSort"}) {
    EXPECT_FALSE(Form->ToolAction(button)->isEnabled()) << button;
    EXPECT_EQ(Form->ToolAction(button)->toolTip(), "Bodrel is write protected: Reopen the bodrel to make any changes");
  }
  for (const char* item : {"MenuMoveEntriesWithZeroStock", "MoveAllEntriestoBodrel1", "UpdateBodrel1",
                           "Recalulatevalueofwinestoajustforinflationandwinematurity1", "RestoreBodrel1"}) {
    EXPECT_FALSE(Form->ControlAs<QAction>(item)->isEnabled()) << item;
  }
  // Write protection concerns only the open bodrel, so starting a new one, saving under another
  // name and deleting stay possible.
  EXPECT_TRUE(Form->ToolAction("SpeedButtonNew")->isEnabled());
  EXPECT_TRUE(Form->ControlAs<QAction>("xSaveBodrelAs1")->isEnabled());
  EXPECT_TRUE(Form->ControlAs<QAction>("DeleteBodrelItem")->isEnabled());

  // The read-only mode also stops new bodrels, save as and delete.
  GlobalReadOnlyPassword = "set";
  // No page changes here, so the new password takes effect on the controls only through this
  // explicit refresh.
  MainRefreshControls();
  for (const char* item : {"FileNewItem", "xSaveBodrelAs1", "DeleteBodrelItem"}) {
    EXPECT_FALSE(Form->ControlAs<QAction>(item)->isEnabled()) << item;
  }
  EXPECT_FALSE(Form->ToolAction("SpeedButtonNew")->isEnabled());
  EXPECT_TRUE(Form->ControlAs<QAction>("FileOpenItem")->isEnabled());
  EXPECT_EQ(Form->ToolAction("SpeedButtonAddAWine")->toolTip(),
            "Bodrel is write protected: Reopen the bodrel to make any changes");
}

TEST_F(PagesLayout, CommandsWaitingForLaterWorkAreDisabledOnTheForm) {
  Start();
  for (const TMainCommand& c : MainCommands()) {
    QObject* o = Form->Control(c.Control);
    ASSERT_NE(o, nullptr) << c.Control;
    // A command's control may be an action or a widget, and the two have no common isEnabled, so
    // the type decides which one is asked.
    const bool enabled = qobject_cast<QAction*>(o) ? qobject_cast<QAction*>(o)->isEnabled()
                                                   : qobject_cast<QWidget*>(o)->isEnabled();
    // Only commands not yet built are checked, since a built one may be disabled for a reason of
    // its own, such as no open bodrel.
    if (!c.Built) {
      EXPECT_FALSE(enabled) << c.Control;
    }
  }
  EXPECT_TRUE(Form->ControlAs<QAction>("FileOpenItem")->isEnabled());
  EXPECT_TRUE(Form->ControlAs<QAction>("GettingStarted1")->isEnabled());
  // The start showed every page but the hidden one.
  for (int tab = 0; tab < 5; ++tab) EXPECT_TRUE(Form->WinePages->isTabVisible(tab)) << tab;
  EXPECT_FALSE(Form->WinePages->isTabVisible(5));
  EXPECT_FALSE(Form->ControlAs<QWidget>("PurchaseFrom")->isVisibleTo(Form.get()));
  EXPECT_FALSE(Form->ToolAction("SpeedButtonReports")->isVisible());
}

TEST_F(PagesLayout, WindowServicesGoThroughTheirHooks) {
  TMainComboQuery asked;
  MainComboQueryHook = [&asked](const TMainComboQuery& query) {
    asked = query;
    // Answers with the last item, so "Side" in the result shows that the hook received the list in
    // order and that its answer is passed on.
    return query.Items.back();
  };
  EXPECT_EQ(MainComboQuery("Pick", "Which rack?", {"Main", "Side"}), "Side");
  EXPECT_EQ(asked.Caption, "Pick");
  EXPECT_EQ(asked.Prompt, "Which rack?");

  std::vector<int> given;
  MainPrefColorDialogHook = [&given](int colour) {
    given.push_back(colour);
    return 0x123456;
  };
  EXPECT_EQ(MainPrefColorDialog(0xFEFEFE), 0x123456);
  EXPECT_EQ(MainPrefColorDialog(0x00FF00), 0x123456);
  // The list holds what the dialog was given: 0xFEFEFE arrives as 0xFFFFFF, while 0x00FF00 passes
  // unchanged.
  EXPECT_EQ(given, (std::vector<int>{0xFFFFFF, 0x00FF00})) << "the almost white of old settings is white";
}

TEST_F(PagesLayout, GridFontsFollowEachPagesSmallFontsOption) {
  // The options are indexed from 0, one below the page number: entry 0 belongs to the Bodrel grid
  // and entry 1 to the Add Wine grid.
  PageDisplayOptions[0][DisplayOptionSmallFonts] = true;
  PageDisplayOptions[1][DisplayOptionSmallFonts] = false;
  MainGridFontSize();
  EXPECT_EQ(Form->StringGridBodrelWines->font().pointSize(), 8);
  EXPECT_EQ(Form->StringGridAddWineWines->font().pointSize(), 10);
  const int rowHeight = Form->StringGridAddWineWines->verticalHeader()->defaultSectionSize();
  EXPECT_TRUE(RunLogWrote("Fontsize:10, TextHeight:" + std::to_string(rowHeight)));
  // The options are global, so the small font is switched off again for the tests that follow.
  PageDisplayOptions[0][DisplayOptionSmallFonts] = false;
}

TEST_F(PagesLayout, AValueRetrievalWithoutAMaximumShowsOnePercent) {
  // A maximum of 0 cannot be divided by, so the progress has to show a fixed 1% here.
  MainValueProgressBarState.Max = 0;
  MainValueRetrievalProgress(0);
  EXPECT_EQ(Form->ProgressBarKVL->toolTip(), "Value Retrieval 1% complete");
  MainValueProgressBarState.Max = 400;
  // 3 of 400 is 0.75%, which must appear as 1% and not as 0%; 200 of 400 gives exactly 50%.
  MainValueRetrievalProgress(3);
  EXPECT_EQ(Form->ProgressBarKVL->toolTip(), "Value Retrieval 1% complete");
  MainValueRetrievalProgress(200);
  EXPECT_EQ(Form->ProgressBarKVL->toolTip(), "Value Retrieval 50% complete");
}

}  // namespace
}  // namespace drovel::test
