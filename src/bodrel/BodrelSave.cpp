#include "bodrel/BodrelSave.h"

#include <algorithm>
#include <cerrno>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "bodrel/BodrelCipher.h"
#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSort.h"
#include "bodrel/TransactionLog.h"
#include "common/Clock.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/OnlineSlots.h"
#include "common/Parallel.h"
#include "common/PosixFile.h"
#include "common/RacksSlots.h"
#include "common/SafeCopy.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

constexpr int FieldBarcode = 182, FieldQty = 180;

// Frees the flag and the busy section on every way out of a save.
class TSaveScope {
 public:
  ~TSaveScope() {
    if (busy_) IOBodrelBusyLeave();
    BodrelSaving = false;
  }
  void Busy() { busy_ = true; }

 private:
  bool busy_ = false;
};

// The span [begin, end) of item n of a CSV line; false when it has fewer.
bool CsvItemSpan(const std::string& line, int n, size_t& begin, size_t& end) {
  size_t i = 0;
  for (int item = 0;; ++item) {
    begin = i;
    if (i < line.size() && line[i] == '"') {
      for (++i; i < line.size(); ++i) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            ++i;
          } else {
            ++i;
            break;
          }
        }
      }
    }
    i = std::min(line.find(',', i), line.size());
    end = i;
    if (item == n) return true;
    if (i >= line.size()) return false;
    ++i;
  }
}

// The change a record line takes as the file stores it: its barcode item,
// from begin to end, becomes middle (the barcode between apostrophes);
// false when the line stays as it is.
bool StoredBarcodeSplice(const std::string& line, size_t& begin, size_t& end, std::string& middle) {
  static const int column = IOBodrelColumnOfFieldID(FieldBarcode);
  if (!CsvItemSpan(line, column, begin, end) || begin == end) return false;
  const std::string_view item = std::string_view(line).substr(begin, end - begin);
  if (item.find('\'') != std::string_view::npos) return false;
  std::string text;
  if (item[0] == '"') {
    StrReadQuoted(std::string(item), 0, text);
  } else {
    text = item;
  }
  StrDecodeLineInPlace(text);
  middle = StrCsvQuote(',', IOBodrelBarcodeToStored(text));
  StrEncodeLineInPlace(middle);
  return true;
}

// A record line as the file stores it: the line itself when it needs no
// change, else scratch.
const std::string& StoredRecordLine(const std::string& line, std::string& scratch) {
  size_t begin = 0, end = 0;
  std::string middle;
  if (!StoredBarcodeSplice(line, begin, end, middle)) return line;
  scratch.assign(line, 0, begin);
  scratch += middle;
  scratch.append(line, end, std::string::npos);
  return scratch;
}

// The record lines written as the file stores them, each barcode put in
// place as the line goes out rather than in a copy of the line.
bool RecordLineSplice(size_t n, const std::string& line, size_t& begin, size_t& end, std::string& middle) {
  return n > 0 && StoredBarcodeSplice(line, begin, end, middle);
}

// The settings as they travel with a bodrel: no password, cut before
// "Sequence=", as one line.
std::string ConfigLine() {
  std::string text = IniSettingsTextWithoutPasswords();
  const size_t sequence = text.find("Sequence=");
  if (sequence != std::string::npos) text.erase(sequence);
  return StrEncodeLine(text);
}

// The twin of a backup written at close: "... of Changed <name>".
std::string ChangedTwin(const std::string& backup) {
  const std::string folder = FileNameFolder(backup);
  std::string name = FileNameOnly(backup);
  const size_t of = name.find(" of ");
  if (of != std::string::npos) name.insert(of + 4, "Changed ");
  return folder + name;
}

std::string CurrentBodrel() { return OpenBodrelFile.empty() ? IOBodrelFullName(BodrelFileName) : OpenBodrelFile; }

// A backup copy's log section: the log as its file holds it, the pending
// entry written; the log stays loaded. False, said, when it cannot be read.
bool BackupLogSection(const std::string& file, const std::string& logFile, TStrList& lines) {
  LogWritePending();
  LogFlushDirtyLogfile();
  if (LogSectionOfBackup(CurrentBodrel(), logFile, lines)) return true;
  lines.clear();
  LogTrace("IOBodrelWriteFile: the log cannot be read for " + file);
  ConfirmMsg(0, "Problem backing up to " + file + "\r\n\r\nThe transaction log cannot be read.");
  return false;
}

// What a backup copy holds, taken from the open bodrel at once, so that it
// can be written on a thread of its own while the bodrel goes on.
struct TBackupImage {
  std::string Target, Header, Config;
  std::shared_ptr<const TStrList> Records;
  TStrList Log, WineryDetails, Racks, Rules, Templates, Backups;
  unsigned Mode = 0;
};

// The copy in flight, if any; it is waited for before any other backup,
// the backups of the close and the close itself.
std::mutex BackupInFlightMutex;
std::future<void> BackupInFlight;

void WriteBackupImage(const TBackupImage& image) {
  // The commit steps that tests watch are those of the window's thread.
  FileCommitStepsQuiet = true;
  // A copy that fails leaves no earlier one under its name.
  FileDeleteIfExists(image.Target);
  std::vector<TListOut> lists =
      BodrelFileLists(image.Header, *image.Records,
                      {&image.Log, &image.WineryDetails, &image.Racks, &image.Rules, &image.Templates, &image.Backups});
  lists[0].Splice = RecordLineSplice;
  TListPrewrite prewrite;
  if (Str8ListsWritePrewrite(image.Target, 8, lists, ConfigSectionName, image.Config, image.Mode, prewrite) &&
      StrListPutInPlace(prewrite)) {
    return;
  }
  const int cause = IOLastResult;
  IOLastResult = 0;
  LogTrace("Backup not written " + image.Target + " (" + IOErrorText(cause) + ")");
  // Shown by the window's thread.
  ConfirmMsg(0, "Problem backing up to " + image.Target + "\r\n\r\n" + IOErrorText(cause));
}

// Joins a finished or running copy at the end of the program too.
struct TBackupInFlightEnd {
  ~TBackupInFlightEnd() { IOBodrelBackupWait(); }
} BackupInFlightEnd;

// The dated backups of a bodrel in a folder, oldest first, without the
// given one: files named "Backup <date> of <base name>.csv".
std::vector<std::pair<QDate, std::string>> DatedBackups(const std::string& folder, const std::string& base,
                                                        const std::string& except) {
  std::vector<std::pair<QDate, std::string>> found;
  const std::string tail = " of " + base + ".csv";
  for (const std::string& name : FileListFolder(folder)) {
    if (name.size() <= 7 + tail.size() || name.compare(0, 7, "Backup ") != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
      continue;
    }
    const std::string dateText = name.substr(7, name.size() - 7 - tail.size());
    const QDate date = StrToDateMultiLang(dateText);
    if (!date.isValid() || StrFromDate(date) != dateText) continue;
    const std::string path = folder + "/" + name;
    if (path != except) found.emplace_back(date, path);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

bool IOBodrelIsWebBodrelName(const std::string& file) {
  std::string name = FileNameOnly(file);
  if (!name.empty() && name[0] == '[') {
    const size_t close = name.find(']');
    if (close != std::string::npos) name = StrTrimLeft(name.substr(close + 1));
  }
  return StrStartsText("www.", name);
}

void IOBodrelUploadToWeb(const std::string& file) {
  if (WebUserName.empty() || !StrStartsText("www.", FileNameOnly(file))) return;
  CallUp(OnlineSlots.WebQueueUpload, file, std::string(), true);
}

bool IOBodrelWriteFile(const std::string& target, bool fullLog, const std::string& logFile, bool saveAs) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  const std::string file = target.empty() ? IOBodrelFolder("") + "/" + IOBodrelBaseName("") + ".bxt" : target;
  // The open bodrel's own file and its log's new entries are one commit.
  const bool ownFile = !fullLog && BodrelIsOpen && IOBodrelSameFile(file, CurrentBodrel());
  auto notWritten = [&](int cause) {
    LogTrace("IOBodrelWriteFile: not written " + file + " (" + IOErrorText(cause) + ")");
    if (fullLog) {
      ConfirmMsg(0, "Problem backing up to " + file + "\r\n\r\n" + IOErrorText(cause));
    } else {
      ErrorReport(315, "Unable to save " + file + "\r\n\r\n" + IOErrorText(cause) +
                           "\r\n\r\nYour changes are kept; the bodrel will be saved again.");
    }
    return false;
  };
  try {
    IOBodrelFlushPendingRecord();
    if (ownFile && LogEntryLost) {
      LogTrace("IOBodrelWriteFile: a change's log entry was not written, not saved " + file);
      ErrorReport(315, "Unable to save " + file + "\r\n\r\nA change could not be written to its transaction log " +
                           LogLogfileName(file) + ", so it is not saved.");
      return false;
    }
    if (fullLog) {
      if (!BackupLogSection(file, logFile, BodrelLogSectionLines)) return false;
    } else {
      BodrelLogSectionLines = {BodrelLogSeeLogfile};
    }

    if (IOBodrelIsWebBodrelName(file)) {
      if (!BodrelReadOnlyPassword.empty()) {
        ConfirmOK(0, "Read-Only password protection is not available for web bodrels and has been removed");
        BodrelReadOnlyPassword.clear();
      }
      if (!BodrelAccessPassword.empty()) {
        ConfirmOK(0, "Bodrel Access password protection is not available for web bodrels and has been removed");
        BodrelAccessPassword.clear();
      }
    }
    const std::string header = IOBodrelHeaderLine(BodrelReadOnlyPassword, BodrelAccessPassword);

    // The record lines go out as they stand, each changed on its way (the
    // barcode's apostrophes, the seal) without a copy of the whole list.
    const TStrList onlyHeader{IOBodrelFieldHeaderLine()};
    const TStrList& records = BodrelLines.empty() ? onlyHeader : BodrelLines;
    const bool sealed = !BodrelAccessPassword.empty();
    bool unsealed = false;

    LogTrace("> Generate Racklist");
    CallUp(RacksSlots.RackGenerateRacklist, CurrentBodrel());
    LogTraceFlush("< Generate Racklist");

    std::vector<TListOut> lists =
        BodrelFileLists(header, records,
                        {&BodrelLogSectionLines, &WineryDetailsLines, &RackLines, &RuleLines, &ReportTemplateLines,
                         &BackupList});
    if (!sealed) {
      lists[0].Splice = RecordLineSplice;
    } else {
      lists[0].Line = [&](size_t n, const std::string& line, std::string& scratch) -> const std::string& {
        if (n == 0) return line;
        std::string sealedLine = IOBodrelScrambleLine(int(n), StoredRecordLine(line, scratch));
        // Never in the clear: without the key nothing is put in place.
        unsealed = unsealed || sealedLine.empty();
        scratch = std::move(sealedLine);
        return scratch;
      };
    }
    // A copy (a backup, another name) gets no wider a mode than the bodrel.
    TListPrewrite prewrite;
    if (saveAs) prewrite.Copy = LogSaveAsCopyName(file);
    // The commit names the copy by its hash, taken as it is written.
    std::optional<TFileHasher> hasher;
    if (ownFile && LogCommitHasEntries(file)) {
      hasher.emplace();
      prewrite.Written = [&](const char* bytes, size_t size) { hasher->Add(bytes, size); };
    }
    const bool written = Str8ListsWritePrewrite(file, 8, lists, ConfigSectionName, ConfigLine(),
                                                FilePermissions(CurrentBodrel()), prewrite);
    BodrelLogSectionLines.clear();
    if (written && unsealed) {
      StrListDropPrewrite(prewrite);
      LogTrace("IOBodrelWriteFile: the access password's key is not held for " + file);
      ErrorReport(315, "Unable to save " + file + "\r\n\r\nIts access password must be entered again.");
      return false;
    }
    if (!written) {
      const int cause = IOLastResult;
      IOLastResult = 0;
      return notWritten(cause);
    }
    const std::string copyHash = hasher ? hasher->Hex() : std::string();
    const TFreeLaterScope keepOldBlocks;
    TLogCommit log;
    if (ownFile && !LogCommitBegin(file, log, copyHash)) {
      const int cause = IOLastResult;
      IOLastResult = 0;
      StrListDropPrewrite(prewrite);
      return notWritten(cause);
    }
    if (!StrListPutInPlace(prewrite)) {
      const int cause = IOLastResult;
      IOLastResult = 0;
      LogCommitTakeBack(log);
      return notWritten(cause);
    }
    if (!copyHash.empty()) IOBodrelNoteFileHash(file, copyHash);
    if (saveAs) {
      // The bodrel is in place: its log's copy follows, or the next open
      // of the bodrel adopts it.
      const std::string newLog = LogLogfileName(file), logCopy = LogSaveAsCopyName(newLog);
      if (FileExists(logCopy) && PosixRename(logCopy, newLog) != 0) {
        ConfirmMsg(0, "Cannot write " + newLog + "\r\n\r\n" + IOErrorText(errno));
      }
      FileCommitStep("log in place");
    }
    if (!LogCommitFinish(log)) {
      // The bodrel is saved; its entries wait in the journal beside the
      // log, which the next save or open writes into it.
      ConfirmMsg(0, "Cannot write " + log.LogFile + "\r\n\r\n" + IOErrorText(IOLastResult));
      IOLastResult = 0;
    }
    if (!fullLog) IOBodrelSaveWineries();
  } catch (...) {
    BodrelLogSectionLines.clear();
    ErrorReport(315, "Exception occurred when attempting to save to " + file);
    return false;
  }
  if (!FileExists(file)) {
    ErrorReport(315, "Unable to create " + file);
    return false;
  }
  return true;
}

bool IOBodrelExport(const std::string& file, bool check, bool saveAs) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  TBodrel work;
  IOBodrelSetFieldHeader(file, work);
  LogTrace("> Export");
  if (check) {
    IOBodrelCheckCorruption();
    LogTraceFlush("  Corruption Check done");
  }
  const bool written = IOBodrelWriteFile(file, false, std::string(), saveAs);
  if (check) {
    IOBodrelCheckCorruption();
    LogTraceFlush("  Saved Local File");
  }
  if (written && IOBodrelIsWebBodrelName(file)) {
    IOBodrelCheckCorruption();
    IOBodrelUploadToWeb(file);
    IOBodrelCheckCorruption();
    LogTrace("  Saved Bodrel To Web");
    IOBodrelUploadToWeb(LogLogfileName(file));
    LogTrace("  Saved Transaction Log To Web");
  }
  LogTrace("< Export");
  return written;
}

bool IOBodrelSave(bool check) {
  if (BodrelSaving.exchange(true)) return true;
  TSaveScope scope;
  if (!IOBodrelBusyTryEnter()) {
    // Another rewrite runs; the changes wait for the next save.
    BodrelSaving = false;
    UtilProcessMessages(false);
    return true;
  }
  scope.Busy();
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  bool ok = true;
  try {
    IOBodrelSaveWineries();
    if (!BodrelIsOpen) return true;
    IOBodrelFlushPendingRecord();
    if (IOBodrelIsReadOnly()) return true;
    if (BodrelChanged) {
      // The entry of the last change goes with it: saved without it, the
      // change would have lost it if the program stopped now. (Undone
      // later, the undo is logged like any change.)
      if (LogHasPending() && IOBodrelSameFile(IOBodrelFullName(LogPendingFile), OpenBodrelFile)) LogWritePending();
      // Cleared first: changes made while the file is written count for
      // the next save.
      BodrelChanged = false;
      // The log's new entries are written with the file (one commit).
      ok = IOBodrelExport(OpenBodrelFile, check);
      if (!ok) BodrelChanged = true;
      FileDeleteIfExists(IOBodrelTagListFileName(OpenBodrelFile));
    } else if (LogLoadedFileName == LogLogfileName(OpenBodrelFile) && !LogFlushDirtyLogfile()) {
      ok = false;
    }
  } catch (...) {
    // The changes stay to be saved, and the user hears that they were not.
    BodrelChanged = true;
    ok = false;
    const std::string what = IniCurrentExceptionText();
    LogTrace("Exception while " + OpenBodrelFile + " was saved: " + what);
    ConfirmError("The bodrel could not be saved:\r\n\r\n" + what);
  }
  return ok;
}

bool IOBodrelSaveAs(const std::string& newFile) {
  TBodrelTrace trace;
  const std::string current = CurrentBodrel();
  if (PathSameFile(newFile, current) || PathSameFile(LogLogfileName(newFile), LogLogfileName(current))) {
    ConfirmMsg(0, "Sorry - You cannot overwrite the current bodrel");
    return false;
  }
  if (FileExists(newFile)) {
    if (ConfirmYesNo(0, newFile + " already exists.\\n\\nDelete and replace the existing bodrel ?", true) != mrYes) {
      return false;
    }
    std::string refused;
    IOBodrelDeleteBodrel(newFile, refused);
    TBodrel work;
    if (!IOBodrelEnsureOpen(current, work, false)) return false;
  }
  // Not held while the replaced file's bodrel closes: a close may wait for
  // a save on another thread.
  TBodrelLock lock(BodrelMutex);
  IOBodrelFlushPendingRecord();
  IOBodrelSave(true);
  LogCloseLogfile();
  const std::string oldLog = LogLogfileName(current), newLog = LogLogfileName(newFile);
  FileDeleteIfExists(newLog);
  // The copy is there whole or not at all: its log and its bodrel are
  // written under names of their own and flushed, then the bodrel takes its
  // name (from then on the open of the new file completes it), then the log.
  const std::string logCopy = LogSaveAsCopyName(newLog);
  if (FileExists(oldLog) && !UtilFileCopy(oldLog, logCopy, true)) {
    const int cause = IOLastResult;
    IOLastResult = 0;
    FileDeleteIfExists(logCopy);
    ConfirmMsg(0, "Cannot copy " + oldLog + " to " + newLog + "\r\n\r\n" + IOErrorText(cause));
    return false;
  }
  FileCommitStep("log copy written");
  if (!IOBodrelExport(newFile, true, true)) {
    FileDeleteIfExists(logCopy);
    return false;
  }

  std::string folder = FileNameFolder(newFile);
  if (!folder.empty()) {
    BodrelsFolder = folder;
    WineriesFolder = BodrelsFolder + "Wineries/";
    UtilForceFolder(WineriesFolder);
    WineryDetailsChanged = true;
    IOBodrelSaveWineries();
  }
  LogOpenLogfile(newFile);
  // The open bodrel goes on as the new file, and its lock goes with it.
  const bool locked = !IOBodrelIsReadOnlyByPassword();
  if (!current.empty()) IOBodrelDeleteLock(current);
  OpenBodrelFile = IOBodrelFullName(newFile);
  if (locked) {
    // A lock that cannot be written does not undo the save.
    const std::string lockFile = FileNameFolder(OpenBodrelFile) + IOBodrelLockFileName(OpenBodrelFile);
    if (!IOBodrelCreateLockFile(lockFile, IOBodrelLockText(IOBodrelLockSelf()))) LogTrace("Lock not written: " + lockFile);
    IOLastResult = 0;
  }
  return true;
}

void IOBodrelRemoveZeroStock() {
  if (RemoveZeroStockBlocked) return;
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  if (IOBodrelRefusesChange("IOBodrelRemoveZeroStock")) return;
  const std::string backup = IOBodrelBackupFileName(std::string(), "Backup", " of ");
  if (!backup.empty()) {
    FileDeleteIfExists(backup);
    IOBodrelWriteFile(backup, true, LogLogfileName(CurrentBodrel()));
  }
  // Most bottles first: the records without any end the file, where they
  // are taken off one by one.
  TSortFields byStock = NoSortFields;
  byStock[0] = fid::Stock;
  IOBodrelSort("R", byStock);
  IOBodrelFlushPendingRecord();
  static const int qtyColumn = IOBodrelColumnOfFieldID(FieldQty);
  TBodrel work;
  while (BodrelLines.size() > 1 && StrToIntClamped(StrCsvGetItem(qtyColumn, BodrelLines.back())) == 0) {
    IOBodrelDeleteLastRecord(std::string(), work);
  }
}

std::string IOBodrelReadFileRacks(const std::string& file) {
  if (!FileExists(file)) return std::string();
  TTextFile text(file);
  std::string line;
  for (;;) {
    UtilProcessMessages(false);
    if (ProgramClosing) return std::string();
    StrReadTextLine(text, line);
    if (line == "Racks") break;
    if (line == "EOF" && text.Eof()) return std::string();
  }
  TStrList racks;
  for (;;) {
    UtilProcessMessages(false);
    if (ProgramClosing) break;
    StrReadTextLine(text, line);
    if (StrCsvGetItem(0, line) == "EOF") break;
    racks.push_back(line);
  }
  return StrListToCsv(racks);
}

std::string IOBodrelReadConfigText(const std::string& file) {
  std::vector<std::string> names(8);
  std::vector<TStrList> lists(8);
  std::vector<TListIn> sections;
  for (size_t k = 0; k < 8; ++k) sections.push_back(TListIn{&names[k], &lists[k]});
  std::string textName, text;
  StrListLoad(file, sections, &textName, &text, false, false, false);
  // Without the nameless eighth section the free text is read as the
  // eighth list.
  std::string line = names[7] == ConfigSectionName && !lists[7].empty() ? lists[7][0] : text.substr(0, text.find("\r\n"));
  return StrDecodeLine(line);
}

void IOBodrelBackupToCsv(const std::string& file, const std::string& prefix, const std::string& joiner) {
  IOBodrelBackupWait();
  if (!BodrelIsOpen || (file.empty() && BodrelFileName.empty())) return;
  const std::string name = IOBodrelBackupFileName(file, prefix, joiner);
  if (name.empty()) return;
  FileDeleteIfExists(name);
  // A failure is told by the writer, with its cause.
  IOBodrelWriteFile(name, true, std::string());
}

void IOBodrelBackupToCsvInBackground(const std::string& file, const std::string& prefix, const std::string& joiner) {
  IOBodrelBackupWait();
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  // A protected bodrel's lines are sealed with its key as they are written.
  if (!BodrelIsOpen || !BodrelAccessPassword.empty()) {
    IOBodrelBackupToCsv(file, prefix, joiner);
    return;
  }
  if (file.empty() && BodrelFileName.empty()) return;
  auto image = std::make_shared<TBackupImage>();
  image->Target = IOBodrelBackupFileName(file, prefix, joiner);
  if (image->Target.empty() || IOBodrelIsWebBodrelName(image->Target)) {
    IOBodrelBackupToCsv(file, prefix, joiner);
    return;
  }
  try {
    IOBodrelFlushPendingRecord();
    LogWritePending();
    LogFlushDirtyLogfile();
    if (!BackupLogSection(image->Target, std::string(), image->Log)) return;
    image->Header = IOBodrelHeaderLine(BodrelReadOnlyPassword, BodrelAccessPassword);
    // The lines as opened are shared with the racks' last rebuild: most
    // often nothing is copied here.
    image->Records = BodrelLines.empty() ? std::make_shared<const TStrList>(TStrList{IOBodrelFieldHeaderLine()})
                                         : IOBodrelLinesCopy();
    CallUp(RacksSlots.RackGenerateRacklist, CurrentBodrel());
    image->WineryDetails = WineryDetailsLines;
    image->Racks = RackLines;
    image->Rules = RuleLines;
    image->Templates = ReportTemplateLines;
    image->Backups = BackupList;
    image->Config = ConfigLine();
    image->Mode = FilePermissions(CurrentBodrel());
  } catch (...) {
    ErrorReport(315, "Exception occurred when attempting to save to " + image->Target);
    return;
  }
  LogTrace("Backup written in the background " + image->Target);
  std::lock_guard<std::mutex> guard(BackupInFlightMutex);
  if (BackupInFlight.valid()) BackupInFlight.get();
  // On a thread kept for such work: none is started while the user waits.
  auto write = std::make_shared<std::packaged_task<void()>>([image] { WriteBackupImage(*image); });
  BackupInFlight = write->get_future();
  RunInBackground([write] { (*write)(); });
}

void IOBodrelBackupWait() {
  std::lock_guard<std::mutex> guard(BackupInFlightMutex);
  if (BackupInFlight.valid()) BackupInFlight.get();
}

namespace {

// The bodrel file's sections as its file holds them, its log put in the
// log section; false when the file is no complete bodrel or its log
// cannot be read.
bool ReadForBackup(const std::string& file, std::vector<TStrList>& lists, std::string& header, std::string& config) {
  std::vector<std::string> names(8);
  lists.assign(8, TStrList());
  std::vector<TListIn> sections{IOBodrelRecordsSection(&header, &lists[0])};
  for (size_t k = 1; k < 8; ++k) {
    TListIn section{&names[k], &lists[k]};
    section.LineLimit = BodrelLineLimit;
    section.ByteLimit = BodrelRecordsByteLimit / 4;
    sections.push_back(section);
  }
  std::string textName, text;
  TListLoadReport report;
  try {
    StrListLoad(file, sections, &textName, &text, false, false, false, nullptr, &report);
  } catch (const std::exception& e) {
    LogTrace("Backup before replacing: " + file + ": " + e.what());
    return false;
  }
  // The seven named lists complete; the settings line may be missing.
  if (report.Failed || report.Overflow || report.TooLong || report.SectionsEnded < 7 ||
      IOBodrelParseHeaderLine(header).Magic != BodrelMagic) {
    return false;
  }
  config = names[7] == ConfigSectionName && !lists[7].empty() ? lists[7][0] : text.substr(0, text.find("\r\n"));
  return LogSectionOfBackup(file, std::string(), lists[1]);
}

}  // namespace

bool IOBodrelBackupBeforeReplacing(const std::string& file, std::string& kept) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  kept.clear();
  const std::string full = IOBodrelFullName(file);
  if (full.empty() || !FileExists(full)) return true;
  const std::string backup = IOBodrelBackupFileName(full, "Backup " + StrFromDate(DateToday()), " of ");
  if (backup.empty()) return false;
  IOBodrelBackupWait();
  std::vector<TStrList> lists;
  std::string header, config;
  if (ReadForBackup(full, lists, header, config)) {
    LogTrace("Backup before replacing " + full + " to " + backup);
    if (!Str8ListsSaveToFile(
            backup, 8,
            BodrelFileLists(header, lists[0], {&lists[1], &lists[2], &lists[3], &lists[4], &lists[5], &lists[6]}),
            config.empty() ? std::string() : ConfigSectionName, config, FilePermissions(full))) {
      const int cause = IOLastResult;
      IOLastResult = 0;
      ConfirmMsg(0, "Problem backing up to " + backup + "\r\n\r\n" + IOErrorText(cause));
      return false;
    }
    kept = backup;
    return true;
  }
  // Not readable as it stands: both files are kept as they are.
  LogTrace("Backup before replacing: " + full + " cannot be read as a bodrel with its log");
  kept = IOBodrelKeepDamagedCopy(full);
  const std::string log = LogLogfileName(full);
  if (!kept.empty() && FileExists(log) && IOBodrelKeepDamagedCopy(log).empty()) kept.clear();
  if (kept.empty()) {
    ConfirmMsg(0, "Problem backing up to " + backup + "\r\n\r\n" + full + " could not be kept.");
    return false;
  }
  return true;
}

void IOBodrelBackupOnClose() {
  IOBodrelBackupWait();
  const std::string bodrel = CurrentBodrel();
  const std::string local = IOBodrelBackupFileName(bodrel, "Local_Copy", " of ");
  if (local.empty() || !FileExists(local)) return;
  const std::string today = StrFromDate(DateToday());
  const std::string dated = IOBodrelBackupFileName(bodrel, "Backup " + today, " of ");
  if (AutoBackupBodrel != "Y") {
    FileDeleteIfExists(local);
  } else {
    std::string daily = BackupNewFileDaily;
    if (daily.empty()) daily = "Y,5";
    if (daily.size() == 1) daily += ",5";
    const int keep = StrToIntClamped(StrCsvGetItem(1, daily));
    const bool isDated = StrCsvGetItem(0, daily) == "Y";
    const std::string undated = IOBodrelBackupFileName(bodrel, "Backup", " of ");
    const std::string target = isDated ? dated : undated;
    if (!target.empty()) {
      // The new backup first: the old ones go only once it exists.
      LogTrace("1. IOBodrelCopyfile " + local + " to " + target);
      if (IOBodrelCopyfile(local, target, false).empty()) {
        const int cause = IOLastResult;
        IOLastResult = 0;
        LogTrace("   not copied: " + IOErrorText(cause));
        ConfirmMsg(0, "Problem backing up to " + target + "\r\n\r\n" + IOErrorText(cause) +
                          "\r\n\r\nThe earlier backups were kept.");
      } else {
        if (isDated) {
          // Only files of the backup folder whose names have the backup
          // form are ever deleted, and the folder itself tells which ones
          // there are.
          auto backups = DatedBackups(IOBodrelFolder(target), IOBodrelBaseName(bodrel), target);
          while (keep > 0 && int(backups.size()) >= keep) {
            const std::string& oldest = backups.front().second;
            FileDeleteIfExists(oldest);
            FileDeleteIfExists(ChangedTwin(oldest));
            backups.erase(backups.begin());
          }
          BackupList.clear();
          for (const auto& backup : backups) BackupList.push_back(backup.second);
          BackupList.push_back(target);
        }
        LogTrace("2. del old copy");
        if (isDated && !undated.empty()) FileDeleteIfExists(undated);
      }
      LogTrace("3. done copyfile");
    }
  }
  if (AutoBackupBodrelOnClose == "Y" && !dated.empty()) {
    const std::string changed = ChangedTwin(dated);
    FileDeleteIfExists(changed);
    IOBodrelWriteFile(changed, true, std::string());
  }
}

}  // namespace drovel
