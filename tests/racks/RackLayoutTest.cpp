// Rack definition lines and layouts as the tags and racks dialog edits
// them, the bottles that move with inserted or removed rows and columns,
// cell colours, and the rack definitions the dialogs start from.
#include <gtest/gtest.h>

#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "racks/Rack.h"
#include "RacksFixture.h"

namespace drovel::test {
namespace {

using RackLayout = RacksTest;

TEST_F(RackLayout, DefinitionLinesByName) {
  RackLines = {"Main,\"ooo,ooo\",Y,N,1", "Side,oo,N,N,2"};
  // The lookup ignores case and returns the whole stored line, quotes included.
  EXPECT_EQ(RackDefinitionLine("MAIN"), RackLines[0]);
  EXPECT_EQ(RackDefinitionLine("side"), RackLines[1]);
  // No rack here is unnamed, yet an empty name gives the first line, not a new definition.
  EXPECT_EQ(RackDefinitionLine(""), RackLines[0]);
  // A name not in the list is only named, and stored nowhere.
  EXPECT_EQ(RackDefinitionLine("New, Rack"), "\"New, Rack\",");
  EXPECT_EQ(RackLines.size(), 2u);
  EXPECT_FALSE(BodrelChanged);

  TRack rack;
  RackFindRack(rack, "Side");
  EXPECT_EQ(rack.iRowDepth, 2);
  // With a second argument the call writes: it replaces the line found ignoring case in its own
  // position and marks the bodrel changed, which the lookups above did not.
  EXPECT_EQ(RackDefinitionLine("SIDE", "Side,oo,N,N,3"), "Side,oo,N,N,3");
  EXPECT_EQ(RackLines[1], "Side,oo,N,N,3");
  EXPECT_TRUE(BodrelChanged);
  // The rack found before is read again.
  RackFindRack(rack, "Side");
  EXPECT_EQ(rack.iRowDepth, 3);
  // Writing under a name not in the list appends the line.
  RackDefinitionLine("Extra", "Extra,o");
  EXPECT_EQ(RackLines.back(), "Extra,o");
}

TEST_F(RackLayout, LayoutsOfLinesAndWrittenDefinitions) {
  EXPECT_EQ(RackLineLayout("Main,\"ab,cd\",Y,N,1"), "ab,cd");
  // With a layout given, the result is the whole line with only its second item replaced. A line
  // that is just a name gains that item, and the byte E2 in the name is written as the code
  // &#226;.
  EXPECT_EQ(RackLineLayout("Main,\"ab,cd\",Y,N,1", "x,y,z"), "Main,\"x,y,z\",Y,N,1");
  EXPECT_EQ(RackLineLayout("Ch\xE2teau", "o,o"), "Ch&#226;teau,\"o,o\"");

  TRack rack;
  rack.sRackName = "Main";
  rack.sLayout = "ooo,o_o";
  rack.bColAlpha = true;
  rack.iRowDepth = 2;
  RackWriteDefinition(rack);
  EXPECT_EQ(RackLines, TStrList{"Main,\"ooo,o_o\",Y,N,2"});
  TRack read;
  RackFindRack(read, "main");
  EXPECT_EQ(read.sLayout, rack.sLayout);
  EXPECT_TRUE(read.bColAlpha);
  EXPECT_FALSE(read.bRowAlpha);
  EXPECT_EQ(read.iRowDepth, 2);
}

// Rows and columns are minimums. Asking for 3 columns and 2 rows pads "_" to "_oo" but leaves the
// longer first row and the "oo" in row 3 alone. Negative sizes change nothing, and 2000 columns
// stop at 1000.
TEST_F(RackLayout, EnsuringALayoutSize) {
  struct Case {
    const char* line;
    int columns, rows;
    std::string layout;
  } cases[] = {
      {"R,\"oo,o\"", 5, 3, "ooooo,ooooo,ooooo"},
      {"R,\"ooooooo,_,oo,ooo\"", 3, 2, "ooooooo,_oo,oo,ooo"},
      {"R,", 2, 2, "oo,oo"},
      {"R,oo", -4, -1, "oo"},
      {"R,oo", 2000, 1, std::string(1000, 'o')},
  };
  for (const Case& c : cases) {
    RackLines = {c.line};
    RackEnsureLayoutSize("R", c.columns, c.rows);
    EXPECT_EQ(RackLineLayout(RackDefinitionLine("R")), c.layout) << c.line;
  }
  // A rack not in the list is added.
  RackLines.clear();
  RackEnsureLayoutSize("New", 2, 1);
  EXPECT_EQ(RackLines, TStrList{"New,oo"});
}

// Positive counts insert and negative ones remove. For "abc,def" with 1 and -1, the rows lose
// their first cell and the new top row is two wide: "oo,bc,ef". An empty layout has no rows, so 1
// and 1 give "o".
TEST_F(RackLayout, RowsAndColumnsAtTheTopAndLeft) {
  struct Case {
    const char* layout;
    int rows, columns;
    const char* result;
  } cases[] = {
      {"abc,def", 1, -1, "oo,bc,ef"}, {"abc,def", 0, 2, "ooabc,oodef"}, {"abc,def", 2, 0, "ooo,ooo,abc,def"},
      {"abc,def", -1, 0, "def"},      {"abc,def", -5, 0, ""},           {"abc,d", 0, -2, "c,"},
      {"", 1, 1, "o"},                {"abc", -2000000000, 2000000000, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RackLayoutResizeTopLeft(c.layout, c.rows, c.columns), c.result)
        << c.layout << " " << c.rows << " " << c.columns;
  }
}

TEST_F(RackLayout, BottlesMoveWithTheirRackIgnoringCase) {
  RackLines = {"Main,\"ooo,ooo\",Y,N,1", "Side,oo,N,N,1"};
  const std::string home = BodrelsFolder + "Home.bxt";
  WriteFile(home, "");
  // The file on disk is still empty, so the tags found in it below can only come from a save made
  // by the move.
  OpenInMemory(home, {Wine(1, 3, "T1,T2,T3", "main,Side,MAIN", "C,1,A", "2,1,1"), Wine(2, 1, "T4", "Side", "2", "1")});
  // One row and one column inserted at the top left of Main.
  RackMoveBottleLocations("Main", "Main", 1, 1);
  TBodrel r = Read(1);
  // Moved bottles take the new name as it is spelled in the call; the one in Side keeps its place.
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackNames), "Main;Side;Main");
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackCols), "D;1;B");
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackRows), "3;1;2");
  EXPECT_EQ(IOBodrelGetField("", Read(2), fid::RackCols), "2");
  // The moved records were saved.
  EXPECT_FALSE(BodrelChanged);
  EXPECT_NE(ReadFile(home).find("T1;T2;T3"), std::string::npos);

  // A row removed at the top takes the place of the bottles in it away.
  RackMoveBottleLocations("main", "Main", -2, 0);
  r = Read(1);
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackCols), "D;1;B");
  // Two rows go: the first bottle moves from row 3 to 1, while the third, on row 2, would land on
  // 0. Its row is emptied and its column B stays.
  EXPECT_EQ(IOBodrelGetField("", r, fid::RackRows), "1;1");
}

// Only the first character counts, so "oX" looks like "o". Unknown and empty cells share the
// colours of "f".
TEST_F(RackLayout, CellColours) {
  RackUnavailableColor = 0x123456;
  struct Case {
    const char* cell;
    int font, back;
  } cases[] = {{"o", 0xFF0000, 0xA0A0A0}, {"_", 0x008000, 0x123456}, {"r", 0x000080, 0xA1A1A1},
               {"w", 0xFFFFFF, 0xA1A1A1}, {"s", 0x808000, 0xA1A1A1}, {"b", 0xCCCCFF, 0xA1A1A1},
               {"f", 0x800080, 0xA1A1A1}, {"?", 0x800080, 0xA1A1A1}, {"", 0x800080, 0xA1A1A1},
               {"oX", 0xFF0000, 0xA0A0A0}};
  for (const Case& c : cases) {
    EXPECT_EQ(RackCellFontColor(c.cell), c.font) << c.cell;
    EXPECT_EQ(RackCellBackColor(c.cell), c.back) << c.cell;
  }
}

TEST_F(RackLayout, TheDialogsLastBottle) {
  TagDialogRecord = Wine(1, 0, "");
  EXPECT_TRUE(RackLastBottleUnlocated());
  TagDialogRecord = Wine(1, 2, "T1,T2", "Main");
  EXPECT_TRUE(RackLastBottleUnlocated());
  // The second bottle has only a row, and that is enough to count as located.
  TagDialogRecord = Wine(1, 2, "T1,T2", ",", ",", ",4");
  EXPECT_FALSE(RackLastBottleUnlocated());
}

TEST_F(RackLayout, RackDefinitionsOfABodrelWithoutRacks) {
  CreateSampleBodrel = "N";
  RackAllocationName = "Cellar";
  // This differs from the allocation name only in case, so the names list it once.
  RackRightRack = "cellar";
  RackLeftRack = "Ch&#226;teau";
  const std::string lines = DoTagLoadRackDefinitions();
  EXPECT_EQ(RackLines, TStrList{",\"" + RackDefaultLayout() + "\""});
  // The lines come back as one CSV item each, so the quotes inside are doubled.
  EXPECT_EQ(lines, "\",\"\"" + RackDefaultLayout() + "\"\"\"");
  EXPECT_TRUE(BodrelChanged);
  EXPECT_EQ(TagRackNames, (TStrList{"", "Cellar", "Ch\xE2teau"}));
  TRack rack;
  RackFindRack(rack, "");
  EXPECT_EQ(rack.sLayout, RackDefaultLayout());

  RackLines.clear();
  CreateSampleBodrel = "Y";
  RackAllocationName.clear();
  RackRightRack.clear();
  RackLeftRack.clear();
  DoTagLoadRackDefinitions();
  ASSERT_EQ(RackLines.size(), 2u);
  RackReadDefinition(rack, 1);
  EXPECT_EQ(rack.sRackName, "Sample Rack");
  EXPECT_EQ(rack.sLayout, StrListToCsv(TStrList(18, std::string(18, 'o'))));
  EXPECT_EQ(TagRackNames, (TStrList{"", "Sample Rack"}));

  // Rack names as the lines have them, trimmed, each once.
  RackLines = {"Top,oo", " Side ,oo", "TOP,o", "?,o"};
  // The sample setting is still on, but a list that already has lines gets no sample rack.
  DoTagLoadRackDefinitions();
  EXPECT_EQ(TagRackNames, (TStrList{"", "Top", "Side", "?"}));
}

}  // namespace
}  // namespace drovel::test
