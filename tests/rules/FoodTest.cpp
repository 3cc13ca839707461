// The food tables: styles of a food, the varieties suggested for a food
// and style, the foods of a variety, the note lines, and the food-match
// filters that read them.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "common/Csv.h"
#include "common/RulesSlots.h"
#include "rules/Food.h"
#include "rules/RecordFilter.h"

namespace drovel::test {
namespace {

// Checks the food tables row by row, mostly through TFood: a food gives its styles, a food and
// style give varieties, and a variety gives a code, foods and printable note lines. Lists travel
// as separated text, so Count splits one to learn its length, which also gives the index of the
// last item. The final test reaches the same tables by two other ways, a food-match filter run
// against a wine and the function slots in RulesSlots.
int Count(const std::string& csv) {
  TStrList items;
  StrCsvToList(csv, items);
  return int(items.size());
}

TEST(Food, StylesOfAFood) {
  struct TCase {
    std::string food;
    int styles;
    std::string first, last;
  };
  // Food names match without regard to case, as "veal" shows. An unknown or empty food still gets
  // a full list of 12 styles rather than an empty one.
  const std::vector<TCase> cases = {
      {"Beef", 12, "Any", "Wine Sauce"},    {"veal", 12, "Any", "Wine Sauce"},
      {"Chicken", 14, "Any", "Wine Sauce"}, {"Pork", 14, "Any", "Wine Sauce"},
      {"Pizza", 7, "Any", "Tomato"},        {"Seafood", 10, "Any", "Pepper"},
      {"Vegetarian", 11, "Any", "Tomato or Oragano"},
      {"Haggis", 12, "Any", "Wine Sauce"},  // a food not in the list: group 0
      {"", 12, "Any", "Wine Sauce"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.food);
    const std::string styles = TFood().MatchFoodStyleCSV(c.food);
    EXPECT_EQ(Count(styles), c.styles);
    EXPECT_EQ(StrCsvGetItem(0, styles), c.first);
    EXPECT_EQ(StrCsvGetItem(c.styles - 1, styles), c.last);
    // The list must have no space on either side of a comma, or the space would become part of a
    // style name for a reader that splits on commas alone.
    EXPECT_EQ(styles.find(" ,"), std::string::npos);
    EXPECT_EQ(styles.find(", "), std::string::npos);
  }
  // The flag chooses between the table's own order and alphabetical order; both lists hold the
  // same eleven foods.
  EXPECT_EQ(TFood().MatchFoodCSV(false), "Beef,Lamb,Veal,Pasta,Vegetarian,Fish,Seafood,Chicken,Turkey,Pork,Pizza");
  EXPECT_EQ(TFood().MatchFoodCSV(true), "Beef,Chicken,Fish,Lamb,Pasta,Pizza,Pork,Seafood,Turkey,Veal,Vegetarian");
}

TEST(Food, VarietiesOfAFoodAndStyle) {
  struct TCase {
    std::string food, style;
    bool alternate;
    std::string varieties;
  };
  // A named style gives its varieties parted by semicolons. "Any" joins the rows of the whole
  // group with commas instead, starts with a comma and keeps repeats: for Pizza, Chardonnay comes
  // three times, and the lone Merlot at the end matches the Tomato row.
  const std::vector<TCase> cases = {
      {"Beef", "Horseradish", false, "Cabernet Sauvignon"},
      {"Beef", "Bar-B-Que", false, "White Zinfandel;Rose;Merlot;Cabernet Sauvignon;Aglianico"},
      {"Lamb", "bar-b-que", true, "Shiraz;Syrah;Hermitage;Merlot;Zinfandel"},
      {"Chicken", "Herbs", true,
       "Pinot Noir;Merlot;White Zinfandel;Rose;Grenache;Sparkling;Sparkling White;Champagne;Brut;Blanc de Blanc;Blanc de Noir"},
      {"Fish", "Lemon", true, "Pinot Gris;Pinot Grigio;Pinot Blanc;Chardonnay"},
      {"Seafood", "Pepper", true, "Chardonnay;Pinot Noir"},
      {"Fish", "Grilled Dark Fish", true, "Pinot Noir;Merlot;White Zinfandel;Rose"},
      {"Pasta", "Hot and Spicy", false, "White Zinfandel;Rose;Aglianico"},
      {"Pizza", "Tomato", false, "Merlot"},
      {"Pizza", "Any", false, ",White Zinfandel,Rose,Merlot,Cabernet Sauvignon,Aglianico,Chardonnay,Chardonnay,"
                              "White Zinfandel,Rose,Aglianico,Chardonnay,Merlot"},
      // A style the group lacks reads as "Any".
      {"Pizza", "Mustard", false, ",White Zinfandel,Rose,Merlot,Cabernet Sauvignon,Aglianico,Chardonnay,Chardonnay,"
                                  "White Zinfandel,Rose,Aglianico,Chardonnay,Merlot"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.food + " " + c.style);
    const TFood food;
    EXPECT_EQ(c.alternate ? food.MatchAlternateVarietalCSV(c.food, c.style) : food.MatchBestVarietalCSV(c.food, c.style),
              c.varieties);
  }
  const std::string beefAny = TFood().MatchBestVarietalCSV("Beef", "Any");
  // 17 is the length of the expected start: 15 characters of the name and a comma on each side.
  EXPECT_EQ(beefAny.substr(0, 17), ",White Zinfandel,");
  EXPECT_EQ(beefAny.find(';'), std::string::npos);
  // Variety codes start with a dash, such as -Mt, so a dash here would mean a code that was not
  // turned into its name.
  EXPECT_EQ(beefAny.find('-'), std::string::npos);
}

TEST(Food, CodesAndFoodsOfVarieties) {
  struct TCase {
    std::string variety, code, foods;
  };
  // A variety without a code, such as Tempranillo, comes back as its own name, and it gives no
  // foods. Zinfandel and White Zinfandel have different codes and foods, so a match on part of a
  // name would fail here. The escape \xfc is a single byte because the "r" after it is no hex
  // digit.
  const std::vector<TCase> cases = {
      {"Merlot", "-Mt", "Beef,Chicken,Lamb,Pasta,Pizza,Pork,Turkey,Veal,Vegetarian"},
      {"cabernet sauvignon", "-CS", "Beef,Lamb,Veal"},
      {"White Zinfandel", "-WZ", "Chicken,Fish,Pizza,Pork,Seafood,Turkey"},
      {"Zinfandel", "-ZL", "Beef,Lamb,Pasta,Veal,Vegetarian"},
      {"Chardonnay", "-Cy", "Chicken,Fish,Pasta,Pizza,Pork,Seafood,Turkey,Vegetarian"},
      {"Gew\xfcrztraminer", "Gew\xfcrztraminer", "Chicken,Pork,Turkey"},
      {"Nebbiolo", "-SzNo", "Beef,Lamb,Veal"},
      {"Tempranillo", "Tempranillo", ""},
      {"", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.variety);
    const TFood food;
    if (c.variety.find('\xfc') == std::string::npos) EXPECT_EQ(food.MatchVarietalAbbr(c.variety), c.code);
    // This is not the reverse of the lookup by food: Beef with Bar-B-Que suggests White Zinfandel,
    // yet White Zinfandel does not give Beef.
    EXPECT_EQ(food.VarietalToFoodGroupCSV(c.variety), c.foods);
  }
  // Several varieties give the foods of each once.
  EXPECT_EQ(TFood().VarietalToFoodGroupCSV("Cabernet Sauvignon, Zinfandel"), "Beef,Lamb,Pasta,Veal,Vegetarian");
  // A semicolon parts varieties as well as a comma does, and the joined foods come out in
  // alphabetical order.
  EXPECT_EQ(TFood().VarietalToFoodGroupCSV("Nebbiolo;Riesling"), "Beef,Chicken,Lamb,Pasta,Pizza,Pork,Turkey,Veal,Vegetarian");
  // Unlike the lookup above, this one takes a single variety; a list of two gives an empty result.
  EXPECT_EQ(TFood().MatchBestFoodCSV("Merlot,Nebbiolo", false), "");
  EXPECT_EQ(TFood().MatchBestFoodCSV("Nebbiolo", false), "Beef,Lamb,Veal");
}

TEST(Food, NoteLinesAndHeadings) {
  TStrList best, alternate;
  TFood().NotesList(best, "Cabernet Sauvignon", false);
  TFood().NotesList(alternate, "Cabernet Sauvignon", true);
  // A note line is the style, then its foods with commas between them and "or" before the last.
  // Only two of the best lines are fixed here, while the list of alternatives is compared whole.
  EXPECT_NE(std::find(best.begin(), best.end(), "Bar-B-Que Beef,Lamb,Pizza or Veal"), best.end());
  EXPECT_NE(std::find(best.begin(), best.end(), "Horseradish Beef,Lamb or Veal"), best.end());
  EXPECT_TRUE(std::is_sorted(best.begin(), best.end()));
  EXPECT_EQ(alternate, (TStrList{"Mushroom Beef,Lamb or Veal", "Pepper Beef,Lamb or Veal"}));

  struct TCase {
    std::string varieties;
    int typeBits;
    std::string notes;
  };
  // The type bits matter for a variety without notes of its own: Tempranillo gives nothing with 0
  // or 3, but the rose notes with 16.
  const std::vector<TCase> cases = {
      // Alternatives alone follow the heading directly; "Herbs" reads "Herb".
      {"Riesling", 0,
       "Suggested Food:\r\nHot and Spicy Chicken,Pizza,Pork or Turkey\r\n"
       "Pepper Chicken,Pork or Turkey\r\nStir Fry or Ginger Pasta or Vegetarian\r\n\r\n"},
      {"Abouriou", 0, "Suggested Food:\r\nHerb Beef,Lamb or Veal\r\n\r\n"},
      {"Tempranillo", 16, ""},  // compared with the rose notes below
      {"Tempranillo", 0, ""},
      {"Tempranillo", 3, ""},
      {"", 0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.varieties + " " + std::to_string(c.typeBits));
    if (c.typeBits == 16) {
      // The rose notes, sorted, under the heading without a colon.
      const std::string notes = TFood().NotesWithHeading(c.varieties, c.typeBits);
      // A search by rfind from position 0 can match only at the very start, so this tests how the
      // text begins.
      EXPECT_EQ(notes.rfind("Suggested Food \r\n", 0), 0u);
      EXPECT_EQ(notes, "Suggested Food \r\n" + TFood().NotesText("Rose", false) + "\r\n");
      continue;
    }
    EXPECT_EQ(TFood().NotesWithHeading(c.varieties, c.typeBits), c.notes);
  }
  const std::string both = TFood().NotesWithHeading("Cabernet Sauvignon", 1);
  EXPECT_EQ(both.rfind("Suggested Food:\r\nBar-B-Que", 0), 0u);
  // With both kinds of notes, a blank line ends the best ones before the second heading.
  EXPECT_NE(both.find("\r\n\r\nAlternative Food:\r\nMushroom Beef,Lamb or Veal\r\n"), std::string::npos);
}

class FoodFilterTest : public RulesTest {};

// The food-match filter reads the tables: a style's varieties, with the
// alternatives when asked, against each wine's variety.
TEST_F(FoodFilterTest, FoodMatchFiltersPassTheSuggestedVarieties) {
  struct TCase {
    std::string food, style;
    bool alternates;
    std::string variety;
    bool passes;
  };
  // The two Shiraz rows differ only in the alternates flag, so they show that the flag alone lets
  // the wine through.
  const std::vector<TCase> cases = {
      {"Beef", "Bar-B-Que", false, "Merlot", true},
      {"Beef", "Bar-B-Que", false, "Shiraz", false},
      {"Beef", "Bar-B-Que", true, "Shiraz", true},
      {"Beef", "Horseradish", false, "Cabernet Sauvignon", true},
      {"Beef", "Any", false, "Zinfandel", true},
      {"Fish", "Lemon", false, "Merlot", false},
      {"Fish", "Lemon", true, "Chardonnay", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.food + " " + c.style + " " + c.variety);
    // Each row asks for another food, style or flag, so matches kept from the row before must not
    // answer for this one.
    IOBodrelClearFoodMatchCache();
    // The filter is built from text lines: its name, then one condition a line as joining word,
    // field, operator and value.
    TStrList lines = {"FoodMatch", "And,Food,=," + c.food, "And,FoodStyle,=," + c.style};
    if (c.alternates) lines.push_back("And,ShowAlternates,=,T");
    TWineFilter filter = LinesFilter(lines);
    filter.Wine.TypeBits = 31;
    // The wine's other fields are the same in every row, so the variety is all that differs
    // between wines.
    const TBodrel wine = Wine("Alpha", "Reserve", c.variety, 2, 20);
    EXPECT_EQ(IOBodrelRecordMatchesFilter(std::string(), wine, filter, false, true, true), c.passes);
  }
  // The slots must give the same answers as the direct TFood calls for Nebbiolo and Abouriou in
  // the tests above.
  EXPECT_EQ(RulesSlots.FoodVarietalToFoodGroupCSV("Nebbiolo"), "Beef,Lamb,Veal");
  EXPECT_EQ(RulesSlots.FoodNotesWithHeading("Abouriou", 0), "Suggested Food:\r\nHerb Beef,Lamb or Veal\r\n\r\n");
}

}  // namespace
}  // namespace drovel::test
