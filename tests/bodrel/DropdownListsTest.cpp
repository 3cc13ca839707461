// The value lists the field boxes offer: what each record adds, the order,
// and what an open and a later add leave in them.
#include <gtest/gtest.h>

#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/DropdownLists.h"
#include "BodrelFixture.h"
#include "common/FieldNames.h"

namespace drovel::test {
namespace {

class DropdownListsTest : public BodrelTest {
 protected:
  static const TStrList& List(int n) { return DropdownLists[size_t(n)]; }
};

TEST_F(DropdownListsTest, ValuesAreSortedWithoutRegardToCaseAndKeptOnce) {
  TStrList list = {std::string()};
  for (const char* value : {"beta", "Alpha", "BETA", "gamma", "alpha", "", "Dune~Hill"}) MainListAddUnique(list, value);
  EXPECT_EQ(list, (TStrList{"", "Alpha", "beta", "Dune~Hill", "gamma"}));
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
  r.Data.RackNames = "Main,Cellar,Main";
  r.Data.UserFields[2] = "Box 4";
  IOBodrelAddToDropdowns(std::string(), r);
  EXPECT_EQ(List(DropdownBarcodes), TStrList{"9312345678"});
  EXPECT_EQ(List(DropdownCountries), (TStrList{"", "AUS"}));
  EXPECT_EQ(List(DropdownVarieties), (TStrList{"", "Grenache", "Shiraz"}));
  EXPECT_EQ(List(DropdownRackNames), (TStrList{"", "Cellar", "Main"}));
  EXPECT_EQ(List(DropdownListOfField(fid::UserField3)), (TStrList{"", "Box 4"}));
  EXPECT_EQ(DropdownListOfField(fid::SKU), -1);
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

}  // namespace
}  // namespace drovel::test
