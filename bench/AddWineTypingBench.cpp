// Typing a winery on the Add Wine page against guides of 25,000 and
// 100,000 made-up wines, with a full bodrel of 2,000 wines open: after each
// key the display task of the page runs as the scheduler runs it (the
// guide's matching wines listed in the grid, the label choices rebuilt).
// A winery of the guide is typed in lower case, a key at a time; the figure
// is the slowest key's median time over the rounds. And the longest time
// the window goes unserved while a key's display runs.
#include <QCoreApplication>

#include <utility>
#include <vector>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "common/Countries.h"
#include "common/IniFile.h"
#include "common/Main.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRecords.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"

namespace drovel {
namespace {

constexpr int Keys = 10;

void LoadGuide(const std::string& folder) {
  RefFolder = folder;
  IniLoadCountryTable();
  RefCreateContainers();
  RefInitData("USA");
}

// A winery of the guide with a name of two words at least, from the
// middle of the guide (its first letters are found early, its whole name
// late).
std::string TypedWinery() {
  const TStrList& names = RefWineryData.sWineryName();
  for (size_t i = names.size() / 2; i < names.size(); ++i) {
    const std::string name = StrDecodeLine(names[i]);
    if (name.size() >= Keys && name.find(' ') != std::string::npos) return StrLowerCase(name);
  }
  bench::Fail("the guide has no winery to type");
}

// One key: the page's winery holds the text typed so far, and the display
// task runs.
void Key(const std::string& typed) {
  MainAddWineRecord = BlankBodrel;
  MainAddWineRecord.Wine.Names.Winery = StrEncodeLine(typed);
  MainDisplayPending = false;
  BgndDisplayTask(2);
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  const std::string file = BodrelsFolder + "Cellar.bxt";
  bench::OpenFullBodrel(file, 2000);
  MainPageNumber = 2;
  const std::vector<std::pair<std::string, std::string>> guides = {{DROVEL_BENCH_GUIDE_25K, "25,000 guide wines"},
                                                                    {DROVEL_BENCH_GUIDE, "100,000 guide wines"}};
  for (const auto& [folder, size] : guides) {
    LoadGuide(folder);
    const std::string winery = TypedWinery();
    std::printf("typing \"%s\" against %d guide wines\n", winery.c_str(), RefRecords);
    Key(winery.substr(0, 1));
    std::vector<std::vector<double>> times(Keys);
    double spent = 0, hold = 0;
    for (int round = 0; bench::MoreRounds(round, spent, {5, 15, 3000}); ++round) {
      for (int k = 1; k <= Keys; ++k) {
        const std::string typed = winery.substr(0, size_t(k));
        times[size_t(k - 1)].push_back(bench::RunMs({[&] { Key(typed); }}));
        spent += times[size_t(k - 1)].back();
        if (round == 0) hold = std::max(hold, bench::LongestHold([&] { Key(typed); }));
      }
    }
    double slowest = 0;
    for (const auto& key : times) slowest = std::max(slowest, bench::Median(key));
    bench::PrintRow({"Typing a winery on Add Wine, each key (slowest)", size, slowest, -1, -1, bench::MillisAtMost(50)});
    bench::PrintRow({"Typing a winery on Add Wine: longest the window waits", size, hold, -1, -1, bench::NoGoal()});
  }
  return 0;
}
