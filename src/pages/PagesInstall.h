#pragma once
// The wine pages' start-up: the field places bound and the slots through
// which the main window, storage and the window services reach the record
// commands filled.

#include <string>

namespace drovel {

void PagesInstallSlots();

// The modified state of the shown record and the re-reading of a page
// after an edit.
void MainSetBodrelModified(bool requestDisplay);
void MainBodrelPageEdited();
void MainAddWinePageEdited();
// The change handlers, by the main window's routine name.
void PagesControlChanged(const std::string& routine, const std::string& sender, int option);
// The grids' row handlers (1 Bodrel, 2 Add Wine).
void PagesGridSelectCell(int page, int column, int row);
void PagesGridMouseDown(int page, unsigned shift, int x, int y);
void PagesGridKeyUp(int page);
// The clear-all-pages callback.
void MainClearPagesHook();

}  // namespace drovel
