/*
 * Gives the pages plain functions over the two wine grids and the bodrel's sorting, choice lists
 * and redisplay, so that callers pass a page number instead of a grid.
 */
#include "pages/PagesGrid.h"

#include "bodrel/BodrelIO.h"
#include "bodrel/DropdownLists.h"
#include "common/Csv.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/WineGrid.h"

namespace drovel {

namespace {
// Any page other than 1 gets the Add Wine grid.
TWineGrid* PageGrid(int page) { return page == 1 ? &MainBodrelGrid() : &MainAddWineGrid(); }
}  // namespace

std::string PagesBodrelChoiceList(int field) {
  const int list = DropdownListOfField(field);
  return list < 0 ? std::string() : StrListToCsv(DropdownLists[size_t(list)].Items());
}
// Sorts by the list's first entry; an empty list leaves the order alone.
void PagesSortBodrel() {
  if (!SortByList.empty()) DoSortByApply(SortByList.front(), SortByList);
}
void PagesRedisplayBodrelGrid() { BgndDisplayTask(1); }
void PagesRefreshShownRecordRow() { IOBodrelRefreshRecordRows(MainBodrelRecordNo); }

// Takes the row first, while the grid's own Cell takes the column first.
std::string PagesGridCell(int page, int row, int column) { return PageGrid(page)->Cell(column, row); }
int PagesGridRowCount(int page) { return PageGrid(page)->RowCount(); }
// Headings are looked for in row 0.
int PagesGridColumnOfHeading(int page, const std::string& heading) {
  return GridColumnOfHeading(PageGrid(page), 0, heading);
}
void PagesGridSelectRow(int page, int row) { GridSelectRow(PageGrid(page), row); }
bool PagesGridMouseToCell(int page, int x, int y, int& column, int& row) {
  return GridMouseToCell(PageGrid(page), x, y, column, row);
}

}  // namespace drovel
