// Damaged and hostile bodrel files: cut short, cut-short safe-write copies,
// more records than a bodrel holds, endless lines; and storage that
// refuses every change of a bodrel that may not be changed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "bodrel/BodrelCopy.h"
#include "BodrelFixture.h"
#include "common/IniFile.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"

namespace drovel::test {
namespace {

class DamagedFiles : public HomeBodrelTest {
 protected:
  void WriteWines(const std::string& path, int count) {
    TStrList lines;
    for (int i = 1; i <= count; ++i) lines.push_back(StoredLine(Wine(i)));
    WriteBodrelFile(path, IOBodrelHeaderLine("", ""), lines, {MainRackLine});
  }
  static int Count() {
    TBodrel work;
    return IOBodrelRecordCount("", work);
  }
};

// A file cut short is kept as it was, and opens read-only unless the user
// lets it be repaired.
TEST_F(DamagedFiles, ACutShortBodrelIsKeptAndOpensReadOnlyUnlessRepaired) {
  struct Case {
    const char* cutBefore;  // the file ends just before this text
    int records;            // the records that can be read
    const char* said;
  } cases[] = {
      {"Winery 3", 2, "it ends early, inside its records"},
      {"Main,", 3, "its sections stop early"},
      {"Config", 3, "its sections stop early"},
  };
  for (const Case& c : cases) {
    for (bool repair : {false, true}) {
      SCOPED_TRACE(std::string(c.cutBefore) + (repair ? ", repaired" : ", kept"));
      for (const std::string& old : FileListFolder(BodrelsFolder)) ::unlink((BodrelsFolder + old).c_str());
      WriteWines(Home, 3);
      const std::string whole = ReadFile(Home);
      const std::string cut = whole.substr(0, whole.find(c.cutBefore));
      WriteFile(Home, cut);
      Dialogs().Expect(Home + " is damaged: " + std::string(c.said) + ".\r\n\r\nA copy of it as it was is kept as " +
                           Home + ".damaged.\r\n\r\nRepair it?",
                       repair ? mrYes : mrNo);
      ASSERT_TRUE(BodrelUserOpenBodrel(Home));
      EXPECT_EQ(Count(), c.records);
      EXPECT_EQ(ReadFile(Home + ".damaged"), cut);
      EXPECT_EQ(IOBodrelIsReadOnly(), !repair);
      EXPECT_EQ(BodrelChanged, repair);
      ASSERT_TRUE(IOBodrelClose());
      if (repair) {
        EXPECT_TRUE(IOBodrelFileComplete(Home));
        EXPECT_NE(ReadFile(Home), cut);
      } else {
        EXPECT_EQ(ReadFile(Home), cut);
      }
    }
  }
}

TEST_F(DamagedFiles, EachDamagedOpenKeepsACopyOfItsOwn) {
  WriteWines(Home, 3);
  const std::string whole = ReadFile(Home);
  WriteFile(Home, whole.substr(0, whole.find("Winery 3")));
  Dialogs().Expect("kept as " + Home + ".damaged.", mrNo);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  ASSERT_TRUE(IOBodrelClose());
  Dialogs().Expect("kept as " + Home + ".damaged-2.", mrNo);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  // The copy has no wider a mode than the bodrel.
  struct stat st {};
  ASSERT_EQ(::stat((Home + ".damaged-2").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, FilePermissions(Home));
}

TEST_F(DamagedFiles, RecoveryTakesOnlyACompleteSafeWriteCopy) {
  const std::string prewrite = BodrelsFolder + "Prewrite Home.bxt";
  WriteWines(prewrite, 3);
  const std::string whole = ReadFile(prewrite);
  WriteFile(prewrite, whole.substr(0, whole.find("Backups")));
  EXPECT_FALSE(IOBodrelFileComplete(prewrite));
  Dialogs().Expect(Home + " is missing. Its safe-write copy " + prewrite + " is incomplete and was not used.", mrOk);
  Dialogs().Expect("Cannot open " + Home, mrOk);
  EXPECT_FALSE(BodrelUserOpenBodrel(Home));
  EXPECT_FALSE(test::FileExists(Home));

  WriteFile(prewrite, whole);
  Dialogs().Expect(Home + " was missing. It was restored from its complete safe-write copy " + prewrite + ".", mrOk);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_EQ(Count(), 3);
}

TEST_F(DamagedFiles, AnOpenStopsPastTheCapacity) {
  // As many records as a bodrel holds open.
  WriteWines(Home, BodrelCapacity);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_EQ(Count(), BodrelCapacity);
  ASSERT_TRUE(IOBodrelClose());

  // Five million lines: the reading stops soon after the capacity.
  std::string bytes = "DrovelBodrel,2019,201907220,,\r\nheader\r\n";
  const std::string line = StoredLine(Wine(1)) + "\r\n";
  bytes.reserve(bytes.size() + 5'000'000 * 8);
  for (int i = 0; i < 5'000'000; ++i) bytes += i < 3 ? line : "1,a,b\r\n";
  bytes += "EOF\r\n";
  WriteFile(Home, bytes);
  BodrelFileName = Home;
  Dialogs().Expect(Home + " holds more wines than a bodrel can hold (2000).\r\n\r\nIt was not opened", mrOk);
  EXPECT_FALSE(BodrelUserOpenBodrel(Home));
  EXPECT_FALSE(BodrelIsOpen);
  EXPECT_TRUE(BodrelLines.empty());
  EXPECT_EQ(BodrelFileName, "");
  EXPECT_FALSE(test::FileExists(BodrelsFolder + "Home.lok"));
  EXPECT_EQ(ReadFile(Home).size(), bytes.size());
}

// A line longer than a record can be (a line of millions of commas, the hole
// of a sparse file) ends the reading as damage: it is never read whole, and
// the file is kept under a second name, never copied hole and all.
TEST_F(DamagedFiles, ALineLongerThanARecordCanBeEndsTheReadingAsDamage) {
  const std::string header = IOBodrelHeaderLine("", "");
  struct Case {
    const char* name;
    std::function<void()> make;
    int records;
  } cases[] = {
      {"commas",
       [&] {
         WriteBodrelFile(Home, header,
                         {StoredLine(Wine(1)), StoredLine(Wine(2)) + std::string(10'000'000, ','),
                          StoredLine(Wine(3))});
       },
       1},
      {"sparse",
       [&] {
         WriteFile(Home, header + "\r\n");
         ASSERT_EQ(::truncate(Home.c_str(), off_t(3) << 30), 0);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& old : FileListFolder(BodrelsFolder)) ::unlink((BodrelsFolder + old).c_str());
    c.make();
    struct stat before {};
    ASSERT_EQ(::stat(Home.c_str(), &before), 0);
    Dialogs().Expect(Home + " is damaged: it holds a line longer than a record can be.\r\n\r\nA copy of it as it "
                            "was is kept as " + Home + ".damaged.",
                     mrNo);
    ASSERT_TRUE(BodrelUserOpenBodrel(Home));
    EXPECT_EQ(Count(), c.records);
    EXPECT_TRUE(IOBodrelIsReadOnly());
    struct stat kept {};
    ASSERT_EQ(::stat((Home + ".damaged").c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, before.st_ino) << "kept under a second name, not copied";
    ASSERT_TRUE(IOBodrelClose());
    struct stat after {};
    ASSERT_EQ(::stat(Home.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_FALSE(IOBodrelFileComplete(Home));
  }
}

// Another bodrel read without opening it (the alternate bodrel of the Add
// Wine grid, read as the user types) is read within the same limits: a
// sparse one is refused after its first line, and the window is served
// while a long one is read.
TEST_F(DamagedFiles, AnotherBodrelReadWithoutOpeningItIsBoundedToo) {
  const std::string other = BodrelsFolder + "Other.bxt";
  WriteFile(other, IOBodrelHeaderLine("", "") + "\r\n");
  ASSERT_EQ(::truncate(other.c_str(), off_t(3) << 30), 0);
  EXPECT_EQ(IOBodrelCopyOf(other), nullptr);
  EXPECT_TRUE(RunLogWrote("Other.bxt: holds a line longer than a record can be"));

  TStrList lines;
  for (int i = 1; i <= BodrelCapacity; ++i) {
    TBodrel wine = Wine(i);
    IOBodrelSetField("", wine, fid::UserNotes1, std::string(1000, 'n'));
    lines.push_back(StoredLine(wine));
  }
  WriteBodrelFile(other, IOBodrelHeaderLine("", ""), lines);
  const int served = UtilPumpCount();
  const auto copy = IOBodrelCopyOf(other);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->RecordCount(), BodrelCapacity);
  EXPECT_GT(UtilPumpCount(), served);
}

// Storage itself refuses every change of a read-only bodrel: no record
// number, no line, no log entry.
TEST_F(DamagedFiles, ReadOnlyStorageRefusesEveryChange) {
  WriteWines(Home, 2);
  GlobalReadOnlyPassword = IniPasswordHash("Secret");
  Dialogs().Expect("Global read-only mode", mrOk, false, "");
  Dialogs().Expect("Bodrel has been opened in read-only mode", mrOk);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  ASSERT_TRUE(IOBodrelIsReadOnly());
  const TStrList before = BodrelLines;

  TBodrel added = Wine(5);
  EXPECT_EQ(IOBodrelAddRecord("", added, "*", "*"), -1);
  TBodrel merged = Wine(1);
  EXPECT_EQ(IOBodrelAddOrMergeRecord("", merged), -1);
  TBodrel stored;
  IOBodrelReadRecord("", stored, 1);
  TBodrel changed = stored;
  changed.Data.Qty = 40;
  IOBodrelModifyRecord("", changed, 1, stored, "", "*", false);
  IOBodrelDeleteRecord("", stored, 1, false);
  BodrelDeleteAllWines();
  RemoveZeroStockBlocked = false;
  IOBodrelRemoveZeroStock();
  RemoveZeroStockBlocked = true;
  LogAppendRawLine("", "2021,1,1,R,2010,Winery 9,Label 9,Shiraz,0,1");

  EXPECT_EQ(BodrelLines, before);
  EXPECT_FALSE(BodrelChanged);
  EXPECT_EQ(PendingRecord.Number, 0);
  EXPECT_FALSE(LogHasPending());
  EXPECT_EQ(LogEntryCount(""), 0);
  LogCloseLogfile();
  EXPECT_FALSE(test::FileExists(BodrelsFolder + "Home.log"));
  EXPECT_TRUE(RunLogWrote("IOBodrelAddRecord: refused, the bodrel is read-only"));
}

}  // namespace
}  // namespace drovel::test
