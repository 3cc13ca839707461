// The options dialog without a display: every setting through the controls
// and back, the bounds of typed numbers, the close check of the user field
// names, the four password buttons and the report header's places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bodrel/BodrelIO.h"
#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "common/DoPref.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/Main.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/PagesSlots.h"
#include "common/ReportsSlots.h"
#include "common/RulesSlots.h"
#include "common/Slots.h"
#include "common/StorageSlots.h"
#include "mainwindow/DoMain.h"
#include "common/Utils.h"
#include "mainwindow/DoPrefDialog.h"
#include "TestSupport.h"

namespace drovel {
namespace {

using test::Dialogs;

// PrefImage stands for the controls: a test fills it from the settings, changes entries as a user
// would, calls the handlers and stores it back. The settings are globals, so SetUp resets those
// that the tests rely on.
class PrefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UtilSetDataFolders();
    IniInitFieldNames();
    IniInitRegVariables();
    IniDefaultUserFieldCaptions();
    // The three lists run in parallel: index 0 is Australia, AUS and its rate. Their length also
    // sets the number of rows in the exchange table.
    CountryNames = {"Australia", "France", "New Zealand"};
    CountryCodes = {"AUS", "FRA", "NZL"};
    CountryRates = {"1.0", "1.0", "1.0"};
    // A fresh image drops texts and ticks left by the test before.
    PrefImage = TPrefImage();
    OpenBodrelFile.clear();
    BodrelIsOpen = false;
    BodrelChanged = false;
    // With all four passwords empty, a password button goes straight to asking for a new one.
    GlobalReadOnlyPassword.clear();
    RecordDeletionPassword.clear();
    BodrelAccessPassword.clear();
    BodrelReadOnlyPassword.clear();
  }
  void TearDown() override {
    // Removes functions a test put into the view, which may refer to its local variables.
    PrefView = TPrefView();
    SlotsReset();
  }
  // The dialog opened and closed with OK, the controls as filled.
  static void RoundTrip() {
    PrefSettingsToDialog();
    PrefDialogToSettings();
  }
};

// ---- Check boxes

struct TTickCase {
  // One stored text and the tick expected under each of the three rules. A row of PrefCheckRows
  // names the rule that applies to it.
  std::string setting;
  bool yesNo, notN, isY;
};

// YesNo ticks for "Y" and "Y1", NotN ticks for anything but a plain "N", and the third rule ticks
// only for exactly "Y". So "Y1" is ticked under the first two and clear under the last, and "N1"
// is ticked only under NotN.
TEST_F(PrefTest, EveryCheckBoxRowTicksAndStoresByItsRule) {
  const std::vector<TTickCase> cases = {
      {"Y", true, true, true}, {"Y1", true, true, false}, {"N", false, false, false},
      {"N1", false, true, false}, {"", false, true, false}, {"x", false, true, false},
  };
  for (const TPrefCheckRow& row : PrefCheckRows()) {
    for (const TTickCase& c : cases) {
      SCOPED_TRACE(std::string(row.Control) + " with \"" + c.setting + "\"");
      *row.Setting = c.setting;
      PrefSettingsToDialog();
      // An empty contribution setting reads as "Y" before it is shown.
      const TTickCase& e = row.Setting == &ContributeWineNames && c.setting.empty() ? cases[0] : c;
      const bool ticked = row.Tick == TPrefTick::YesNo ? e.yesNo : row.Tick == TPrefTick::NotN ? e.notN : e.isY;
      EXPECT_EQ(PrefImage[row.Control].Checked, ticked);
      PrefDialogToSettings();
      // Storing writes a plain "Y" or "N", so a longer code such as "Y1" does not survive a pass
      // through the dialog.
      EXPECT_EQ(*row.Setting, ticked ? "Y" : "N");
      // The box is then flipped, to show that the stored value follows the control and not the
      // text it was filled from.
      PrefImage[row.Control].Checked = !ticked;
      PrefDialogToSettings();
      EXPECT_EQ(*row.Setting, ticked ? "N" : "Y");
    }
  }
}

// The flags live in two arrays, one for the bodrel and one for the guide, and the row says which.
// Setting a single flag in cleared arrays ties each box to its own slot.
TEST_F(PrefTest, PrintOptionFlagsFollowTheirBoxes) {
  for (const TPrefFlagRow& row : PrefFlagRows()) {
    SCOPED_TRACE(row.Control);
    TPrintOptions& options = row.Bodrel ? BodrelPrintOptions : GuidePrintOptions;
    TPrintOptions& other = row.Bodrel ? GuidePrintOptions : BodrelPrintOptions;
    options.fill(0);
    other.fill(0);
    options[size_t(row.Flag)] = 1;
    PrefSettingsToDialog();
    EXPECT_TRUE(PrefImage[row.Control].Checked);
    PrefImage[row.Control].Checked = false;
    PrefDialogToSettings();
    EXPECT_EQ(options[size_t(row.Flag)], 0);
    // This slot of the bodrel's options goes with a separate word wrap setting, which has to be
    // off too once the box is cleared.
    if (row.Bodrel && row.Flag == 26) EXPECT_FALSE(BodrelPrintWordWrap);
  }
}

// One setting holds both the tick and the count. A stored count of 0 is shown as 5, and "N,12"
// shows that the count is kept even with the box cleared.
TEST_F(PrefTest, DailyBackupsAndGuideVintagesMoveWithTheCheckBoxes) {
  BackupNewFileDaily = "Y,0";
  GuidePrintOptions[PrintVintagesSlot] = 3;
  PrefSettingsToDialog();
  EXPECT_TRUE(PrefImage["ChkPrefNewFileEveryDay"].Checked);
  EXPECT_EQ(PrefImage["SpinKeepDailyBackups"].Text, "5");
  EXPECT_EQ(PrefImage["sPrefRefVintagesPerWine"].Text, "3");
  PrefImage["ChkPrefNewFileEveryDay"].Checked = false;
  PrefImage["SpinKeepDailyBackups"].Text = "12";
  PrefImage["sPrefRefVintagesPerWine"].Text = "2";
  PrefDialogToSettings();
  EXPECT_EQ(BackupNewFileDaily, "N,12");
  EXPECT_EQ(GuidePrintOptions[PrintVintagesSlot], 2);
}

// ---- Typed numbers and coded settings

struct TBoundCase {
  // One text typed into one control, and the value its setting should hold after the store.
  std::string control, typed;
  std::string expected;
};

// Minutes are held to 0 to 120, so 500 becomes 120 and -5 becomes 0. Decimals stop at 99999, and
// months do not go below 12. A text that is no number gives the lower bound: 0 minutes or 12
// months.
TEST_F(PrefTest, TypedNumbersAreHeldToTheirBounds) {
  const std::vector<TBoundCase> cases = {
      {"sPrefSaveMinutes", "500", "120"},       {"sPrefSaveMinutes", "-5", "0"},
      {"sPrefSaveMinutes", "ten", "0"},         {"sPrefSaveMinutes", "45", "45"},
      {"sPrefHideDecimalsAbove", "123456", "99999"}, {"sPrefHideDecimalsAbove", "500", "500"},
      {"sPrefMonthsOfTransactions", "6", "12"}, {"sPrefMonthsOfTransactions", "30", "30"},
      {"sPrefMonthsOfTransactions", "x", "12"},
  };
  for (const TBoundCase& c : cases) {
    SCOPED_TRACE(c.control + " typed " + c.typed);
    // Filling the dialog anew for each case means that only the typed control differs from the
    // settings.
    PrefSettingsToDialog();
    PrefImage[c.control].Text = c.typed;
    PrefDialogToSettings();
    // Each control has its own setting, so one of these three checks applies to a case. The months
    // are kept as a number and are turned into text to compare.
    if (c.control == "sPrefSaveMinutes") EXPECT_EQ(IOBodrelAutosaveMinutes, c.expected);
    if (c.control == "sPrefHideDecimalsAbove") EXPECT_EQ(HideDecimalsAbove, c.expected);
    if (c.control == "sPrefMonthsOfTransactions") EXPECT_EQ(std::to_string(MonthsOfTransactions), c.expected);
  }
}

// The change handler stores by itself, without PrefDialogToSettings, and sets the countdown in
// seconds as well: 45 * 60 = 2700.
TEST_F(PrefTest, AutosaveMinutesTypedReachTheSettingAtOnce) {
  PrefSettingsToDialog();
  PrefImage["sPrefSaveMinutes"].Text = "45";
  DoPrefsPrefSaveMinutesChange();
  // Cancel stores nothing more, and the typed minutes stay.
  EXPECT_EQ(IOBodrelAutosaveMinutes, "45");
  EXPECT_EQ(BodrelAutosaveSeconds, 45 * 60);
}

// In the tag code a leading D means disabled and the Y or N means automatic, so "DY" is off but
// automatic. In the rack code the first letter is automatic and the rest is the side, which may be
// a single letter: "NR" is read as Right and stored as "NRight". Empty settings read as "N" and
// "YLeft".
TEST_F(PrefTest, TagAndRackSettingsKeepTheirCodes) {
  struct TCase {
    std::string tagEnable, rackAllocation;
    bool enable, tagAuto, rackAuto;
    std::string side;
    std::string storedTag, storedRack;
  };
  const std::vector<TCase> cases = {
      {"DY", "NR", false, true, false, "Right", "DY", "NRight"},
      {"Y", "YB", true, true, true, "Bottom", "Y", "YBottom"},
      {"N", "YLeft", true, false, true, "Left", "N", "YLeft"},
      {"", "", true, false, true, "Left", "N", "YLeft"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.tagEnable + "/" + c.rackAllocation);
    TagEnable = c.tagEnable;
    RackAllocation = c.rackAllocation;
    PrefSettingsToDialog();
    EXPECT_EQ(PrefImage["ChkPrefTagEnable"].Checked, c.enable);
    EXPECT_EQ(PrefImage["ChkPrefTagAuto"].Checked, c.tagAuto);
    EXPECT_EQ(PrefImage["ChkPrefRackAuto"].Checked, c.rackAuto);
    EXPECT_EQ(PrefImage["PrefRackComboAuto"].Text, c.side);
    // The box for the next tag can be used only while tags are enabled.
    EXPECT_EQ(PrefImage["PrefsNextTag"].Enabled, c.enable);
    PrefDialogToSettings();
    EXPECT_EQ(TagEnable, c.storedTag);
    EXPECT_EQ(RackAllocation, c.storedRack);
  }
}

// Leaving the box strips each leading E in either case, so "ee0050" becomes "0050" with its zeros
// kept. The last tag has no such handler call here and is cleaned by the store: "E1,2x9" keeps its
// digits and comma and gives "1,29".
TEST_F(PrefTest, TagBoxesLoseLeadingEsAndPerBottleBoxesStayOpposite) {
  TagNext = "E0042";
  PrefSettingsToDialog();
  DoPrefPrefsNextTagEnter();
  PrefImage["PrefsNextTag"].Text = "ee0050";
  DoPrefPrefsNextTagExit();
  EXPECT_EQ(PrefImage["PrefsNextTag"].Text, "0050");
  PrefImage["PrefsLastTag"].Text = "E1,2x9";
  PrefImage["ChkPrefTag1Bottle"].Checked = true;
  // The handler is told which box was clicked and clears the other one. The tick is set first, as
  // the control itself would do before its click handler runs.
  DoPrefChkPrefTag1Click("ChkPrefTag1Bottle");
  EXPECT_FALSE(PrefImage["ChkPrefTag1Record"].Checked);
  PrefImage["ChkPrefTag1Record"].Checked = true;
  DoPrefChkPrefTag1Click("ChkPrefTag1Record");
  EXPECT_FALSE(PrefImage["ChkPrefTag1Bottle"].Checked);
  PrefDialogToSettings();
  EXPECT_EQ(TagNext, "0050");
  EXPECT_EQ(TagLast, "1,29");
  // The per-record box was ticked last, so the setting ends as "N".
  EXPECT_EQ(TagPerBottle, "N");
}

// The setting holds the last tag printed and the box shows the one after it, 41 as 42. A changed
// text alone is not stored. After a key press "E100" is, as 100 - 1 = 99.
TEST_F(PrefTest, NextTagToPrintIsStoredOnlyWhenTyped) {
  PreviousPrintedTag = "41";
  PrefSettingsToDialog();
  EXPECT_EQ(PrefImage["PrefsNextTagToPrint"].Text, "42");
  PrefImage["PrefsNextTagToPrint"].Text = "E100";
  PrefDialogToSettings();
  EXPECT_EQ(PreviousPrintedTag, "41");
  DoPrefPrefsNextTagToPrintKeyDown();
  PrefDialogToSettings();
  EXPECT_EQ(PreviousPrintedTag, "99");
  // The mark is a global that SetUp does not clear, so it would reach the next test.
  PrefNextTagToPrintEdited = false;
}

// A factor of 0.8 must not be lifted to 1.0, while empty, zero, negative or unreadable factors are
// shown as 1.0. An emptied cell is the exception: it stays empty after the edit.
TEST_F(PrefTest, ExchangeFactorsBelowOneAreKept) {
  struct TCase {
    std::string stored, shown, edited, afterEdit;
  };
  const std::vector<TCase> cases = {
      {"0.8", "0.8", "0.5", "0.5"}, {"2.5", "2.5", "2.5", "2.5"}, {"", "1.0", "0", "1.0"},
      {"abc", "1.0", "-3", "1.0"},  {"0", "1.0", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("stored \"" + c.stored + "\", edited \"" + c.edited + "\"");
    CountryRates = {c.stored, "1.0", "1.0"};
    PrefSettingsToDialog();
    // This refers to the cells inside PrefImage, so the edit below changes the dialog itself and
    // not a copy.
    auto& cells = PrefImage["PrefGridExchangeRates"].Cells;
    // A heading row and three countries, so country i stands in row i + 1.
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0][1], "Multiply by");
    EXPECT_EQ(cells[1][0], "Australia");
    EXPECT_EQ(cells[1][1], c.shown);
    // Even without an edit the store replaces an unusable factor by the 1.0 that was shown.
    PrefDialogToSettings();
    EXPECT_EQ(CountryRates[0], c.shown);
    cells[1][1] = c.edited;
    DoPrefPrefGridExchangeRatesEditCellDone(1);
    EXPECT_EQ(cells[1][1], c.afterEdit);
  }
}

// "Y", "N", a dash and an empty text all mean that no file is set: the box is empty and the store
// writes a dash for each of them. A real path comes through unchanged.
TEST_F(PrefTest, SoundsShowEmptyForNoFileAndStoreADash) {
  for (const std::string& setting : {"Y", "N", "-", ""}) {
    SoundAddWine = setting;
    PrefSettingsToDialog();
    EXPECT_EQ(PrefImage["PrefsSoundAdd"].Text, "") << setting;
    PrefDialogToSettings();
    EXPECT_EQ(SoundAddWine, "-");
  }
  SoundDrovelWine = "/sounds/pop.wav";
  RoundTrip();
  EXPECT_EQ(SoundDrovelWine, "/sounds/pop.wav");
}

// Rates are stored as fractions and shown as percent: 0.035 is "3.5", and "12" is stored as 0.12.
// A rate of 0 shows an empty box and not "0".
TEST_F(PrefTest, ValuesPageShowsPercentAndStoresFactors) {
  Valuation.Inflation = 0.035;
  Valuation.Young = 0;
  KVLAutoEnable = "E";
  PrefSettingsToDialog();
  EXPECT_EQ(PrefImage["sPrefInflation"].Text, "3.5");
  EXPECT_EQ(PrefImage["sPrefYoungRate"].Text, "");
  EXPECT_EQ(PrefImage["sPrefValuationMethod"].Index, 1);
  // Method "E" goes with index 1 and hides the password box of the account.
  EXPECT_FALSE(PrefImage["sPrefKVLAccountPassword"].Visible);
  PrefImage["sPrefYoungRate"].Text = "12";
  PrefImage["sPrefKVLAccountEmail"].Text = "me@example.org";
  PrefDialogToSettings();
  EXPECT_DOUBLE_EQ(Valuation.Young, 0.12);
  EXPECT_EQ(KVLAutoEnable, "E");
  EXPECT_EQ(KVLImages, "N");
  // Leaving the method box with no password switches estimation off.
  KVLPassword.clear();
  DoPrefsPrefValuationMethodExit();
  EXPECT_EQ(KVLAutoEnable, "N");
  const auto points = PrefMaturityPoints();
  // Checked with an assertion that ends the test, since the entries are read by index right after
  // it.
  ASSERT_EQ(points.size(), 7u);
  EXPECT_EQ(points[3].Value, 1.0);
  EXPECT_EQ(points[6].Color, 255);
  // The phases follow each other in time.
  for (size_t k = 1; k < points.size(); ++k) EXPECT_GT(points[k].Year, points[k - 1].Year) << k;
}

// The store after the click copies the controls over the settings, so these checks cover both the
// defaults and the controls that show them.
TEST_F(PrefTest, DefaultsButtonsChangeTheSettingsAtOnce) {
  MaxVintages = 4;
  TagEnable = "Y";
  DoPrefBtnPrefAddWineDefaultsClick();
  PrefDialogToSettings();
  EXPECT_EQ(MaxVintages, 1);
  EXPECT_EQ(TagEnable, "N");

  // The view supplies the system's colour for disabled text, and the rack location colour takes it
  // as its default.
  PrefView.DisabledTextColor = [] { return 0x6D6D6D; };
  RackLocationColor = 0;
  DoPrefButnPrefBodrelDispDefaultsClick();
  EXPECT_EQ(RackLocationColor, 0x6D6D6D);
  // This is 0xFFFFFF, white.
  EXPECT_EQ(BodrelColor, 16777215);
  EXPECT_EQ(PrefImage["sPrefHideDecimalsAbove"].Text, "99999");
}

// ---- Page actions

TEST_F(PrefTest, ColourCellsStoreAtOnceAndCancelKeepsTheColour) {
  // A colour cell with the setting it stands for, held by pointer so that one loop can set and
  // read them all.
  struct TCase {
    std::string cell;
    int* setting;
  };
  const std::vector<TCase> cases = {{"PrefAddWineBGColor", &ReferenceColor},
                                    {"PrefBodrelBGColor", &BodrelColor},
                                    {"PrefRackUnavailableColor", &RackUnavailableColor}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.cell);
    *c.setting = 0x123456;
    // The cell has to show the setting's colour first, because the colour dialog starts from the
    // cell.
    PrefSettingsToDialog();
    // Cancelled: the dialog gives the colour it started from.
    MainPrefColorDialogHook = [](int colour) { return colour; };
    // The click stores the colour without PrefDialogToSettings, so cancelling the options dialog
    // later does not bring the old one back.
    DoPrefColorCellClick(c.cell);
    EXPECT_EQ(*c.setting, 0x123456);
    MainPrefColorDialogHook = [](int) { return 0x336699; };
    DoPrefColorCellClick(c.cell);
    EXPECT_EQ(*c.setting, 0x336699);
    EXPECT_EQ(PrefImage[c.cell].Color, 0x336699);
  }
  MainPrefColorDialogHook = nullptr;
}

// An empty box or the bodrels' own folder makes the browse start in the default backup folder, and
// another folder is used as it stands. An empty answer means cancelled and leaves the typed text,
// even where the browse started elsewhere.
TEST_F(PrefTest, BackupFolderBrowseNeverStartsInTheBodrelsFolder) {
  std::string started;
  std::string answer;
  UtilSelectFolderDialog = [&](const std::string& start) {
    started = start;
    return answer;
  };
  struct TCase {
    std::string typed, start, answer, after;
  };
  const std::vector<TCase> cases = {
      {BodrelsFolder, DefaultBackupFolder, "", BodrelsFolder},
      {"", DefaultBackupFolder, "/media/usb/Backups/", "/media/usb/Backups/"},
      {"/media/usb/Old/", "/media/usb/Old/", "", "/media/usb/Old/"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    PrefImage["sPrefBackupDirectory"].Text = c.typed;
    answer = c.answer;
    DoPrefButtonBackupFolderBrowseClick();
    EXPECT_EQ(started, c.start);
    EXPECT_EQ(PrefImage["sPrefBackupDirectory"].Text, c.after);
  }
  // The function refers to variables local to this test, so it is removed before they go.
  UtilSelectFolderDialog = nullptr;
}

// A site entry is a name and an address with a comma between them, and the list shows the names.
// The typed name is added as the third item and selected, index 2. Clearing it takes the item away
// again and moves the choice back to the first site.
TEST_F(PrefTest, CustomSearchNameJoinsTheSiteList) {
  SearchSiteList = {"Wine Finder,https://finder.example/?q=", "Cellar Notes,https://notes.example/"};
  PrefSettingsToDialog();
  PrefImage["EditCustomSearchName"].Text = "My Shop";
  DoPrefEditCustomSearchNameChange();
  TPrefControl& site = PrefImage["EditCustomSearchDefault"];
  EXPECT_EQ(site.Items, (TStrList{"Wine Finder", "Cellar Notes", "My Shop"}));
  EXPECT_EQ(site.Index, 2);
  PrefImage["EditCustomSearchName"].Text = "";
  DoPrefEditCustomSearchNameChange();
  EXPECT_EQ(site.Items.size(), 2u);
  EXPECT_EQ(site.Index, 0);
  PrefDialogToSettings();
  // The setting keeps the name of the chosen site.
  EXPECT_EQ(WwwSearch, "Wine Finder");
}

// The defaults of the ten user fields come first, at 0 to 9, so User Notes 2 is found at 11. The
// tab in the edited text is stored as a space.
TEST_F(PrefTest, DefaultNotesTextLosesItsTabs) {
  std::string title;
  PagesSlots.FldSelectEditNotes = [&title](const std::string&, const std::string& caption) {
    title = caption;
    return std::string("Cellar\tnotes");
  };
  DoPrefDefaultTextClick(2);
  EXPECT_EQ(title, "Default text for User Notes 2");
  EXPECT_EQ(UserFieldDefaults[11], "Cellar notes");
}

// The dialog is announced before the click, because the handler shows its message before it
// returns.
TEST_F(PrefTest, SendWineNamesThanksTheUser) {
  int sent = 0;
  PagesSlots.MainInfoContribute = [&sent](int) { ++sent; };
  Dialogs().Expect("Thank you for contributing information", mrOk);
  DoPrefButtonPrefSendWineNamesClick();
  EXPECT_EQ(sent, 1);
}

TEST_F(PrefTest, RecalculationIsAskedFirstAndRefusedOnAReadOnlyBodrel) {
  Dialogs().Expect("This recalculates the value for every wine", mrCancel);
  MainRecalculateValues();
  // A cancelled question must give the command lock back, or later commands would find it taken.
  EXPECT_EQ(MainCommandLock, 0);
  StorageSlots.IOBodrelIsReadOnly = [] { return true; };
  // On a read-only bodrel the refusal is the one message announced, so the question about
  // recalculating must not come up.
  Dialogs().Expect("Sorry, This Bodrel is Read-Only.", mrOk);
  MainRecalculateValues();
}

// ---- Lifecycle

TEST_F(PrefTest, PreviewAppliesTheDialogWithTheCommandLockReleased) {
  std::string definition;
  int lockDuringPreview = -1;
  RulesSlots.DoRuleSetElement = [](int n, const std::string& line, const std::string& text) {
    return line + std::to_string(n) + "=" + text + ";";
  };
  ReportsSlots.DoReportPrintReport = [&](const std::string& d, const TBodrel&, const TStrList& data, bool preview) {
    definition = d;
    // Noted inside the report call, since the lock is taken again by the time the click returns.
    lockDuringPreview = MainCommandLock;
    EXPECT_EQ(data, TStrList{"."});
    EXPECT_TRUE(preview);
  };
  PrefSettingsToDialog();
  PrefImage["PrefHeaderCustomText"].Text = "Our Cellar";
  // The lock is held here as it is while a command runs. The preview has to free it for the report
  // and then restore it, so the count goes 1, 0, 1.
  MainLockEnter(MainCommandLock);
  DoPrefButtonPreviewClick();
  EXPECT_EQ(MainCommandLock, 1);
  MainLockLeave(MainCommandLock);
  EXPECT_EQ(lockDuringPreview, 0);
  // The text was changed only in the controls, so it reaches the setting, and with it the report,
  // because the preview stores the dialog first.
  EXPECT_EQ(ReportHeaderText, "Our Cellar");
  for (const char* part : {"0=Bodrel Summary;", "10=List Report;", "13=NNNNNNN;", "29=3;", "6=---;"}) {
    EXPECT_NE(definition.find(part), std::string::npos) << part;
  }
}

// The inner call is made while the outer dialog is up. It answers false and leaves the page alone,
// so the page is the one that the outer call asked for with 2. The outer dialog closes with true,
// which stores the 24 typed meanwhile, and the dialog count returns to 0.
TEST_F(PrefTest, ASecondOpenWhileShownDoesNothing) {
  bool inner = true;
  PrefView.ShowModal = [&inner] {
    inner = PrefShowOptionsDialog(1);
    PrefImage["sPrefMonthsOfTransactions"].Text = "24";
    return true;
  };
  EXPECT_TRUE(PrefShowOptionsDialog(2));
  EXPECT_FALSE(inner);
  EXPECT_EQ(PrefImage.ActivePage, PrefPageReports);
  EXPECT_EQ(MonthsOfTransactions, 24);
  EXPECT_EQ(PrefDialogCount, 0);
  // Without a form the dialog answers as one not shown.
  PrefView.ShowModal = nullptr;
  MonthsOfTransactions = 30;
  EXPECT_FALSE(PrefShowOptionsDialog(0));
  EXPECT_EQ(MonthsOfTransactions, 30);
}

// ---- User field names

struct TNamesCase {
  // Names typed into the grids, the message expected and the cell as it is after the check. Row 0
  // means that no cell is looked at.
  std::string name;
  std::vector<std::pair<int, std::string>> typed;  // row of the field grid (11, 12: notes), name
  std::string message;                             // empty: the dialog closes
  int row;
  std::string mended;
  std::string then = {};  // the message of the next attempt; empty: it closes
};
// GoogleTest finds this overload by the type's namespace and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const TNamesCase& c, std::ostream* os) { *os << c.name; }

// Takes the settings and clean-up of PrefTest and adds the parameter, so these cases start from
// the same state as the plain tests.
class PrefUserNames : public PrefTest, public ::testing::WithParamInterface<TNamesCase> {};

// Rows 1 to 10 are the user fields. Rows 11 and 12 lie in the notes grid as its rows 1 and 2, so
// 12 is User Notes 2. Column 1 holds the name in both grids, and row 0 is the heading.
std::string& NameCell(int row) {
  if (row > 10) return PrefImage["PrefUsernotesGrid"].Cells[size_t(row - 10)][1];
  return PrefImage["PrefUserfieldGrid"].Cells[size_t(row)][1];
}

// One call deals with one problem: with fields 3 and 5 both blank, the first call renames field 3
// and reports it, and the next does the same for field 5. It returns true only when the dialog may
// close.
TEST_P(PrefUserNames, CloseCheckMendsOneProblemAndTellsIt) {
  const TNamesCase& c = GetParam();
  PrefSettingsToDialog();
  for (auto& [row, name] : c.typed) NameCell(row) = name;
  if (!c.message.empty()) Dialogs().Expect(c.message, mrOk);
  EXPECT_EQ(PrefCheckUserFieldNames(), c.message.empty());
  if (c.row > 0) EXPECT_EQ(NameCell(c.row), c.mended);
  // A duplicated name is reported but left for the user to change, so a second attempt would meet
  // the same message. Those cases end here.
  if (!c.message.empty() && c.message.find("duplicated") == std::string::npos) {
    // Mended, the next attempt closes or tells the next problem.
    if (!c.then.empty()) Dialogs().Expect(c.then, mrOk);
    EXPECT_EQ(PrefCheckUserFieldNames(), c.then.empty());
  }
}

// Names are compared without regard to case, also between fields and notes. Two blank names count
// as blank and not as duplicates. The name "vintage" comes back as "Vintage.", with the
// catalogue's capital and a full stop, while a field's own default name is accepted. The last
// argument names each test after its case, so the names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefUserNames,
    ::testing::Values(
        TNamesCase{"Unchanged", {}, "", 0, ""},
        TNamesCase{"TwoLocations", {{1, "Location"}, {4, "location"}},
                   "location is duplicated - Each user field must have a unique name", 0, ""},
        TNamesCase{"NoteNamedLikeAField", {{2, "Cellar"}, {11, "CELLAR"}}, "CELLAR is duplicated", 0, ""},
        TNamesCase{"BlankField3", {{3, "  "}},
                   "You cannot have a blank name for User Field 3\r\nWe have changed it", 3, "User Field 3"},
        TNamesCase{"TwoBlanksAreNoDuplicate", {{3, ""}, {5, ""}}, "blank name for User Field 3", 3, "User Field 3",
                   "blank name for User Field 5"},
        TNamesCase{"BlankNotes", {{12, ""}}, "blank name for User Notes 2", 12, "User Notes 2"},
        TNamesCase{"CatalogueName", {{6, "vintage"}},
                   "The name you have chosen for User Field 6 conflicts with a pre-defined fieldname\r\n\r\n"
                   "We have added a full stop",
                   6, "Vintage."},
        TNamesCase{"OwnDefaultName", {{7, "User Field 7"}}, "", 7, "User Field 7"}),
    [](const auto& info) { return info.param.name; });

// Grid row n goes with index n - 1: row 2 is stored at 1 and the first notes row, 11, at 10.
// Column 2 holds the default text.
TEST_F(PrefTest, UserFieldNamesAndDefaultsAreStored) {
  PrefSettingsToDialog();
  NameCell(2) = "Cellar";
  PrefImage["PrefUserfieldGrid"].Cells[2][2] = "Home";
  NameCell(11) = "Tasting";
  PrefDialogToSettings();
  EXPECT_EQ(UserFieldCaptions[1], "Cellar");
  EXPECT_EQ(UserFieldDefaults[1], "Home");
  EXPECT_EQ(UserFieldCaptions[10], "Tasting");
  DoPrefBtnDefaultUserNamesClick();
  // The button puts the default name into the grid cell, which a later store would then save.
  EXPECT_EQ(NameCell(2), UserFieldDefaultCaptions()[1]);
}

// ---- Passwords

struct TPasswordCase {
  // A run of the password button: what was set before, what is typed at each prompt, the messages
  // that follow and the password that counts in the end.
  std::string name;
  std::string before;                 // the password set before, as typed (empty: none)
  std::vector<std::string> answers;   // the entries, in order
  std::vector<std::string> messages;  // parts of the messages after them
  std::string after;                  // the password in effect afterwards (empty: none)
};
void PrintTo(const TPasswordCase& c, std::ostream* os) { *os << c.name; }

class PrefGlobalPassword : public PrefTest, public ::testing::WithParamInterface<TPasswordCase> {};

// The dialogs are announced in the order in which they must come: the entries first, then the
// closing messages. The first entry is the current password if one was set, and any other is the
// new one.
TEST_P(PrefGlobalPassword, ButtonAsksChecksAndStores) {
  const TPasswordCase& c = GetParam();
  GlobalReadOnlyPassword = IniPasswordHash(c.before);
  size_t m = 0;
  for (size_t i = 0; i < c.answers.size(); ++i) {
    const std::string prompt = i == 0 && !c.before.empty() ? "Please enter the current password"
                                                           : "Please enter the new Read-Only-Mode password";
    Dialogs().Expect(prompt, mrOk, false, c.answers[i]);
  }
  for (; m < c.messages.size(); ++m) Dialogs().Expect(c.messages[m], mrOk);
  DoPrefPasswordBtnClick();
  // An empty script shows that each announced dialog really came up. After a wrong current
  // password, for example, no new one is asked for.
  EXPECT_TRUE(Dialogs().Script.empty());
  EXPECT_EQ(GlobalReadOnlyPassword.empty(), c.after.empty());
  // Passwords are kept as a hash, so the check goes through IniPasswordMatches and not through a
  // comparison of texts.
  if (!c.after.empty()) EXPECT_TRUE(IniPasswordMatches(GlobalReadOnlyPassword, c.after));
  EXPECT_EQ(PrefImage["LabelPrefGlobalPasswordEnabled"].Visible, !c.after.empty());
  for (const std::string& line : test::LoggedTexts()) {
    for (const std::string& typed : c.answers) {
      // What was typed must not appear in the log. Very short entries are left out because they
      // prove nothing: an empty text is found in any line.
      if (typed.size() > 3) EXPECT_EQ(line.find(typed), std::string::npos) << line;
    }
  }
}

// Case and punctuation do not count, so "C-e.l l/a r 9" matches "Cellar9". An empty new password
// removes the protection, whereas "!!!" has no letter or digit left to compare and is refused, so
// the old password stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefGlobalPassword,
    ::testing::Values(
        TPasswordCase{"NewWhenNone", "", {"Cellar9"}, {"Global password protection will be applied"}, "CELLAR9"},
        TPasswordCase{"CurrentInOtherCase", "Cellar9", {"cELLAR9", "Vault2"}, {"Password changed."}, "vault2"},
        TPasswordCase{"CurrentWithPunctuation", "Cellar9", {"C-e.l l/a r 9", ""}, {"Password protection removed."}, ""},
        TPasswordCase{"WrongCurrent", "Cellar9", {"Cellar8"}, {"Sorry - that was not the current password"}, "cellar9"},
        TPasswordCase{"SignsAloneRefused", "Cellar9", {"cellar9", "!!!"}, {"A password needs at least one letter"},
                      "Cellar9"}),
    [](const auto& info) { return info.param.name; });

// The password just set is also remembered as entered, so the user is not locked out at once. Its
// dash is dropped and its capital kept.
TEST_F(PrefTest, NewGlobalPasswordKeepsThisRunWritable) {
  Dialogs().Expect("Read-Only-Mode password", mrOk, false, "Key-42");
  Dialogs().Expect("Global password protection", mrOk);
  DoPrefPasswordBtnClick();
  EXPECT_EQ(EnteredGlobalPassword, "Key42");
}

// No password was set before, yet the message is the one for a change. The bodrel is marked as
// changed so that the new password is saved with it.
TEST_F(PrefTest, RecordDeletionPasswordSaysChangedEvenWhenNew) {
  Dialogs().Expect("new password for Record-Deletion", mrOk, false, "Del1");
  Dialogs().Expect("Password changed.", mrOk);
  DoPrefRecordDeletePasswordBtnClick();
  EXPECT_TRUE(IniPasswordMatches(RecordDeletionPassword, "del1"));
  EXPECT_TRUE(BodrelChanged);
}

TEST_F(PrefTest, WebBodrelIsToldApartByItsFileName) {
  OpenBodrelFile = "/home/u/Bodrels/www.cellar.example.bxt";
  // All four buttons have to refuse with the same message, and the checks after the loop show that
  // nothing was stored or marked as changed.
  for (auto click : {DoPrefPasswordBtnClick, DoPrefRecordDeletePasswordBtnClick, DoPrefBodrelPasswordBtnClick,
                     DoPrefBodrelAccessPasswordBtnClick}) {
    Dialogs().Expect("protection to web bodrels", mrOk);
    click();
  }
  EXPECT_TRUE(GlobalReadOnlyPassword.empty());
  EXPECT_FALSE(BodrelChanged);
  // A folder named "www." does not make a local bodrel a web one.
  OpenBodrelFile = "/home/u/www.docs/Cellar.bxt";
  // The prompt appearing at all shows that the file counts as local. An empty entry reports the
  // protection as removed even though none was set.
  Dialogs().Expect("Read-Only-Mode password", mrOk, false, "");
  Dialogs().Expect("Password protection removed.", mrOk);
  DoPrefPasswordBtnClick();
}

// ---- Report page

TEST_F(PrefTest, LargeCustomTextEmptiesThePlacesBelowIt) {
  PrefReportHeaderDefaults();
  ReportHeaderPlaces[2] = "Date";  // middle centre, under the custom text
  PrefSettingsToDialog();
  EXPECT_EQ(PrefImage.HeaderFont.Size, 18);
  EXPECT_FALSE(PrefImage["PrefHeaderMidCentre"].Enabled);
  EXPECT_EQ(PrefImage["PrefHeaderMidCentre"].Text, "");
  EXPECT_TRUE(PrefImage["PrefHeaderMidRight"].Enabled);
  // A copy, so the dialog's own font changes only through the handler.
  TPrefFont small = PrefImage.HeaderFont;
  small.Size = 14;
  DoPrefButton1Click(small);
  EXPECT_TRUE(PrefImage["PrefHeaderMidCentre"].Enabled);
  EXPECT_EQ(PrefImage["PrefHeaderMidCentre"].Text, "");
  // The font dialog offers 8 to 36 points.
  small.Size = 72;
  DoPrefButton1Click(small);
  // A size of 72 is cut to the upper end of that range.
  EXPECT_EQ(PrefImage.HeaderFont.Size, 36);
}

// Bold and italic are stored as "Y" or as an empty text, not as "N". With underline on, the bold
// case stores neither of them.
TEST_F(PrefTest, HeaderPlacesAndFontStyleAreStored) {
  struct TCase {
    std::string name;
    bool bold, italic, underline;
    std::string storedBold, storedItalic;
  };
  const std::vector<TCase> cases = {{"Bold", true, false, false, "Y", ""},
                                    {"BoldItalic", true, true, false, "Y", "Y"},
                                    {"BoldUnderlined", true, false, true, "", ""},
                                    {"Plain", false, false, false, "", ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again in each round, because the store replaces a text that is not in the list by an
    // empty one. The box shows such a text as no choice, index -1.
    ReportHeaderPlaces[4] = "Nothing we know";
    PrefSettingsToDialog();
    EXPECT_EQ(PrefImage["PrefHeaderBottomLeft"].Index, -1);
    PrefImage.HeaderFont.Bold = c.bold;
    PrefImage.HeaderFont.Italic = c.italic;
    PrefImage.HeaderFont.Underline = c.underline;
    PrefDialogToSettings();
    EXPECT_EQ(ReportHeaderPlaces[4], "");
    EXPECT_EQ(ReportHeaderFontBold, c.storedBold);
    EXPECT_EQ(ReportHeaderFontItalic, c.storedItalic);
  }
}

// The default picture is only shown. The stored path stays, so the user's logo returns once its
// file is there again.
TEST_F(PrefTest, MissingLogoShowsTheDefaultAndKeepsTheSetting) {
  std::vector<std::string> shown;
  PrefView.ShowLogo = [&shown](const std::string& file) {
    shown.push_back(file);
    return true;
  };
  ReportLogo = test::TestRoot() + "/gone.jpg";
  PrefSettingsToDialog();
  // This ends the test when nothing was shown, since reading the last entry of an empty list is
  // undefined.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), ImagesFolder + "Droveled.png");
  PrefDialogToSettings();
  EXPECT_EQ(ReportLogo, test::TestRoot() + "/gone.jpg");
}

}  // namespace
}  // namespace drovel
