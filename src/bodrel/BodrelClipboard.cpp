// The wine clipboard (the shopping list): a second records list that the
// record routines work on while ClipboardMode is on, written to
// "Wine Clipboard.bxt" in the Bodrels folder when clipboard mode ends.
#include "bodrel/BodrelIO.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "common/CommonTypes.h"
#include "common/DoConfirm.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/PosixFile.h"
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
  if (ClipboardMode) return;
  ClipboardMode = true;
  IOBodrelShowBodrelName();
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
  IOBodrelShowBodrelName();
}

void IOBodrelClipboardLoad() {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  const std::string file = BodrelsFolder + ClipboardFileName;
  if (BodrelsFolder.empty() || !FileExists(file) || FileGetSize(file) == 0) return;
  if (!PosixIsOwnFile(file)) {
    LogTrace("Shopping list not read, not a file of this user's: " + file);
    return;
  }
  std::string header;
  TStrList lines;
  TListLoadReport report;
  report.Quiet = true;
  try {
    StrListLoad(file, {IOBodrelRecordsSection(&header, &lines)}, nullptr, nullptr, false, false, false, nullptr,
                &report);
  } catch (const std::exception& e) {
    LogTrace(std::string("Shopping list: ") + e.what());
    report.Failed = true;
  }
  if (report.Failed || report.Overflow || report.TooLong || report.SectionsEnded < 1 || header != BodrelMagic) {
    // Kept under another name: the next end of clipboard mode writes or
    // deletes the file.
    const std::string copy = IOBodrelKeepDamagedCopy(file);
    LogTrace("Shopping list not read: " + file + (copy.empty() ? std::string() : ", kept as " + copy));
    ConfirmMsg(0, "Your shopping list " + file + " could not be read" +
                      (copy.empty() ? std::string(".") : ";\r\n\r\nit was kept as " + copy + "."));
    return;
  }
  if (lines.empty()) lines.push_back(StrEncodeLine(IOBodrelFieldHeaderLine()));
  ClipboardLines = std::move(lines);
  ClipboardChanged = false;
  ClipboardHoldsSealed = false;
  LogTrace("Shopping list read: " + std::to_string(ClipboardLines.size() - 1) + " wines");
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
