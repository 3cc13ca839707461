#include "mainwindow/MainSearch.h"

#include <functional>
#include <utility>

#include "bodrel/BodrelCopy.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/Slots.h"
#include "guide/Search.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/MainView.h"

namespace drovel {

namespace {

bool SearchRunning = false;
// The search asked for while one ran; it runs when that one ends.
std::function<void()> PendingSearch;

// Runs a search now, or, while one runs, stops that one and keeps this one
// for when it has ended.
void RunSearch(std::function<void()> search) {
  if (SearchRunning) {
    SearchInterruptRequested = true;
    PendingSearch = std::move(search);
    return;
  }
  SearchRunning = true;
  for (std::function<void()> next = std::move(search); next; next = std::exchange(PendingSearch, nullptr)) {
    MainBgndDisplayIfPending();
    next();
  }
  SearchRunning = false;
}

}  // namespace

int MainSearchIntoGrid(const std::string& text, bool bodrel, TWineGrid* grid, bool allFields) {
  TSearchSink sink;
  // The display task gives the grid its columns and summary; a search with
  // its own list starts the rows afresh under them.
  sink.Headings = [grid, bodrel](int) {
    const std::string columns = bodrel ? BodrelColumnListText() : AddWineColumnListText();
    IOBodrelMapGridColumns(grid, columns);
    IOBodrelGridHeadings(grid, columns);
  };
  sink.AddRow = [grid](const TBodrel& record, int, int kind) {
    TBodrel row = record;
    IOBodrelGridAddRowGrouped(row, grid, kind == SearchKindGuide ? 1 : 0);
  };
  sink.BlankLastRow = [grid] { IOBodrelGridBlankLastRow(grid); };
  std::string barcode;
  return SearchForWine(bodrel ? SearchKindBodrel : SearchKindGuide, sink, text, bodrel && allFields, barcode, false,
                       bodrel ? std::string() : UserCountry);
}

int MainSearchAlternateIntoGrid(const std::string& text, TWineGrid* grid) {
  const std::string alternate = AlternateBodrel;
  // A file refused once is not asked for again on every keystroke.
  if (IOBodrelIsOtherFile(alternate) && !IOBodrelCopyOf(alternate, false)) return 0;
  TSearchSink sink;
  sink.AddRow = [grid](const TBodrel& record, int, int) {
    TBodrel row = record;
    IOBodrelGridAddAlternateRow(row, grid);
  };
  std::string barcode;
  return SearchForWine(SearchKindBodrel, sink, text, false, barcode, true, alternate);
}

void MainSearchGuide(const std::string& query) {
  RunSearch([query] { BgndDisplaySearch(query); });
}

}  // namespace drovel
