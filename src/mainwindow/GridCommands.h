#pragma once
// Column and sort commands of the wine grids: inserting and removing a
// field's column, sorting the bodrel by a field (a second sort by the same
// field reverses it), the Sort menu and the Re-Sort list, and the autofit
// items of the grids' pop-up menus.
#include <string>

#include "common/CommonTypes.h"
#include "mainwindow/WineGrid.h"

namespace drovel {

// The field last sorted ascending by a column or menu (-1 none) and the
// direction of the last such sort ("D" descending, else empty).
inline int MainPreviousSortColumn = -1;
inline std::string MainSortDirection;
// A re-sort of the open bodrel is due.
inline bool MainResortPending = false;
// The grid column under the last mouse press on each grid.
inline int BodrelGridColumn = 0;
inline int AddWineGridClickedColumn = 0;
// Set by "Display All Wines": the next click on the Add Wine grid does not
// store its column widths.
inline bool MainAddWineSkipWidths = false;

// Column index or -1.
int MainGridInsertColumn(int column, TWineGrid* grid, const std::string& context);
int MainGridDeleteColumn(int column, TWineGrid* grid);
int MainGridRemoveField(const std::string& name, int column, TWineGrid* grid);

// The Bodrel grid's column commands: every column showing the field name
// removed; a picked field's column inserted before the clicked one (its
// index, below 0 when none was).
void MainRemoveBodrelColumn(const std::string& name);
int MainInsertBodrelColumn();

void MainBodrelSort(int field);
// By a record field index.
void MainBodrelSortByColumn(int recordFieldIndex);
// By the field a grid column shows (a double click on its heading).
void MainBodrelSortByGridColumn(int column);
void MainBodrelSortIfPending();
// The last item whose caption without "&" is the caption; -1 when none.
int MainMenuItemIndex(const TStrList& captions, const std::string& caption);
// Relabels the Re-Sort menu from the re-sort list.
void MainReSortMenuUpdate();

}  // namespace drovel
