// Sort keys, the file sort of the open bodrel, the access order and sort
// descriptions.
#include <gtest/gtest.h>

#include "BodrelFixture.h"
#include "bodrel/BodrelSort.h"
#include "bodrel/SortBy.h"
#include "bodrel/SortKeys.h"
#include "bodrel/Undo.h"
#include "common/Csv.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/WindowSlots.h"

namespace drovel::test {
namespace {

int Order(const TSortKeyPart& a, const TSortKeyPart& b) { return SortKeyCompare(a, b); }

TEST(SortKeys, CompareByKindValueAndBytes) {
  struct Case {
    TSortKeyPart a, b;
    int expected;
  };
  // Numeric text is ranked by exact value at any length. The pair ending in 890 and 891 is above
  // the signed 64-bit range and would merge in a double, and 99912345678901234567 is above the
  // unsigned 64-bit range as well, so a conversion to a machine number could not pass these rows.
  const Case cases[] = {
      {SortKeyText(""), SortKeyNumber(0), -1},                        // empty first
      {SortKeyNumber(9), SortKeyTextOrNumber("10"), -1},              // numbers by value
      {SortKeyTextOrNumber("-12"), SortKeyTextOrNumber("-3"), -1},    // most negative first
      {SortKeyTextOrNumber("-0.5"), SortKeyTextOrNumber("0.25"), -1},
      {SortKeyTextOrNumber("99999"), SortKeyTextOrNumber("100000"), -1},  // no cut to five digits
      {SortKeyTextOrNumber("12345678901234567890"), SortKeyTextOrNumber("12345678901234567891"), -1},
      {SortKeyTextOrNumber("99912345678901234567"), SortKeyTextOrNumber("123"), 1},
      {SortKeyTextOrNumber("-99912345678901234567"), SortKeyTextOrNumber("-123"), -1},
      {SortKeyTextOrNumber("9300000000017"), SortKeyTextOrNumber("9300000000017"), 0},
      {SortKeyNumber(5), SortKeyTextOrNumber("ABC"), -1},             // numbers before words
      {SortKeyTextOrNumber("0"), SortKeyTextOrNumber("5"), -1},       // 0 is a number
      {SortKeyTextOrNumber("$0.00"), SortKeyTextOrNumber("-1"), 1},
      {SortKeyTextOrNumber("0"), SortKeyTextOrNumber("A"), -1},
      {SortKeyTextOrNumber("abc"), SortKeyTextOrNumber("ABC"), 0},    // case ignored
      {SortKeyTextOrNumber("AB"), SortKeyTextOrNumber("ABC"), -1},    // a prefix first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Order(c.a, c.b), c.expected) << c.a.Text << " vs " << c.b.Text;
    // Swapping the operands must flip the result, so each row checks both directions. The
    // comparison is with exactly -1, 0 or 1, not just the sign, and a row expecting 0 has to give
    // 0 both ways.
    EXPECT_EQ(Order(c.b, c.a), -c.expected) << c.b.Text << " vs " << c.a.Text;
  }
}

TEST(SortKeys, DescendingIsTheExactReverseAndEqualKeysKeepTheirOrder) {
  const std::vector<std::string> texts = {"AB", "", "ABC", "A", "AB", "B", "0"};
  std::vector<TSortEntry> up, down;
  for (size_t i = 0; i < texts.size(); ++i) {
    TSortEntry e;
    e.Parts = {SortKeyTextOrNumber(texts[i])};
    // Records are numbered from 1 in input order, which lets the two "AB" entries be told apart as
    // 1 and 5 after sorting.
    e.Record = int(i) + 1;
    up.push_back(e);
    down.push_back(e);
  }
  SortEntries(up, {false});
  // The flag list holds one entry for each key part, true meaning descending. Sorting up and then
  // turning the result round would give 6, 3, 5, 1, 4, 7, 2 and swap the equal records 1 and 5, so
  // the direction has to act on the comparison itself.
  SortEntries(down, {true});
  auto records = [](const std::vector<TSortEntry>& v) {
    std::vector<int> r;
    for (const TSortEntry& e : v) r.push_back(e.Record);
    return r;
  };
  EXPECT_EQ(records(up), (std::vector<int>{2, 7, 4, 1, 5, 3, 6}));  // "", "0", A, AB, AB, ABC, B
  // Reversed, except that the two "AB" keep their own order.
  EXPECT_EQ(records(down), (std::vector<int>{6, 3, 1, 5, 4, 7, 2}));
}

TEST(SortKeys, DatesSortAsYearMonthDayWithMissingDatesLast) {
  // The day is padded to two digits and the outer blanks are dropped, which makes plain text order
  // the same as calendar order.
  EXPECT_EQ(IOBodrelDateSortKey(" 5 Mar 2014 "), "20140305");
  // An empty date or a dash gets a key in December 2199, so it ranks after ordinary dates. Text
  // that is no date, like "soon", comes back unchanged.
  EXPECT_EQ(IOBodrelDateSortKey(""), "21991201");
  EXPECT_EQ(IOBodrelDateSortKey("-"), "21991201");
  EXPECT_EQ(IOBodrelDateSortKey("soon"), "soon");
}

class FileSort : public BodrelTest {
 protected:
  void SetUp() override {
    BodrelTest::SetUp();
    SlotsReset();
  }
  // The wineries in file order.
  static std::vector<std::string> Wineries() {
    // Reads records 1 to n through the storage calls rather than from BodrelLines, so the result
    // is what a caller sees after the sort. The one record is refilled on each pass.
    std::vector<std::string> names;
    TBodrel r = BlankBodrel;
    const int n = IOBodrelRecordCount(std::string(), r);
    for (int i = 1; i <= n; ++i) {
      IOBodrelReadRecord(std::string(), r, i);
      names.push_back(r.Wine.Names.Winery);
    }
    return names;
  }
  // Builds a sort with a single key: entry 0 is the first key and the other entries stay as in
  // NoSortFields.
  static TSortFields Key(int field) {
    TSortFields keys = NoSortFields;
    keys[0] = field;
    return keys;
  }
  static std::vector<TBodrel> Named(const std::vector<std::pair<std::string, int>>& wines) {
    std::vector<TBodrel> records;
    for (size_t i = 0; i < wines.size(); ++i) {
      // Each record starts as a numbered sample wine. Only the winery and the stock are replaced,
      // so the tests can tell records apart by winery and control ties through the stock.
      TBodrel r = Wine(int(i) + 1);
      r.Wine.Names.Winery = wines[i].first;
      r.Data.Qty = int16_t(wines[i].second);
      records.push_back(r);
    }
    return records;
  }
};

TEST_F(FileSort, StockDescendingPutsMostBottlesFirstAndEqualStocksKeepTheirOrder) {
  OpenInMemory(BodrelsFolder + "S.bxt", Named({{"A", 2}, {"B", 0}, {"C", 5}, {"D", 2}, {"E", 0}}));
  // "R" sorts descending and a blank sorts ascending. The stocks 5, 2, 2, 0, 0 leave two ties, A
  // with D and B with E, and both keep their order.
  IOBodrelSort("R", Key(8));
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"C", "A", "D", "B", "E"}));
  // This sort starts from C, A, D, B, E, which the previous one left, not from the order as
  // opened. Ties keep whatever order they have at that moment.
  IOBodrelSort(" ", Key(8));
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"B", "E", "A", "D", "C"}));
  EXPECT_TRUE(BodrelChanged);
}

TEST_F(FileSort, NoStockIsANumberWhateverFieldNamesTheStock) {
  // 180 is the field the Bodrel grid's Stock column sorts by.
  for (int field : {8, 180}) {
    SCOPED_TRACE(field);
    // The bodrel is opened afresh for each field because the previous pass left it in descending
    // order. Stocks 5 and 12 tell numbers from text: as text "12" would come before "5".
    OpenInMemory(BodrelsFolder + "S.bxt", Named({{"Five", 5}, {"Twelve", 12}, {"None", 0}}));
    IOBodrelSort(" ", Key(field));
    EXPECT_EQ(Wineries(), (std::vector<std::string>{"None", "Five", "Twelve"}));
    IOBodrelSort("R", Key(field));
    EXPECT_EQ(Wineries(), (std::vector<std::string>{"Twelve", "Five", "None"}));
  }
}

TEST_F(FileSort, EveryLineCarriesItsNewRecordNumberAndThePositionMapIsKept) {
  OpenInMemory(BodrelsFolder + "S.bxt", Named({{"Zeta", 1}, {"Alpha", 1}, {"Mid", 1}}));
  IOBodrelSort(" ", Key(4));
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"Alpha", "Mid", "Zeta"}));
  for (int i = 1; i <= 3; ++i) {
    TStrList items;
    IOBodrelReadLineFields(i, items, false);
    EXPECT_EQ(items.at(0), std::to_string(i));
  }
  EXPECT_EQ(SortPositionMap[1], 3);  // Zeta moved from 1 to 3
  // The map is indexed by the old record number and gives the new one: Alpha was record 2 and is
  // now record 1.
  EXPECT_EQ(SortPositionMap[2], 1);
  // Records count from 1, so 0 means that no record is current after the sort.
  EXPECT_EQ(MainBodrelRecordNo, 0);
}

TEST_F(FileSort, ALongerNameFollowsItsPrefixAscendingAndPrecedesItDescending) {
  // "Hill" is a prefix of both other names, and the blank in "Hill Top" ranks before the "s" of
  // "Hills". Descending has to give the exact reverse, with the shortest name last.
  OpenInMemory(BodrelsFolder + "S.bxt", Named({{"Hill Top", 1}, {"Hill", 1}, {"Hills", 1}}));
  IOBodrelSort(" ", Key(4));
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"Hill", "Hill Top", "Hills"}));
  IOBodrelSort("R", Key(4));
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"Hills", "Hill Top", "Hill"}));
}

TEST_F(FileSort, MissingDrinkByDatesSortLastUpAndFirstDown) {
  auto wines = Named({{"A", 1}, {"B", 1}, {"C", 1}});
  // The keys are 20200101 for A and 20180101 for C, while B has no date and gets 21991201. That
  // puts B last going up and, with no special case, first going down.
  wines[0].Data.DrinkBy = "1 Jan 2020";
  wines[2].Data.DrinkBy = "1 Jan 2018";
  OpenInMemory(BodrelsFolder + "S.bxt", wines);
  IOBodrelSort(" ", Key(81));
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"C", "A", "B"}));
  IOBodrelSort("R", Key(81));
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(FileSort, UserField2SortsWholeNumbersByValueBeforeWords) {
  auto wines = Named({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}});
  // UserFields counts from 0, so index 1 is user field 2, sorted as field 13. By value the order
  // is 9, 10, 375 and then the word; as text it would be 10, 375, 9.
  wines[0].Data.UserFields[1] = "Magnum";
  wines[1].Data.UserFields[1] = "10";
  wines[2].Data.UserFields[1] = "9";
  wines[3].Data.UserFields[1] = "375";
  OpenInMemory(BodrelsFolder + "S.bxt", wines);
  IOBodrelSort(" ", Key(13));
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"C", "B", "D", "A"}));
}

TEST_F(FileSort, LongBarcodesSortByTheirWholeValue) {
  auto wines = Named({{"A", 1}, {"B", 1}, {"C", 1}});
  // All three barcodes end in 19 and two have 13 digits, beyond a 32-bit number. A key made from
  // the last digits alone would see three equal values and leave the order A, B, C.
  wines[0].Data.Barcode = "9300000000019";
  wines[1].Data.Barcode = "19";
  wines[2].Data.Barcode = "9200000000019";
  OpenInMemory(BodrelsFolder + "S.bxt", wines);
  IOBodrelSort(" ", Key(FieldIDByName("Barcode")));
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"B", "C", "A"}));
}

TEST_F(FileSort, AnOrderThatStaysMovesNoLineAndMarksNothing) {
  OpenInMemory(BodrelsFolder + "S.bxt", Named({{"A", 1}, {"B", 1}}));
  const TStrList before = BodrelLines;
  IOBodrelSort(" ", Key(4));
  EXPECT_EQ(BodrelLines, before);
  // Asking for a sort is not a change in itself: the bodrel is marked as changed only when the
  // order really differs.
  EXPECT_FALSE(BodrelChanged);
}

TEST_F(FileSort, ABusyStorageOrARunningSortChangesNothing) {
  OpenInMemory(BodrelsFolder + "S.bxt", Named({{"B", 1}, {"A", 1}}));
  const TStrList before = BodrelLines;
  ASSERT_TRUE(IOBodrelBusyEnter());
  IOBodrelSort(" ", Key(4));
  // The busy state has to end before the second half. Otherwise that sort would be refused for
  // being busy, and the running flag would not be tested.
  IOBodrelBusyLeave();
  EXPECT_EQ(BodrelLines, before);
  BodrelSortRunning = true;
  IOBodrelSort(" ", Key(4));
  BodrelSortRunning = false;
  EXPECT_EQ(BodrelLines, before);
  // A refused sort must not leave the storage marked as busy, or later calls would be refused too.
  EXPECT_FALSE(IOBodrelIsBusy());
}

TEST_F(FileSort, PerBottleOrderListsEachBottleAndRecordsWithoutBottlesOnce) {
  OpenInMemory(BodrelsFolder + "S.bxt", Named({{"B", 2}, {"A", 0}}));
  TBodrel work = BlankBodrel;
  TStrList order;
  // With the per-bottle switch on, an entry is the record number, a comma and the bottle index
  // from 0, each with four digits. Record 1 has two bottles and gives two entries; record 2 has
  // none but still appears once, with nothing after the comma.
  IOBodrelBuildSortOrder(std::string(), work, true, order, " ", Key(4));
  EXPECT_EQ(order, (TStrList{"0002,", "0001,0000", "0001,0001"}));
  // The same list is passed again and its old entries are replaced, not added to.
  IOBodrelBuildSortOrder(std::string(), work, false, order, "R", Key(4));
  EXPECT_EQ(order, (TStrList{"0001", "0002"}));
}

TEST_F(FileSort, TheAccessOrderVisitsSortedRecordsWithoutMovingThemUntilReset) {
  OpenInMemory(BodrelsFolder + "S.bxt", Named({{"C", 1}, {"A", 1}, {"B", 1}}));
  const TStrList before = BodrelLines;
  TBodrel work = BlankBodrel;
  IOBodrelAccessSETSortOrder(std::string(), work, " ", Key(4));
  EXPECT_TRUE(AccessOrder);
  // This map runs from position to record number, the other way round from SortPositionMap: the
  // first record visited is record 2, winery A.
  EXPECT_EQ(AccessOrderMap[1], 2);
  EXPECT_EQ(AccessOrderMap[2], 3);
  EXPECT_EQ(AccessOrderMap[3], 1);
  EXPECT_EQ(BodrelLines, before);
  IOBodrelBlockResetSortOrder();
  // While blocked, the reset call leaves the access order in force. After unblocking, the same
  // call takes effect and the map leads each position back to its own record, as entry 1 shows.
  IOBodrelAccessResetSortOrder();
  EXPECT_TRUE(AccessOrder);
  IOBodrelUnblockResetSortOrder();
  IOBodrelAccessResetSortOrder();
  EXPECT_FALSE(AccessOrder);
  EXPECT_EQ(AccessOrderMap[1], 1);
  // A sort without fields has nothing to order by, so no access order is set up.
  IOBodrelAccessSETSortOrder(std::string(), work, " ", NoSortFields);
  EXPECT_FALSE(AccessOrder);
}

// ---- Sort descriptions and the dialog.

TEST_F(FileSort, ADescriptionSortsByItsPairsAndReadsBack) {
  OpenInMemory(BodrelsFolder + "S.bxt", Named({{"A", 1}, {"B", 3}, {"C", 3}}));
  // Item 0 of a description is the apply mode, followed by pairs of field name and direction. B
  // and C tie on stock 3, and the second pair, Winery down, puts C before B.
  DoSortByApply("Y", {"", "Stock", "Down", "Winery", "Down"});
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"C", "B", "A"}));
  // Unknown names and missing directions still sort by what is usable.
  DoSortByApply("Y", {"", "No Such Field", "", "Winery"});
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"A", "B", "C"}));
  DoSortByApply("", {"", "Winery", "Down"});  // no switch: nothing
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"A", "B", "C"}));

  ReSortList = {StrListToCsv({"", "Stock", "Down"}), StrListToCsv({"Always", "Winery", "Up", "Vintage", "Down"}),
                "junk"};
  EXPECT_EQ(DoSortByDescription(0), "Stock (Down)");
  EXPECT_EQ(DoSortByDescription(1), "Winery (Up), Vintage (Down)");
  // "junk" has an item 0 but no pairs, and index 7 is past the end of the list. Both give an empty
  // text instead of an error.
  EXPECT_EQ(DoSortByDescription(2), "");
  EXPECT_EQ(DoSortByDescription(7), "");
}

class SortDialog : public FileSort {
 protected:
  void SetUp() override {
    FileSort::SetUp();
    OpenInMemory(BodrelsFolder + "S.bxt", Named({{"A", 1}, {"B", 3}}));
    ReSortList.clear();
    ReSortAddToList = "Y";
    WindowSlots.MainReSortMenuUpdate = [this] { ++menuUpdates; };
  }
  int menuUpdates = 0;
  TSortByDialogImage shown;
  // The dialog answers OK after choosing Stock descending, or Cancel.
  void Answer(bool ok) {
    WindowSlots.SortByDialogShow = [this, ok](TSortByDialogImage& image) {
      // The image is copied before the answer overwrites it, so the tests can check what the
      // dialog was opened with separately from what it returned. The edits are made for Cancel as
      // well.
      shown = image;
      image.Fields[0] = FieldUserNameWithCaption("Stock");
      image.Descending[0] = true;
      image.ApplyMode = "Now";
      return ok;
    };
  }
};

TEST_F(SortDialog, OkRebuildsTheDescriptionSortsAndAddsItToTheReSortListOnce) {
  Answer(true);
  SortByList = {"Always", "Winery", "Down"};
  ASSERT_TRUE(DoSortByDialog("", SortByList));
  EXPECT_EQ(shown.ApplyMode, "Always");
  EXPECT_EQ(shown.Fields[0], FieldUserNameWithCaption("Winery"));
  EXPECT_TRUE(shown.Descending[0]);
  // One item for the mode and six pairs of name and direction: 1 + 6 × 2 = 13. The list is rebuilt
  // at full length even though only one field was chosen.
  EXPECT_EQ(SortByList.size(), 13u);
  // The dialog's mode "Now" is stored as an empty item 0, while the "Always" it was opened with
  // came from that same item.
  EXPECT_EQ(SortByList[0], "");
  EXPECT_EQ(SortByList[1], "Stock");
  EXPECT_EQ(SortByList[2], "Down");
  EXPECT_EQ(SortByList[4], "Up");
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"B", "A"}));
  ASSERT_EQ(ReSortList.size(), 1u);
  EXPECT_EQ(menuUpdates, 1);
  ASSERT_TRUE(DoSortByDialog("", SortByList));
  // The second OK builds the same description again, and one already in the list is not stored
  // twice.
  EXPECT_EQ(ReSortList.size(), 1u);
}

TEST_F(SortDialog, CancelChangesNothing) {
  Answer(false);
  SortByList = {"", "Winery", "Down"};
  ReSortAddToList = "N";
  EXPECT_FALSE(DoSortByDialog("", SortByList));
  EXPECT_EQ(SortByList, (TStrList{"", "Winery", "Down"}));
  EXPECT_TRUE(ReSortList.empty());
  EXPECT_EQ(ReSortAddToList, "N");
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(SortDialog, NineStoredSortsDisableTheReSortBoxEightStillAdd) {
  Answer(true);
  for (int i = 0; i < 8; ++i) ReSortList.push_back("x" + std::to_string(i));
  TStrList description;
  ASSERT_TRUE(DoSortByDialog("Report sort", description));
  EXPECT_TRUE(shown.AddToListEnabled);
  EXPECT_EQ(ReSortList.size(), 9u);
  ASSERT_TRUE(DoSortByDialog("Report sort", description));
  // The second call repeats the same sort, so the size staying at 9 could also come from the check
  // for duplicates. The disabled box is what shows the limit of nine.
  EXPECT_FALSE(shown.AddToListEnabled);
  EXPECT_FALSE(shown.AddToList);
  EXPECT_EQ(ReSortList.size(), 9u);
  EXPECT_EQ(ReSortAddToList, "N");
  // With a title the bodrel is not sorted.
  EXPECT_EQ(Wineries(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(SortDialog, TheGuardedDialogRefusesWhileACommandRuns) {
  Answer(true);
  MainCommandLock = 1;
  EXPECT_FALSE(DoSortByDialogGuarded("", SortByList));
  // The lock is a global, so it is released for the second call and also for the tests that
  // follow.
  MainCommandLock = 0;
  EXPECT_TRUE(DoSortByDialogGuarded("", SortByList));
}

}  // namespace
}  // namespace drovel::test
