/*
 * Runs the program's start-up inside a scratch folder and checks what it leaves behind: the
 * single-instance lock, the dates, the settled folders, the run log and the settings file. The
 * lock tests start a separate probe process, because the refusal has to be seen between processes.
 * The StartupSequence tests fix the clock, call IniStartup and then read the global settings and
 * the files on disk; IniFinalize ends each run so that another can follow in the same process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

#include <sstream>

#include "common/Clock.h"
#include "common/GuideSlots.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/StorageSlots.h"
#include "common/Text1252.h"
#include "common/Utils.h"
#include "TestSupport.h"

using namespace drovel;
using namespace drovel::test;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace {

std::string Program() { return TestRoot() + "/program/"; }

// The probe program has to be built into the same folder as this test program, or the lock tests
// fail at their first wait.
QString ProbePath() {
  return QCoreApplication::applicationDirPath() + "/drovel_instance_probe";
}

TEST(SingleInstance, SecondProcessIsRefusedWhileTheFirstRuns) {
  QProcess first;
  first.start(ProbePath(), {"3000"});
  // The probe's first line is the signal that it holds the lock. Starting the second process
  // earlier would make the result a matter of timing.
  ASSERT_TRUE(first.waitForReadyRead(10000));
  EXPECT_EQ(first.readLine().trimmed(), "locked");

  QProcess second;
  second.start(ProbePath(), {});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.readAllStandardOutput().trimmed(), "refused");
  EXPECT_EQ(second.exitCode(), 1);

  // This process is a second instance too: it shows the notice and stops.
  static std::string notice;
  // The callback stays installed after this test returns, so it writes to a static; a captured
  // local would be gone by then.
  IniShowAlreadyRunning = [](const std::string& text) { notice = text; };
  EXPECT_FALSE(IniSingleInstance());
  EXPECT_EQ(notice, "The Droveled Bodrel is already running.");
  EXPECT_FALSE(IniStartup()) << "the start-up stops before anything else";
  EXPECT_TRUE(ProgramFolder.empty()) << "no folder was settled";
  // The holder is ended and waited for here, so that no later test meets its lock.
  first.kill();
  first.waitForFinished();
}

// On this platform kill() ends the process with no chance to clean up, so whatever its lock leaves
// behind is still there when this process asks for it.
TEST(SingleInstance, LockOfAProcessThatDiedIsTakenOver) {
  QProcess crashed;
  crashed.start(ProbePath(), {"60000"});
  ASSERT_TRUE(crashed.waitForReadyRead(10000));
  crashed.kill();
  // Until the process has really ended its lock still counts, so the wait must come before the
  // attempt to take it.
  crashed.waitForFinished();
  EXPECT_TRUE(IniAcquireSingleInstance());
}

// A month adds (month - 1) / 12 to the year and the day plays no part: 31 Dec 2031 gives 2031 +
// 11/12. January adds 0.01/12 instead of zero, so 20 Jan 2026 lies just above 2026.
TEST(StartupDates, DecimalYearAndTodayText) {
  struct Case {
    QDate day;
    double decimalYear;
    const char* today;
  } cases[] = {
      {QDate(2026, 1, 20), 2026 + 0.01 / 12, "20 Jan 2026"},
      {QDate(2026, 3, 1), 2026 + 2.0 / 12, "01 Mar 2026"},
      {QDate(2031, 12, 31), 2031 + 11.0 / 12, "31 Dec 2031"},
  };
  for (const Case& c : cases) {
    DateSetClockForTests(QDateTime(c.day, QTime(12, 0)));
    IniSetDates();
    EXPECT_EQ(ThisYear, c.day.year());
    EXPECT_DOUBLE_EQ(DecimalYear, c.decimalYear) << c.today;
    EXPECT_EQ(TodayText, c.today);
    // The byte holds the years since 2000, so 2026 is stored as 26.
    EXPECT_EQ(ThisYearByte, c.day.year() - 2000);
  }
  // The fixed clock is global and would otherwise reach the tests that run after this one.
  DateSetClockForTests(std::nullopt);
}

// Fixes the moment to 16 Dec 2026, 09:05:07, which the expected log name "Drovel 16 Dec 2026.log"
// depends on. A notice about another running instance counts as a failure, since these tests need
// the lock to be free.
class StartupSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    DateSetClockForTests(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7)));
    IniShowAlreadyRunning = [](const std::string&) { ADD_FAILURE() << "not a second instance"; };
  }
  void TearDown() override {
    IniFinalize();
    DateSetClockForTests(std::nullopt);
  }
};

TEST_F(StartupSequence, PortableCopySettlesItsFoldersBesideItself) {
  ASSERT_TRUE(IniStartup());
  EXPECT_TRUE(CustomInstallFolder);
  EXPECT_EQ(ProgramFolder, Program());
  EXPECT_EQ(ConfigFolder, Program() + "Config/");
  EXPECT_EQ(LogFolder, Program() + "Log/");
  EXPECT_EQ(BodrelsFolder, Program() + "Bodrels/");
  EXPECT_EQ(WineriesFolder, Program() + "Bodrels/Wineries/");
  EXPECT_EQ(ProcessedFolder, Program() + "Server/Processed/");
  // This default has no slash at its end, unlike the other folders, so a file name cannot simply
  // be appended to it.
  EXPECT_EQ(DefaultBodrelFolder, Program() + "Bodrels");
  EXPECT_EQ(DefaultBackupFolder, Program() + "Backups/");
  // Start-up has to create these folders itself; the two checks after the loop name folders it
  // must leave alone.
  for (const std::string& folder : {ConfigFolder, BodrelsFolder, HelpFolder, ImagesFolder, LogFolder, ServerFolder,
                                    ProcessedFolder, TemplatesFolder, TempFolder, WineriesFolder,
                                    DefaultBackupFolder}) {
    EXPECT_TRUE(QDir(ToQString(folder)).exists()) << folder;
  }
  EXPECT_FALSE(QDir(ToQString(RefFolder)).exists()) << "the Ref folder is shipped, not made";
  EXPECT_FALSE(QDir(ToQString(ResourcesFolder)).exists());
  EXPECT_EQ(IniFileName, Program() + "Config/Drovel.ini");
  EXPECT_FALSE(QDir(ToQString(TestRoot() + "/home/Documents/Drovel")).exists()) << "a copy keeps its data beside itself";
}

TEST_F(StartupSequence, InstalledCopyUsesTheUsersXdgFolders) {
  // A program folder outside the scratch folder makes start-up treat the copy as installed:
  // settings then go below .config, and logs, reference files and backups below .local/share.
  UtilProgramFolderOverride = "/usr/lib/drovel-test-not-there/";
  ASSERT_TRUE(IniStartup());
  EXPECT_FALSE(CustomInstallFolder);
  EXPECT_EQ(ConfigFolder, TestRoot() + "/home/.config/Drovel/");
  EXPECT_EQ(LogFolder, TestRoot() + "/home/.local/share/Drovel/Log/");
  EXPECT_EQ(RefFolder, TestRoot() + "/home/.local/share/Drovel/Ref/");
  EXPECT_EQ(DefaultBackupFolder, TestRoot() + "/home/.local/share/Drovel/Backups/");
  EXPECT_TRUE(QDir(ToQString(DefaultBackupFolder)).exists());
  EXPECT_TRUE(QDir(ToQString(LogFolder)).exists());
  EXPECT_TRUE(FileExists(LogFileName()));
}

// Puts an undated log and a web error log in place first, to show that start-up removes both and
// opens a log named after the day.
TEST_F(StartupSequence, BannerAndStepsReachTheRunLogInOrder) {
  WriteFile(Program() + "Log/Drovel.log", "undated log of an older version");
  WriteFile(Program() + "Log/DrovelWebError.Log", "web errors of the last run");
  ASSERT_TRUE(IniStartup());
  EXPECT_FALSE(FileExists(Program() + "Log/Drovel.log"));
  EXPECT_FALSE(FileExists(Program() + "Log/DrovelWebError.Log"));
  EXPECT_EQ(LogFileName(), Program() + "Log/Drovel 16 Dec 2026.log");

  std::vector<std::string> texts = LoggedTexts();
  // Stops the test here when the log is too short, because the next check takes the first nine
  // entries without looking at the size.
  ASSERT_GE(texts.size(), 12u);
  EXPECT_THAT(std::vector<std::string>(texts.begin(), texts.begin() + 9),
              ElementsAre("", "========================================", "=========== Program Started ============",
                          "========================================", "", "Date      = 16 Dec 2026",
                          "Run folder= " + Program(), "Program   = drovel", "Build     = 201907220"));
  // Gives the index of a text in the log, or the size of the log when it is missing. A missing
  // text therefore fails the comparison where it stands on the left, as nothing in the chain is
  // greater than the size.
  auto at = [&](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) - texts.begin();
  };
  EXPECT_LT(at("Init: " + Program() + "Config/Drovel.ini does not exist"), at("Init: IniInitRegVariables"));
  EXPECT_LT(at("Init: IniInitRegVariables"), at("Bodrel Record Size=234"));
  EXPECT_LT(at("Bodrel Record Size=234"), at(">Init: Read INI"));
  EXPECT_LT(at(">Init: Read INI"), at("<Init: Read INI"));
  EXPECT_LT(at("<Init: Read INI"), at(">Init: 1st run after installation"));
  EXPECT_LT(at(">Init: 1st run after installation"), at("Init: USA"));
  EXPECT_LT(at("Init: USA"), at("<Init: IniInitialiseVariables"));
  // The last text has no successor to be compared with, so it is held against the size to prove
  // that it was logged at all. The cast keeps both sides signed.
  EXPECT_LT(at("<Init: IniInitialiseVariables"), long(texts.size()));
}

// With no settings file anywhere, start-up takes the run as the first, sets the country to USA and
// leaves the bodrel name empty.
TEST_F(StartupSequence, MissingSettingsFileCountsAsFirstRun) {
  ASSERT_TRUE(IniStartup());
  EXPECT_TRUE(FirstRun);
  EXPECT_FALSE(IniNewVersion) << "the first run shows no news page";
  EXPECT_EQ(UserCountry, "USA");
  EXPECT_TRUE(BodrelFileName.empty());
  // The settings go with a crash report only as a private copy.
  EXPECT_EQ(CrashReportAttachments, Program() + "Log/Drovel 16 Dec 2026.log;" + Program() + "Temp/Drovel.ini;");
}

TEST_F(StartupSequence, CrashReportAttachesTheFilesAsTheyAreNamedOnDisk) {
  ASSERT_TRUE(IniStartup());
  LogTraceFlush();
  size_t named = 0;
  std::istringstream files(CrashReportAttachments);
  // The list separates its names with ";" and has one after the last name too, which yields no
  // extra entry here.
  for (std::string file; std::getline(files, file, ';');) {
    if (file.empty()) continue;  // no bodrel yet
    ++named;
    EXPECT_TRUE(QFileInfo::exists(ToQString(file))) << file;
  }
  // Without this count an empty list would pass, as the loop would have nothing to check. The two
  // files are the day's log and the private copy of the settings.
  EXPECT_EQ(named, 2u);
}

TEST_F(StartupSequence, FirstRunWritesTheSettingsAndTheNextRunReadsThem) {
  ASSERT_TRUE(IniStartup());
  const std::string ini = Program() + "Config/Drovel.ini";
  struct stat st {};
  ASSERT_EQ(::stat(ini.c_str(), &st), 0);
  // Only the owner may read or write the settings file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The sample is still marked as wanted at this point; it turns to N once the sample step has run
  // and the settings are written again.
  EXPECT_THAT(ReadFile(ini), HasSubstr("\r\nCreate Sample Bodrel=Y\r\n"));
  // The main window's background start-up finishes the first run; the
  // window's close writes the settings.
  IniCreateSampleBodrel();
  EXPECT_FALSE(FirstRun);
  // The index counts from 0, so this changes the fifth answer, which shows up as the N in "YYYYNY"
  // after the second start-up.
  PromptStates[4] = 'N';
  IniWriteIniFile();
  IniFinalize();

  // Emptied so that the answers checked below can come only from the file and not from memory left
  // by the first run.
  PromptStates.clear();
  ASSERT_TRUE(IniStartup());
  EXPECT_FALSE(FirstRun);
  EXPECT_EQ(CreateSampleBodrel, "N");
  EXPECT_EQ(PromptStates.substr(0, 6), "YYYYNY");
  EXPECT_EQ(UserCountry, "USA");
  std::vector<std::string> texts = LoggedTexts();
  // A count of one means the second start-up skipped the first-run step.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), ">Init: 1st run after installation"), 1);
}

// Settings found in the old place are copied to Config and the old file is then deleted. Because
// settings were found, the run does not count as a first one, and the copied file keeps its exact
// bytes.
TEST_F(StartupSequence, SettingsOfAnOlderVersionMoveFromTheRefFolder) {
  const std::string old = "[Program]\r\nName=The Droveled Bodrel\r\nCreate Sample Bodrel=N\r\n";
  WriteFile(Program() + "Ref/Drovel.ini", old);
  ASSERT_TRUE(IniStartup());
  EXPECT_FALSE(FileExists(Program() + "Ref/Drovel.ini"));
  EXPECT_EQ(ReadFile(Program() + "Config/Drovel.ini"), old) << "read, not yet written";
  EXPECT_FALSE(FirstRun);
  std::vector<std::string> texts = LoggedTexts();
  EXPECT_THAT(texts, ::testing::Contains("Init: Copy " + Program() + "Ref/Drovel.ini to " + Program() +
                                         "Config/Drovel.ini"));
  EXPECT_THAT(texts, ::testing::Contains("Init: " + Program() + "Ref/Drovel.ini deleted "));
}

TEST_F(StartupSequence, TheGuideAndTheShoppingListOfTheLastRunAreLoaded) {
  // The two callbacks refer to this local list, so SlotsReset has to take them out again before
  // the test returns.
  std::vector<std::string> calls;
  // BodrelsFolder is read when the callback runs, so the expected text also proves that the
  // folders were settled before the list was loaded.
  StorageSlots.IOBodrelClipboardLoad = [&] { calls.push_back("shopping list from " + BodrelsFolder); };
  GuideSlots.RefInitData = [&](const std::string& code) { calls.push_back("guide " + code); };
  const std::string list = Program() + "Bodrels/Wine Clipboard.bxt";
  WriteFile(list, "DrovelBodrel\r\nRecord ID\r\nEOF\r\n");
  ASSERT_TRUE(IniStartup());
  EXPECT_THAT(calls, ElementsAre("guide USA", "shopping list from " + Program() + "Bodrels/"));
  EXPECT_TRUE(FileExists(list)) << "the user's list is never deleted at start-up";
  SlotsReset();
}

TEST_F(StartupSequence, RackSymbolsFollowTheInstalledFonts) {
  ASSERT_TRUE(IniStartup());
  // Whether the font is present depends on the machine, so the expected symbols follow from the
  // font list and either outcome can pass.
  bool webdings = std::find(FontNameList.begin(), FontNameList.end(), "Webdings") != FontNameList.end();
  EXPECT_EQ(WebdingsAvailable, webdings);
  EXPECT_EQ(RackSymbolLight, webdings ? '=' : 'o');
  EXPECT_EQ(RackSymbolBold, webdings ? 'n' : 'O');
}

}  // namespace
