// In a full bodrel of 2,000 wines opened by the program's open command: a
// column of the Bodrel grid dragged to the front (and back again), which
// moves the column list and fills the grid again in the new order, against
// the Bodrel grid's display task alone; and the longest time the window
// goes unserved while the drag's fill runs.
#include <QCoreApplication>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelIO.h"
#include "common/FieldNames.h"
#include "common/Main.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/WineGrid.h"

namespace drovel {
namespace {

int RecordCount() {
  TBodrel work;
  return IOBodrelRecordCount(std::string(), work);
}

void CheckShown(const char* what) {
  if (GridDataRowCount(&MainBodrelGrid()) != RecordCount()) bench::Fail(std::string(what) + ": not every wine shown");
}

// The display task of the Bodrel page, as the scheduler runs it.
void DisplayBodrelGrid() {
  MainBodrelEditState = 0;
  MainDisplayPending = false;
  BgndDisplayTask(1);
  CheckShown("display task");
}

// The drag of the fourth column to the front, then of the front column
// back to its place.
void DragColumn() {
  static bool back = false;
  MainBodrelEditState = 0;
  MainDisplayPending = false;
  const std::string first = BodrelGridColumns.front();
  MainGridDisplayed[1] = false;
  if (back) {
    DoMainStringGridBodrelWinesColumnMoved(0, 3);
  } else {
    DoMainStringGridBodrelWinesColumnMoved(3, 0);
  }
  back = !back;
  if (BodrelGridColumns.front() == first || MainBodrelGrid().Cell(0, 0).empty()) bench::Fail("no column moved");
  if (!MainGridDisplayed[1]) bench::Fail("the grid was not filled again");
  CheckShown("column drag");
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  const int wines = 2000;
  bench::OpenFullBodrel(BodrelsFolder + "Drag" + std::to_string(wines) + ".bxt", wines);
  MainPageNumber = 1;
  DisplayBodrelGrid();
  const std::string size = std::to_string(wines) + " wines";
  bench::Pairs("Bodrel column drag (grid filled again)", size, {DragColumn}, {DisplayBodrelGrid},
               bench::RatioAtMost(1.2));
  bench::Hold("Bodrel column drag: longest the window waits", size, {DragColumn}, bench::MillisAtMost(100));
  return 0;
}
