// Importing wines into a bodrel list from CSV and tab files of other
// programs and from the program's own backups: the heading match, each
// line's defaults and repairs, merging, zero stock, the sections after the
// records, and files that are not what they claim.
#include <gtest/gtest.h>

#include "BodrelFixture.h"
#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/ListBodrel.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/Restore.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/PagesSlots.h"
#include "common/RulesSlots.h"
#include "common/Usefull.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"

namespace drovel::test {
namespace {

// Records, then every part of a backup, then merging.
const std::string AllButMerge = "YYYYYYYYNNN";
// One letter for each choice, by position: the first takes the records, the third the winery
// details, the fourth the racks, the seventh the backup list, the eighth the user captions, the
// ninth merges and the eleventh takes guide names. Here only the first and ninth are Y.
const std::string Merge = "YNNNNNNNYNN";

// Each test gets a fresh fixture and so an empty list, but within one test the list outlives a
// Run. A test that imports several files into it has to call Clear between them, or the later
// records follow the earlier ones.
class Import : public BodrelTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = TestRoot() + "/import/" + name;
    WriteFile(path, bytes);
    return path;
  }
  // Imports the text as a file of the kind; the list keeps what came in.
  void Run(const std::string& text, const std::string& kind = "CSV", const std::string& letters = AllButMerge,
           bool quiet = false) {
    // Only the kind "Tab" gets the tab extension; "RestoreCSV" is written as a csv file too. A
    // second Run of the same sort in one test overwrites the first file.
    list.ImportFromFile(Write("wines." + std::string(kind == "Tab" ? "tab" : "csv"), text), kind, letters,
                        std::string(), 0, quiet);
  }
  // Positions count from 1. The return is a reference, so a setter called through it would act on
  // what SelectRecord hands out, not on a copy.
  TListRecord& At(int position) { return list.SelectRecord(position); }
  // Count is one more than the number of records once the list holds any, and 0 after nothing came
  // in. That is why the loops below run from 1 while p is less than Count.
  int Imported() const { return list.Count() == 0 ? 0 : list.Count() - 1; }

  TListBodrel list;
};

TEST_F(Import, LowerCaseHeadingsFillTheirFieldsAndEveryLineGetsTheDefaults) {
  Run("winery,label,vintage,qty\r\nHill Estate,Reserve,2010,6\r\nCliff Top,Old Vines,2012,2\r\n");
  ASSERT_EQ(Imported(), 2);
  EXPECT_EQ(At(1).GetWinery(), "Hill Estate");
  EXPECT_EQ(At(1).GetLabel(), "Reserve");
  EXPECT_EQ(At(1).GetVintage(), "2010");
  EXPECT_EQ(At(1).GetQty(), "6");
  EXPECT_EQ(At(2).GetWinery(), "Cliff Top");
  // None of these four fields is in the file, so the values are what the import gives every new
  // line; the id is the record's position, 1 and 2 here.
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(At(p).GetQtyPerCase(), "12");
    EXPECT_EQ(At(p).GetModified(), "01 Jul 2015");
    EXPECT_EQ(At(p).GetRefYr(), "2015");
    EXPECT_EQ(At(p).GetRecordIDInt(), p);
  }
  EXPECT_TRUE(list.LastImport.Completed);
  // The flag must be down again once an import ends. The tests of a missing file and of garbage
  // bytes check the same after an import that went wrong.
  EXPECT_FALSE(BodrelImporting);
}

// One record carries all the cases, a column for each. Together they show that case, blanks around
// the name and a leading underscore do not matter, and that a heading may also be the user's own
// caption or another program's name for the field.
TEST_F(Import, HeadingsMatchNamesCaptionsAndOtherProgramsColumns) {
  UserFieldCaptions[2] = "Bin";
  struct Case {
    const char* heading;
    const char* cell;
    int field;
  };
  const Case cases[] = {
      {"Type", "R", rfi::WineType},
      {"_contributed", "1 Jan 2014", rfi::Contributed},
      {"bin", "B7", rfi::UserField1 + 2},
      {"  Region  ", "Barossa", rfi::Region},
      {"Rating", "92", rfi::Merit},
      {"NewQty", "4", rfi::Qty},
      {"LabelID", "Old Vines", rfi::Label},
      {"Notes", "Lovely", rfi::UserNotes1},
      {"Locn", "Cellar", rfi::UserField1},
      {"www.", "www.hill.example", rfi::Www},
      {"Winemaker Notes", "Dark fruit", rfi::WinemakerNotes},
      {"KvlWineID", "77", rfi::KvlWineID},
      {"User Field 3", "B8", rfi::UserField1 + 2},  // the field's own name, whatever its caption
  };
  // The line starts with a winery because a line that has no winery, label or variety is passed
  // over, and then there would be no record to look at. Heading and cell are appended in step, so
  // each cell stays under its own heading.
  std::string heading = "Winery", line = "Hill Estate";
  for (const Case& c : cases) {
    heading += std::string(",") + c.heading;
    line += std::string(",") + c.cell;
  }
  Run(heading + "\r\n" + line + "\r\n");
  ASSERT_EQ(Imported(), 1);
  for (const Case& c : cases) {
    // These three are checked by their getters after the loop. Only "bin" shares its field with a
    // later column: its B7 goes into the third user field and is then replaced by the B8 under
    // "User Field 3".
    if (std::string(c.heading) == "bin" || std::string(c.heading) == "LabelID" || std::string(c.heading) == "Locn") {
      continue;  // a later column of the same field wins
    }
    EXPECT_EQ(At(1).GetStr(c.field), c.cell) << c.heading;
  }
  EXPECT_EQ(At(1).GetUserField3(), "B8");
  EXPECT_EQ(At(1).GetLabel(), "Old Vines");
  EXPECT_EQ(At(1).GetUserField1(), "Cellar");
}

// The 99 in the Record ID column is dropped and the record is numbered 1 by its position. Qty
// stands after the ignored columns, so a reader that dropped them without counting them would take
// the wrong cell.
TEST_F(Import, IgnoredColumnsAskNothing) {
  Run("Record ID,Winery,Ignore,Reserved,Qty\r\n99,Hill Estate,x,y,3\r\n");
  ASSERT_EQ(Imported(), 1);
  EXPECT_EQ(At(1).GetWinery(), "Hill Estate");
  EXPECT_EQ(At(1).GetRecordIDInt(), 1);
  EXPECT_EQ(At(1).GetQty(), "3");
  EXPECT_TRUE(Dialogs().Shown.empty());
}

// A quiet import has nobody to ask, so the unknown heading goes into IgnoredColumns and the run
// log instead. It is kept there as the file spells it, whereas the questions of the shown import
// have it in capitals.
TEST_F(Import, QuietImportIgnoresAnUnknownHeadingAndNamesIt) {
  Run("Winery,Cork Colour,Qty\r\nHill Estate,red,3\r\n", "CSV", AllButMerge, true);
  ASSERT_EQ(Imported(), 1);
  EXPECT_EQ(At(1).GetQty(), "3");
  EXPECT_EQ(list.LastImport.IgnoredColumns, TStrList{"Cork Colour"});
  EXPECT_TRUE(RunLogWrote("Cork Colour"));
  EXPECT_TRUE(Dialogs().Shown.empty());
}

TEST_F(Import, AnUnknownHeadingIsPickedOrItsColumnIgnoredWithAWord) {
  std::vector<std::string> asked;
  // This stands in for the page that lets the user pick a field. Reserved must not be offered
  // although a file may hold such a column.
  PagesSlots.FldSelectPickField = [&](const std::string& current, const std::string& choices,
                                      const std::string& caption) {
    asked.push_back(caption);
    EXPECT_EQ(StrCsvIndexOf("Reserved", choices), -1);
    EXPECT_NE(StrCsvIndexOf("Winery", choices), -1);
    // A field name given back is taken in any case, here "winery" in small letters. Giving back
    // the heading unchanged means nothing was picked, which leads to the message expected below
    // and an ignored column.
    return current == "PRODUCER NAME" ? std::string("winery") : current;
  };
  Dialogs().Expect("I do not understand the heading \"CORK COLOUR\" in the first line of the file.  Information in "
                   "that column will be ignored.",
                   mrOk);
  Run("Producer Name,Cork Colour,Qty\r\nHill Estate,red,3\r\n");
  // Two questions in the order of the columns; Qty is known and must not be asked about.
  EXPECT_EQ(asked, (std::vector<std::string>{"Please select a field for \"PRODUCER NAME\".",
                                             "Please select a field for \"CORK COLOUR\"."}));
  ASSERT_EQ(Imported(), 1);
  EXPECT_EQ(At(1).GetWinery(), "Hill Estate");
}

TEST_F(Import, OnlyTheFirst123ColumnsAreRead) {
  std::string heading, line;
  // Index 122 is the 123rd column, the last one read, so Label is filled. Index 125 is the 126th,
  // so Variety stays empty, and the import still counts as completed.
  for (int c = 0; c < 130; ++c) {
    heading += (c ? "," : "") + std::string(c == 0 ? "Winery" : c == 122 ? "Label" : c == 125 ? "Variety" : "Ignore");
    line += (c ? "," : "") + std::string(c == 0 ? "Hill Estate" : c == 122 ? "Reserve" : c == 125 ? "Merlot" : "x");
  }
  Run(heading + "\r\n" + line + "\r\n");
  ASSERT_EQ(Imported(), 1);
  EXPECT_EQ(At(1).GetLabel(), "Reserve");
  EXPECT_EQ(At(1).GetVariety(), "");
  EXPECT_TRUE(list.LastImport.Completed);
}

// An empty text has no first line to take the headings from.
TEST_F(Import, AFileWithoutAHeadingIsRefused) {
  Dialogs().Expect("Incorrect Text File Format !", mrOk);
  Run("");
  EXPECT_EQ(Imported(), 0);
  EXPECT_FALSE(list.LastImport.Completed);
}

// One answer is scripted for two calls: the first call uses it and the quiet one must show
// nothing. Both leave early, and BodrelImporting must still be down at the end.
TEST_F(Import, AMissingFileIsToldUnlessQuiet) {
  Dialogs().Expect("Could not find " + TestRoot() + "/nowhere.csv", mrOk);
  list.ImportFromFile(TestRoot() + "/nowhere.csv", "CSV", AllButMerge, "", 0, false);
  list.ImportFromFile(TestRoot() + "/nowhere.csv", "CSV", AllButMerge, "", 0, true);
  EXPECT_FALSE(list.LastImport.Completed);
  EXPECT_FALSE(BodrelImporting);
}

TEST_F(Import, EachLineIsRepaired) {
  struct Case {
    const char* name;
    const char* heading;
    const char* line;
    int field;
    const char* expected;
  };
  // Best is the middle of the drinking window. Counted in parts of a year, 1 Jul 2020 to 1 Jul
  // 2030 has its middle at 2025.5, which goes to the even year 2026; 1 Jan 2019 to 31 Dec 2025
  // falls just short of 2022.5 and gives 2022. A middle before the vintage, such as 2020 for a
  // 2030 wine, leaves Best empty.
  const Case cases[] = {
      {"best from the drinking window", "Vintage,Hold Until,Drink By", "2015,1 Jan 2019,31 Dec 2025", rfi::Best, "2022"},
      {"halves go to the even year", "Vintage,Hold Until,Drink By", "2015,1 Jul 2020,1 Jul 2030", rfi::Best, "2026"},
      {"a given best stays", "Vintage,Best,Hold Until,Drink By", "2015,2017,1 Jul 2020,1 Jul 2030", rfi::Best, "2017"},
      {"no best before the vintage", "Vintage,Hold Until,Drink By", "2030,1 Jan 2019,31 Dec 2021", rfi::Best, ""},
      {"no best without both dates", "Vintage,Hold Until,Drink By", "2015,,", rfi::Best, ""},
      {"no best without a drink-by date", "Vintage,Hold Until,Drink By", "2015,1 Jul 2020,", rfi::Best, ""},
      {"variety slashes", "Variety", "Shiraz/Viognier", rfi::Variety, "Shiraz, Viognier"},
      {"variety slash and blank", "Variety", "Cabernet/ Merlot", rfi::Variety, "Cabernet, Merlot"},
      {"barcode apostrophes", "Barcode", "'9300000000017'", rfi::Barcode, "9300000000017"},
      {"label equal to the winery", "Label", "Hill Estate", rfi::Label, ""},
      {"a number cell that is not one", "Qty", "lots", rfi::Qty, "lots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.Clear();
    // Set again for each case so that the one waiting for a question starts with prompts on,
    // whatever the cases before it did.
    PromptsEnabled = true;
    // Picks out the last case alone. "lots" is no number, so the line counts as having no bottles
    // and the question comes; No keeps the record, with the cell's text as it was.
    if (std::string(c.name).find("not one") != std::string::npos) {
      Dialogs().Expect("has zero bottles", mrNo);
    }
    // The winery is the same in every case, which is what the case of a label equal to the winery
    // relies on.
    Run(std::string("Winery,") + c.heading + "\r\nHill Estate," + c.line + "\r\n");
    ASSERT_EQ(Imported(), 1);
    EXPECT_EQ(At(1).GetStr(c.field), c.expected);
    EXPECT_TRUE(list.LastImport.Completed);
  }
}

TEST_F(Import, GuideNamesReplaceTheLinesWhenAsked) {
  RulesSlots.IOBodrelImportGuideWine = [](uint32_t id, const std::string& barcode, TBodrel& wine) {
    // The first line is found by its id with an empty barcode, the second by its barcode with id
    // 0, the third by neither. The second cell has apostrophes around it and leading zeros: the
    // zeros go here, so the apostrophes must be gone before the call.
    if (id != 77 && StrStripLeadingZeros(barcode) != "9300000000017") return false;
    wine.Wine.Names = {"Guide Winery", "Guide Label", "Merlot", "FRA Bordeaux"};
    wine.Wine.TypeBits = TypeWhite;
    return true;
  };
  const std::string file = "Winery,KvlWineID,Barcode\r\nMine,77,\r\nMine,0,'009300000000017'\r\nOther,0,123\r\n";
  // The eleventh letter asks for the guide's names. The same file without it, further down, must
  // keep "Mine" although the guide would know the wine.
  Run(file, "CSV", "YNNNNNNNNNY");
  ASSERT_EQ(Imported(), 3);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(At(p).GetWinery(), "Guide Winery") << p;
    EXPECT_EQ(At(p).GetLabel(), "Guide Label") << p;
    EXPECT_EQ(At(p).GetWineType(), "W") << p;
  }
  EXPECT_EQ(At(3).GetWinery(), "Other");
  // The count covers both lines the guide knew, also the one found by its id.
  EXPECT_TRUE(RunLogWrote("Barcodes Found = 2"));
  list.Clear();
  Run(file, "CSV", "YNNNNNNNNNN");  // not asked: the lines' own names
  EXPECT_EQ(At(1).GetWinery(), "Mine");
}

TEST_F(Import, TagsLoseQuotes) {
  // Once the CSV quoting is undone the cell reads T'1;"T2". The tags lose the apostrophe and the
  // double quotes and split at the semicolon. Tags count from 0, records from 1.
  Run("Winery,Qty,Tags\r\nHill Estate,2,\"T'1;\"\"T2\"\"\"\r\n");
  ASSERT_EQ(Imported(), 1);
  EXPECT_EQ(At(1).GetBottleTag(0), "T1");
  EXPECT_EQ(At(1).GetBottleTag(1), "T2");
}

// A quiet import reads every line as the shown one does: each record
// starts from the defaults again, and keeps its own tags and names.
TEST_F(Import, QuietAndShownImportsReadTheSameRecords) {
  // Ten user fields, then the two notes. The file has no columns for them, so each of the three
  // records must show these values.
  UserFieldDefaults = {"Cellar", "750 ml", "", "", "", "", "", "", "", "", "Note one", "Note two"};
  const std::string text =
      "Winery,Label,Qty,Tags,Hold Until,Drink By,Vintage\r\n"
      "Hill Estate,Reserve,2,A1;A2,1 Jan 2020,31 Dec 2030,2015\r\n"
      "Cliff Top,Old Vines,3,\"B'1;\"\"B2\"\";B3\",,,2012\r\n"
      "Old Mill,,1,C1,15 mars 2021,01 Jan 2025,2019\r\n";
  Run(text, "CSV", AllButMerge, true);
  ASSERT_EQ(Imported(), 3);
  TStrList quiet;
  // The quiet records are kept as text, so that the shown import can be compared with them over
  // whole lines and not just in the fields named here.
  for (int p = 1; p <= 3; ++p) quiet.push_back(At(p).ToCsv());
  // The second line has three tags and no dates between two lines that have dates, so a value left
  // over from the line before would show up in the comparison.
  EXPECT_EQ(At(2).GetTags(), "B1;B2;B3");
  EXPECT_EQ(At(3).GetTags(), "C1");
  EXPECT_EQ(At(1).GetBest(), "2025");
  EXPECT_EQ(At(3).GetBest(), "2023");
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(At(p).GetUserField1(), "Cellar") << p;
    EXPECT_EQ(At(p).GetUserField2(), "750 ml") << p;
    EXPECT_EQ(At(p).GetUserNotes2(), "Note two") << p;
  }
  // A list of its own, so the records are numbered from 1 again and the lines can be equal, ids
  // included.
  TListBodrel shown;
  shown.ImportFromFile(Write("shown.csv", text), "CSV", AllButMerge, std::string(), 0, false);
  ASSERT_EQ(shown.Count(), 4);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(shown.SelectRecord(p).ToCsv(), quiet[size_t(p - 1)]) << p;
}

TEST_F(Import, TheSameWineMergesIntoOneRecord) {
  // The first and third lines agree in winery, label, variety and vintage and become one record at
  // the place of the first: 2 + 3 bottles, and the tags of the third after those of the first. The
  // other wine between them shows that the match need not be with the line just before.
  Run("Winery,Label,Variety,Vintage,Qty,Tags,User Notes 1\r\n"
      "Hill Estate,Reserve,Shiraz,2010,2,A1;A2,Dark\r\n"
      "Cliff Top,Old Vines,Merlot,2012,1,C1,\r\n"
      "Hill Estate,Reserve,Shiraz,2010,3,B1;B2;B3,Spicy\r\n",
      "CSV", Merge);
  ASSERT_EQ(Imported(), 2);
  EXPECT_EQ(At(1).GetQty(), "5");
  EXPECT_EQ(At(1).GetTags(), "A1;A2;B1;B2;B3");
  EXPECT_EQ(At(1).GetRecordIDInt(), 1);
  // Different notes are both kept, the later one under a dated heading after a blank line.
  EXPECT_EQ(At(1).GetUserNotes1(), "Dark\r\n\r\n01 Jul 2015 Additional Notes:\r\nSpicy");
  EXPECT_EQ(At(2).GetWinery(), "Cliff Top");
}

TEST_F(Import, ZeroStockIsAskedOnce) {
  // Three of the four lines have no stock, but one answer is scripted per run, so the answer given
  // for A must also hold for C and D. Yes leaves such lines out and No takes them in.
  const std::string file = "Winery,Qty\r\nA,0\r\nB,2\r\nC,0\r\nD,0\r\n";
  struct Case {
    int answer;
    std::vector<std::string> wineries;
    bool completed;
  };
  const Case cases[] = {{mrYes, {"B"}, true}, {mrNo, {"A", "B", "C", "D"}, true}, {mrCancel, {"B"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    list.Clear();
    Dialogs().Expect("Caution: line 1 containing A has zero bottles.", c.answer);
    Run(file);
    std::vector<std::string> wineries;
    for (int p = 1; p < list.Count(); ++p) wineries.push_back(At(p).GetWinery());
    // Cancel ends the import at the line asked about.
    EXPECT_EQ(wineries, c.answer == mrCancel ? std::vector<std::string>{} : c.wineries);
    EXPECT_EQ(list.LastImport.Completed, c.completed);
  }
  // Nothing left in the script means that each run did ask its question.
  EXPECT_TRUE(Dialogs().Script.empty());
}

TEST_F(Import, ALineWithoutNamesIsPassedOver) {
  // The first line has a quantity but no winery, label or variety. It takes no position, so Hill
  // Estate is record 1.
  Run("Winery,Label,Variety,Qty\r\n,,,3\r\nHill Estate,,,1\r\n");
  ASSERT_EQ(Imported(), 1);
  EXPECT_EQ(At(1).GetWinery(), "Hill Estate");
}

TEST_F(Import, NewRecordsFollowTheListsOwn) {
  for (int i = 1; i <= 10; ++i) {
    TListRecord r;
    r.SetWinery("Old " + std::to_string(i));
    r.SetQtyInt(1);
    // The records go in with the numbers 51 to 60. After the import each id is the record's
    // position, for the old records as well as the new.
    list.Add(r, 50 + i);
  }
  list.ImportFromFile(Write("w.csv", "Winery\r\nNew 1\r\nNew 2\r\n"), "CSV", AllButMerge, "", 0, false);
  ASSERT_EQ(Imported(), 12);
  for (int p = 1; p <= 12; ++p) EXPECT_EQ(At(p).GetRecordIDInt(), p);
  EXPECT_EQ(At(10).GetWinery(), "Old 10");
  EXPECT_EQ(At(11).GetWinery(), "New 1");
}

TEST_F(Import, AFullListStopsWithAWord) {
  // Stops one short of the capacity, so exactly one more record fits: "One" comes in, "Two" brings
  // the message, and the import does not count as completed.
  for (int i = 1; i < BodrelCapacity; ++i) {
    TListRecord r;
    r.SetWinery("W");
    list.Add(r, i);
  }
  Dialogs().Expect("This bodrel is FULL.", mrOk);
  Run("Winery\r\nOne\r\nTwo\r\nThree\r\n");
  EXPECT_EQ(Imported(), BodrelCapacity);
  EXPECT_EQ(At(BodrelCapacity).GetWinery(), "One");
  EXPECT_FALSE(list.LastImport.Completed);
}

TEST_F(Import, TabFilesSplitAtTabs) {
  // The comma in the label is plain text in a tab file; split as CSV, the label would lose its end
  // and Qty would shift.
  Run("Winery\tLabel\tQty\r\nHill Estate\tReserve, Old\t4\r\n", "Tab");
  ASSERT_EQ(Imported(), 1);
  EXPECT_EQ(At(1).GetLabel(), "Reserve, Old");
  EXPECT_EQ(At(1).GetQty(), "4");
}

// Files as other programs and other systems write them.
TEST_F(Import, BadInputImportsWhatIsSound) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> wineries;
  };
  // Text ends up in Windows-1252: the euro sign becomes \x80 and a character the code page does
  // not have becomes "?". Bytes that are not valid UTF-8, such as \xE2 before a "t", are taken as
  // 1252 already. An open quote ends with its line, so "A,B" is one cell and the next line still
  // gives C.
  const Case cases[] = {
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFWinery\r\nCh\xC3\xA2teau \xE2\x82\xAC\xE4\xB8\x80\r\n",
       {"Ch\xE2teau \x80?"}},
      {"valid UTF-8", "Winery\nCh\xC3\xA2teau\n", {"Ch\xE2teau"}},
      {"Windows-1252", "Winery\r\nCh\xE2teau\r\n", {"Ch\xE2teau"}},
      {"LF line ends", "Winery\nA\nB\n", {"A", "B"}},
      {"CR line ends", "Winery\rA\rB", {"A", "B"}},
      {"unbalanced quotes", "Winery,Label\r\n\"A,B\r\nC,D\r\n", {"A,B", "C"}},
      {"missing and extra cells", "Winery,Label\r\nA\r\nB,L,x,y,z\r\n", {"A", "B"}},
      {"a very long line", "Winery,Label\r\nA," + std::string(200000, 'x') + "\r\n", {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.Clear();
    Run(c.bytes);
    std::vector<std::string> wineries;
    for (int p = 1; p < list.Count(); ++p) wineries.push_back(At(p).GetWinery());
    EXPECT_EQ(wineries, c.wineries);
    // Every record line stays one line of the stored form.
    TStrList lines;
    list.ToCsvList(lines);
    for (const std::string& l : lines) EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos);
  }
}

TEST_F(Import, BinaryGarbageNeverCrashes) {
  std::string bytes;
  // A fixed seed gives the same 20000 bytes on every run, so a failure can be repeated. The
  // unsigned product wraps round, which is well defined.
  uint32_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245 + 12345;
    bytes.push_back(char(seed >> 16));
  }
  // What the bytes will be taken for is not fixed, so these messages are allowed and not expected.
  // Nothing is checked about the records; the test is that all three kinds come back and lower the
  // flag.
  Dialogs().Allow("I do not understand the heading");
  Dialogs().Allow("zero bottles");
  Dialogs().Allow("Incorrect Text File Format");
  PagesSlots.FldSelectPickField = [](const std::string& current, const std::string&, const std::string&) {
    return current;
  };
  Run(bytes, "CSV", AllButMerge, true);
  Run(bytes, "RestoreCSV", AllButMerge, true);
  Run(bytes, "Tab", AllButMerge, true);
  EXPECT_FALSE(BodrelImporting);
}

// Importing into the open bodrel: the wines the file does not name keep
// their lines byte for byte, through the import's own save, the next save
// and an open; the wine a line adds bottles to keeps what the file does not
// set.
class ImportIntoOpen : public HomeBodrelTest {};

TEST_F(ImportIntoOpen, OnlyTheWinesTheFileNamesAreWritten) {
  // Six bottles, four of them placed and two tagged.
  TBodrel placed = Wine(6);
  placed.Data.Tags = "A1,A2";
  placed.Data.RackNames = "Main,Main,Main,Main";
  placed.Data.RackCols = "1,1,1,1";
  placed.Data.RackRows = "1,2,3,4";
  TBodrel noted = Wine(2);
  // An entity, a backslash, a comma, a line break and quotes: text that a needless read and
  // rewrite of the line would be most likely to change.
  noted.Wine.Names.Label = "Caf&#233; \\ Rouge, Vieux";
  noted.Data.UserNotes1 = "Dark fruit\r\nSaid \"keep\"";
  // The wine the file adds to. It has values in many fields that the file has no column for, and
  // all three of its bottles are placed.
  TBodrel held = Wine(3);
  held.Data.RackNames = "Main,Main,Main";
  held.Data.RackCols = "A,B,C";
  held.Data.RackRows = "1,1,1";
  held.Data.Barcode = "9312";
  held.Data.SKU = "SKU-3";
  held.Data.QtyPerCase = 6;
  held.Data.Price = 20;
  held.Data.Purchased = "1 Jan 2014";
  held.Data.UserNotes1 = "Old note";
  // A line is the same wine when its first two user fields match too.
  for (size_t k : {0, 1}) held.Data.UserFields[k] = StrListGetItem(int(k), UserFieldDefaults);
  // Four bottles, two placed; one is taken out before the import, the
  // change not yet in its line.
  TBodrel taken = Wine(4);
  taken.Data.RackNames = "Main,Main";
  taken.Data.RackCols = "2,2";
  taken.Data.RackRows = "1,2";
  WriteBodrelFile(Home, IOBodrelHeaderLine("", ""),
                  {StoredLine(placed), StoredLine(noted), StoredLine(held), StoredLine(taken)});
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  // Index 0 is the header line, so record n is BodrelLines[n] and four wines make five lines.
  const TStrList before = BodrelLines;
  ASSERT_EQ(before.size(), 5u);
  // Read back from the open bodrel, so that the merge is compared with what a read gives and not
  // with the values as typed above.
  TBodrel held3 = BlankBodrel, stored4 = BlankBodrel;
  ASSERT_TRUE(IOBodrelReadRecord("", held3, 3));
  ASSERT_TRUE(IOBodrelReadRecord("", stored4, 4));
  TBodrel fewer = stored4;
  fewer.Data.Qty = 3;
  IOBodrelModifyRecord("", fewer, 4, stored4, "", "*", false);
  // The change must still be pending when the import starts, or the test would not show that the
  // import keeps it.
  ASSERT_EQ(PendingRecord.Number, 4);
  const std::string takenLine = StoredLine(PendingRecord.Record);

  const std::string file = TestRoot() + "/import/wines.csv";
  WriteFile(file,
            "Winery,Label,Variety,Vintage,Qty,Rack Names\r\n"
            "Winery 3,Label 3,Shiraz,2010,2,Side;Side\r\n"
            "Brook,Young,Merlot,2012,4,\r\n");
  ASSERT_TRUE(IOBodrelImportFromFile(file, "CSV", Merge, "", 3));
  auto untouched = [&](const char* when) {
    for (size_t i : {1, 2}) EXPECT_EQ(BodrelLines[i], before[i]) << when << " line " << i;
    EXPECT_EQ(BodrelLines[4], takenLine) << when;
  };
  untouched("after the import");
  ASSERT_EQ(BodrelLines.size(), 6u);

  TBodrel merged = BlankBodrel;
  ASSERT_TRUE(IOBodrelReadRecord("", merged, 3));
  EXPECT_EQ(merged.Data.Qty, 5);
  // The two new bottles go after the three placed ones, so 3 + 2 names. The file gives them no
  // columns, which is why the trailing blanks are trimmed before the columns are compared with the
  // old ones.
  EXPECT_EQ(IOBodrelGetField("", merged, fid::RackNames), "Main;Main;Main;Side;Side");
  EXPECT_EQ(StrCsvTrimEnd(merged.Data.RackCols), held3.Data.RackCols);
  EXPECT_EQ(merged.Data.Barcode, held3.Data.Barcode);
  EXPECT_EQ(merged.Data.SKU, held3.Data.SKU);
  EXPECT_EQ(merged.Data.QtyPerCase, held3.Data.QtyPerCase);
  EXPECT_EQ(merged.Data.Purchased, held3.Data.Purchased);
  EXPECT_FLOAT_EQ(merged.Data.Price, held3.Data.Price);
  EXPECT_EQ(merged.Data.UserNotes1, held3.Data.UserNotes1);
  EXPECT_EQ(merged.Data.UserFields, held3.Data.UserFields);
  TBodrel added = BlankBodrel;
  ASSERT_TRUE(IOBodrelReadRecord("", added, 5));
  EXPECT_EQ(added.Wine.Names.Winery, "Brook");

  // Marked by hand so that the next save has a changed bodrel to write.
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(true));
  untouched("after the next save");
  ASSERT_TRUE(IOBodrelClose());
  ASSERT_TRUE(BodrelUserOpenBodrel(Home));
  untouched("after an open");
}

// A backup: header line, field names, records, then the sections.
class Restore : public Import {
 protected:
  // Builds a header line, the field names, one record and EOF, then each section as its name, its
  // lines and an EOF of its own. The sections are written in the order given, which lets a test
  // put them out of order.
  static std::string Backup(const std::vector<std::pair<std::string, TStrList>>& sections) {
    std::string text = "DrovelBodrel,,,C\r\n" + IOBodrelFieldHeaderLine() + "\r\n";
    TListRecord r;
    r.SetWinery("Hill Estate");
    r.SetQtyInt(2);
    r.SetStr(rfi::DrovelID, "");
    text += r.ToCsv() + "\r\nEOF\r\n";
    for (const auto& [name, lines] : sections) {
      text += name + "\r\n";
      for (const std::string& line : lines) text += line + "\r\n";
      text += "EOF\r\n";
    }
    return text;
  }
};

TEST_F(Restore, SectionsAreTakenInTheirOrder) {
  RackLines = {"Old"};
  WineryDetailsLines = {"Old details"};
  BackupList = {"old.csv"};
  // The third, fourth and seventh letters choose winery details, racks and the backup list, and
  // each replaces what was held before. The sections not chosen are in the file too, empty, and
  // must be stepped over.
  Run(Backup({{"Bodrel Log", {}},
              {"Extra Winery Details", {"Hill Estate,notes"}},
              {"Racks", {"Main,\"ooo\",Y,N,1", "Side,\"oo\",Y,N,1"}},
              {"Rules", {}},
              {"Report Templates", {}},
              {"Backups", {"b1.csv", "b2.csv"}}}),
      "RestoreCSV", "YNYYNNYNNNN");
  ASSERT_EQ(Imported(), 1);
  EXPECT_EQ(At(1).GetWinery(), "Hill Estate");
  EXPECT_EQ(WineryDetailsLines, TStrList{"Hill Estate,notes"});
  EXPECT_EQ(RackLines, (TStrList{"Main,\"ooo\",Y,N,1", "Side,\"oo\",Y,N,1"}));
  EXPECT_EQ(BackupList, (TStrList{"b1.csv", "b2.csv"}));
}

TEST_F(Restore, ASectionOutOfOrderEndsTheSections) {
  WineryDetailsLines = {"Old details"};
  BackupList = {"old.csv"};
  // Racks come first and are taken. Winery details belong before racks, so meeting them here ends
  // the reading, and the backup list after them stays as it was although it was chosen and would
  // be in order.
  Run(Backup({{"Racks", {"Main,\"ooo\",Y,N,1"}},
              {"Extra Winery Details", {"Hill Estate,notes"}},
              {"Backups", {"b1.csv"}}}),
      "RestoreCSV", "YNYYNNYNNNN");
  EXPECT_EQ(RackLines, TStrList{"Main,\"ooo\",Y,N,1"});
  EXPECT_EQ(WineryDetailsLines, TStrList{"Old details"});
  EXPECT_EQ(BackupList, TStrList{"old.csv"});
}

TEST_F(Restore, UnchosenAndForeignSectionsStayAsTheyWere) {
  RackLines = {"Old"};
  Run(Backup({{"Bodrel Log", {}}, {"Extra Winery Details", {}}, {"Racks", {"New"}}}), "RestoreCSV", "YNNNNNNNNNN");
  EXPECT_EQ(RackLines, TStrList{"Old"});
  // The same file with racks chosen, but read as plain CSV: only a restore takes the sections.
  Run(Backup({{"Bodrel Log", {}}, {"Extra Winery Details", {}}, {"Racks", {"New"}}}), "CSV", "YYYYYYYNNNN");
  EXPECT_EQ(RackLines, TStrList{"Old"});
}

TEST_F(Restore, UserCaptionsComeFromTheFieldNameLine) {
  TStrList names;
  StrCsvToList(IOBodrelFieldHeaderLine(), names);
  // Places in the field name line do not run in step with the captions: place 18 is caption 2,
  // while place 24 is caption 10. Caption 0 is not renamed in the line and keeps its text.
  names[18] = "Bin";
  names[24] = "Tasting";
  std::string text = "DrovelBodrel,,,C\r\n" + StrListToCsv(names) + "\r\nEOF\r\n";
  Run(text, "RestoreCSV", "YNNNNNNYNNN");
  EXPECT_EQ(UserFieldCaptions[2], "Bin");
  EXPECT_EQ(UserFieldCaptions[10], "Tasting");
  EXPECT_EQ(UserFieldCaptions[0], "Location");
}

TEST_F(Restore, LoadFromFileReadsABodrelFilesRecords) {
  const std::string path = BodrelsFolder + "other.bxt";
  OpenInMemory(path, Wines(3));
  // The file also has a rack section after its records, which must not turn into a fourth record.
  WriteBodrelFile(path, "DrovelBodrel,,,C", {StoredLine(Wine(1)), StoredLine(Wine(2)), StoredLine(Wine(3))},
                  {MainRackLine});
  list.LoadFromFile(path, true);
  ASSERT_EQ(Imported(), 3);
  for (int p = 1; p <= 3; ++p) {
    TBodrel read = BlankBodrel;
    At(p).ToOldRecord(read);
    EXPECT_EQ(read.Wine.Names, Wine(p).Wine.Names);
    EXPECT_EQ(read.Data.Qty, p);
  }
  EXPECT_TRUE(Dialogs().Shown.empty());
}

}  // namespace
}  // namespace drovel::test
