/*
 * Drives the main window through creation, activation, resizing and closing by calling the
 * lifecycle routines directly, then checks the countdowns, flags, log lines and recorded calls
 * they leave. The fixture has already run the initialization and built the form, but not
 * DoMainFormCreate, so a test can look at the state before it or call just the step it needs. Most
 * of this state is global, so tests set the settings and flags they depend on before the call.
 * Dialogs are answered from a script queued ahead of the routine that shows them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include <QComboBox>
#include <QTabWidget>
#include <QAction>
#include <QTimer>

#include "bodrel/BodrelIO.h"
#include "common/Init.h"
#include "common/Main.h"
#include "common/OnlineSlots.h"
#include "common/Slots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SettingsWindow.h"
#include "common/Utils.h"
#include "mainwindow/BgndDisplay.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"

using namespace drovel;
using namespace drovel::test;
using ::testing::Contains;

namespace {

using Lifecycle = MainWindowTest;

// Gives the first match, or -1 when the text is absent. As -1 is below any position, an order
// check needs proof that the earlier text was found.
long IndexOf(const std::vector<std::string>& texts, const std::string& text) {
  auto it = std::find(texts.begin(), texts.end(), text);
  return it == texts.end() ? -1 : it - texts.begin();
}

TEST_F(Lifecycle, InitializationHoldsTheSchedulerAndFillsTheBusyCallbacks) {
  // Long values hold the scheduled work back until creation arms the real ones; the start
  // countdown, for example, drops from 1000 to 4 there.
  EXPECT_EQ(MainStartCountdown, 1000);
  EXPECT_EQ(MainIdleHookCountdown, 100);
  EXPECT_FALSE(MainReady);
  EXPECT_TRUE(MainHooks.OnBusyOn);
  EXPECT_TRUE(MainHooks.OnBusyOff);
  MainBusyOn();
  // The wait cursor is a depth, not a flag, so each busy-on needs its busy-off to return to 0.
  EXPECT_EQ(WaitCursorDepth, 1);
  MainBusyOff();
  EXPECT_EQ(WaitCursorDepth, 0);
}

TEST_F(Lifecycle, CreationArmsTheCountdownsAndStartsTheTimers) {
  DoMainFormCreate();
  EXPECT_FALSE(BodrelOpening);
  EXPECT_EQ(MainStartCountdown, 4);
  EXPECT_EQ(MainWebPagesCountdown, 5);
  EXPECT_EQ(MainContributeCountdown, 5);
  EXPECT_EQ(MainUpdateCheckCountdown, 50);
  EXPECT_EQ(MainRelayoutCountdown, 2);
  EXPECT_EQ(MainParamCheckCountdown, 1000);
  EXPECT_TRUE(MainPagesReady);
  EXPECT_TRUE(Form->Timer1->isActive());
  EXPECT_TRUE(Form->Timer1Sec->isActive());
  EXPECT_TRUE(Form->Timer0p5Sec->isActive());
  EXPECT_EQ(Form->Timer1->interval(), 100);
  EXPECT_EQ(Form->Timer0p5Sec->interval(), 100);
  EXPECT_THAT(LoggedTexts(), Contains("Main Create - Open"));
  EXPECT_EQ(MainCommandLock, 0);
  EXPECT_EQ(WaitCursorDepth, 0);
}

// The start-up list of empty slots names only slots still empty once the
// window is up.
TEST_F(Lifecycle, TheStartUpListOfEmptySlotsNamesOnlyEmptyOnes) {
  DoMainFormCreate();
  // Collected after creation, so a slot filled during start-up but still named in the log shows up
  // as an error.
  std::set<std::string> empty;
  for (const TSlotGroup* g : SlotGroups()) {
    for (const std::string& name : g->EmptySlots()) empty.insert(name);
  }
  bool listed = false;
  for (const std::string& line : LoggedTexts()) {
    const size_t colon = line.find("):");
    // The line must begin with the fixed text and contain "):", after which the names follow
    // separated by blanks. "Slots still empty (2): A B" yields A and B.
    if (line.rfind("Slots still empty (", 0) != 0 || colon == std::string::npos) continue;
    listed = true;
    std::istringstream names(line.substr(colon + 2));
    for (std::string name; names >> name;) EXPECT_TRUE(empty.count(name)) << name << " is filled";
  }
  // Checks both directions: a list must appear when slots are empty, and must not when none are.
  EXPECT_EQ(listed, !empty.empty());
}

TEST_F(Lifecycle, StartPageSettingChoosesTheFirstPage) {
  struct Case {
    const char* setting;
    int page;
  } cases[] = {{"Search", 0}, {"Bodrel", 1}, {"Add Wine", 2}};
  for (const Case& c : cases) {
    IniStartPage = c.setting;
    MainShowStartPage();
    EXPECT_EQ(Form->WinePages->currentIndex(), c.page) << c.setting;
    EXPECT_EQ(MainPageNumber, c.page) << c.setting;
  }
  // Set again so the last check does not depend on what the loop left behind.
  MainPageNumber = 2;
  IniStartPage = "Elsewhere";
  MainShowStartPage();
  EXPECT_EQ(MainPageNumber, 2) << "an unknown start page changes nothing";
}

TEST_F(Lifecycle, CommandLineBodrelOfAMissingFolderIsNotOpened) {
  MainCommandLine = {TestRoot() + "/gone/Cellar.BXT"};
  CreateSampleBodrel = "Y";
  DoMainFormCreate();
  EXPECT_TRUE(BodrelFileName.empty());
}

// One start-up of the site box: the sites as "name,address", the name stored beforehand, the index
// expected to be selected and the name stored afterwards.
struct SiteCase {
  std::vector<std::string> sites;
  std::string wwwSearch;
  int selected;
  std::string storedAfter;
};
// GoogleTest finds this by the argument's type and uses it to describe a failing case.
void PrintTo(const SiteCase& c, std::ostream* os) {
  *os << c.sites.size() << " sites, \"" << c.wwwSearch << "\" stored";
}

// The names follow the order of the instantiated cases and the index is not checked, so a new case
// needs a name here.
std::string SiteCaseName(size_t index) {
  const char* names[] = {"StoredSite", "LastGoogle", "FirstSite", "NoSites"};
  return names[index];
}

class SearchSites : public MainWindowTest, public ::testing::WithParamInterface<SiteCase> {};

TEST_P(SearchSites, ChosenSiteIsSelected) {
  SearchSiteList = GetParam().sites;
  WwwSearch = GetParam().wwwSearch;
  CreateSampleBodrel = "Y";
  DoMainFormCreate();
  EXPECT_EQ(Form->SearchWWWCombo->currentIndex(), GetParam().selected);
  EXPECT_EQ(WwwSearch, GetParam().storedAfter);
}

// A stored name that exists is selected. Otherwise the last Google entry is taken, index 2 rather
// than 0 in the second case, and its name is stored. With no Google the first site is selected but
// "Gone" stays stored, and an empty list leaves -1, the combo box's value for no selection.
INSTANTIATE_TEST_SUITE_P(
    Sites, SearchSites,
    ::testing::Values(SiteCase{{"Alpha,http://a/", "Google,http://g/", "Beta,http://b/"}, "Beta", 2, "Beta"},
                      SiteCase{{"Google,http://g1/", "Alpha,http://a/", "Google,http://g2/"}, "Gone", 2, "Google"},
                      SiteCase{{"Alpha,http://a/", "Beta,http://b/"}, "Gone", 0, "Gone"},
                      SiteCase{{}, "Gone", -1, "Gone"}),
    [](const auto& info) { return SiteCaseName(info.index); });

TEST_F(Lifecycle, ZeroFormWidthKeepsTheDesignedPlacement) {
  // A width of 0 makes the whole saved placement ignored, including the top of 300.
  IniFormWidth = 0;
  IniFormTop = 300;
  QRect before = Form->geometry();
  MainRestoreWindowPlacement();
  EXPECT_EQ(Form->geometry(), before);
}

TEST_F(Lifecycle, SavedSizeAsLargeAsTheScreenStartsMaximised) {
  IniFormState = 0;
  // A width equal to the screen's is enough; the saved state then turns from 0 to 1 along with the
  // window itself.
  IniFormWidth = UtilScreenWidth();
  IniFormHeight = 400;
  MainRestoreWindowPlacement();
  EXPECT_EQ(IniFormState, 1);
  EXPECT_TRUE(Form->windowState() & Qt::WindowMaximized);
}

TEST_F(Lifecycle, ActivationMakesTheWindowReady) {
  MainRelayoutCountdown = 0;
  DoMainFormActivate();
  EXPECT_TRUE(MainReady);
  EXPECT_EQ(MainRelayoutCountdown, 6);
  MainRelayoutCountdown = 1;
  DoMainFormResize();
  EXPECT_EQ(MainRelayoutCountdown, 1) << "a relayout about to run is not put off";
}

TEST_F(Lifecycle, CloseIsRefusedWhileASaveRuns) {
  BodrelSaving = true;
  MainReady = true;
  Dialogs().Expect("Your bodrel is being saved", mrOk);
  // Starts as true so that a false afterwards must have been set by the query.
  bool canClose = true;
  DoMainFormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_FALSE(MainCloseRequested);
  EXPECT_TRUE(MainReady);
  // The refusal comes before the shutdown begins: no wait for the web queue, and the log has the
  // query's opening line but no closing line.
  EXPECT_EQ(CountOf("WebWaitForQueue"), 0);
  std::vector<std::string> log = LoggedTexts();
  EXPECT_NE(IndexOf(log, "> Close Query"), -1);
  EXPECT_EQ(IndexOf(log, "  Closing"), -1);
  // The flag is global and would outlast this test.
  BodrelSaving = false;
}

TEST_F(Lifecycle, CloseGoesOnWhenTheSaveEndsDuringTheMessage) {
  BodrelSaving = true;
  // The save ends while the message is open, so the query can allow the close only by reading the
  // flag again after the dialog.
  Dialogs().ExpectAndDo("Please try again after your bodrel has been saved", mrOk, [] { BodrelSaving = false; });
  bool canClose = false;
  DoMainFormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
}

TEST_F(Lifecycle, CloseQueryShutsDownInOrder) {
  MainReady = true;
  // Replaces the fixture's recorder to check the state at the moment of each wait. It must still
  // add to Calls, since the count below is taken from there.
  OnlineSlots.DoWebWaitForQueue = [this] {
    EXPECT_TRUE(MainReady) << "the web queue drains before the window stops being ready";
    EXPECT_FALSE(FileExists(IniFileName)) << "settings are written after the queue drained";
    EXPECT_TRUE(BgndWineryStop) << "a winery display still running stops before the bodrel closes";
    Calls.emplace_back(TickNumber, "WebWaitForQueue");
  };
  bool canClose = false;
  DoMainFormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_TRUE(MainCloseRequested);
  EXPECT_FALSE(MainReady);
  EXPECT_TRUE(MainDisplayPending);
  // Twice around the bodrel's close at exit, once by the window itself.
  EXPECT_EQ(CountOf("WebWaitForQueue"), 3);
  std::vector<std::string> log = LoggedTexts();
  long query = IndexOf(log, "> Close Query");
  long closing = IndexOf(log, "  Closing");
  long settings = IndexOf(log, ">Init: Write INI");
  // Once the first line is known to be present, the two comparisons also prove that the later
  // lines were found.
  ASSERT_NE(query, -1);
  EXPECT_LT(query, closing);
  EXPECT_LT(closing, settings);
  EXPECT_EQ(WaitCursorDepth, 0);

  DoMainFormClose();
  EXPECT_EQ(LoggedTexts().back(), "CLOSE");
}

TEST_F(Lifecycle, DroppedFilesKeepTheLastName) {
  DoMainWMDropFiles({"/pictures/a.jpg", "/pictures/b.png"});
  EXPECT_EQ(MainDroppedFile, "/pictures/b.png");
}

TEST_F(Lifecycle, RecentListKeepsNineNamesNewestFirst) {
  // Eleven additions leave names 11 down to 3. Adding 5 again moves it to the front instead of
  // pushing out another name, so nine remain and menu entries 0 to 8 are shown.
  for (int i = 1; i <= 11; ++i) MainReopenListAdd("/b/" + std::to_string(i) + ".bxt");
  MainReopenListAdd("/b/5.bxt");
  ASSERT_EQ(RecentBodrels.size(), 9u);
  EXPECT_EQ(RecentBodrels[0], "/b/5.bxt");
  EXPECT_EQ(RecentBodrels[1], "/b/11.bxt");
  EXPECT_EQ(std::count(RecentBodrels.begin(), RecentBodrels.end(), "/b/5.bxt"), 1);
  EXPECT_TRUE(Form->ReopenMenu[8]->isVisible());
  EXPECT_FALSE(Form->ReopenMenu[9]->isVisible());
}

}  // namespace
