/*
 * Does the timed work of an open bodrel in order on each tick: the autosave with its optional
 * backup under the save lock, the queueing of a SYNC command, then one waiting web error. Both
 * countdowns drop by at most one per call, so the caller's rhythm sets their length.
 */
#include <mutex>

#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Neighbours.h"
#include "common/OnlineSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/Usefull.h"

namespace drovel {

void IOBodrelAutosaveTick() {
  if (MainLockEnter(MainSaveLock)) {
    if (TraceDepth <= 1 && BodrelAutosaveSeconds > 0 && !BodrelImporting) {
      if (--BodrelAutosaveSeconds <= 1) {
        if (BodrelAutosaveEnabled != "N") {
          IOBodrelSave(true);
          if (AutoBackupBodrel == "Y") {
            LogTraceFlush("> Autobackup");
            IOBodrelBackupToCsv(OpenBodrelFile, "Local_Copy", " of ");
            LogTrace("< Autobackup");
          }
        }
        // 5 minutes give 300, which reaches 1 and saves on the 299th counted call; 0 minutes give
        // 0, which the test above then skips.
        BodrelAutosaveSeconds = StrToIntClamped(IOBodrelAutosaveMinutes) * 60;
      }
    }
  } else {
    LogTrace("Main Save blocked");
  }
  MainLockLeave(MainSaveLock);

  if (BodrelIsOpen && BodrelSyncCountdown > 0 && --BodrelSyncCountdown <= 1) {
    if (!IOBodrelIsReadOnly()) CallUp(OnlineSlots.WebQueueCommand, std::string("SYNC"), OpenBodrelFile, std::string());
    BodrelSyncCountdown = 60;
  }

  std::string error;
  {
    std::lock_guard<std::mutex> lock(WebQueueMutex);
    if (!WebErrorList.empty()) {
      // Copied out, so that the dialog opens with the mutex released.
      error = WebErrorList.front();
      WebErrorList.erase(WebErrorList.begin());
    }
  }
  if (!error.empty()) {
    ConfirmOK(0, "Error while communicating via the internet : " + StrCsvGetItem(5, error) +
                     "\r\n\r\nPlease try again later");
  }
}

void IOBodrelTick() {
  TBodrelTrace trace;
  if (TraceDepth == 1) MainIsTerminating();
}

}  // namespace drovel
