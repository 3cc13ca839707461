// Rack occupancy: racks read from their definition lines, grown by the
// bottles of the records, and the rack lines rebuilt from them at a save.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "bodrel/RecordHelpers.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/SettingsRacks.h"
#include "common/TextFiles.h"
#include "RacksFixture.h"

namespace drovel::test {
namespace {

class Occupancy : public RacksTest {
 protected:
  void SetUp() override {
    RacksTest::SetUp();
    Home = BodrelsFolder + "Home.bxt";
  }
  // The open bodrel in memory; regeneration wants its file to exist.
  void OpenHome(const std::vector<TBodrel>& records) {
    WriteFile(Home, "");
    OpenInMemory(Home, records);
  }
  std::string Home;
};

// ---- One rack

TEST_F(Occupancy, CellsGrowTheRackAndPlacesOutsideItsLimitsLeaveItAlone) {
  TBodrelRack rack;
  rack.SetRowCol(2, 3, 'r');
  EXPECT_EQ(rack.Rows, (TStrList{"ooo", "oor"}));
  EXPECT_EQ(rack.GetColCount(), 3);
  for (auto [r, c] : {std::pair{0, 1}, {1, 0}, {-4, 2}, {1001, 1}, {1, 1001}, {INT_MAX, INT_MAX}}) {
    rack.SetRowCol(r, c, 'w');
    EXPECT_EQ(rack.GetRowCol(r, c), '\0') << r << "," << c;
  }
  EXPECT_EQ(rack.Rows, (TStrList{"ooo", "oor"}));
  rack.SetRowCol(1000, 1000, 'b');
  EXPECT_EQ(rack.GetRowCount(), 1000);
  EXPECT_EQ(rack.GetRowCol(1000, 1000), 'b');
  EXPECT_EQ(rack.GetRowCol(2, 3), 'r');
  EXPECT_EQ(rack.GetRowCol(2, 999), 'o');
}

TEST_F(Occupancy, DefinitionLinesReadAsTheDialogReadsThem) {
  RackColumnsAlpha = "Y";
  RackRowsAlpha = "";
  RackDualRows = "3";
  struct Case {
    const char* line;
    const char* name;
    TStrList rows;
    const char* cols;
    const char* rowsAlpha;
    int depth;
  } cases[] = {
      {"Top,\"rwo,o_o\",N,Y,Y", "Top", {"rwo", "o_o"}, "N", "Y", 2},
      {"Side,oo", "Side", {"oo"}, "Y", "N", 3},
      {"Zero,o,N,N,0", "Zero", {"o"}, "N", "N", 1},
      {"Text,o,N,N,abc", "Text", {"o"}, "N", "N", 1},
      {"Minus,o,N,N,-7", "Minus", {"o"}, "N", "N", 1},
      {"Nul,\"o&#000;o,&#000;\",N,N,1", "Nul", {"ooo", "o"}, "N", "N", 1},
      {"Ragged,\"oooo,o,,oo\",N,N,1", "Ragged", {"oooo", "o", "", "oo"}, "N", "N", 1},
      {"Wide,\"o,oooo\",N,N,1", "Wide", {"o", "oooo"}, "N", "N", 1},
  };
  for (const Case& c : cases) {
    TBodrelRack rack;
    rack.CSV2Rack(c.line);
    EXPECT_EQ(rack.sRackName, c.name);
    EXPECT_EQ(rack.Rows, c.rows) << c.line;
    EXPECT_EQ(rack.sColAlpha, c.cols) << c.line;
    EXPECT_EQ(rack.sRowAlpha, c.rowsAlpha) << c.line;
    EXPECT_EQ(rack.iRowDepth, c.depth) << c.line;
    // The line written reads back as the same rack, also in the dialog.
    TBodrelRack again;
    again.CSV2Rack(rack.Rack2CSV());
    EXPECT_EQ(again.Rows, rack.Rows) << c.line;
    TRack shown, first;
    RackReadDefinitionLine(shown, rack.Rack2CSV());
    RackReadDefinitionLine(first, c.line);
    EXPECT_EQ(shown.iRowDepth, first.iRowDepth) << c.line;
    EXPECT_EQ(shown.bColAlpha, first.bColAlpha) << c.line;
    EXPECT_EQ(shown.bRowAlpha, first.bRowAlpha) << c.line;
  }
  // A layout left out, or without a cell, is the default one.
  for (const char* line : {"Empty", "Empty,", "Empty,\",,\""}) {
    TBodrelRack rack;
    rack.CSV2Rack(line);
    EXPECT_EQ(StrListToCsv(rack.Rows), RackDefaultLayout()) << line;
  }
}

TEST_F(Occupancy, OversizedLayoutsKeepTheirFirstThousandRowsAndColumns) {
  TStrList rows(1200, std::string(1100, '_'));
  TBodrelRack rack;
  rack.CSV2Rack(StrListToCsv({"Big", StrListToCsv(rows), "N", "N", "1"}));
  EXPECT_EQ(rack.GetRowCount(), RackSizeLimit);
  EXPECT_EQ(rack.GetColCount(), RackSizeLimit);
  EXPECT_EQ(rack.GetRowCol(1000, 1000), '_');
}

TEST_F(Occupancy, AllBottlesClearedButUnavailableCells) {
  TBodrelRack rack;
  rack.CSV2Rack("R,\"r_w,?bs\",N,N,1");
  rack.ClearAllBottles();
  EXPECT_EQ(rack.Rows, (TStrList{"o_o", "ooo"}));
}

// ---- The list

TEST_F(Occupancy, TheListKeepsOwnCopiesByNameIgnoringCase) {
  TBodrelRackList list;
  TBodrelRack top;
  top.CSV2Rack("Top,oo,N,N,1");
  list.Add("", top);
  TBodrelRack other;
  other.CSV2Rack("top,oooo,Y,Y,1");
  list.Add("", other);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetRack(0)->Rows, TStrList{"oo"});
  top.Rows = {"rr"};
  EXPECT_EQ(list.GetRack(0)->Rows, TStrList{"oo"});
  list.Add("Second", top);
  EXPECT_EQ(list.GetRackIndex("SECOND"), 1);
  EXPECT_EQ(list.GetRack(-1), nullptr);
  EXPECT_EQ(list.GetRack(2), nullptr);
  list.Delete(5);
  list.Delete(-1);
  EXPECT_EQ(list.Count(), 2);
  list.Delete(0);
  EXPECT_EQ(list.GetRackIndex("second"), 0);
  EXPECT_EQ(list.GetRackIndex("top"), -1);
}

TEST_F(Occupancy, TypeLetters) {
  const std::pair<int, char> cases[] = {{TypeRed, 'r'}, {TypeWhite, 'w'}, {TypeSparkling, 's'}, {TypeOther, 'f'},
                                        {TypeBlush, 'b'}, {0, '?'}, {TypeRed | TypeWhite, '?'}};
  for (auto [bits, letter] : cases) EXPECT_EQ(RackTypeLetter(bits), letter) << bits;
}

// ---- Bottles from the records

TEST_F(Occupancy, BottlesEnterTheirRacks) {
  TBodrelRackList list;
  TBodrelRack deep;
  deep.CSV2Rack("Deep,\"oo,oo,oo,oo,oo,oo,oo,oo\",Y,N,2");
  list.Add("", deep);
  // A red wine's bottle at column B, row "4 F" of a rack of depth 2: layout
  // row 7; a rack named in another case is the same rack.
  list.AddCSV2Racks(StoredLine(Wine(1, 1, "", "deep", "B", "4 F")));
  EXPECT_EQ(list.GetRack(0)->GetRowCol(7, 2), 'r');
  // A rack no line defines is made just large enough.
  list.AddCSV2Racks(StoredLine(Wine(2, 1, "", "Spare", "3", "2", TypeWhite)));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetRack(1)->Rack2CSV(), "Spare,\"ooo,oow\",N,N,1");
  // A place without a rack name is in the unnamed rack.
  list.AddRecord2Racks(Wine(3, 1, "", "", "1", "1", TypeBlush));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetRack(2)->sRackName, "");
  EXPECT_EQ(list.GetRack(2)->Rows, TStrList{"b"});
}

TEST_F(Occupancy, BottlesWithoutAPlaceMakeNoRack) {
  TBodrelRackList list;
  // Lists padded to the bottle count, names without places, half places.
  for (const TBodrel& r : {Wine(1, 3, "A,B,C", ",,"), Wine(2, 2, "", "Main,Main", ",", ","),
                           Wine(3, 2, "", "Half,Half", "1,", ",2"), Wine(4, 1, "", "Zero", "0", "0")}) {
    list.AddCSV2Racks(StoredLine(r));
    list.AddRecord2Racks(r);
  }
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(Occupancy, PlacesFromDamagedFilesGiveDefiniteResults) {
  // Labels as files may hold them.
  const std::pair<const char*, int> labels[] = {{"-5", 0}, {"ZZZ", 702}, {"A.2/1", 2}, {"0", 0}, {"  7 ", 7}};
  for (auto [label, index] : labels) EXPECT_EQ(RackLabelToIndex(label), index) << label;
  for (const char* label : {"99999999999", "ZZ.99999999/99999999", "1.2147483647/2147483647", "-2147483648 B",
                            "2147483647:B", "A.-2147483648/-2", "\xE9\xE9", "\"3\"", "&#000;"}) {
    const int index = RackLabelToIndex(label);
    EXPECT_GE(index, 0) << label;
  }

  TBodrelRackList list;
  TBodrelRack main;
  main.CSV2Rack("Main,\"o_o,ooo\",N,N,1");
  list.Add("", main);
  // Out of reach, no number, a stray quote: none is placed. The bottle on
  // the unavailable cell leaves it unavailable.
  list.AddCSV2Racks(StoredLine(
      Wine(1, 5, "", "Main,Main,Main,Main,Main", "2,5000,-1,2,1", "1,1,1,99999999999,\"\"\"")));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetRack(0)->Rows, (TStrList{"o_o", "ooo"}));
}

TEST_F(Occupancy, RecordLinesReadInPlaceGiveWhatTheRecordsGive) {
  // The rack items of a line as files hold them: the usual ones, which are
  // read in place, and ones with codes inside, which take the general
  // reading. Each gives the racks its record gives.
  struct Case {
    const char* names;
    const char* columns;
    const char* rows;
  } cases[] = {
      {"\"Main;Side;Main\"", "\"1;2;3\"", "\"1;1;2\""},
      {"\"Main,Main\"", "\"A,B\"", "\"1 F,2\""},
      {"\"Main;Side;Main\"", "\"a;bc;AB\"", "\"z;ZZ;3\""},
      {"Main", "4", "5"},
      {"\" Main ; Side\"", "\" 1; 2\"", "\"1 ;2 \""},
      {"\"Main;Side;\"", "\"1;2;\"", "\"3;4;\""},
      {"\"Main;Main;Main\"", "\"1;2\"", "\"1\""},
      {"", "\"1;2;3\"", "\"1;2;3\""},
      {"\"Cave d&#233;;Cave d&#233;\"", "\"1;2\"", "\"1;1\""},
      // Rows of depth 2, front and back, in the forms files hold.
      {"\"Main;Main;Main;Main;Main\"", "\"1;2;3;4;5\"", "\"1 F;1 B;03 b;0 B;2 X\""},
      {"\"Main;Main\"", "\"1;2\"", "\"12 B;123456789 F\""},
  };
  const size_t namesAt = size_t(IOBodrelColumnOfFieldID(fid::RackNames)),
               columnsAt = size_t(IOBodrelColumnOfFieldID(fid::RackCols)),
               rowsAt = size_t(IOBodrelColumnOfFieldID(fid::RackRows));
  for (const Case& c : cases) {
    std::string line = StoredLine(Wine(1, 3, "", "x", "x", "x", TypeWhite));
    for (auto [column, text] : {std::pair{rowsAt, c.rows}, {columnsAt, c.columns}, {namesAt, c.names}}) {
      size_t begin = 0, end = 0;
      ASSERT_TRUE(StrCsvItemSpan(line, column, begin, end));
      line.replace(begin, end - begin, text);
    }
    TBodrel record;
    IOBodrelRecordFromCsv(record, line);
    TBodrelRackList fromLine, fromRecord;
    fromLine.AddCSV2Racks(line);
    fromRecord.AddRecord2Racks(record);
    ASSERT_EQ(fromLine.Count(), fromRecord.Count()) << c.names;
    for (int i = 0; i < fromLine.Count(); ++i) {
      EXPECT_EQ(fromLine.GetRack(i)->Rack2CSV(), fromRecord.GetRack(i)->Rack2CSV()) << c.names;
    }
  }
}

TEST_F(Occupancy, DamagedPlacesCannotMakeRacksWithoutEnd) {
  TBodrelRackList list;
  for (int n = 1; n <= 20; ++n) list.AddCSV2Racks(StoredLine(Wine(n, 1, "", "R" + std::to_string(n), "1000", "1000")));
  EXPECT_EQ(list.Count(), int(RackBottleGrowthLimit / (1000 * 1000)));
  // Bottles inside the racks there are still go in.
  list.AddCSV2Racks(StoredLine(Wine(21, 1, "", "R1", "5", "7", TypeWhite)));
  EXPECT_EQ(list.GetRack(0)->GetRowCol(7, 5), 'w');
}

// ---- Regeneration at the save

TEST_F(Occupancy, RegenerationKeepsDepthAndLabelStylesAndShowsTheBottles) {
  RackColumnsAlpha = "Y";
  RackDualRows = "3";
  RackLines = {"Top,\"ooo,o_o\",Y,N,Y", "top,oooo,N,N,1", "Side,oo"};
  OpenHome({Wine(1, 2, "T1,T2", "TOP,Spare", "A,3", "1 F,2"), Wine(2, 3, "T3", ",,"),
            Wine(3, 1, "", "Side", "B", "1:F", TypeSparkling)});
  const TStrList lines = RackGenerateRacklist("");
  EXPECT_EQ(lines, (TStrList{"Top,\"roo,o_o\",Y,N,2", "Side,os,Y,N,3", "Spare,\"ooo,oor\",N,N,1"}));
  EXPECT_EQ(RackLines, lines);
  EXPECT_FALSE(BodrelChanged);
  // Once written, the lines stay as they are.
  EXPECT_EQ(RackGenerateRacklist(Home), lines);
  ASSERT_EQ(BodrelRacks.Count(), 3);
  EXPECT_EQ(BodrelRacks.GetRack(BodrelRacks.GetRackIndex("spare"))->GetRowCol(2, 3), 'r');
}

// A rebuild is skipped while it would give what it gave before, and a
// record whose bottles moved is followed alone where no other wine shares
// its cells; after every kind of change the rack lines are those of a full
// rebuild.
TEST_F(Occupancy, ASkippedRebuildGivesWhatAFullRebuildGives) {
  RackLines = {"Main,\"ooo,o_o\",N,N,1"};
  std::vector<TBodrel> wines = {Wine(1, 2, "T1,T2", "Main,Main", "1,2", "1,1"), Wine(2, 1, "T3", "Main", "3", "2"),
                                Wine(3, 1, "T4", "Side", "1", "1", TypeWhite)};
  OpenHome(wines);
  auto line = [&](int n, TBodrel r) {
    r.RecordID = int16_t(n);
    BodrelLines[size_t(n)] = StoredLine(r);
  };
  enum { Rebuilt, Followed, Either };
  struct TChange {
    const char* what;
    int how;
    std::function<void()> apply;
  };
  const std::vector<TChange> changes = {
      {"nothing", Followed, [] {}},
      {"a note", Followed, [&] { wines[0].Data.UserNotes1 = "noted"; line(1, wines[0]); }},
      {"a bottle taken out of its place", Followed, [&] { line(1, Wine(1, 1, "T1", "Main", "1", "1")); }},
      {"a bottle moved", Followed, [&] { line(2, Wine(2, 1, "T3", "Main", "3", "1")); }},
      {"a type", Followed, [&] { line(2, Wine(2, 1, "T3", "Main", "3", "1", TypeBlush)); }},
      {"a place outside its rack's rows", Rebuilt,
       [&] { line(3, Wine(3, 1, "T4", "Side", "2", "1", TypeWhite)); }},
      // A cell shows the last wine on it.
      {"a bottle onto another wine's cell", Followed,
       [&] { line(2, Wine(2, 1, "T3", "Main", "1", "1", TypeBlush)); }},
      {"the later wine leaving the shared cell", Rebuilt,
       [&] { line(2, Wine(2, 1, "T3", "Main", "3", "1", TypeBlush)); }},
      {"the later wine back on it", Followed, [&] { line(2, Wine(2, 1, "T3", "Main", "1", "1", TypeBlush)); }},
      {"the earlier wine leaving it", Followed, [&] { line(1, Wine(1, 1, "T1", "Main", "2", "1")); }},
      {"a rack name", Rebuilt, [&] { line(3, Wine(3, 1, "T4", "Other", "1", "1", TypeWhite)); }},
      {"a quote in a place", Either, [&] { line(3, Wine(3, 1, "T4", "Other", "\"1\"", "1", TypeWhite)); }},
      {"a wine added on an unavailable cell", Followed,
       [&] { BodrelLines.push_back(StoredLine(Wine(4, 1, "T5", "Main", "2", "2"))); }},
      {"a rack name in other letters", Followed, [&] { line(4, Wine(4, 1, "T5", " MAIN", "3", "2")); }},
      {"two lines swapped", Either, [&] { std::swap(BodrelLines[1], BodrelLines[4]); }},
      {"a wine removed", Rebuilt, [&] { BodrelLines.pop_back(); }},
      {"a rack line", Rebuilt, [&] { RackLines.push_back("Spare,oo,N,N,1"); }},
      {"a record waiting to be written", Rebuilt,
       [&] {
         PendingRecord = TPendingRecord{2, Home, Wine(2, 1, "T3", "Spare", "2", "1")};
       }},
      {"the same written", Either, [&] { IOBodrelFlushPendingRecord(); }},
  };
  // The first rebuild shows the bottles; the second gives its lines back.
  RackGenerateRacklist("");
  RackGenerateRacklist("");
  for (const TChange& change : changes) {
    change.apply();
    // As storage reports every change of the lines.
    if (std::string(change.what) != "nothing") IOBodrelSetChanged();
    const TStrList before = RackLines;
    const uint64_t rebuilds = RackFullRebuilds;
    const TStrList given = RackGenerateRacklist("");
    if (change.how != Either) EXPECT_EQ(RackFullRebuilds == rebuilds, change.how == Followed) << change.what;
    const TStrList again = RackGenerateRacklist("");
    RackLines = before;
    RackForgetRebuild();
    const TStrList full = RackGenerateRacklist("");
    EXPECT_EQ(given, full) << change.what;
    EXPECT_EQ(again, full) << change.what;
    // The next change starts from a rebuild that gave its lines back.
    RackGenerateRacklist("");
  }
}

TEST_F(Occupancy, RegenerationCountsTheRecordStillToBeWritten) {
  RackLines = {"Main,\"ooo,ooo\",N,N,1"};
  OpenHome({Wine(1, 1, "T1", "Main", "1", "1")});
  PendingRecord.Number = 1;
  PendingRecord.File = Home;
  PendingRecord.Record = Wine(1, 1, "T1", "Main", "3", "2", TypeWhite);
  EXPECT_EQ(RackGenerateRacklist(""), TStrList{"Main,\"ooo,oow\",N,N,1"});
}

TEST_F(Occupancy, RegenerationForgetsTheRacksReadBefore) {
  RackLines = {"Top,oo"};
  OpenHome({});
  TRack rack;
  RackFindRack(rack, "Top");
  EXPECT_FALSE(rack.bColAlpha);
  // The settings the line took its style from change; the save writes the
  // style the rack had, and no label is read in an older one.
  RackColumnsAlpha = "Y";
  RackGenerateRacklist("");
  RackColumnsAlpha = "N";
  EXPECT_EQ(RackLines, TStrList{"Top,oo,Y,N,1"});
  RackFindRack(rack, "Top");
  EXPECT_TRUE(rack.bColAlpha);

  // So does any change of the lines through the record fields.
  TBodrel work = BlankBodrel;
  IOBodrelSetField("", work, fid::Racks, "\"Top,oo,N,N,1\"");
  RackFindRack(rack, "Top");
  EXPECT_FALSE(rack.bColAlpha);
  IOBodrelSetField("", work, fid::Rack, "Top,oo,Y,N,1", 0);
  RackFindRack(rack, "Top");
  EXPECT_TRUE(rack.bColAlpha);
}

TEST_F(Occupancy, AnotherFilesRacksAreGivenAndTheOpenBodrelsStay) {
  RackLines = {"Main,oo,N,N,1"};
  OpenHome({Wine(1, 1, "T1", "Main", "2", "1")});
  // The same name in another folder is another file.
  const std::string other = TestRoot() + "/elsewhere/Home.bxt";
  UtilForceFolder(TestRoot() + "/elsewhere");
  WriteBodrelFile(other, {Wine(1, 1, "X1", "Far", "1", "1")}, {"Far,\"oo,oo\",Y,N,1"});
  EXPECT_EQ(RackGenerateRacklist(other), TStrList{"Far,\"oo,oo\",Y,N,1"});
  EXPECT_EQ(RackLines, TStrList{"Main,oo,N,N,1"});
  EXPECT_FALSE(BodrelChanged);
  // Nothing for a file that is not there or is no bodrel.
  EXPECT_TRUE(RackGenerateRacklist(TestRoot() + "/elsewhere/Missing.bxt").empty());
  WriteFile(TestRoot() + "/elsewhere/Home.csv", "x");
  EXPECT_TRUE(RackGenerateRacklist(TestRoot() + "/elsewhere/Home.csv").empty());
  EXPECT_EQ(RackLines, TStrList{"Main,oo,N,N,1"});
  // The open bodrel under another spelling of its path is the open bodrel.
  EXPECT_EQ(RackGenerateRacklist(BodrelsFolder + "./Home.bxt"), TStrList{"Main,or,N,N,1"});
}

TEST_F(Occupancy, SaveOpenAndSaveAgainKeepTheRackLines) {
  RackDualRows = "Y";
  WriteBodrelFile(Home,
                  {Wine(1, 2, "T1,T2", "Main,main", "1,2", "1 B,2 F"), Wine(2, 3, "T3", ",,"),
                   Wine(3, 1, "T4", "Spare", "2", "1", TypeWhite)},
                  {"Main,\"oooo,oooo,oooo,o_oo\",N,N", ",\"ooo,ooo\""});
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_FALSE(BodrelChanged);
  // The open entered every bottle.
  const int main = BodrelRacks.GetRackIndex("Main");
  ASSERT_GE(main, 0);
  EXPECT_EQ(BodrelRacks.GetRack(main)->GetRowCol(2, 1), 'r');
  EXPECT_EQ(BodrelRacks.GetRack(main)->GetRowCol(3, 2), 'r');

  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(false));
  const TStrList written = FileRackLines(Home);
  EXPECT_EQ(written, (TStrList{"Main,\"oooo,rooo,oroo,o_oo\",N,N,2", ",\"ooo,ooo\",N,N,2",
                               "Spare,ow,N,N,1"}));

  // Another open and back: nothing counts as changed, and the next save
  // writes the same lines.
  RackDualRows = "";
  const std::string other = BodrelsFolder + "Other.bxt";
  WriteBodrelFile(other, {Wine(1, 1, "")}, {});
  ASSERT_TRUE(BodrelUserOpenBodrel(other));
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_EQ(RackLines, written);
  EXPECT_FALSE(BodrelChanged);
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(false));
  EXPECT_EQ(FileRackLines(Home), written);
  TRack rack;
  RackFindRack(rack, "Main");
  EXPECT_EQ(rack.iRowDepth, 2);
}

// The occupancy the open builds stands for the first rebuild only when it
// gives the stored rack lines back; letters that disagree with the records
// are rebuilt from them, and so is any change after the open.
TEST_F(Occupancy, TheOpensOccupancyStandsForARebuildOnlyWhenTheLinesAgree) {
  RackDualRows = "";
  const std::vector<TBodrel> wines = {Wine(1, 1, "T1", "Main", "1", "1"), Wine(2, 1, "T2", "Main", "2", "2")};
  const TStrList placed = {"Main,\"ro,or\",N,N,1"};
  struct Case {
    const char* what;
    TStrList stored;
  } cases[] = {
      {"as the records place them", placed},
      {"a bottle no record holds", {"Main,\"rw,or\",N,N,1"}},
      {"a bottle missing", {"Main,\"ro,oo\",N,N,1"}},
      {"no bottles", {"Main,\"oo,oo\",N,N,1"}},
  };
  for (const Case& c : cases) {
    WriteBodrelFile(Home, wines, c.stored);
    ASSERT_TRUE(BodrelUserOpenBodrel(Home)) << c.what;
    EXPECT_EQ(RackGenerateRacklist(""), placed) << c.what;
    // A bottle moved after the open.
    BodrelLines[2] = StoredLine([] {
      TBodrel moved = Wine(2, 1, "T2", "Main", "2", "1");
      moved.RecordID = 2;
      return moved;
    }());
    IOBodrelSetChanged();
    EXPECT_EQ(RackGenerateRacklist(""), TStrList{"Main,\"rr,oo\",N,N,1"}) << c.what;
    ASSERT_TRUE(IOBodrelClose());
  }
}

TEST_F(Occupancy, TheOpenPlacesTheBottlesOfLinesWhoseBarcodesLoseTheirApostrophes) {
  // The pass takes the apostrophes out of the line before its racks are
  // read: the bottles stand where a rebuild puts them.
  RackDualRows = "";
  std::vector<TBodrel> wines = {Wine(1, 2, "T1,T2", "Main,Side", "1,2", "1,1"), Wine(2, 1, "T3", "Main", "2", "2"),
                                Wine(3, 1, "T4", "Side", "1", "1", TypeWhite)};
  wines[0].Data.Barcode = "'0930001'";
  wines[1].Data.Barcode = "O'Neil's ''";
  const TStrList placed = {"Main,\"ro,or\",N,N,1", "Side,wr,N,N,1"};
  WriteBodrelFile(Home, wines, placed);
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  const uint64_t rebuilds = RackFullRebuilds;
  EXPECT_EQ(RackGenerateRacklist(""), placed);
  EXPECT_EQ(RackFullRebuilds, rebuilds) << "the open's occupancy stands for a rebuild";
  RackForgetRebuild();
  EXPECT_EQ(RackGenerateRacklist(""), placed);
  ASSERT_TRUE(IOBodrelClose());
}

// A bodrel large enough to be read on several threads places its bottles
// as one read line by line does: racks made in the order their first
// bottles come, rebuilt lines and lines that lose apostrophes among them.
TEST_F(Occupancy, AnOpenReadOnSeveralThreadsPlacesTheBottlesAsOneThreadDoes) {
  RackDualRows = "";
  std::vector<TBodrel> wines;
  // Racks listed before (one with unavailable cells, named in either
  // case) and racks the bottles make, cells taken again by later records.
  const char* racks[] = {"Main", "Side", "main", "Cellar", "Door", "Wall", "wALL"};
  for (int i = 1; i <= 300; ++i) {
    const std::string a = racks[i % 7], b = racks[(i / 7) % 7];
    TBodrel r = Wine(i, 2, "", a + "," + b, std::to_string(1 + i % 9) + "," + std::to_string(1 + i % 4),
                     std::to_string(1 + i % 6) + "," + std::to_string(2 + i % 30), i % 3 ? TypeRed : TypeWhite);
    if (i % 11 == 0) r.Wine.Names = {"", "", "", ""};
    if (i % 5 == 0) r.Data.Barcode = "'0930" + std::to_string(i) + "'";
    if (i % 17 == 0) r.Data.Log = StrEncodeLine("--------\r\nDroveled\r\n");
    if (i % 13 == 0) r.RecordID = 0;
    wines.push_back(r);
  }
  auto open = [&](size_t minimum) {
    WriteBodrelFile(Home, wines,
                    {"Side,oooo,N,N,1", "Wall,\"o_ooooooo,ooooooooo,oo_oooooo,ooooooooo,ooooooooo,ooooooooo\",N,N,1"});
    BodrelReadAheadMinimum = minimum;
    Dialogs().Allow("");
    const bool opened = BodrelUserOpenBodrel(Home);
    BodrelReadAheadMinimum = 256;
    EXPECT_TRUE(opened);
    // The occupancy as the open left it, then as a rebuild gives it.
    std::pair<TStrList, TStrList> out{BodrelRacksDefinitionLines(), {}};
    RackForgetRebuild();
    out.second = RackGenerateRacklist("");
    EXPECT_TRUE(IOBodrelClose());
    return out;
  };
  const auto alone = open(SIZE_MAX), ahead = open(0);
  ASSERT_EQ(alone.first.size(), 5u);
  EXPECT_NE(alone.first[1].find("_"), std::string::npos) << alone.first[1];
  EXPECT_EQ(ahead.first, alone.first);
  EXPECT_EQ(ahead.second, alone.second);
}

TEST_F(Occupancy, ARackOfRowsOfTheirOwnLengthsKeepsItsShapeAtEverySave) {
  WriteBodrelFile(Home, {Wine(1, 1, "T1", "Odd", "2", "3"), Wine(2, 1, "T2", "Cellar", "1", "2")},
                  {"Odd,\"oooo,o,oo\",N,N,1", "Cellar,\"ooo,oo_o\",N,N,1", "Spare,\"ooo,o\",N,N,1"});
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  const TStrList expected = {"Odd,\"oooo,o,or\",N,N,1", "Cellar,\"ooo,ro_o\",N,N,1", "Spare,\"ooo,o\",N,N,1"};
  for (int save = 1; save <= 2; ++save) {
    BodrelChanged = true;
    ASSERT_TRUE(IOBodrelSave(false));
    EXPECT_EQ(FileRackLines(Home), expected) << "save " << save;
  }
}

TEST_F(Occupancy, EmptyRowsAtTheEndOfALayoutDoNotShrinkASaveAtATime) {
  WriteBodrelFile(Home, {Wine(1, 1, "T1", "Deep", "2", "1")}, {"Deep,\"ooo,oo,,,,\",N,N,1"});
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  const TStrList expected = {"Deep,\"oro,oo\",N,N,1"};
  for (int save = 1; save <= 3; ++save) {
    BodrelChanged = true;
    ASSERT_TRUE(IOBodrelSave(false));
    EXPECT_EQ(FileRackLines(Home), expected) << "save " << save;
  }
}

TEST_F(Occupancy, OldBuildsGetTheLinesOfTheirRacks) {
  RackDualRows = "";
  TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine()), StoredLine(Wine(1, 1, "T1", "Main", "2", "1 B"))};
  const TStrList racks = {"Main,\"rooo,oooo\",N,Y,Y"}, log = {BodrelLogSeeLogfile}, none;
  ASSERT_TRUE(Str8ListsSaveToFile(Home, 8,
                                  BodrelFileLists("DrovelBodrel,2019,201001010,,", lines,
                                                  {&log, &none, &racks, &none, &none, &none}),
                                  ConfigSectionName, std::string()));
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  EXPECT_EQ(RackLines, TStrList{"Main,\"oooo,oroo\",N,Y,2"});
  EXPECT_TRUE(BodrelChanged);
}

}  // namespace
}  // namespace drovel::test
