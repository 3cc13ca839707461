/*
 * Checks what happens to a record's per-bottle lists (tags, rack names, columns and rows) when
 * they are compacted, sorted, counted, cleared and searched. The nth item of a list belongs to the
 * nth bottle, so the lists have to move together, and Qty says how many places count. Tests fill
 * the comma-separated lists by hand, call a list function, then look at the stored string or at
 * the text from IOBodrelGetField. Those two differ: reading a field joins the items with
 * semicolons and shows a listed rack's labels in that rack's style.
 */
#include <gtest/gtest.h>

#include "bodrel/BodrelFields.h"
#include "bodrel/RackBottleLists.h"
#include "RecordFixture.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"

namespace drovel::test {
namespace {

using BottleLists = RecordTest;

// The gap goes first and the cut follows: "A,,B,C,D" closes up to A, B, C, D and Qty 3 then drops
// D. Cutting first would lose C as well. The rack names are brought to one item per bottle, so
// three empty names are stored as two commas.
TEST_F(BottleLists, CompactionClosesGapsAndCutsToTheBottleCount) {
  TBodrel r = BlankBodrel;
  r.Data.Qty = 3;
  r.Data.Tags = "A,,B,C,D";
  DoTagCompactBottleLists("", r);
  EXPECT_EQ(IOBodrelGetField("", r, fid::Tags), "A;B;C");
  EXPECT_EQ(r.Data.RackNames, ",,");
}

// A place survives when it has a tag or a location. Here place 1 has a tag and places 3 and 4 have
// locations, so just place 2 is closed up and the "Main" bottles move to places 2 and 3. The texts
// read back have no trailing separator for the fourth bottle, which has neither.
TEST_F(BottleLists, LocatedButUntaggedBottlesAreKept) {
  TBodrel r = BlankBodrel;
  r.Data.Qty = 4;
  r.Data.Tags = "T1";
  r.Data.RackNames = ",,Main,Main";
  r.Data.RackCols = ",,1,2";
  r.Data.RackRows = ",,1,1";
  DoTagCompactBottleLists("", r);
  EXPECT_EQ(IOBodrelGetField("", r, fid::Tags), "T1");
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackNames), ";Main;Main");
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackCols), ";A;B");
  EXPECT_EQ(RackCountTaggedBottles(r), 1);
  EXPECT_EQ(RackCountLocatedBottles(r), 2);
}

// Labels of a rack the Racks list lacks ("Left": the first rack's numbered
// rows would be its style) and labels in another style than their rack's
// ("Main" has lettered columns) stay as stored while no bottle moves.
TEST_F(BottleLists, LabelsStayAsStoredWhenTheBottlesOnlyMoveUpOrAreSorted) {
  struct Case {
    std::string what;
    int qty;
    std::string tags, names, cols, rows;
    bool sort;
    std::string wantTags, wantCols, wantRows;
  };
  // In the second case the first place is empty in all four lists, so they shift up together and
  // T2 keeps "2" and "A". In the sorted case the tag order T3, T1, T2 carries its columns 3, 1, 2
  // along, which gives 1, 2, 3.
  for (const Case& c : std::vector<Case>{
           {"rack not listed", 3, "T1,T2,T3", "Left,Left,Left", "1,2,3", "A,A,B", false, "T1,T2,T3", "1,2,3", "A,A,B"},
           {"a bottle taken out", 2, ",T2,T3", ",Left,Left", ",2,3", ",A,B", false, "T2,T3", "2,3", "A,B"},
           {"columns in another style", 2, "T1,T2", "Main,Main", "1,2", "2,3", false, "T1,T2", "1,2", "2,3"},
           {"sorted", 3, "T3,T1,T2", "Left,Left,Left", "3,1,2", "B,A,A", true, "T1,T2,T3", "1,2,3", "A,A,B"}}) {
    SCOPED_TRACE(c.what);
    TBodrel r = BlankBodrel;
    r.Data.Qty = int16_t(c.qty);
    r.Data.Tags = c.tags;
    r.Data.RackNames = c.names;
    r.Data.RackCols = c.cols;
    r.Data.RackRows = c.rows;
    if (c.sort) {
      DoTagSortBottles("", r);
    } else {
      RackTidyBottleLists("", r);
    }
    EXPECT_EQ(r.Data.Tags, c.wantTags);
    EXPECT_EQ(r.Data.RackCols, c.wantCols);
    EXPECT_EQ(r.Data.RackRows, c.wantRows);
  }
  // Reading still gives a listed rack's labels in its style.
  TBodrel r = BlankBodrel;
  r.Data.Qty = 2;
  r.Data.RackNames = "Main,Main";
  r.Data.RackCols = "1,2";
  RackTidyBottleLists("", r);
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackCols), "A;B");
  // The bottle index counts from zero, so 1 is the second bottle and its stored "2" reads as "B".
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackColumn, 1), "B");
}

TEST_F(BottleLists, TheRecordLineKeepsTheLabelsAsStored) {
  TBodrel r = SampleRecord();
  r.Data.Qty = 3;
  r.Data.Tags = "T1,T2,T3";
  r.Data.RackNames = "Left,Left,Main";
  r.Data.RackCols = "1,2,3";
  r.Data.RackRows = "A,A,B";
  const std::string line = IOBodrelRecordToStoredLine("", r, RecordLineFieldIDs.data());
  // The commas around the searched text tie the three lists to neighbouring columns in this order.
  // Inside the quotes the items are joined with semicolons, and reading the line back turns them
  // into commas again.
  EXPECT_NE(line.find(R"(,"Left;Left;Main","1;2;3","A;A;B",)"), std::string::npos) << line;
  TBodrel back = BlankBodrel;
  IOBodrelRecordFromCsv(back, StrDecodeLine(line));
  EXPECT_EQ(back.Data.RackCols, "1,2,3");
  EXPECT_EQ(back.Data.RackRows, "A,A,B");
}

// A negative count is written back as 0, and with no bottles left the lists become empty strings.
TEST_F(BottleLists, NegativeBottleCount) {
  TBodrel r = BlankBodrel;
  r.Data.Qty = -2;
  r.Data.Tags = "A,B";
  r.Data.RackNames = "Main";
  RackTidyBottleLists("", r);
  EXPECT_EQ(r.Data.Qty, 0);
  EXPECT_EQ(r.Data.Tags, "");
  EXPECT_EQ(r.Data.RackNames, "");
  EXPECT_EQ(RackCountTaggedBottles(r), 0);
  EXPECT_EQ(RackCountLocatedBottles(r), 0);
}

TEST_F(BottleLists, CountsAndClearing) {
  TBodrel r = SampleRecord();
  EXPECT_EQ(RackCountTaggedBottles(r), 2);
  EXPECT_EQ(RackCountLocatedBottles(r), 2);
  // Lowering Qty alone changes the count from 2 to 1, because tags beyond the bottle count are
  // ignored even while they are still in the list.
  r.Data.Qty = 1;
  EXPECT_EQ(RackCountTaggedBottles(r), 1);
  r.Data.Qty = 6;
  RackClearTagsAndLocations("", r);
  EXPECT_EQ(r.Data.Qty, 6);
  EXPECT_EQ(RackCountTaggedBottles(r), 0);
  EXPECT_EQ(RackCountLocatedBottles(r), 0);
  EXPECT_TRUE(r.Data.RackCols.empty());

  r = SampleRecord();
  RackClearTagList(r);
  EXPECT_EQ(RackCountTaggedBottles(r), 0);
  EXPECT_EQ(RackCountLocatedBottles(r), 2);
}

TEST_F(BottleLists, FindBottleTagTakesTheFirstTagThatHoldsTheText) {
  TBodrel r = BlankBodrel;
  r.Data.Qty = 4;
  r.Data.Tags = ",ab12,AB123,7";
  struct Case {
    std::string text, tag;
  };
  // A match may start inside a tag, as "B123" does in "AB123", and the whole tag is returned. An
  // empty result means that no tag matched.
  for (const Case& c : std::vector<Case>{{"ab12", "ab12"},
                                         {"B123", "AB123"},
                                         {"", "ab12"},  // empty: the first bottle that has a tag
                                         {"7", "7"},
                                         {"X", ""}}) {
    EXPECT_EQ(DoTagFindBottleTag(r, c.text), c.tag) << c.text;
  }
  EXPECT_EQ(DoTagFindBottleTag(BlankBodrel, ""), "") << "no bottle has a tag";
}

}  // namespace
}  // namespace drovel::test
