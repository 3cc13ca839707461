#pragma once
// The tags and racks dialog's tag list beyond the tags themselves (a
// bottle's rack chosen from the rack-name list, its column and row typed,
// a selected cell showing the bottle's rack), the hints of the rack grids
// and of the tag button, and the setup and help buttons.
#include <string>

namespace drovel {

// The columns of the tag list.
enum TTagListColumn { TagColSelect = 0, TagColTag = 1, TagColRack = 2, TagColColumn = 3, TagColRow = 4 };

// A column (field fid::RackColumn) or row (fid::RackRow) label typed for
// bottle i. Taken when it is a label of the bottle's rack (the shown rack
// for a bottle without one) within the largest rack, and when the place it
// completes is neither unavailable nor another bottle's; it is stored in
// the rack's label style and the view showing the rack repaints, growing
// to the place. An empty text takes the label off. Otherwise a message and
// the bottle keeps its place (false).
bool DoTagGridLocationEdited(int bottle, int field, const std::string& typed);
// A choice of the rack-name list opened over bottle i's rack cell: a rack
// gives the bottle that rack at the same column and row (checked as a typed
// place) and shows it; a rack command runs for the active view, and a rack
// it makes becomes the bottle's.
bool DoTagGridRackChosen(int bottle, const std::string& choice);
// A tag-list cell selected: the record's tags are checked, its bottle
// becomes the picked row and, outside the rack column, a view shows the
// bottle's rack.
void DoTagGridSelectCell(int bottle, int column);
// Every tag of the edited record checked against the bodrel and the
// record's other bottles; the first duplicate is reported, and no other
// until the next tag edit. False when one was found now.
bool DoTagCheckTagsUnique();

// The hint of both rack grids: state 1 in general (state 2 while the
// edited wine's last bottle has no place), 3 while a bottle is dragged;
// empty when "Rack Show Hint" is "N".
std::string RackGridHint(int state);
std::string DoTagAutoButtonHint();
// Whether the floating description follows the mouse over the views.
bool RackShowsWineNames();

// The dialog shown: the activation reminder, when one was given, once per
// opening.
void DoTagDialogFormActivate();

// The options dialog at its tags and racks page; true on OK. A next or
// last tag changed there becomes the dialog's working number.
bool DoTagDialogSetupClick();
void DoTagDialogHelpTagsClick();
void DoTagDialogHelpRacksClick();

}  // namespace drovel
