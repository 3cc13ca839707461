// Scanning in the full bodrel of 2,000 wines (24 tagged bottles each): one
// queued tag take-out, as the tick works a line of the scan queue off,
// against one Save command of that bodrel in the same run; and how long a
// tag scan's Enter holds the window.
#include <QCoreApplication>

#include <map>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/Main.h"
#include "mainwindow/DoMain.h"
#include "racks/DoScan.h"

namespace drovel {
namespace {

constexpr int Wines = 2000;

// The scanning form's fields, without a window.
std::map<std::string, std::string> Fields;

void FormWithoutWindow() {
  ScanView = TScanView();
  ScanView.Text = [](const std::string& n) { return Fields[n]; };
  ScanView.SetText = [](const std::string& n, const std::string& t) { Fields[n] = t; };
  ScanTagMode = true;
  ScanAddMode = false;
  ScanFormOpen = true;
}

// The tag of the next bottle still in the bodrel, walking back from the
// last wine, so that the search reads the whole bodrel.
std::string NextTag(int& wine, int& bottle) {
  if (++bottle >= bench::BottlesPerWine - 1) {
    bottle = 0;
    if (--wine < 1) bench::Fail("no bottles left");
  }
  return std::to_string(100000 + wine * bench::BottlesPerWine + bottle);
}

int Stock(int n) {
  TBodrel r;
  IOBodrelReadRecord(std::string(), r, n);
  return r.Data.Qty;
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  const std::string file = BodrelsFolder + "Full.bxt";
  bench::OpenFullBodrel(file, Wines);
  FormWithoutWindow();
  const std::string size = std::to_string(Wines) + " wines";

  int wine = Wines, bottle = -1, stock = 0;
  const bench::TSide takeOut{[&] {
                               DoScanProcessQueue();
                               if (Stock(wine) != stock - 1) bench::Fail("the queued tag took no bottle out");
                             },
                             [&] {
                               Fields["ScanBarcodeOrTagField"] = NextTag(wine, bottle);
                               stock = Stock(wine);
                               DoScanEnterKey('\r');
                             }};
  const bench::TSide save{[] {
                            DoMainSaveBodrel1Click();
                            if (BodrelChanged) bench::Fail("the save failed");
                          },
                          [] { BodrelChanged = true; }};
  bench::Pairs("Queued tag take-out (against one save)", size, takeOut, save, bench::RatioAtMost(2));

  const bench::TSide enter{[] {
                             DoScanEnterKey('\r');
                             if (ScanQueue.empty()) bench::Fail("the scan was not queued");
                           },
                           [&] {
                             Fields["ScanBarcodeOrTagField"] = NextTag(wine, bottle);
                             // A fresh queue for every scan, as after a pause.
                             ScanQueueDone = int(ScanQueue.size());
                           }};
  bench::Hold("Tag scan's Enter holds the window", size, enter, bench::MillisAtMost(10));
  return 0;
}
