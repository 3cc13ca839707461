#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "bodrel/BodrelFiles.h"
#include "bodrel/TransactionLog.h"
#include "common/CommonTypes.h"
#include "common/LineCodec.h"
#include "common/SettingsBodrel.h"
#include "common/TextFiles.h"
#include "StorageFixture.h"

namespace drovel {
namespace {

using test::ReadFile;
using test::WriteFile;

class TransactionLog : public test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    bodrel = BodrelsFolder + "Home.bxt";
    log = BodrelsFolder + "Home.log";
  }
  std::string bodrel, log;
};

TEST_F(TransactionLog, NameFollowsTheBodrelFileAsItStands) {
  EXPECT_EQ(LogLogfileName("/data/cellar/home.BXT"), "/data/cellar/home.log");
  EXPECT_EQ(LogLogfileName("/data/My Wines.bxt.bxt"), "/data/My Wines.log");
  BodrelFileName.clear();
  EXPECT_EQ(LogLogfileName(""), "");
  BodrelFileName = "/x/Cellar.bxt";
  EXPECT_EQ(LogLogfileName(""), "/x/Cellar.log");
}

TEST_F(TransactionLog, ACreatedLogHoldsItsNameAndHeaderOnly) {
  LogCreateLogfile(bodrel);
  EXPECT_EQ(ReadFile(log), "Bodrel Log\r\n" + LogHeaderLine() + "\r\n");
  EXPECT_EQ(LogEntryCount(bodrel), 0);
  EXPECT_EQ(LogReadLine(bodrel, 1), "EOF");
}

TEST_F(TransactionLog, TakingOutOneTaggedBottle) {
  TBodrel before = Wine("Hill", "Reserve", "Shiraz", 6, 20);
  OpenState(bodrel, {before});
  TBodrel after = before;
  after.Data.Qty = 5;
  // The last bottle goes with its tag and place.
  after.Data.Tags = "T1,T2,T3,T4,T5";
  after.Data.RackNames = "Main,Main,Main,Main,Main";
  after.Data.RackCols = "A,B,C,D,E";
  after.Data.RackRows = "1,1,1,1,1";
  LogNoteBefore(before);
  LogNoteAfter(bodrel, after, "15 Mar 2021");
  EXPECT_TRUE(LogHasPending());
  LogCloseLogfile();
  EXPECT_FALSE(LogHasPending());

  EXPECT_EQ(ReadFile(log).substr(0, 17), "Bodrel Log,2019\r\n");
  const TStrList entries = LogEntries(log);
  ASSERT_EQ(entries.size(), 1u);
  const std::string& e = entries[0];
  EXPECT_EQ(Column(e, 0) + "/" + Column(e, 1) + "/" + Column(e, 2), "2021/3/15");
  EXPECT_EQ(Column(e, 3), "R");
  EXPECT_EQ(Column(e, 4), "2015");
  EXPECT_EQ(Column(e, 5), "Hill");
  EXPECT_EQ(Column(e, 8), "6");
  EXPECT_EQ(Column(e, 9), "5");
  EXPECT_EQ(Column(e, 10), "20.00");
  EXPECT_EQ(Column(e, 18), "0");
  EXPECT_EQ(Column(e, 19), "'T6'");
  EXPECT_EQ(Column(e, 20), "'Main'");
  EXPECT_EQ(Column(e, 21), "'A'");
  EXPECT_EQ(Column(e, 22), "'2'");
  EXPECT_EQ(Column(e, 23), "Cellar");
  EXPECT_EQ(Column(e, 33), "SKU-H");

  TBodrel parsed;
  LogReadEntry(bodrel, parsed, 1);
  EXPECT_EQ(parsed.Data.Qty, -1);
  EXPECT_EQ(parsed.Data.DateDroveled, "15 Mar 2021");
  EXPECT_EQ(parsed.Data.DateAdded, "");
  EXPECT_EQ(parsed.Wine.Names.Winery, "Hill");
  EXPECT_EQ(parsed.Data.Tags, "T6");
  EXPECT_FLOAT_EQ(parsed.Wine.Value, 20);
}

TEST_F(TransactionLog, ANewWineIsTwoEntriesThatCountNoBottles) {
  TBodrel before = Wine("Hill", "Reserve", "Shiraz", 6, 10);
  TBodrel after = before;
  after.Wine.Names.Winery = "Dale";
  OpenState(bodrel, {after});
  LogNoteBefore(before);
  LogNoteAfter(bodrel, after, "15 Mar 2021");
  LogCloseLogfile();
  const TStrList entries = LogEntries(log);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(Column(entries[0], 5) + " " + Column(entries[0], 8) + ">" + Column(entries[0], 9) + " " +
                Column(entries[0], 18),
            "Hill 6>0 -6");
  EXPECT_EQ(Column(entries[1], 5) + " " + Column(entries[1], 8) + ">" + Column(entries[1], 9) + " " +
                Column(entries[1], 18),
            "Dale 0>6 6");
  for (int n : {1, 2}) {
    TBodrel parsed;
    LogReadEntry(bodrel, parsed, n);
    EXPECT_EQ(parsed.Data.Qty, 0) << n;
  }
  TLogMonthTable table;
  LogMonthlyTotals('B', ' ', table);
  for (const auto& row : table) {
    for (float v : row) EXPECT_EQ(v, 0);
  }
}

TEST_F(TransactionLog, StockValuesByTypeFromTheStoredLines) {
  OpenState(bodrel, {Wine("A", "L", "V", 2, 10, TypeRed), Wine("B", "L", "V", 3, 5, TypeWhite | TypeSparkling),
                     Wine("C", "L", "V", 1, 7, 0)});
  TBodrel added = Wine("D", "L", "V", 4, 1, TypeBlush);
  TBodrel none = added;
  none.Data.Qty = 0;
  LogWriteEntry(bodrel, added, none, 0, "15 Mar 2021");
  const std::string e = LogLines.back();
  // Red, white, blush, sparkling, other, total; a record without type
  // counts for every type.
  EXPECT_EQ(Column(e, 12), "27.00");
  EXPECT_EQ(Column(e, 13), "22.00");
  EXPECT_EQ(Column(e, 14), "7.00");
  EXPECT_EQ(Column(e, 15), "7.00");  // a line holds one type letter
  EXPECT_EQ(Column(e, 16), "7.00");
  EXPECT_EQ(Column(e, 17), "42.00");

  // Nothing changes in bottles or value: the previous entry's values stay.
  TBodrel empty = Wine("E", "L", "V", 0, 0);
  LogWriteEntry(bodrel, empty, empty, 0, "15 Mar 2021");
  for (int c = 12; c <= 17; ++c) EXPECT_EQ(Column(LogLines.back(), c), Column(e, c)) << c;

  // A later entry reads the lines as they stand then: one changed line of
  // the same bodrel counts with its new stock.
  OpenState(bodrel, {Wine("A", "L", "V", 5, 10, TypeRed), Wine("B", "L", "V", 3, 5, TypeWhite | TypeSparkling),
                     Wine("C", "L", "V", 1, 7, 0)});
  LogWriteEntry(bodrel, added, none, 0, "16 Mar 2021");
  EXPECT_EQ(Column(LogLines.back(), 12), "57.00");
  EXPECT_EQ(Column(LogLines.back(), 17), "72.00");
}

TEST_F(TransactionLog, AWineOfSeveralTypesReadsBackWithAllItsTypes) {
  OpenState(bodrel, {});
  TBodrel wine = Wine("A", "L", "V", 1, 3, TypeRed | TypeSparkling | TypeOther);
  TBodrel none = wine;
  none.Data.Qty = 0;
  LogWriteEntry(bodrel, wine, none, 0, "2 Mar 2021");
  EXPECT_EQ(Column(LogLines.back(), 3), "RSO");
  TBodrel parsed;
  LogReadEntry(bodrel, parsed, 1);
  EXPECT_EQ(parsed.Wine.TypeBits, TypeRed | TypeSparkling | TypeOther);
  EXPECT_EQ(parsed.Data.DateAdded, "02 Mar 2021");
}

TEST_F(TransactionLog, UndoneChangesLeaveNoTrace) {
  OpenState(bodrel, {Wine("A", "L", "V", 2, 3)});
  LogNoteBefore(Wine("A", "L", "V", 2, 3));
  LogNoteAfter(bodrel, Wine("A", "L", "V", 1, 3), "15 Mar 2021");
  LogDropPending();
  LogCloseLogfile();
  EXPECT_FALSE(test::FileExists(log));
}

TEST_F(TransactionLog, ParsingLinesOfEveryKind) {
  TBodrel r;
  LogParseLine("EOF", r);
  EXPECT_EQ(r, BlankBodrel);
  LogParseLine("Bodrel Log,2019", r);
  EXPECT_EQ(r, BlankBodrel);
  // No date: today; a month or day of 0 counts as 1.
  LogParseLine("0,0,0,W,2010,A,B,C,0,3,,4.5", r);
  EXPECT_EQ(r.Data.DateAdded, "15 Mar 2021");
  EXPECT_EQ(r.Data.Qty, 3);
  EXPECT_FLOAT_EQ(r.Data.Price, 4.5f);
  LogParseLine("2020,0,0,X,,A,B,C,5,2", r);
  EXPECT_EQ(r.Data.DateDroveled, "01 Jan 2020");
  EXPECT_EQ(r.Wine.TypeBits, 0);
  EXPECT_EQ(r.Data.Qty, -3);
}

TEST_F(TransactionLog, PruningDropsOnlyEntriesBeforeTheLimit) {
  // With 12 months the limit lies 465 days back: 6 Dec 2019.
  WriteFile(log, "Bodrel Log\r\n" + LogHeaderLine() +
                     "\r\n2019,11,30,R,,Old,L,V,0,1\r\n2020,1,2,R,,Kept,L,V,0,1\r\n2019,1,1,R,,Later,L,V,0,1\r\n");
  LogPruneOldEntries(bodrel);
  const TStrList entries = LogEntries(log);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(Column(entries[0], 5), "Kept");
  // Once an entry is kept, every later one stays.
  EXPECT_EQ(Column(entries[1], 5), "Later");
  EXPECT_EQ(ReadFile(log).substr(0, 12), "Bodrel Log\r\n");
  EXPECT_NE(ReadFile(DefaultBackupFolder + "Backup of " + IOBodrelBaseName(log)).find("Old"), std::string::npos);

  // Nothing to drop: the file is left alone.
  const std::string pruned = ReadFile(log);
  LogPruneOldEntries(bodrel);
  EXPECT_EQ(ReadFile(log), pruned);
}

TEST_F(TransactionLog, MonthlyTotals) {
  WriteFile(log, "Bodrel Log\r\n" + LogHeaderLine() +
                     "\r\n"
                     "2021,3,1,R,,A,L,V,0,4,0,10,,,,,,100,0\r\n"
                     "2021,3,2,R,,A,L,V,4,3,10,10,,,,,,90,0\r\n"
                     "2021,2,5,W,,B,L,V,0,2,0,5,,,,,,110,0\r\n"
                     "2020,3,5,W,,C,L,V,0,9,0,5,,,,,,110,0\r\n"
                     "2021,1,5,S,,D,L,V,0,5,0,5,,,,,,135,5\r\n");
  OpenState(bodrel, {});
  TLogMonthTable added, taken, net, values;
  LogMonthlyTotals('B', '+', added);
  LogMonthlyTotals('B', '-', taken);
  LogMonthlyTotals('B', ' ', net);
  LogMonthlyTotals('V', '+', values);
  EXPECT_EQ(added[12][1], 4);
  EXPECT_EQ(taken[12][1], 1);
  EXPECT_EQ(net[12][1], 3);
  EXPECT_EQ(net[12][6], 3);
  EXPECT_EQ(added[11][2], 2);
  // A year back lies outside the twelve months; an adjusted entry is no
  // addition.
  EXPECT_EQ(added[1][2], 0);
  EXPECT_EQ(added[10][4], 0);
  EXPECT_EQ(values[12][1], 40);
  EXPECT_EQ(values[12][6], 90);  // the month's last total
  EXPECT_EQ(values[11][6], 110);
}

TEST_F(TransactionLog, AHeaderOnlyLogGivesZeros) {
  LogCreateLogfile(bodrel);
  OpenState(bodrel, {});
  TLogMonthTable table;
  table[3][3] = 9;
  LogMonthlyTotals('V', ' ', table);
  for (const auto& row : table) {
    for (float v : row) EXPECT_EQ(v, 0);
  }
}

TEST_F(TransactionLog, ALogCutShortIsTakenBackFromItsCopy) {
  WriteFile(BodrelsFolder + "Prewrite Home.log", "Bodrel Log\r\n" + LogHeaderLine() + "\r\n2021,1,1,R,,A,L,V,0,1\r\n");
  EXPECT_EQ(LogEntryCount(bodrel), 1);
  EXPECT_TRUE(test::FileExists(log));
  EXPECT_FALSE(test::FileExists(BodrelsFolder + "Prewrite Home.log"));
}

// The log read on a thread while the open reads the records is taken only
// while the file is the one read: changed since (even to the same size), it
// is read again.
TEST_F(TransactionLog, ALogReadAheadIsTakenOnlyWhileTheFileIsAsRead) {
  const std::string header = "Bodrel Log\r\n" + LogHeaderLine() + "\r\n";
  WriteFile(log, header + "2021,1,1,R,,A,L,V,0,1\r\n");
  LogReadAhead(bodrel);
  EXPECT_EQ(LogEntryCount(bodrel), 1);
  EXPECT_EQ(Column(LogReadLine(bodrel, 1), 5), "A");
  LogCloseLogfile();

  struct Change {
    std::string entries;
    int count;
    std::string winery;
  };
  for (const Change& change : {Change{"2021,1,1,R,,B,L,V,0,1\r\n", 1, "B"},
                               Change{"2021,1,1,R,,C,L,V,0,1\r\n2021,1,2,R,,D,L,V,1,0\r\n", 2, "C"}}) {
    LogReadAhead(bodrel);
    // Mostly after the thread has read the file, at times before: either
    // way the open sees the file as it is now.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    WriteFile(log, header + change.entries);
    EXPECT_EQ(LogEntryCount(bodrel), change.count);
    EXPECT_EQ(Column(LogReadLine(bodrel, 1), 5), change.winery);
    LogCloseLogfile();
  }

  // A read ahead that nobody takes is let go.
  LogReadAhead(bodrel);
  LogDropReadAhead();
  EXPECT_EQ(Column(LogReadLine(bodrel, 1), 5), "C");
}

// The log a copy of the bodrel takes is the loaded one as a flush writes
// it: empty lines go, separators at the end of an entry go, and an entry
// of separators alone stays as an empty one, wherever they stand in a
// long log.
TEST_F(TransactionLog, ACopyTakesTheLoadedLogAsAFlushWritesIt) {
  OpenState(bodrel, {});
  std::string file = "Bodrel Log\r\n" + LogHeaderLine() + "\r\n";
  TStrList expected{LogHeaderLine()};
  for (int n = 1; n <= 5000; ++n) {
    const std::string entry = "2021,1," + std::to_string(n % 28 + 1) + ",R,,W" + std::to_string(n) + ",L,V,0,1";
    if (n % 7 == 0) {
      file += "\r\n";
    } else if (n % 11 == 0) {
      file += ",,;\r\n";
      expected.push_back("");
    } else {
      file += entry + (n % 3 == 0 ? ",,\r\n" : "\r\n");
      expected.push_back(entry);
    }
  }
  WriteFile(log, file);
  ASSERT_TRUE(LogOpenLogfile(bodrel));
  TStrList lines;
  ASSERT_TRUE(LogSectionOfBackup(bodrel, "", lines));
  EXPECT_EQ(lines, expected);
}

TEST_F(TransactionLog, AFailedWriteKeepsTheLinesForTheNextFlush) {
  OpenState(bodrel, {});
  LogCreateLogfile(bodrel);
  TBodrel wine = Wine("A", "L", "V", 1, 3), none = wine;
  none.Data.Qty = 0;
  LogWriteEntry(bodrel, wine, none, 0, "15 Mar 2021");
  // The log's name is taken by a folder: the file cannot be replaced.
  FileDeleteIfExists(log);
  WriteFile(log + "/blocker", "x");
  test::Dialogs().Expect("Cannot write " + log, mrOk);
  EXPECT_FALSE(LogFlushDirtyLogfile());
  std::filesystem::remove_all(log);
  EXPECT_TRUE(LogFlushDirtyLogfile());
  EXPECT_EQ(LogEntries(log).size(), 1u);
}

TEST_F(TransactionLog, OldFormatIsConvertedOnlyWhenItIsOld) {
  // A log of today's form, even one written as "Bodrel Log" alone, stays.
  const std::string current = "Bodrel Log\r\n" + LogHeaderLine() + "\r\n2021,1,1,R,,A,L,V,0,1\r\n";
  WriteFile(log, current);
  LogConvertOldFormat(bodrel);
  EXPECT_EQ(ReadFile(log), current);

  // An old log: entries of up to 17 items split where a note broke a line;
  // the last line counts too.
  std::string old = "2004,5,1,R,2001,A,L,V,0,2,0,5,1,2,3,4,5\r\n"
                    "note line,x\r\n"
                    "2005,6,2,W,2002,B,L,V,2,1,5,5,1,2,3,4,5,6,7\r\n"
                    "2005,7,3,W,2002,C,L,V,1,0,5,5,1,2,3,4,5,6,7\r\n";
  WriteFile(log, old);
  LogConvertOldFormat(bodrel);
  const TStrList entries = LogEntries(log);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(Column(entries[0], 5), "A");
  EXPECT_NE(StrDecodeLine(entries[0]).find("note line"), std::string::npos);
  EXPECT_EQ(Column(entries[1], 5), "B");
  EXPECT_EQ(Column(entries[2], 5), "C");
  EXPECT_EQ(ReadFile(DefaultBackupFolder + "Backup of " + IOBodrelBaseName(log)), old);
}

TEST_F(TransactionLog, OldFormatHeaderGivesWayToTheNewOne) {
  const std::string oldHeader =
      "Year,Month,Day,Type,Vintage,Winery,Label,Variety,OldQty,NewQty,Old$,New$,Red$,White$,Blush$,Sparkling$,"
      "Other$,Total$,Adjust,Tags";
  WriteFile(log, "Bodrel Log,2005\r\n" + oldHeader +
                     "\r\n2004,5,1,R,2001,A,L,V,0,2,0,5,1,2,3,4,5,6,7\r\n2005,7,3,W,2002,C,L,V,1,0,5,5,1,2,3,4,5,6,7\r\n");
  LogConvertOldFormat(bodrel);
  EXPECT_EQ(ReadFile(log).rfind("Bodrel Log,2019\r\n" + LogHeaderLine() + "\r\n", 0), 0u);
  const TStrList entries = LogEntries(log);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(Column(entries[0], 5), "A");
  EXPECT_EQ(Column(entries[1], 5), "C");
}

}  // namespace
}  // namespace drovel
