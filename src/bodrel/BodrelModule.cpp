/*
 * Brings the storage module's shared globals to a known state at start and releases them at the
 * end. The start resets flags and counters, then runs the one-time initialisation, which empties
 * the lists under BodrelMutex. The end waits for the web queue, guarded by its own WebQueueMutex,
 * before it frees the same lists.
 */
#include "bodrel/BodrelModule.h"

#include <QThread>

#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSort.h"
#include "bodrel/DropdownLists.h"
#include "bodrel/RecordChanges.h"
#include "common/Logger.h"
#include "common/Neighbours.h"
#include "common/Utils.h"

namespace drovel {

namespace {

bool Initialised = false;

bool WebQueueEmpty() {
  std::lock_guard<std::mutex> lock(WebQueueMutex);
  return WebCommandQueue.empty();
}

void ClearLists() {
  TBodrelLock lock(BodrelMutex);
  for (TStrList* list :
       {&BodrelLines, &ClipboardLines, &RackLines, &BackupList, &BodrelLogSectionLines, &WineryDetailsLines}) {
    // Swapping with a temporary frees the list's memory as well; clearing may keep its capacity.
    TStrList().swap(*list);
  }
  for (TValueList& list : DropdownLists) list = TValueList();
}

}  // namespace

void IOBodrelInitialise() {
  if (Initialised) return;
  Initialised = true;
  // ClearLists locks BodrelMutex again below, so the mutex must let one thread lock it twice.
  TBodrelLock lock(BodrelMutex);
  OpenBodrelFile.clear();
  BodrelOpenGuard = false;
  IOBodrelResetRackCaches();
  BodrelIsOpen = false;
  BodrelOpenFailed = true;
  PendingRecord = TPendingRecord();
  BodrelChanged = false;
  IOBodrelAccessResetSortOrder();
  ClearLists();
}

void IOBodrelModuleStart() {
  if (BodrelModuleStarts++ != 0) return;
  BodrelBusyCount = 0;
  BodrelSaving = false;
  BodrelSortRunning = false;
  AccessOrderResetBlocked = false;
  BodrelFormatLetter.clear();
  BodrelCloseGuard = false;
  ClipboardMode = false;
  ClipboardChanged = false;
  BodrelImporting = false;
  BodrelSyncCountdown = 120;
  IOBodrelInitialise();
  UtilAddTerminateProc([] { ProgramClosing = true; });
  std::lock_guard<std::mutex> lock(WebQueueMutex);
  WebCommandQueue.clear();
}

bool IOBodrelModuleEnd() {
  if (BodrelModuleStarts <= 0) return true;
  BodrelModuleStarts = 0;
  bool emptied = true;
  try {
    // The default 900 rounds of 100 ms sleep up to 90 seconds; WebQueueMutex is free between
    // checks, so the queue can drain.
    for (int round = 0; round < BodrelModuleEndWaitRounds && !WebQueueEmpty(); ++round) {
      QThread::msleep(100);
      UtilProcessMessages(true);
    }
    emptied = WebQueueEmpty();
    if (!emptied) LogTrace("Storage end: the web queue did not empty");
    ClearLists();
  } catch (...) {
    UtilProcessMessages(true);
  }
  TBodrelLock lock(BodrelMutex);
  PendingRecord = TPendingRecord();
  OpenBodrelFile.clear();
  return emptied;
}

}  // namespace drovel
