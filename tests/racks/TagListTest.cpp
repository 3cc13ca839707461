// The bodrel-wide tag list: the capped load for the drop-down, the full
// rebuild with its cache file, the uniqueness check and its messages, and
// giving bottles tags.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "RacksFixture.h"
#include "bodrel/BodrelFiles.h"
#include "common/DoConfirm.h"
#include "common/SafeCopy.h"
#include "common/TextFiles.h"
#include "common/RacksSlots.h"
#include "pages/PagesView.h"

namespace drovel::test {
namespace {

class TagList : public RacksTest {
 protected:
  void SetUp() override {
    RacksTest::SetUp();
    Home = BodrelsFolder + "Home.bxt";
    // The Bodrel page's tag box, as a view of items.
    PagesView.Items = [this](const std::string& name) { return name == "sBodrelTag" ? dropdown : TStrList(); };
    PagesView.SetItems = [this](const std::string& name, const TStrList& items) {
      if (name == "sBodrelTag") dropdown = items;
    };
  }
  // Records 1..count, record n holding the tag "T<n>".
  void OpenTagged(int count) {
    std::vector<TBodrel> wines;
    for (int n = 1; n <= count; ++n) wines.push_back(Wine(n, 1, "T" + std::to_string(n)));
    OpenInMemory(Home, wines);
  }
  static bool Free(const std::string& tag, const std::string& message = "") {
    return DoTagTagsAreFree("", BlankBodrel, -1, nullptr, tag, message);
  }
  std::string Home;
  TStrList dropdown;
};

// ---- Loading and rebuilding

TEST_F(TagList, TheDropDownLoadStopsAfterFiftyTagsButTheCheckSeesThemAll) {
  OpenTagged(120);
  DoTagLoadTagList("");
  EXPECT_EQ(BodrelTagList.size(), 51u);
  EXPECT_EQ(BodrelTagList.front(), "T1");
  EXPECT_EQ(BodrelTagListOwner, "");
  Dialogs().Expect("Tag \"T100\" is already used in this bodrel as a tag", mrOk);
  EXPECT_FALSE(Free("T100", DoTagDuplicateTagMessage("N")));
  EXPECT_TRUE(Free("T121"));
}

TEST_F(TagList, TheLoadTrimsProperCasesDecodesAndTakesEachTagOnce) {
  OpenInMemory(Home, {Wine(1, 3, "abc1, ABC1 ,\"ca&#233;\""), Wine(2, 2, "x9;Y8")});
  DoTagLoadTagList("");
  EXPECT_EQ(BodrelTagList, (TStrList{"Abc1", "Ca\xE9", "X9", "Y8"}));
}

TEST_F(TagList, TheRebuildKeepsEveryTagAsStoredAndWritesItsCache) {
  OpenInMemory(Home, {Wine(1, 3, "1;2;3"), Wine(2, 2, "b7,,"), Wine(3, 2, "1")});
  DoTagRebuildTagList("");
  EXPECT_EQ(BodrelTagList, (TStrList{"", "1", "2", "3", "b7", "1"}));

  const std::string cache = IOBodrelTagListFileName(Home);
  ASSERT_TRUE(FileExists(cache));
  std::string name = StrListNoName;
  TStrList cached;
  StrListLoadSingle(cache, name, cached);
  EXPECT_EQ(cached, BodrelTagList);
  struct stat folder {};
  ASSERT_EQ(::stat(TempFolder.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  // A bodrel of the same name in another folder keeps its own cache.
  const std::string twin = TestRoot() + "/elsewhere/Home.bxt";
  EXPECT_NE(IOBodrelTagListFileName(twin), cache);

  // The save deletes the cache.
  WriteFile(Home, "");
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(false));
  EXPECT_FALSE(FileExists(cache));
}

// Rebuilds follow the stored lines as they stand: a record waiting to be
// written, then written, and a cache deleted meanwhile comes back.
TEST_F(TagList, ARebuildFollowsEveryChangeOfTheStoredRecords) {
  OpenInMemory(Home, {Wine(1, 3, "1;2;3"), Wine(2, 2, "b7")});
  DoTagRebuildTagList("");
  EXPECT_EQ(BodrelTagList, (TStrList{"", "1", "2", "3", "b7"}));

  TBodrel second;
  ASSERT_TRUE(IOBodrelReadRecord("", second, 2));
  second.Data.Tags = "c9";
  IOBodrelWriteRecord("", second, 2, false);
  DoTagRebuildTagList("");
  EXPECT_EQ(BodrelTagList, (TStrList{"", "1", "2", "3", "c9"}));
  IOBodrelFlushPendingRecord();
  DoTagRebuildTagList("");
  EXPECT_EQ(BodrelTagList, (TStrList{"", "1", "2", "3", "c9"}));

  const std::string cache = IOBodrelTagListFileName(Home);
  ASSERT_TRUE(FileExists(cache));
  FileDeleteIfExists(cache);
  DoTagRebuildTagList("");
  EXPECT_EQ(BodrelTagList, (TStrList{"", "1", "2", "3", "c9"}));
  EXPECT_TRUE(FileExists(cache));
}

// A protected bodrel's tags never stand outside it in the clear: no cache
// is written for it, and none outlives its close.
TEST_F(TagList, AProtectedBodrelKeepsNoCacheOfItsTags) {
  WriteBodrelFile(Home, {Wine(1, 1, "Secret1")}, {});
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  ASSERT_TRUE(IOBodrelSetAccessPassword("Open Sesame"));
  DoTagRebuildTagList("");
  EXPECT_EQ(BodrelTagList, (TStrList{"", "Secret1"}));
  const std::string cache = IOBodrelTagListFileName(Home);
  EXPECT_FALSE(FileExists(cache));
  WriteFile(cache, "Secret1\r\n");
  ASSERT_TRUE(IOBodrelClose());
  EXPECT_FALSE(FileExists(cache));
}

TEST_F(TagList, TheOpenDeletesTheCache) {
  WriteBodrelFile(Home, {Wine(1, 1, "T1")}, {});
  const std::string cache = IOBodrelTagListFileName(Home);
  WriteFile(cache, "T1\r\n");
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_FALSE(FileExists(cache));
}

TEST_F(TagList, ACheckForAnotherBodrelReadsThatBodrel) {
  const std::string other = BodrelsFolder + "Other.bxt";
  WriteBodrelFile(Home, {Wine(1, 1, "H1")}, {});
  WriteBodrelFile(other, {Wine(1, 1, "O1")}, {});
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  DoTagLoadTagList("");
  EXPECT_TRUE(DoTagTagsAreFree(other, BlankBodrel, -1, nullptr, "H1", ""));
  EXPECT_EQ(BodrelTagListOwner, other);
  EXPECT_FALSE(DoTagTagsAreFree(other, BlankBodrel, -1, nullptr, "o1", ""));
  EXPECT_TRUE(FileExists(IOBodrelTagListFileName(other)));
}

// ---- The uniqueness check

TEST_F(TagList, TagsAreComparedIgnoringCaseAndTheEditedRecordsOwnTagsPass) {
  OpenInMemory(Home, {Wine(1, 2, "abc1,Z9")});
  EXPECT_FALSE(Free("ABC1"));
  TagListStart = {"ABC1"};
  EXPECT_TRUE(Free("abc1"));
  TagListStart.clear();
  // A list of candidates stops at the first taken one.
  const TStrList candidates = {"", "new", "z9", "abc1"};
  Dialogs().Expect("Tag z9 is duplicated", mrOk);
  EXPECT_FALSE(DoTagTagsAreFree("", BlankBodrel, -1, &candidates, "", " is duplicated"));
  EXPECT_TRUE(Free(""));
}

TEST_F(TagList, ATagMayNotRepeatOnAnotherBottleOfTheRecord) {
  OpenInMemory(Home, {});
  const TBodrel record = Wine(1, 3, "A,B,b");
  EXPECT_FALSE(DoTagTagsAreFree("", record, 0, nullptr, "B", ""));
  EXPECT_TRUE(DoTagTagsAreFree("", record, 1, nullptr, "B", ""));
  // The same text exactly: another case is another text here.
  EXPECT_TRUE(DoTagTagsAreFree("", record, 0, nullptr, "a", ""));
  EXPECT_TRUE(DoTagTagsAreFree("", record, -1, nullptr, "B", ""));
}

TEST_F(TagList, DuplicateMessages) {
  EXPECT_EQ(DoTagDuplicateTagMessage("X"), "");
  EXPECT_EQ(DoTagDuplicateTagMessage("Y"),
            "\" is already used in this bodrel as a tag\r\n\r\nChange \"Next Tag\" on the Add Wine preference page");
  EXPECT_EQ(DoTagDuplicateTagMessage("N"), "\" is already used in this bodrel as a tag\r\n\r\nPlease enter another tag");
  OpenTagged(1);
  EXPECT_FALSE(Free("T1", DoTagDuplicateTagMessage("X")));
  EXPECT_TRUE(Dialogs().Shown.empty());
}

TEST_F(TagList, ATagFreedByATakeOutIsFreeAgain) {
  OpenTagged(2);
  DoTagRebuildTagList("");
  TBodrel first = Read(1);
  ASSERT_TRUE(DoTagReplaceTag("", first, "T1", "", ""));
  IOBodrelWriteRecord("", first, 1, false);
  // The list still holds T1; the record still to be written does not.
  TBodrel second = Read(2);
  EXPECT_TRUE(DoTagReplaceTag("", second, "T2", "T1", DoTagDuplicateTagMessage("N")));
  EXPECT_EQ(IOBodrelGetField("", second, fid::TagN, 0), "T1");
}

// ---- Giving bottles tags

TEST_F(TagList, SettingATagUpdatesTheDropDownAndTheList) {
  OpenTagged(1);
  DoTagRebuildTagList("");
  TBodrel r = Wine(5, 2, "A1,A2", "Main,Main", "1,2", "1,1");
  dropdown = {"", "A1", "A2"};
  ASSERT_TRUE(DoTagSetBottleTag("", r, 1, "B2", ""));
  EXPECT_EQ(IOBodrelGetField("", r, fid::Tags), "A1;B2");
  EXPECT_EQ(dropdown, (TStrList{"", "A1", "B2"}));
  EXPECT_EQ(BodrelTagList.back(), "B2");
  // An empty tag takes the bottle's place off too.
  ASSERT_TRUE(DoTagSetBottleTag("", r, 0, "", ""));
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackNames), ";Main");
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackCols), ";2");
  EXPECT_EQ(IOBodrelGetField("", r, fid::Tags), ";B2");

  // A taken tag changes nothing, not even the drop-down.
  dropdown.clear();
  Dialogs().Expect("Tag \"t1\" is already used", mrOk);
  EXPECT_FALSE(DoTagSetBottleTag("", r, 1, "t1", DoTagDuplicateTagMessage("N")));
  EXPECT_EQ(IOBodrelGetField("", r, fid::Tags), ";B2");
  EXPECT_TRUE(dropdown.empty());
  EXPECT_FALSE(DoTagSetBottleTag("", r, -1, "Q", ""));
}

TEST_F(TagList, ATagTheListFieldDoesNotHoldIsWrittenOnlyByTheBatchImport) {
  OpenTagged(1);
  // The tag "x,y" reads whole for its bottle, but splits in the tag list.
  TBodrel r = Wine(5, 1, "\"x,y\"");
  EXPECT_TRUE(DoTagSetBottleTag("", r, 0, "Z1", ""));
  EXPECT_EQ(IOBodrelGetField("", r, fid::TagN, 0), "x,y");
  BatchImportRunning = true;
  EXPECT_TRUE(DoTagSetBottleTag("", r, 0, "T1", ""));
  BatchImportRunning = false;
  EXPECT_EQ(IOBodrelGetField("", r, fid::TagN, 0), "T1");
}

TEST_F(TagList, ReplacingTags) {
  OpenTagged(1);
  TBodrel r = Wine(5, 3, "A1,,A3");
  const TBodrel before = r;
  EXPECT_TRUE(DoTagReplaceTag("", r, "A1", "A1", ""));
  EXPECT_TRUE(DoTagReplaceTag("", r, "Q9", "B1", ""));
  EXPECT_EQ(r.Data.Tags, before.Data.Tags);
  EXPECT_TRUE(dropdown.empty());
  // The old tag found ignoring case; an empty old tag names the first
  // bottle without one, also past the end of the list.
  EXPECT_TRUE(DoTagReplaceTag("", r, "a3", "B3", ""));
  EXPECT_TRUE(DoTagReplaceTag("", r, "", "B2", ""));
  EXPECT_EQ(IOBodrelGetField("", r, fid::Tags), "A1;B2;B3");
  TBodrel fresh = Wine(6, 2, "");
  EXPECT_TRUE(DoTagReplaceTag("", fresh, "", "N1", ""));
  EXPECT_EQ(IOBodrelGetField("", fresh, fid::Tags), "N1");
  Dialogs().Expect("Tag T1", mrOk);
  EXPECT_FALSE(DoTagReplaceTag("", fresh, "", "T1", " is taken"));
  EXPECT_EQ(IOBodrelGetField("", fresh, fid::Tags), "N1");
}

// ---- Through the slots

TEST_F(TagList, StorageAndThePagesReachTheTagsThroughTheirSlots) {
  OpenTagged(3);
  RacksSlots.DoTagLoadTagList("");
  EXPECT_EQ(BodrelTagList.size(), 3u);
  const TStrList tags = {"T3"};
  EXPECT_FALSE(RacksSlots.DoTagTagsAreFree("", BlankBodrel, -1, &tags, "", ""));
  TBodrel r = Wine(9, 1, "");
  EXPECT_TRUE(RacksSlots.DoTagReplaceTag("", r, "", "T9", ""));
  EXPECT_EQ(IOBodrelGetField("", r, fid::Tags), "T9");
  EXPECT_FALSE(RacksSlots.DoTagLoadRackDefinitions().empty());
  TagRackNames = {"x"};
  RacksSlots.BodrelRackNamesClear();
  EXPECT_TRUE(TagRackNames.empty());
}

}  // namespace
}  // namespace drovel::test
