/*
 * Saves bodrels held in memory through the real storage routines and checks the bytes that reach
 * the disk, reading them back section by section. Each test fills the shared program state (the
 * record lines, the changed flag, passwords, slots and folder names), calls a save, save-as or
 * clean-up routine, and then checks both the file and that state. The order matters: a bodrel is
 * opened first, then changed or marked as changed, since a save with nothing changed writes no
 * file. Message boxes are scripted before the call that raises them. The last test reads the rack
 * lines of files that are not open.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "bodrel/BodrelFiles.h"
#include "common/IniFile.h"
#include "common/OnlineSlots.h"
#include "common/RacksSlots.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "StorageFixture.h"

namespace drovel {
namespace {

using test::Dialogs;
using test::ReadFile;
using test::TestRoot;
using test::WriteFile;

// A bodrel file read back section by section.
struct TFileSections {
  // Names and Lists run in parallel: Names[k] is the title line of section k and Lists[k] holds
  // the lines below it. The settings come after the eight lists as one block of text, so they have
  // members of their own.
  std::array<std::string, 8> Names;
  std::array<TStrList, 8> Lists;
  std::string TextName, Text;
};

// Hands the loader pointers into f, so f has to stay in place until StrListLoad returns. The
// loop's 8 must match the array sizes, and sections are taken by position: one more section in the
// file format would shift everything after it.
TFileSections ReadSections(const std::string& file) {
  TFileSections f;
  std::vector<TListIn> sections;
  for (size_t k = 0; k < 8; ++k) sections.push_back(TListIn{&f.Names[k], &f.Lists[k]});
  StrListLoad(file, sections, &f.TextName, &f.Text, false, false, false);
  return f;
}

class Save : public test::StorageTest {
 protected:
  // The base set-up goes first because the paths below are built from BodrelsFolder and
  // ConfigFolder. bodrel is only a name at this point: no file exists there until a save writes
  // one, and several tests rely on that. The settings file gets a real entry so that the Config
  // section has something to carry.
  void SetUp() override {
    StorageTest::SetUp();
    bodrel = BodrelsFolder + "Home.bxt";
    IniFileName = ConfigFolder + "Drovel.ini";
    WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
  }
  // Record 1 holds 2 bottles and record 2 holds 1. Opening leaves BodrelChanged false, so a test
  // that wants a file has to set it or write a record.
  void OpenTwo() {
    OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10), Wine("Dale", "Gold", "Merlot", 1, 5)});
  }
  std::string bodrel;
};

TEST_F(Save, WritesEverySectionInItsPlace) {
  OpenTwo();
  WineryDetailsLines = {"AUS Hill,Family estate"};
  RuleLines = {"rule one"};
  ReportTemplateLines = {"report one"};
  BackupList = {"/backups/Backup 01 Mar 2021 of Home.csv"};
  HeaderOptionsText = "opts";
  // Assigning the lists above marks nothing as changed; without this line the save would succeed
  // and write no file.
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(true));
  EXPECT_FALSE(BodrelChanged);

  const TFileSections f = ReadSections(bodrel);
  const TBodrelHeader header = IOBodrelParseHeaderLine(f.Names[0]);
  EXPECT_EQ(header.Magic, "DrovelBodrel");
  EXPECT_EQ(header.FormatYear, "2019");
  EXPECT_EQ(header.Build, 201907220);
  EXPECT_EQ(header.Options, "opts");
  // Three lines are the field names plus two records, so record n sits at index n. CSV items count
  // from 0, with the record number in item 0 and the winery in item 3.
  ASSERT_EQ(f.Lists[0].size(), 3u);
  EXPECT_EQ(f.Lists[0][0], StrEncodeLine(IOBodrelFieldHeaderLine()));
  EXPECT_EQ(StrCsvGetItem(3, f.Lists[0][1]), "Hill");
  EXPECT_EQ(f.Names[1], "Bodrel Log");
  // The log section holds only this fixed line; the entries themselves go to a separate .log file
  // beside the bodrel.
  EXPECT_EQ(f.Lists[1], TStrList{"See Logfile"});
  EXPECT_EQ(f.Names[2], "Extra Winery Details");
  EXPECT_EQ(f.Lists[2], WineryDetailsLines);
  EXPECT_EQ(f.Names[3], "Racks");
  EXPECT_EQ(f.Lists[3], RackLines);
  EXPECT_EQ(f.Names[4] + "|" + f.Lists[4][0], "Rules|rule one");
  EXPECT_EQ(f.Names[5] + "|" + f.Lists[5][0], "Report Templates|report one");
  EXPECT_EQ(f.Names[6], "Backups");
  EXPECT_EQ(f.Lists[6], BackupList);
  EXPECT_EQ(f.Names[7], "Config");
  EXPECT_EQ(IOBodrelReadConfigText(bodrel), IniSettingsTextWithoutPasswords());
  EXPECT_NE(IOBodrelReadConfigText(bodrel).find("Page=1"), std::string::npos);
}

// A save that meets an exception says it failed and keeps the changes to
// be saved; the file stays as it was.
TEST_F(Save, AnExceptionLeavesTheChangesUnsavedAndSaysSo) {
  OpenTwo();
  BodrelChanged = true;
  // A first, good save supplies the bytes that must survive the failed one below.
  ASSERT_TRUE(IOBodrelSave(true));
  const std::string before = test::ReadFile(bodrel);
  // The rack list is rebuilt during a save, so throwing here breaks the save partway through.
  RacksSlots.RackGenerateRacklist = [](const std::string&) -> TStrList { throw std::runtime_error("rack rebuild failed"); };
  BodrelChanged = true;
  test::Dialogs().Expect("Exception occurred when attempting to save to " + bodrel, mrOk);
  EXPECT_FALSE(IOBodrelSave(true));
  EXPECT_TRUE(BodrelChanged);
  EXPECT_EQ(test::ReadFile(bodrel), before);
  // The slot is global state, so the throwing function is taken out again before anything else
  // saves.
  RacksSlots.RackGenerateRacklist = nullptr;
}

TEST_F(Save, AnUnchangedBodrelIsNotWritten) {
  OpenTwo();
  // True means that nothing is left unsaved, not that a file was written.
  EXPECT_TRUE(IOBodrelSave(true));
  EXPECT_FALSE(test::FileExists(bodrel));
}

TEST_F(Save, BarcodesAreStoredBetweenApostrophes) {
  // Three kinds of barcode: digits with a leading zero, text with an apostrophe of its own, and
  // two numbers joined by a comma.
  TBodrel zero = Wine("Hill", "Reserve", "Shiraz", 2, 10), quoted = Wine("Dale", "Gold", "Merlot", 1, 5),
          two = Wine("Rock", "Top", "Pinot", 1, 5);
  zero.Data.Barcode = "0123";
  quoted.Data.Barcode = "o'clock";
  two.Data.Barcode = "111,222";
  OpenState(bodrel, {zero, quoted, two});
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(false));
  const TFileSections f = ReadSections(bodrel);
  // Item 15 is the barcode. 0123 gains apostrophes, o'clock already contains one and is stored
  // unchanged, and 111,222 is wrapped as a whole and still reads back as a single item.
  EXPECT_EQ(StrCsvGetItem(15, f.Lists[0][1]), "'0123'");
  EXPECT_EQ(StrCsvGetItem(15, f.Lists[0][2]), "o'clock");
  EXPECT_EQ(StrCsvGetItem(15, f.Lists[0][3]), "'111,222'");
  // Apart from the barcode the line is the one held in memory.
  EXPECT_EQ(StrCsvSetItem("", 15, StrDecodeLine(f.Lists[0][1])), StrCsvSetItem("", 15, StrDecodeLine(BodrelLines[1])));
  // The lines in memory keep their barcodes as they are.
  EXPECT_EQ(StrCsvGetItem(15, BodrelLines[1]), "0123");
}

TEST_F(Save, AWebBodrelKeepsNoPasswords) {
  const std::string web = BodrelsFolder + "www.cellar.bxt";
  OpenState(web, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  // The Bodrel... variables hold the hash and EnteredReadOnlyPassword the text as typed.
  BodrelReadOnlyPassword = IniPasswordHash("secret");
  EnteredReadOnlyPassword = "secret";
  BodrelAccessPassword = IniPasswordHash("open");
  BodrelChanged = true;
  // Each of the two passwords brings its own message. Neither message stops the save, which goes
  // on with both passwords emptied.
  Dialogs().Expect("Read-Only password protection is not available for web bodrels", mrOk);
  Dialogs().Expect("Bodrel Access password protection is not available for web bodrels", mrOk);
  ASSERT_TRUE(IOBodrelSave(true));
  EXPECT_EQ(BodrelReadOnlyPassword, "");
  EXPECT_EQ(BodrelAccessPassword, "");
  // The file has to agree with memory: its header carries the joined form of two empty passwords.
  EXPECT_EQ(IOBodrelParseHeaderLine(ReadSections(web).Names[0]).Passwords, IniPasswordsJoin("", ""));
}

TEST_F(Save, AFolderNamedLikeAWebAddressMakesNoWebBodrel) {
  const std::string file = TestRoot() + "/www.example.org/Home.bxt";
  UtilForceFolder(FileNameFolder(file));
  OpenState(file, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  const std::string hash = IniPasswordHash("secret");
  BodrelReadOnlyPassword = hash;
  EnteredReadOnlyPassword = "secret";
  WebUserName = "me";
  std::vector<std::string> uploads;
  // Stands in for the upload queue and notes the file names in the order they arrive.
  OnlineSlots.WebQueueUpload = [&](const std::string& f, const std::string&, bool) { uploads.push_back(f); };
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(true));
  EXPECT_EQ(BodrelReadOnlyPassword, hash);
  EXPECT_TRUE(uploads.empty());

  // A web bodrel, with a bracketed prefix too, is queued with its log.
  for (const std::string& name : {std::string("www.cellar.bxt"), std::string("[2] www.cellar.bxt")}) {
    uploads.clear();
    // A password left over from the first half would bring up the web bodrel message, which is not
    // expected here.
    BodrelReadOnlyPassword.clear();
    OpenState(BodrelsFolder + name, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
    BodrelChanged = true;
    ASSERT_TRUE(IOBodrelSave(true));
    EXPECT_TRUE(IOBodrelIsWebBodrelName(BodrelsFolder + name));
    if (name[0] == 'w') {
      // The bodrel is queued before its log, whose name is the same with .bxt replaced by .log.
      EXPECT_EQ(uploads, (std::vector<std::string>{BodrelsFolder + name, BodrelsFolder + "www.cellar.log"}));
    }
  }
}

TEST_F(Save, TheSettingsTravelWithoutPasswordsAndComeBackAsTheyWere) {
  // Values that are easily damaged on the way: two password entries, a plus sign, doubled
  // backslashes, a backslash followed by n, a key starting with a question mark, and bytes outside
  // ASCII.
  const std::string settings =
      "[Program]\r\nPassword=PBKDF2-SHA256:1:ab:cd\r\nReport Footer Text=a+b \\\\ c\\n?x\r\n"
      "?Odd Key=1\r\nWeb Bodrel Account Password=xyz\r\nCustom=\xE9t\xE9\r\n\r\n[Bodrel]\r\nSequence=9\r\nLater=1\r\n";
  WriteFile(IniFileName, settings);
  std::string expected = IniSettingsTextWithoutPasswords();
  // Cuts everything from Sequence= to the end, so neither that entry nor what follows it is
  // expected back. If the text were missing, erase would throw, so the cut cannot pass unnoticed.
  expected.erase(expected.find("Sequence="));
  EXPECT_EQ(expected.find("PBKDF2"), std::string::npos);
  EXPECT_EQ(expected.find("xyz"), std::string::npos);
  EXPECT_NE(expected.find("a+b \\\\ c\\n?x"), std::string::npos);
  OpenTwo();
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(true));
  EXPECT_EQ(IOBodrelReadConfigText(bodrel), expected);
  // Written and read again: the same bytes once more.
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(true));
  EXPECT_EQ(IOBodrelReadConfigText(bodrel), expected);
}

TEST_F(Save, AFailedWriteIsNotASave) {
  OpenTwo();
  // The file's name is taken by a folder that cannot be replaced.
  WriteFile(bodrel + "/blocker", "x");
  // Writing the blocker file made Home.bxt a folder with something in it, so the save below cannot
  // put its file there.
  BodrelChanged = true;
  Dialogs().Expect("Unable to save " + bodrel, mrOk);
  EXPECT_FALSE(IOBodrelSave(true));
  EXPECT_TRUE(BodrelChanged);
  std::filesystem::remove_all(bodrel);
  // BodrelChanged is not set again: the failed save left it true, and that alone makes this retry
  // write the file.
  EXPECT_TRUE(IOBodrelSave(true));
  EXPECT_FALSE(BodrelChanged);
  EXPECT_EQ(ReadSections(bodrel).Lists[0].size(), 3u);
}

TEST_F(Save, ABusySaveWaitsForTheNextOne) {
  OpenTwo();
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelBusyEnter());
  // The result is not checked. What counts is that the change stays marked and no file appears.
  IOBodrelSave(true);
  EXPECT_TRUE(BodrelChanged);
  EXPECT_FALSE(test::FileExists(bodrel));
  // The busy state has to be left before the next save can write.
  IOBodrelBusyLeave();
  EXPECT_TRUE(IOBodrelSave(true));
  EXPECT_TRUE(test::FileExists(bodrel));
}

// BodrelChanged is not set here: the record write alone must be enough to make the save write.
// Record 2 goes from 1 bottle to 7, and item 13 of its line is the quantity.
TEST_F(Save, ARecordWriteStillPendingIsSaved) {
  OpenTwo();
  TBodrel r;
  IOBodrelReadRecord("", r, 2);
  r.Data.Qty = 7;
  IOBodrelWriteRecord("", r, 2, false);
  ASSERT_TRUE(IOBodrelSave(false));
  EXPECT_EQ(StrCsvGetItem(13, ReadSections(bodrel).Lists[0][2]), "7");
}

TEST_F(Save, LoggedEntriesReachTheLogFileWithTheSave) {
  OpenTwo();
  TBodrel r;
  IOBodrelReadRecord("", r, 1);
  TBodrel after = r;
  after.Data.Qty = 1;
  // The log pairs a record's state before and after a change, so the two notes come in this order,
  // and LogWritePending follows once both are known. One bottle fewer, from 2 to 1, gives one
  // entry.
  LogNoteBefore(r);
  LogNoteAfter(bodrel, after, "15 Mar 2021");
  LogWritePending();
  IOBodrelWriteRecord("", after, 1, false);
  ASSERT_TRUE(IOBodrelSave(true));
  EXPECT_EQ(LogEntries(BodrelsFolder + "Home.log").size(), 1u);
}

TEST_F(Save, SaveAsToTheSameFileUnderAnotherSpellingIsRefused) {
  OpenTwo();
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(true));
  LogCreateLogfile(bodrel);
  const std::string content = ReadFile(bodrel), log = ReadFile(BodrelsFolder + "Home.log");
  // Makes a second path to the same folder, so link/Home.bxt is the open file although the two
  // names share no folder text.
  std::filesystem::create_symlink(BodrelsFolder, TestRoot() + "/link");
  for (const std::string& other : {BodrelsFolder + "./Home.bxt", BodrelsFolder + "sub/../Home.bxt",
                                   TestRoot() + "/link/Home.bxt", BodrelsFolder + "Home.BXT"}) {
    Dialogs().Expect("Sorry - You cannot overwrite the current bodrel", mrOk);
    EXPECT_FALSE(IOBodrelSaveAs(other)) << other;
  }
  // Refusing is not enough: neither the bodrel nor its log may have been touched on the way to the
  // message.
  EXPECT_EQ(ReadFile(bodrel), content);
  EXPECT_EQ(ReadFile(BodrelsFolder + "Home.log"), log);
}

TEST_F(Save, SaveAsWritesTheBodrelAndItsLogUnderTheNewName) {
  OpenTwo();
  LogCreateLogfile(bodrel);
  const std::string log = ReadFile(BodrelsFolder + "Home.log");
  const std::string copy = TestRoot() + "/elsewhere/Copy.bxt";
  UtilForceFolder(FileNameFolder(copy));
  ASSERT_TRUE(IOBodrelSaveAs(copy));
  EXPECT_EQ(ReadSections(copy).Lists[0].size(), 3u);
  EXPECT_EQ(ReadFile(TestRoot() + "/elsewhere/Copy.log"), log);
  // Save-as moves the program to the new place. BodrelsFolder now names the elsewhere folder, so
  // the Other.bxt below lies there and not in the first folder.
  EXPECT_EQ(BodrelsFolder, TestRoot() + "/elsewhere/");
  EXPECT_EQ(LogLoadedFileName, TestRoot() + "/elsewhere/Copy.log");

  // An existing file is replaced only when the user agrees.
  WriteFile(BodrelsFolder + "Other.bxt", "old");
  Dialogs().Expect("Other.bxt already exists.", mrNo);
  EXPECT_FALSE(IOBodrelSaveAs(BodrelsFolder + "Other.bxt"));
  EXPECT_EQ(ReadFile(BodrelsFolder + "Other.bxt"), "old");
}

TEST_F(Save, RecordsWithoutBottlesAreRemovedOnlyOnRequestAndTheRestSortedByStock) {
  // Lists the wineries in record order, read through the record routines, and checks on the way
  // that item 0 of each line equals its position. Removing and sorting must therefore renumber the
  // records.
  auto wineries = [] {
    std::vector<std::string> names;
    TBodrel work;
    for (int n = 1; n <= IOBodrelRecordCount("", work); ++n) {
      TBodrel r;
      IOBodrelReadRecord("", r, n);
      names.push_back(r.Wine.Names.Winery);
      EXPECT_EQ(StrCsvGetItem(0, BodrelLines[size_t(n)]), std::to_string(n));
    }
    return names;
  };
  OpenState(bodrel, {Wine("A", "L", "V", 0, 1), Wine("B", "L", "V", 1, 1), Wine("C", "L", "V", 0, 1),
                     Wine("D", "L", "V", 3, 1)});
  IOBodrelRemoveZeroStock();
  EXPECT_EQ(wineries(), (std::vector<std::string>{"A", "B", "C", "D"}));
  // While this flag is true the call above leaves all four records alone. Once it is false, A and
  // C with 0 bottles go, and D with 3 comes before B with 1.
  RemoveZeroStockBlocked = false;
  IOBodrelRemoveZeroStock();
  EXPECT_EQ(wineries(), (std::vector<std::string>{"D", "B"}));
  EXPECT_TRUE(BodrelChanged);
  // The full backup made first still holds all four.
  EXPECT_EQ(ReadSections(IOBodrelBackupFileName("", "Backup", " of ")).Lists[0].size(), 5u);

  // Records that all hold bottles are only sorted.
  OpenState(bodrel, {Wine("E", "L", "V", 1, 1), Wine("F", "L", "V", 4, 1), Wine("G", "L", "V", 2, 1)});
  IOBodrelRemoveZeroStock();
  // Put back because the flag is shared with other tests.
  RemoveZeroStockBlocked = true;
  EXPECT_EQ(wineries(), (std::vector<std::string>{"F", "G", "E"}));
}

TEST_F(Save, RacksOfAFileOnDisk) {
  WriteFile(BodrelsFolder + "Other.bxt",
            "DrovelBodrel\r\nheader\r\nEOF\r\nBodrel Log\r\nEOF\r\nRacks\r\nA,\"oo,oo\",Y,N,1\r\nB,o,N,N,1\r\nEOF\r\n");
  // The section is found by its title, since Racks comes third here but fourth in a saved bodrel.
  // Each rack line becomes one quoted CSV item with its inner quotes doubled, so "oo,oo" turns
  // into ""oo,oo"". A missing file and a file without the section both give an empty string.
  EXPECT_EQ(IOBodrelReadFileRacks(BodrelsFolder + "Other.bxt"), "\"A,\"\"oo,oo\"\",Y,N,1\",\"B,o,N,N,1\"");
  EXPECT_EQ(IOBodrelReadFileRacks(BodrelsFolder + "Missing.bxt"), "");
  WriteFile(BodrelsFolder + "NoRacks.bxt", "DrovelBodrel\r\nEOF\r\n");
  EXPECT_EQ(IOBodrelReadFileRacks(BodrelsFolder + "NoRacks.bxt"), "");
}

}  // namespace
}  // namespace drovel
