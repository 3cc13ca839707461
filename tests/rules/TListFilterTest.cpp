// Condition lists: codes, kinds, the conditions a TWineFilter gives, and
// the tests on list records and their bottles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RulesFixture.h"

namespace drovel::test {
namespace {

using ::testing::ElementsAre;

// Builds lists of conditions and checks which records pass them. A TListFilter gets its conditions
// through Add or FromOldFilter, which turn names and tests into upper-case values, codes and
// kinds; IsMatch then joins the results from first to last and leaves the index of the bottle
// found in Bottle. Records come from the storage fixture and are converted by ListRecord, because
// the filter works on a TListRecord. The food tests share the global FoodMatchVarieties, a list
// kept between matches.
class ListFilter : public RulesTest {
 protected:
  // Takes the record by value, so the conversion works on a copy and the caller can go on changing
  // its own.
  static TListRecord ListRecord(TBodrel record) {
    TListRecord list;
    list.FromOldRecord(record);
    return list;
  }
  // The record passes a list made of the one condition.
  static bool Passes(const TBodrel& record, const std::string& name, const std::string& value,
                     const std::string& test) {
    // A new filter for each call, so neither conditions nor a found bottle carry over from the
    // case before.
    TListFilter filter;
    filter.Add(name, value, test, "And");
    TListRecord list = ListRecord(record);
    return filter.IsMatch(list);
  }
};

// Words are matched in any case and a code stands for itself. The empty test and unknown words
// such as LIKE fall back to C, so a misspelt test acts as Contains.
TEST_F(ListFilter, OperatorCodes) {
  for (const auto& [test, code] : std::vector<std::pair<std::string, std::string>>{
           {"Does Not Contain", "D"}, {"is blank", "B"}, {"IS NOT BLANK", "N"}, {"=", "="}, {"<>", "#"},
           {">", ">"}, {"<", "<"}, {">=", "]"}, {"<=", "["}, {"InRange", "~"}, {"#", "#"}, {"]", "]"},
           {"[", "["}, {"~", "~"}, {"d", "D"}, {"Contains", "C"}, {"C", "C"}, {"", "C"}, {"LIKE", "C"}}) {
    EXPECT_EQ(TListFilter::OperatorCode(test), code) << test;
  }
}

// A value of digits makes N out of A, and the code ~ does so even for "ABC". The field then
// overrules the value: "12" on Purchased is a date, "ABC" on Stock a number, and tag or rack
// fields are B whatever the value.
TEST_F(ListFilter, KindsLaterRulesWin) {
  struct Case {
    const char* value;
    const char* code;
    int field;
    const char* kind;
  };
  for (const Case& c : std::vector<Case>{{"ABC", "C", fid::Winery, "A"},
                                         {"12", "C", fid::Winery, "N"},
                                         {"ABC", "~", fid::Winery, "N"},
                                         {"12", "C", fid::Purchased, "D"},
                                         {"ABC", "C", fid::Stock, "N"},
                                         {"12", "C", fid::Tags, "B"},
                                         {"ABC", "C", fid::RackName, "B"},
                                         {"ABC", "C", fid::Tag, "B"}}) {
    EXPECT_EQ(TListFilter::ConditionKind(c.value, c.code, c.field, TListRecord::xIDToRecordFieldIndex(c.field)),
              c.kind)
        << c.value << " " << c.field;
  }
}

TEST_F(ListFilter, AddPreparesTheCondition) {
  // Put in place of the marker in the Tag condition: "1041" followed by the 0 gives 10410.
  PreviousPrintedTag = "1041";
  TListFilter filter;
  filter.Add("Winery", "x", "=", "");
  EXPECT_EQ(filter.Count(), 0) << "no join, nothing added";
  filter.Add("Tag", "[last-tag-PRINTED]0", ">", "And");
  // The value is upper-cased and its backslash doubled, so a\b becomes A\\B, which the C++ literal
  // below writes with four.
  filter.Add("User Field 2 (Cellar)", "a\\b", "Contains", "Or");
  ASSERT_EQ(filter.Count(), 2);
  EXPECT_THAT(filter.Values(), ElementsAre("10410", "A\\\\B"));
  EXPECT_THAT(filter.Codes(), ElementsAre(">", "C"));
  EXPECT_THAT(filter.Kinds(), ElementsAre("B", "A"));
  EXPECT_EQ(filter.FieldID(1), fid::UserField2);
  EXPECT_EQ(filter.RecordFieldIndex(1), 17);
  EXPECT_EQ(filter.CriteriaCSV(0), "Tag,>,10410,And");
  // Two conditions have the indexes 0 and 1; an index past the end gives an empty text.
  EXPECT_EQ(filter.CriteriaCSV(2), "");
  // Inserting at 0 moves the others down one place.
  filter.Insert(0, "Label", "r", "<>", "And");
  EXPECT_THAT(filter.Names(), ElementsAre("Label", "Tag", "User Field 2 (Cellar)"));
}

TEST_F(ListFilter, FromOldFilterTurnsFieldsIntoConditions) {
  TWineFilter f = BlankFilter;
  f.Wine.Names = {"Hill", "", "Shiraz", ""};
  // Stored forms are turned into readable ones: vintage 15 becomes 2015, alcohol 135 in tenths
  // becomes 13.5, and value 20 becomes 20.00.
  f.Wine.Vintage = 15;
  f.Wine.TypeBits = TypeRed;
  f.Wine.Alcohol = 135;
  f.Wine.Value = 20;
  f.Data.Qty = 2;
  f.Data.Barcode = "930";
  f.Data.UserFields[7] = "Top";
  // One of these four lines survives: the second is empty, the third has no name and the last has
  // no join. The survivor comes after the conditions made from fields.
  f.Conditions = std::make_shared<TStrList>(TStrList{"Stock,>,1,And", "", ",x,y,And", "Label,Contains,res"});
  TListFilter list;
  list.FromOldFilter(f);
  EXPECT_THAT(list.Names(), ElementsAre("Winery", "Variety", "2005Vintage", "Barcode", "2005User Field 8", "Stock",
                                        "2005%Alcohol", "Value", "Wine Type", "Stock"));
  EXPECT_THAT(list.Values(), ElementsAre("HILL", "SHIRAZ", "2015", "930", "TOP", "2", "13.5", "20.00", "R", "1"));
  // Text fields are searched with Contains, stock and alcohol are lower limits, and the value is a
  // range.
  EXPECT_THAT(list.Codes(), ElementsAre("C", "C", "C", "C", "C", "]", "]", "~", "C", ">"));
}

TEST_F(ListFilter, TestsByKindAndCode) {
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 6, 20);
  wine.Data.Purchased = "05 Jan 2009";
  struct Case {
    const char* name;
    const char* value;
    const char* test;
    bool passes;
  };
  // The range lies around the condition's value, not the wine's: with ValueRange 0.2, 24.00 spans
  // 19.2 to 28.8 and 17.00 spans 13.6 to 20.4, and both hold 20.
  for (const Case& c : std::vector<Case>{
           {"Winery", "IL", "Contains", true},
           {"Winery", "", "Contains", false},  // an empty value is in no text here
           {"Winery", "Q", "Does Not Contain", true},
           {"Label", "", "Is Blank", false},
           {"Label", "", "Is Not Blank", true},
           {"Winery", "HILL", "=", true},
           {"Winery", "HILL", "<>", false},
           {"Winery", "HA", ">", true},
           {"Winery", "HILL", "<=", true},
           {"Purchased", "31 Dec 2008", ">=", true},  // a date, though "05" sorts before "31"
           {"Purchased", "31 Dec 2008", "<", false},
           {"Purchased", "31 Dec 2008", "InRange", true},
           {"Stock", "6", "=", true},
           {"Stock", "6", "Contains", true},  // numbers equal
           {"Stock", "06", "Does Not Contain", false},
           {"Stock", "5", ">", true},
           {"Stock", "7", ">=", false},
           {"2005Price", "24.00", "InRange", true},
           {"2005Price", "17.00", "InRange", true},
           {"2005Price", "16.50", "InRange", false},  // 20 lies outside 13.2..19.8
       }) {
    EXPECT_EQ(Passes(wine, c.name, c.value, c.test), c.passes) << c.name << " " << c.test << " " << c.value;
  }
}

// The limits belong to the range: 20.00 less and plus 20 percent gives 16 to 24, and both ends
// pass.
TEST_F(ListFilter, PriceInRange) {
  for (const auto& [price, passes] :
       std::vector<std::pair<float, bool>>{{15.9f, false}, {16, true}, {20, true}, {24, true}, {24.1f, false}}) {
    TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 1, 0);
    wine.Data.Price = price;
    EXPECT_EQ(Passes(wine, "Price", "20.00", "InRange"), passes) << price;
  }
}

TEST_F(ListFilter, CountryComparesCodes) {
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 1, 20);
  wine.Data.CountryCode = "NZL";
  EXPECT_TRUE(Passes(wine, "Country", "NZL", "="));
  EXPECT_FALSE(Passes(wine, "Country", "AUS", "="));
}

TEST_F(ListFilter, RackNameOfAnyBottleFromTheListsBottle) {
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 3, 20);
  // One name per bottle, in bottle order. Only "Big Rack" holds a b, so the match is index 2,
  // counted from 0.
  wine.Data.RackNames = "Main,Main,Big Rack";
  TListFilter filter;
  filter.Add("Rack Name", "b", "C", "And");
  TListRecord list = ListRecord(wine);
  EXPECT_TRUE(filter.IsMatch(list));
  EXPECT_EQ(filter.Bottle(), 2);
  wine.Data.RackNames = "Main,Main,Main";
  list = ListRecord(wine);
  EXPECT_FALSE(filter.IsMatch(list));
}

// The first bottle meets the Tag condition but stands in column A, so the search has to go on
// until a single bottle meets both bottle conditions. The price holds for the wine as a whole.
TEST_F(ListFilter, BottleMustPassEveryCondition) {
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 3, 20);  // T1 A, T2 B, T3 C
  TListFilter filter;
  filter.Add("Tag", "T", "C", "And");
  filter.Add("Rack Column", "C", "=", "And");
  filter.Add("Price", "20.00", "InRange", "And");
  TListRecord list = ListRecord(wine);
  EXPECT_TRUE(filter.IsMatch(list));
  EXPECT_EQ(filter.Bottle(), 2) << "the first bottle in column C";
}

TEST_F(ListFilter, EachRecordSearchesItsBottlesFromTheFirst) {
  TListFilter filter;
  filter.Add("Tag", "T1", "=", "And");
  TListRecord third = ListRecord(Wine("Hill", "Reserve", "Shiraz", 3, 20));
  // Moves T1 to the last bottle, so this match ends at index 2. If the next record were searched
  // from there, its T1 at index 0 would be missed.
  third.SetTags("X,Y,T1");
  TListRecord first = ListRecord(Wine("Ridge", "Estate", "Merlot", 3, 20));
  EXPECT_TRUE(filter.IsMatch(third));
  EXPECT_EQ(filter.Bottle(), 2);
  EXPECT_TRUE(filter.IsMatch(first)) << "the bottle found in the record before does not count here";
  EXPECT_EQ(filter.Bottle(), 0);
}

// The result starts as true, so a failing first condition joined by Or still passes, while And
// makes it false. In the last case true And false gives false, and Or with the matching label
// gives true.
TEST_F(ListFilter, OrJoinOnTheFirstCondition) {
  TListFilter filter;
  filter.Add("Winery", "NOPE", "=", "Or");
  TListRecord list = ListRecord(Wine("Hill", "Reserve", "Shiraz", 3, 20));
  EXPECT_TRUE(filter.IsMatch(list)) << "true or false";
  filter.Add("Label", "NOPE", "=", "And");
  EXPECT_FALSE(filter.IsMatch(list));
  filter.Clear();
  filter.Add("Winery", "NOPE", "=", "And");
  filter.Add("Label", "RESERVE", "=", "Maybe");
  EXPECT_TRUE(filter.IsMatch(list)) << "any other join counts as Or";
}

TEST_F(ListFilter, FoodLinesAreOneConditionEach) {
  TWineFilter f = LinesFilter({"FoodMatch", "And,Food,=,Beef", "And,ShowAlternates,=,T"});
  f.Wine.Names.Winery = "Hill";
  TListFilter filter;
  filter.FromOldFilter(f);
  // Each food line is kept whole as the name of a condition, commas included.
  EXPECT_THAT(filter.Names(), ElementsAre("Winery", "FoodMatch", "And,Food,=,Beef", "And,ShowAlternates,=,T"));

  TListRecord hill = ListRecord(Wine("Hill", "Reserve", "Shiraz Grenache", 3, 20));
  // A pure Shiraz, which the food lines alone would let through, so its failure below comes from
  // the winery.
  TListRecord ridge = ListRecord(Wine("Ridge", "Estate", "Shiraz", 3, 20));
  // IsFoodMatch builds the list again from the food tables, which suggest
  // Shiraz with beef; alternatives let the blend through.
  EXPECT_TRUE(filter.IsMatch(hill));
  // Set by hand, so that the fast test runs against a known list of one variety.
  FoodMatchVarieties = TStrList{"SHIRAZ"};
  EXPECT_TRUE(filter.IsFastFoodMatch(hill, {"FoodMatch", "And,Food,=,Beef", "And,ShowAlternates,=,T"}));
  EXPECT_FALSE(filter.IsFastFoodMatch(hill, {"FoodMatch", "And,Food,=,Beef"})) << "a blend needs alternatives";
  FoodMatchVarieties = TStrList{"SHIRAZ"};
  EXPECT_FALSE(filter.IsMatch(ridge)) << "the earlier condition failed: no food test";
  EXPECT_TRUE(FoodMatchVarieties.has_value()) << "the list was not rebuilt";
}

// With nothing to test, the starting value true stands, and a blank filter adds no condition.
TEST_F(ListFilter, EmptyListMatchesEverything) {
  TListFilter filter;
  TListRecord list;
  EXPECT_TRUE(filter.IsMatch(list));
  filter.FromOldFilter(BlankFilter);
  EXPECT_EQ(filter.Count(), 0);
}

}  // namespace
}  // namespace drovel::test
