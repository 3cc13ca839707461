// The main form's event table: every menu item, tool-bar button, page
// button and page control reaches the routine named for its handler, with
// what the handler adds (option indexes, search flags, the sender).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTabWidget>
#include "mainwindow/ui/WineGridView.h"
#include <QTextEdit>

#include "bodrel/BodrelIO.h"
#include "common/Countries.h"
#include "common/Desktop.h"
#include "common/Main.h"
#include "common/OnlineSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/Utils.h"
#include "mainwindow/DoAbout.h"
#include "mainwindow/MainCommandState.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainStandins.h"
#include "mainwindow/ui/MainControls.h"
#include "FireControl.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"

namespace drovel::test {
namespace {

class EventTable : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Set after the base fixture is ready, so whatever building the form reaches is not recorded.
    // An entry is the routine's name and then its arguments, as in "MainSpinButtonClick
    // BodrelVintageSpin 1".
    MainStandinTrace = [this](const std::string& routine) { reached.push_back(routine); };
    Desktop.OpenUrl = [this](const QUrl& url) {
      opened.push_back(url.toString().toStdString());
      return true;
    };
  }
  void TearDown() override {
    // The hooks go before the base fixture is torn down, since they capture this object. The file
    // dialog hook also refers to a local of the test that set it, which is already gone by now.
    MainStandinTrace = nullptr;
    MainFileDialogHook = nullptr;
    MainWindowTest::TearDown();
  }
  void Fire(const char* control) { FireControl(*Form, control); }
  // The first word of each stand-in reached: the routine.
  std::vector<std::string> Routines() const {
    std::vector<std::string> names;
    // An entry without a space is kept whole, because find then gives npos and substr runs to the
    // end.
    for (const std::string& r : reached) names.push_back(r.substr(0, r.find(' ')));
    return names;
  }
  // sendEvent runs the handlers before it returns and does not take ownership, so the event can
  // live on the stack. The text matters on a key press: an edit box inserts it, and its change
  // handler then follows its key handler.
  static void Key(QObject* target, QEvent::Type type, const QString& text = "a") {
    QKeyEvent key(type, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(target, &key);
  }
  std::vector<std::string> reached, opened;
};

TEST_F(EventTable, BuiltCommandsReachTheirRoutines) {
  std::vector<std::string> titles;
  // Records the title and answers with an empty file name, so a command can be recognised by its
  // dialog without one opening on screen.
  MainFileDialogHook = [&titles](const TMainFileDialog& dialog) {
    titles.push_back(dialog.Title);
    return std::string();
  };
  CreateSampleBodrel = "N";
  for (const char* control : {"SpeedButtonNew", "FileNewItem", "SpeedButtonOpen", "FileOpenItem", "xSaveBodrelAs1",
                              "DeleteBodrelItem"}) {
    Fire(control);
  }
  // New and Open are each fired twice, from the tool bar and from the menu, so six controls give
  // four different titles.
  EXPECT_EQ(titles, (std::vector<std::string>{"Create a New Bodrel", "Create a New Bodrel", "Open a Bodrel",
                                              "Open a Bodrel", "Save as Bodrel", "Delete Bodrel"}));

  int webDialogs = 0;
  // The menu item and the tool-bar button must share one slot, hence a count of two.
  OnlineSlots.DoWebOpenShowDialog = [&webDialogs] { ++webDialogs; };
  Fire("OpenWebBodrel1");
  Fire("SpeedButtonWebBodrel");
  EXPECT_EQ(webDialogs, 2);

  BodrelFileName = "/nowhere/Cellar.bxt";
  Fire("CloseBodrel1");
  EXPECT_EQ(BodrelFileName, "");

  // With the save lock held, Save answers with a reminder, recognised below by its number. The
  // lock is released straight after, so that it does not affect the later commands.
  MainLockEnter(MainSaveLock);
  Dialogs().Expect("", mrOk);
  Fire("SaveBodrel1");
  MainLockLeave(MainSaveLock);
  EXPECT_EQ(Dialogs().Shown.back().ReminderNumber, 85);

  Dialogs().Expect("Default folder used for new Bodrels has been reset to " + BodrelsFolder, mrOk);
  Fire("ResetDefaultBodrelFolder1");

  // A pending edit makes the exit ask first. Cancel must leave the program running, which shows in
  // MainReady staying true.
  MainReady = true;
  MainBodrelEditState = 2;
  Dialogs().Expect("Do you want to save these changes before you exit?", mrCancel);
  Fire("FileExitItem");
  EXPECT_TRUE(MainReady) << "the exit stopped at the question";
  EXPECT_TRUE(reached.empty());
  // Clears the pending edit, so the commands that follow do not meet the save question.
  MainBodrelEditState = 0;

  Dialogs().Expect("", mrOk);
  Fire("ShowAllOptionalPrompts1");
  EXPECT_EQ(Dialogs().Shown.back().ReminderNumber, 1);
  // Showing every prompt sets all 101 characters of the state string to Y.
  EXPECT_EQ(PromptStates, std::string(101, 'Y'));
  Dialogs().Expect("To show optional reminders again, use the menu command", mrOk);
  Fire("HideAllOptionalPrompts1");

  // The page commands start from page 0. Bodrel1 moves to page 1 and WineReference1 to page 2;
  // firing either again on its own page only brings up the "already viewing" message.
  MainPagesReady = true;
  Form->WinePages->setCurrentIndex(0);
  Fire("Bodrel1");
  EXPECT_EQ(Form->WinePages->currentIndex(), 1);
  Dialogs().Expect("You are already viewing your bodrel page.", mrOk);
  Fire("Bodrel1");
  Fire("WineReference1");
  EXPECT_EQ(Form->WinePages->currentIndex(), 2);
  Dialogs().Expect("You are already viewing the \"Add Wine to Bodrel\" page.", mrOk);
  Fire("WineReference1");

  int updateChecks = 0;
  OnlineSlots.WebUpdateCheckNow = [&updateChecks] { ++updateChecks; };
  Fire("Checkwebforversionupdates");
  EXPECT_EQ(updateChecks, 1);

  // The site is given without a closing slash; the command adds the slash and the page name.
  CompanyWebSite = "https://www.drovel.example";
  Fire("WatchtheVideo");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.back(), "https://www.drovel.example/video_getting_started.htm");

}

TEST_F(EventTable, HelpItemsAskForTheirPagesAndSayWhenOneIsMissing) {
  // The second value is the page's path below the help folder without its .htm ending, which is
  // also how the message names it.
  const std::pair<const char*, const char*> items[] = {
      {"HelpContentsItem", "Getting Started/Contents"},
      {"WhatsNew1", "Getting Started/Whats New"},
      {"GettingStarted1", "Getting Started/Getting Started"},
      {"HowDoI", "How Do I/How Do I"},
      {"Glossaryofwineterms1", "Glossary of Wine Terms/Glossary of Wine Terms"},
      {"Wineinformation1", "Drovel/Information"},
      {"ContactDrovel1", "How Do I/HowdoI-Contact Drovel"}};
  for (const auto& [item, page] : items) {
    Dialogs().Expect("Sorry, the help page \"" + std::string(page) + "\" is not installed.", mrOk);
    Fire(item);
  }
  // An empty script proves that each expected message really appeared, and no address may have
  // been opened for a missing page.
  EXPECT_TRUE(Dialogs().Script.empty());
  EXPECT_TRUE(opened.empty());

  // The program ships its own pages.
  for (const char* page : {"Getting Started", "Whats New", "Contents"}) {
    const std::string shipped = ReadFile(std::string(DROVEL_DATA_FOLDER) + "Help/Getting Started/" + page + ".htm");
    EXPECT_NE(shipped.find("<title>"), std::string::npos) << page;
    // Copying the shipped page into the help folder in use lets the same menu item that failed
    // above succeed below.
    WriteFile(HelpFolder + "Getting Started/" + page + ".htm", shipped);
  }
  Fire("GettingStarted1");
  ASSERT_EQ(opened.size(), 1u);
  // The page is opened as a file address, so it is turned back into a local path before comparing;
  // this also undoes the encoding of the spaces.
  EXPECT_EQ(QUrl(QString::fromStdString(opened[0])).toLocalFile().toStdString(),
            HelpFolder + "Getting Started/Getting Started.htm");
}

// The two pages share one numbering of options: the Bodrel page uses 0 to 11 and the Add Wine page
// 20 to 31. Option 3 is therefore passed as 3 from one page and as 23 from the other.
TEST_F(EventTable, OptionPlacesPassTheirOptionIndex) {
  for (int n = 0; n < 12; ++n) {
    for (const char* page : {"sBodrelOption", "sAddWineOption"}) {
      // A combo box without items does not open its list, and then there would be no close-up to
      // observe.
      Form->ControlAs<TMainCombo>(page + QString::number(n))->addItem("Purchased");
    }
  }
  for (int n = 0; n < 12; ++n) {
    const std::string i = std::to_string(n), addWine = std::to_string(20 + n);
    // Clearing for each option keeps the comparison below to the six calls of this index.
    reached.clear();
    for (const std::string& combo : {"sBodrelOption" + i, "sAddWineOption" + i}) {
      auto* box = Form->ControlAs<TMainCombo>(QString::fromStdString(combo));
      box->hidePopup();  // a list that was not open does not close up
      box->showPopup();
      box->hidePopup();
    }
    emit Form->ControlAs<TClickLabel>(QString::fromStdString("sBodrelOption" + i + "Label"))->Clicked();
    emit Form->ControlAs<TClickLabel>(QString::fromStdString("sAddWineOption" + i + "Label"))->Clicked();
    Form->ControlAs<TDatePicker>(QString::fromStdString("BodrelDateTimePicker" + i))->SetChecked(true);
    Form->ControlAs<TDatePicker>(QString::fromStdString("AddWineDateTimePicker" + i))->SetChecked(true);
    // The combo handlers pass the sender's name and the index, while the labels and date pickers
    // pass the index alone. The order is that of the actions above.
    EXPECT_EQ(reached, (std::vector<std::string>{
                           "DoMainsBodrelOptionCloseUp sBodrelOption" + i + " " + i,
                           "DoMainsAddWineOptionCloseUp sAddWineOption" + i + " " + addWine,
                           "MainChooseOptionField " + i, "MainChooseOptionField " + addWine,
                           "MainDateTimePickerChange " + i, "MainDateTimePickerChange " + addWine}));
  }
}

// Runs a table of single actions against one form and compares the exact list of routines after
// each. Text typed by an earlier case is still there for later ones, so moving a case can change
// the result: the searches near the middle depend on the boxes filled, or left empty, before them.
TEST_F(EventTable, PageControlsReachTheirRoutinesWithWhatTheHandlersAdd) {
  struct Case {
    std::function<void(TMainForm&)> act;
    std::vector<std::string> reached;
  };
  // Takes the control by name and tries four kinds of editor; the cast that fits sets the text,
  // and the others give null and are skipped.
  auto text = [](const char* name, const char* value) {
    return [name, value](TMainForm& f) {
      QObject* o = f.Control(name);
      if (auto* e = qobject_cast<QLineEdit*>(o)) e->setText(value);
      if (auto* c = qobject_cast<QComboBox*>(o)) c->setEditText(value);
      if (auto* t = qobject_cast<QTextEdit*>(o)) t->setPlainText(value);
      if (auto* p = qobject_cast<QPlainTextEdit*>(o)) p->setPlainText(value);
    };
  };
  // A disabled button ignores click(), so the button is enabled first, whatever state the page
  // left it in.
  auto click = [](const char* name) {
    return [name](TMainForm& f) {
      f.ControlAs<QAbstractButton>(name)->setEnabled(true);
      f.ControlAs<QAbstractButton>(name)->click();
    };
  };
  // The handler is told the direction as 1 for up and -1 for down.
  auto spin = [](const char* name, bool up) {
    return [name, up](TMainForm& f) {
      auto* s = f.ControlAs<TSpinButton>(name);
      (up ? s->UpButton() : s->DownButton())->click();
    };
  };
  const Case cases[] = {
      {text("sBodrelVintage", "2015"), {"DoMainBodrelDetailsChanged sBodrelVintage -1"}},
      {text("sBodrelOptionEdit3", "x"), {"DoMainBodrelDetailsChanged sBodrelOptionEdit3 -1"}},
      {text("sBodrelNotes1", "notes"), {"DoMainBodrelDetailsChanged sBodrelNotes1 -1"}},
      {text("MemoBodrelLog", "log"), {"DoMainBodrelDetailsChanged MemoBodrelLog -1"}},
      {text("sFieldBodrelWinery", "Hill"), {"DoMainBodrelWineryChange sFieldBodrelWinery"}},
      {text("sBodrelRegion2015", "Barossa"), {"DoMainBodrelWineryChange sBodrelRegion2015"}},
      {text("sFieldBodrellabel", "Reserve"), {"DoMainsFieldBodrellabelChange sFieldBodrellabel"}},
      {text("sFieldBodrelvariety", "Shiraz"),
       {"DoMainsFieldBodrellabelChange sFieldBodrelvariety", "DoMainsFieldBodrelvarietyChange sFieldBodrelvariety"}},
      {text("sFieldBodrelRegion", "Clare"), {"DoMainsFieldBodrelRegionChange"}},
      {text("sFieldBodrelCountry", "Chile"), {"DoMainsFieldBodrelCountryChange"}},
      {text("sAddWineCountry", "Chile"), {"DoMainsAddWineCountryChange"}},
      {text("sBodrelBarcode", "93"), {"DoMainsBodrelBarcodeChange"}},
      {text("sAddwineBarcode", "93"), {"DoMainsAddwineBarcodeChange"}},
      {text("sBodrelTag", "T1"), {"DoMainsBodrelTagChange"}},
      {text("BodrelWinemakerNotesMemo", "ripe"), {"DoMainBodrelWinemakerNotesMemoChange"}},
      {text("sFieldBodrelSearch", "hill"), {}},
      {text("sFieldAddWineSearch", "hill"), {}},  // the search runs on the key release
      {spin("BodrelVintageSpin", true), {"MainSpinButtonClick BodrelVintageSpin 1"}},
      {spin("SpinAddWineCartons", false), {"MainSpinButtonClick SpinAddWineCartons -1"}},
      {spin("SpinBodrelTotal", true), {"MainSpinButtonClick SpinBodrelTotal 1"}},
      {click("ButtonBodrelWhite"), {"DoMainButtonBodrelWhiteClick"}},
      {click("ButtonBodrelSparkling"), {"DoMainButtonBodrelSparklingClick"}},
      {click("ButtonAddWineBlush"), {"DoMainButtonAddWineRWSFClick ButtonAddWineBlush"}},
      // The searches are built: an empty box asks for a text, a search of
      // every country that finds nothing says so (checked below).
      {click("ButtonSearchBodrel"), {}},
      {click("ButtonSearchBodrelAll"), {}},
      {[](TMainForm& f) {
         // This box was empty for the two searches before, which therefore asked for a text. Now
         // that it is filled, the search of one country stays silent, and the search of all
         // countries reports that nothing matches.
         f.SearchFor->setText("old creek");
         f.ButtonSearchCountry->click();
         f.ButtonSearchAllCountries->click();
       },
       {}},
      {click("ButtonBodrelSearch"), {}},
      {click("ButtonBodrelSearchAll"), {}},
      {click("ButtonAddWineSearch"), {}},
      {click("ButtonAddWineSearchAll"), {}},
      {click("ButtonAddWineClearSearch"), {"DoMainSpeedButtonClearAllClick"}},
      {[](TMainForm& f) { emit f.ControlAs<TClickLabel>("LabelAddwineMerit")->Clicked(); },
       {"DoMainLabelRatingOrMeritClick LabelAddwineMerit"}},
      {[](TMainForm& f) { emit f.ControlAs<TClickLabel>("LabelRefRegion")->Clicked(); },
       {"DoMainLabelRefRegionClick"}},
      {[](TMainForm& f) { emit f.ControlAs<TClickLabel>("Label20")->Clicked(); }, {}},
      // A page without a label picture shows the About box.
      {[](TMainForm& f) { emit f.ControlAs<TClickLabel>("BodrelLabelImage")->Clicked(); }, {"AboutShowBox"}},
      {[](TMainForm& f) { f.BodrelNotesPages->setCurrentIndex(3); }, {}},
      {[](TMainForm& f) { f.AddWineNotesPages->setCurrentIndex(2); }, {}},
      // The search box's keys are served (SearchBoxesTest).
      {[](TMainForm& f) { Key(f.sFieldAddWineSearch, QEvent::KeyRelease); }, {}},
      {[](TMainForm& f) { Key(f.SearchFor, QEvent::KeyPress); }, {}},
      {[](TMainForm& f) { Key(f.ControlAs<QWidget>("sBodrelTag"), QEvent::KeyPress); }, {"DoMainsBodrelTagKeyPress", "DoMainsBodrelTagChange"}},
      {[](TMainForm& f) {
         // The focus event is sent directly, so the exit handler runs without the window having to
         // be active.
         QFocusEvent out(QEvent::FocusOut);
         QApplication::sendEvent(f.ControlAs<QWidget>("sAddWineTotal"), &out);
       },
       {"DoMainsAddWineTotalExit"}},
      {[](TMainForm& f) { emit f.StringGridAddWineWines->doubleClicked(f.StringGridAddWineWines->model()->index(0, 1)); }, {}},
      // The web search off the wine pages shows its help topic.
      {[](TMainForm& f) { f.SearchWWWButton->click(); }, {}},
  };
  // These messages may come up at any point of the table. They are only let through here; their
  // exact number and order are checked after the loop.
  for (const char* said : {"Please enter part of the wine name", "No matching wines found.", "is not installed"})
    Dialogs().Allow(said);
  // Replaces the modal box, which would otherwise wait for a user, and leaves a mark in reached so
  // that the label picture's case can be compared like the others.
  AboutView.ShowModal = [this] {
    reached.push_back("AboutShowBox");
    return 0;
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    reached.clear();
    cases[i].act(*Form);
    EXPECT_EQ(reached, cases[i].reached) << "case " << i;
  }
  std::vector<std::string> said;
  // Keeps the first line of a message, up to the carriage return; a message without one is kept
  // whole.
  for (const TDialogRequest& shown : Dialogs().Shown) said.push_back(shown.Text.substr(0, shown.Text.find('\r')));
  const std::vector<std::string> expected = {
      "Please enter part of the wine name before pressing the search button",  // Search Bodrel
      "Please enter part of the wine name before pressing the search button",  // Search All Fields in Bodrel
      "No matching wines found.",                                              // Search All Countries
      "No matching wines found.",                                              // the Add Wine page's all countries
      "Sorry, the help page \"How Do I/HowDoI-Search the web\" is not installed."};
  // Comparing the whole list also catches a message too many, for instance from a search that
  // should have stayed silent.
  EXPECT_EQ(said, expected);
}

// Releasing a key starts a countdown of 3 before the page is displayed anew. The countdown is set
// to 0 before each box, so a value left by the box before cannot pass for a new one.
TEST_F(EventTable, KeysInThePageBoxesAskForADisplay) {
  for (const char* box : {"sBodrelVintage", "sFieldBodrelWinery", "sAddWineRegion2015", "sAddWineOptionEdit4",
                          "sBodrelOption2", "sBodrelTag"}) {
    MainDisplayCountdown = 0;
    Key(Form->Control(box), QEvent::KeyRelease);
    EXPECT_EQ(MainDisplayCountdown, 3) << box;
  }
  // Not the Bodrel page's option look-up edits, nor the search boxes.
  for (const char* box : {"sBodrelOptionEdit4", "sFieldBodrelSearch", "sFieldAddWineSearch"}) {
    // Here 0 must survive the key, which shows that these boxes do not ask for a display.
    MainDisplayCountdown = 0;
    Key(Form->Control(box), QEvent::KeyRelease);
    EXPECT_EQ(MainDisplayCountdown, 0) << box;
  }
}

TEST_F(EventTable, MouseMovesResetTheCursorUnlessBusy) {
  for (const char* control : {"Label2", "sBodrelVintage", "PanelAddWineDetails", "LabelCellPeak"}) {
    // The hand cursor is put back for each control, since the move before has already reset it.
    // Passing -1 further down reads the cursor without changing it.
    MainScreenCursor(CursorHandPoint);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Form->Control(control), &move);
    EXPECT_EQ(MainScreenCursor(-1), CursorDefault) << control;
  }
  // The hourglass marks the program as busy, and a move over the tabs must not take it away.
  MainScreenCursor(CursorHourGlass);
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Form->WinePages->tabBar(), &move);
  EXPECT_EQ(MainScreenCursor(-1), CursorHourGlass);
  // The cursor is global, so the default is restored before the test ends.
  MainScreenCursor(CursorDefault);
}

TEST_F(EventTable, TheEndOfAColumnResizeStoresTheWidthOfThatColumn) {
  QHeaderView* header = Form->StringGridAddWineWines->horizontalHeader();
  header->resizeSection(3, 120);
  // The right border of column 3: where it starts in the viewport plus its new width of 120. A
  // release there is what ends a drag of that border.
  const int x = header->sectionViewportPosition(3) + 120;
  // At a release the left button is the one that caused the event and is no longer among those
  // held, hence NoButton for the second value.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, 5), QPointF(x, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // Mouse events of a header arrive at its viewport, not at the header itself.
  QApplication::sendEvent(header->viewport(), &release);
  EXPECT_TRUE(RunLogWrote("Col EndResize: 3 : 120"));
}

TEST_F(EventTable, PopupMenusShowWhatTheSelectionAllows) {
  // Each row stands for the record of the same number, so the selection can be made without
  // filling a grid.
  MainMultiSelect.RowRecord = [](int row) { return row; };
  MainMultiSelect.Select(1, ssLeft);
  // The handler is called directly: it sets which items are visible and their texts, and the menu
  // need not be shown to read them.
  DoMainMainPopupBodrelMenuPopup();
  EXPECT_TRUE(Form->ControlAs<QAction>("MenuBodrelDrovel")->isVisible());
  EXPECT_EQ(Form->ControlAs<QAction>("MenuBodrelDeleteRecord")->text(), "Delete This Record");
  // Ctrl adds row 2 to row 1. With two records selected, the items listed first below are hidden,
  // and the delete item speaks of several records.
  MainMultiSelect.Select(2, ssLeft | ssCtrl);
  DoMainMainPopupBodrelMenuPopup();
  for (const char* hidden : {"MenuBodrelSort", "MenuBodrelInsertColumn", "Transfer1bottleto1", "MenuBodrelDrovel",
                             "agsRacks1", "MoveThisRecordtoBodrel1", "MainPopupBodrelLine3"}) {
    EXPECT_FALSE(Form->ControlAs<QAction>(hidden)->isVisible()) << hidden;
  }
  for (const char* shown : {"AddtoWineClipboard1", "MenuBodrelDeleteRecord", "PrintTagsForSelectedRecords"}) {
    EXPECT_TRUE(Form->ControlAs<QAction>(shown)->isVisible()) << shown;
  }
  EXPECT_EQ(Form->ControlAs<QAction>("MenuBodrelDeleteRecord")->text(), "Delete Selected Records");

  // "Small Fonts" follows the page's option, and choosing it turns it over.
  PageDisplayOptions[0][DisplayOptionSmallFonts] = false;
  DoMainMainPopupBodrelMenuPopup();
  EXPECT_FALSE(Form->ControlAs<QAction>("MenuBodrelSmallFonts")->isChecked());
  // Triggering the item must flip the stored option from false to true as well as the tick.
  Form->ControlAs<QAction>("MenuBodrelSmallFonts")->trigger();
  EXPECT_TRUE(PageDisplayOptions[0][DisplayOptionSmallFonts]);
  EXPECT_TRUE(Form->ControlAs<QAction>("MenuBodrelSmallFonts")->isChecked());
  EXPECT_EQ(Routines().back(), "DoMainSpeedButtonClearAllClick") << "then the pages are cleared";
  // Index 0 holds the Bodrel page's options and index 1 those of the Add Wine page, whose menu
  // reads its own entry.
  PageDisplayOptions[1][DisplayOptionSmallFonts] = true;
  DoMainMainAddwinePopupMenu();
  EXPECT_TRUE(Form->ControlAs<QAction>("MainAddwineSmallFonts")->isChecked());
  // The selection is global; a fresh one drops both the chosen rows and the row look-up set above.
  MainMultiSelect = TMultiSelect();
}

}  // namespace
}  // namespace drovel::test
