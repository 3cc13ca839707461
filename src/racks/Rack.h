#pragma once
// Rack layouts as the tags and racks dialog edits them: a rack's definition
// line in the open bodrel's Racks list and its layout, growing a layout,
// inserting and removing rows and columns at the top and left with the
// bottles that move with them, the colours of the cells, and the record the
// dialog edits. The rack description and its labels are bodrel/RackLabels.h.
//
// Definition lines are handled in the stored line form that the Racks list
// holds; every change of the list forgets the rack cache and counts as a
// change of the bodrel.
#include <string>

#include "bodrel/RackLabels.h"
#include "common/DrovelTypes.h"

namespace drovel {

// The record being edited in the tags and racks dialog.
inline TBodrel TagDialogRecord = BlankBodrel;

// The stored line of the rack of that name (ignoring case; an empty name:
// the first line). A name not in the list gives the name followed by ",",
// and the list stays as it is.
std::string RackDefinitionLine(const std::string& name);
// Stores the line in place of the rack's line, or appends it for a name not
// in the list; the line is the result.
std::string RackDefinitionLine(const std::string& name, const std::string& newLine);
// Item 1 of a definition line, and the line with item 1 replaced.
std::string RackLineLayout(const std::string& line);
std::string RackLineLayout(const std::string& line, const std::string& newLayout);
// Stores the rack's definition line under its name.
void RackWriteDefinition(const TRack& rack);
// Makes rows 1..rows of the rack's layout exist with at least columns cells
// each (new cells empty); longer rows and further rows stay.
void RackEnsureLayoutSize(const std::string& name, int columns, int rows);
// The layout with rows and columns inserted (positive deltas) or removed
// (negative) at the top and the left.
std::string RackLayoutResizeTopLeft(const std::string& layout, int rowsDelta, int columnsDelta);
// Moves every bottle placed in the rack (its name compared ignoring case)
// by the offsets, in the rack's label style, into the new rack; the moved
// records are written and the bodrel saved.
void RackMoveBottleLocations(const std::string& oldName, const std::string& newName, int rowOffset,
                             int columnOffset);

// The colours (0x00BBGGRR) of a cell's symbol and background by its first
// character.
int RackCellFontColor(const std::string& cell);
int RackCellBackColor(const std::string& cell);
// The backgrounds that tell cells apart in the dialog.
constexpr int RackEmptyCellColor = 0xA0A0A0;
constexpr int RackOtherWineCellColor = 0xA1A1A1;
constexpr int RackThisWineCellColor = 0xA2A2A2;

// True when the dialog's record has no bottles or its last bottle has no
// rack name, column or row.
bool RackLastBottleUnlocated();

}  // namespace drovel
