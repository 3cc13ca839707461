#include "bodrel/Undo.h"

#include "bodrel/BodrelIO.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/TransactionLog.h"
#include "common/Clock.h"
#include "common/Dates.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsRacks.h"
#include "common/Usefull.h"
#include "common/WindowSlots.h"

namespace drovel {

namespace {

bool SameWine(const TBodrel& a, const TBodrel& b) {
  const TWineStrings &x = a.Wine.Names, &y = b.Wine.Names;
  return a.Wine.Vintage == b.Wine.Vintage && StrSameText(x.Winery, y.Winery) && StrSameText(x.Label, y.Label) &&
         StrSameText(x.Variety, y.Variety);
}

void Register(int kind, const std::string& file, const TBodrel& changed, int n, const std::string& what) {
  if (UndoSuspended) return;
  TBodrel stored;
  IOBodrelReadRecord(file, stored, n);
  const std::string caption = "Undo \"" + what + IOBodrelWineName(stored) + "\"";
  CallUp(WindowSlots.MainSetUndoButton, true, "Oops..." + caption);
  UndoStep.Kind = uint8_t(kind);
  UndoStep.RecordNumber = n;
  UndoStep.File = file;
  UndoStep.Record.Saved = stored;
  UndoStep.Changed = changed;
  UndoStep.LogText = IOBodrelGetLogText(stored);
  UndoStep.TagNext = UndoTagNextNoted;
}

}  // namespace

void UndoSetSuspended(bool suspended) { UndoSuspended = suspended; }

void UndoRegisterAdd(const std::string& file, const TBodrel& record, int n) {
  Register(UndoAdd, file, record, n, "Add ");
}

void UndoRegisterSave(const std::string& file, const TBodrel& record, int n) {
  Register(UndoSave, file, record, n, "Save Wine details of ");
}

void UndoRegisterDrovel(const std::string& file, const TBodrel& record, int n) {
  Register(UndoDrovel, file, record, n, "Drovel a bottle of ");
}

void UndoLastAction() {
  if (UndoSuspended || UndoStep.Kind == UndoNone) return;
  TBodrelLock lock(BodrelMutex);
  const TUndoStep step = UndoStep;
  const int n = step.RecordNumber;
  TBodrel saved = step.Record.Saved;
  TBodrel current = BlankBodrel;
  IOBodrelReadRecord(step.File, current, n);
  // Records may have moved since (a rule took the wine away): another wine
  // that now holds the number is never written over.
  if (!SameWine(current, saved) && !SameWine(current, step.Changed)) {
    LogTrace("Undo: record " + std::to_string(n) + " no longer holds " + IOBodrelWineName(saved));
    UndoClear();
    return;
  }
  // A step whose change never reached the record (a take-out cancelled in
  // its confirmation) has nothing to take back, nor the pending entry,
  // which is then an earlier change's.
  const bool changed = step.Kind == UndoAdd || !(current == saved);
  // While the change's entry is still pending, dropping it leaves no trace
  // of the change; once written, the undo is logged like any change, so
  // that the log's stock comes back too.
  const bool entryPending = changed && LogHasPending();
  if (changed) LogDropPending();
  if (step.Kind == UndoAdd) {
    IOBodrelDeleteRecord(step.File, saved, n, false);
  } else if (changed && !IOBodrelRefusesChange("UndoLastAction")) {
    // The record gets back exactly what it held: the change is taken back,
    // not made again, so no history line and no new Modified date.
    LogNoteBefore(current);
    IOBodrelWriteRecord(step.File, saved, n, false);
    LogNoteAfter(step.File, saved, StrFromDate(DateToday()));
  }
  if (!step.TagNext.empty()) TagNext = step.TagNext;
  // The page's wine log is left alone: it belongs to the wine shown, which
  // takes it back as its history when saved.
  if (n == MainBodrelRecordNo) {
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
