// The access password keeps a bodrel's records, its transaction log and its
// backups from whoever has the files but not the password: they are
// encrypted with a key derived from the password, which the file never
// holds.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "bodrel/BodrelCipher.h"
#include "bodrel/RecordHelpers.h"
#include "BodrelFixture.h"
#include "common/Csv.h"
#include "common/Logger.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"

namespace drovel::test {
namespace {

class AccessPassword : public HomeBodrelTest {
 protected:
  void SetUp() override {
    HomeBodrelTest::SetUp();
    // A saved bodrel of three wines, then protected with its password.
    WriteBodrelFile(Home, IOBodrelHeaderLine("", ""), {StoredLine(Noted(1)), StoredLine(Noted(2)), StoredLine(Noted(3))});
    EXPECT_TRUE(BodrelUserOpenBodrel(Home));
    EXPECT_TRUE(IOBodrelSetAccessPassword("Open Sesame"));
    Hash = BodrelAccessPassword;
    TBodrel added = Noted(4);
    EXPECT_EQ(IOBodrelAddRecord("", added, "*", "*"), 4);
    EXPECT_TRUE(IOBodrelSave(true));
    IOBodrelBackupToCsv("", "Backup", " of ");
    EXPECT_TRUE(IOBodrelClose());
    // Whoever comes next has only the files.
    IOBodrelForgetAccessKeys();
  }

  static TBodrel Noted(int i) {
    TBodrel r = Wine(i);
    IOBodrelSetField("", r, fid::UserNotes1, "Secret note " + std::to_string(i));
    return r;
  }
  static int Count() {
    TBodrel work;
    return IOBodrelRecordCount("", work);
  }
  // Nothing a record holds is in the file's bytes (the field names of line 0
  // and of the log's header line are no secret).
  static void ExpectNothingLegible(const std::string& file) {
    const std::string bytes = ReadFile(file);
    ASSERT_FALSE(bytes.empty()) << file;
    for (const char* text : {"Winery 1", "Winery 4", "Winery 7", "Label 2", "Secret note", "Shiraz", "Barossa"}) {
      EXPECT_EQ(bytes.find(text), std::string::npos) << file << " holds " << text;
    }
  }

  std::string Hash;
};

TEST_F(AccessPassword, RecordsLogAndBackupsHoldNothingLegible) {
  EXPECT_EQ(StrCsvGetItem(1, IOBodrelReadHeaderPasswords(Home)), Hash);
  ExpectNothingLegible(Home);
  ExpectNothingLegible(BodrelsFolder + "Home.log");
  ExpectNothingLegible(BodrelsFolder + "Backup of Home.csv");
}

TEST_F(AccessPassword, TheRightPasswordReadsEverythingBack) {
  Dialogs().Expect("Access to Home.bxt is protected by a password", mrOk, false, "open sesame");
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  ASSERT_EQ(Count(), 4);
  for (int i = 1; i <= 4; ++i) {
    TBodrel r;
    IOBodrelReadRecord("", r, i);
    EXPECT_EQ(r.Wine.Names.Winery, "Winery " + std::to_string(i));
    EXPECT_EQ(IOBodrelGetField("", r, fid::UserNotes1), "Secret note " + std::to_string(i));
  }
  EXPECT_FALSE(BodrelChanged);
  EXPECT_NE(IOBodrelShowBodrelName().find("[Protected]"), std::string::npos);
  // The log's entry of the added wine reads back.
  EXPECT_EQ(LogEntryCount(""), 1);
  EXPECT_EQ(StrCsvGetItem(5, LogReadLine("", 1)), "Winery 4");
  // The backup's records and log section open with the same key.
  std::string header, logName;
  TStrList records, log;
  StrListLoad(BodrelsFolder + "Backup of Home.csv", {TListIn{&header, &records}, TListIn{&logName, &log}},
              nullptr, nullptr, false, false, false);
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(StrCsvGetItem(3, IOBodrelUnscrambleLine(4, records[4], Hash)), "Winery 4");
  ASSERT_EQ(log.size(), 2u);
  std::string entry;
  EXPECT_TRUE(IOBodrelDecryptText(Hash, "log", log[1], entry));
  EXPECT_EQ(StrCsvGetItem(5, entry), "Winery 4");
}

TEST_F(AccessPassword, AWrongPasswordReadsNothingAndChangesNothing) {
  const std::string bodrel = ReadFile(Home), log = ReadFile(BodrelsFolder + "Home.log");
  BodrelFileName = Home;
  Dialogs().Expect("Access to Home.bxt is protected by a password", mrOk, false, "open says me");
  Dialogs().Expect("Sorry - the password you entered does not match", mrOk);
  EXPECT_FALSE(BodrelUserOpenBodrel(Home));
  EXPECT_FALSE(BodrelIsOpen);
  EXPECT_TRUE(BodrelLines.empty());
  EXPECT_EQ(BodrelFileName, "");
  EXPECT_FALSE(test::FileExists(BodrelsFolder + "Home.lok"));
  EXPECT_EQ(ReadFile(Home), bodrel);
  EXPECT_EQ(ReadFile(BodrelsFolder + "Home.log"), log);
}

// The header's hash checks a password; it is never enough to read.
TEST_F(AccessPassword, TheHeaderAloneReadsNothing) {
  TBodrel work;
  Dialogs().Expect("Its access password has not been entered", mrOk);
  EXPECT_FALSE(IOBodrelEnsureOpen(Home, work, false));
  EXPECT_TRUE(BodrelLines.empty());
  EXPECT_FALSE(test::FileExists(BodrelsFolder + "Home.lok"));
  // Record lines are sealed, not scrambled with a key from the hash.
  TStrList records;
  std::string header;
  StrListLoad(Home, {TListIn{&header, &records}}, nullptr, nullptr, false, false, false);
  ASSERT_EQ(records.size(), 5u);
  for (size_t n = 1; n < records.size(); ++n) {
    EXPECT_TRUE(IOBodrelIsEncryptedText(records[n])) << n;
    EXPECT_EQ(IOBodrelUnscrambleLine(int(n), records[n], Hash), "");
  }
  // Nor does the log open.
  Dialogs().Expect("Cannot read " + BodrelsFolder + "Home.log", mrOk);
  EXPECT_EQ(LogEntryCount(Home), 0);
}

TEST_F(AccessPassword, APasswordOfSignsAloneIsRefused) {
  Dialogs().Expect("Access to Home.bxt", mrOk, false, "OPEN SESAME");
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  for (const char* typed : {"!!!", " - ", "?*"}) {
    Dialogs().Expect("A password needs at least one letter or digit", mrOk);
    EXPECT_FALSE(IOBodrelSetAccessPassword(typed)) << typed;
    EXPECT_EQ(BodrelAccessPassword, Hash);
    Dialogs().Expect("A password needs at least one letter or digit", mrOk);
    EXPECT_FALSE(IOBodrelSetReadOnlyPassword(typed)) << typed;
    EXPECT_EQ(BodrelReadOnlyPassword, "");
  }
  // An empty entry takes the password away: the next save is plain.
  ASSERT_TRUE(IOBodrelSetAccessPassword(""));
  ASSERT_TRUE(IOBodrelSave(true));
  EXPECT_NE(ReadFile(Home).find("Winery 2"), std::string::npos);
  EXPECT_EQ(IOBodrelReadHeaderPasswords(Home), "");
}

// The earlier scrambler's key: the FNV-1a hash of the stored hash (which
// anyone can read), mixed with the line number.
uint32_t EarlierKey(int line, const std::string& hash) {
  uint32_t h = 2166136261u;
  for (unsigned char c : hash) h = (h ^ c) * 16777619u;
  return h ^ (uint32_t(line) * 0x9E3779B1u);
}

// A bodrel of an earlier build (every line in the keyed scramble, its log
// plain) is read once the password opened it, and the same open seals it:
// the close writes it, lines and log, sealed.
TEST_F(AccessPassword, ABodrelOfAnEarlierBuildIsReadAndSealedAtItsFirstOpen) {
  const std::string old = BodrelsFolder + "Old.bxt";
  WriteBodrelFile(old, IOBodrelHeaderLine("", Hash),
                  {IOBodrelScrambleText(EarlierKey(1, Hash), StoredLine(Wine(7)))});
  WriteFile(BodrelsFolder + "Old.log", "Bodrel Log,2019\r\n" + LogHeaderLine() +
                                           "\r\n2021,3,1,R,2010,Winery 7,Label 7,Shiraz,0,7,0,0\r\n");
  Dialogs().Expect("Access to Old.bxt", mrOk, false, "open sesame");
  ASSERT_TRUE(BodrelUserOpenBodrel(old));
  ASSERT_EQ(Count(), 1);
  TBodrel r;
  IOBodrelReadRecord("", r, 1);
  EXPECT_EQ(r.Wine.Names.Winery, "Winery 7");
  EXPECT_EQ(LogEntryCount(""), 1);
  EXPECT_TRUE(BodrelChanged);
  ASSERT_TRUE(IOBodrelClose());
  ExpectNothingLegible(old);
  ExpectNothingLegible(BodrelsFolder + "Old.log");
  Dialogs().Expect("Access to Old.bxt", mrOk, false, "open sesame");
  ASSERT_TRUE(BodrelUserOpenBodrel(old));
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(StrCsvGetItem(5, LogReadLine("", 1)), "Winery 7");
}

// Content made without the password is never taken for the bodrel's: a
// line of the keyless scramble beside sealed lines, a plain entry in its
// log, another bodrel's sealed log (whose password was given earlier in the
// run). The records and entries are skipped and counted, the files kept.
TEST_F(AccessPassword, ContentMadeWithoutThePasswordIsNotTaken) {
  const std::string log = BodrelsFolder + "Home.log";
  // Another protected bodrel, its password given in this run.
  const std::string other = BodrelsFolder + "Other.bxt";
  WriteBodrelFile(other, IOBodrelHeaderLine("", ""), {StoredLine(Noted(8))});
  ASSERT_TRUE(BodrelUserOpenBodrel(other));
  ASSERT_TRUE(IOBodrelSetAccessPassword("Other Secret"));
  TBodrel extra = Noted(9);
  ASSERT_EQ(IOBodrelAddRecord("", extra, "*", "*"), 2);
  ASSERT_TRUE(IOBodrelClose());
  const std::string otherLog = ReadFile(BodrelsFolder + "Other.log");

  TStrList records;
  std::string header;
  StrListLoad(Home, {TListIn{&header, &records}}, nullptr, nullptr, false, false, false);
  const std::string home = ReadFile(Home), homeLog = ReadFile(log);
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* said;
    int records, entries;
  } cases[] = {
      {"a line of the keyless scramble",
       [&] {
         TStrList planted = records;
         planted[2] = IOBodrelScrambleText(EarlierKey(2, Hash), StoredLine(Wine(7)));
         WriteBodrelFile(Home, header, TStrList(planted.begin() + 1, planted.end()));
       },
       "1 record cannot be read", 3, 1},
      {"a plain entry in the log",
       [&] { WriteFile(log, homeLog + "2021,3,1,R,2010,Winery 7,Label 7,Shiraz,0,7,0,0\r\n"); },
       "1 entry cannot be read", 4, 1},
      {"another bodrel's log", [&] { WriteFile(log, otherLog); }, "1 entry cannot be read", 4, 0},
      // Not converted into entries sealed as if they were the bodrel's.
      {"a plain log of the old form",
       [&] {
         WriteFile(log, "2005,3,1,R,2004,Winery 7,Label 7,Shiraz,0,7\r\n2005,3,2,R,2004,Winery 7,Label 7,Shiraz,7,6\r\n"
                        "2005,3,3,R,2004,Winery 7,Label 7,Shiraz,6,5\r\n");
       },
       "1 entry cannot be read", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Home, home);
    WriteFile(log, homeLog);
    c.plant();
    const std::string planted = ReadFile(Home), plantedLog = ReadFile(log);
    Dialogs().Expect("Access to Home.bxt", mrOk, false, "open sesame");
    Dialogs().Expect(c.said, mrNo);
    ASSERT_TRUE(BodrelUserOpenBodrel(Home));
    EXPECT_EQ(Count(), c.records);
    EXPECT_EQ(LogEntryCount(""), c.entries);
    for (int i = 1; i <= Count(); ++i) {
      TBodrel r;
      IOBodrelReadRecord("", r, i);
      EXPECT_NE(r.Wine.Names.Winery, "Winery 7");
    }
    ASSERT_TRUE(IOBodrelClose());
    const bool inRecords = c.records < 4;
    EXPECT_EQ(ReadFile((inRecords ? Home : log) + ".damaged"), inRecords ? planted : plantedLog);
    for (const std::string& name : FileListFolder(BodrelsFolder)) {
      if (name.find(".damaged") != std::string::npos) FileDeleteIfExists(BodrelsFolder + name);
    }
  }
}

// A header that lost its access password (sealed lines, and no password to
// read them with) is damage: the file is kept, opens read-only, and no
// record it could not read is taken for a blank one and removed.
TEST_F(AccessPassword, AHeaderThatLostItsPasswordLosesNoRecord) {
  std::string bytes = ReadFile(Home);
  bytes = IOBodrelHeaderLine("", "") + bytes.substr(bytes.find("\r\n"));
  WriteFile(Home, bytes);
  Dialogs().Expect("4 records cannot be read (they are protected by a password its header no longer names).", mrOk);
  Dialogs().Expect("Home.log is damaged: 1 entry cannot be read", mrOk);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_TRUE(IOBodrelIsReadOnly());
  EXPECT_FALSE(BodrelChanged);
  ASSERT_TRUE(IOBodrelClose());
  EXPECT_EQ(ReadFile(Home), bytes);
  EXPECT_EQ(ReadFile(Home + ".damaged"), bytes);
}

// A damaged entry hides only itself: the others read, the log is kept as
// it was, and the next save writes it again without the damaged entry.
TEST_F(AccessPassword, ADamagedLogEntryIsSkippedCountedAndKept) {
  Dialogs().Expect("Access to Home.bxt", mrOk, false, "open sesame");
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  for (int n : {1, 2}) {
    TBodrel r, changed;
    IOBodrelReadRecord("", r, n);
    changed = r;
    changed.Data.Qty = 0;
    IOBodrelModifyRecord("", changed, n, r, "", "*", false);
  }
  ASSERT_TRUE(IOBodrelClose());
  const std::string log = BodrelsFolder + "Home.log";
  TStrList lines;
  std::string name;
  StrListLoadSingle(log, name, lines);
  ASSERT_EQ(lines.size(), 4u);
  lines[2][lines[2].size() / 2] ^= 1;
  ASSERT_TRUE(StrListSaveToFile(log, name, lines));
  const std::string damaged = ReadFile(log);

  Dialogs().Expect("Access to Home.bxt", mrOk, false, "open sesame");
  Dialogs().Expect("Home.log is damaged: 1 entry cannot be read.\r\n\r\nA copy of it as it was is kept as " + log +
                       ".damaged.",
                   mrOk);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_EQ(LogEntryCount(""), 2);
  TBodrel r, changed;
  IOBodrelReadRecord("", r, 3);
  changed = r;
  changed.Data.Qty = 1;
  IOBodrelModifyRecord("", changed, 3, r, "", "*", false);
  ASSERT_TRUE(IOBodrelClose());
  EXPECT_EQ(ReadFile(log + ".damaged"), damaged);
  Dialogs().Expect("Access to Home.bxt", mrOk, false, "open sesame");
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_EQ(LogEntryCount(""), 3);
}

// A change whose entry cannot be written is never saved without it.
TEST_F(AccessPassword, AChangeWhoseEntryCannotBeWrittenIsNotSaved) {
  const std::string log = BodrelsFolder + "Home.log";
  FileDeleteIfExists(log);
  ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
  const std::string bytes = ReadFile(Home);
  Dialogs().Expect("Access to Home.bxt", mrOk, false, "open sesame");
  Dialogs().Expect("Cannot read " + log, mrOk);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  TBodrel r, changed;
  IOBodrelReadRecord("", r, 1);
  changed = r;
  changed.Data.Qty = 0;
  Dialogs().Expect("Cannot read " + log, mrOk);
  IOBodrelModifyRecord("", changed, 1, r, "", "*", false);
  Dialogs().Expect("A change could not be written to its transaction log", mrOk);
  EXPECT_FALSE(IOBodrelSave(true));
  EXPECT_EQ(ReadFile(Home), bytes);
  // Given up at the close, as any change that could not be saved.
  Dialogs().Expect("A change could not be written to its transaction log", mrOk);
  Dialogs().Expect("could not be saved.\r\n\r\nClose it anyway and lose your changes?", mrYes);
  ASSERT_TRUE(IOBodrelClose());
  EXPECT_EQ(ReadFile(Home), bytes);
}

// A new password seals the whole log again: its entries read in a later
// run, which holds only the new key.
TEST_F(AccessPassword, ANewPasswordKeepsTheLogReadable) {
  Dialogs().Expect("Access to Home.bxt", mrOk, false, "open sesame");
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  ASSERT_TRUE(IOBodrelSetAccessPassword("New Key"));
  ASSERT_TRUE(IOBodrelClose());
  IOBodrelForgetAccessKeys();
  ExpectNothingLegible(BodrelsFolder + "Home.log");
  Dialogs().Expect("Access to Home.bxt", mrOk, false, "new key");
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_EQ(LogEntryCount(""), 1);
  EXPECT_EQ(StrCsvGetItem(5, LogReadLine("", 1)), "Winery 4");
}

// While a protected bodrel is open, no record text reaches the run log
// (which is kept in the clear and goes with crash reports).
TEST_F(AccessPassword, NoRecordTextReachesTheRunLogWhileItIsOpen) {
  Dialogs().Expect("Access to Home.bxt", mrOk, false, "open sesame");
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  Dialogs().Expect("Winery 2", mrOk);
  ConfirmMsg(0, "Winery 2 has no bottles left");
  ASSERT_TRUE(IOBodrelClose());
  Dialogs().Expect("Winery 3", mrOk);
  ConfirmMsg(0, "Winery 3 has no bottles left");
  LogTraceFlush();
  EXPECT_FALSE(RunLogWrote("Winery 2"));
  EXPECT_TRUE(RunLogWrote("Winery 3"));
}

}  // namespace
}  // namespace drovel::test
