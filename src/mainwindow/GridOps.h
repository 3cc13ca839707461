#pragma once
// Small operations on a wine grid (sizes, rows as comma text, data rows,
// column insertion) and the column widths of the two main grids, which the
// settings keep ("Column Widths" of sections "Bodrel" and "Reference") so
// that they survive a restart.
#include <string>

#include "common/CommonTypes.h"
#include "mainwindow/WineGrid.h"

namespace drovel {

// Each returns the old value and sets the new one when it passes the test
// (count > 0, width > 0, height > 0, defaults >= 0).
int GridColCount(TWineGrid* grid, int count);
int GridColWidth(TWineGrid* grid, int column, int width);
int GridRowHeight(TWineGrid* grid, int row, int height);
int GridDefaultColWidth(TWineGrid* grid, int width);
int GridDefaultRowHeight(TWineGrid* grid, int height);

void GridSelectRow(TWineGrid* grid, int row);
std::string GridRowText(TWineGrid* grid, int row);
void GridSetRowText(TWineGrid* grid, int row, const std::string& text);
// The cell under a point of the view; false (and -1, -1) without one.
bool GridMouseToCell(TWineGrid* grid, int x, int y, int& column, int& row);
void GridCopyColumn(TWineGrid* grid, int from, int to);
void GridInsertColumn(TWineGrid* grid, int column);
// Rows less the heading; 0 for no grid and for a grid whose one data row
// is blank.
int GridDataRowCount(TWineGrid* grid);
// The first cell of the row equal to the name, ignoring case; -1 for none.
int GridColumnOfHeading(TWineGrid* grid, int row, const std::string& name);

// Set while widths are applied or stored: the resize events this raises
// store nothing.
inline bool GridWidthApplyGuard = false;
// Raised while a column is autofitted.
inline int GridAutoFitCounter = 0;
constexpr int GridMaxColumns = 20;
constexpr int GridMissingWidth = 40;
constexpr int GridMinimumWidth = 30;
// A width from the settings is never wider than this.
constexpr int GridMaximumWidth = 2000;

void GridApplyColWidths(TWineGrid* grid, const std::vector<int>& widths);
void GridAutoFitColumn(int column, TWineGrid* grid);
void GridAutoFitAllColumns(TWineGrid* grid);
void GridSaveAColWidth(TWineGrid* grid, int column, int width);
void GridSaveColWidths(TWineGrid* grid);
void GridSetColWidths(TWineGrid* grid);
// The 20 widths a stored list gives.
std::vector<int> GridWidthsOfList(const TStrList& list);

// By page (1 Bodrel, 2 Add Wine), as the window's events give them.
void GridAutoFitAllColumns(int page);
void GridSaveColWidths();
void GridSaveAColWidth(int page, int column, int width);

}  // namespace drovel
