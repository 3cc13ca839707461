#pragma once
// Main-window routines whose work arrives with later parts of the program
// (the page routines). The event routines that wait for later work are
// declared in MainEvents.h and stand in MainStandins.cpp; each does
// nothing yet.
#include <functional>
#include <string>

namespace drovel {

// Tests learn here which stand-in an event reached: its name, then what it
// was given, separated by blanks.
inline std::function<void(const std::string& routine)> MainStandinTrace;
void MainStandinReached(const char* routine, const std::string& arguments = std::string());

}  // namespace drovel
