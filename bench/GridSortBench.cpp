// In full bodrels (long notes, 24 tagged and placed bottles a wine, a
// transaction log of 20,000 entries) opened by the program's open command:
// the re-sort command by three keys (Winery, Vintage down, Stock; the
// winery's direction turning each time, so that every sort moves the
// wines) against one pass that reads and writes back every record; the
// Bodrel grid's display task against reading the records; and the longest
// time the window goes unserved while the display task fills the grid, at
// 500, 1,000 and 2,000 wines.
#include <QCoreApplication>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelIO.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/SettingsBodrel.h"
#include "common/Main.h"
#include "common/Utils.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridCommands.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/WineGrid.h"

namespace drovel {
namespace {

int RecordCount() {
  TBodrel work;
  return IOBodrelRecordCount(std::string(), work);
}

void ReadWritePass() {
  TBodrel r = BlankBodrel;
  const int count = RecordCount();
  for (int i = 1; i <= count; ++i) {
    IOBodrelReadRecord(std::string(), r, i);
    IOBodrelWriteRecord(std::string(), r, i, false);
  }
  IOBodrelFlushPendingRecord();
}

void ReadRecords() {
  TBodrel r = BlankBodrel;
  const int count = RecordCount();
  for (int i = 1; i <= count; ++i) IOBodrelReadRecord(std::string(), r, i);
  bench::DoNotOptimize(r);
}

// The display task of the Bodrel page, as the scheduler runs it.
void DisplayBodrelGrid() {
  MainBodrelEditState = 0;
  // The display serves the request a sort made, as the tick's does.
  MainDisplayPending = false;
  const int shown = BgndDisplayTask(1);
  if (shown != RecordCount() || GridDataRowCount(&MainBodrelGrid()) != shown) bench::Fail("not every wine shown");
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  for (int wines : {500, 1000, 2000}) {
    const std::string file = BodrelsFolder + "Grid" + std::to_string(wines) + ".bxt";
    bench::OpenFullBodrel(file, wines);
    MainPageNumber = 1;
    const std::string size = std::to_string(wines) + " wines";
    if (wines == 2000) {
      ReSortList = {"Y,Winery,Up,Vintage,Down,Stock,Up", "Y,Winery,Down,Vintage,Down,Stock,Up"};
      int item = 0;
      bench::Pairs("Re-sort by three keys (the Sort command)", size, {[&] { DoMainReSortClick(item ^= 1); }},
                   {ReadWritePass}, bench::RatioAtMost(4));
      bench::Pairs("Bodrel grid fill (the display task)", size, {DisplayBodrelGrid}, {ReadRecords},
                   bench::RatioAtMost(5));
    }
    bench::Hold("Bodrel grid fill: longest the window waits", size, {DisplayBodrelGrid}, bench::MillisAtMost(50));
  }
  return 0;
}
