// The 100,000-wine benchmark guide searched for the wines that suit a food
// and style (Beef, Bar-B-Que, with the alternatives) of one colour,
// against the same search by colour alone.
#include <QCoreApplication>

#include <memory>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "common/Countries.h"
#include "common/SettingsReference.h"
#include "guide/RefInit.h"
#include "rules/RecordFilter.h"
#include "rules/RecordSearch.h"

namespace drovel {
namespace {

int Search(bool food) {
  TWineFilter filter = BlankFilter;
  filter.Wine.TypeBits = TypeRed;
  if (food) {
    filter.Conditions = std::make_shared<TStrList>(
        TStrList{"FoodMatch", "And,Food,=,Beef", "And,FoodStyle,=,Bar-B-Que", "And,ShowAlternates,=,T"});
  }
  IOBodrelClearFoodMatchCache();
  TBodrel result;
  int matches = 0;
  IOBodrelFindNext("", result, [&](TBodrel&) { ++matches; }, filter, 0, SearchWholeFile, 1, SearchSourceGuide);
  return matches;
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  RefFolder = DROVEL_BENCH_GUIDE;
  IniLoadCountryTable();
  RefCreateContainers();
  RefInitData("USA");
  auto food = [] {
    if (Search(true) == 0) bench::Fail("no guide wine suits the food");
  };
  auto colour = [] {
    if (Search(false) == 0) bench::Fail("the guide has no red wine");
  };
  bench::Pairs("Guide filtered by food, style and colour", "100,000 guide wines", {food}, {colour},
               bench::RatioAtMost(3));
  return 0;
}
