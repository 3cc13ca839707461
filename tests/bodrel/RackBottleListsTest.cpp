#include <gtest/gtest.h>

#include "bodrel/BodrelFields.h"
#include "bodrel/RackBottleLists.h"
#include "RecordFixture.h"
#include "common/FieldNames.h"

namespace drovel::test {
namespace {

using BottleLists = RecordTest;

TEST_F(BottleLists, CompactionClosesGapsAndCutsToTheBottleCount) {
  TBodrel r = BlankBodrel;
  r.Data.Qty = 3;
  r.Data.Tags = "A,,B,C,D";
  DoTagCompactBottleLists("", r);
  EXPECT_EQ(IOBodrelGetField("", r, fid::Tags), "A;B;C");
  EXPECT_EQ(r.Data.RackNames, ",,");
}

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
