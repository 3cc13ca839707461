#pragma once
// Undo of the last of three record changes: the add of a wine, the save of
// a wine's changed details and the take-out of one bottle. One step is held
// at a time; any operation that could make its saved copy stale clears it.
#include <cstdint>
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// The kinds of step.
constexpr int UndoNone = 0, UndoAdd = 1, UndoSave = 2, UndoDrovel = 3;

struct TUndoRecord {
  TBodrel Saved;  // the record as stored right after an add, right before a change
};

struct TUndoStep {
  uint8_t Kind = UndoNone;
  int32_t RecordNumber = 0;
  std::string File;
  TUndoRecord Record;
  // The wine as the change names it: a save of its details may rename it,
  // and its record is then found under either name.
  TBodrel Changed;
  std::string LogText;  // the saved copy's Log text
  std::string TagNext;  // "Tag Next" as the tags dialog noted it
};
inline TUndoStep UndoStep;
// While set, registering, clearing and undoing do nothing (imports, rules).
inline bool UndoSuspended = false;
// The tags dialog notes "Tag Next" here before it allocates tags, so that
// an undo can put the number back.
inline std::string UndoTagNextNoted;

void UndoSetSuspended(bool suspended);
// The record given is the wine as the change leaves it (for an add, the
// wine added).
void UndoRegisterAdd(const std::string& file, const TBodrel& record, int n);
void UndoRegisterSave(const std::string& file, const TBodrel& record, int n);
void UndoRegisterDrovel(const std::string& file, const TBodrel& record, int n);
void UndoLastAction();
// Forgets the step; the change it held reaches the transaction log now.
void UndoClear();
void UndoGetSavedRecord(TBodrel& record);
// The record's Log becomes the saved Log text.
void UndoRestoreLogText(const std::string& file, TBodrel& record);

}  // namespace drovel
