#pragma once
// The highest subsystem's install routine: the program and every test,
// benchmark or fuzz target that links all of the logic calls this one.

namespace drovel {

// Fills the reports' slots after those of the rules and the racks (and,
// through them, of everything below).
void ReportsInstallSlots();

}  // namespace drovel
