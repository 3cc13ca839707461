#pragma once
// What the pages need of the wine grids and of the bodrel view: the value
// lists of the choice boxes, the bodrel sorted and redisplayed, and the
// grids' cells as the row handlers read them.
#include <string>

namespace drovel {

// The bodrel's values in use for a user field or the rack name, column and
// row fields, as a comma list; empty for any other field.
std::string PagesBodrelChoiceList(int field);
// The open bodrel sorted by the settings' sort list; the Bodrel grid
// redisplayed with a blank filter; the Bodrel grid redisplayed so that the
// shown record's row is current.
void PagesSortBodrel();
void PagesRedisplayBodrelGrid();
void PagesRefreshShownRecordRow();
// The wine grids as the row handlers read them (1 Bodrel, 2 Add Wine): a
// cell's text, the rows (heading included), the column of a heading (-1
// when none), the current row made the given one.
std::string PagesGridCell(int page, int row, int column);
int PagesGridRowCount(int page);
int PagesGridColumnOfHeading(int page, const std::string& heading);
void PagesGridSelectRow(int page, int row);
// The grid cell under a mouse position (column, row); false when none.
bool PagesGridMouseToCell(int page, int x, int y, int& column, int& row);

}  // namespace drovel
