// The bodrel list: positions, copies, record IDs, selection, bottles and
// sorting.
#include <gtest/gtest.h>

#include "BodrelFixture.h"
#include "bodrel/ListBodrel.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/RulesSlots.h"

namespace drovel::test {
namespace {

class ListBodrel : public BodrelTest {
 public:
  // Label and variety are fixed, so two calls with the same arguments describe the same wine, and
  // tests differ only in winery, vintage or quantity.
  static TListRecord Record(const std::string& winery, const std::string& vintage = "2010", int qty = 1) {
    TListRecord r;
    r.SetWinery(winery);
    r.SetLabel("Label");
    r.SetVariety("Shiraz");
    r.SetVintage(vintage);
    r.SetQtyInt(qty);
    return r;
  }
  // Count() is one more than the number of records once the list holds any, so p < Count() visits
  // each position. On an empty list Count() is 0 and the loop doesn't run.
  static std::vector<std::string> Wineries(TListBodrel& list) {
    std::vector<std::string> names;
    for (int p = 1; p < list.Count(); ++p) names.push_back(list.SelectRecord(p).GetWinery());
    return names;
  }
};

TEST_F(ListBodrel, PositionsCountFromOneAndPastTheEndReadsBlank) {
  TListBodrel list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.Changed);
  list.Add(Record("A"), 7);
  // One record gives 2, not 1: Count() is the first free position, except that an empty list
  // answers 0.
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.Changed);
  EXPECT_EQ(list.GetRecord(1).GetWinery(), "A");
  EXPECT_EQ(list.GetRecord(1).GetRecordIDInt(), 7);
  EXPECT_EQ(list.GetRecord(2).GetWinery(), "");
  // Positions past the end all lead to the one shared blank record, as the address check shows. A
  // write through this reference would change the blank itself, not the list.
  TListRecord& blank = list.SelectRecord(5);
  EXPECT_EQ(&blank, &ListBlankRecord());
  EXPECT_EQ(blank.GetWinery(), "");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.Changed);
  list.SetRecord(3, Record("Z"));  // past the end: nothing stored, still changed
  EXPECT_TRUE(list.Changed);
  EXPECT_EQ(list.Count(), 0);
  list.Add(Record("B"), 0);
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(ListBodrel, CopiesAreNeverShared) {
  TListBodrel list;
  TListRecord a = Record("A");
  list.Add(a, 0);
  a.SetWinery("Changed");
  EXPECT_EQ(list.SelectRecord(1).GetWinery(), "A");
  // The variable is a separate record, so the change below must not reach the list. SelectRecord,
  // in contrast, hands out a reference that can be written through.
  TListRecord copy = list.GetRecord(1);
  copy.SetWinery("Other");
  EXPECT_EQ(list.SelectRecord(1).GetWinery(), "A");
}

TEST_F(ListBodrel, IndexOfFindsTheFirstSameWineAndCaseCounts) {
  TListBodrel list;
  list.Add(Record("A"), 0);
  list.Add(Record("B"), 0);
  list.Add(Record("B"), 0);
  TListRecord b = Record("B");
  // B stands at positions 2 and 3, and the lower one is returned.
  EXPECT_EQ(list.IndexOf(b), 2);
  TListRecord lower = Record("b");
  // No match gives -1, not 0.
  EXPECT_EQ(list.IndexOf(lower), -1);
  // The winery matches both stored B records, but the vintage is part of what makes a wine the
  // same.
  TListRecord otherVintage = Record("B", "2011");
  EXPECT_EQ(list.IndexOf(otherVintage), -1);
}

TEST_F(ListBodrel, BottlesExpandToOneEntryEachWithTheirOwnTag) {
  TListBodrel list, bottles;
  // Three bottles but only two tags: tags are dealt out in order and the third bottle goes
  // without. The record with quantity 0 adds no entry, so three entries result and Count() is 4.
  TListRecord r = Record("A", "2010", 3);
  r.SetTags("5,9");
  list.Add(r, 4);
  list.Add(Record("None", "2010", 0), 5);
  list.ExpandBottleListTo(bottles);
  ASSERT_EQ(bottles.Count(), 4);
  EXPECT_EQ(bottles.SelectRecord(1).GetBottleTag(0), "5");
  EXPECT_EQ(bottles.SelectRecord(1).GetBottleTag(1), "");
  EXPECT_EQ(bottles.SelectRecord(2).GetBottleTag(0), "9");
  EXPECT_EQ(bottles.SelectRecord(3).GetBottleTag(0), "");
  // Each entry stands for one bottle, yet this one still carries the source's quantity of 3 and
  // its record ID. Adding up quantities over the expanded list would count this wine as 9 bottles.
  EXPECT_EQ(bottles.SelectRecord(3).GetQtyInt(), 3);
  EXPECT_EQ(bottles.SelectRecord(3).GetRecordIDInt(), 4);
}

TEST_F(ListBodrel, CopyAndSelectNumberEntriesByTheirSourcePosition) {
  TListBodrel list, copy, selected;
  // All five go in with record ID 0, so the IDs checked below come from the copying.
  for (const char* w : {"A", "B", "C", "D", "E"}) list.Add(Record(w), 0);
  list.CopyTo(copy);
  EXPECT_EQ(copy.SelectRecord(3).GetRecordIDInt(), 3);
  // The list leaves the choice to this slot, which here looks at the winery alone and ignores the
  // filter it is given.
  RulesSlots.ListFilterAccepts = [](const TWineFilter&, const TBodrel& r) {
    return r.Wine.Names.Winery == "B" || r.Wine.Names.Winery == "E";
  };
  list.SelectTo(selected, BlankFilter);
  ASSERT_EQ(selected.Count(), 3);
  // B and E move up to positions 1 and 2 but keep 2 and 5 as record IDs, which lead back to the
  // source list.
  EXPECT_EQ(selected.SelectRecord(1).GetRecordIDInt(), 2);
  EXPECT_EQ(selected.SelectRecord(2).GetRecordIDInt(), 5);
}

TEST_F(ListBodrel, SortByVintageDownThenWineryUpKeepsEqualRecordsInOrder) {
  TListBodrel list;
  list.Add(Record("B", "2010"), 0);
  list.Add(Record("A", "2012"), 0);
  TListRecord twin = Record("A", "2010");
  twin.SetLabel("First");
  list.Add(twin, 0);
  TListRecord twin2 = Record("A", "2010");
  twin2.SetLabel("Second");
  list.Add(twin2, 0);
  // The keys are pairs of field and direction after a leading comma, the first pair weighing most.
  // 2012 comes first; among the three of 2010 winery A precedes B, and the two A records tie and
  // stay in the order they were added.
  list.SortBy(",Vintage,Down,Winery,Up");
  EXPECT_EQ(Wineries(list), (std::vector<std::string>{"A", "A", "A", "B"}));
  EXPECT_EQ(list.SelectRecord(1).GetVintage(), "2012");
  EXPECT_EQ(list.SelectRecord(2).GetLabel(), "First");
  EXPECT_EQ(list.SelectRecord(3).GetLabel(), "Second");
  // Sorting renumbers the records from 0 in their new order, so the ID is one less than the
  // position. CopyTo and SelectTo number from 1 instead.
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(list.SelectRecord(p).GetRecordIDInt(), p - 1);
  EXPECT_TRUE(list.Changed);
}

TEST_F(ListBodrel, SortsByDatesNumbersAndUnknownNames) {
  TListBodrel list;
  TListRecord a = Record("A"), b = Record("B"), c = Record("C");
  a.SetDrinkBy("1 Jan 2020");
  c.SetDrinkBy("1 Jan 2018");
  // Compared as text, 120000 would come before 9; these quantities show that the order is numeric.
  a.SetQtyInt(120000);
  b.SetQtyInt(9);
  c.SetQtyInt(-4);
  for (auto* r : {&a, &b, &c}) list.Add(*r, 0);
  TStrList order;
  // The result names source positions as text. B has no Drink By date and comes last going up and
  // first going down, so a missing date counts as the latest.
  list.SortCreateSortedList(order, ",Drink By,Up");
  EXPECT_EQ(order, (TStrList{"3", "1", "2"}));
  list.SortCreateSortedList(order, ",Drink By,Down");
  EXPECT_EQ(order, (TStrList{"2", "1", "3"}));
  list.SortCreateSortedList(order, ",Qty,Up");  // no cut to five digits, negatives first
  EXPECT_EQ(order, (TStrList{"3", "2", "1"}));
  list.SortCreateSortedList(order, ",No Such Field,Up,Winery");  // Record ID; the lone name is ignored
  EXPECT_EQ(order, (TStrList{"1", "2", "3"}));
}

TEST_F(ListBodrel, LinesBecomeRecordsWithThePendingWriteInItsPlace) {
  OpenInMemory(BodrelsFolder + "L.bxt", Wines(4));
  PendingRecord.Number = 3;
  PendingRecord.Record = Wine(3);
  PendingRecord.Record.Wine.Names.Winery = "Pending";
  TListBodrel list;
  list.StringlistToListBodrel(BodrelLines, true);
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list.SelectRecord(2).GetWinery(), "Winery 2");
  EXPECT_EQ(list.SelectRecord(3).GetWinery(), "Pending");
  TStrList lines;
  list.ToCsvList(lines);
  // The heading takes index 0, so a record's line index equals its position in the list.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], list.sHeadingCsv());
  EXPECT_EQ(lines[3], list.SelectRecord(3).ToCsv());
}

TEST_F(ListBodrel, TheHeadingNamesTheLineFieldsUnderTheirCaptions) {
  UserFieldCaptions.assign(12, std::string());
  for (int i = 0; i < 12; ++i) UserFieldCaptions[size_t(i)] = "User Field " + std::to_string(i + 1);
  // A user field's caption replaces its column name, which is why index 16 reads Location below.
  UserFieldCaptions[0] = "Location";
  TListBodrel list;
  TStrList names;
  StrCsvToList(list.sHeadingCsv(), names);
  ASSERT_EQ(names.size(), 51u);
  const std::pair<int, const char*> expected[] = {
      {0, "Record ID"},  {1, "Ref Yr"},   {2, "Vintage"},       {3, "Winery"},   {8, "Wine Type"},
      {13, "Qty"},       {14, "Qty/Case"}, {16, "Location"},    {31, "Tags"},    {43, "Winemaker Notes"},
      {45, "Actual Cost"}, {48, "www."}, {49, "Average Rating"}, {50, "DrovelID"},
  };
  for (const auto& [index, name] : expected) EXPECT_EQ(names[size_t(index)], name) << index;
  // Two functions build this heading, so a column added or moved in one must be changed in the
  // other as well.
  EXPECT_EQ(list.sHeadingCsv(), IOBodrelFieldHeaderLine());
}

}  // namespace
}  // namespace drovel::test
