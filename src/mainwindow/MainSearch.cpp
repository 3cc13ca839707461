#include "mainwindow/MainSearch.h"

#include <functional>
#include <limits>
#include <utility>

#include "bodrel/BodrelFields.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Main.h"
#include "common/Slots.h"
#include "guide/RefRegions.h"
#include "guide/Search.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainStandins.h"
#include "mainwindow/MainView.h"

namespace drovel {

namespace {

bool SearchRunning = false;
// The search asked for while one ran; it runs when that one ends.
std::function<void()> PendingSearch;

TSearchSink GridSink(const std::string& grid, int limit) {
  TSearchSink sink;
  sink.Headings = [grid](int) { CallUp(MainView.GridHeadings, grid, MainSearchRowHeadings()); };
  sink.AddRow = [grid](const TBodrel& record, int, int) {
    CallUp(MainView.GridAddRow, grid, MainSearchRowCells(record));
  };
  sink.Summary = [limit](int hits) {
    MainStatusText((hits >= limit ? "At Least " : "") + std::to_string(hits) + " matching wines");
  };
  return sink;
}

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

TStrList MainSearchRowHeadings() {
  return {"Vintage", "Peak", "Merit", "Value", "Winery", "Label", "Variety", "Region"};
}

TStrList MainSearchRowCells(const TBodrel& record) {
  TStrList cells;
  // The merit in points ("2005Merit"), as the guide gives it.
  for (int id : {fid::Vintage, fid::Peak, fid::Merit2005, fid::Value, fid::Winery, fid::Label, fid::Variety}) {
    cells.push_back(IOBodrelGetField(std::string(), record, id));
  }
  cells.push_back(RefRegionForDisplay(record));
  return cells;
}

void MainSearchGuide(const std::string& query) {
  RunSearch([query] {
    std::string barcode;
    SearchForWine(SearchKindGuide, GridSink(AddWineGridName, SearchGuideHitLimit), query, false, barcode, false,
                  UserCountry);
  });
}

void MainSearchBodrel(const std::string& query, bool allFields) {
  RunSearch([query, allFields] {
    std::string barcode;
    SearchForWine(SearchKindBodrel, GridSink(BodrelGridName, std::numeric_limits<int>::max()), query, allFields, barcode, false,
                  std::string());
  });
}

void MainSearchThisCountry(const std::string& query) {
  MainShowPage(MainPageToTab(2), true);
  CallUp(MainView.SetControlText, "sFieldAddWineSearch", query);
  MainSearchGuide(query);
}

}  // namespace drovel
