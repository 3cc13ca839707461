// Tags found in the other bodrels of the multi-bodrel list.
#include "ScanFixture.h"
#include "bodrel/BodrelFiles.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainView.h"

namespace drovel::test {
namespace {

// Looks for tags in a bodrel other than the open one and takes their bottles out there. Each test
// starts with Home open, holding one bottle tagged T1 with the SKU S-1, while Other exists only on
// disk and is the one entry of the multi-bodrel list. Tags arrive through the scan queue, through
// a batch file or straight through DoScanTagInBodrel. Stock then reads the open bodrel and
// FileStock the file on disk, so the tests can tell which bodrel lost a bottle.
class ScanMulti : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    Home = BodrelsFolder + "Home.bxt";
    Other = BodrelsFolder + "Other.bxt";
    OpenFile(Home, {Tagged("Alpha", "T1", "S-1")});
    WriteOther("", "");
    // The base SetUp clears both settings, so they are filled in after it. The commas keep the
    // remaining three of the four places empty.
    MultiBodrels = Other + ",,,";
    MultiBodrelEnabled = "Y";
  }
  // The other bodrel: a wine whose bottles carry "0012" and "T5".
  void WriteOther(const std::string& readOnlyHash, const std::string& accessHash) {
    // Tagged gives one bottle per tag, so Ridge starts with a stock of 2.
    const TStrList lines = RacksTest::RecordLines({Tagged("Ridge", "0012,T5")});
    const TStrList log = {BodrelLogSeeLogfile}, none;
    ASSERT_TRUE(Str8ListsSaveToFile(Other, 8,
                                    {TListOut{IOBodrelHeaderLine(readOnlyHash, accessHash), &lines},
                                     TListOut{BodrelLogSectionName, &log},
                                     TListOut{WineryDetailsSectionName, &none}, TListOut{RacksSectionName, &none},
                                     TListOut{RulesSectionName, &none}, TListOut{ReportTemplatesSectionName, &none},
                                     TListOut{BackupsSectionName, &none}},
                                    ConfigSectionName, "[Program]\r\n"));
    // The file was rewritten directly on disk, so copies read earlier must not answer for it.
    IOBodrelForgetCopies();
  }
  // Checking the path as well catches a take-out that leaves Other open.
  bool HomeIsOpen() const { return BodrelIsOpen && IOBodrelSameFile(OpenBodrelFile, Home); }

  std::string Home, Other;
};

TEST_F(ScanMulti, QueuedTagOfAnotherBodrelIsTakenOutThereAndHomeOpensAgain) {
  // Ridge stores this tag as "0012"; the match ignores leading zeros, and the log line shows the
  // tag as scanned.
  Queue("12");
  WorkQueue();
  EXPECT_TRUE(HomeIsOpen());
  EXPECT_EQ(FileStock(Other, 1), 1);
  EXPECT_EQ(Stock(1), 1);
  EXPECT_EQ(ScanLogTop().compare(0, 18, "Tag 12 Droveled - "), 0) << ScanLogTop();
  EXPECT_TRUE(Dialogs().Shown.empty());
}

TEST_F(ScanMulti, OtherBodrelsThatMayNotBeSearched) {
  struct Case {
    std::string name, enabled, entries, readOnlyHash, accessHash;
  };
  // Empty entries list Other and "home" lists Home itself, so each row blocks the search in just
  // one way.
  const Case cases[] = {
      {"search off", "N", "", "", ""},
      {"only the open bodrel listed", "Y", "home", "", ""},
      {"access password not given", "Y", "", "", "0123456789abcdef"},
      {"read-only password", "Y", "", "0123456789abcdef", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteOther(c.readOnlyHash, c.accessHash);
    MultiBodrelEnabled = c.enabled;
    MultiBodrels = (c.entries == "home" ? Home : Other) + ",,,";
    Queue("12");
    WorkQueue();
    EXPECT_EQ(ScanLogTop(), "Tag 12 not found");
    EXPECT_TRUE(HomeIsOpen());
    EXPECT_TRUE(Dialogs().Shown.empty());
  }
  WriteOther("", "");
  EXPECT_EQ(FileStock(Other, 1), 2);
}

TEST_F(ScanMulti, TagListsMatchWithoutLeadingZeros) {
  const std::string cache = IOBodrelTagListFileName(Other);
  ASSERT_FALSE(cache.empty());
  struct Case {
    std::string listed, tag;
    bool found;
  };
  // Letter case does not matter either. "0" has nothing left without its zeros, yet must not match
  // an empty line, and neither must an empty tag.
  const Case cases[] = {{"12", "0012", true}, {"0012", "12", true}, {"t5", "T5", true},
                        {"12", "120", false}, {"", "0", false},    {"12", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed + " / " + c.tag);
    ASSERT_TRUE(StrListSaveToFile(cache, StrListNoName, {"", c.listed}, 0600));
    EXPECT_EQ(DoScanTagInBodrel(Other, c.tag), c.found);
  }
}

TEST_F(ScanMulti, MissingCacheIsBuiltFromTheFileWithoutOpeningIt) {
  const std::string cache = IOBodrelTagListFileName(Other);
  StrListSaveToFile(cache, StrListNoName, {"", "old"}, 0600);
  DoScanMultiDeleteTagCaches();
  EXPECT_FALSE(FileExists(cache));
  EXPECT_TRUE(DoScanTagInBodrel(Other, "T5"));
  EXPECT_TRUE(HomeIsOpen());
  EXPECT_TRUE(FileExists(cache));
  // T1 belongs to Home, so finding it here would mean the list was built from the open bodrel.
  EXPECT_FALSE(DoScanTagInBodrel(Other, "T1"));
  // The open bodrel's own list comes from its records.
  EXPECT_TRUE(DoScanTagInBodrel(std::string(), "T1"));
}

TEST_F(ScanMulti, BatchCodesFindOtherBodrelsAndSkusOfTheHomeBodrel) {
  // A cache that does not list a code keeps its bodrel closed.
  const std::string cache = IOBodrelTagListFileName(Other);
  StrListSaveToFile(cache, StrListNoName, {"", "T5"}, 0600);
  // Ridge does carry 0012, but the cache written above lists only T5, so just one of its two
  // bottles goes.
  WriteFile(Input(), "0012\nT5\nS-1\n");
  DoScanProcessServerFiles();
  EXPECT_EQ(FileSplitLines(ReadFile(Results())),
            (TStrList{"0012,NOT FOUND OR ZERO STOCK", "T5,Stock reduced by 1", "S-1,Stock reduced by 1"}));
  EXPECT_TRUE(HomeIsOpen());
  EXPECT_EQ(Stock(1), 0);
  EXPECT_EQ(FileStock(Other, 1), 1);
}

TEST_F(ScanMulti, DialogValuesKeepTheirPlaces) {
  MultiBodrels = "a.bxt,b.bxt,c.bxt,d.bxt,e.bxt";
  MultiBodrelEnabled = "N";
  TScanMultiValues values = DoScanMultiRead();
  EXPECT_FALSE(values.Enabled);
  // Only the first four entries reach the dialog; the fifth must survive the store.
  EXPECT_EQ(values.Files, (TStrList{"a.bxt", "b.bxt", "c.bxt", "d.bxt"}));
  values.Files[1].clear();
  values.Enabled = true;
  DoScanMultiStore(values);
  // Items count from 0: the emptied second place stays as a gap, so c.bxt does not move up.
  EXPECT_EQ(StrCsvGetItem(1, MultiBodrels), "");
  EXPECT_EQ(StrCsvGetItem(2, MultiBodrels), "c.bxt");
  EXPECT_EQ(StrCsvGetItem(4, MultiBodrels), "e.bxt");
  EXPECT_EQ(MultiBodrelEnabled, "Y");
}

// The browse offers the alternate bodrel and keeps the field's text unless
// an existing file is chosen.
TEST_F(ScanMulti, BrowseTakesAnExistingFileOnly) {
  AlternateBodrel = Other;
  std::string answer;
  TMainFileDialog asked;
  // The hook reads answer by reference, so each case only changes that variable. It refers to
  // locals and must be removed before the test ends.
  MainFileDialogHook = [&](const TMainFileDialog& dialog) {
    asked = dialog;
    return TMainFileChoice(answer);
  };
  struct Case {
    std::string chosen, result;
  };
  const Case cases[] = {{Other, Other}, {BodrelsFolder + "Gone.bxt", "kept.bxt"}, {"", "kept.bxt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    answer = c.chosen;
    EXPECT_EQ(DoScanMultiBrowse("kept.bxt"), c.result);
    EXPECT_EQ(asked.Title, "Search wines from Bodrel ...");
    EXPECT_EQ(asked.Folder, BodrelsFolder);
    EXPECT_EQ(asked.FileName, Other);
    EXPECT_EQ(asked.DefaultExt, "bxt");
  }
  MainFileDialogHook = nullptr;
  AlternateBodrel.clear();
}

}  // namespace
}  // namespace drovel::test
