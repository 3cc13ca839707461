/*
 * Checks the tags of single bottles: the number that follows a given tag, the moves between a
 * record's tag list and separate tags, and the sorting of bottles by tag. The tags and rack places
 * are parallel lists inside one record, where the same position means the same bottle. The
 * record's quantity says how many entries count.
 */
#include <gtest/gtest.h>

#include "bodrel/BodrelFields.h"
#include "bodrel/RackBottleLists.h"
#include "RecordFixture.h"

namespace drovel::test {
namespace {

using BottleTags = RecordTest;

TEST_F(BottleTags, NextTagNumbers) {
  // Numbers keep their width and wrap around: "0099" gives "0100" and "9999" gives "0000".
  const std::pair<const char*, const char*> cases[] = {
      {"A0012", "A0013"}, {"0099", "0100"},     {"9999", "0000"},       {"12345", "12346"},
      {"99999", "00000"}, {"", "0001"},         {"A099", "0100"},       {"red0012", "Red0013"},
      {"Box12-7", "Box0128"}, {"------", "------"}, {"T1", "0002"},     {"Cellar 0041", "Cellar 0042"},
      {"2147483647", "2147483648"}, {"99999999999", "99999990001"}, {"1.5", "0002"}};
  for (auto [tag, next] : cases) EXPECT_EQ(RackNextTagNumber(tag), next) << tag;
}

TEST_F(BottleTags, GettingSettingAndJoiningTags) {
  TBodrel r = BlankBodrel;
  r.Data.Qty = 4;
  // With four bottles, the first four entries count: the empty second is skipped and D4 is left
  // out.
  r.Data.Tags = "A1,,\"B\"\"2\",C3,D4";
  TStrList tags;
  DoTagGetBottleTags(r, tags);
  EXPECT_EQ(tags, (TStrList{"A1", "B\"2", "C3"}));
  EXPECT_EQ(DoTagBottleTagsText(r), "A1, B2, C3");

  // A negative count counts as its size.
  r.Data.Qty = -2;
  DoTagGetBottleTags(r, tags);
  EXPECT_EQ(tags, (TStrList{"A1"}));

  r.Data.Qty = 3;
  DoTagSetBottleTags(r, {"'X1'", "\"Y2\""});
  EXPECT_EQ(IOBodrelGetField("", r, fid::TagN, 0), "X1");
  EXPECT_EQ(IOBodrelGetField("", r, fid::TagN, 1), "Y2");
  EXPECT_EQ(IOBodrelGetField("", r, fid::TagN, 2), "");
  // The bottle past the count keeps its tag.
  EXPECT_EQ(IOBodrelGetField("", r, fid::TagN, 3), "C3");
}

TEST_F(BottleTags, SortingPutsTaggedBottlesFirstInTagAndPlaceOrder) {
  TBodrel r = BlankBodrel;
  r.Data.Qty = 5;
  r.Data.Tags = ",b20,,A10,a05";
  r.Data.RackNames = "Main,Main,Main,Main,Main";
  r.Data.RackCols = "B,A,A,C,D";
  r.Data.RackRows = "2,1,1,1,1";
  DoTagSortBottles("", r);
  EXPECT_EQ(IOBodrelGetField("", r, fid::Tags), "a05;A10;b20");
  // The untagged bottles follow by column and row: A1 before B2.
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackCols), "D;C;A;A;B");
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackRows), "1;1;1;1;2");
}

TEST_F(BottleTags, SortingCompactsEmptyBottlesAway) {
  TBodrel r = BlankBodrel;
  r.Data.Qty = 3;
  r.Data.Tags = ",,T9";
  DoTagSortBottles("", r);
  EXPECT_EQ(IOBodrelGetField("", r, fid::Tags), "T9");
  // Dropping the empty entries shortens the tag list, not the number of bottles.
  EXPECT_EQ(r.Data.Qty, 3);
}

}  // namespace
}  // namespace drovel::test
