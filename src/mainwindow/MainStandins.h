#pragma once
// Main-window routines whose work arrives with later parts of the program
// (the wine grids and their display, the page routines). Until then each
// does nothing, or answers as the empty grid does; the event routines that
// wait for later work are declared in MainEvents.h and stand in
// MainStandins.cpp too.
#include <functional>
#include <string>

namespace drovel {

// Re-arms a display that was asked for while another ran.
void MainBgndDisplayIfPending();
// The Bodrel page's search, run by the scheduler.
void BgndBodrelSearch();
// The Add Wine grid filled by a text search, or a display step of a page
// (-1: the current page).
void BgndDisplaySearch(const std::string& text);
void BgndDisplayTask(int page);
// The record number a Bodrel grid row shows; 0 for none.
int BodrelGridRowRecord(int row);
// Column widths of a page's grid (1 Bodrel, 2 Add Wine).
void GridAutoFitAllColumns(int page);
void GridSaveColWidths();
void GridSaveAColWidth(int page, int column, int width);

// Tests learn here which stand-in an event reached: its name, then what it
// was given, separated by blanks.
inline std::function<void(const std::string& routine)> MainStandinTrace;
void MainStandinReached(const char* routine, const std::string& arguments = std::string());

}  // namespace drovel
