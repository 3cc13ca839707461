/*
 * Reads and changes the sizes, rows and columns of a wine grid, and carries column widths between
 * the two main grids and their stored lists. GridSetColWidths turns the lists into numbers with
 * GridWidthsOfList and applies them, while the saving functions write the widths back, choosing
 * the list by the grid's address. Both directions raise GridWidthApplyGuard, so a save that starts
 * while widths are being applied or stored returns at once. The overloads that take a page look up
 * its grid and forward to the pointer versions.
 */
#include "mainwindow/GridOps.h"

#include <algorithm>

#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {
bool IsBodrelGrid(const TWineGrid* grid) { return grid == &MainBodrelGrid(); }
bool IsAddWineGrid(const TWineGrid* grid) { return grid == &MainAddWineGrid(); }

// A headless measure: what a 7-pixel-wide font would give.
int MeasureText(TWineGrid* grid, const std::string& text) {
  return grid->TextWidth ? grid->TextWidth(text) : int(text.size()) * 7;
}

// The destructor clears the flag instead of restoring its former value, so a scope opened inside
// another would drop the guard too early. The saving functions therefore test the flag before they
// open one.
struct TGuardScope {
  TGuardScope() { GridWidthApplyGuard = true; }
  ~TGuardScope() { GridWidthApplyGuard = false; }
};
}  // namespace

int GridColCount(TWineGrid* grid, int count) {
  if (!grid) return 0;
  const int old = grid->ColCount();
  if (count > 0) grid->SetColCount(count);
  return old;
}

int GridColWidth(TWineGrid* grid, int column, int width) {
  if (!grid) return 0;
  const int old = grid->ColWidth(column);
  if (width > 0) grid->SetColWidth(column, width);
  return old;
}

int GridRowHeight(TWineGrid* grid, int row, int height) {
  if (!grid) return 0;
  const int old = grid->RowHeight(row);
  if (height > 0) grid->SetRowHeight(row, height);
  return old;
}

int GridDefaultColWidth(TWineGrid* grid, int width) {
  if (!grid) return 0;
  const int old = grid->DefaultColWidth();
  if (width >= 0) grid->SetDefaultColWidth(width);
  return old;
}

int GridDefaultRowHeight(TWineGrid* grid, int height) {
  if (!grid) return 0;
  const int old = grid->DefaultRowHeight();
  if (height >= 0) grid->SetDefaultRowHeight(height);
  return old;
}

void GridSelectRow(TWineGrid* grid, int row) {
  if (grid) grid->SelectRow(row);
}

std::string GridRowText(TWineGrid* grid, int row) {
  if (!grid) return std::string();
  TStrList cells;
  for (int c = 0; c < grid->ColCount(); ++c) cells.push_back(grid->Cell(c, row));
  return StrListToCsv(cells);
}

// Cells past the end of the text are blanked and surplus fields are dropped. With four columns and
// two fields, columns 2 and 3 become empty.
void GridSetRowText(TWineGrid* grid, int row, const std::string& text) {
  if (!grid) return;
  TStrList cells;
  StrCsvToList(text, cells);
  for (int c = 0; c < grid->ColCount(); ++c) grid->SetCell(c, row, size_t(c) < cells.size() ? cells[size_t(c)] : "");
}

bool GridMouseToCell(TWineGrid* grid, int x, int y, int& column, int& row) {
  column = row = -1;
  if (!grid || !grid->ViewCellAt) return false;
  return grid->ViewCellAt(x, y, column, row);
}

void GridCopyColumn(TWineGrid* grid, int from, int to) {
  if (!grid) return;
  for (int r = 0; r < grid->RowCount(); ++r) grid->SetCell(to, r, grid->Cell(from, r));
}

void GridInsertColumn(TWineGrid* grid, int column) {
  if (grid) grid->InsertColumn(column);
}

int GridDataRowCount(TWineGrid* grid) {
  if (!grid) return 0;
  // Two rows are the heading and one data row, which counts as no data when its cells are all
  // empty. A grid of three rows reports 2 even if both data rows are blank.
  if (grid->RowCount() == 2) {
    bool blank = true;
    for (int c = 0; c < grid->ColCount() && blank; ++c) blank = grid->Cell(c, 1).empty();
    if (blank) return 0;
  }
  return std::max(0, grid->RowCount() - 1);
}

int GridColumnOfHeading(TWineGrid* grid, int row, const std::string& name) {
  TStrList cells;
  StrCsvToList(GridRowText(grid, row), cells);
  for (size_t i = 0; i < cells.size(); ++i) {
    if (StrSameText(cells[i], name)) return int(i);
  }
  return -1;
}

void GridApplyColWidths(TWineGrid* grid, const std::vector<int>& widths) {
  if (!grid) return;
  TGuardScope guard;
  for (int i = 0; i < grid->ColCount() && size_t(i) < widths.size(); ++i) {
    // A stored width of 10 becomes 30 and one of 5000 becomes 2000. A column that already has the
    // width is not set again.
    const int width = std::clamp(widths[size_t(i)], GridMinimumWidth, GridMaximumWidth);
    if (grid->ColWidth(i) != width) grid->SetColWidth(i, width);
  }
}

void GridAutoFitColumn(int column, TWineGrid* grid) {
  if (!grid || column < 0 || column >= grid->ColCount()) return;
  if (MainLockEnter(GridAutoFitCounter)) {
    int widest = 0;
    for (int r = 0; r < grid->RowCount(); ++r) widest = std::max(widest, MeasureText(grid, grid->Cell(column, r)));
    // The text counts for at most 500 pixels and 6 are added, so a fitted column is between 6 and
    // 506 wide.
    widest = std::min(widest, 500);
    if (column < grid->ColCount()) grid->SetColWidth(column, widest + 6);
  }
  MainLockLeave(GridAutoFitCounter);
  GridSaveColWidths(grid);
}

void GridAutoFitAllColumns(TWineGrid* grid) {
  if (!grid) return;
  for (int c = 0; c < grid->ColCount(); ++c) GridAutoFitColumn(c, grid);
}

void GridSaveAColWidth(TWineGrid* grid, int column, int width) {
  if (!grid || GridWidthApplyGuard || column < 0 || column >= GridMaxColumns) return;
  // The guard goes up before the messages are processed, so a resize event handled there cannot
  // start a second save.
  TGuardScope guard;
  UtilProcessMessages(true);
  if (IsBodrelGrid(grid)) {
    StrListPutItem(std::to_string(width), column, BodrelColumnWidths);
    LogTrace("GridSaveAColWidth: " + std::to_string(column) + " : " + std::to_string(width));
    LogTrace("GridSaveAColWidth _inisBodrelColumnWidthList: [7] : " + StrListGetItem(7, BodrelColumnWidths));
  } else if (IsAddWineGrid(grid)) {
    StrListPutItem(std::to_string(grid->ColWidth(column)), column, GuideColumnWidths);
  }
}

void GridSaveColWidths(TWineGrid* grid) {
  if (!grid || GridWidthApplyGuard) return;
  TGuardScope guard;
  const int columns = std::min(grid->ColCount(), GridMaxColumns);
  if (IsBodrelGrid(grid)) {
    for (int i = 0; i < columns; ++i) StrListPutItem(std::to_string(grid->ColWidth(i)), i, BodrelColumnWidths);
    UtilProcessMessages(true);
  } else if (IsAddWineGrid(grid)) {
    for (int i = 0; i < columns; ++i) StrListPutItem(std::to_string(grid->ColWidth(i)), i, GuideColumnWidths);
  }
}

// A list of three entries gives its three numbers followed by seventeen widths of 40. Entries
// after the twentieth are ignored.
std::vector<int> GridWidthsOfList(const TStrList& list) {
  std::vector<int> widths(GridMaxColumns, GridMissingWidth);
  for (size_t i = 0; i < widths.size() && i < list.size(); ++i) widths[i] = StrToIntClamped(list[i]);
  return widths;
}

// The argument is only tested for null: both main grids get their widths whichever one is passed.
void GridSetColWidths(TWineGrid* grid) {
  if (!grid || GridAutoFitCounter >= 2) return;
  LogTrace("GridSetColWidths _inisBodrelColumnWidthList: [7] : " + StrListGetItem(7, BodrelColumnWidths));
  int columns = 0;
  for (const std::string& name : BodrelGridColumns) columns += name.empty() ? 0 : 1;
  TWineGrid& bodrel = MainBodrelGrid();
  // The column count must be set before the widths, because GridApplyColWidths stops at the grid's
  // last column. With no named column the count stays as it is.
  if (columns > 0) bodrel.SetColCount(std::min(columns, GridMaxColumns));
  GridApplyColWidths(&bodrel, GridWidthsOfList(BodrelColumnWidths));
  GridApplyColWidths(&MainAddWineGrid(), GridWidthsOfList(GuideColumnWidths));
}

void GridAutoFitAllColumns(int page) { GridAutoFitAllColumns(MainPageGrid(page)); }

void GridSaveColWidths() {
  GridSaveColWidths(&MainBodrelGrid());
  GridSaveColWidths(&MainAddWineGrid());
}

void GridSaveAColWidth(int page, int column, int width) { GridSaveAColWidth(MainPageGrid(page), column, width); }

}  // namespace drovel
