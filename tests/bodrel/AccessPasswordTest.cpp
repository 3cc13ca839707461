// The access password keeps a bodrel's records, its transaction log and its
// backups from whoever has the files but not the password: they are
// encrypted with a key derived from the password, which the file never
// holds.
#include <gtest/gtest.h>

#include "BodrelFixture.h"
#include "bodrel/BodrelCipher.h"
#include "bodrel/RecordHelpers.h"
#include "common/Csv.h"
#include "common/IniFile.h"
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

// A line an earlier build scrambled with a key from the stored hash is read
// once the password opened the bodrel, and the next save seals it.
TEST_F(AccessPassword, LinesOfAnEarlierBuildAreReadAndSealedAgain) {
  // The earlier scrambler's key: the FNV-1a hash of the stored hash, mixed
  // with the line number.
  auto earlierKey = [](int line, const std::string& hash) {
    uint32_t h = 2166136261u;
    for (unsigned char c : hash) h = (h ^ c) * 16777619u;
    return h ^ (uint32_t(line) * 0x9E3779B1u);
  };
  const std::string old = BodrelsFolder + "Old.bxt";
  WriteBodrelFile(old, IOBodrelHeaderLine("", Hash),
                  {IOBodrelScrambleText(earlierKey(1, Hash), StoredLine(Wine(7)))});
  Dialogs().Expect("Access to Old.bxt", mrOk, false, "open sesame");
  ASSERT_TRUE(BodrelUserOpenBodrel(old));
  ASSERT_EQ(Count(), 1);
  TBodrel r;
  IOBodrelReadRecord("", r, 1);
  EXPECT_EQ(r.Wine.Names.Winery, "Winery 7");
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(true));
  ExpectNothingLegible(old);
}

}  // namespace
}  // namespace drovel::test
