// Taking tags and rack places off every record, and the Tools commands that
// number every bottle and give every record a SKU, on bodrels made here.
#include <gtest/gtest.h>

#include "RacksFixture.h"
#include "bodrel/BodrelFields.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/SettingsRacks.h"
#include "racks/ClearTags.h"
#include "racks/TagCommands.h"

namespace drovel::test {
namespace {

// Runs bulk edits over small bodrels and compares the stored fields afterwards. The tests of whole
// commands open their records with OpenInMemory, queue the expected dialogs in the order they will
// appear, call the command and read the records back by number, counted from 1. Tags and rack
// places are comma lists with one entry per bottle, so clearing an entry must leave the others
// matched to their bottles. RackLines, TagNext and BodrelReadOnlyFlag are shared state that steers
// the commands and has to be set before the call.
class ClearTags : public RacksTest {
 protected:
  void SetUp() override {
    RacksTest::SetUp();
    Home = BodrelsFolder + "Home.bxt";
  }
  static std::string Field(int n, int id, int bottle = 0) { return IOBodrelGetField("", Read(n), id, bottle); }
  // The placed bottles of record n: rack, column and row.
  static TStrList Placed(int n) {
    TStrList placed;
    const TBodrel r = Read(n);
    // Bottles count from 0 up to the stock. A column entry is what makes a bottle placed; a rack
    // name alone leaves it out.
    for (int i = 0; i < r.Data.Qty; ++i)
      if (!IOBodrelGetField("", r, fid::RackColumn, i).empty())
        placed.push_back(IOBodrelGetField("", r, fid::RackName, i) + " " + IOBodrelGetField("", r, fid::RackColumn, i) +
                         " " + IOBodrelGetField("", r, fid::RackRow, i));
    return placed;
  }
  std::string Home;
};

TEST_F(ClearTags, TagRangesEmptyTheEntriesInPlace) {
  struct Case {
    std::string tags;
    int lowest, highest;
    bool changed;
    std::string after;
  };
  // Both ends of the range are included. A12 is emptied by 0..1000 but kept by 1..5000, so a tag
  // that is no number counts as 0. A lowest of -1 takes every tag whatever the highest is, and
  // leaves an empty list rather than a lone comma. An empty list reports no change.
  for (const Case& c : {Case{"1001,1002,1003", 1002, 1002, true, "1001,,1003"},
                        Case{"1001,1002,1003", 5, 10, false, "1001,1002,1003"},
                        Case{"A12,1001", 0, 1000, true, ",1001"},
                        Case{"A12,1001", 1, 5000, true, "A12,"},
                        Case{"1001,1002", -1, 0, true, ""},
                        Case{"", -1, 5, false, ""}}) {
    SCOPED_TRACE(c.tags + " " + std::to_string(c.lowest) + ".." + std::to_string(c.highest));
    TBodrel r = Wine(1, 2, c.tags);
    // The record is edited directly and not written to the bodrel, so emptied entries stay where
    // they were, as in ",1001".
    EXPECT_EQ(DoClearTagsFieldItems(r, fid::Tags, c.lowest, c.highest), c.changed);
    EXPECT_EQ(r.Data.Tags, c.after);
  }
}

TEST_F(ClearTags, TheFormOffersTheNumericTagRange) {
  std::string from, to;
  OpenInMemory(Home, {Wine(1, 2, "1000005,A12"), Wine(2, 1, "1000001")});
  DoClearTagsRangeDefaults(from, to);
  EXPECT_EQ(from, "1000001");
  EXPECT_EQ(to, "1000005");
  // Without a numeric tag there is no lowest or highest to offer, so the widest range is given
  // instead.
  OpenInMemory(Home, {Wine(1, 2, "A12,B7")});
  DoClearTagsRangeDefaults(from, to);
  EXPECT_EQ(from, "0");
  EXPECT_EQ(to, "99999999");
}

TEST_F(ClearTags, ASwappedRangeIsPutInOrderAndNamedSo) {
  OpenInMemory(Home, {Wine(1, 3, "4,7,12"), Wine(2, 1, "9")});
  Dialogs().Expect("Are you sure you want to remove Tag Numbers betweeen 5 and 10 from bottles in this bodrel?", mrOk);
  Dialogs().Expect("Tag Numbers betweeen 5 and 10 have been removed from bottles in this bodrel", mrOk);
  // 10 and 5 become 5..10, which takes 7 from the first record and 9 from the second; 4 and 12 lie
  // outside.
  DoClearTagsRangeClick("10", "5");
  // The write of a record puts its tagged bottles first.
  EXPECT_EQ(Read(1).Data.Tags, "4,12");
  // Losing its tag does not take a bottle out of stock.
  EXPECT_EQ(Read(1).Data.Qty, 3);
  EXPECT_EQ(Read(2).Data.Tags, "");

  // Part of the dialog's text is enough to match it.
  Dialogs().Expect("Are you sure you want to remove", mrCancel);
  DoClearTagsRangeClick("x", "20");
  EXPECT_EQ(Read(1).Data.Tags, "4,12") << "Cancel changes nothing";
}

TEST_F(ClearTags, PlacesAreClearedByExactRackNameWithinTheLabelsRange) {
  // Rows lettered with depth 2: A F, A B, B F, B B, C F, ...
  RackLines = {StrEncodeLine(StrListToCsv({"Rack A", StrListToCsv(TStrList(6, "oooo")), "N", "Y", "2"}))};
  // The rack was put straight into RackLines, so racks cached earlier are dropped before its
  // labels are asked for.
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 4, "", "Rack A,Rack A,Rack A,rack a", "1,2,3,1", "A F,B B,C F,A F"),
                      Wine(2, 1, "", "Rack A", "", "")});
  TStrList columns, rows;
  DoClearTagsRackLabels("Rack A", columns, rows);
  // Six rows at depth 2 make three letters, each with an F and a B; the four places in each row
  // string give the four columns.
  EXPECT_EQ(rows, (TStrList{"A F", "A B", "B F", "B B", "C F", "C B"}));
  EXPECT_EQ(columns.size(), 4u);

  Dialogs().Expect("Are you sure you want to remove selected bottle locations from Rack A ?", mrOk);
  Dialogs().Expect("2 rack locations removed from Rack A", mrOk);
  // The row ends come in reverse, and the range follows the order of the labels, not the alphabet:
  // A F, A B, B F and B B are covered. That clears bottles 1 and 2, while C F lies one past the
  // end.
  DoClearTagsLocations("Rack A", "B B", "A F", "1", "4");
  EXPECT_EQ(Placed(1), (TStrList{"Rack A 3 C F", "rack a 1 A F"})) << "beyond the rows, and names match exactly";
  EXPECT_EQ(Field(2, fid::RackName, 0), "Rack A") << "a bottle without a place keeps its rack";

  Dialogs().Expect("Please enter a range of Rack Locations to clear from ALL racks", mrOk);
  // A blank end stops the command with a request for a range, before any confirmation.
  DoClearTagsLocations(ClearAnyRack, "", "999", "1", "999");
  Dialogs().Expect("Are you sure you want to remove selected bottle locations from ALL racks ?", mrOk);
  Dialogs().Expect("2 rack locations removed from ALL racks", mrOk);
  // For all racks the rows are given as numbers and still cover lettered places. The two bottles
  // left, in "Rack A" and "rack a", are both cleared, so the same call repeated below finds none.
  DoClearTagsLocations(ClearAnyRack, "1", "999", "1", "999");
  Dialogs().Expect("Are you sure you want to remove selected bottle locations from ALL racks ?", mrOk);
  Dialogs().Expect("No occupied rack locations found in ALL racks", mrOk);
  DoClearTagsLocations(ClearAnyRack, "1", "999", "1", "999");
}

TEST_F(ClearTags, TheBottlesLeftInPlaceKeepTheirLabelsAsStored) {
  // No rack is listed: "Left" reads in the numbered style of the default.
  TBodrel r = Wine(1, 3, "", "Left,Left,Left", "1,2,3", "A,A,B");
  // Column 1, row 1 matches only the first bottle, whose row is stored as A. Its entry is emptied
  // in all three lists alike, and the other rows stay letters instead of being rewritten as
  // numbers.
  EXPECT_EQ(DoClearTagsRecordLocations(r, "Left", 1, 1, 1, 1), 1);
  EXPECT_EQ(r.Data.RackNames, ",Left,Left");
  EXPECT_EQ(r.Data.RackCols, ",2,3");
  EXPECT_EQ(r.Data.RackRows, ",A,B");
}

TEST_F(ClearTags, AReadOnlyBodrelRefusesEveryRemoval) {
  OpenInMemory(Home, {Wine(1, 1, "5", "Rack A", "1", "1")});
  BodrelReadOnlyFlag = true;
  // Each entry point answers with this one message and asks no confirmation, and the form is
  // refused as well.
  Dialogs().Expect("Sorry, This Bodrel is Read-Only.", mrOk);
  DoClearTagsRangeClick("1", "10");
  Dialogs().Expect("Sorry, This Bodrel is Read-Only.", mrOk);
  DoClearTagsLocations(ClearAnyRack, "1", "999", "1", "999");
  Dialogs().Expect("Sorry, This Bodrel is Read-Only.", mrOk);
  DoClearTagsShowForm();
  // The flag is global and would refuse changes in later tests. EXPECT failures do not end the
  // test, so this line is still reached.
  BodrelReadOnlyFlag = false;
  EXPECT_EQ(Read(1).Data.Tags, "5");
  EXPECT_EQ(Field(1, fid::RackName), "Rack A");
}

// ---- Numbering every bottle and SKUs

TEST_F(ClearTags, NumberingEveryBottleSkipsUsedNumbersAndStopsWhenNoneAreLeft) {
  OpenInMemory(Home, {Wine(1, 2, "0042,Bin 5"), Wine(2, 2, "0101,")});
  TagNext = "1000001";
  // The answer 100 replaces the TagNext set above. 0042 is kept and "Bin 5" gives way to 0100;
  // 0101 is in use, so the last bottle gets 0102 and TagNext moves on to 0103.
  Dialogs().Expect("Starting Tag Number", mrOk, false, "100");
  TagAllocateTagToEveryBottle();
  EXPECT_EQ(Read(1).Data.Tags, "0042,0100");
  EXPECT_EQ(Read(2).Data.Tags, "0101,0102");
  EXPECT_EQ(TagNext, "0103");

  OpenInMemory(Home, {Wine(1, 2, "")});
  // The dashes mean that no number is left: the command reports it, writes no tag and keeps the
  // dashes in TagNext.
  Dialogs().Expect("Starting Tag Number", mrOk, false, "------");
  Dialogs().Expect("No tags left to assign", mrOk);
  TagAllocateTagToEveryBottle();
  EXPECT_EQ(Read(1).Data.Tags, "") << "no bottle is tagged \"------\"";
  EXPECT_EQ(TagNext, "------");
}

TEST_F(ClearTags, SkusAreOfferedAfterTheHighestAndGivenOncePerRecord) {
  struct Case {
    std::string highest, offered;
  };
  // A highest SKU of 250 offers 1001 and not 251, while 1500 offers the next number.
  for (const Case& c : {Case{"250", "1001"}, Case{"1500", "1501"}}) {
    SCOPED_TRACE(c.highest);
    TBodrel first = Wine(1, 1, "");
    IOBodrelSetField("", first, fid::SKU, c.highest);
    OpenInMemory(Home, {first, Wine(2, 1, "")});
    // Dialogs of the round before would otherwise be at the front, where the offered number is
    // read.
    Dialogs().Shown.clear();
    Dialogs().Expect("Starting SKU Number", mrOk);
    Dialogs().Allow("A unique SKU has been allocated to every record.");
    // A start of 0 makes the command ask for one.
    MainAllocateSkus(0);
    EXPECT_EQ(Dialogs().Shown.front().EditText, c.offered);
    EXPECT_EQ(Field(1, fid::SKU), c.highest);
    EXPECT_EQ(Field(2, fid::SKU), c.offered);
  }
  // A start given by the caller skips the numbers in use and asks nothing.
  TBodrel used = Wine(2, 1, "");
  IOBodrelSetField("", used, fid::SKU, "1002");
  OpenInMemory(Home, {Wine(1, 1, ""), used, Wine(3, 1, "")});
  // Record 1 takes 1001 and record 2 keeps its 1002, so record 3 gets 1003.
  MainAllocateSkus(1001);
  EXPECT_EQ(Field(1, fid::SKU), "1001");
  EXPECT_EQ(Field(3, fid::SKU), "1003");

  OpenInMemory(Home, {Wine(1, 1, "")});
  // An emptied box is answered with the minimum, and the command ends without giving out a SKU.
  Dialogs().Expect("Starting SKU Number", mrOk, false, "");
  Dialogs().Expect("The Minimum SKU is 1", mrOk);
  MainAllocateSkus(0);
  EXPECT_EQ(Field(1, fid::SKU), "");
}

}  // namespace
}  // namespace drovel::test
