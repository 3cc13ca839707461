/*
 * Checks how wine records are added, changed, deleted and merged in an open bodrel, and what goes
 * along with that: history text, dates, country code, the undo step and the pending log entry. A
 * typical test opens a state with given wines, takes a copy with Stored, alters it, hands it to a
 * change function and reads the record again. Record numbers start at 1, and record n is found at
 * BodrelLines[n]. A written record can still be waiting in PendingRecord, so tests that look at
 * BodrelLines call IOBodrelFlushPendingRecord first. The expected dates take today to be 15 Mar
 * 2021.
 */
#include <gtest/gtest.h>

#include <set>

#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/BodrelFields.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/SettingsReference.h"
#include "StorageFixture.h"

namespace drovel {
namespace {

using test::Dialogs;

class RecordChanges : public test::StorageTest {
 protected:
  // The path is put together after the base set-up has run, so that it uses the folder which that
  // set-up leaves in BodrelsFolder.
  void SetUp() override {
    StorageTest::SetUp();
    bodrel = BodrelsFolder + "Home.bxt";
  }
  // Reads record n into a new object, so a check sees what was stored and not the object the test
  // passed in, which the change functions may also alter.
  static TBodrel Stored(int n) {
    TBodrel r;
    IOBodrelReadRecord(std::string(), r, n);
    return r;
  }
  static int Count() {
    TBodrel work;
    return IOBodrelRecordCount(std::string(), work);
  }
  std::string bodrel;
};

TEST_F(RecordChanges, HistoryLines) {
  // The day is padded to two digits and the total is the count times the value, 6 * 12.50 = 75.00.
  // For added bottles the count is the number added; in the other lines it is the stock that
  // remains.
  EXPECT_EQ(IOBodrelHistoryLine(HistoryAdded, 6, "3 Mar 2015", 12.5), "03 Mar 2015 - 6 Bottles added at 12.50 [Total 75.00]\r\n");
  EXPECT_EQ(IOBodrelHistoryLine(HistoryOneDroveled, 4, "15 Mar 2021", 2),
            "15 Mar 2021 - 1 Bottle Droveled - Stock is 4 valued at 2.00 [Total 8.00]\r\n");
  EXPECT_EQ(IOBodrelHistoryLine(HistoryModified, 0, "15 Mar 2021", 0),
            "15 Mar 2021 - Record Modified - Stock is 0 valued at 0.00 [Total 0.00]\r\n");
  // A kind without a text of its own gives an empty line.
  EXPECT_EQ(IOBodrelHistoryLine(7, 1, "15 Mar 2021", 1), "");
}

TEST_F(RecordChanges, HistoryIsAppendedOnItsOwnLine) {
  // A log text of any length, one character too, ends with its line break
  // before the next line.
  for (const std::string& log : {std::string("x"), std::string("Bought at the door"), std::string("done\r\n")}) {
    TBodrel r = Wine("A", "L", "V", 1, 2);
    IOBodrelLogAction("", r, HistoryModified, 1, "15 Mar 2021", 2, log);
    const std::string text = IOBodrelGetLogText(r);
    // A line break is expected once, whether or not the text already ends with one. The size test
    // has to come first: for "x" the subtraction would wrap around and substr would throw.
    const std::string firstLine = log.size() >= 2 && log.substr(log.size() - 2) == "\r\n" ? log : log + "\r\n";
    EXPECT_EQ(text, firstLine + "15 Mar 2021 - Record Modified - Stock is 1 valued at 2.00 [Total 2.00]\r\n") << log;
  }
  // "*" keeps the record's own text; an empty text replaces it.
  TBodrel r = Wine("A", "L", "V", 1, 2);
  IOBodrelSetLogText(r, "Own");
  IOBodrelLogAction("", r, HistoryAdded, 1, "15 Mar 2021", 2, "*");
  EXPECT_EQ(IOBodrelGetLogText(r).substr(0, 5), "Own\r\n");
  IOBodrelLogAction("", r, HistoryAdded, 1, "15 Mar 2021", 2, "");
  EXPECT_EQ(IOBodrelGetLogText(r).substr(0, 11), "15 Mar 2021");
}

TEST_F(RecordChanges, AddingAWine) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 6, 20)});
  // The names have stray spaces and the value is 0, so trimming and the fallback to the price are
  // both exercised. DateAdded is emptied below so that it has to be taken from Modified.
  TBodrel wine = Wine("  Dale ", "Gold", " Merlot", 3, 0);
  wine.Data.Price = 15;
  wine.Data.Modified = "3 Mar 2015";
  wine.Data.DateAdded.clear();
  wine.Wine.Names.Region = "NZL Marlborough";
  const int n = IOBodrelAddRecord("", wine, "*", "First");
  ASSERT_EQ(n, 2);
  // The new number is also written into the caller's record, not just returned.
  EXPECT_EQ(wine.RecordID, 2);
  EXPECT_TRUE(BodrelChanged);
  const TBodrel stored = Stored(2);
  EXPECT_EQ(stored.Wine.Names.Winery, "Dale");
  EXPECT_EQ(stored.Wine.Names.Variety, "Merlot");
  EXPECT_EQ(stored.Data.CountryCode, "NZL");
  EXPECT_FLOAT_EQ(stored.Wine.Value, 15);  // the price, when there is no value
  EXPECT_EQ(stored.Data.Modified, "03 Mar 2015");
  EXPECT_EQ(stored.Data.DateAdded, "03 Mar 2015");
  EXPECT_EQ(IOBodrelByteToYear(stored.Wine.RefYr), 2021);
  // The given log text comes first and the history line follows, worked out with the value taken
  // from the price: 3 * 15 = 45.
  EXPECT_EQ(IOBodrelGetLogText(stored), "First\r\n03 Mar 2015 - 3 Bottles added at 15.00 [Total 45.00]\r\n");
  EXPECT_EQ(UndoStep.Kind, UndoAdd);
  EXPECT_EQ(UndoStep.RecordNumber, 2);
  EXPECT_TRUE(LogHasPending());

  // A Modified text that is no date stamps today.
  for (const char* notADate : {"", "soon", "15 Mar", "Mar"}) {
    TBodrel undated = Wine("E", "L", "V", 1, 1);
    undated.Data.Modified = notADate;
    undated.Data.DateAdded.clear();
    const int added = IOBodrelAddRecord("", undated, "*", "*");
    EXPECT_EQ(Stored(added).Data.Modified, "15 Mar 2021") << notADate;
    EXPECT_EQ(Stored(added).Data.DateAdded, "15 Mar 2021") << notADate;
    EXPECT_EQ(IOBodrelGetLogText(Stored(added)).substr(0, 11), "15 Mar 2021") << notADate;
  }

  // A wine without a name adds nothing, not even an empty line.
  TBodrel blank = BlankBodrel;
  EXPECT_EQ(IOBodrelAddRecord("", blank, "*", ""), -1);
  // Two wines from the first part and four undated ones make six; the refused blank one adds no
  // record.
  EXPECT_EQ(Count(), 6);
}

TEST_F(RecordChanges, TheBodrelHoldsTwoThousandRecords) {
  // Starts one below the limit, so the first addition still fits as number 2000. The next is
  // refused with -1 and the count stays as it was.
  std::vector<TBodrel> wines(1999, Wine("A", "L", "V", 1, 1));
  OpenState(bodrel, wines);
  TBodrel wine = Wine("B", "L", "V", 1, 1);
  EXPECT_EQ(IOBodrelAddRecord("", wine, "*", ""), 2000);
  TBodrel more = Wine("C", "L", "V", 1, 1);
  EXPECT_EQ(IOBodrelAddRecord("", more, "*", ""), -1);
  EXPECT_EQ(Count(), 2000);
}

// A stock that falls by exactly one is noted as a bottle taken out and dates DateDroveled. A fall
// from 4 to 2 is noted as an ordinary modification.
TEST_F(RecordChanges, TakingOutBottles) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 5, 10)});
  TBodrel one = Stored(1);
  one.Data.Qty = 4;
  // The record after the number is the wine the caller expects to find there. A blank one leaves
  // that comparison out, and "*" keeps the log text the record already has.
  IOBodrelModifyRecord("", one, 1, BlankBodrel, "", "*", false);
  TBodrel stored = Stored(1);
  EXPECT_EQ(stored.Data.Qty, 4);
  EXPECT_EQ(stored.Data.DateDroveled, "15 Mar 2021");
  EXPECT_EQ(stored.Data.Modified, "15 Mar 2021");
  EXPECT_NE(IOBodrelGetLogText(stored).find("1 Bottle Droveled - Stock is 4"), std::string::npos);
  // The history line is put into the caller's record too, so the caller can go on working with it
  // without reading it again.
  EXPECT_EQ(IOBodrelGetLogText(one), IOBodrelGetLogText(stored));

  TBodrel two = Stored(1);
  two.Data.Qty = 2;
  IOBodrelModifyRecord("", two, 1, BlankBodrel, "", "*", false);
  EXPECT_NE(IOBodrelGetLogText(Stored(1)).find("Record Modified - Stock is 2"), std::string::npos);
}

// A rise in stock dates DateAdded with today as long as the caller left the field alone. A date
// set by the caller is kept as written, without padding "9" to "09".
TEST_F(RecordChanges, DatesOfStockChanges) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  TBodrel more = Stored(1);
  more.Data.Qty = 3;
  IOBodrelModifyRecord("", more, 1, BlankBodrel, "", "*", false);
  EXPECT_EQ(Stored(1).Data.DateAdded, "15 Mar 2021");

  // A date the caller set stays.
  TBodrel again = Stored(1);
  again.Data.Qty = 5;
  again.Data.DateAdded = "9 Feb 2021";
  IOBodrelModifyRecord("", again, 1, BlankBodrel, "", "*", false);
  EXPECT_EQ(Stored(1).Data.DateAdded, "9 Feb 2021");
}

// A refused change must leave no trace: the stored record, the caller's log text and the pending
// log entry stay as they were. Otherwise the history would tell of a change that did not happen.
TEST_F(RecordChanges, NothingIsNotedWhenNothingIsWritten) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
  const TBodrel before = Stored(1);
  TBodrel change = before;
  change.Data.Qty = 1;
  // The record holds another wine than the caller expects.
  IOBodrelModifyRecord("", change, 1, Wine("Other", "Reserve", "Shiraz", 2, 10), "", "*", false);
  EXPECT_EQ(Stored(1), before);
  EXPECT_EQ(change.Data.Qty, 1);
  EXPECT_EQ(IOBodrelGetLogText(change), IOBodrelGetLogText(before));
  EXPECT_FALSE(LogHasPending());
  // A record number past the end.
  IOBodrelModifyRecord("", change, 5, BlankBodrel, "", "*", false);
  EXPECT_FALSE(LogHasPending());
  EXPECT_EQ(Count(), 1);
}

TEST_F(RecordChanges, DeletingARecordMovesTheLaterOnesDown) {
  std::vector<TBodrel> wines;
  // The winery name and the quantity both carry the original number, so a record can still be
  // recognised after it has moved.
  for (int i = 1; i <= 10; ++i) wines.push_back(Wine("W" + std::to_string(i), "L", "V", i, 1));
  OpenState(bodrel, wines);
  IOBodrelDeleteRecord("", Stored(3), 3, false);
  ASSERT_EQ(Count(), 9);
  for (int n = 1; n <= 9; ++n) {
    const TBodrel r = Stored(n);
    // After record 3 is gone, places 1 and 2 keep their wines and place n from 3 on holds the
    // former n+1, so place 3 has W4 and place 9 has W10.
    EXPECT_EQ(r.Wine.Names.Winery, "W" + std::to_string(n < 3 ? n : n + 1));
    EXPECT_EQ(r.RecordID, n);
  }
  IOBodrelFlushPendingRecord();
  // The record number is also the first item of the stored line, so the lines that moved need new
  // numbers too. The flush above brings the last waiting record into the lines before they are
  // compared.
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(StrCsvGetItem(0, BodrelLines[size_t(n)]), std::to_string(n));
  EXPECT_TRUE(LogHasPending());
  // A deletion is logged as a change from the old stock to none, here from 3 to 0.
  EXPECT_EQ(LogPendingAfter.Data.Qty, 0);
  EXPECT_EQ(LogPendingBefore.Data.Qty, 3);

  // Another wine at that place: nothing happens.
  IOBodrelDeleteRecord("", Wine("W1", "L", "V", 1, 1), 2, false);
  EXPECT_EQ(Count(), 9);
  EXPECT_TRUE(test::RunLogHolds("Blocked attempt to delete"));
}

TEST_F(RecordChanges, MergingNotes) {
  // When one text contains the other, the longer one is kept and nothing is repeated. Otherwise
  // the second is added under a dated heading, where "/n" is a slash and the letter n, not a line
  // break character.
  EXPECT_EQ(IOBodrelMergeNotes("", "old"), "old");
  EXPECT_EQ(IOBodrelMergeNotes("new", ""), "new");
  EXPECT_EQ(IOBodrelMergeNotes("long old text", "old"), "long old text");
  EXPECT_EQ(IOBodrelMergeNotes("old", "very old"), "very old");
  EXPECT_EQ(IOBodrelMergeNotes("new", "old"), "new/n/n15 Mar 2021 Additional Notes:/nold");
}

// The incoming bottles take the first places and the existing ones follow, in the tags as in the
// columns and rows. An empty tag has to hold its place: if it were dropped, "I2" would slide from
// place B to place A.
TEST_F(RecordChanges, MergedBottlesKeepTheirTagsOnTheirPlaces) {
  TBodrel existing = Wine("Hill", "Reserve", "Shiraz", 2, 10);
  existing.Data.Tags = ",E2";  // the first bottle has a place but no tag
  existing.Data.RackCols = "C,D";
  existing.Data.RackRows = "3,4";
  TBodrel incoming = Wine("Hill", "Reserve", "Shiraz", 2, 10);
  incoming.Data.Tags = ",I2";
  incoming.Data.RackCols = "A,B";
  incoming.Data.RackRows = "1,2";
  incoming.Data.Image = "label.jpg";
  IOBodrelMergeBottles("", existing, incoming);
  EXPECT_EQ(existing.Data.Qty, 4);
  EXPECT_EQ(existing.Data.Image, "label.jpg");
  const char* tags[] = {"", "I2", "", "E2"};
  const char* cols[] = {"A", "B", "C", "D"};
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(IOBodrelGetField("", existing, 215, b), tags[b]) << b;
    EXPECT_EQ(IOBodrelGetField("", existing, 217, b), cols[b]) << b;
    EXPECT_EQ(IOBodrelGetField("", existing, 218, b), std::to_string(b + 1)) << b;
  }
}

TEST_F(RecordChanges, AddOrMergeFindsTheSameWine) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10), Wine("Dale", "Gold", "Merlot", 1, 5)});
  TBodrel more = Wine("Dale", "Gold", "Merlot", 3, 5);
  // A match returns the number of the existing record and adds up the stock, 1 + 3 = 4. A wine
  // that is not found is added at the end, with the history line of an added wine.
  EXPECT_EQ(IOBodrelAddOrMergeRecord("", more), 2);
  EXPECT_EQ(Stored(2).Data.Qty, 4);
  TBodrel other = Wine("New", "One", "Pinot", 1, 5);
  EXPECT_EQ(IOBodrelAddOrMergeRecord("", other), 3);
  EXPECT_NE(IOBodrelGetLogText(Stored(3)).find("Bottles added"), std::string::npos);
}

TEST_F(RecordChanges, LongNotesAreCut) {
  TBodrel r = Wine("Hill", "Reserve", "Shiraz", 1, 1);
  // 10001 is the smallest length that has to be cut. Both note fields are too long, yet one
  // message covers them.
  IOBodrelSetField("", r, 196, std::string(10001, 'a'));
  IOBodrelSetField("", r, 210, std::string(12000, 'b'));
  // The expected message has to be set up before the call that shows it.
  Dialogs().Expect("have been truncated to 10,000 characters (about 3-4 pages)", mrOk);
  IOBodrelLimitNotesSize("", r);
  EXPECT_EQ(IOBodrelGetField("", r, 196).size(), 10000u);
  EXPECT_EQ(IOBodrelGetField("", r, 210).size(), 10000u);
  IOBodrelLimitNotesSize("", r);  // nothing left to cut: no message
}

TEST_F(RecordChanges, CountryCodeOfAWine) {
  struct Case {
    std::string code, region, expected;
  } cases[] = {
      {"FRA", "", ""},  // a code whose name is not the code itself is looked up by region
      {"", "United States", "USA"},
      {"", "England", "UK"},
      {"", "New Zealand", "NZL"},
      {"", "France", "FRA"},
      {"", "NZL Marlborough", "NZL"},
      {"", "AUS Barossa", "AUS"},
      {"", "Nowhere", ""},
  };
  // The region may be a country's full name or start with its code, so "New Zealand" and "NZL
  // Marlborough" both give "NZL". A region that matches neither gives an empty code.
  for (const Case& c : cases) {
    TBodrel r = Wine("A", "L", "V", 1, 1);
    r.Data.CountryCode = c.code;
    r.Wine.Names.Region = c.region;
    EXPECT_EQ(IOBodrelWineCountryCode("", r), c.expected) << c.code << "/" << c.region;
  }
}

// Whatever a stored item holds, a change to another field of the record
// leaves its bytes as they were: an empty wine type or rating, a text in a
// number's place, a number with leading zeros.
TEST_F(RecordChanges, AChangeKeepsTheBytesOfEveryOtherItem) {
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 6, 20)});
  // The flush puts the record into BodrelLines in its stored form, which then serves as the
  // starting line for each altered copy.
  IOBodrelFlushPendingRecord();
  const std::string base = BodrelLines[1];
  // Cuts a line into raw pieces of its text, not decoded values, so that a number rewritten from
  // "00012" to "12" would show. The result has the full number of columns, and items the line
  // lacks stay empty.
  auto items = [](const std::string& line) {
    std::vector<std::pair<size_t, size_t>> spans;
    StrCsvItemSpans(line, RecordLineFieldCount, spans);
    std::vector<std::string> out(RecordLineFieldCount);
    for (size_t i = 0; i < spans.size(); ++i) out[i] = line.substr(spans[i].first, spans[i].second - spans[i].first);
    return out;
  };
  // These columns are expected to differ after the save: the note the test edits, the modification
  // date and the log that receives the history line.
  const std::set<int> changed = {IOBodrelColumnOfFieldID(fid::UserNotes1), IOBodrelColumnOfFieldID(fid::Modified2005),
                                 IOBodrelColumnOfFieldID(fid::Log2005)};
  for (int column = 0; column < RecordLineFieldCount; ++column) {
    if (changed.count(column)) continue;
    for (const std::string odd : {"", "?", "0", "x y", "00012", "-3"}) {
      // A value no wine can hold (a negative value or stock) is repaired.
      const int id = RecordLineFieldIDs[size_t(column)];
      if (odd == "-3" && (id == fid::Value2005 || id == fid::Qty2005)) continue;
      // Starts from the untouched line again, so just one column is odd at a time and a failure
      // points to it.
      std::vector<std::string> line = items(base);
      line[size_t(column)] = odd;
      std::string text;
      for (size_t i = 0; i < line.size(); ++i) text += (i ? "," : "") + line[i];
      // Throws away the record kept from the round before, so that the read below works from the
      // line set here and not from that record.
      PendingRecord = TPendingRecord();
      BodrelLines[1] = text;
      TBodrel r = Stored(1);
      r.Data.UserNotes1 = "Changed";
      IOBodrelModifyRecord("", r, 1, BlankBodrel, "", "*", false, false);
      IOBodrelFlushPendingRecord();
      const std::vector<std::string> after = items(BodrelLines[1]);
      EXPECT_EQ(after[size_t(column)], odd) << "column " << column << " (" << FieldNameByID(RecordLineFieldIDs[size_t(column)]) << ")";
      // Shows that the save really took place. Had the change been refused, the line would be
      // untouched and the comparison above would pass for nothing.
      EXPECT_EQ(after[size_t(IOBodrelColumnOfFieldID(fid::UserNotes1))], "Changed");
    }
  }
}

// A wine keeps its own country when its region names none, and a country
// the list lacks is stored as it is named, however often it is saved.
TEST_F(RecordChanges, AWineKeepsItsCountry) {
  const std::string user = std::exchange(UserCountry, "AUS");
  // Puts the user's country back in a destructor, because ASSERT_GT leaves the test at once on
  // failure and later tests would otherwise run with "AUS".
  struct TRestore {
    std::string was;
    ~TRestore() { UserCountry = was; }
  } restore{user};
  OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 6, 20)});
  struct Case {
    const char* region;
    const char* country;
    const char* stored;
  } cases[] = {
      {"Mosel", "Germany", "Germany"},         // unlisted, named in full
      {"Napa", "USA", "USA"},                  // listed, region without code
      {"NZL Marlborough", "", "NZL"},          // the region's code names it
      {"FRA Beaujolais", "USA", "FRA"},        // and wins over the record's
      {"Beaujolais", "", "AUS"},               // nothing at all: the user's
  };
  for (const Case& c : cases) {
    // The region also serves as the second name, so the wines differ from one another.
    TBodrel wine = Wine("Weingut", c.region, "Riesling", 2, 10);
    wine.Wine.Names.Region = c.region;
    wine.Data.CountryCode = c.country;
    const int n = IOBodrelAddRecord("", wine, "*", "");
    // A failed addition returns -1, which must not be used as an index into BodrelLines below.
    ASSERT_GT(n, 0);
    EXPECT_EQ(Stored(n).Data.CountryCode, c.stored) << c.region;
    // Stored, read and stored again, the country's text stays.
    IOBodrelFlushPendingRecord();
    const std::string line = BodrelLines[size_t(n)];
    TBodrel again = Stored(n);
    // The edited note gives the second save something to write, so the whole line is built anew
    // from the record that was read.
    again.Data.UserNotes1 = "seen";
    IOBodrelModifyRecord("", again, n, BlankBodrel, "", "*", false, false);
    IOBodrelFlushPendingRecord();
    // The stored text of the country is compared between the two saves, and the value read back is
    // checked after it. A country changed on the way in and changed back on reading would pass the
    // second check alone.
    EXPECT_EQ(IOBodrelFieldOfLine(BodrelLines[size_t(n)], 174), IOBodrelFieldOfLine(line, 174)) << c.region;
    EXPECT_EQ(Stored(n).Data.CountryCode, c.stored) << c.region;
  }
}

}  // namespace
}  // namespace drovel
