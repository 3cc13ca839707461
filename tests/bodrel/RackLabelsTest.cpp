/*
 * Checks the conversion between a position number on a rack and its label, in both directions, and
 * the reading of the rack definitions that choose the label style. A definition comes from a line
 * of the global RackLines, with gaps filled from the global rack settings. Finding a rack by name
 * goes through a cache, so a change to RackLines can stay unseen until RackInvalidateCache is
 * called.
 */
#include <gtest/gtest.h>

#include "bodrel/RackLabels.h"
#include "common/SettingsRacks.h"
#include "RecordFixture.h"

namespace drovel::test {
namespace {

using RackLabels = RecordTest;

TEST_F(RackLabels, FormattingLabels) {
  // With a depth above 1, the number splits into a group and a place in it: 6 at depth 2 is group
  // (6-1)/2+1 = 3, second place, so "3 B", and 7 at depth 4 is group 2, third place, so "2.3/4".
  // Letters count without a zero: 53 = 2*26+1 is "BA" and 702 = 26*26+26 is "ZZ". Zero and
  // negative numbers have no label.
  struct Case {
    int index;
    bool alpha;
    int depth;
    const char* label;
  } cases[] = {{0, false, 1, ""},   {5, false, 2, "3 F"}, {6, false, 2, "3 B"}, {8, true, 3, "C:C"},
               {7, false, 4, "2.3/4"}, {27, true, 1, "AA"}, {52, true, 1, "AZ"}, {53, true, 1, "BA"},
               {676, true, 1, "YZ"}, {702, true, 1, "ZZ"}, {12, false, 1, "12"}, {1, true, 3, "A:F"},
               {3, true, 3, "A:B"}, {-4, false, 1, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(RackLocationLabel(c.index, c.alpha, c.depth), c.label) << c.index << " " << c.depth;
  }
}

// The label alone tells the depth, so parsing needs no rack: "c:c" is group 3, middle of three,
// (3-1)*3+2 = 8. Letter case and surrounding spaces do not matter, and an empty label gives 0.
TEST_F(RackLabels, ParsingLabels) {
  const std::pair<const char*, int> cases[] = {{"3 B", 6}, {"3 F", 5}, {"c:c", 8}, {"2.3/4", 7}, {"AA", 27},
                                               {"12", 12}, {"", 0}, {"zz", 702}, {" 4 ", 4}};
  for (auto [label, index] : cases) EXPECT_EQ(RackLabelToIndex(label), index) << label;
}

TEST_F(RackLabels, EveryLabelParsesBackToItsIndex) {
  for (int depth = 1; depth <= 99; ++depth) {
    for (bool alpha : {false, true}) {
      for (int index = 1; index <= 702; ++index) {
        const std::string label = RackLocationLabel(index, alpha, depth);
        if (RackLabelToIndex(label) != index) {
          ADD_FAILURE() << label << " of " << index << " at depth " << depth;
          // Stops at the first mismatch, since one broken rule could otherwise report thousands of
          // failures.
          return;
        }
      }
    }
  }
}

TEST_F(RackLabels, DefaultRackLineTakesTheSettings) {
  RackLines = {"," + std::string("\"") + RackDefaultLayout() + "\""};
  TRack rack;
  RackReadDefinition(rack, 0);
  EXPECT_EQ(rack.sRackName, "");
  EXPECT_EQ(rack.sLayout, RackDefaultLayout());
  EXPECT_FALSE(rack.bColAlpha);
  EXPECT_FALSE(rack.bRowAlpha);
  EXPECT_EQ(rack.iRowDepth, 1);

  // The same line is read again with other settings, which shows that they are applied at the time
  // of reading and not when the line is set.
  RackColumnsAlpha = "Y";
  RackDualRows = "Y";
  RackReadDefinition(rack, 0);
  EXPECT_TRUE(rack.bColAlpha);
  EXPECT_EQ(rack.iRowDepth, 2);
  RackColumnsAlpha.clear();
  RackDualRows.clear();

  // "Deep" states its own style. "Odd" has an empty layout and a depth that is no number, so it
  // falls back to the default layout and depth 1.
  RackLines = {"Deep,oooo,N,Y,3", "Odd,,x,x,abc"};
  RackReadDefinition(rack, 0);
  EXPECT_TRUE(rack.bRowAlpha);
  EXPECT_EQ(rack.iRowDepth, 3);
  RackReadDefinition(rack, 1);
  EXPECT_EQ(rack.sLayout, RackDefaultLayout());
  EXPECT_EQ(rack.iRowDepth, 1);
  // An index past the end of the list empties the definition instead of leaving the rack read
  // before.
  RackReadDefinition(rack, 5);
  EXPECT_EQ(rack.sDefinition, "");
}

TEST_F(RackLabels, FindingRacksByName) {
  RackLines = {MainRackLine, "Side,oooo,N,N,2"};
  TRack rack;
  // The name is matched without regard to case, and the rack carries the spelling from the list.
  RackFindRack(rack, "SIDE");
  EXPECT_EQ(rack.sRackName, "Side");
  EXPECT_EQ(rack.iRowDepth, 2);
  // An unknown name gives the first rack, and is looked up again next time.
  RackFindRack(rack, "Nowhere");
  EXPECT_EQ(rack.sRackName, "Main");
  RackLines[0] = "Main,oooo,N,N,1";
  RackFindRack(rack, "Nowhere");
  EXPECT_FALSE(rack.bColAlpha);
  // A known name is served from the cache until the cache is forgotten.
  RackFindRack(rack, "Side");
  RackLines[1] = "Side,oooo,Y,N,1";
  RackFindRack(rack, "Side");
  EXPECT_FALSE(rack.bColAlpha);
  RackInvalidateCache();
  RackFindRack(rack, "Side");
  EXPECT_TRUE(rack.bColAlpha);
}

TEST_F(RackLabels, NormalisingInTheRacksStyle) {
  TRack rack;
  rack.bColAlpha = true;
  rack.iRowDepth = 2;
  // A label is turned into its number and written again in the rack's style, so "3" and "c" both
  // become "C", while "0" names no position and becomes empty. Row "6" at depth 2 becomes "3 B".
  EXPECT_EQ(RackNormaliseColumnLabel(rack, "3"), "C");
  EXPECT_EQ(RackNormaliseColumnLabel(rack, "c"), "C");
  EXPECT_EQ(RackNormaliseColumnLabel(rack, "0"), "");
  EXPECT_EQ(RackNormaliseRowLabel(rack, "6"), "3 B");
  // The colon and the dash appear just between parts that are present, so a missing name or row
  // leaves no stray separator.
  EXPECT_EQ(RackPositionText("Main", "2", "C"), "Main:2-C");
  EXPECT_EQ(RackPositionText("", "2", "C"), "2-C");
  EXPECT_EQ(RackPositionText("Main", "", "C"), "Main:C");
  EXPECT_EQ(RackPositionText("", "", ""), "");
}

}  // namespace
}  // namespace drovel::test
