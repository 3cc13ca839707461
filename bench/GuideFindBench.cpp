// Finding wines in the 100,000-wine benchmark guide: the guide wine of a
// typed winery and label that differ from the guide's by case and a
// company word, and a search of two words, each as a ratio to one plain
// pass comparing every guide winery name with the typed one ignoring case.
// The search also reports the longest time the window went unserved.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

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
    IniSetDates();
    LogFolder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/";
    RefFolder = DROVEL_BENCH_GUIDE;
    UserCountry = "USA";
    IniLoadCountryTable();
    IniInitFieldNames();
    RulesInstallSlots();
    GuideInstallSlots();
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

void PlainWineryPass(benchmark::State& state) {
  const std::string typed = Typed().Record.Wine.Names.Winery;
  const TStrList& names = RefWineryData.sWineryName();
  for (auto _ : state) {
    int same = 0;
    for (const std::string& name : names) same += StrSameText(name, typed);
    benchmark::DoNotOptimize(same);
  }
  state.counters["wineries"] = double(names.size());
}

void ConsensusOfTypedWine(benchmark::State& state) {
  const TTyped& typed = Typed();
  for (auto _ : state) {
    RefCleanCacheClear();
    TBodrel record = typed.Record;
    const int found = RefConsensusIndexOfKVLIDorBarcode(record);
    if (found != typed.Index) {
      state.SkipWithError("the typed wine was not found");
      break;
    }
  }
}

void SearchTwoWords(benchmark::State& state) {
  const TTyped& typed = Typed();
  // A word of the winery and one of the label: few wines hold both, so
  // the whole guide is read.
  const TWineStrings& n = typed.Record.Wine.Names;
  const std::string query = StrLowerCase(n.Winery.substr(0, n.Winery.find(' ')) + " " + n.Label.substr(0, n.Label.find(' ')));
  // Fires whenever the search lets the window's events run.
  QElapsedTimer sinceServed;
  qint64 longest = 0;
  QTimer served;
  served.setInterval(0);
  QObject::connect(&served, &QTimer::timeout, [&] {
    longest = std::max(longest, sinceServed.restart());
  });
  int hits = 0;
  for (auto _ : state) {
    std::string barcode;
    hits = 0;
    served.start();
    sinceServed.start();
    benchmark::DoNotOptimize(SearchGuideIndexes(query, "", barcode, hits));
    longest = std::max(longest, sinceServed.elapsed());
    served.stop();
  }
  state.counters["hits"] = hits;
  state.counters["longest_unserved_ms"] = double(longest);
}

BENCHMARK(PlainWineryPass)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ConsensusOfTypedWine)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SearchTwoWords)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  drovel::Typed();
  return drovel::bench::RunWithRatios(
      argc, argv, {{"ConsensusOfTypedWine", "PlainWineryPass"}, {"SearchTwoWords", "PlainWineryPass"}});
}
