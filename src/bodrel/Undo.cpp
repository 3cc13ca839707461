#include "bodrel/Undo.h"

#include "bodrel/BodrelIO.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/TransactionLog.h"
#include "common/Clock.h"
#include "common/Dates.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/SettingsRacks.h"
#include "common/WindowSlots.h"

namespace drovel {

namespace {

void Register(int kind, const std::string& file, int n, const std::string& what) {
  if (UndoSuspended) return;
  TBodrel stored;
  IOBodrelReadRecord(file, stored, n);
  const std::string caption = "Undo \"" + what + IOBodrelWineName(stored) + "\"";
  CallUp(WindowSlots.MainSetUndoButton, true, "Oops..." + caption);
  UndoStep.Kind = uint8_t(kind);
  UndoStep.RecordNumber = n;
  UndoStep.File = file;
  UndoStep.Record.Saved = stored;
  UndoStep.LogText = IOBodrelGetLogText(stored);
  UndoStep.TagNext = UndoTagNextNoted;
}

}  // namespace

void UndoSetSuspended(bool suspended) { UndoSuspended = suspended; }

void UndoRegisterAdd(const std::string& file, const TBodrel&, int n) { Register(UndoAdd, file, n, "Add "); }

void UndoRegisterSave(const std::string& file, const TBodrel&, int n) {
  Register(UndoSave, file, n, "Save Wine details of ");
}

void UndoRegisterDrovel(const std::string& file, const TBodrel&, int n) {
  Register(UndoDrovel, file, n, "Drovel a bottle of ");
}

void UndoLastAction() {
  if (UndoSuspended || UndoStep.Kind == UndoNone) return;
  const TUndoStep step = UndoStep;
  // While the change's entry is still pending, dropping it leaves no trace
  // of the change; once written, the undo is logged like any change, so
  // that the log's stock comes back too.
  const bool entryPending = LogHasPending();
  LogDropPending();
  TBodrel saved = step.Record.Saved;
  if (step.Kind == UndoAdd) {
    IOBodrelDeleteRecord(step.File, saved, step.RecordNumber, false);
  } else {
    saved.Data.Modified = StrFromDate(DateToday());
    IOBodrelModifyRecord(step.File, saved, step.RecordNumber, BlankBodrel, std::string(), "*", false, true);
    CallUp(PagesSlots.MainWineLogAppend, IOBodrelGetLogText(saved));
  }
  UndoRestoreLogText(step.File, saved);
  if (!step.TagNext.empty()) TagNext = step.TagNext;
  if (step.RecordNumber == MainBodrelRecordNo) {
    MainClearAllPages();
  } else if (WindowSlots.IOBodrelRefreshBodrelGrid) {
    CallUp(WindowSlots.IOBodrelRefreshBodrelGrid);
  } else {
    MainRequestDisplay();
  }
  if (entryPending) LogDropPending();
  UndoClear();
  IOBodrelFlushPendingRecord();
}

void UndoClear() {
  if (UndoSuspended) return;
  CallUp(WindowSlots.MainSetUndoButton, false, std::string("Can't Undo"));
  UndoStep.Kind = UndoNone;
  LogWritePending();
}

void UndoGetSavedRecord(TBodrel& record) { record = UndoStep.Record.Saved; }

void UndoRestoreLogText(const std::string&, TBodrel& record) { IOBodrelSetLogText(record, UndoStep.LogText); }

}  // namespace drovel
