/*
 * Runs the file commands of the main window (save, close, save as, new, delete, reopen, and
 * opening a web bodrel) against real files in the test's bodrels folder. The file dialog is
 * replaced by a hook that hands back a prepared path, message boxes are answered from expectations
 * queued beforehand, and the online calls are replaced through slots. The tests then compare three
 * things that have to agree: the global state of the open bodrel, the files and lock files on
 * disk, and the window's own captions, pages and menus. Since that state is global, the
 * expectations and the hook's answer must be set before the command runs.
 */
#include <gtest/gtest.h>

#include <QFileDialog>

#include <QAction>
#include <QDir>
#include <QTabWidget>

#include <filesystem>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Main.h"
#include "common/OnlineSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/ui/DoMainForm.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"

namespace drovel {
namespace {

using test::Dialogs;
using test::ReadFile;
using test::TestRoot;
using test::WriteFile;

// Fixture for the file commands. A test sets answer to the path the user would choose and runs a
// command; dialogs then holds the titles of the file dialogs asked for, so an empty list proves
// that a command stopped before choosing a file.
class FileCommands : public test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    IniInitFieldNames();
    IniDefaultUserFieldCaptions();
    CreateSampleBodrel = "N";
    IniFileName = ConfigFolder + "Drovel.ini";
    WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
    bodrel = BodrelsFolder + "Home.bxt";
    // The hook reads answer when it is called, not when it is installed, so a test can change the
    // path between two commands. An empty answer acts as a cancelled dialog.
    MainFileDialogHook = [this](const TMainFileDialog& dialog) {
      dialogs.push_back(dialog.Title);
      return answer;
    };
  }
  void TearDown() override {
    // The hook captures this fixture's pointer, so it is removed before the fixture is destroyed;
    // a later call would otherwise use a dead object.
    MainFileDialogHook = nullptr;
    MainWindowTest::TearDown();
  }
  // Home.bxt holds one wine and is open.
  void OpenHome() {
    TBodrel r = BlankBodrel;
    r.RecordID = 1;
    r.Wine.Names = {"Hill", "Reserve", "Shiraz", "AUS Barossa"};
    r.Data.Qty = 2;
    BodrelLines = {StrEncodeLine(IOBodrelFieldHeaderLine()),
                   StrEncodeLine(IOBodrelRecordToCsvLine(bodrel, r, RecordLineFieldIDs.data()))};
    OpenBodrelFile = BodrelFileName = bodrel;
    BodrelIsOpen = true;
    BodrelOpenFailed = false;
    BodrelFormatLetter = "C";
    BodrelChanged = true;
  }
  // The saved Home.bxt, open, with its lock.
  void OpenSavedHome() {
    // The save comes first so that the file exists and no change is pending when the lock is
    // taken. The helper returns void because ASSERT_TRUE needs that of the function it stands in.
    OpenHome();
    DoMainSaveBodrel1Click();
    ASSERT_TRUE(IOBodrelTakeLock(bodrel));
  }
  // The lock file lies in the same folder as its bodrel, so the folder is put back in front of the
  // lock's name.
  static std::string LockOf(const std::string& file) { return FileNameFolder(file) + IOBodrelLockFileName(file); }
  std::string TabCaption() const {
    return FromQString(Form->WinePages->tabText(Form->WinePages->indexOf(Form->TabSheetBodrel)));
  }
  // Sorting by name gives a fixed order, so two listings taken at different times can be compared
  // directly.
  static QStringList FilesIn(const std::string& folder) {
    return QDir(ToQString(folder)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  }
  std::string bodrel, answer;
  std::vector<std::string> dialogs;
};

TEST_F(FileCommands, SaveWritesTheBodrelAndSaysSo) {
  OpenHome();
  DoMainSaveBodrel1Click();
  EXPECT_NE(ReadFile(bodrel).find("Hill"), std::string::npos);
  EXPECT_EQ(MainStatusLine, bodrel + " saved");
  EXPECT_FALSE(BodrelChanged);

  // While a save or a sort holds the lock the command only says so.
  MainLockEnter(MainSaveLock);
  Dialogs().Expect("", mrOk);
  DoMainSaveBodrel1Click();
  // The lock is given back before the test goes on, since the close below has to run as in a free
  // window.
  MainLockLeave(MainSaveLock);
  EXPECT_EQ(Dialogs().Shown.back().ReminderNumber, 85);

  // With no bodrel open there is nothing to say saved.
  MainCloseBodrel();
  MainStatusText("");
  DoMainSaveBodrel1Click();
  EXPECT_EQ(MainStatusLine, "");
}

TEST_F(FileCommands, CloseSavesAndForgetsTheBodrel) {
  OpenHome();
  // Filled in by hand so that finding it empty after the close shows that the command cleared it.
  ActiveBodrel = bodrel;
  DoMainCloseBodrel1Click();
  EXPECT_FALSE(BodrelIsOpen);
  EXPECT_EQ(BodrelFileName, "");
  EXPECT_EQ(ActiveBodrel, "");
  EXPECT_NE(ReadFile(bodrel).find("Hill"), std::string::npos);
}

TEST_F(FileCommands, SaveAsTakesTheNewName) {
  OpenHome();
  answer = BodrelsFolder + "Copy.bxt";
  DoMainFileSaveAs();
  // The hook has run once so far, so the list holds exactly this title; the later commands in this
  // test add more.
  EXPECT_EQ(dialogs, std::vector<std::string>{"Save as Bodrel"});
  EXPECT_NE(ReadFile(answer).find("Hill"), std::string::npos);
  EXPECT_EQ(BodrelFileName, answer);
  EXPECT_EQ(RecentBodrels.front(), answer);
  EXPECT_EQ(MainStatusLine, answer + " saved");

  // The dot that matters is the one inside the name: without the extension, My.Wines still
  // contains one. The refusal comes before anything is written, which the missing file confirms.
  answer = BodrelsFolder + "My.Wines.bxt";
  Dialogs().Expect("You cannot have a decimal place", mrOk);
  DoMainFileSaveAs();
  EXPECT_FALSE(test::FileExists(answer));

  answer = BodrelsFolder + "www.cellar.bxt";
  Dialogs().Expect("Web Bodrel names can only contain Alpha-numeric characters.", mrOk);
  DoMainFileSaveAs();
  EXPECT_FALSE(test::FileExists(answer));

  // A cancelled dialog does nothing.
  answer.clear();
  DoMainFileSaveAs();
}

TEST_F(FileCommands, DeleteRefusesTheOpenBodrelAndRemovesAnother) {
  OpenHome();
  // Saved first so that the file is really there; the refusal then comes from its being open, not
  // from its being absent.
  DoMainSaveBodrel1Click();
  answer = bodrel;
  Dialogs().Expect("It is the current open bodrel", mrOk);
  DoMainDeleteBodrelItemClick();
  EXPECT_TRUE(test::FileExists(bodrel));

  const std::string other = BodrelsFolder + "Other.bxt";
  WriteFile(other, "DrovelBodrel\r\n");
  // The log shares the bodrel's base name, and deleting Other.bxt has to take Other.log along.
  WriteFile(BodrelsFolder + "Other.log", "log");
  answer = other;
  Dialogs().Expect("Pressing OK will PERMANANTLY remove " + other, mrOk);
  DoMainDeleteBodrelItemClick();
  EXPECT_FALSE(test::FileExists(other));
  EXPECT_FALSE(test::FileExists(BodrelsFolder + "Other.log"));
  // The bodrel that was open is open again.
  EXPECT_TRUE(BodrelIsOpen);
  EXPECT_EQ(OpenBodrelFile, bodrel);

  // Cancelled at the question: the file stays.
  WriteFile(other, "DrovelBodrel\r\n");
  Dialogs().Expect("Pressing OK will PERMANANTLY remove", mrCancel);
  DoMainDeleteBodrelItemClick();
  EXPECT_TRUE(test::FileExists(other));
}

TEST_F(FileCommands, NewRefusesBadNamesAndCreatesAGoodOne) {
  answer = BodrelsFolder + "My.Wines.bxt";
  Dialogs().Expect("You cannot have a decimal place", mrOk);
  DoMainFileNew();
  answer = BodrelsFolder + "Wine Clipboard.bxt";
  Dialogs().Expect("Sorry, you cannot create clipboard wines as a normal bodrel.", mrOk);
  DoMainFileNew();
  answer = BodrelsFolder + ".bxt";
  Dialogs().Expect("Your bodrel filename cannot be blank", mrOk);
  DoMainFileNew();
  // One dialog for each of the three commands: the names are refused after the choice, and the
  // command does not ask again by itself.
  EXPECT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(dialogs.front(), "Create a New Bodrel");

  // The chosen name is adjusted before the file is made: the underscore becomes a space and the
  // missing extension is added, so Cellar_2 ends as Cellar 2.bxt, with a log beside it.
  answer = BodrelsFolder + "Cellar_2";
  DoMainFileNew();
  EXPECT_TRUE(test::FileExists(BodrelsFolder + "Cellar 2.bxt"));
  EXPECT_TRUE(test::FileExists(BodrelsFolder + "Cellar 2.log"));
  EXPECT_EQ(Form->NewDialog->labelText(QFileDialog::Accept), "Create") << "the dialog makes a file";
}

TEST_F(FileCommands, TheWindowStaysWhenChangesCannotBeSaved) {
  OpenHome();
  // Home.bxt has not been saved yet, so writing a file below that path makes a folder of that
  // name. A folder cannot be written as a file, and the saves fail.
  WriteFile(bodrel + "/blocker", "x");
  Dialogs().Expect("Unable to save " + bodrel, mrOk);
  Dialogs().Expect("Unable to save " + bodrel, mrOk);
  // No to this last question means staying: canClose turns false, and the bodrel remains open with
  // its change still marked.
  Dialogs().Expect("Home.bxt could not be saved.", mrNo);
  bool canClose = true;
  DoMainFormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_FALSE(MainCloseRequested);
  EXPECT_TRUE(BodrelIsOpen);
  EXPECT_TRUE(BodrelChanged);
  // The path is a folder with a file in it here, so it takes a recursive removal.
  std::filesystem::remove_all(bodrel);
}

TEST_F(FileCommands, SaveAsGoesOnWithTheNewFileAndItsLock) {
  OpenSavedHome();
  const std::string copy = BodrelsFolder + "Copy.bxt";
  answer = copy;
  DoMainFileSaveAs();
  EXPECT_EQ(BodrelFileName, copy);
  EXPECT_EQ(OpenBodrelFile, copy);
  EXPECT_EQ(TabCaption(), "Copy");
  EXPECT_TRUE(test::FileExists(LockOf(copy)));
  EXPECT_FALSE(test::FileExists(LockOf(bodrel))) << "the old file is free again";

  // A later change and the close act on the new file.
  const std::string home = ReadFile(bodrel);
  // The wine is edited directly in the lines, past the commands that edit a bodrel, so the changed
  // flag has to be set by hand for the close to save it.
  BodrelLines[1] = StrReplacedExact(BodrelLines[1], "Hill", "Ridge");
  BodrelChanged = true;
  DoMainCloseBodrel1Click();
  EXPECT_NE(ReadFile(copy).find("Ridge"), std::string::npos);
  EXPECT_EQ(ReadFile(bodrel), home);
  EXPECT_FALSE(test::FileExists(LockOf(copy)));
}

TEST_F(FileCommands, SaveAsOntoAnExistingFileAsksOnceAndNoLeavesAllAsItWas) {
  OpenSavedHome();
  const std::string other = BodrelsFolder + "Other.bxt";
  // The extra line marks the old content: it must survive a No and give way to the saved wine
  // after a Yes.
  WriteFile(other, "DrovelBodrel\r\nother\r\n");
  answer = other;
  Dialogs().Expect(other + " already exists.", mrNo);
  DoMainFileSaveAs();
  EXPECT_EQ(ReadFile(other), "DrovelBodrel\r\nother\r\n");
  EXPECT_TRUE(BodrelIsOpen);
  EXPECT_EQ(OpenBodrelFile, bodrel);
  // Shown keeps counting through the test: one question after the No, two after the Yes. A second
  // question or an error message would raise the number.
  EXPECT_EQ(Dialogs().Shown.size(), 1u) << "a refusal is no failure to report";

  Dialogs().Expect(other + " already exists.", mrYes);
  DoMainFileSaveAs();
  EXPECT_NE(ReadFile(other).find("Hill"), std::string::npos);
  EXPECT_EQ(OpenBodrelFile, other);
  EXPECT_EQ(Dialogs().Shown.size(), 2u) << "one question";
}

TEST_F(FileCommands, NewOntoAnExistingFileAsksOnceAndNoKeepsTheOpenBodrel) {
  OpenSavedHome();
  const std::string cellar = BodrelsFolder + "Cellar.bxt";
  WriteFile(cellar, "DrovelBodrel\r\nkept\r\n");
  // The answer has no extension, yet the question names Cellar.bxt, so the name must be completed
  // before the test for an existing file.
  answer = BodrelsFolder + "Cellar";
  Dialogs().Expect(cellar + " already exists.", mrNo);
  DoMainFileNew();
  EXPECT_EQ(ReadFile(cellar), "DrovelBodrel\r\nkept\r\n");
  EXPECT_TRUE(BodrelIsOpen) << "the open bodrel stays open";
  EXPECT_EQ(OpenBodrelFile, bodrel);
  // The lines in memory must survive too: a command that emptied them before asking would lose the
  // open wine on a No.
  EXPECT_NE(BodrelLines.size(), 0u);

  Dialogs().Expect(cellar + " already exists.", mrYes);
  DoMainFileNew();
  EXPECT_EQ(Dialogs().Shown.size(), 2u) << "one question each time";
  EXPECT_EQ(OpenBodrelFile, cellar);
  EXPECT_EQ(ReadFile(cellar).find("kept"), std::string::npos);
  // The new bodrel opens as any other: on its page, first in the recent list.
  EXPECT_EQ(RecentBodrels.front(), cellar);
  EXPECT_EQ(Form->WinePages->currentWidget(), Form->TabSheetBodrel);
  EXPECT_EQ(MainPageNumber, 1);
}

TEST_F(FileCommands, TheWebLoginPromptCanStopNewAndSaveAs) {
  OpenSavedHome();
  // The login prompt comes before the file dialog. Its CANCEL ends both commands there, which is
  // why no dialog title is recorded.
  OnlineSlots.DoWebOpenLogin = [](bool) { return std::string("CANCEL"); };
  answer = BodrelsFolder + "Nope.bxt";
  DoMainFileNew();
  DoMainFileSaveAs();
  EXPECT_TRUE(dialogs.empty());
  EXPECT_FALSE(test::FileExists(answer));

  // A web bodrel's name is tested by the web bodrels first.
  std::vector<std::string> checked;
  OnlineSlots.DoWebOpenLogin = [](bool) { return std::string("www."); };
  OnlineSlots.DoWebOpenCheckWebBodrelName = [&checked](const std::string& name) {
    checked.push_back(name);
    return std::string();
  };
  answer = BodrelsFolder + "Cellar.bxt";
  DoMainFileSaveAs();
  EXPECT_EQ(checked, std::vector<std::string>{"www.Cellar.bxt"});
  EXPECT_FALSE(test::FileExists(BodrelsFolder + "www.Cellar.bxt"));
  EXPECT_EQ(OpenBodrelFile, bodrel);
}

TEST_F(FileCommands, ReopenAndDeleteAskAboutUnsavedEditsFirst) {
  OpenSavedHome();
  const std::string other = BodrelsFolder + "Other.bxt";
  WriteFile(other, "DrovelBodrel\r\n");
  RecentBodrels = {other};
  // State 2 stands for unsaved edits and makes both commands ask first; with state 1 further down,
  // the delete goes straight to its own question.
  MainBodrelEditState = 2;
  Dialogs().Expect("Do you want to save these changes before you open a bodrel?", mrCancel);
  DoMainReopenMenuClick(0);
  EXPECT_EQ(OpenBodrelFile, bodrel) << "refused: nothing changes";
  Dialogs().Expect("Do you want to save these changes before you delete a bodrel?", mrCancel);
  answer = other;
  DoMainDeleteBodrelItemClick();
  EXPECT_TRUE(dialogs.empty()) << "no file is chosen after a refusal";
  EXPECT_TRUE(test::FileExists(other));
  EXPECT_TRUE(BodrelIsOpen);

  // With nothing pending nothing is asked.
  MainBodrelEditState = 1;
  Dialogs().Expect("Pressing OK will PERMANANTLY remove " + other, mrOk);
  DoMainDeleteBodrelItemClick();
  EXPECT_FALSE(test::FileExists(other));
  // Two refused save questions and the one delete question; a save question in the last step would
  // make it four.
  EXPECT_EQ(Dialogs().Shown.size(), 3u);
}

// A recent bodrel that has gone is said with its cause; the open bodrel
// stays open, and Yes drops the entry.
TEST_F(FileCommands, AReopenEntryWhoseFileIsGoneSaysWhyAndKeepsTheOpenBodrel) {
  OpenSavedHome();
  const std::string gone = BodrelsFolder + "Gone Cellar.bxt";
  RecentBodrels = {gone, bodrel};
  // The order counts: No keeps the missing entry at index 0 for the second round, whereas Yes
  // removes it and moves Home.bxt to the front. The loop's answer is a button code and hides the
  // fixture's path of the same name.
  for (const int answer : {mrNo, mrYes}) {
    Dialogs().Expect("Cannot open " + gone + "\r\n\r\nNo such file or directory", answer);
    DoMainReopenMenuClick(0);
    EXPECT_TRUE(BodrelIsOpen);
    EXPECT_EQ(OpenBodrelFile, bodrel);
    EXPECT_EQ(RecentBodrels.front(), answer == mrYes ? bodrel : gone);
  }
}

TEST_F(FileCommands, DeleteIsRefusedInTheReadOnlyMode) {
  OpenSavedHome();
  const std::string other = BodrelsFolder + "Other.bxt";
  WriteFile(other, "DrovelBodrel\r\n");
  answer = other;
  // A non-empty password switches the read-only mode on. It is global, so it is cleared right
  // after the command; the refusal comes before the file dialog, as the empty list shows.
  GlobalReadOnlyPassword = "set";
  Dialogs().Expect("Sorry, Currently operating in Read-Only mode.", mrOk);
  DoMainDeleteBodrelItemClick();
  GlobalReadOnlyPassword.clear();
  EXPECT_TRUE(dialogs.empty());
  EXPECT_TRUE(test::FileExists(other));
  EXPECT_TRUE(BodrelIsOpen);
}

// One refused choice: the name as the dialog would return it, whether it lost characters on the
// way, and the text the refusal must contain.
struct TBadName {
  std::string name;
  bool unstorable;
  std::string message;
};
// GoogleTest finds this by argument type when it prints a parameter. Only the length appears, so
// the long name shows as 304 bytes (300 letters and the extension) instead of in full.
void PrintTo(const TBadName& c, std::ostream* os) { *os << c.name.size() << " bytes"; }

// The names follow the order of the values in the instantiation below. A new case needs an entry
// at the same position here, or the index runs past the array.
std::string BadNameCase(size_t index) {
  const char* names[] = {"Unstorable", "Blank", "DotDot", "TooLong"};
  return names[index];
}

class BadNames : public FileCommands, public ::testing::WithParamInterface<TBadName> {};

TEST_P(BadNames, AreRefusedAndTouchNoFile) {
  OpenSavedHome();
  const QStringList before = FilesIn(BodrelsFolder);
  const TBadName bad = GetParam();
  // This replaces the fixture's hook, because a plain path cannot carry the Unstorable mark. The
  // case is captured by value, so the hook depends on no local variable.
  MainFileDialogHook = [bad](const TMainFileDialog&) {
    TMainFileChoice choice(BodrelsFolder + bad.name);
    choice.Unstorable = bad.unstorable;
    return choice;
  };
  // The four commands have the same signature and must refuse a bad name with the same message, so
  // one expectation is queued ahead of each call.
  for (void (*command)() : {DoMainFileNew, DoMainFileOpen, DoMainFileSaveAs, DoMainDeleteBodrelItemClick}) {
    Dialogs().Expect(GetParam().message, mrOk);
    command();
  }
  EXPECT_EQ(FilesIn(BodrelsFolder), before);
  EXPECT_EQ(OpenBodrelFile, bodrel);
  EXPECT_TRUE(BodrelIsOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Names, BadNames,
    ::testing::Values(TBadName{"Ch?teau ?t?.bxt", true, "holds a character that a bodrel's file name cannot keep"},
                      TBadName{"   ", false, "Please give the bodrel a name."},
                      TBadName{"..", false, "Please give the bodrel a name."},
                      TBadName{std::string(300, 'w') + ".bxt", false, "is too long for a bodrel file"}),
    [](const auto& info) { return BadNameCase(info.index); });

TEST_F(FileCommands, DialogNamesOutsideTheProgramsTextAreMarked) {
  // The two UTF-8 bytes C3 A2 become the single byte E2, C3 89 becomes C9 and C3 A9 becomes E9, as
  // in Windows-1252. The Greek capital omega has no place in that code page, so that name is
  // marked instead.
  const TMainFileChoice french = MainFileChoiceOf(QString::fromUtf8("/b/Ch\xC3\xA2teau \xC3\x89t\xC3\xA9.bxt"));
  EXPECT_FALSE(french.Unstorable);
  EXPECT_EQ(french.File, "/b/Ch\xE2teau \xC9t\xE9.bxt");
  const TMainFileChoice greek = MainFileChoiceOf(QString::fromUtf8("/b/\xCE\xA9mega.bxt"));
  EXPECT_TRUE(greek.Unstorable);
}

TEST_F(FileCommands, RecentEntriesShowTheirNamesLiterally) {
  MainReopenListAdd("/cellars/R&D Wines.bxt");
  // Qt takes a single ampersand in a menu text as the mark of a shortcut key. The one before 0 is
  // meant so; the one in the file name is doubled to appear as itself.
  EXPECT_EQ(Form->ReopenMenu[0]->text(), "&0 /cellars/R&&D Wines.bxt");
  EXPECT_TRUE(Form->ReopenMenu[0]->isVisible());
}

TEST_F(FileCommands, TheWebBodrelDialogAnswersCancelWhenRefusedOrWithoutAnAccount) {
  int shown = 0;
  OnlineSlots.DoWebOpenShowDialog = [&shown] { ++shown; };
  WebUserName.clear();
  // The dialog is shown even without an account; CANCEL is the result because there is still no
  // user name afterwards. With a name set, the same call returns an empty text.
  EXPECT_EQ(MainOpenWebBodrelDialog(true), "CANCEL");
  EXPECT_EQ(shown, 1);
  WebUserName = "taster";
  EXPECT_EQ(MainOpenWebBodrelDialog(true), "");
  // With true the call respects a running command and returns CANCEL without showing the dialog;
  // with false it goes ahead. That makes three showings out of four calls, and the lock must be
  // back at 0 at the end.
  MainLockEnter(MainCommandLock);
  EXPECT_EQ(MainOpenWebBodrelDialog(true), "CANCEL") << "another command runs";
  EXPECT_EQ(MainOpenWebBodrelDialog(false), "");
  MainLockLeave(MainCommandLock);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(MainCommandLock, 0);
  CreateSampleBodrel = "Y";
  Dialogs().Expect("Please wait until the sample bodrel has been created", mrOk);
  EXPECT_EQ(MainOpenWebBodrelDialog(true), "CANCEL");
  // The account name is global and is emptied again so that it does not reach the next test.
  WebUserName.clear();
}

TEST_F(FileCommands, AWebBodrelOpensFromItsLocalCopyByItsWebName) {
  OpenSavedHome();
  const std::string web = BodrelsFolder + "www.cellar.bxt";
  ASSERT_TRUE(test::FileExists(bodrel));
  std::filesystem::copy_file(bodrel, web);
  MainUserOpenWebBodrel(BodrelsFolder + "Cellar.bxt");
  EXPECT_EQ(OpenBodrelFile, web);
  EXPECT_EQ(RecentBodrels.front(), web);
  EXPECT_EQ(MainPageNumber, 1);
  EXPECT_TRUE(test::RunLogWrote("< MainUserOpenWebBodrel " + BodrelsFolder + "Cellar.bxt"));

  Dialogs().Expect("Cannot open logfiles or backup csv files", mrOk);
  // Refused by its extension; the web bodrel opened before stays open.
  MainUserOpenWebBodrel(BodrelsFolder + "www.cellar.log");
  EXPECT_EQ(OpenBodrelFile, web);
}

// Without a local copy the web bodrel is fetched first; the open then goes
// on as any other: recent list, winery details, the Bodrel page.
TEST_F(FileCommands, AWebBodrelWithoutLocalCopyIsFetchedThenOpened) {
  OpenSavedHome();
  // Kept in memory before the close, as the content that the download slot will write as the web
  // bodrel.
  const std::string served = ReadFile(bodrel);
  DoMainCloseBodrel1Click();
  const std::string web = BodrelsFolder + "www.cellar.bxt";
  // Put on disk before the open, so that finding these details at the end shows that the open
  // loaded them.
  ASSERT_TRUE(StrListSaveToFile(IOBodrelWineriesFile(), "Extra Winery Details", {"AUS Hill,Up the road"}));
  OnlineSlots.WebIsWebBodrel = [](const std::string&) { return true; };
  OnlineSlots.WebImmediateBodrelLock = [](const std::string&) { return std::string("0"); };
  std::vector<std::string> fetched;
  OnlineSlots.WebImmediateDownloadFile = [&](const std::string& file) {
    fetched.push_back(FileNameOnly(file));
    // Only the bodrel itself is delivered, with 0 as the result. The log gets another result and
    // no file, and the open must go on regardless.
    if (FileNameOnly(file) != "www.cellar.bxt") return std::string("7");
    WriteFile(file, served);
    return std::string("0");
  };
  OnlineSlots.WebImmediateUploadFile = [](const std::string&) { return std::string("0"); };
  MainUserOpenWebBodrel(BodrelsFolder + "Cellar.bxt");
  // The order is part of the check: the bodrel is fetched first, its log second.
  EXPECT_EQ(fetched, (std::vector<std::string>{"www.cellar.bxt", "www.cellar.log"}));
  EXPECT_EQ(OpenBodrelFile, web);
  EXPECT_EQ(RecentBodrels.front(), web);
  EXPECT_EQ(MainPageNumber, 1);
  // The lookup needs only the wine's names. AUS from the region and Hill from the first name match
  // the start of the stored line, and the text after the comma comes back.
  TBodrel hill = BlankBodrel;
  hill.Wine.Names = {"Hill", "Reserve", "Shiraz", "AUS Barossa"};
  EXPECT_EQ(IOBodrelGetWineryDetails("", hill), "Up the road");
}

}  // namespace
}  // namespace drovel
