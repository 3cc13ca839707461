#pragma once
// Closing, creating and deleting bodrels. The close writes what is still
// pending (record, file, transaction log), makes the backups on close,
// tells the web service and removes the lock; it never drops changes that
// could not be saved without asking.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// Rounds of 100 ms that a close waits for a save that runs.
inline int BodrelCloseWaitRounds = 600;

// Closes the open bodrel. False when it stays open: a save that runs does
// not end, or the changes could not be saved and the user keeps them.
bool IOBodrelClose();
// Saves and closes the open bodrel when the program ends; false when it
// stays open (see IOBodrelClose).
bool IOBodrelCloseAtExit();
// Writes a new empty bodrel file and a new transaction log for it.
bool IOBodrelCreateEmptyBodrel(const std::string& file, TBodrel& work);
// Closes the open bodrel, replaces any file of that name by a new empty
// bodrel and opens it; true when the empty file was written.
bool IOBodrelCreateNewBodrel(const std::string& file, TBodrel& work);
// The user's create command; the name is tidied first.
bool BodrelCreateBodrel(const std::string& file);
// The tidied name of a new bodrel: ".bxt.bxt" made ".bxt", ".com" taken
// out and "_" made a blank in the file-name part.
std::string BodrelTidyNewName(const std::string& file);
// Deletes the bodrel file, its transaction log and its lock.
void IOBodrelDeleteFiles(const std::string& file);
// Deletes a bodrel with its companion files, closing the open bodrel
// first; refused receives the name when it is refused.
void IOBodrelDeleteBodrel(const std::string& file, std::string& refused);
// Removes every record of the open bodrel and starts a new log.
void BodrelDeleteAllWines();
// Works off the web command queue (at most 30 seconds).
void IOBodrelWaitForWebQueue();

// ---- The storage module's timed work. The autosave countdown is
// BodrelAutosaveSeconds (IniFile.h), set when the settings are read.

// Seconds until the next request to synchronise an open web bodrel.
inline int BodrelSyncCountdown = 120;
// The one-second tick: the autosave with its local backup copy, the web
// synchronisation request and one waiting web error.
void IOBodrelAutosaveTick();
// The 100 ms tick; it has nothing to do but notice the program's end.
void IOBodrelTick();

}  // namespace drovel
