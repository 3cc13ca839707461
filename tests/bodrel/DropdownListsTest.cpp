// The value lists the field boxes offer: what each record adds, the order,
// and what an open and a later add leave in them.
#include <gtest/gtest.h>

#include <algorithm>

#include "BodrelFixture.h"
#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSort.h"
#include "bodrel/DropdownLists.h"
#include "bodrel/RecordChanges.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/LineCodec.h"
#include "common/Usefull.h"

namespace drovel::test {
namespace {

class DropdownListsTest : public BodrelTest {
 protected:
  static TStrList List(int n) { return DropdownLists[size_t(n)].Items(); }
};

TEST_F(DropdownListsTest, ValuesAreSortedWithoutRegardToCaseAndKeptOnce) {
  struct Case {
    std::vector<std::string> added;
    TStrList kept;
  };
  const Case cases[] = {
      {{"", "beta", "Alpha", "BETA", "gamma", "alpha", "", "Dune~Hill"}, {"", "Alpha", "beta", "Dune~Hill", "gamma"}},
      // Accented capitals of the code page fold to their small letters;
      // the first spelling added stays.
      {{"\xE9t\xE9", "\xC9T\xC9", "Ete", "\x9A" "ar", "\x8A" "AR", "zoo"}, {"Ete", "zoo", "\x9A" "ar", "\xE9t\xE9"}},
      // Stored forms are decoded before the test.
      {{"Ros&#233;", "ROS\xC9", "Ros"}, {"Ros", "Ros\xE9"}},
  };
  for (const Case& c : cases) {
    TValueList list;
    for (const std::string& value : c.added) MainListAddUnique(list, value);
    EXPECT_EQ(list.Items(), c.kept) << c.added.front();
  }
}

TEST_F(DropdownListsTest, AValueRepeatedInARowIsHeldOnceUntilTheListIsCleared) {
  TValueList list;
  EXPECT_TRUE(list.Add("Shiraz"));
  EXPECT_FALSE(list.Add("Shiraz"));
  EXPECT_FALSE(list.Add("SHIRAZ"));
  TValueList copy = list;
  list.Clear();
  EXPECT_TRUE(list.Add("Shiraz")) << "cleared";
  EXPECT_FALSE(copy.Add("Shiraz"));
  copy = TValueList();
  EXPECT_TRUE(copy.Add("Shiraz")) << "replaced by an empty list";
  EXPECT_EQ(list.Items(), TStrList{"Shiraz"});
  EXPECT_EQ(copy.Items(), TStrList{"Shiraz"});
}

TEST_F(DropdownListsTest, ManyValuesInAnyOrderEndSortedAndEachOnce) {
  TValueList list;
  TStrList expected;
  for (int i = 0; i < 3000; ++i) expected.push_back("Wine " + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i));
  for (int i = 2999; i >= 0; --i) MainListAddUnique(list, expected[size_t(i)]);
  for (int i = 0; i < 3000; i += 7) MainListAddUnique(list, StrUpperCase(expected[size_t(i)]));
  EXPECT_EQ(list.Items(), expected);
}

TEST_F(DropdownListsTest, ResetLeavesABlankFirstEntryAndBottleSizesOnlyForThatCaption) {
  UserFieldCaptions[1] = "Bottle Size";
  IOBodrelResetDropdownLists();
  EXPECT_TRUE(List(DropdownBarcodes).empty());
  EXPECT_EQ(List(DropdownWineries), TStrList{""});
  const TStrList& sizes = List(DropdownUserFields + 1);
  EXPECT_EQ(sizes.size(), 14u);
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), "750 ml"), sizes.end());
  UserFieldCaptions[1] = "Box";
  IOBodrelResetDropdownLists();
  EXPECT_EQ(List(DropdownUserFields + 1), TStrList{""});
}

TEST_F(DropdownListsTest, ARecordAddsEachOfItsValues) {
  IOBodrelResetDropdownLists();
  TBodrel r = Wine(3);
  r.Wine.Names.Variety = "Shiraz, Grenache";
  r.Data.Barcode = "0009312345678";
  // More racks than a wine mostly uses, names coming back among them.
  r.Data.RackNames = "Main,Cellar,Main,Attic,Box,Crate,Shed,Main,Vault,Cellar";
  r.Data.UserFields[2] = "Box 4";
  IOBodrelAddToDropdowns(std::string(), r);
  EXPECT_EQ(List(DropdownBarcodes), TStrList{"9312345678"});
  EXPECT_EQ(List(DropdownCountries), (TStrList{"", "AUS"}));
  EXPECT_EQ(List(DropdownVarieties), (TStrList{"", "Grenache", "Shiraz"}));
  EXPECT_EQ(List(DropdownRackNames), (TStrList{"", "Attic", "Box", "Cellar", "Crate", "Main", "Shed", "Vault"}));
  EXPECT_EQ(List(DropdownListOfField(fid::UserField3)), (TStrList{"", "Box 4"}));
  EXPECT_EQ(DropdownListOfField(fid::SKU), -1);
}

TEST_F(DropdownListsTest, RackNamesAndUserFieldsGiveWhatTheGeneralReadingGives) {
  // Plain names are split where they are; others take the field's text
  // through the list splitter. Both give the same values.
  const char* const names[] = {"Main, Side,,Cellar,", " Lead,A,  ,B", "Trail ,X,,,", "Dad's,Main",
                               "Cave d&#233;,Main", "Main;Side", "\"Quoted, name\",Main", ","};
  for (const char* stored : names) {
    IOBodrelResetDropdownLists();
    TBodrel r = Wine(1);
    r.Data.RackNames = stored;
    r.Data.UserFields[0] = stored;
    IOBodrelAddToDropdowns(std::string(), r);
    TValueList racks, field;
    racks.Add(std::string());
    field.Add(std::string());
    TStrList items;
    StrCsvToList(IOBodrelGetField(std::string(), r, fid::RackNames), items);
    for (const std::string& name : items) MainListAddUnique(racks, StrEncodeLine(name));
    MainListAddUnique(field, IOBodrelGetField(std::string(), r, fid::UserField1));
    EXPECT_EQ(List(DropdownRackNames), racks.Items()) << stored;
    EXPECT_EQ(List(DropdownUserFields), field.Items()) << stored;
  }
}

TEST_F(DropdownListsTest, AnOpenRebuildsTheListsFromTheRecords) {
  const std::string home = BodrelsFolder + "Home.bxt";
  TStrList lines;
  for (int i = 1; i <= 3; ++i) {
    TBodrel r = Wine(i);
    r.Data.UserFields[0] = i == 2 ? "Garage" : "Cellar";
    lines.push_back(StoredLine(r));
  }
  WriteBodrelFile(home, IOBodrelHeaderLine("", ""), lines);
  MainListAddUnique(DropdownLists[DropdownWineries], "Left From Before");
  ASSERT_TRUE(BodrelUserOpenBodrel(home));
  EXPECT_EQ(List(DropdownWineries), (TStrList{"", "Winery 1", "Winery 2", "Winery 3"}));
  EXPECT_EQ(List(DropdownListOfField(fid::UserField1)), (TStrList{"", "Cellar", "Garage"}));
  IOBodrelClose();
}

// The records of a winery as the add looks them up: for every record, the
// look-up of its winery as a read gives it lists it, and lists only
// records of that winery ignoring case.
void ExpectEveryRecordListedByItsWinery() {
  TBodrel work;
  const int count = IOBodrelRecordCount(std::string(), work);
  for (int n = 1; n <= count; ++n) {
    TBodrel r;
    IOBodrelReadRecord(std::string(), r, n);
    const std::vector<int> listed = IOBodrelRecordsOfWinery(r.Wine.Names.Winery);
    EXPECT_NE(std::find(listed.begin(), listed.end(), n), listed.end()) << r.Wine.Names.Winery << " " << n;
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    for (int m : listed) {
      TBodrel other;
      IOBodrelReadRecord(std::string(), other, m);
      EXPECT_TRUE(StrSameText(other.Wine.Names.Winery, r.Wine.Names.Winery)) << other.Wine.Names.Winery << " " << m;
    }
  }
}

TEST_F(DropdownListsTest, TheRecordsOfAWineryAreTheOnesAReadGivesIgnoringCase) {
  const std::vector<std::string> wineries = {"Hill Estate",  "HILL ESTATE",       "Hill Estate Reserve",
                                             "Ch\xE2teau \xC9t\xE9", "CH\xC2TEAU \xC9T\xC9",  "Jade, Stone; Vale",
                                             "Cask \"Big\" Red", "Isle\\back~/n+", "",
                                             "Old Creek"};
  std::vector<TBodrel> records;
  for (size_t i = 0; i < wineries.size(); ++i) {
    TBodrel r = Wine(int(i) + 1);
    r.Wine.Names.Winery = StrEncodeLine(wineries[i]);
    records.push_back(r);
  }
  OpenInMemory(BodrelsFolder + "Index.bxt", records);
  // A line of an earlier build that holds the repair marks the reader
  // takes out.
  std::string& old = BodrelLines.back();
  old.replace(old.find("Old Creek"), 9, "Old|_Creek");
  ExpectEveryRecordListedByItsWinery();
  EXPECT_EQ(IOBodrelRecordsOfWinery("hill estate"), (std::vector<int>{1, 2}));
  // Letters of the stored form's entities are compared as written: an
  // accented capital is another entity.
  EXPECT_EQ(IOBodrelRecordsOfWinery(StrEncodeLine("CH\xE2TEAU \xC9T\xE9")), (std::vector<int>{4}));
  EXPECT_EQ(IOBodrelRecordsOfWinery(""), (std::vector<int>{9}));
  EXPECT_EQ(IOBodrelRecordsOfWinery("Old Creek"), (std::vector<int>{10}));
  EXPECT_TRUE(IOBodrelRecordsOfWinery("Hill").empty());
}

TEST_F(DropdownListsTest, TheRecordsOfAWineryFollowEveryChangeOfTheLines) {
  OpenInMemory(BodrelsFolder + "Index.bxt", Wines(6));
  ASSERT_EQ(IOBodrelRecordsOfWinery("Winery 3"), (std::vector<int>{3}));
  // A pending write stands for its line, before and after it is put there.
  TBodrel r;
  IOBodrelReadRecord(std::string(), r, 5);
  r.Wine.Names.Winery = "winery 3";
  IOBodrelWriteRecord(std::string(), r, 5, false);
  EXPECT_EQ(IOBodrelRecordsOfWinery("Winery 3"), (std::vector<int>{3, 5}));
  EXPECT_TRUE(IOBodrelRecordsOfWinery("Winery 5").empty());
  IOBodrelFlushPendingRecord();
  EXPECT_EQ(IOBodrelRecordsOfWinery("Winery 3"), (std::vector<int>{3, 5}));
  // Later records move up when one goes.
  IOBodrelRemoveRecordLine(1);
  EXPECT_EQ(IOBodrelRecordsOfWinery("WINERY 3"), (std::vector<int>{2, 4}));
  TBodrel added = Wine(7);
  added.Wine.Names.Winery = "Winery 3";
  const int n = IOBodrelAddRecord(std::string(), added, std::string(), "*");
  EXPECT_EQ(IOBodrelRecordsOfWinery("Winery 3"), (std::vector<int>{2, 4, n}));
  // A sort moves every record.
  TSortFields keys = NoSortFields;
  keys[0] = 8;  // Stock
  IOBodrelSort(" R ", keys);
  ExpectEveryRecordListedByItsWinery();
  // Another bodrel of as many records.
  std::vector<TBodrel> others = Wines(6);
  for (TBodrel& other : others) other.Wine.Names.Winery = "Other";
  OpenInMemory(BodrelsFolder + "Other.bxt", others);
  EXPECT_TRUE(IOBodrelRecordsOfWinery("Winery 3").empty());
  EXPECT_EQ(IOBodrelRecordsOfWinery("other").size(), 6u);
}

}  // namespace
}  // namespace drovel::test
