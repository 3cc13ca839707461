/*
 * Takes bodrels through closing, creating and deleting, with real files in the test's folders.
 * Most tests put a one-wine bodrel into the open state with OpenHome, call one storage routine,
 * and then check both the shared globals and the files on disk. Expected dialogs are queued with
 * their answers before the call that shows them. Saves are made to fail or to wait, to show that
 * changes stay in memory until they are written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "common/OnlineSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "StorageFixture.h"

namespace drovel {
namespace {

using test::Dialogs;
using test::ReadFile;
using test::TestRoot;
using test::WriteFile;

class CloseCreateDelete : public test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    bodrel = BodrelsFolder + "Home.bxt";
    IniFileName = ConfigFolder + "Drovel.ini";
    WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
    // Stands in for the web service: each command is noted with its file, so a test can tell
    // whether a close reported anything.
    OnlineSlots.WebQueueCommand = [this](const std::string& command, const std::string& file, const std::string&) {
      queued.push_back(command + " " + file);
    };
  }
  void OpenHome() {
    OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
    // The lock file names this program as its holder, as for a bodrel it opened itself; closing
    // has to remove it.
    WriteFile(BodrelsFolder + IOBodrelLockFileName(bodrel), IOBodrelLockText(IOBodrelLockSelf()));
  }
  std::string bodrel;
  std::vector<std::string> queued;
};

TEST_F(CloseCreateDelete, CloseWritesWhatIsPendingAndEmptiesTheState) {
  OpenHome();
  TBodrel r;
  IOBodrelReadRecord("", r, 1);
  // Registers an undo step so that the check for UndoNone after the close has something to be
  // cleared.
  UndoRegisterDrovel("", r, 1);
  TBodrel after = r;
  after.Data.Qty = 1;
  IOBodrelModifyRecord("", after, 1, r, "", "*", false);
  ASSERT_TRUE(IOBodrelClose());
  EXPECT_FALSE(BodrelIsOpen);
  EXPECT_EQ(OpenBodrelFile, "");
  EXPECT_TRUE(BodrelLines.empty());
  // The name of the last bodrel stays in BodrelFileName after the close, while OpenBodrelFile is
  // emptied.
  EXPECT_EQ(BodrelFileName, bodrel);
  EXPECT_EQ(UndoStep.Kind, UndoNone);
  EXPECT_FALSE(test::FileExists(BodrelsFolder + IOBodrelLockFileName(bodrel)));
  EXPECT_TRUE(queued.empty());
  // The file and the log hold the change.
  EXPECT_NE(ReadFile(bodrel).find("Hill"), std::string::npos);
  // The single change made above gives exactly one log entry.
  EXPECT_EQ(LogEntries(BodrelsFolder + "Home.log").size(), 1u);

  // A second close finds nothing open.
  const std::string content = ReadFile(bodrel);
  ASSERT_TRUE(IOBodrelClose());
  EXPECT_EQ(ReadFile(bodrel), content);
}

TEST_F(CloseCreateDelete, ClosingAWebBodrelTellsTheWebService) {
  const std::string web = BodrelsFolder + "www.cellar.bxt";
  OpenState(web, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  ASSERT_TRUE(IOBodrelClose());
  EXPECT_EQ(queued, std::vector<std::string>{"CLOSE " + web});
}

TEST_F(CloseCreateDelete, ChangesThatCannotBeSavedAreNotDroppedWithoutAsking) {
  OpenHome();
  BodrelChanged = true;
  // Writing a file below this path turns Home.bxt into a folder, so the save cannot put a file
  // there. Removing the folder later lets the same close succeed.
  WriteFile(bodrel + "/blocker", "x");
  Dialogs().Expect("Unable to save " + bodrel, mrOk);
  // The answer No keeps the bodrel open with its changes, and IOBodrelClose reports false.
  Dialogs().Expect("Home.bxt could not be saved.", mrNo);
  EXPECT_FALSE(IOBodrelClose());
  EXPECT_TRUE(BodrelIsOpen);
  EXPECT_TRUE(BodrelChanged);
  EXPECT_EQ(BodrelLines.size(), 2u);

  std::filesystem::remove_all(bodrel);
  ASSERT_TRUE(IOBodrelClose());
  EXPECT_NE(ReadFile(bodrel).find("Hill"), std::string::npos);
}

TEST_F(CloseCreateDelete, OpeningAnotherBodrelKeepsChangesThatCannotBeSaved) {
  TBodrel work;
  // Created before OpenHome, so that Home.bxt is the open bodrel when the switch is tried.
  ASSERT_TRUE(IOBodrelCreateEmptyBodrel(BodrelsFolder + "Other.bxt", work));
  OpenHome();
  // Set so that the checks can show that a refused switch leaves the access password of the open
  // bodrel in place too.
  BodrelAccessPassword = "hash";
  BodrelChanged = true;
  WriteFile(bodrel + "/blocker", "x");
  Dialogs().Expect("Unable to save " + bodrel, mrOk);
  Dialogs().Expect("Home.bxt could not be saved.", mrNo);
  EXPECT_FALSE(IOBodrelEnsureOpen(BodrelsFolder + "Other.bxt", work, false));
  EXPECT_EQ(OpenBodrelFile, bodrel);
  EXPECT_TRUE(BodrelChanged);
  EXPECT_EQ(BodrelLines.size(), 2u);
  EXPECT_EQ(BodrelAccessPassword, "hash");

  // Once the file can be written the other bodrel opens.
  BodrelAccessPassword.clear();
  std::filesystem::remove_all(bodrel);
  EXPECT_TRUE(IOBodrelEnsureOpen(BodrelsFolder + "Other.bxt", work, false));
  EXPECT_EQ(OpenBodrelFile, BodrelsFolder + "Other.bxt");
  EXPECT_NE(ReadFile(bodrel).find("Hill"), std::string::npos);
}

TEST_F(CloseCreateDelete, TheCloseWaitsForASaveThatRuns) {
  OpenHome();
  BodrelChanged = true;
  // The section is entered here and left by the other thread after 300 ms, like a save that ends
  // in the meantime. The close has to wait for that before it writes.
  ASSERT_TRUE(IOBodrelBusyEnter());
  std::thread saver([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    IOBodrelBusyLeave();
  });
  ASSERT_TRUE(IOBodrelClose());
  saver.join();
  EXPECT_NE(ReadFile(bodrel).find("Hill"), std::string::npos);

  // One that does not end stops the close, with the bodrel still open.
  OpenHome();
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelBusyEnter());
  // Nothing leaves the section this time, so the wait is cut to three rounds to reach the dialog
  // soon.
  BodrelCloseWaitRounds = 3;
  Dialogs().Expect("Home.bxt is still being saved and stays open.", mrOk);
  EXPECT_FALSE(IOBodrelClose());
  EXPECT_TRUE(BodrelIsOpen);
  EXPECT_TRUE(BodrelChanged);
  // Gives the section back, which the refused close left as it was.
  IOBodrelBusyLeave();
}

TEST_F(CloseCreateDelete, ANewEmptyBodrel) {
  TBodrel work;
  ASSERT_TRUE(IOBodrelCreateEmptyBodrel(bodrel, work));
  // The exact bytes of a new file: the header is the magic alone, each of the seven sections ends
  // with its own EOF, and one more EOF ends the file.
  EXPECT_EQ(ReadFile(bodrel), "DrovelBodrel\r\n" + StrEncodeLine(IOBodrelFieldHeaderLine()) +
                                  "\r\nEOF\r\nBodrel Log\r\nEOF\r\nExtra Winery Details\r\nEOF\r\nRacks\r\nEOF\r\n"
                                  "Rules\r\nEOF\r\nReport Templates\r\nEOF\r\nBackups\r\nEOF\r\nEOF\r\n");
  EXPECT_EQ(ReadFile(BodrelsFolder + "Home.log"), "Bodrel Log\r\n" + LogHeaderLine() + "\r\n");
}

TEST_F(CloseCreateDelete, CreatingTidiesTheNameAndAsksBeforeReplacing) {
  // The doubled extension becomes one, ".com" is dropped and the underscore turns into a space.
  // The second case shows that ".COM" goes as well and that underscores in the folder's name stay.
  EXPECT_EQ(BodrelTidyNewName("/d/Wines_2.com.bxt.bxt"), "/d/Wines 2.bxt");
  EXPECT_EQ(BodrelTidyNewName("/my_dir/a_b.COM.bxt"), "/my_dir/a b.bxt");

  OpenHome();
  ASSERT_TRUE(BodrelCreateBodrel(BodrelsFolder + "Wines_2.com.bxt.bxt"));
  EXPECT_TRUE(test::FileExists(BodrelsFolder + "Wines 2.bxt"));
  EXPECT_TRUE(test::FileExists(BodrelsFolder + "Wines 2.log"));
  // The new bodrel takes the place of the one that was open.
  EXPECT_TRUE(BodrelIsOpen);
  EXPECT_EQ(OpenBodrelFile, BodrelsFolder + "Wines 2.bxt");

  OpenHome();
  const std::string content = ReadFile(BodrelsFolder + "Wines 2.bxt");
  // A text that no save would write, so any write to the file would show.
  WriteFile(BodrelsFolder + "Wines 2.bxt", "keep me");
  Dialogs().Expect("Wines 2.bxt already exists.", mrNo);
  // "Wines_2.bxt" is tidied to "Wines 2.bxt" before the check for an existing file, so the
  // question names the tidied file.
  EXPECT_FALSE(BodrelCreateBodrel(BodrelsFolder + "Wines_2.bxt"));
  EXPECT_EQ(ReadFile(BodrelsFolder + "Wines 2.bxt"), "keep me");
  EXPECT_TRUE(BodrelIsOpen);
}

TEST_F(CloseCreateDelete, DeletingABodrelWithItsCompanions) {
  std::string refused;
  WriteFile(BodrelsFolder + "notes.txt", "text");
  Dialogs().Expect("notes.txt is not a bodrel", mrOk);
  IOBodrelDeleteBodrel(BodrelsFolder + "notes.txt", refused);
  // The path comes back in refused when the file was not deleted; after a successful delete the
  // text is empty, even if it held a path before.
  EXPECT_EQ(refused, BodrelsFolder + "notes.txt");
  EXPECT_TRUE(test::FileExists(BodrelsFolder + "notes.txt"));

  // An empty file goes at once; the open bodrel stays open.
  OpenHome();
  WriteFile(BodrelsFolder + "Empty.bxt", "");
  IOBodrelDeleteBodrel(BodrelsFolder + "Empty.bxt", refused);
  EXPECT_EQ(refused, "");
  EXPECT_FALSE(test::FileExists(BodrelsFolder + "Empty.bxt"));
  EXPECT_TRUE(BodrelIsOpen);

  const std::string other = BodrelsFolder + "Other.bxt";
  WriteFile(other, "DrovelBodrel\r\n");
  WriteFile(BodrelsFolder + "Other.log", "log");
  // The log and the lock file belong to the bodrel and have to go with it.
  WriteFile(BodrelsFolder + IOBodrelLockFileName(other), "me");
  IOBodrelDeleteBodrel(other, refused);
  EXPECT_EQ(refused, "");
  EXPECT_FALSE(test::FileExists(other));
  EXPECT_FALSE(test::FileExists(BodrelsFolder + "Other.log"));
  EXPECT_FALSE(test::FileExists(BodrelsFolder + IOBodrelLockFileName(other)));
  EXPECT_FALSE(BodrelIsOpen);  // closed first, whichever bodrel it was
}

TEST_F(CloseCreateDelete, DeletingAllWines) {
  OpenHome();
  LogCreateLogfile(bodrel);
  // Adds one entry by hand, so that the later count of 0 shows that the log was emptied.
  WriteFile(BodrelsFolder + "Home.log", ReadFile(BodrelsFolder + "Home.log") + "2021,1,1,R,,A,L,V,0,1\r\n");
  BodrelDeleteAllWines();
  TBodrel work;
  EXPECT_EQ(IOBodrelRecordCount("", work), 0);
  EXPECT_EQ(LogEntries(BodrelsFolder + "Home.log").size(), 0u);
  std::string header;
  TStrList records;
  // Reads the saved file back, since the count above speaks just for the lines in memory. Its
  // field header has to remain.
  StrListLoad(bodrel, {TListIn{&header, &records}}, nullptr, nullptr, false, false, false);
  EXPECT_EQ(records, TStrList{StrEncodeLine(IOBodrelFieldHeaderLine())});
}

TEST_F(CloseCreateDelete, CloseAtExitLeavesNothingOpen) {
  OpenHome();
  // Gives the close at exit something to save, which the check of the file then finds.
  BodrelChanged = true;
  EXPECT_TRUE(IOBodrelCloseAtExit());
  EXPECT_FALSE(BodrelIsOpen);
  EXPECT_NE(ReadFile(bodrel).find("Hill"), std::string::npos);
}

}  // namespace
}  // namespace drovel
