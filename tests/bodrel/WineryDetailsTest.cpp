// The user's extra winery details: keys, setting and removing, the shared
// file's merge into memory, its save with the dated backup, and what a
// damaged or unreadable shared file leaves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "bodrel/RecordChanges.h"
#include "common/Csv.h"
#include "common/GuideSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsReference.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "StorageFixture.h"

namespace drovel {
namespace {

using test::Dialogs;
using namespace std::string_literals;

// Fixture for the winery details held in WineryDetailsLines and in the shared file Wineries.csv.
// Tests fill either side directly, run a set, read or save, then compare both. The details hang on
// country code and winery, not on a single wine.
class WineryDetails : public test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    // Regions without a known country code take this one, so keys such as "USA Hill" below depend
    // on it.
    UserCountry = "USA";
    Shared = WineriesFolder + "Wineries.csv";
  }

  // Varies only the two fields that make up the key: winery "Hill" in region "AUS Barossa" gives
  // "AUS Hill".
  static TBodrel At(const std::string& winery, const std::string& region) {
    TBodrel r = Wine(winery, "Reserve", "Shiraz", 1, 10);
    r.Wine.Names.Region = region;
    return r;
  }
  // The shared file's lines after its name line.
  TStrList SharedLines() const {
    std::string name = WineryDetailsSectionName;
    TStrList lines;
    StrListLoadSingle(Shared, name, lines);
    EXPECT_EQ(name, WineryDetailsSectionName);
    return lines;
  }
  // The ASSERT leaves only this helper: a failed write is recorded as a failure, but the calling
  // test goes on.
  void WriteShared(const TStrList& lines) const {
    ASSERT_TRUE(StrListSaveToFile(Shared, WineryDetailsSectionName, lines));
  }
  // Stored texts carry some characters as codes such as "&#226;", so they are decoded before a
  // test compares them with plain text.
  static std::string Details(const TBodrel& r) { return StrDecodeLine(IOBodrelGetWineryDetails("", r)); }

  std::string Shared;
};

TEST_F(WineryDetails, KeysAndTheirLines) {
  struct TCase {
    const char* Region;
    const char* Winery;
    const char* Key;
  } const cases[] = {
      {"AUS Barossa", "Hill", "AUS Hill"},
      {"NZL Marlborough", "Hill", "NZL Hill"},
      {"Somewhere Else", "Hill", "USA Hill"},  // no known code: the user's country
      {"", "Hill", "USA Hill"},
      {"AUS Barossa", "", ""},  // no winery, no key
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Region + std::string("/") + c.Winery);
    EXPECT_EQ(IOBodrelWineryDetailsKey(At(c.Winery, c.Region)), c.Key);
  }
  // The last step of the fallback: neither the region nor the user's country gives a listed code,
  // so the key starts with "AUS".
  UserCountry = "XXX";  // not listed either
  EXPECT_EQ(IOBodrelWineryDetailsKey(At("Hill", "Nowhere")), "AUS Hill");

  // The second key contains a comma and is therefore quoted in its line; the lookup below takes it
  // without the quotes and finds index 1.
  WineryDetailsLines = {"AUS Hill,Up the road", "\"NZL Dale, Sons\",By the river"};
  EXPECT_EQ(IOBodrelWineryDetailsIndex("aus HILL"), 0) << "case is ignored";
  EXPECT_EQ(IOBodrelWineryDetailsIndex("NZL Dale, Sons"), 1);
  EXPECT_EQ(IOBodrelWineryDetailsIndex("FRA Hill"), -1);
  // An empty key matches no line, which is why a wine without a winery gets empty details further
  // down.
  EXPECT_EQ(IOBodrelWineryDetailsIndex(""), -1);
  EXPECT_EQ(Details(At("Hill", "AUS Barossa")), "Up the road");
  EXPECT_EQ(Details(At("Hill", "FRA Bordeaux")), "");
  EXPECT_EQ(Details(At("", "AUS Barossa")), "");
}

TEST_F(WineryDetails, SetReplaceAndRemove) {
  const TBodrel hill = At("Hill", "AUS Barossa"), dale = At("Dale", "AUS Barossa");
  IOBodrelSetWineryDetails("", hill, "Up the road", false);
  IOBodrelSetWineryDetails("", dale, "   ", false);  // blank and new: nothing to keep
  ASSERT_EQ(WineryDetailsLines.size(), 1u);
  EXPECT_FALSE(WineryDetailsChanged) << "written at once";
  EXPECT_EQ(SharedLines(), TStrList{"AUS Hill,Up the road"});

  // Differs from the stored key only in case, so it replaces the line instead of adding a second
  // one, and its spelling "AUS HILL" becomes the stored key.
  IOBodrelSetWineryDetails("", At("HILL", "AUS Barossa"), "Down the road", false);
  EXPECT_EQ(Details(hill), "Down the road");
  EXPECT_EQ(WineryDetailsLines.size(), 1u);

  IOBodrelSetWineryDetails("", dale, "Dale details", false);
  // Blank without deletion stays in memory until the save drops it, the
  // last line as well as any other.
  IOBodrelSetWineryDetails("", dale, "", false);
  EXPECT_EQ(WineryDetailsLines.size(), 1u) << "the save that followed dropped it";
  EXPECT_EQ(SharedLines(), TStrList{"AUS HILL,Down the road"}) << "the key as last given";

  IOBodrelSetWineryDetails("", hill, "", true);
  EXPECT_TRUE(WineryDetailsLines.empty());
  EXPECT_TRUE(SharedLines().empty());

  // Without a winery there is no key to store the text under, so the call leaves the list empty.
  IOBodrelSetWineryDetails("", At("", "AUS Barossa"), "No winery", false);
  EXPECT_TRUE(WineryDetailsLines.empty());
}

TEST_F(WineryDetails, TheSaveDropsEveryBlankLineTheLastOneToo) {
  // Blank in four ways: nothing after the comma, a coded line break, a quoted raw line break, and
  // spaces. Three blank lines stand in a row at the end, so a removal that skipped the line moving
  // up into the gap would show.
  WineryDetailsLines = {"AUS A,", "AUS B,Kept", "AUS C,&#13;&#10;", "AUS D,\"\r\n\"", "AUS E,  "};
  IOBodrelSaveWineries();
  EXPECT_EQ(WineryDetailsLines, TStrList{"AUS B,Kept"});
  EXPECT_EQ(SharedLines(), TStrList{"AUS B,Kept"});
  EXPECT_FALSE(WineryDetailsChanged);
}

TEST_F(WineryDetails, TextsOfAnyBytesComeBackAsTheyWere) {
  const TBodrel wine = At("Ch\xE2teau \"Haut\", Sud", "FRA Bordeaux");
  const std::string text = "Route 5, \"Le Bourg\"\r\nTel. +33 1\\2 \xE9t\xE9";
  IOBodrelSetWineryDetails("", wine, text, false);
  // A read keeps what memory already holds, so the list is emptied first; the text compared below
  // can then come only from the file.
  WineryDetailsLines.clear();
  IOBodrelReadWineries();
  EXPECT_EQ(Details(wine), text);
}

TEST_F(WineryDetails, SaveBacksUpTheSharedFileIntoTheBackupFolder) {
  WriteShared({"AUS Old,Before"});
  const std::string before = test::ReadFile(Shared);
  struct TCase {
    const char* Name;
    std::string Setting;
    std::string Folder;
  } const cases[] = {
      {"no trailing slash", test::TestRoot() + "/backups", test::TestRoot() + "/backups/"},
      {"trailing slash", test::TestRoot() + "/other/", test::TestRoot() + "/other/"},
      {"no setting", "", DefaultBackupFolder},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    BackupDirectory = c.Setting;
    // A save with nothing changed writes nothing, so each case has to set the flag again after the
    // previous save.
    WineryDetailsChanged = true;
    // The previous case's save replaced the file with the lines in memory; putting the old bytes
    // back gives every case the same backup to expect.
    test::WriteFile(Shared, before);
    IOBodrelSaveWineries();
    EXPECT_EQ(test::ReadFile(c.Folder + "Backup 15 Mar 2021 of Wineries.csv"), before);
  }
  // The empty setting of the last case did more than fall back for one save: the default folder is
  // now the setting itself.
  EXPECT_EQ(BackupDirectory, DefaultBackupFolder);
  EXPECT_FALSE(test::FileExists(test::TestRoot() + "/backupsBackup 15 Mar 2021 of Wineries.csv"));
  EXPECT_TRUE(test::FileExists(TempFolder + "Local_Winery.csv"));

  // Unchanged: nothing is written.
  test::WriteFile(Shared, "planted");
  IOBodrelSaveWineries();
  EXPECT_EQ(test::ReadFile(Shared), "planted");
}

TEST_F(WineryDetails, ReadMergesKeepingWhatMemoryHolds) {
  // The second key has its accented letter as a code while the file below has it as a raw byte;
  // both count as the same key, so memory's line wins.
  WineryDetailsLines = {"AUS Hill,Mine", "FRA Ch&#226;teau,Mine too"};
  WriteShared({"aus hill,Theirs", "NZL Dale,New", ",No key", "  ,Blank key", "USA Ridge,Also new", "nzl DALE,Again",
               "FRA Ch\xe2teau,Raw byte"});
  IOBodrelReadWineries();
  // Of seven lines in the file two are added. Two match keys in memory, two have no usable key,
  // and "nzl DALE" repeats the "NZL Dale" merged just before it, so the first one in the file
  // stays.
  EXPECT_EQ(WineryDetailsLines,
            (TStrList{"AUS Hill,Mine", "FRA Ch&#226;teau,Mine too", "NZL Dale,New", "USA Ridge,Also new"}));
  EXPECT_FALSE(WineriesReadOnly);
  IOBodrelReadWineries();
  EXPECT_EQ(WineryDetailsLines.size(), 4u) << "a second read adds nothing";
  EXPECT_EQ(Details(At("Dale", "NZL Marlborough")), "New");
}

TEST_F(WineryDetails, DamagedSharedFileKeepsWhatReadsSoundly) {
  struct TCase {
    const char* Name;
    // A std::string, since the binary case contains a zero byte: its s-suffixed literal keeps the
    // bytes after it, where a plain C string would end there.
    std::string Bytes;
  } const cases[] = {
      {"binary", "Extra Winery Details\r\nAUS Hill,Up\r\n\x01\xFF\x00\x7F,\x80\r\n"s},
      {"cut short", "Extra Winery Details\r\nAUS Hill,Up\r\nNZL Da"},
      {"no name line", "AUS Hill,Up\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WineryDetailsLines.clear();
    test::WriteFile(Shared, c.Bytes);
    IOBodrelReadWineries();
    EXPECT_FALSE(WineriesReadOnly);
    for (const std::string& line : WineryDetailsLines) EXPECT_FALSE(StrTrim(StrCsvGetItem(0, line)).empty());
    // Damage does not make the list read-only: a new entry is still accepted and written, and file
    // and memory agree afterwards.
    IOBodrelSetWineryDetails("", At("Ridge", "USA Napa"), "Added", false);
    EXPECT_EQ(Details(At("Ridge", "USA Napa")), "Added");
    EXPECT_EQ(SharedLines(), WineryDetailsLines);
  }
}

TEST_F(WineryDetails, UnreadableSharedFileIsNeverWrittenBack) {
  struct TCase {
    const char* Name;
    std::function<void(const std::string&)> Make;
  } const cases[] = {
      {"a pipe", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"a line beyond any bound",
       [](const std::string& f) {
         test::WriteFile(f, "Extra Winery Details\r\nAUS Hill,Up\r\nAUS Dale," + std::string(BodrelLineLimit + 10, 'x'));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // mkfifo fails on an existing name, and the pipe of the first case must be gone before the
    // second writes an ordinary file.
    FileDeleteIfExists(Shared);
    c.Make(Shared);
    // The file is compared by its stat data, because opening a pipe to read its contents would
    // wait for a writer.
    struct stat before {};
    ASSERT_EQ(::stat(Shared.c_str(), &before), 0);
    WineryDetailsLines = {"USA Ridge,Mine"};
    Dialogs().Expect("Unable to read Winery datafile\r\n\r\n Restart The Droveled Bodrel", mrOk);
    IOBodrelReadWineries();
    EXPECT_TRUE(WineriesReadOnly);
    EXPECT_TRUE(test::RunLogWrote("Winery.csv set to Read-Only"));

    IOBodrelSetWineryDetails("", At("Ridge", "USA Napa"), "Changed here", false);
    EXPECT_EQ(Details(At("Ridge", "USA Napa")), "Changed here") << "kept in memory";
    // The flag stays set because the change has not reached the file.
    EXPECT_TRUE(WineryDetailsChanged);
    struct stat after {};
    ASSERT_EQ(::stat(Shared.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    // The same inode shows that no new file was put in place under the old name, which equal mode
    // and size alone would not prove.
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
}

// The record changes compare the details given with the bodrel's own
// before the guide's, and store only what differs.
TEST_F(WineryDetails, RecordChangesStoreTheirDetails) {
  int guideAsked = 0;
  // Stands in for the guide with a fixed text and counts the calls, so the test can tell whether
  // the guide was consulted at all.
  GuideSlots.RefWineryDetailsText = [&](const TBodrel&, bool) {
    ++guideAsked;
    return std::string("From the guide");
  };
  const std::string bodrel = BodrelsFolder + "Home.bxt";
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 6, 20)});
  TBodrel dale = Wine("Dale", "Gold", "Merlot", 3, 10);
  ASSERT_GT(IOBodrelAddRecord("", dale, "From the guide", ""), 0);
  EXPECT_TRUE(WineryDetailsLines.empty()) << "the guide's details are not copied";

  TBodrel again = Wine("Dale", "Silver", "Merlot", 1, 10);
  ASSERT_GT(IOBodrelAddRecord("", again, "My notes on Dale", ""), 0);
  EXPECT_EQ(Details(dale), "My notes on Dale");
  EXPECT_EQ(SharedLines(), TStrList{"AUS Dale,My notes on Dale"});

  // The earlier adds may have asked the guide, so counting starts afresh for the third one.
  guideAsked = 0;
  TBodrel third = Wine("Dale", "Bronze", "Merlot", 1, 10);
  ASSERT_GT(IOBodrelAddRecord("", third, "My notes on Dale", ""), 0);
  EXPECT_EQ(guideAsked, 0) << "the bodrel's own details come first";

  TBodrel stored;
  // Hill is record 1, so the first Dale wine added is record 2.
  IOBodrelReadRecord("", stored, 2);
  TBodrel changed = stored;
  IOBodrelModifyRecord("", changed, 2, stored, "Moved to the hill", "", false);
  EXPECT_EQ(Details(dale), "Moved to the hill");
  // Read again so that the old record handed to the next change is the one now stored.
  IOBodrelReadRecord("", stored, 2);
  changed = stored;
  // Blank details with the last argument true remove the winery's line, from the shared file as
  // well.
  IOBodrelModifyRecord("", changed, 2, stored, "", "", true);
  EXPECT_EQ(Details(dale), "");
  EXPECT_TRUE(SharedLines().empty());
}

}  // namespace
}  // namespace drovel
