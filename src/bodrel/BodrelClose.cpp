/*
 * Carries a bodrel through closing, creating and deleting: what is pending is saved, the shared
 * state in memory is reset, and the files on disk are removed or written anew. IOBodrelClose is
 * the centre; program exit, creation and deletion go through it and take its false as "the bodrel
 * stays open". BodrelMutex is held while the shared lines and flags are reset, but not in the
 * loops that wait and serve window messages. Creation depends on its order: web lock, close,
 * reset, delete the old files, write the empty file, open it.
 */
#include "bodrel/BodrelClose.h"

#include <QThread>

#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/TransactionLog.h"
#include "bodrel/Undo.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Neighbours.h"
#include "common/OnlineSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "common/WindowSlots.h"

namespace drovel {

namespace {

constexpr int WebQueueRounds = 300;   // of 100 ms

// Marks a close as running for as long as the object lives, so the flag is reset on every way out,
// an exception included. It is a plain flag and no counter: a second guard would reset it too
// early, which is why IOBodrelClose tests it before making one.
class TCloseGuard {
 public:
  TCloseGuard() { BodrelCloseGuard = true; }
  ~TCloseGuard() { BodrelCloseGuard = false; }
};

// The lock is held just for the look. The queue may change right afterwards, so the answer holds
// for one round of waiting and no longer.
bool WebQueueEmpty() {
  std::lock_guard<std::mutex> lock(WebQueueMutex);
  return WebCommandQueue.empty();
}

std::string Status(const std::string& reply) { return StrCsvGetItem(0, reply); }

// The first bytes of a file; empty for a missing or empty file.
bool FileHasBytes(const std::string& file) { return FileGetSize(file) > 0; }

}  // namespace

bool IOBodrelClose() {
  // Messages served in the waits below can lead back here. The inner call returns true at once and
  // leaves the work to the outer one.
  if (BodrelCloseGuard) return true;
  TCloseGuard guard;
  // A copy still in flight is finished: nothing of it outlives the close.
  IOBodrelBackupWait();
  const std::string file = OpenBodrelFile;
  // With the default of 600 rounds this waits at least a minute for a save that does not end.
  // BodrelMutex is not taken yet, so a save that needs it can go on.
  for (int round = 0; round < BodrelCloseWaitRounds && IOBodrelIsBusy(); ++round) {
    UtilProcessMessages(true);
    QThread::msleep(100);
  }
  if (IOBodrelIsBusy()) {
    UtilProcessMessages(true);
    // Closing now would drop what the running save has not written yet.
    LogTrace("IOBodrelClose: still busy " + file);
    ConfirmMsg(0, FileNameOnly(file) + " is still being saved and stays open.\r\n\r\nPlease try again in a moment.");
    return false;
  }

  TBodrelTrace trace;
  {
    TBodrelLock lock(BodrelMutex);
    UndoClear();
    CallUp(OnlineSlots.KVLStopThread, true);
    // The pending record has to reach the lines before the save, or its last edits would be
    // missing from the file.
    IOBodrelFlushPendingRecord();
    IOBodrelSave(true);
    // A changed flag that is still set after the save is the sign that the save failed. A
    // read-only bodrel is closed without the question.
    if (BodrelIsOpen && BodrelChanged && !IOBodrelIsReadOnly()) {
      if (ConfirmYesNo(0, FileNameOnly(file) + " could not be saved.\r\n\r\nClose it anyway and lose your changes?",
                       true) != mrYes) {
        return false;
      }
      // The entries of the changes given up go with them: the log keeps
      // describing the bodrel's file.
      BodrelChanged = false;
      LogDropUnsavedEntries();
    }
    LogCloseLogfile();

    if (BodrelIsOpen) {
      // The backup is made while the bodrel still counts as open and its lines are in memory; both
      // are gone a few steps later.
      IOBodrelBackupOnClose();
      if (!UtilAppTerminating()) LogTrace("  IO: Closed  \"" + file + "\"");
      BodrelIsOpen = false;
      if (StrStartsText("www.", FileNameOnly(file))) {
        CallUp(OnlineSlots.WebQueueCommand, std::string("CLOSE"), file, std::string());
      }
      IOBodrelDeleteLock(file);
    }
    // No list of a protected bodrel's tags outlives its close.
    if (!file.empty() && !BodrelAccessPassword.empty()) FileDeleteIfExists(IOBodrelTagListFileName(file));
    // The password goes after the tag list above, whose deletion depends on it. The higher stamp
    // tells holders of data taken from the lines that it is out of date.
    OpenBodrelFile.clear();
    BodrelAccessPassword.clear();
    BodrelLines.clear();
    ++BodrelLinesStamp;
    BodrelChanged = false;
    WineryDetailsChanged = false;
    LogWithholdRecordText = false;
    LogEntryLost = false;
  }
  // The web thread may need the open bodrel's lock to work off its queue.
  if (MainStartCountdown == 0) CallUp(OnlineSlots.DoWebWaitForQueue);
  return true;
}

bool IOBodrelCloseAtExit() {
  IOBodrelFlushPendingRecord();
  IOBodrelSave(true);
  // Unlike the wait in IOBodrelClose, this one has no limit of rounds: the program does not go on
  // to close while a save runs.
  while (BodrelSaving) {
    MainStatusText("Saving Bodrel");
    UtilProcessMessages(true);
    QThread::msleep(10);
  }
  MainStatusText("Closing");
  CallUp(OnlineSlots.DoWebWaitForQueue);
  const bool closed = IOBodrelClose();
  UtilProcessMessages(true);
  CallUp(OnlineSlots.DoWebWaitForQueue);
  return closed;
}

bool IOBodrelCreateEmptyBodrel(const std::string& file, TBodrel& work) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  LogCreateLogfile(file);
  IOBodrelSetFieldHeader(file, work);
  const TStrList records{BodrelLines.empty() ? IOBodrelFieldHeaderLine() : BodrelLines[0]};
  LogTrace("  CreateEmptybodrel => Str8ListsSaveToFile " + file);
  const bool written = IOBodrelSavePlainFile(file, records);
  LogTrace("  CreateEmptybodrel <= Str8ListsSaveToFile " + file);
  if (!written) ErrorReport(315, "Unable to create " + file);
  return written;
}

bool IOBodrelCreateNewBodrel(const std::string& file, TBodrel& work) {
  TBodrelTrace trace;
  const bool web = CallUpOr(OnlineSlots.WebIsWebBodrel, false, IOBodrelFileWithExt(file));
  std::string reply = "0";
  bool onServer = false;
  if (web) {
    reply = CallUpOr(OnlineSlots.WebImmediateBodrelLock, WebReplyUnreachable, file);
    onServer = Status(reply) != "7";
  }
  if (web && onServer && Status(reply) == "0") {
    CallUp(OnlineSlots.DoWebShowProgress);
    std::string download = CallUpOr(OnlineSlots.WebImmediateDownloadFile, WebReplyUnreachable, file);
    if (Status(download) == "0") download = CallUpOr(OnlineSlots.WebImmediateDownloadFile, WebReplyUnreachable, LogLogfileName(file));
    if (Status(download) != "0") onServer = false;
  }
  // A refusal by the server ends the creation here, before the open bodrel is closed or a file
  // deleted. Status "7" does not count as a refusal, because it has cleared onServer.
  if (web && onServer && Status(reply) != "0") {
    const std::string status = Status(reply);
    if (status == "8") {
      ConfirmMsg(0, file + " is currently locked by " + StrCsvGetItem(3, reply) + "\r\n\r\nPlease try again later.");
    } else if (status == "98") {
      ConfirmMsg(0, "Sorry, there was a problem accessing the internet so the web bodrel server could not be "
                    "reached.\r\n\r\nPlease try again later.");
    } else {
      ConfirmMsg(0, "Sorry, there was a problem accessing the internet so the web bodrel could not be created."
                    "\r\n\r\nPlease try again later.\r\n\r\nThe error reported by the web was....\r\n" +
                        StrCsvGetItem(3, reply));
    }
    return false;
  }

  UndoClear();
  if (!IOBodrelClose()) return false;
  IOBodrelWaitForWebQueue();
  {
    // The close has dropped the lines; the log section, backup list, racks and file name are
    // emptied as well, so that nothing of the former bodrel gets into the new one.
    TBodrelLock lock(BodrelMutex);
    BodrelLines.clear();
    ++BodrelLinesStamp;
    BodrelLogSectionLines.clear();
    BackupList.clear();
    RackLines.clear();
    BodrelFileName.clear();
    BodrelAccessPassword.clear();
  }
  MainBusyOn();
  IOBodrelWaitForWebQueue();
  FileDeleteIfExists(file);
  FileDeleteIfExists(LogLogfileName(file));
  IOBodrelWaitForWebQueue();
  LogTrace("  Createbodrel => CreateEmptybodrel " + file);
  const bool created = IOBodrelCreateEmptyBodrel(file, work);
  LogTrace("  Createbodrel <= CreateEmptybodrel " + file);
  // Uploaded when the file was written, the server has no bodrel of that name and the last web
  // reply was one of the two accepted codes.
  if (created && web && !onServer && (WebLastReplyStatus == "0" || WebLastReplyStatus == "7")) {
    CallUp(OnlineSlots.DoWebShowProgress);
    LogTrace("  Createbodrel => Save " + file + "  To Web");
    IOBodrelExport(file, true);
    LogTrace("  Createbodrel <= Saved " + file + "  To Web");
  }
  if (created) BodrelUserOpenBodrel(file);
  MainBusyOff();
  return created;
}

// The folder part is left alone. "my_wines.com.bxt.bxt" becomes first "my_wines.com.bxt", then
// "my_wines.bxt" and at last "my wines.bxt". The loops run until nothing is found, so repeated
// endings shrink to one.
std::string BodrelTidyNewName(const std::string& file) {
  std::string name = FileNameOnly(file);
  for (size_t p; (p = StrFindText(name, ".bxt.bxt")) != std::string::npos;) name.erase(p, 4);
  for (size_t p; (p = StrFindText(name, ".com")) != std::string::npos;) name.erase(p, 4);
  StrReplaceCharInPlace(name, '_', ' ');
  return FileNameFolder(file) + name;
}

bool BodrelCreateBodrel(const std::string& given) {
  const std::string file = BodrelTidyNewName(given);
  if (FileExists(file)) {
    if (ConfirmYesNo(0, file + " already exists.\\n\\nDelete the existing bodrel ?", true) != mrYes) return false;
    std::string refused;
    IOBodrelDeleteBodrel(file, refused);
    if (!refused.empty()) return false;
  }
  LogTrace(" > BodrelCreateBodrel " + file);
  TBodrel work;
  const bool created = IOBodrelCreateNewBodrel(file, work);
  LogTrace(" < BodrelCreateBodrel " + file);
  CallUp(WindowSlots.MainForgetShownRecord);
  MainRequestDisplay();
  IOBodrelCreateDropdownLists();
  return created;
}

void IOBodrelDeleteFiles(const std::string& file) {
  FileDeleteIfExists(file);
  const std::string log = LogLogfileName(file);
  if (!log.empty()) FileDeleteIfExists(log);
  IOBodrelDeleteLock(file, false);
}

void IOBodrelDeleteBodrel(const std::string& file, std::string& refused) {
  TBodrelTrace trace;
  refused.clear();
  if (StrLowerCase(file.size() >= 3 ? file.substr(file.size() - 3) : file) != "bxt") {
    ConfirmMsg(0, file + " is not a bodrel");
    refused = file;
    return;
  }
  // A file without bytes is deleted without closing the open bodrel. For others the close comes
  // first, and its failure refuses the deletion when the file is the very one that stays open.
  if (FileExists(file) && !FileHasBytes(file)) {
    FileDeleteIfExists(file);
  } else if (!IOBodrelClose() && BodrelIsOpen && !OpenBodrelFile.empty() &&
             IOBodrelFullName(file) == OpenBodrelFile) {
    // The open bodrel kept changes that could not be saved.
    refused = file;
    return;
  }
  LogCloseLogfile();
  CallUp(OnlineSlots.WebDeleteWebStamp, file);
  CallUp(OnlineSlots.WebDeleteWebStamp, LogLogfileName(file));
  IOBodrelDeleteFiles(file);
}

void BodrelDeleteAllWines() {
  TBodrelTrace trace;
  {
    TBodrelLock lock(BodrelMutex);
    if (IOBodrelRefusesChange("BodrelDeleteAllWines")) return;
    UndoClear();
    // Without this a later flush could write the pending record back into the emptied list.
    PendingRecord.Number = 0;
    BodrelLines.clear();
    ++BodrelLinesStamp;
    LogCreateLogfile(OpenBodrelFile);
    BodrelChanged = true;
  }
  IOBodrelSave(true);
}

void IOBodrelWaitForWebQueue() {
  // Nothing works off the queue while the web subsystem is missing.
  if (!OnlineSlots.WebProcessQueueHead) return;
  // Ends as soon as the queue is found empty. When the rounds run out it returns with commands
  // still queued, and the callers carry on.
  for (int round = 0; round < WebQueueRounds && !WebQueueEmpty(); ++round) {
    OnlineSlots.WebProcessQueueHead();
    QThread::msleep(100);
    UtilProcessMessages(true);
  }
}

}  // namespace drovel
