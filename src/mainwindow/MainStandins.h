#pragma once
// The trace of the main window's stand-ins: the event routines that wait
// for later work are declared in MainEvents.h and stand in
// MainStandins.cpp; each does nothing yet but tell the trace.
#include <functional>
#include <string>

namespace drovel {

// Tests learn here which stand-in an event reached: its name, then what it
// was given, separated by blanks.
inline std::function<void(const std::string& routine)> MainStandinTrace;
void MainStandinReached(const char* routine, const std::string& arguments = std::string());

// An event's arguments as the trace gives them, separated by blanks.
inline std::string MainStandinArgs(const std::string& a) { return a; }
inline std::string MainStandinArgs(int n) { return std::to_string(n); }
inline std::string MainStandinArgs(bool b) { return b ? "true" : "false"; }
template <typename A, typename... More>
std::string MainStandinArgs(const A& first, const More&... more) {
  return MainStandinArgs(first) + ((" " + MainStandinArgs(more)) + ...);
}

}  // namespace drovel
