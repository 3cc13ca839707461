/*
 * Exercises the shopping list, which the code calls the clipboard: a second set of record lines
 * kept beside the open bodrel and stored in a file of its own. Wines are added, merged, viewed,
 * cleared, saved and loaded again, and the tests compare the lines in memory with the file on
 * disk. ClipboardMode is the shared switch that turns the record routines from the bodrel to the
 * list, so the tests keep checking that it is left as it was found. Outside a view a change is
 * written at once; between IOBodrelClipboardBegin and IOBodrelClipboardEnd it waits until the view
 * ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "bodrel/TransactionLog.h"
#include "common/Init.h"
#include "common/SettingsProgram.h"
#include "StorageFixture.h"

namespace drovel {
namespace {

using test::Dialogs;

class ShoppingList : public test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    bodrel = BodrelsFolder + "Home.bxt";
    listFile = BodrelsFolder + ClipboardFileName;
  }
  // Record n of the shopping list, read as the record routines read it
  // while the list is viewed.
  static TBodrel ListRecord(int n) {
    // The old value is put back rather than false, so the helper can also be used while a test has
    // the list in view.
    const bool was = ClipboardMode;
    ClipboardMode = true;
    TBodrel r;
    IOBodrelReadRecord(std::string(), r, n);
    ClipboardMode = was;
    return r;
  }
  static int ListCount() { return ClipboardLines.empty() ? 0 : int(ClipboardLines.size()) - 1; }
  // Stops at the first carriage return or line feed; a file without either comes back whole.
  static std::string FirstLine(const std::string& file) {
    const std::string text = test::ReadFile(file);
    return text.substr(0, text.find_first_of("\r\n"));
  }
  std::string bodrel, listFile;
};

// The first two adds agree in everything but the quantity, so 3 and 2 bottles become one record of
// 5. The merged wine keeps its place as record 1 and the other wine follows as record 2.
TEST_F(ShoppingList, TheSameWineTwiceIsOneRecordWithTheBottlesOfBoth) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 3, 20), Wine("Dale", "Gold", "Merlot", 2, 15)});
  EXPECT_TRUE(IOBodrelAddToClipboard(Wine("Hill", "Reserve", "Shiraz", 3, 20)));
  EXPECT_TRUE(IOBodrelAddToClipboard(Wine("Hill", "Reserve", "Shiraz", 2, 20)));
  EXPECT_TRUE(IOBodrelAddToClipboard(Wine("Dale", "Gold", "Merlot", 1, 15)));

  EXPECT_FALSE(ClipboardMode);
  ASSERT_EQ(ListCount(), 2);
  EXPECT_EQ(ClipboardLines[0], StrEncodeLine(IOBodrelFieldHeaderLine()));
  const TBodrel merged = ListRecord(1);
  EXPECT_EQ(merged.Wine.Names.Winery, "Hill");
  EXPECT_EQ(merged.Data.Qty, 5);
  // The list keeps no tags, rack places or history of the bodrel's bottles.
  EXPECT_EQ(merged.Data.Tags.find_first_not_of(','), std::string::npos) << merged.Data.Tags;
  EXPECT_EQ(merged.Data.RackNames.find_first_not_of(','), std::string::npos) << merged.Data.RackNames;
  EXPECT_EQ(ListRecord(2).Wine.Names.Winery, "Dale");

  // Written at once, as a bodrel file whose header line is the bare magic.
  ASSERT_TRUE(test::FileExists(listFile));
  EXPECT_EQ(FirstLine(listFile), "DrovelBodrel");
  EXPECT_FALSE(ClipboardChanged);
  // The open bodrel is not touched.
  EXPECT_FALSE(BodrelChanged);
  // The field names and the two records, as opened.
  EXPECT_EQ(BodrelLines.size(), 3u);
}

// The second add changes a record already on the list, which in a bodrel would be a matter for the
// log. Here nothing may be left pending, no log file may appear for the list, and the loaded log
// must not switch to the list's name.
TEST_F(ShoppingList, MergingKeepsTheTransactionLogOfTheOpenBodrel) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 3, 20)});
  IOBodrelAddToClipboard(Wine("Hill", "Reserve", "Shiraz", 3, 20));
  IOBodrelAddToClipboard(Wine("Hill", "Reserve", "Shiraz", 3, 20));
  EXPECT_FALSE(LogHasPending());
  LogWritePending();
  EXPECT_FALSE(test::FileExists(LogLogfileName(listFile)));
  EXPECT_NE(LogLoadedFileName, LogLogfileName(listFile));
}

TEST_F(ShoppingList, NamesOutsideAsciiComeBackAsAdded) {
  OpenState(bodrel, {});
  // Names as records hold them: in the stored line form.
  const std::string winery = StrEncodeLine("Ch\xE2teau \xC9t\xE9"),
                    label = StrEncodeLine("A+B \\ \"Cuv\xE9" "e\", 1er"), variety = StrEncodeLine("Gr\xFCner");
  ASSERT_TRUE(IOBodrelAddToClipboard(Wine(winery, label, variety, 1, 10)));
  // Adding the same names again shows that they still match after being stored: one record with 2
  // bottles, not two records whose names differ in their encoding.
  ASSERT_TRUE(IOBodrelAddToClipboard(Wine(winery, label, variety, 1, 10)));
  ASSERT_EQ(ListCount(), 1);
  const TBodrel back = ListRecord(1);
  EXPECT_EQ(back.Wine.Names.Winery, winery);
  EXPECT_EQ(back.Wine.Names.Label, label);
  EXPECT_EQ(back.Wine.Names.Variety, variety);
  EXPECT_EQ(back.Data.Qty, 2);
}

// A refused wine leaves no trace: no record, no file and no change of mode.
TEST_F(ShoppingList, AWineWithoutANameIsNotAdded) {
  OpenState(bodrel, {});
  EXPECT_FALSE(IOBodrelAddToClipboard(BlankBodrel));
  EXPECT_EQ(ListCount(), 0);
  EXPECT_FALSE(test::FileExists(listFile));
  EXPECT_FALSE(ClipboardMode);
}

TEST_F(ShoppingList, ClearingDeletesTheFileAndKeepsTheFieldNameLine) {
  struct Case {
    const char* name;
    bool bodrelOpen;
  };
  for (const Case& c : {Case{"with a bodrel open", true}, Case{"with no bodrel open", false}}) {
    SCOPED_TRACE(c.name);
    if (c.bodrelOpen) {
      OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 3, 20)});
    } else {
      // Closes the bodrel by hand. The list has to work without one, so the field name line cannot
      // come from BodrelLines.
      BodrelLines.clear();
      BodrelIsOpen = false;
      OpenBodrelFile.clear();
    }
    IOBodrelAddToClipboard(Wine("Hill", "Reserve", "Shiraz", 3, 20));
    ASSERT_TRUE(test::FileExists(listFile));
    IOBodrelClipboardClear();
    EXPECT_FALSE(test::FileExists(listFile));
    EXPECT_FALSE(ClipboardMode);
    EXPECT_EQ(ClipboardLines, TStrList{StrEncodeLine(IOBodrelFieldHeaderLine())});
    // A wine added after the clear is record 1 again.
    IOBodrelAddToClipboard(Wine("Dale", "Gold", "Merlot", 1, 15));
    EXPECT_EQ(ListCount(), 1);
    EXPECT_EQ(ListRecord(1).Wine.Names.Winery, "Dale");
    // Leaves no wine and no file behind for the next case.
    IOBodrelClipboardClear();
  }
}

TEST_F(ShoppingList, EndingWithoutAChangeWritesNothing) {
  OpenState(bodrel, {});
  IOBodrelAddToClipboard(Wine("Hill", "Reserve", "Shiraz", 3, 20));
  // Replaces the file with a marker text, so that any write, even of identical records, would
  // show.
  test::WriteFile(listFile, "as written before\r\n");
  IOBodrelClipboardBegin();
  // Reading a record is not a change, so neither ending the view nor the explicit save may write.
  TBodrel r = ListRecord(1);
  IOBodrelClipboardEnd();
  IOBodrelClipboardSave();
  EXPECT_EQ(test::ReadFile(listFile), "as written before\r\n");

  // A change made while the list is viewed is written when the view ends.
  IOBodrelClipboardBegin();
  r.Data.Qty = 9;
  // Goes to the list and not to the bodrel because the view is on. Only memory changes at this
  // point, which is why the marker text is still on disk below.
  IOBodrelWriteRecord(std::string(), r, 1, false);
  EXPECT_EQ(test::ReadFile(listFile), "as written before\r\n");
  IOBodrelClipboardEnd();
  EXPECT_EQ(FirstLine(listFile), "DrovelBodrel");
  EXPECT_EQ(ListRecord(1).Data.Qty, 9);
  EXPECT_FALSE(ClipboardMode);
}

TEST_F(ShoppingList, AddingAndClearingWhileViewedKeepTheView) {
  OpenState(bodrel, {});
  IOBodrelAddToClipboard(Wine("Hill", "Reserve", "Shiraz", 3, 20));
  IOBodrelClipboardBegin();
  IOBodrelAddToClipboard(Wine("Dale", "Gold", "Merlot", 1, 15));
  EXPECT_TRUE(ClipboardMode);
  TBodrel work;
  // With an empty name the count follows ClipboardMode. The open bodrel has no records, so 2 can
  // only come from the list.
  EXPECT_EQ(IOBodrelRecordCount(std::string(), work), 2);

  IOBodrelClipboardClear();
  EXPECT_TRUE(ClipboardMode);
  EXPECT_EQ(IOBodrelRecordCount(std::string(), work), 0);
  // The old file goes when the view ends.
  EXPECT_TRUE(test::FileExists(listFile));
  // The list is empty by now, so ending the view deletes the file instead of writing an empty one.
  IOBodrelClipboardEnd();
  EXPECT_FALSE(test::FileExists(listFile));
}

TEST_F(ShoppingList, WinesOfASealedBodrelAreNeverWrittenInClear) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 3, 20)});
  // Any access password on the open bodrel is enough here; its text is not checked by this test.
  BodrelAccessPassword = "salt:hash";
  IOBodrelAddToClipboard(Wine("Hill", "Reserve", "Shiraz", 3, 20));
  EXPECT_EQ(ListCount(), 1);
  EXPECT_FALSE(test::FileExists(listFile));
  // Still not once another bodrel is open: the wine is still on the list.
  BodrelAccessPassword.clear();
  // The password is gone, but the list remembers that it holds a wine from a sealed bodrel. That
  // holds back the whole file, including this wine, which came from an open one.
  IOBodrelAddToClipboard(Wine("Dale", "Gold", "Merlot", 1, 15));
  IOBodrelClipboardSave();
  EXPECT_FALSE(test::FileExists(listFile));
  // A cleared list may be written again.
  IOBodrelClipboardClear();
  IOBodrelAddToClipboard(Wine("Dale", "Gold", "Merlot", 1, 15));
  EXPECT_TRUE(test::FileExists(listFile));
}

TEST_F(ShoppingList, AFailedWriteSaysSoAndKeepsTheChange) {
  OpenState(bodrel, {});
  // A folder where the file should be: it cannot be replaced.
  QDir().mkpath(QString::fromUtf8(listFile.c_str()));
  Dialogs().Expect("Unable to save the Wine Clipboard", mrOk);
  IOBodrelAddToClipboard(Wine("Hill", "Reserve", "Shiraz", 3, 20));
  // The change stays marked as unsaved and the wine stays on the list, so a failed write loses
  // nothing.
  EXPECT_TRUE(ClipboardChanged);
  EXPECT_FALSE(ClipboardMode);
  EXPECT_EQ(ListCount(), 1);
}

TEST_F(ShoppingList, ARestartBringsTheListBackAsItWasLeft) {
  OpenState(bodrel, {});
  const std::string winery = StrEncodeLine("Ch\xE2teau \xC9t\xE9");
  // The literal is split after \xE9 because a hex escape takes every hex digit that follows, and
  // the e would otherwise become part of it.
  const std::string label = StrEncodeLine("A+B \\ \"Cuv\xE9" "e\", 1er");
  ASSERT_TRUE(IOBodrelAddToClipboard(Wine(winery, label, "Shiraz", 3, 20)));
  ASSERT_TRUE(IOBodrelAddToClipboard(Wine("Dale", "Gold", "Merlot", 2, 15)));
  // The program's close saves it; the next run starts with nothing in memory.
  IOBodrelClipboardSave();
  const TStrList left = ClipboardLines;
  const std::string bytes = test::ReadFile(listFile);
  // From here to IniFinalize a restart is played through: memory is emptied, the slots are
  // installed and the start-up runs. The list must come back by that route, since the test never
  // calls the load itself.
  ClipboardLines.clear();
  BodrelInstallSlots();
  // Turns a start-up that believes the program is already running into a test failure.
  IniShowAlreadyRunning = [](const std::string&) { ADD_FAILURE() << "not a second instance"; };
  ASSERT_TRUE(IniStartup());
  IniFinalize();
  ASSERT_EQ(BodrelsFolder + ClipboardFileName, listFile) << "the start-up's Bodrels folder";

  // Line for line as left (the file gives the stored form's entities back).
  ASSERT_EQ(ClipboardLines.size(), left.size());
  // Both sides are decoded first, because the stored and the loaded line may spell the same
  // character differently.
  for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(StrDecodeLine(ClipboardLines[i]), StrDecodeLine(left[i])) << i;
  EXPECT_EQ(ListRecord(1).Wine.Names.Winery, winery);
  EXPECT_EQ(ListRecord(1).Wine.Names.Label, label);
  EXPECT_EQ(ListRecord(1).Data.Qty, 3);
  EXPECT_EQ(ListRecord(2).Wine.Names.Winery, "Dale");
  EXPECT_FALSE(ClipboardChanged);
  EXPECT_FALSE(ClipboardMode);
  EXPECT_EQ(test::ReadFile(listFile), bytes);
  EXPECT_TRUE(Dialogs().Shown.empty());

  // Viewed and left unchanged, it stays; an add joins the wine already there.
  IOBodrelClipboardBegin();
  IOBodrelClipboardEnd();
  EXPECT_EQ(test::ReadFile(listFile), bytes);
  ASSERT_TRUE(IOBodrelAddToClipboard(Wine("Dale", "Gold", "Merlot", 1, 15)));
  EXPECT_EQ(ListCount(), 2);
  // The 2 bottles from before the restart and the 1 just added, so merging also works on loaded
  // records.
  EXPECT_EQ(ListRecord(2).Data.Qty, 3);
}

TEST_F(ShoppingList, AListFileThatCannotBeReadIsKeptAndTheListStartsEmpty) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The first file lacks the magic on its first line. The second has it but breaks off inside a
  // record, with no EOF line to close the section.
  const Case cases[] = {
      {"not a bodrel", "Winery,Label\r\nHill,Reserve\r\nEOF\r\n"},
      {"cut inside its records", "DrovelBodrel\r\nRecord ID,Vintage\r\n1,2015"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClipboardLines.clear();
    test::WriteFile(listFile, c.bytes);
    Dialogs().Expect("Your shopping list " + listFile + " could not be read", mrOk);
    IOBodrelClipboardLoad();
    EXPECT_TRUE(ClipboardLines.empty());
    // The bytes are kept unchanged under a new name, so the user's list is not lost when the next
    // save writes a fresh file.
    EXPECT_EQ(test::ReadFile(listFile + ".damaged"), c.bytes);
    QFile::remove(QString::fromStdString(listFile + ".damaged"));
  }
  // An empty script means that each expected message was really shown.
  EXPECT_TRUE(Dialogs().Script.empty());

  // No file, or an empty one: an empty list, and nothing said.
  test::WriteFile(listFile, "");
  IOBodrelClipboardLoad();
  EXPECT_TRUE(ClipboardLines.empty());
  QFile::remove(QString::fromStdString(listFile));
  IOBodrelClipboardLoad();
  EXPECT_TRUE(ClipboardLines.empty());
  // One message for each damaged file and none for the empty or the missing one.
  EXPECT_EQ(Dialogs().Shown.size(), std::size(cases));
}

}  // namespace
}  // namespace drovel
