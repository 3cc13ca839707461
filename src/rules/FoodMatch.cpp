/*
 * Turns a choice of food, style and wine colour into a filter for the grid. The choice travels as
 * condition lines, which the record filter recognises by their first line.
 */
#include "rules/FoodMatch.h"

#include <memory>

#include "bodrel/RecordHelpers.h"
#include "common/Csv.h"
#include "common/Main.h"
#include "mainwindow/DoMain.h"
#include "pages/RecordCommands.h"
#include "rules/Food.h"
#include "rules/RecordFilter.h"

namespace drovel {

int DoFoodTypeMask(const std::string& wineStyle) {
  // Captions must match exactly; an unknown one gives 0, which sets no limit on the type. 31 is
  // the sum of the five bits.
  if (wineStyle == "Other") return 8;
  if (wineStyle == "Sparkling") return 4;
  if (wineStyle == "Rose or Blush") return 16;
  if (wineStyle == "White") return 2;
  if (wineStyle == "Red") return 1;
  if (wineStyle == "All Wines") return 31;
  return 0;
}

TStrList DoFoodStyleCaptions(const std::string& food) {
  TStrList styles;
  StrCsvToList(TFood().MatchFoodStyleCSV(food), styles);
  // The longest list, that of the chicken group, has 14 styles; Pizza has 7 and is padded with
  // empty captions.
  styles.resize(14);
  return styles;
}

void DoFoodApplyFilter(const std::string& food, const std::string& style, const std::string& wineStyle,
                       bool alternates) {
  TWineFilter filter = BlankFilter;
  const int page = MainPageNumber == 2 ? 2 : 1;
  if (page == 2) {
    MainAddWinePageFilter(filter);
  } else {
    MainBodrelPageFilter(filter);
    MainShowPageIndex(MainPageToTab(1));
  }
  MainClearSavedFilter();
  auto lines = std::make_shared<TStrList>(TStrList{"FoodMatch", "And,Food,=," + food, "And,FoodStyle,=," + style});
  if (alternates) lines->push_back("And,ShowAlternates,=,T");
  // These lines replace the page's own conditions.
  filter.Conditions = lines;
  filter.Wine.TypeBits = uint8_t(DoFoodTypeMask(wineStyle));
  // Requires at least one bottle in stock.
  filter.Data.Qty = 1;
  // The varieties of the last food would otherwise stand for this one.
  IOBodrelClearFoodMatchCache();
  MainLastFilter = filter;
  MainLastFilterPage = page;
  MainSetBodrelEditState(0);
  MainRequestDisplayIfFree();
  MainRequestDisplay();
}

}  // namespace drovel
