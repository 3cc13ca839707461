// The open bodrel in memory: the file's header line, record reading with its
// repairs, the pending write, the nesting and busy counters, the line
// scrambler of earlier builds and the encrypted record lines.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "BodrelFixture.h"
#include "bodrel/BodrelCipher.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/LineCodec.h"
#include "common/Neighbours.h"

namespace drovel::test {
namespace {

using BodrelState = BodrelTest;

// No test here writes a file at this path; it is the name OpenInMemory gives the open bodrel. The
// dialog text expected in BlankWinesAndWritesPastTheEndAreRefused spells the path out, so the two
// must change together.
const std::string Home = "/data/Home.bxt";

// ---- File format

TEST_F(BodrelState, HeaderLineCarriesBuildPasswordsAndOptions) {
  // The options reach the header line through this global, while the two passwords are passed as
  // arguments. Both passwords share one header field, itself a CSV list, so "RO" and "AC" come
  // back as "RO,AC".
  HeaderOptionsText = "opts";
  const TBodrelHeader header = IOBodrelParseHeaderLine(IOBodrelHeaderLine("RO", "AC"));
  EXPECT_EQ(header.Magic, "DrovelBodrel");
  EXPECT_EQ(header.FormatYear, "2019");
  EXPECT_EQ(header.Build, 201907220);
  EXPECT_EQ(header.Passwords, "RO,AC");
  EXPECT_EQ(header.Options, "opts");

  HeaderOptionsText.clear();
  // Empty passwords and options still keep their commas, so each field has a fixed place in the
  // line.
  EXPECT_EQ(IOBodrelHeaderLine("", ""), "DrovelBodrel,2019,201907220,,");
  // The second password stays item 1 of the list even when the first is empty; an empty first item
  // holds its place.
  EXPECT_EQ(StrCsvGetItem(1, IOBodrelParseHeaderLine(IOBodrelHeaderLine("", "AC")).Passwords), "AC");

  // A new empty bodrel's header is the magic alone.
  const TBodrelHeader bare = IOBodrelParseHeaderLine("DrovelBodrel");
  EXPECT_EQ(bare.Magic, "DrovelBodrel");
  EXPECT_EQ(bare.Build, 0);
  EXPECT_EQ(bare.Passwords, "");
  EXPECT_EQ(bare.Options, "");
}

TEST_F(BodrelState, FieldHeaderNamesEveryColumnWithout2005) {
  TStrList captions;
  StrCsvToList(IOBodrelFieldHeaderLine(), captions);
  // One caption for each column keeps the header in step with the record lines, whose items are
  // found by position.
  ASSERT_EQ(captions.size(), size_t(RecordLineFieldCount));
  EXPECT_EQ(captions[0], "Record ID");
  for (const std::string& c : captions) EXPECT_EQ(c.find("2005"), std::string::npos) << c;
}

// Apostrophes are added around plain text, but empty text stays empty. The inputs that already
// hold an apostrophe come back unchanged, so storing "'0930001'" a second time does not wrap it
// twice.
TEST_F(BodrelState, BarcodesAreStoredBetweenApostrophes) {
  EXPECT_EQ(IOBodrelBarcodeToStored("0930001"), "'0930001'");
  EXPECT_EQ(IOBodrelBarcodeToStored(""), "");
  EXPECT_EQ(IOBodrelBarcodeToStored("'0930001'"), "'0930001'");
  EXPECT_EQ(IOBodrelBarcodeToStored("O'Neil"), "O'Neil");
}

// ---- Tracing and the busy section

TEST_F(BodrelState, NestingDepthCountsAndNeverGoesBelowZero) {
  // The depth is a global shared by the storage routines, and the checks below count from zero, so
  // nothing may have left it raised.
  ASSERT_EQ(TraceDepth.load(), 0);
  // Enter returns true just for the outermost call: the first takes the depth from 0 to 1, the
  // second from 1 to 2. A text given to Leave goes to the run log after "< ".
  EXPECT_TRUE(IOBodrelTraceEnter());
  EXPECT_FALSE(IOBodrelTraceEnter());
  IOBodrelTraceLeave("Leaving");
  IOBodrelTraceLeave();
  EXPECT_EQ(TraceDepth.load(), 0);
  EXPECT_TRUE(RunLogWrote("< Leaving"));
  // One leave more than there were enters; the depth must stay at 0 instead of going to -1.
  IOBodrelTraceLeave();
  EXPECT_EQ(TraceDepth.load(), 0);

  // The guard object has to give its level back when an exception unwinds the stack, or later
  // calls would no longer count as outermost.
  try {
    TBodrelTrace trace;
    EXPECT_TRUE(trace.Outermost());
    throw std::runtime_error("inside a storage routine");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(TraceDepth.load(), 0);
}

TEST_F(BodrelState, BusySectionRefusesASecondThreadThatMustNotWait) {
  ASSERT_TRUE(IOBodrelBusyTryEnter());
  // Starts as true so that the check fails unless the thread's call really returned false. The
  // join has to come before the read, as both threads use this variable.
  bool otherEntered = true;
  std::thread other([&] { otherEntered = IOBodrelBusyTryEnter(); });
  other.join();
  EXPECT_FALSE(otherEntered);
  EXPECT_EQ(BodrelBusyCount.load(), 1);
  // The holder may enter again, which raises the count to 2; false says that this is not the
  // outermost entry. The section therefore stays busy after the first leave and is free after the
  // second, while the third finds the count at 0 and leaves it there.
  EXPECT_FALSE(IOBodrelBusyEnter());  // a nested entry of the holder
  IOBodrelBusyLeave();
  EXPECT_TRUE(IOBodrelIsBusy());
  IOBodrelBusyLeave();
  IOBodrelBusyLeave();
  EXPECT_FALSE(IOBodrelIsBusy());
  EXPECT_EQ(BodrelBusyCount.load(), 0);
  EXPECT_TRUE(IOBodrelBusyEnter());
}

// ---- Reading

TEST_F(BodrelState, EmptyBodrelCountsNoRecordsAndReadsBlank) {
  OpenInMemory(Home, {});
  // Filled beforehand so that the blank result below must come from the read. Reading record 1 of
  // an empty bodrel still returns true, unlike a read with no bodrel open.
  TBodrel work = Wine(3);
  EXPECT_EQ(IOBodrelRecordCount("", work), 0);
  EXPECT_TRUE(IOBodrelReadRecord("", work, 1));
  EXPECT_EQ(work, BlankBodrel);
  EXPECT_EQ(IOBodrelDeleteLastRecord("", work), 0);
  EXPECT_EQ(BodrelLines.size(), 1u);
}

TEST_F(BodrelState, ReadingWithoutAnOpenBodrelGivesBlankAndFalse) {
  TBodrel r = Wine(1);
  EXPECT_FALSE(IOBodrelReadRecord("", r, 1));
  EXPECT_EQ(r, BlankBodrel);
  EXPECT_FALSE(IOBodrelReadRecord("", r, 0));
  EXPECT_EQ(IOBodrelRecordCount("", r), 0);
}

TEST_F(BodrelState, RecordsReadBackFromTheirLines) {
  TBodrel sample = SampleRecord();
  sample.RecordID = 2;
  OpenInMemory(Home, {Wine(1), sample, Wine(3)});
  TBodrel r;
  EXPECT_EQ(IOBodrelRecordCount("", r), 3);
  ASSERT_TRUE(IOBodrelReadRecord("", r, 2));
  EXPECT_EQ(r.Wine.Names, sample.Wine.Names);
  EXPECT_EQ(r.Data.Qty, 6);
  // The empty middle entry has to survive, because a tag belongs to its bottle by position.
  EXPECT_EQ(r.Data.Tags, "A1,,B2");
  EXPECT_EQ(r.Data.UserNotes1, "Line one\r\nLine two");
  EXPECT_EQ(r.Wine.VintageCount, 1);
  EXPECT_EQ(r.RecordID, 2);
  // Past the end: an empty line, an empty record.
  ASSERT_TRUE(IOBodrelReadRecord("", r, 9));
  EXPECT_EQ(r.Wine.Names, TWineStrings());

  EXPECT_EQ(IOBodrelGetLineField(2, fid::Winery2005), "Hill Estate");
  EXPECT_EQ(IOBodrelGetLineField(2, fid::RecordID), "2");
  EXPECT_EQ(IOBodrelGetLineField(2, fid::Winery), "");  // not a column of the line
  EXPECT_EQ(IOBodrelGetLineField(7, fid::Winery2005), "");
  // None of these reads needed a repair, so none of them may mark the bodrel as changed.
  EXPECT_FALSE(BodrelChanged);
}

TEST_F(BodrelState, QuickReadLeavesTheLongTextsBlank) {
  TBodrel sample = SampleRecord();
  sample.RecordID = 1;
  // Given a text here so that the blank Www below is the work of the quick read and not of an
  // empty sample.
  sample.Data.Www = "www.hill.com,2019";
  OpenInMemory(Home, {sample});
  TBodrel quick;
  // The last argument chooses between the quick read, which skips the long texts, and the full
  // one. A record from a quick read lacks those texts, so writing it back would lose them.
  IOBodrelParseRecordLine(quick, 1, false);
  EXPECT_EQ(quick.Wine.Names, sample.Wine.Names);
  EXPECT_EQ(quick.Data.UserNotes1, "");
  EXPECT_EQ(quick.Data.UserNotes2, "");
  EXPECT_EQ(quick.Data.Image, "");
  EXPECT_EQ(quick.Data.Log, "");
  EXPECT_EQ(quick.Data.WinemakerNotes, "");
  EXPECT_EQ(quick.Data.Www, "");
  TBodrel full;
  IOBodrelParseRecordLine(full, 1, true);
  EXPECT_EQ(full.Data.WinemakerNotes, "Maker notes");
  EXPECT_EQ(full.Data.Image, "label.jpg");
}

TEST_F(BodrelState, RunsOfBackslashesReadAsTwo) {
  TBodrel r = Wine(1);
  OpenInMemory(Home, {r});
  TStrList items;
  StrCsvToList(BodrelLines[1], items);
  items[25] = "C:\\\\\\\\\\pics\\\\\\x.jpg";  // five, then three
  // The item goes into the stored line as it is, without StrEncodeLine, so the runs reach the
  // parser at their full length. The run of five is read as two, which StrDecodeLine then turns
  // into one; the run of three ends the same way.
  BodrelLines[1] = StrListToCsv(items);
  TBodrel read;
  IOBodrelParseRecordLine(read, 1, true);
  // Stored form: two backslashes stand for one.
  EXPECT_EQ(StrDecodeLine(read.Data.Image), "C:\\pics\\x.jpg");
}

// The line with one CSV item replaced.
std::string WithItem(const std::string& line, int column, const std::string& text) {
  TStrList items;
  StrCsvToList(line, items);
  StrListPutItem(text, column, items);
  return StrListToCsv(items);
}

// A bodrel keeps no rating of its own: a record read back rates as its
// merit.
struct TRepairCase {
  // Put into column 9 of the stored line, counted from 0, before the record is read; storedValue
  // goes into column 10.
  std::string storedMerit;
  std::string storedValue;
  int merit;
  int rating;
  float value;
  // True when the read itself makes the repaired record the pending write and marks the bodrel as
  // changed.
  bool rewritten;
};

// googletest finds this by the argument's type when it prints a failing case, so it has to stay in
// the namespace of TRepairCase.
void PrintTo(const TRepairCase& c, std::ostream* os) {
  *os << "merit \"" << c.storedMerit << "\", value \"" << c.storedValue << "\"";
}

class ReadRepairs : public BodrelTest, public ::testing::WithParamInterface<TRepairCase> {};

TEST_P(ReadRepairs, OldMeritsAndImpossibleValues) {
  const TRepairCase c = GetParam();
  OpenInMemory(Home, {Wine(1)});
  // The texts are put straight into the line, since a record written the usual way would carry
  // numbers and could not hold an empty or one-digit merit text as such.
  BodrelLines[1] = WithItem(WithItem(BodrelLines[1], 9, c.storedMerit), 10, c.storedValue);
  TBodrel r;
  ASSERT_TRUE(IOBodrelReadRecord("", r, 1));
  EXPECT_EQ(r.Wine.Merit, c.merit);
  EXPECT_EQ(r.Wine.RefRating, c.rating);
  EXPECT_FLOAT_EQ(r.Wine.Value, c.value);
  // Number 0 means that nothing is pending. A repaired value is written back by the read, so even
  // a plain read can leave record 1 pending.
  EXPECT_EQ(PendingRecord.Number, c.rewritten ? 1 : 0);
  EXPECT_EQ(BodrelChanged, c.rewritten);
}

// A merit of "8" is read as 80 without being written back. The values 0.05, -3 and 20000000 become
// 0 and are written back, while an empty value also reads as 0 but leaves nothing to repair.
INSTANTIATE_TEST_SUITE_P(Cases, ReadRepairs,
                         ::testing::Values(TRepairCase{"8", "12.5", 80, 80, 12.5f, false},
                                           TRepairCase{"85", "12.5", 85, 85, 12.5f, false},
                                           TRepairCase{"", "12.5", 0, 0, 12.5f, false},
                                           TRepairCase{"85", "0.05", 85, 85, 0, true},
                                           TRepairCase{"85", "", 85, 85, 0, false},
                                           TRepairCase{"85", "-3", 85, 85, 0, true},
                                           TRepairCase{"85", "20000000", 85, 85, 0, true}),
                         [](const auto& info) {
                           // Test names must be unique within the suite. Several cases share the
                           // merit "85", so the value has to be part of the name.
                           return "Merit_" + CaseName(info.param.storedMerit) + "_Value_" +
                                  CaseName(info.param.storedValue);
                         });

// ---- The pending write

TEST_F(BodrelState, AWriteStaysPendingUntilTheNextWrite) {
  OpenInMemory(Home, {Wine(1), Wine(2)});
  // Kept to show that the first write leaves the stored line alone; until a flush or another
  // write, the new quantity is held in PendingRecord.
  const std::string before = BodrelLines[2];
  TBodrel first = Wine(2);
  first.Data.Qty = 7;
  IOBodrelWriteRecord("", first, 2, false);
  EXPECT_TRUE(BodrelChanged);
  EXPECT_EQ(PendingRecord.Number, 2);
  EXPECT_EQ(BodrelLines[2], before);
  TBodrel r;
  IOBodrelReadRecord("", r, 2);
  EXPECT_EQ(r.Data.Qty, 7);  // the reader sees its own write at once

  TBodrel second = Wine(2);
  second.Data.Qty = 8;
  IOBodrelWriteRecord("", second, 2, false);
  // The second write first moves the pending one into its line, even though both are for record 2.
  // The line therefore holds quantity 7 while 8 is pending.
  EXPECT_EQ(BodrelLines[2], StoredLine([&] {
              TBodrel f = first;
              f.RecordID = 2;
              return f;
            }()));
  IOBodrelReadRecord("", r, 2);
  EXPECT_EQ(r.Data.Qty, 8);
  IOBodrelFlushPendingRecord();
  EXPECT_EQ(PendingRecord.Number, 0);
  // Parses the line itself instead of asking IOBodrelReadRecord, which would also show a record
  // that is still pending. This proves that the flush reached the line.
  IOBodrelParseRecordLine(r, 2, true);
  EXPECT_EQ(r.Data.Qty, 8);
}

TEST_F(BodrelState, WritingRecordZeroWritesRecordOne) {
  OpenInMemory(Home, {Wine(1)});
  TBodrel r = Wine(5);
  // Number 0 is taken as 1, and the record's own ID 5 gives way to the number of the place it is
  // written to.
  IOBodrelWriteRecord("", r, 0, false);
  EXPECT_EQ(PendingRecord.Number, 1);
  EXPECT_EQ(PendingRecord.Record.RecordID, 1);
  IOBodrelFlushPendingRecord();
  EXPECT_EQ(IOBodrelGetLineField(1, fid::Winery2005), "Winery 5");
  EXPECT_EQ(IOBodrelGetLineField(1, fid::RecordID), "1");
}

TEST_F(BodrelState, BottleListsAreSemicolonSeparatedInTheLine) {
  OpenInMemory(Home, {Wine(2)});
  TBodrel r = Wine(2);
  r.Data.Tags = "T1,T2";
  IOBodrelWriteRecord("", r, 1, false);
  IOBodrelFlushPendingRecord();
  // Semicolons keep the whole list in one item of the comma-separated line; reading turns them
  // back into commas.
  EXPECT_EQ(IOBodrelGetLineField(1, fid::Tags), "T1;T2");
  TBodrel back;
  IOBodrelReadRecord("", back, 1);
  EXPECT_EQ(back.Data.Tags, "T1,T2");
}

TEST_F(BodrelState, BlankWinesAndWritesPastTheEndAreRefused) {
  OpenInMemory(Home, {Wine(1)});
  TBodrel blank = BlankBodrel;
  // A quantity alone does not make a wine: with its names empty the record still counts as blank,
  // and the refusal goes to the run log without a dialog.
  blank.Data.Qty = 3;
  IOBodrelWriteRecord("", blank, 1, false);
  EXPECT_EQ(PendingRecord.Number, 0);
  EXPECT_FALSE(BodrelChanged);
  EXPECT_TRUE(RunLogWrote("Attempt to write blank bodrel record 1"));

  // The dialog has to be announced before the call that shows it. The bodrel has two lines, the
  // header and one record, which is why the text speaks of 1 record.
  Dialogs().Expect("Attempt to write record 3 to file /data/Home.bxt which has only 1 records", mrOk);
  TBodrel r = Wine(3);
  IOBodrelWriteRecord("", r, 3, false);
  EXPECT_EQ(PendingRecord.Number, 0);
  EXPECT_EQ(BodrelLines.size(), 2u);

  // A bodrel that was not opened in the current format takes it.
  BodrelFormatLetter.clear();
  IOBodrelWriteRecord("", r, 3, false);
  IOBodrelFlushPendingRecord();
  EXPECT_EQ(BodrelLines.size(), 4u);
}

struct TIdentityCase {
  std::string winery;
  // Passed as the last argument of IOBodrelWriteRecord, which then compares the new record with
  // the stored one.
  bool check;
  bool linksKept;
};

void PrintTo(const TIdentityCase& c, std::ostream* os) {
  *os << c.winery << (c.check ? ", checked" : ", unchecked");
}

class IdentityCheck : public BodrelTest, public ::testing::WithParamInterface<TIdentityCase> {};

TEST_P(IdentityCheck, AnotherWineLosesItsGuideAndPriceLinks) {
  const TIdentityCase c = GetParam();
  TBodrel stored = Wine(1);
  stored.Wine.DrovelID = 777;
  stored.Wine.ConsensusNumber = 5;
  stored.Wine.KvlWineID = 99;
  OpenInMemory(Home, {stored});
  // Starts as a copy with all three link numbers, so a 0 found later was put there by the write.
  TBodrel changed = stored;
  changed.Wine.Names.Winery = c.winery;
  changed.Data.Qty = 9;
  IOBodrelWriteRecord("", changed, 1, c.check);
  ASSERT_EQ(PendingRecord.Number, 1);
  // The new names and quantity are taken over whatever the check finds; it decides just about the
  // three link numbers.
  EXPECT_EQ(PendingRecord.Record.Wine.Names.Winery, c.winery);
  EXPECT_EQ(PendingRecord.Record.Data.Qty, 9);
  EXPECT_EQ(PendingRecord.Record.Wine.DrovelID, c.linksKept ? 777u : 0u);
  EXPECT_EQ(PendingRecord.Record.Wine.ConsensusNumber, c.linksKept ? 5u : 0u);
  EXPECT_EQ(PendingRecord.Record.Wine.KvlWineID, c.linksKept ? 99u : 0u);
}

// "WINERY 1" differs from the stored "Winery 1" in case alone and counts as the same wine, so its
// links stay. "Other Winery" loses them when checked and keeps them when not.
INSTANTIATE_TEST_SUITE_P(Cases, IdentityCheck,
                         ::testing::Values(TIdentityCase{"WINERY 1", true, true},
                                           TIdentityCase{"Other Winery", true, false},
                                           TIdentityCase{"Other Winery", false, true}),
                         [](const auto& info) {
                           return CaseName(info.param.winery) + (info.param.check ? "_Checked" : "_Unchecked");
                         });

TEST_F(BodrelState, IdentityCheckKeepsTheNewRecordWhenTheStoredOneIsRepaired) {
  // Reading the stored record repairs its value and writes it back; the
  // record being written must still be the one that ends up pending.
  OpenInMemory(Home, {Wine(1)});
  BodrelLines[1] = WithItem(BodrelLines[1], 10, "0.01");
  TBodrel changed = Wine(1);
  changed.Data.Qty = 42;
  // Quantity 42 and value 30 tell the two records apart: had the repaired copy ended up pending,
  // they would be 1 and 0.
  changed.Wine.Value = 30;
  IOBodrelWriteRecord("", changed, 1, true);
  ASSERT_EQ(PendingRecord.Number, 1);
  EXPECT_EQ(PendingRecord.Record.Data.Qty, 42);
  EXPECT_FLOAT_EQ(PendingRecord.Record.Wine.Value, 30);
  IOBodrelFlushPendingRecord();
  TBodrel back;
  IOBodrelReadRecord("", back, 1);
  EXPECT_EQ(back.Data.Qty, 42);
}

TEST_F(BodrelState, WriteIfSameWineComparesNamesExactly) {
  OpenInMemory(Home, {Wine(1)});
  TBodrel r = Wine(1);
  r.Data.Qty = 11;
  TBodrel expected = Wine(1);
  // Differs from the stored name in case alone. That is enough to stop this write, whereas the
  // identity check of IOBodrelWriteRecord lets such a difference pass.
  expected.Wine.Names.Winery = "WINERY 1";
  IOBodrelWriteRecordIfSameWine("", r, 1, expected);
  EXPECT_EQ(PendingRecord.Number, 0);
  // What is compared is the wine's names, so the new quantity of 11 does not stand in the way.
  IOBodrelWriteRecordIfSameWine("", r, 1, Wine(1));
  EXPECT_EQ(PendingRecord.Number, 1);
}

TEST_F(BodrelState, ClipboardWritesGoStraightIntoItsLines) {
  OpenInMemory(Home, {Wine(1)});
  // While this is set, the same read, write and count calls work on ClipboardLines instead of the
  // open bodrel.
  ClipboardMode = true;
  TBodrel r = Wine(4);
  r.RecordID = 0;
  IOBodrelWriteRecord("", r, 0, false);
  ASSERT_EQ(ClipboardLines.size(), 2u);
  EXPECT_EQ(ClipboardLines[0], StrEncodeLine(IOBodrelFieldHeaderLine()));
  // The number given to the record is set in the caller's copy as well, from 0 to 1.
  EXPECT_EQ(r.RecordID, 1);
  EXPECT_TRUE(ClipboardChanged);
  EXPECT_EQ(PendingRecord.Number, 0);
  EXPECT_FALSE(BodrelChanged);
  TBodrel work;
  EXPECT_EQ(IOBodrelRecordCount("", work), 1);
  TBodrel back;
  IOBodrelReadRecord("", back, 1);
  EXPECT_EQ(back.Wine.Names.Winery, "Winery 4");
  EXPECT_EQ(back.RecordID, 1);

  r.Data.Qty = 12;
  IOBodrelWriteRecord("", r, 1, false);
  // Writing record 1 again replaces its line instead of adding another.
  EXPECT_EQ(ClipboardLines.size(), 2u);
  ClipboardMode = false;
  EXPECT_EQ(IOBodrelRecordCount("", work), 1);
  IOBodrelReadRecord("", back, 1);
  EXPECT_EQ(back.Wine.Names.Winery, "Winery 1");
}

TEST_F(BodrelState, DeleteLastRecordFlushesAndShortens) {
  OpenInMemory(Home, {Wine(1), Wine(2)});
  TBodrel r = Wine(1);
  r.Data.Qty = 30;
  // Leaves record 1 pending while record 2 is deleted. The delete has to flush it first, or
  // quantity 30 would be missing from the line checked at the end.
  IOBodrelWriteRecord("", r, 1, false);
  TBodrel work;
  EXPECT_EQ(IOBodrelDeleteLastRecord("", work), 1);
  EXPECT_EQ(BodrelLines.size(), 2u);
  EXPECT_EQ(PendingRecord.Number, 0);
  EXPECT_EQ(IOBodrelGetLineField(1, fid::Qty2005), "30");
}

TEST_F(BodrelState, FieldHeaderIsRebuiltAsLineZero) {
  OpenInMemory(Home, {Wine(1)});
  BodrelLines[0] = "junk";
  TBodrel work;
  IOBodrelSetFieldHeader("", work);
  EXPECT_EQ(BodrelLines[0], StrEncodeLine(IOBodrelFieldHeaderLine()));
  BodrelLines.clear();
  IOBodrelSetFieldHeader("", work);
  EXPECT_EQ(BodrelLines.size(), 1u);
}

TEST_F(BodrelState, ReadOnlyBodrelIsNeverChanged) {
  OpenInMemory(Home, {Wine(1)});
  BodrelLines[1] = WithItem(BodrelLines[1], 10, "0.05");  // would be repaired and written back
  const std::string stored = BodrelLines[1];
  BodrelReadOnlyFlag = true;
  TBodrel r;
  IOBodrelReadRecord("", r, 1);
  // The caller still gets the repaired value, but the repair goes no further: the stored line
  // keeps 0.05 and nothing becomes pending.
  EXPECT_FLOAT_EQ(r.Wine.Value, 0);
  r.Data.Qty = 3;
  IOBodrelWriteRecord("", r, 1, false);
  IOBodrelSetChanged();
  EXPECT_EQ(PendingRecord.Number, 0);
  EXPECT_FALSE(BodrelChanged);
  EXPECT_EQ(BodrelLines[1], stored);
}

TEST_F(BodrelState, ParsingALineDoesNotMarkTheBodrelChanged) {
  // The price-service fields flag a change when set, but not while a line
  // is read.
  TBodrel r = Wine(1);
  r.Data.DateValued = "1 Jan 2015";
  r.Data.Contributed = "Y";
  OpenInMemory(Home, {r});
  TBodrel back;
  IOBodrelReadRecord("", back, 1);
  EXPECT_EQ(back.Data.DateValued, "1 Jan 2015");
  EXPECT_FALSE(BodrelChanged);
  // The flag that holds back the change mark is up just for the parsing and has to be down again
  // afterwards.
  EXPECT_FALSE(IOBodrelParsingLine);
}

TEST_F(BodrelState, ModifiedTodayIsTheClocksDay) {
  TBodrel r = Wine(1);
  IOBodrelSetModifiedToday(r);
  // The literal date relies on the test clock standing at 1 July 2015; the day is written with two
  // digits.
  EXPECT_EQ(r.Data.Modified, "01 Jul 2015");
}

// ---- Scrambled lines

TEST_F(BodrelState, ScramblerIsItsOwnInverseAndKeepsSeparators) {
  const std::string text = "1,2010,\"Hill, Estate\",Reserve;x+y&#043;\\ ~z{|}";
  // The keys include both ends of the 32-bit range, and each has to restore the text when applied
  // a second time.
  for (uint32_t key : {0u, 1u, 77u, 0xFFFFFFFFu}) {
    const std::string scrambled = IOBodrelScrambleText(key, text);
    ASSERT_EQ(scrambled.size(), text.size());
    EXPECT_EQ(IOBodrelScrambleText(key, scrambled), text);
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == ',' || c == '"' || c == '+' || c == '&' || c == '#' || c == ' ') {
        EXPECT_EQ(scrambled[i], c);
      } else {
        // A plus sign is left as it is by the scrambler. If another character turned into one, the
        // second pass would not change it back and the text would be lost.
        EXPECT_NE(scrambled[i], '+');
      }
    }
  }
  EXPECT_NE(IOBodrelScrambleText(1, text), text);
}

TEST_F(BodrelState, EncryptedLinesNeedTheKeyAndTheirPlace) {
  const std::string line = StrDecodeLine(StoredLine(SampleRecord()));
  const std::string hash = IniPasswordHash("Open Sesame"), other = IniPasswordHash("Other 2");
  // No key held: nothing is sealed, nothing opens.
  EXPECT_EQ(IOBodrelScrambleLine(1, line, hash), "");
  // A password one letter short opens nothing. Case and the separator between words do not matter:
  // "open-SESAME" fits the hash of "Open Sesame", and "other2" that of "Other 2".
  ASSERT_FALSE(IOBodrelUnlockAccess(hash, "open sesam"));
  ASSERT_TRUE(IOBodrelUnlockAccess(hash, "open-SESAME"));
  ASSERT_TRUE(IOBodrelUnlockAccess(other, "other2"));

  // The line number takes part in the sealing, so a line opens just at the place it was sealed
  // for.
  const std::string at1 = IOBodrelScrambleLine(1, line, hash);
  const std::string at2 = IOBodrelScrambleLine(2, line, hash);
  EXPECT_EQ(at1.find("Hill Estate"), std::string::npos);
  EXPECT_NE(at1, at2);
  EXPECT_NE(at1, IOBodrelScrambleLine(1, line, hash));  // a fresh nonce every time
  EXPECT_EQ(IOBodrelUnscrambleLine(1, at1, hash), line);
  EXPECT_EQ(IOBodrelUnscrambleLine(2, at1, hash), "");      // moved to another place
  EXPECT_EQ(IOBodrelUnscrambleLine(1, at1, other), "");     // another password's key
  std::string damaged = at1;
  // Swaps one character in the middle for a different one, whatever stood there. A damaged line
  // gives empty text instead of a partly readable record.
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
  EXPECT_EQ(IOBodrelUnscrambleLine(1, damaged, hash), "");

  // The stored form survives the list file's escapes.
  const std::string path = TestRoot() + "/scrambled.txt";
  const TStrList lines = {at1, at2};
  ASSERT_TRUE(StrListSaveToFile(path, "Lines", lines));
  TStrList back;
  std::string name;
  StrListLoadSingle(path, name, back);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(IOBodrelUnscrambleLine(1, back[0], hash), line);
  EXPECT_EQ(IOBodrelUnscrambleLine(2, back[1], hash), line);

  // Once the keys are gone, the lines are closed again.
  IOBodrelForgetAccessKeys();
  // The hash names the key but cannot stand in for it, so the same call that worked above now
  // gives empty text.
  EXPECT_EQ(IOBodrelUnscrambleLine(1, at1, hash), "");
}

}  // namespace
}  // namespace drovel::test
