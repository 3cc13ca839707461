#pragma once
// The storage module's life: its state made ready once when the program
// starts, and released once after the main window is gone.
#include <atomic>

namespace drovel {

// Rounds of 100 ms that the module's end waits for the web thread to work
// off its queue.
inline int BodrelModuleEndWaitRounds = 900;
// Starts and ends of the module: each runs once.
inline std::atomic<int> BodrelModuleStarts{0};

// Resets the storage flags and counters, runs IOBodrelInitialise and
// registers the terminate procedure that raises ProgramClosing.
void IOBodrelModuleStart();
// Waits (bounded, serving the window meanwhile) for the web queue to
// empty, then releases the storage state. True when the queue emptied.
bool IOBodrelModuleEnd();
// No bodrel open, nothing pending, the lists empty; later calls do
// nothing.
void IOBodrelInitialise();

}  // namespace drovel
