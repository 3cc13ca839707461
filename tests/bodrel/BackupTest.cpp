#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>

#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelSave.h"
#include "common/CommonTypes.h"
#include "common/SettingsBodrel.h"
#include "common/TextFiles.h"
#include "StorageFixture.h"

namespace drovel {
namespace {

using test::ReadFile;
using test::TestRoot;
using test::WriteFile;

class Backups : public test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    bodrel = BodrelsFolder + "Home.bxt";
    backups = TestRoot() + "/backups";
    BackupDirectory = backups + "/";
    UtilForceFolder(backups);
    IniFileName = ConfigFolder + "Drovel.ini";
    WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
    OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  }
  std::string Dated(const std::string& day) const { return backups + "/Backup " + day + " of Home.csv"; }
  std::string Changed(const std::string& day) const { return backups + "/Backup " + day + " of Changed Home.csv"; }
  void WriteLocalCopy() { IOBodrelBackupToCsv(bodrel, "Local_Copy", " of "); }
  // A log holding one entry: a bottle of the open wine taken out.
  void LogOneTakeOut() {
    LogCreateLogfile(bodrel);
    TBodrel r = Wine("Hill", "Reserve", "Shiraz", 2, 10), after = r;
    after.Data.Qty = 1;
    LogWriteEntry(bodrel, after, r, 0, "15 Mar 2021");
    LogFlushDirtyLogfile();
  }
  std::string bodrel, backups;
};

TEST_F(Backups, FileNames) {
  EXPECT_EQ(IOBodrelFileWithExt("c:\\data\\home.BXT"), "Home.bxt");
  EXPECT_EQ(IOBodrelFileWithExt("/data/cellar.bxt.bxt"), "Cellar.bxt");
  // Files are named in the bodrel's own case.
  EXPECT_EQ(IOBodrelBaseName("/data/cellar.bxt"), "cellar");
  EXPECT_EQ(IOBodrelBaseName("c:\\data\\My Wines.BXT"), "My Wines");
  EXPECT_EQ(IOBodrelFolder("/data/cellar.bxt"), "/data");
  BodrelFileName = "/other/Home.bxt";
  EXPECT_EQ(IOBodrelFolder("Cellar.bxt"), "/other");
  BodrelFileName.clear();
  EXPECT_EQ(IOBodrelFolder("Cellar.bxt") + "/", BodrelsFolder);
  const std::string tagList = IOBodrelTagListFileName("/data/cellar.bxt");
  EXPECT_EQ(tagList.rfind(TempFolder + "cellar-", 0), 0u) << tagList;
  EXPECT_TRUE(tagList.ends_with(".Taglist")) << tagList;
  EXPECT_NE(IOBodrelTagListFileName("/other/cellar.bxt"), tagList);

  // The backup folder with or without its final "/" gives the same names.
  BackupDirectory = backups;
  const std::string without = IOBodrelBackupFileName(bodrel, "Backup 15 Mar 2021", " of ");
  BackupDirectory = backups + "/";
  EXPECT_EQ(IOBodrelBackupFileName(bodrel, "Backup 15 Mar 2021", " of "), without);
  EXPECT_EQ(without, Dated("15 Mar 2021"));
  EXPECT_EQ(IOBodrelBackupFileName(bodrel, "Local_Copy", " of "), TempFolder + "Local_Copy of Home.csv");
  BackupDirectory.clear();
  BodrelFileName = bodrel;
  EXPECT_EQ(IOBodrelBackupFileName(bodrel, "Backup", " of "), BodrelsFolder + "Backup of Home.csv");
}

TEST_F(Backups, ACsvBackupHoldsTheWholeLog) {
  LogOneTakeOut();
  WriteLocalCopy();
  const std::string copy = TempFolder + "Local_Copy of Home.csv";
  std::string name = "x";
  TStrList records, log;
  StrListLoad(copy, {TListIn{&name, &records}, TListIn{&name, &log}}, nullptr, nullptr, false, false, false);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], LogHeaderLine());
  EXPECT_EQ(StrCsvGetItem(9, log[1]), "1");
  EXPECT_EQ(records.size(), 2u);
}

// The copy written while the window is served holds the bodrel and its log
// as they were when it was asked for, byte for byte what the copy written
// at once holds; what changes meanwhile is not in it.
TEST_F(Backups, ACopyInTheBackgroundIsTheBodrelAsItWasAskedFor) {
  LogOneTakeOut();
  const std::string copy = TempFolder + "Local_Copy of Home.csv";
  WriteLocalCopy();
  const std::string atOnce = ReadFile(copy);
  ASSERT_NE(atOnce.find("Hill"), std::string::npos);
  WriteFile(copy, "an earlier copy");

  IOBodrelBackupToCsvInBackground(bodrel, "Local_Copy", " of ");
  OpenState(bodrel, {Wine("Valley", "Reserve", "Shiraz", 2, 10)});
  IOBodrelBackupWait();
  EXPECT_EQ(ReadFile(copy), atOnce);

  // One that cannot be put in place is said by the window's thread.
  std::filesystem::remove(copy);
  std::filesystem::create_directory(copy);
  IOBodrelBackupToCsvInBackground(bodrel, "Local_Copy", " of ");
  IOBodrelBackupWait();
  test::Dialogs().Expect("Problem backing up to " + copy, mrOk);
  QCoreApplication::processEvents();
  EXPECT_TRUE(std::filesystem::is_directory(copy));
}

// A bodrel of many records is copied on several threads: the copy holds
// every record in its place.
TEST_F(Backups, ACopyOfManyRecordsInTheBackgroundHoldsThemInOrder) {
  std::vector<TBodrel> wines;
  for (int n = 1; n <= 700; ++n) wines.push_back(Wine("Winery " + std::to_string(n), "Reserve", "Shiraz", 2, 10));
  OpenState(bodrel, wines);
  const std::string copy = TempFolder + "Local_Copy of Home.csv";
  std::filesystem::remove_all(copy);
  WriteLocalCopy();
  const std::string atOnce = ReadFile(copy);
  ASSERT_NE(atOnce.find("Winery 700"), std::string::npos);
  std::filesystem::remove(copy);

  IOBodrelBackupToCsvInBackground(bodrel, "Local_Copy", " of ");
  IOBodrelBackupWait();
  EXPECT_EQ(ReadFile(copy), atOnce);
}

// A close right after the open finishes the copy in flight first: the
// day's backup is the bodrel as it was opened.
TEST_F(Backups, AQuickCloseKeepsTheCopyInFlight) {
  IOBodrelBackupToCsvInBackground(bodrel, "Local_Copy", " of ");
  OpenState(bodrel, {Wine("Valley", "Reserve", "Shiraz", 2, 10)});
  IOBodrelBackupOnClose();
  EXPECT_NE(ReadFile(Dated("15 Mar 2021")).find("Hill"), std::string::npos);
  EXPECT_NE(ReadFile(Changed("15 Mar 2021")).find("Valley"), std::string::npos);
}

TEST_F(Backups, BackupOfAFileBeforeItIsRewritten) {
  const std::string expected = backups + "/Backup of " + IOBodrelBaseName("Home.log");
  WriteFile(BodrelsFolder + "Home.log", "old log");
  WriteFile(expected + ".bxt", "stale");
  EXPECT_EQ(IOBodrelBackupOfFile(BodrelsFolder + "Home.log"), expected);
  EXPECT_EQ(ReadFile(expected), "old log");
  EXPECT_FALSE(test::FileExists(expected + ".bxt"));
  EXPECT_EQ(IOBodrelBackupOfFile(BodrelsFolder + "Missing.log"), "");

  // Without any backup folder the copy stays beside the file.
  BackupDirectory.clear();
  DefaultBackupFolder.clear();
  EXPECT_EQ(IOBodrelBackupOfFile(BodrelsFolder + "Home.log"), BodrelsFolder + "Backup of " + IOBodrelBaseName("Home.log"));
}

TEST_F(Backups, DatedBackupsAreKeptToTheirCount) {
  BackupNewFileDaily = "Y,3";
  for (const char* day : {"12 Mar 2021", "13 Mar 2021", "14 Mar 2021"}) {
    WriteFile(Dated(day), day);
    WriteFile(Changed(day), day);
  }
  // The list read from the file knows nothing of them, and names a file
  // outside the backup folder that must stay.
  WriteFile(TestRoot() + "/precious.csv", "keep");
  BackupList = {TestRoot() + "/precious.csv"};
  WriteLocalCopy();
  WriteFile(backups + "/Backup of Home.csv", "undated");
  IOBodrelBackupOnClose();

  EXPECT_FALSE(test::FileExists(Dated("12 Mar 2021")));
  EXPECT_FALSE(test::FileExists(Changed("12 Mar 2021")));
  EXPECT_TRUE(test::FileExists(Dated("13 Mar 2021")));
  EXPECT_TRUE(test::FileExists(Dated("15 Mar 2021")));
  EXPECT_TRUE(test::FileExists(Changed("15 Mar 2021")));
  EXPECT_FALSE(test::FileExists(backups + "/Backup of Home.csv"));
  EXPECT_EQ(ReadFile(TestRoot() + "/precious.csv"), "keep");
  EXPECT_EQ(BackupList, (TStrList{Dated("13 Mar 2021"), Dated("14 Mar 2021"), Dated("15 Mar 2021")}));

  // The same day again replaces its own backup and adds nothing.
  WriteLocalCopy();
  IOBodrelBackupOnClose();
  EXPECT_EQ(BackupList.size(), 3u);
  EXPECT_TRUE(test::FileExists(Dated("13 Mar 2021")));

  // Over the following days the folder never holds more than three.
  for (int day = 16; day <= 25; ++day) {
    DateSetClockForTests(QDateTime(QDate(2021, 3, day), QTime(12, 0)));
    WriteLocalCopy();
    IOBodrelBackupOnClose();
  }
  int dated = 0, changed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(backups)) {
    const std::string name = entry.path().filename().string();
    if (name.find(" of Changed ") != std::string::npos) ++changed;
    else if (name.rfind("Backup ", 0) == 0) ++dated;
  }
  EXPECT_EQ(dated, 3);
  EXPECT_LE(changed, 3);
}

TEST_F(Backups, BodrelsWhoseNamesDifferOnlyInCaseKeepFilesOfTheirOwn) {
  BackupNewFileDaily = "Y,2";
  const std::string lower = BodrelsFolder + "test cave.bxt", upper = BodrelsFolder + "Test Cave.bxt";
  EXPECT_EQ(IOBodrelBaseName(lower), "test cave");
  EXPECT_NE(IOBodrelTagListFileName(lower), IOBodrelTagListFileName(upper));
  EXPECT_EQ(IOBodrelLockFileName(lower), "test cave.lok");
  EXPECT_EQ(IOBodrelLockFileName(upper), "Test Cave.lok");
  auto backup = [&](const std::string& name, const std::string& day) {
    return backups + "/Backup " + day + " of " + name + ".csv";
  };
  // The upper-case bodrel's backups of two earlier days.
  for (const char* day : {"13 Mar 2021", "14 Mar 2021"}) WriteFile(backup("Test Cave", day), "upper");

  for (const std::string& file : {lower, upper}) {
    SCOPED_TRACE(file);
    OpenState(file, {Wine(file == lower ? "Lower Hill" : "Upper Hill", "Reserve", "Shiraz", 2, 10)});
    BackupList.clear();
    IOBodrelBackupToCsv(file, "Local_Copy", " of ");
    IOBodrelBackupOnClose();
  }
  EXPECT_NE(ReadFile(backup("test cave", "15 Mar 2021")).find("Lower Hill"), std::string::npos);
  EXPECT_NE(ReadFile(backup("Test Cave", "15 Mar 2021")).find("Upper Hill"), std::string::npos);
  EXPECT_NE(ReadFile(TempFolder + "Local_Copy of test cave.csv").find("Lower Hill"), std::string::npos);
  // Each keeps two: the lower-case close deleted none of the other's.
  EXPECT_FALSE(test::FileExists(backup("Test Cave", "13 Mar 2021")));
  EXPECT_TRUE(test::FileExists(backup("Test Cave", "14 Mar 2021")));
  EXPECT_EQ(BackupList, (TStrList{backup("Test Cave", "14 Mar 2021"), backup("Test Cave", "15 Mar 2021")}));
}

TEST_F(Backups, UndatedBackups) {
  for (const std::string& setting : {std::string("N"), std::string("N,2")}) {
    BackupNewFileDaily = setting;
    BackupList.clear();
    WriteLocalCopy();
    IOBodrelBackupOnClose();
    EXPECT_TRUE(test::FileExists(backups + "/Backup of Home.csv")) << setting;
    EXPECT_TRUE(BackupList.empty());
  }
}

TEST_F(Backups, NothingWithoutALocalCopy) {
  IOBodrelBackupOnClose();
  EXPECT_TRUE(std::filesystem::is_empty(backups));
  // Without automatic backups the local copy goes, the state at close
  // is still kept.
  AutoBackupBodrel = "N";
  WriteLocalCopy();
  IOBodrelBackupOnClose();
  EXPECT_FALSE(test::FileExists(TempFolder + "Local_Copy of Home.csv"));
  EXPECT_FALSE(test::FileExists(Dated("15 Mar 2021")));
  EXPECT_TRUE(test::FileExists(Changed("15 Mar 2021")));
  AutoBackupBodrel = "Y";
}

}  // namespace
}  // namespace drovel
