// The trace of event routines whose work a missing slot would do: each tells
// the trace instead of acting.
#include "mainwindow/MainStandins.h"

#include "common/Main.h"
#include "mainwindow/MainEvents.h"

namespace drovel {

void MainStandinReached(const char* routine, const std::string& arguments) {
  if (MainStandinTrace) MainStandinTrace(arguments.empty() ? std::string(routine) : routine + (" " + arguments));
}

}  // namespace drovel
