#pragma once
// The Bodrel grid's pop-up menu for one or several selected rows, a column
// dragged to a new place, and the bottle tags printed for the selected
// records. (The routines behind the grid's events are declared in
// MainEvents.h.)
#include <string>

namespace drovel {

class TListBodrel;

// Shows or hides the Bodrel pop-up item with the caption ("&" not counted),
// and the item after it too when asked (the line that follows it).
void MainSetBodrelMenuItemVisible(const std::string& caption, bool visible, bool withNext);
// With a single selection the item captioned B is captioned A, otherwise
// the item captioned A is captioned B.
void MainSwapBodrelMenuCaption(const std::string& captionA, const std::string& captionB, bool single);

// Moves a column of the Bodrel grid's column list (names and widths) as a
// drag from one place to another does; false when either place is outside
// the list. Empty names (no column) leave the list first; the widths are
// those of the columns shown, in their order.
bool MainMoveBodrelColumn(int from, int to);

// The Bodrel grid's column widths changed: they are stored.
void MainBodrelColumnWidthsChanged();

// The tag list of the selected records: one entry per record when "Tag Per
// Bottle" is "N", else one per bottle. Empty without a selection.
void MainSelectedTagList(TListBodrel& tags);

}  // namespace drovel
