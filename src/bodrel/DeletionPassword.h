#pragma once
// The record deletion password: asked once by each command that deletes
// whole records, before anything is deleted.
namespace drovel {

// True when no record deletion password is set, or the user typed it;
// a wrong entry is said. The entry never reaches the run log.
bool IOBodrelRecordDeletionAllowed();

}  // namespace drovel
