#pragma once
// Main-window routines whose work arrives with later parts of the program
// (the wine grids and their display, the page routines). Until then each
// does nothing, or answers as the empty grid does; the event routines that
// wait for later work are declared in MainEvents.h and stand in
// MainStandins.cpp too.
#include <functional>
#include <string>

namespace drovel {

// The Add Wine grid filled by a text search.
void BgndDisplaySearch(const std::string& text);

// Tests learn here which stand-in an event reached: its name, then what it
// was given, separated by blanks.
inline std::function<void(const std::string& routine)> MainStandinTrace;
void MainStandinReached(const char* routine, const std::string& arguments = std::string());

}  // namespace drovel
