#pragma once
// Values that the higher subsystems own and the lower ones read. They live
// here so that storage, start-up and the window services can see them
// without reaching up.
#include <atomic>
#include <mutex>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

// Storage nesting depth: raised on entry to every storage routine and
// lowered on exit (never below 0); 0 when no storage routine runs. Shared
// with the web thread.
inline std::atomic<int> TraceDepth{0};

// The year of the loaded guide's data; 0 while no guide is loaded.
inline int RefGuideYear = 0;

// Web bodrels (the account's user name, WebUserName, is a setting:
// no upload is queued without one).
inline std::string WebLastReplyStatus;   // item 0 of the last reply of the web service
inline std::mutex WebQueueMutex;         // guards the two lists below
inline TStrList WebCommandQueue;         // "command,file,argument" lines
inline TStrList WebErrorList;            // failed web commands, one CSV line each
// The page naming the latest program version; "[year]" stands for the year.
inline std::string WebUpdatePageAddress;

// Price service.
inline std::string KVLUserId;
inline std::string KVLValuesFlag;
// Raised by the price-service update from its start, before it reports its
// first position, until its thread ends; the value-update display goes idle
// when it drops.
inline std::atomic<bool> KVLThreadRunning{false};

// Set while the Tags and Racks command runs.
inline bool MainTagsCommandRunning = false;

// Set while the batch import of wines from a file runs: tags are then
// written without the uniqueness check.
inline bool BatchImportRunning = false;
// The open bodrel's rack names as the tags and racks dialog and the options
// dialog offer them: an empty first entry, the racks the settings name,
// then every defined rack (filled by DoTagLoadRackDefinitions).
inline TStrList TagRackNames;

}  // namespace drovel
