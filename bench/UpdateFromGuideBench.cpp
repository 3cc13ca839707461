// Refreshing a bodrel of 2,000 guide wines from the 100,000-wine benchmark
// guide with "Change All", as a ratio to one guide match per wine (the
// consensus look-up of each wine's names), and the longest the window
// waits meanwhile.
#include <QCoreApplication>

#include <random>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "common/Init.h"
#include "common/SettingsReference.h"
#include "common/Utils.h"
#include "guide/RefClean.h"
#include "guide/RefFind.h"
#include "guide/RefInit.h"
#include "guide/RefRecords.h"
#include "mainwindow/DoMain.h"
#include "pages/UpdateFromGuide.h"

namespace drovel {
namespace {

constexpr int Wines = 2000;
std::vector<TBodrel> Originals;
int DialogsShown = 0;

void MakeBodrel() {
  RefFolder = DROVEL_BENCH_GUIDE;
  IniLoadCountryTable();
  UserCountry = "USA";
  RefInitData("USA");
  if (RefRecords < Wines) bench::Fail("the benchmark guide is too small");
  std::mt19937 random(2019);
  const std::string file = bench::PrivateFolder() + "Refresh.bxt";
  TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
  const int step = RefRecords / Wines;
  for (int n = 1; n <= Wines; ++n) {
    TBodrel guide = BlankBodrel;
    RefRecordToBodrel(n * step, 0, guide);
    TBodrel r = bench::FullWine(random, n);
    r.Wine.Names = {guide.Wine.Names.Winery, guide.Wine.Names.Label, guide.Wine.Names.Variety, "USA Napa"};
    r.Wine.Vintage = r.Wine.GuideVintage = guide.Wine.Vintage;
    r.Wine.Best = YearByteNone;
    r.Wine.Value = 0;
    r.Data.CountryCode = "USA";
    r.Data.Barcode.clear();
    // As the user typed it: no guide or price-service identifiers yet.
    r.Wine.DrovelID = 0;
    r.Wine.KvlWineID = 0;
    r.Wine.ConsensusNumber = 0;
    Originals.push_back(r);
    lines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine(file, r, RecordLineFieldIDs.data())));
  }
  bench::WriteBodrelFile(file, lines, bench::FullRackLines());
  MainOpenBodrelByName(file);
  if (!BodrelIsOpen) bench::Fail("the bodrel did not open");
  UpdateDialogShow = [](TUpdateDialog&) {
    ++DialogsShown;
    return mrOk;
  };
  DoUpdateBodrelFromGuide();
  const int shown = DialogsShown;
  TBodrel first = BlankBodrel;
  IOBodrelReadRecord(std::string(), first, 1);
  if (shown != 1 || first.Wine.Best == YearByteNone) bench::Fail("the refresh changed nothing");
  std::printf("%d wines refreshed from %d guide wines\n", Wines, RefRecords);
}

// Every wine as it was before a refresh, so that each run changes all.
void PutBack() {
  for (int n = 1; n <= Wines; ++n) {
    TBodrel r = Originals[size_t(n - 1)];
    r.RecordID = int16_t(n);
    IOBodrelWriteRecord(std::string(), r, n, false);
  }
}

void Refresh() { DoUpdateBodrelFromGuide(); }

void OneMatchPerWine() {
  int found = 0;
  for (const TBodrel& wine : Originals) {
    TBodrel r = wine;
    found += RefConsensusIndexOfKVLIDorBarcode(r) > 0;
  }
  bench::DoNotOptimize(found);
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  MakeBodrel();
  const std::string size = "2,000 wines, 100,000 guide wines";
  bench::Pairs("Refresh from the guide, Change All, per wine against one guide match", size, {Refresh, PutBack},
               {OneMatchPerWine}, bench::RatioAtMost(5));
  bench::Hold("Refresh from the guide: longest the window waits", size, {Refresh, PutBack}, bench::MillisAtMost(100));
  return 0;
}
