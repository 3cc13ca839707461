// Finding wines in the 100,000-wine benchmark guide: the guide wine of a
// typed winery and label that differ from the guide's by case and a
// company word, and a search of two words, each as a ratio to one plain
// pass comparing every guide winery name with the typed one ignoring case.
// The search also reports the longest time the window went unserved.
#include <QCoreApplication>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "common/Countries.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "common/SettingsReference.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/GuideInstall.h"
#include "guide/RefClean.h"
#include "guide/RefFind.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRecords.h"
#include "guide/Search.h"
#include "rules/DoRule.h"

namespace drovel {
namespace {

// A guide wine whose winery ends in a company word, as a user would type
// it: the winery in lower case without that word, the label in capitals.
struct TTyped {
  TBodrel Record;
  int Index = 0;
};

const TTyped& Typed() {
  static const TTyped typed = [] {
    RefFolder = DROVEL_BENCH_GUIDE;
    IniLoadCountryTable();
    RefCreateContainers();
    RefInitData("USA");
    TTyped t;
    for (int i = RefRecords / 2; i <= RefRecords && t.Index == 0; ++i) {
      const TBodrel wine = [&] {
        TBodrel r;
        RefRecordToBodrel(i, 0, r);
        return r;
      }();
      const std::string& winery = wine.Wine.Names.Winery;
      const size_t blank = winery.rfind(' ');
      const std::string& label = wine.Wine.Names.Label;
      if (blank == std::string::npos || wine.Wine.ConsensusNumber == 0 || label.size() < 5 ||
          label.find_first_of("0123456789&") != std::string::npos) {
        continue;
      }
      const std::string word = winery.substr(blank + 1);
      if (word != "Estate" && word != "Winery" && word != "Vineyards") continue;
      t.Record = BlankBodrel;
      t.Record.Wine.Names = {StrLowerCase(winery.substr(0, blank)), StrUpperCase(wine.Wine.Names.Label),
                             wine.Wine.Names.Variety, ""};
      t.Record.Data.CountryCode = "USA";
      t.Index = i;
    }
    std::printf("typed \"%s\" / \"%s\" for guide wine %d\n", t.Record.Wine.Names.Winery.c_str(),
                t.Record.Wine.Names.Label.c_str(), t.Index);
    return t;
  }();
  return typed;
}

void PlainWineryPass() {
  const std::string typed = Typed().Record.Wine.Names.Winery;
  int same = 0;
  for (const std::string& name : RefWineryData.sWineryName()) same += StrSameText(name, typed);
  bench::DoNotOptimize(same);
}

void ConsensusOfTypedWine() {
  const TTyped& typed = Typed();
  RefCleanCacheClear();
  TBodrel record = typed.Record;
  if (RefConsensusIndexOfKVLIDorBarcode(record) != typed.Index) bench::Fail("the typed wine was not found");
}

// A word of the winery and one of the label: few wines hold both, so the
// whole guide is read.
void SearchTwoWords() {
  const TWineStrings& n = Typed().Record.Wine.Names;
  const std::string query =
      StrLowerCase(n.Winery.substr(0, n.Winery.find(' ')) + " " + n.Label.substr(0, n.Label.find(' ')));
  std::string barcode;
  int hits = 0;
  bench::DoNotOptimize(SearchGuideIndexes(query, "", barcode, hits));
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  Typed();
  const std::string size = "100,000 guide wines";
  bench::Pairs("Guide wine of a typed winery and label", size, {ConsensusOfTypedWine}, {PlainWineryPass},
               bench::RatioAtMost(10) && bench::MillisAtMost(50));
  bench::Pairs("Guide search of two words", size, {SearchTwoWords}, {PlainWineryPass}, bench::NoGoal());
  bench::Hold("Guide search of two words: longest the window waits", size, {SearchTwoWords},
              bench::MillisAtMost(100));
  return 0;
}
