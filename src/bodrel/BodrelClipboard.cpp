// The wine clipboard (the shopping list): a second records list that the
// record routines work on while ClipboardMode is on, written to
// "Wine Clipboard.bxt" in the Bodrels folder when clipboard mode ends.
#include "bodrel/BodrelIO.h"
#include "bodrel/RecordChanges.h"
#include "common/CommonTypes.h"
#include "common/DoConfirm.h"
#include "common/Logger.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "common/Utils.h"

namespace drovel {

namespace {

// Switches clipboard mode on for one call when it was off, and ends it
// (which writes or deletes the file) when the call is done.
class TClipboardCall {
 public:
  TClipboardCall() : own_(!ClipboardMode) { IOBodrelClipboardBegin(); }
  ~TClipboardCall() {
    if (own_) IOBodrelClipboardEnd();
  }
  TClipboardCall(const TClipboardCall&) = delete;
  TClipboardCall& operator=(const TClipboardCall&) = delete;

 private:
  bool own_;
};

}  // namespace

void IOBodrelClipboardBegin() {
  TBodrelLock lock(BodrelMutex);
  ClipboardMode = true;
}

void IOBodrelClipboardEnd() {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  if (!ClipboardMode) return;
  const std::string file = BodrelsFolder + ClipboardFileName;
  if (ClipboardLines.size() > 1 && !ClipboardHoldsSealed) {
    if (ClipboardChanged) {
      LogTrace("  Saving " + file);
      if (IOBodrelSavePlainFile(file, ClipboardLines)) {
        ClipboardChanged = false;
      } else {
        ErrorReport(315, "Unable to save the Wine Clipboard to " + file);
      }
    }
  } else {
    FileDeleteIfExists(file);
  }
  ClipboardMode = false;
}

void IOBodrelClipboardSave() {
  IOBodrelClipboardBegin();
  IOBodrelClipboardEnd();
}

bool IOBodrelAddToClipboard(const TBodrel& record) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  const TWineStrings& names = record.Wine.Names;
  if (names.Winery.empty() && names.Label.empty() && names.Variety.empty()) return false;
  TClipboardCall call;
  TBodrel wine = record;
  if (IOBodrelAddOrMergeRecord(ClipboardFileName, wine) < 0) return false;
  if (!BodrelAccessPassword.empty()) ClipboardHoldsSealed = true;
  ClipboardChanged = true;
  return true;
}

void IOBodrelClipboardClear() {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  TClipboardCall call;
  ClipboardLines.clear();
  // The field-name line is built, not taken from the open bodrel: with no
  // bodrel open there is none to take.
  TBodrel work;
  IOBodrelSetFieldHeader(ClipboardFileName, work);
  ClipboardHoldsSealed = false;
  ClipboardChanged = true;
}

}  // namespace drovel
