// The queue of tag take-outs and the batch files of the server folder.
#include <unistd.h>

#include "ScanFixture.h"

namespace drovel::test {
namespace {

// ---- Queue lines

TEST_F(ScanTest, QueueLineCarriesTheFilledFieldsInOrder) {
  // A field left as BlankBodrel has it adds nothing to the line, so each expected text lists just
  // what was set. The empty file name likewise leaves out the Bodrel item.
  TBodrel r = BlankBodrel;
  IOBodrelSetField(std::string(), r, fid::Tag, "0012");
  r.Data.Qty = 1;
  EXPECT_EQ(DoScanQueueLine(std::string(), r, "Drovel"), "Action=Drovel,Tag=0012,Qty=1");
  // A quantity of zero counts as unfilled, which is why the second line has no Qty although it was
  // 1 before.
  r.Data.Qty = 0;
  r.Wine.Names.Winery = "Hill";
  IOBodrelSetField(std::string(), r, fid::Vintage2005, "2015");
  EXPECT_EQ(DoScanQueueLine("Other.bxt", r, "Drovel"), "Action=Drovel,Bodrel=Other.bxt,Tag=0012,Vintage=2015,Winery=Hill");
}

// Whatever a scanned code holds, the line gives back that code and the
// action it was queued with.
TEST_F(ScanTest, QueuedCodesComeBackAsTheyWere) {
  // The codes hold the line's own separators. Written bare, a,b would split into two items and
  // Action=Keep could replace the action the line was queued with.
  for (const std::string code : {"0012", "a,b", "x=Drovel", "Action=Keep", "\"quoted\"", "semi;colon", " spaced "}) {
    SCOPED_TRACE(code);
    TBodrel r = BlankBodrel;
    IOBodrelSetField(std::string(), r, fid::Tag, code);
    r.Wine.Names.Winery = "Hill, Ridge";
    TBodrel back;
    std::string action;
    DoScanParseQueueLine(DoScanQueueLine(std::string(), r, "Drovel"), back, action);
    EXPECT_EQ(action, "Drovel");
    // The tag is compared with what r holds after the set, not with code, so a change made by the
    // setter is not held against the line.
    EXPECT_EQ(IOBodrelGetField(std::string(), back, fid::Tag), IOBodrelGetField(std::string(), r, fid::Tag));
    EXPECT_EQ(back.Wine.Names.Winery, "Hill, Ridge");
  }
}

TEST_F(ScanTest, ParsedLinesTakeKnownFieldsOnly) {
  struct Case {
    std::string line, action, tag, vintage, winery;
  };
  // Names match in either case and in any order, unknown names are skipped, and quotes keep a
  // comma inside a value. Blanks around a value go but its letter case stays, so " drovel " is
  // read as "drovel".
  const Case cases[] = {
      {"Action=Drovel,Tag=7", "Drovel", "7", "", ""},
      {"action= drovel ,Tag=7", "drovel", "7", "", ""},
      {"Tag=7,Action=Keep", "Keep", "7", "", ""},
      {"Action=Drovel,Bodrel=x.bxt,Nonsense=1,Tag=8", "Drovel", "8", "", ""},
      {"Action=Drovel,2005Vintage=2015,WINERY=Hill", "Drovel", "", "2015", "Hill"},
      {"Action=Drovel,Tag=\"1,2\"", "Drovel", "1,2", "", ""},
      {"no equals sign,,=,", "", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TBodrel r;
    // The old text must go even where the line has no action: the last two cases expect an empty
    // string.
    std::string action = "stale";
    DoScanParseQueueLine(c.line, r, action);
    EXPECT_EQ(action, c.action);
    EXPECT_EQ(IOBodrelGetField(std::string(), r, fid::Tag), c.tag);
    EXPECT_EQ(IOBodrelGetField(std::string(), r, fid::Vintage2005), c.vintage);
    EXPECT_EQ(r.Wine.Names.Winery, c.winery);
  }
}

// ---- Working the queue off

TEST_F(ScanTest, TenQuickTagsAreQueuedThenTakenOutOneLinePerTick) {
  Open({Tagged("Alpha", "T1,T2,T3,T4,T5"), Tagged("Beta", "T6,T7,T8,T9,T10")});
  DoScanResetProgress();
  for (int i = 1; i <= 10; ++i) {
    Queue("T" + std::to_string(i));
    // The bar's maximum is 1 plus ten for each queued line: 11 after the first scan and 101 after
    // the tenth.
    EXPECT_EQ(ScanProgress.Max, 1 + 10 * i);
  }
  // Queuing by itself takes nothing out. After ten scans the first record still has its five
  // bottles, and stock falls once the lines are worked.
  EXPECT_EQ(ScanQueue.size(), 10u);
  EXPECT_EQ(Stock(1), 5);
  for (int i = 1; i <= 10; ++i) {
    DoScanProcessQueue();
    EXPECT_EQ(ScanQueueDone, i);
    // Between lines the position rests on a multiple of ten with the bar showing. The tenth line
    // hides the bar, so it is left out here and checked after the loop.
    if (i < 10) {
      EXPECT_EQ(ScanProgress.Position % 10, 0);
      EXPECT_TRUE(ScanProgress.Visible);
    }
  }
  EXPECT_FALSE(ScanProgress.Visible);
  EXPECT_EQ(Stored(1).Data.Qty + Stored(2).Data.Qty, 0);
  // The log has the newest entry first, so T10 is at the front and T1 at the back. The tag given
  // to Tagged does not matter here, since the wine's name alone is taken from it.
  EXPECT_EQ(ScanLog.front(), "Tag T10 Droveled - " + IOBodrelWineName(Tagged("Beta", "T1")));
  EXPECT_EQ(ScanLog.back(), "Tag T1 Droveled - " + IOBodrelWineName(Tagged("Alpha", "T1")));
  // The next scan starts a fresh queue once every line is worked.
  DoScanResetProgress();
  EXPECT_TRUE(ScanQueue.empty());
  EXPECT_EQ(ScanProgress.Max, 1);
}

TEST_F(ScanTest, QueueTakesOutTheTaggedBottleOnly) {
  Open({Tagged("Alpha", "T1,T2,0012")});
  Form["ScanDateDroveled"].Text = "2 Mar 2021";
  // The code 12 finds the bottle tagged 0012. That tag leaves the list and the quantity goes from
  // 3 to 2, while T1 and T2 stay.
  Queue("12");
  WorkQueue();
  const TBodrel r = Stored(1);
  EXPECT_EQ(r.Data.Qty, 2);
  EXPECT_EQ(r.Data.Tags, "T1,T2");
  EXPECT_EQ(r.Data.DateDroveled, "2 Mar 2021");
  EXPECT_TRUE(Dialogs().Shown.empty());
  // An emptied date field is today's date again.
  Form["ScanDateDroveled"].Text.clear();
  Queue("T1");
  WorkQueue();
  EXPECT_EQ(Stored(1).Data.DateDroveled, "15 Mar 2021");
  // Today's date is also put back into the form's field, not just into the record.
  EXPECT_EQ(Form["ScanDateDroveled"].Text, "15 Mar 2021");
}

TEST_F(ScanTest, QueueLinesThatTakeNothingOut) {
  struct Case {
    std::string name, line, log;
    bool testOnly = false, readOnly = false;
  };
  // None of these lines changes the stock of 2. They differ in the log: an action other than
  // Drovel leaves it empty, while a test scan names the wine it found.
  const Case cases[] = {
      {"unknown tag", "Action=Drovel,Tag=T9", "Tag T9 not found"},
      {"other action", "Action=Keep,Tag=T1", ""},
      {"test scan", "Action=Drovel,Tag=T1", "Tag T1 - " + IOBodrelWineName(Tagged("Alpha", "T1")), true},
      {"read-only bodrel", "Action=Drovel,Tag=T1", "Tag T1 - the bodrel Cellar.bxt is read-only", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open({Tagged("Alpha", "T1,T2")});
    ScanLog.clear();
    ScanTestOnly = c.testOnly;
    BodrelReadOnlyFlag = c.readOnly;
    // The text goes straight into ScanQueue, so it is worked exactly as the table has it.
    ScanQueue.push_back(c.line);
    WorkQueue();
    // The flag is shared by all tests, so it is put back before the next case opens its bodrel.
    BodrelReadOnlyFlag = false;
    EXPECT_EQ(Stock(1), 2);
    EXPECT_EQ(ScanLogTop(), c.log);
  }
}

// ---- Batch files

class ScanBatch : public ScanTest {
 protected:
  void Pass() { DoScanProcessServerFiles(); }
  static TStrList ResultLines() { return FileSplitLines(ReadFile(Results())); }
};

TEST_F(ScanBatch, EveryCodeGivesOneResultLineInOrder) {
  Open({Tagged("Alpha", "T1,T2"), Tagged("Beta", "B1", "S-7")});
  // The last code has no line end; one line ends CR LF.
  WriteFile(Input(), "T1\r\nNOPE\nS-7");
  Pass();
  // S-7 is Beta's SKU, not a tag, and still finds its bottle. The results end in CR LF whatever
  // line ends the input had.
  EXPECT_EQ(ReadFile(Results()), "T1,Stock reduced by 1\r\nNOPE,NOT FOUND OR ZERO STOCK\r\nS-7,Stock reduced by 1\r\n");
  EXPECT_EQ(Stock(1), 1);
  EXPECT_EQ(Stock(2), 0);
  // Neither name may be left after a finished pass, or the next one would take the same codes out
  // again.
  EXPECT_FALSE(FileExists(Input()));
  EXPECT_FALSE(FileExists(Working()));
  EXPECT_EQ(ScanLog.front(), "S-7 - Stock reduced by 1");
  EXPECT_EQ(MainScanFilesCountdown, 50);
  // Results are appended pass after pass.
  WriteFile(Input(), "T2\n");
  Pass();
  EXPECT_EQ(ResultLines().size(), 4u);
  EXPECT_EQ(ResultLines().back(), "T2,Stock reduced by 1");
}

TEST_F(ScanBatch, TagComesBeforeSkuAndEmptyStockIsSkipped) {
  Open({Tagged("Alpha", "C1", "Z"), Tagged("Beta", "B1", "C1"), Tagged("Gamma", "G1", "Z"), Tagged("Delta", "D1", "Z")});
  TBodrel empty = Stored(3);
  empty.Data.Qty = 0;
  IOBodrelModifyRecord(std::string(), empty, 3, BlankBodrel, "*", "*", false);
  // C1 is Alpha's tag and Beta's SKU, and working it empties Alpha. Z is then the SKU of Alpha,
  // Gamma and Delta, of which Delta alone still has stock. The blank line counts as an empty code
  // and gets its own result.
  WriteFile(Input(), "C1\nZ\n\n");
  Pass();
  EXPECT_EQ(ResultLines(), (TStrList{"C1,Stock reduced by 1", "Z,Stock reduced by 1", ",NOT FOUND OR ZERO STOCK"}));
  EXPECT_EQ(Stock(1), 0);  // the tagged bottle
  EXPECT_EQ(Stock(2), 1);  // its SKU left alone
  EXPECT_EQ(Stock(3), 0);
  EXPECT_EQ(Stock(4), 0);  // the first SKU with stock
}

TEST_F(ScanBatch, WorkingFileGoesFirstAndTheNewInputWaits) {
  Open({Tagged("Alpha", "T1,T2")});
  WriteFile(Working(), "T1\n");
  WriteFile(Input(), "T2\n");
  // One pass works one file. T2 stays under the input name until the codes already in the working
  // file are done.
  Pass();
  EXPECT_EQ(ResultLines(), TStrList{"T1,Stock reduced by 1"});
  EXPECT_TRUE(FileExists(Input()));
  Pass();
  EXPECT_EQ(ResultLines(), (TStrList{"T1,Stock reduced by 1", "T2,Stock reduced by 1"}));
  EXPECT_EQ(Stock(1), 0);
}

TEST_F(ScanBatch, NothingHappensWhileTheFormIsClosed) {
  Open({Tagged("Alpha", "T1")});
  ScanFormOpen = false;
  MainScanFilesCountdown = 7;
  WriteFile(Input(), "T1\n");
  Pass();
  // The countdown drops from 7 to 0, not to the 50 that a pass with the form open sets, and the
  // input keeps its name.
  EXPECT_EQ(MainScanFilesCountdown, 0);
  EXPECT_TRUE(FileExists(Input()));
  EXPECT_EQ(Stock(1), 1);
}

TEST_F(ScanBatch, UnwritableResultsKeepTheInputForTheNextPass) {
  Open({Tagged("Alpha", "T1")});
  UtilForceFolder(Results());  // a folder where the results file goes
  WriteFile(Input(), "T1\n");
  Pass();
  // No bottle may leave the stock when its result cannot be written. The code stays in the working
  // file, which the next pass takes first.
  EXPECT_EQ(Stock(1), 1);
  EXPECT_TRUE(FileExists(Working()));
  EXPECT_EQ(ScanLogTop().compare(0, 4, "*** "), 0);
  EXPECT_NE(ScanLogTop().find("Droveling.txt is kept"), std::string::npos);
  EXPECT_EQ(MainScanFilesCountdown, 50);
}

TEST_F(ScanBatch, OversizedFileIsLeftUnworked) {
  Open({Tagged("Alpha", "T1")});
  WriteFile(Input(), "T1\n");
  // The size is 65 times 2 to the 20th bytes, one megabyte over the limit. The file still begins
  // with T1, so working it would show in the stock.
  ASSERT_EQ(::truncate(Input().c_str(), off_t(65) << 20), 0);  // sparse: nothing is written
  Pass();
  EXPECT_EQ(Stock(1), 1);
  EXPECT_TRUE(FileExists(Working()));
  EXPECT_EQ(ScanLogTop(), "*** Droveling.txt is larger than 64 MB and is not worked ***");
  EXPECT_TRUE(ResultLines().empty());
}

TEST_F(ScanBatch, ReadOnlyBodrelTakesNothingOut) {
  Open({Tagged("Alpha", "T1", "S1")});
  BodrelReadOnlyFlag = true;
  WriteFile(Input(), "T1\nS1\n");
  Pass();
  BodrelReadOnlyFlag = false;
  // The results file gives the same answer as for an unknown code; the reason is found in the log
  // alone. The search below runs through the whole log because later entries lie above that of T1.
  EXPECT_EQ(ResultLines(), (TStrList{"T1,NOT FOUND OR ZERO STOCK", "S1,NOT FOUND OR ZERO STOCK"}));
  EXPECT_EQ(Stock(1), 1);
  EXPECT_NE(std::find(ScanLog.begin(), ScanLog.end(), "Tag T1 - the bodrel Cellar.bxt is read-only"), ScanLog.end());
}

TEST_F(ScanBatch, OddFilesAreWorkedWithoutHarm) {
  Open({Tagged("Alpha", "T1,T2")});
  const std::string longCode(100000, 'x');
  struct Case {
    std::string name, bytes;
    TStrList results;
  };
  // The binary case gives its lengths outright, since a plain literal would end at the zero byte.
  // Of its 7 bytes the last two are the line end, and the other 5 come back unchanged before the
  // result text.
  const Case cases[] = {
      {"empty file", "", {}},
      {"one long line", longCode, {longCode + ",NOT FOUND OR ZERO STOCK"}},
      {"binary bytes", std::string("\0\xff,=\"\r\n", 7), {std::string("\0\xff,=\"", 5) + ",NOT FOUND OR ZERO STOCK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Results are appended, so those of the case before would otherwise be counted in.
    FileDeleteIfExists(Results());
    WriteFile(Input(), c.bytes);
    Pass();
    EXPECT_EQ(ResultLines(), c.results);
    EXPECT_FALSE(FileExists(Working()));
  }
  EXPECT_EQ(Stock(1), 2);
}

}  // namespace
}  // namespace drovel::test
