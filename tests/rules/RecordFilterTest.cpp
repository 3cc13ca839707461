// The record evaluator: the filter's own fields, condition lines in their
// text, date, number and per-bottle modes, the one-test routine, the
// per-bottle test of the search and food matching.
#include <gtest/gtest.h>

#include <QLocale>

#include "RulesFixture.h"
#include "common/Dates.h"
#include "common/Usefull.h"

namespace drovel::test {
namespace {

// Checks which wine records a filter lets through, by building one record and one filter in memory
// and asking the evaluator for a yes or no. Most tests go through Passes or LinePasses; those that
// need bottle selection, a food list rebuild or the skipping of fixed conditions call the
// evaluator directly. Fixed conditions are judged together with the condition lines, and a line on
// a bottle field may move the selected bottle. User field captions and the food variety list are
// shared global state, so a test sets them before it evaluates. FoodMatch reuses the same helpers
// for filters whose first line is FoodMatch.
class RecordFilter : public RulesTest {
 protected:
  // The three flags, in order, let the search go on through the bottles, force the food list to be
  // built again, and skip the fixed conditions. With all three false this is the plain evaluation.
  static bool Passes(const TBodrel& record, const TWineFilter& filter) {
    return IOBodrelRecordMatchesFilter("", record, filter, false, false, false);
  }
  // Leaves the fixed conditions blank, so the answer comes from this one line alone.
  static bool LinePasses(const TBodrel& record, const std::string& line) {
    return Passes(record, LinesFilter({line}));
  }
};

TEST_F(RecordFilter, BlankFilterPassesEveryRecord) {
  EXPECT_TRUE(Passes(Wine("Hill", "Reserve", "Shiraz", 3, 20), BlankFilter));
  // The evaluator itself accepts a record without names; it is the record search that drops such
  // records.
  EXPECT_TRUE(Passes(BlankBodrel, BlankFilter));
}

TEST_F(RecordFilter, FixedConditions) {
  // Jones stands only in the winery and Smith only in the label, so each winery case shows which
  // of the two fields was read. The six bottles give the stock cases an exact edge at 6 and 7.
  const TBodrel wine = Wine("Jones", "Smith Reserve", "Shiraz", 6, 100);
  struct Case {
    const char* what;
    // Changes a fresh blank filter, so a case holds just the conditions it sets.
    std::function<void(TWineFilter&)> set;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"winery found in the label when the filter has no label", [](TWineFilter& f) { f.Wine.Names.Winery = "smith"; }, true},
      {"but not when the winery is sought alone",
       [](TWineFilter& f) {
         // The record's winery is Jones; the match comes from the label Smith Reserve, and it is
         // found in lower case.
         f.Wine.Names.Winery = "smith";
         f.Data.FilterFlags = FilterWineryAlone;
       },
       false},
      {"a winery sought alone in the winery",
       [](TWineFilter& f) {
         f.Wine.Names.Winery = "JON";
         f.Data.FilterFlags = FilterWineryAlone;
       },
       true},
      {"but not when the filter names a label",
       [](TWineFilter& f) {
         // Both texts occur in the label, yet once the filter has a label of its own the winery is
         // compared with Jones alone and fails.
         f.Wine.Names.Winery = "Smith";
         f.Wine.Names.Label = "Reserve";
       },
       false},
      {"variety contained, any case", [](TWineFilter& f) { f.Wine.Names.Variety = "SHIR"; }, true},
      {"region", [](TWineFilter& f) { f.Wine.Names.Region = "Eden"; }, false},
      {"type shares no bit", [](TWineFilter& f) { f.Wine.TypeBits = TypeWhite; }, false},
      {"type of all bits", [](TWineFilter& f) { f.Wine.TypeBits = TypeAny; }, true},
      {"type shares a bit", [](TWineFilter& f) { f.Wine.TypeBits = TypeRed | TypeWhite; }, true},
      {"vintage equal", [](TWineFilter& f) { f.Wine.Vintage = 15; }, true},
      {"vintage differs", [](TWineFilter& f) { f.Wine.Vintage = 14; }, false},
      {"a vintage makes the peak count for nothing",
       [](TWineFilter& f) {
         // The peak of 30 fails when it stands alone, as the next case shows, so this pass proves
         // that it is not consulted beside a vintage.
         f.Wine.Vintage = 15;
         f.Wine.Best = 30;
       },
       true},
      {"peak alone", [](TWineFilter& f) { f.Wine.Best = 30; }, false},
      {"stock at least", [](TWineFilter& f) { f.Data.Qty = 6; }, true},
      {"stock more than held", [](TWineFilter& f) { f.Data.Qty = 7; }, false},
      {"stock at most (negative)", [](TWineFilter& f) { f.Data.Qty = -5; }, false},
      {"value within the range", [](TWineFilter& f) { f.Wine.Value = 120; }, true},
      {"value outside the range", [](TWineFilter& f) { f.Wine.Value = 80; }, false},
      {"user field", [](TWineFilter& f) { f.Data.UserFields[0] = "cell"; }, true},
      {"barcode", [](TWineFilter& f) { f.Data.Barcode = "999"; }, false},
      {"reference rating above the record's", [](TWineFilter& f) { f.Wine.RefRating = 1; }, false},
      {"rack column list", [](TWineFilter& f) { f.Data.RackCols = "B,C"; }, true},
      {"rack column of the selected bottle",
       [](TWineFilter& f) {
         // Bottles count from 0 and their columns run A, B, C and so on, which puts bottle 4 in
         // column E. Q is in no column, so E alone must give the match.
         f.Data.RackCols = "E,Q";
         f.Data.SelectedBottle = 4;
       },
       true},
      {"rack column nowhere", [](TWineFilter& f) { f.Data.RackCols = "Q"; }, false},
  };
  for (const Case& c : cases) {
    // Copied anew for each case, or conditions of earlier cases would pile up.
    TWineFilter filter = BlankFilter;
    c.set(filter);
    EXPECT_EQ(Passes(wine, filter), c.passes) << c.what;
  }
}

TEST_F(RecordFilter, RecordWithoutTypePassesAnyTypeCondition) {
  // The last argument leaves the record with no type bit at all. It passes a white filter, where a
  // record with a type that shares no bit is refused.
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 1, 20, 0);
  TWineFilter filter = BlankFilter;
  filter.Wine.TypeBits = TypeWhite;
  EXPECT_TRUE(Passes(wine, filter));
}

TEST_F(RecordFilter, AlcoholWithinOnePercent) {
  TWineFilter filter = BlankFilter;
  // Both edges belong to the range: 125 - 10 = 115 and 125 + 10 = 135 pass, while 114 and 136 are
  // one unit too far.
  filter.Wine.Alcohol = 125;
  for (const auto& [alcohol, passes] : std::vector<std::pair<int, bool>>{
           {114, false}, {115, true}, {125, true}, {135, true}, {136, false}}) {
    TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 1, 20);
    wine.Wine.Alcohol = uint8_t(alcohol);
    EXPECT_EQ(Passes(wine, filter), passes) << alcohol;
  }
}

TEST_F(RecordFilter, PriceOfZeroPassesAnyPriceCondition) {
  TWineFilter filter = BlankFilter;
  filter.Data.Price = 100;
  // A price of 0 counts as not known and is not compared. Otherwise it would fail like the 79
  // below, which lies just under the lower edge of 80 for a filter price of 100.
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 1, 0);
  EXPECT_TRUE(Passes(wine, filter));
  wine.Data.Price = 79;
  EXPECT_FALSE(Passes(wine, filter));
  wine.Data.Price = 80;
  EXPECT_TRUE(Passes(wine, filter));
}

TEST_F(RecordFilter, MeritAtLeastWhenBothHaveOne) {
  TWineFilter filter = BlankFilter;
  filter.Wine.Merit = 90;
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 1, 20);
  // Merit is compared only if the record has one; after that 89 fails against 90 and 91 passes.
  EXPECT_TRUE(Passes(wine, filter)) << "a record without merit";
  wine.Wine.Merit = 89;
  EXPECT_FALSE(Passes(wine, filter));
  wine.Wine.Merit = 91;
  EXPECT_TRUE(Passes(wine, filter));
}

TEST_F(RecordFilter, ModifiedBeforeOrAfter) {
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 1, 20);  // modified 1 Jan 2021
  TWineFilter filter = BlankFilter;
  filter.Data.Modified = "1 Jun 2021";
  filter.Data.FilterFlags = FilterModifiedBefore;
  EXPECT_TRUE(Passes(wine, filter));
  filter.Data.FilterFlags = FilterModifiedAfter;
  EXPECT_FALSE(Passes(wine, filter));
  // The After flag alone has just refused this record, so with both flags set one fitting
  // direction is enough. Joining the two with "and" would refuse it.
  filter.Data.FilterFlags = FilterModifiedBefore | FilterModifiedAfter;
  EXPECT_TRUE(Passes(wine, filter));
  wine.Data.Modified.clear();  // counts as today, 15 Mar 2021
  filter.Data.FilterFlags = FilterModifiedAfter;
  // The filter's date must lie before the fixed today for this check to tell: 15 Mar is after 1
  // Mar, whereas it would not be after 1 Jun.
  filter.Data.Modified = "1 Mar 2021";
  EXPECT_TRUE(Passes(wine, filter));
}

TEST_F(RecordFilter, SkipFixedLeavesTheLinesToDecide) {
  const TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 3, 20);
  TWineFilter filter = BlankFilter;
  filter.Wine.Names.Winery = "Other";
  EXPECT_FALSE(Passes(wine, filter));
  // The winery Other no longer counts and there are no lines, so nothing is left to refuse the
  // record.
  EXPECT_TRUE(IOBodrelRecordMatchesFilter("", wine, filter, false, false, true));
  filter.Conditions = std::make_shared<TStrList>(TStrList{"Stock,>,5,And"});
  // The stock of 3 is not above 5, so the lines still decide while the fixed conditions are
  // skipped.
  EXPECT_FALSE(IOBodrelRecordMatchesFilter("", wine, filter, false, false, true));
  (*filter.Conditions)[0] = "Stock,>,2,And";
  // The text was changed inside the same list object, and 3 > 2 must now hold. Parsed lines
  // remembered by the list's address alone would still answer for the old text.
  EXPECT_TRUE(IOBodrelRecordMatchesFilter("", wine, filter, false, false, true));
}

TEST_F(RecordFilter, ConditionLines) {
  // A stock of 12 sits on the edge for both stock lines: >= 12 holds and < 12 does not.
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 12, 20);
  wine.Data.Purchased = "15 Feb 2021";
  // User fields are numbered from 1 in a line and from 0 in the array, so this is User Field 2.
  wine.Data.UserFields[1] = "12.00";
  wine.Data.UserFields[2] = "$12.50";
  struct Case {
    const char* line;
    bool passes;
  };
  // A line reads field, test, value, join. A line that cannot be used leaves the result as it was,
  // which is true at the start, so the unknown field, the unknown test and the short line pass.
  for (const Case& c : std::vector<Case>{
           {"Winery,Contains,hil,And", true},
           {"Winery,Contains,,And", true},  // an empty value is in every text
           {"Winery,Does Not Contain,HILL,And", false},
           {"Label,Is Blank,,And", false},
           {"Label,Is not blank,,And", true},
           {"Variety,=,SHIRAZ,And", true},
           {"Variety,<>,shiraz,And", false},
           {"Winery,Sounds like,X,And", true},  // an unknown test leaves the line true
           {"User Field 2,>,9,And", true},      // 12 > 9 as numbers, though "12.00" sorts before "9"
           {"User Field 2,<,9,And", false},
           {"Stock,>=,12,And", true},
           {"Stock,<,12,And", false},
           {"Purchased,<,1 Mar 2021,And", true},  // dates, not texts
           {"Purchased,>,1 Mar 2021,And", false},
           {"User Field 3,>,20,And", false},  // "$12.50" is a number too
           {"User Field 3,<,20,And", true},
           {"No Such Field,Is Blank,,And", true},
           {"Winery,Contains,X", true},  // fewer than four items: skipped
           {",Contains,X,And", true},    // no field name: skipped
       }) {
    EXPECT_EQ(LinePasses(wine, c.line), c.passes) << c.line;
  }
}

// Lines are read once for a run of records; a user field named by its
// caption is the field of the caption as it stands.
TEST_F(RecordFilter, ALineNamingAUserFieldFollowsItsCaption) {
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 1, 20);
  wine.Data.UserFields[0] = "Cellar";
  wine.Data.UserFields[1] = "Garage";
  UserFieldCaptions[0] = "Shelf";
  // The filter stays the same object to the end of the test, so each change of answer comes from
  // the captions or the record.
  const TWineFilter filter = LinesFilter({"Shelf,=,CELLAR,And"});
  EXPECT_TRUE(Passes(wine, filter));
  // Shelf moves from the first user field to the second, whose text is Garage. A field number kept
  // from the first evaluation would still find Cellar and pass.
  UserFieldCaptions[0] = "Place";
  UserFieldCaptions[1] = "Shelf";
  EXPECT_FALSE(Passes(wine, filter)) << "now the second user field";
  wine.Data.UserFields[1] = "Cellar";
  EXPECT_TRUE(Passes(wine, filter));
}

TEST_F(RecordFilter, EmptyPurchaseDateIsNotADate) {
  // The date test needs a text: an empty date stays a text compared byte-wise.
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 1, 20);
  // The empty text sorts before "1 Mar 2021", so < holds and > does not.
  EXPECT_TRUE(LinePasses(wine, "Purchased,<,1 Mar 2021,And"));
  EXPECT_FALSE(LinePasses(wine, "Purchased,>,1 Mar 2021,And"));
}

TEST_F(RecordFilter, JoinsCombineInOrder) {
  const TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 3, 20);
  // Lines are taken from left to right, each joined to the result so far by its own last item:
  // true And false is false, then false Or true is true.
  EXPECT_TRUE(Passes(wine, LinesFilter({"Winery,=,X,And", "Label,=,RESERVE,Or"})));
  EXPECT_FALSE(Passes(wine, LinesFilter({"Winery,=,HILL,And", "Label,=,X,And"})));
  // The second line is false, so reading Maybe as And would give false. The side by side test
  // further down rules out Or in the same way.
  EXPECT_TRUE(Passes(wine, LinesFilter({"Winery,=,HILL,And", "Label,=,X,Maybe"}))) << "an unknown join is ignored";
  EXPECT_FALSE(Passes(wine, LinesFilter({"Winery,=,X,And", "Label,=,X,Maybe"})));
}

TEST_F(RecordFilter, OrLineCannotMendFailedFixedCondition) {
  // The line itself holds, since the winery is Hill. The variety Merlot has already failed, and
  // the lines can only narrow what the fixed conditions let through.
  TWineFilter filter = LinesFilter({"Winery,=,HILL,Or"});
  filter.Wine.Names.Variety = "Merlot";
  EXPECT_FALSE(Passes(Wine("Hill", "Reserve", "Shiraz", 3, 20), filter));
}

TEST_F(RecordFilter, TagLineSearchesTheBottlesAndSelectsTheOneFound) {
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 4, 20);
  wine.Data.Tags = "7,8,00012,9";
  wine.Data.RackNames = "Main,Main,Cellar,Main";
  // Both lines must hold for the same bottle. Tag 00012 is third in its list, index 2, and the
  // third rack name is Cellar.
  const TWineFilter filter = LinesFilter({"Tag,=,00012,And", "Rack Name,=,CELLAR,And"});
  // This form writes the bottle it found into the caller's record; the plain form used by Passes
  // leaves that record alone, as the copy below shows.
  EXPECT_TRUE(IOBodrelRecordMatchesFilterInPlace("", wine, filter, false, false, false));
  EXPECT_EQ(wine.Data.SelectedBottle, 2);

  TBodrel copy = Wine("Hill", "Reserve", "Shiraz", 4, 20);
  copy.Data.Tags = "7,8,00012,9";
  EXPECT_TRUE(Passes(copy, LinesFilter({"Tag,=,00012,And"})));
  EXPECT_EQ(copy.Data.SelectedBottle, 0) << "the caller's record is not changed";
  EXPECT_FALSE(Passes(copy, LinesFilter({"Tag,=,00012,And", "Rack Name,=,CELLAR,And"})))
      << "the bottle with the tag is not in that rack";
}

TEST_F(RecordFilter, SelectedBottleOnlyUnlessAskedPerBottle) {
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 3, 20);  // tags T1, T2, T3
  TWineFilter filter = LinesFilter({"Tag,=,T3,And"});
  filter.Data.FilterFlags = FilterSelectedBottleOnly;
  // The record stands at bottle 0, tag T1, and the flag keeps the test there, so T3 is not
  // reached. The true argument in the next call lifts that limit.
  EXPECT_FALSE(IOBodrelRecordMatchesFilter("", wine, filter, false, false, false));
  EXPECT_TRUE(IOBodrelRecordMatchesFilter("", wine, filter, true, false, false));
  filter.Data.FilterFlags = 0;
  // The bottle search starts here and goes up: T3 is at index 2 and is found, T2 at index 1 lies
  // behind the start.
  filter.Data.SelectedBottle = 2;
  EXPECT_TRUE(Passes(wine, filter)) << "from the filter's bottle on";
  filter.Conditions = std::make_shared<TStrList>(TStrList{"Tag,=,T2,And"});
  EXPECT_FALSE(Passes(wine, filter)) << "bottles before the filter's are not searched";
}

TEST_F(RecordFilter, TestConditionCodes) {
  struct Case {
    const char* test;
    const char* value;
    const char* text;
    bool passes;
  };
  // The text stands on the left: test ">" with value B and text C asks whether C > B. If both
  // sides are numbers they are compared as numbers, except for "=", which is why 12 equals 0012
  // under C but not under "=". In that mode the word Contains fails, while in text mode an unknown
  // test such as "?" passes.
  for (const Case& c : std::vector<Case>{
           {"C", "12", "0012", true},  // a number: equal as numbers
           {"Contains", "12", "0012", false},  // a word test in number mode fails
           {"#", "12", "0012", false},
           {"]", "5", "7", true},
           {"[", "5", "7", false},
           {"C", "AB", "XABY", true},
           {"contains", "ab", "XABY", true},
           {"C", "", "ANY", true},
           {"D", "Q", "XABY", true},
           {"Does Not Contain", "AB", "XABY", false},
           {"B", "", "", true},
           {"Is blank", "", "X", false},
           {"N", "", "X", true},
           {"Is not blank", "", "", false},
           {"=", "12", "12", true},  // "=" keeps text mode
           {"=", "12", "012", false},
           {"#", "A", "B", true},
           {"<>", "A", "A", false},
           {">", "B", "C", true},
           {"<", "B", "C", false},
           {"]", "B", "B", true},
           {">=", "B", "A", false},
           {"[", "B", "A", true},
           {"<=", "B", "C", false},
           {"?", "B", "C", true},
       }) {
    EXPECT_EQ(IOBodrelTestCondition(c.test, c.value, c.text), c.passes) << c.test << " " << c.value << " " << c.text;
  }
}

TEST_F(RecordFilter, BottleTestOfTheSearch) {
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 3, 20);  // T1 A1, T2 B1, T3 C1
  TWineFilter filter = BlankFilter;
  // The lists of the filter are read at the filter's own bottle: item 1 of "x,T2" is T2. That is
  // compared with the tag at the record's bottle, so bottle 1 passes and bottle 2 with T3 fails.
  filter.Data.Tags = "x,T2";
  filter.Data.SelectedBottle = 1;  // the filter's texts stand at its bottle
  wine.Data.SelectedBottle = 1;
  EXPECT_TRUE(IOBodrelBottleMatchesFilter(wine, filter));
  wine.Data.SelectedBottle = 2;
  EXPECT_FALSE(IOBodrelBottleMatchesFilter(wine, filter));
  // The tag would go on refusing bottles, so it is cleared before the rack column is tried alone.
  filter.Data.Tags.clear();
  filter.Data.RackCols = ",,c";
  filter.Data.SelectedBottle = 2;
  EXPECT_TRUE(IOBodrelBottleMatchesFilter(wine, filter)) << "ignoring case";
  wine.Data.SelectedBottle = 0;
  EXPECT_FALSE(IOBodrelBottleMatchesFilter(wine, filter));

  // The same filter has just refused bottle 0, column A against c. With a stock of 1 there is no
  // bottle to choose, and the test lets it pass.
  wine.Data.Qty = 1;
  EXPECT_TRUE(IOBodrelBottleMatchesFilter(wine, filter)) << "one bottle always passes";

  wine.Data.Qty = 3;
  // Condition lines count here too, even on a field that is the same for all bottles.
  EXPECT_FALSE(IOBodrelBottleMatchesFilter(wine, LinesFilter({"Winery,=,X,And"})));
  EXPECT_TRUE(IOBodrelBottleMatchesFilter(wine, LinesFilter({"Winery,=,HILL,And"})));
}

// Where the record evaluator, the condition list and the single test
// routine part ways, each keeps its own answer.
TEST_F(RecordFilter, ThreeEvaluatorsSideBySide) {
  TBodrel wine = Wine("Hill", "Reserve", "Shiraz", 3, 20);
  wine.Data.UserFields[0] = "120";
  // Runs the same lines through the condition list, with filter and record converted on each call,
  // so a changed wine is seen.
  auto list = [&](const std::vector<std::string>& lines) {
    TListFilter filter;
    filter.FromOldFilter(LinesFilter(lines));
    TListRecord record;
    record.FromOldRecord(wine);
    return filter.IsMatch(record);
  };
  // An empty "Contains".
  EXPECT_TRUE(Passes(wine, LinesFilter({"Winery,Contains,,And"})));
  EXPECT_FALSE(list({"Winery,Contains,,And"}));
  EXPECT_TRUE(IOBodrelTestCondition("Contains", "", "HILL"));
  // An unknown join: ignored, or taken as "Or".
  const std::vector<std::string> joined = {"Winery,=,X,And", "Label,=,RESERVE,Maybe"};
  // The first line is false and the second true. Ignoring the join keeps false, while the list
  // below takes it as Or and gets true.
  EXPECT_FALSE(Passes(wine, LinesFilter(joined)));
  EXPECT_TRUE(list(joined));
  // A number in "Contains": a text test, a number compared, a test that fails.
  EXPECT_TRUE(Passes(wine, LinesFilter({"User Field 1,Contains,12,And"})));
  // As text 120 contains 12, but compared as numbers the two differ, so the list refuses what the
  // record evaluator accepts.
  EXPECT_FALSE(list({"User Field 1,Contains,12,And"}));
  EXPECT_FALSE(IOBodrelTestCondition("Contains", "12", "120"));
  EXPECT_FALSE(IOBodrelTestCondition("C", "12", "120"));
  EXPECT_TRUE(IOBodrelTestCondition("C", "12", "0012"));
}

TEST_F(RecordFilter, QuickReadersAgreeWithTheFullOnes) {
  for (const char* locale : {"en_US", "de_DE"}) {
    // The two locales swap the decimal and the grouping mark, so 1.234 and 1,234.50 read
    // differently under each. The quick reader has to follow the default locale as the full one
    // does.
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    for (const std::string text : {"12", "-3.50", "007", "1.5", "1.234", "1,234.50", "12.", ".5", "$12.50", "", "-",
                                   "1234567890", "12.345", "1e3", "abc", "0", "-0.01"}) {
      EXPECT_EQ(FilterNumberOf(text), StrToFloatLenient(text)) << text << " " << locale;
    }
  }
  // Only agreement is asked for, so texts that are no date, such as 31 Feb or an empty one, belong
  // here: both readers must turn them down in the same way.
  for (const std::string text : {"15 Dec 2014", "1 jan 2015", "05 JAN 2009", "31 Feb 2015", "15 Dez 2014",
                                 "15 Dec 14", "2014-12-15", "", "1 Mar 0000", "29 Feb 2016", "15  Dec 2014"}) {
    EXPECT_EQ(FilterDateOf(text), StrToDateMultiLang(text)) << text;
  }
}

// ---- Food

class FoodMatch : public RecordFilter {
 protected:
  static TWineFilter FoodFilter(bool alternates) {
    // The first line switches to food matching. The lines after it carry the join in front, unlike
    // condition lines, where it comes last.
    std::vector<std::string> lines = {"FoodMatch", "And,Food,=,Beef", "And,FoodStyle,=,Grilled"};
    if (alternates) lines.push_back("And,ShowAlternates,=,T");
    return LinesFilter(lines);
  }
};

TEST_F(FoodMatch, VarietyOnTheListMatches) {
  // Filling the list by hand stops it from being built from the food tables, so the test depends
  // on these two varieties alone.
  FoodMatchVarieties = TStrList{"MERLOT", "SHIRAZ"};
  EXPECT_TRUE(Passes(Wine("Hill", "Reserve", "Shiraz", 1, 20), FoodFilter(false)));
  // The whole variety must be on the list. Shiraz Grenache is not, though Shiraz is; with
  // alternatives shown that part is enough.
  EXPECT_FALSE(Passes(Wine("Hill", "Reserve", "Shiraz Grenache", 1, 20), FoodFilter(false)));
  EXPECT_TRUE(Passes(Wine("Hill", "Reserve", "Shiraz Grenache", 1, 20), FoodFilter(true)))
      << "alternatives let a blend through";
  EXPECT_FALSE(Passes(Wine("", "", "", 1, 20), FoodFilter(true))) << "a record without names never matches";
}

TEST_F(FoodMatch, TypeAndStockQualify) {
  FoodMatchVarieties = TStrList{"SHIRAZ"};
  TWineFilter filter = FoodFilter(false);
  // Stricter than the fixed type condition, where one shared bit is enough: here a red wine fails
  // a filter for red and white.
  filter.Wine.TypeBits = TypeRed | TypeWhite;
  EXPECT_FALSE(Passes(Wine("Hill", "Reserve", "Shiraz", 1, 20), filter)) << "every bit of the filter's type";
  filter.Wine.TypeBits = TypeRed;
  filter.Data.Qty = 2;
  EXPECT_FALSE(Passes(Wine("Hill", "Reserve", "Shiraz", 1, 20), filter));
  EXPECT_TRUE(Passes(Wine("Hill", "Reserve", "Shiraz", 2, 20), filter));
}

TEST_F(FoodMatch, ClearingTheCacheBuildsTheListAgain) {
  // Riesling is planted as a marker. The first call trusts the list as it stands and matches; the
  // second is told to rebuild it, and the marker is gone.
  FoodMatchVarieties = TStrList{"RIESLING"};
  const TBodrel wine = Wine("Hill", "Reserve", "Riesling", 1, 20);
  EXPECT_TRUE(IOBodrelRecordMatchesFilter("", wine, FoodFilter(false), false, false, false));
  // The food tables suggest no Riesling with beef: the rebuilt list lacks it.
  EXPECT_FALSE(IOBodrelRecordMatchesFilter("", wine, FoodFilter(false), false, true, false));
  // The list must be there again after the rebuild, not merely dropped.
  ASSERT_TRUE(FoodMatchVarieties.has_value());
  EXPECT_TRUE(RunLogHolds("Foodmatch: Beef,Grilled - ,ABOURIOU,"));
}

TEST_F(FoodMatch, FoodFieldOfTheUsersCaption) {
  UserFieldCaptions[3] = "Food";
  UserFieldCaptions[4] = "FoodStyle";
  // With an empty list no variety can match, so each pass below comes from the user fields
  // captioned Food and FoodStyle.
  FoodMatchVarieties = TStrList{};
  TBodrel wine = Wine("Hill", "Reserve", "Merlot", 1, 20);
  wine.Data.UserFields[3] = "beef";
  EXPECT_TRUE(Passes(wine, FoodFilter(false))) << "an empty style passes";
  wine.Data.UserFields[4] = "Raw";
  // A style that is filled in must agree, so Raw fails although the food still fits.
  EXPECT_FALSE(Passes(wine, FoodFilter(false)));
  wine.Data.UserFields[4] = "GRILLED";
  EXPECT_TRUE(Passes(wine, FoodFilter(false)));
}

}  // namespace
}  // namespace drovel::test
