// Restoring the open bodrel from a backup and importing into it: the line
// count, the parts a backup offers, the merge into the open bodrel, and a
// restored configuration.
#include <gtest/gtest.h>

#include "bodrel/BodrelSave.h"
#include "bodrel/Restore.h"
#include "common/SettingsBodrel.h"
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

// A backup with racks, the field-name line and no rules.
const std::string RacksNoRules =
    "DrovelBodrel,,,C\r\nRecord ID,Ref Yr,Vintage,Winery\r\n,2021,2015,Hill Estate\r\nEOF\r\n"
    "Bodrel Log\r\nEOF\r\nRacks\r\nMain,\"ooo\",Y,N,1\r\nEOF\r\n";

class RestoreFiles : public test::StorageTest {
 protected:
  // Leaves two wines both in memory and on disk. OpenState comes before the save, and
  // BodrelChanged is set by hand so that the save has a change to write.
  void SetUp() override {
    StorageTest::SetUp();
    bodrel = BodrelsFolder + "Home.bxt";
    IniFileName = ConfigFolder + "Drovel.ini";
    WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
    OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10), Wine("Cliff", "Old Vines", "Merlot", 3, 20)});
    BodrelChanged = true;
    ASSERT_TRUE(IOBodrelSave(false));
  }
  // Gives back the full path, so that a call can stand directly as the file argument of the
  // function under test.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = TestRoot() + "/files/" + name;
    WriteFile(path, bytes);
    return path;
  }
  // Reads the lines in memory, not the file. Index 0 is the header and is skipped; each line is
  // decoded before its winery is taken from column 3.
  static std::vector<std::string> Wineries() {
    std::vector<std::string> names;
    for (size_t i = 1; i < BodrelLines.size(); ++i) names.push_back(Column(StrDecodeLine(BodrelLines[i]), 3));
    return names;
  }
  std::string bodrel;
};

TEST_F(RestoreFiles, CountsLinesUpToTheFirstEOF) {
  struct Case {
    const char* name;
    std::string bytes;
    int count;
  };
  // A line that merely begins with EOF ends the count too, so "EOFX" leaves 1. The EOF line itself
  // is not counted, and bare line feeds end lines as well.
  const Case cases[] = {
      {"no EOF line", "a\r\nb\r\nc\r\n", 3},
      {"stops at EOF", "a\r\nb\r\nEOF\r\nc\r\n", 2},
      {"a line beginning with EOF", "a\r\nEOFX\r\nc\r\n", 1},
      {"LF ends", "a\nb\n", 2},
      {"empty", "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DoRestoreCountRecords(Write("count.csv", c.bytes)), c.count) << c.name;
  // A missing file counts as an empty one and raises no dialog.
  EXPECT_EQ(DoRestoreCountRecords(TestRoot() + "/missing.csv"), 0);
}

TEST_F(RestoreFiles, TheOptionsOfferWhatTheBackupHolds) {
  // Starts at -1 so that a scan that never sets the count would show.
  int count = -1;
  TRestoreOptions options = DoRestoreScan(Write("b.csv", RacksNoRules), count);
  EXPECT_EQ(count, 2);  // the header line and the record; the field-name line is a part
  // One letter for each part, Y where it is ticked. The fourth stands for the racks, as the dialog
  // test below shows by unticking them.
  EXPECT_EQ(options.Letters(), "YYNYNNNYYNN");
  EXPECT_TRUE(options.Enabled[RestoreRacks]);
  EXPECT_FALSE(options.Enabled[RestoreRules]);
  EXPECT_FALSE(options.Enabled[RestoreConfig]);
  // Renaming is offered, never ticked.
  EXPECT_TRUE(options.Enabled[RestoreRename]);

  // With nothing but a header and one record, the fourth and eighth letters fall to N; the first,
  // second and ninth stay Y.
  options = DoRestoreScan(Write("c.csv", "DrovelBodrel,,,C\r\nx\r\nEOF\r\n"), count);
  EXPECT_EQ(options.Letters(), "YYNNNNNNYNN");
}

TEST_F(RestoreFiles, CompleteConfigurationStandsForTheGlobalParts) {
  int count = 0;
  TRestoreOptions options = DoRestoreScan(
      Write("all.csv", "h\r\nRecord ID\r\nEOF\r\nExtra Winery Details\r\nEOF\r\nRules\r\nEOF\r\nReport Templates\r\n"
                       "EOF\r\nConfig\r\n[Program]\r\nEOF\r\n"),
      count);
  // The backup holds a configuration, but it starts unticked: the tenth letter is N until
  // ConfigClicked sets it.
  EXPECT_EQ(options.Letters(), "YYYNYYNYYNN");
  // Choosing the whole configuration brings these four parts along, so they are ticked and locked
  // and cannot be left out one by one.
  options.ConfigClicked(true);
  for (int p : {RestoreUserFieldnames, RestoreWineryDetails, RestoreRules, RestoreReportTemplates}) {
    EXPECT_FALSE(options.Enabled[size_t(p)]) << p;
    EXPECT_TRUE(options.Ticked[size_t(p)]) << p;
  }
  EXPECT_EQ(options.Letters(), "YYYNYYNYYYN");
  // Unticking it unlocks the four parts again; only their being enabled is checked here, not their
  // ticks.
  options.ConfigClicked(false);
  for (int p : {RestoreUserFieldnames, RestoreWineryDetails, RestoreRules, RestoreReportTemplates}) {
    EXPECT_TRUE(options.Enabled[size_t(p)]) << p;
  }
}

TEST_F(RestoreFiles, TheDialogGivesItsTicksHoweverItCloses) {
  const std::string file = Write("b.csv", RacksNoRules);
  int count = 0;
  std::string letters;
  DoRestoreOptionsDialog(file, count, letters);  // no dialog to show: closed at once
  EXPECT_EQ(letters, "YYNYNNNYYNN");
  // The hook plays the user: it unticks the racks and presses the support button before the dialog
  // closes.
  RestoreOptionsShow = [](TRestoreOptions& options) {
    options.Ticked[RestoreRacks] = false;
    options.SupportClicked = true;
  };
  // Cleared first, so that a true value afterwards can only come from the call.
  RestoreSupportFlag = false;
  DoRestoreOptionsDialog(file, count, letters);
  EXPECT_EQ(letters, "YYNNNNNYYNN");
  EXPECT_TRUE(RestoreSupportFlag);
  // Hook and flag are globals and would reach the following tests if they were left set.
  RestoreOptionsShow = nullptr;
  RestoreSupportFlag = false;
}

TEST_F(RestoreFiles, ARestoreReplacesTheRecordsWithTheBackups) {
  const std::string backup = TestRoot() + "/files/backup.csv";
  UtilForceFolder(TestRoot() + "/files");
  // The backup is taken while Hill and Cliff are open, then another wine is saved over them, so
  // the restore has to replace memory and file alike.
  ASSERT_TRUE(IOBodrelWriteFile(backup, true, std::string()));
  OpenState(bodrel, {Wine("Other", "Wine", "Merlot", 1, 5)});
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(false));
  // Changed after the backup; the fourth letter of the parts below asks for the racks, so the old
  // line must come back.
  RackLines = {"Changed"};

  EXPECT_TRUE(IOBodrelImportFromFile(backup, "RestoreCSV", "YNNYNNNNNNNY", "", DoRestoreCountRecords(backup), true));
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"Hill", "Cliff"}));
  EXPECT_EQ(RackLines, TStrList{"Main,\"ooooo,ooooo\",Y,N,1"});
  // The restore saves by itself and leaves no change waiting, which the two looks at the file
  // confirm.
  EXPECT_FALSE(BodrelChanged);
  EXPECT_NE(ReadFile(bodrel).find("Cliff"), std::string::npos);
  EXPECT_EQ(ReadFile(bodrel).find("Other"), std::string::npos);
}

TEST_F(RestoreFiles, AFailedRestoreLeavesTheBodrelAndSavesNothing) {
  // Both the file and the lines in memory are noted before any attempt, since a failed restore
  // must alter neither.
  const std::string before = ReadFile(bodrel);
  const TStrList lines = BodrelLines;
  struct Case {
    const char* name;
    std::string bytes;
    const char* dialog;
    int answer;
  };
  // In the second case only wine B has no bottles, yet cancelling the question gives up the whole
  // restore: wine A is not taken either.
  const Case cases[] = {
      {"no heading", "", "Incorrect Text File Format", mrOk},
      {"zero stock cancelled", "Winery,Qty\r\nA,1\r\nB,0\r\n", "has zero bottles", mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The answer has to be lined up before the import, which asks while it runs.
    Dialogs().Expect(c.dialog, c.answer);
    EXPECT_FALSE(IOBodrelImportFromFile(Write("bad.csv", c.bytes), "RestoreCSV", "YNNNNNNNNNNY", "", 3, true));
    EXPECT_EQ(BodrelLines, lines);
    EXPECT_EQ(ReadFile(bodrel), before);
    EXPECT_FALSE(BodrelChanged);
  }
  // A missing file is no restore either.
  Dialogs().Expect("Could not find", mrOk);
  EXPECT_FALSE(IOBodrelImportFromFile(TestRoot() + "/none.csv", "RestoreCSV", "YNNNNNNNNNNY", "", 3, true));
  EXPECT_EQ(BodrelLines, lines);
}

TEST_F(RestoreFiles, AnImportAddsToTheWinesThere) {
  // The kind "CSV" adds where "RestoreCSV" replaces: Brook comes after the two wines already there
  // and is saved to the file. The count of 2 covers the heading and one wine, and the heading
  // names only the columns supplied.
  EXPECT_TRUE(IOBodrelImportFromFile(Write("new.csv", "Winery,Label,Qty\r\nBrook,Young,4\r\n"), "CSV",
                                     "YYYYNNNNYNNY", "", 2));
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"Hill", "Cliff", "Brook"}));
  EXPECT_NE(ReadFile(bodrel).find("Brook"), std::string::npos);
}

class RestoreConfig : public RestoreFiles {
 protected:
  // The configuration lines of a backup. The folder is a parameter because the outcome depends on
  // whether it exists here. One password has a foreign value and one is empty, so that either
  // would show if it overwrote the present one.
  TStrList Section(const std::string& backupFolder) const {
    return {"[Program]", "KVL Password=stolen", "KVL Account Email=them@example.com", "Record Deletion Password=",
            "Web Bodrel Account Email=web@example.com", "[Bodrel]", "Backup Directory=" + backupFolder};
  }
};

TEST_F(RestoreConfig, PasswordsKeepTheirValuesAndTheRestComesFromTheBackup) {
  KVLPassword = "secret";
  // The deletion password is kept as a hash, so it is checked through IniPasswordMatches and not
  // by comparing text.
  RecordDeletionPassword = IniPasswordHash("delete");
  const std::string folder = TestRoot() + "/restored-backups";
  // The folder must exist before the restore; otherwise the settings would be treated as another
  // computer's, as in the next test.
  UtilForceFolder(folder);
  IOBodrelRestoreConfig(Section(folder));
  EXPECT_EQ(KVLPassword, "secret");
  EXPECT_TRUE(IniPasswordMatches(RecordDeletionPassword, "delete"));
  EXPECT_EQ(KVLAccountEmail, "them@example.com");
  EXPECT_EQ(WebUserEmail, "web@example.com");
  // The section names no bodrel file, and the one in use stays.
  EXPECT_EQ(BodrelFileName, bodrel);
  // Written through the settings writer.
  EXPECT_NE(ReadFile(IniFileName).find("them@example.com"), std::string::npos);
  // The rejected password must not reach the settings file either, although the rest of the
  // section is written there.
  EXPECT_EQ(ReadFile(IniFileName).find("stolen"), std::string::npos);
}

TEST_F(RestoreConfig, AnotherComputersSettingsLoseTheirFolderAndAccounts) {
  // Set to Y first, so that the N at the end must come from the restore.
  KVLAutoEnable = "Y";
  IOBodrelRestoreConfig(Section("/no/such/folder/here"));
  // The folder is this computer's default again.
  EXPECT_EQ(BackupDirectory.find("/no/such"), std::string::npos);
  // The section holds both e-mail addresses, but with a backup folder unknown here they are
  // emptied instead of taken over, and the automatic enabling goes off with them.
  EXPECT_EQ(KVLAccountEmail, "");
  EXPECT_EQ(WebUserEmail, "");
  EXPECT_EQ(KVLPassword, "");
  EXPECT_EQ(KVLAutoEnable, "N");
}

}  // namespace
}  // namespace drovel
