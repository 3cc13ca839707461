// The queue of tag take-outs and the batch files of the server folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "common/Clock.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/PosixFile.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesView.h"
#include "pages/RecordCommands.h"
#include "racks/DoScan.h"
#include "racks/ScanSearch.h"

namespace drovel {

namespace {

// The fields a queue line carries, in their order.
constexpr int QueueFields[] = {fid::Tag,         fid::Barcode2005, fid::Vintage2005, fid::Qty2005, fid::Price2005,
                               fid::Winery2005,  fid::Label2005,   fid::Variety2005, fid::Region2005};

// Key and value are quoted together as one item, the first of the two forms QueueItems reads back.
std::string QueueItem(const std::string& key, const std::string& value) {
  return StrCsvQuote(',', key + "=" + value);
}

// The items of a line split at commas outside quotes, unquoted: a whole
// item in quotes ("Tag=a,b") or a value in quotes (Tag="a,b").
TStrList QueueItems(const std::string& line) {
  TStrList items;
  std::string item;
  bool sawEquals = false;
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    // A quote opens a quoted value only right after the item's first equals sign. In Tag=a"b the
    // quote is plain text and is kept.
    const bool valueStart = sawEquals && !item.empty() && item.back() == '=' && item.find('=') == item.size() - 1;
    if (c == '"' && (item.empty() || valueStart)) {
      // StrReadQuoted moves the index itself, so the step at the loop's end is skipped. The quoted
      // text may have held the equals sign, so the item is searched for it again.
      i = StrReadQuoted(line, i, item);
      sawEquals = item.find('=') != std::string::npos;
      continue;
    }
    if (c == ',') {
      items.push_back(std::move(item));
      // A moved-from string has no certain content, so it is emptied before the next item is
      // gathered.
      item.clear();
      sawEquals = false;
    } else {
      item += c;
      if (c == '=') sawEquals = true;
    }
    ++i;
  }
  // The last item has no comma after it. An empty line thus gives one empty item, which
  // DoScanParseQueueLine passes over for want of an equals sign.
  items.push_back(std::move(item));
  return items;
}

void ShowProgress() {
  if (ScanView.ProgressChanged) ScanView.ProgressChanged();
}

void AdvanceProgress(int by) {
  ScanProgress.Position = std::min(ScanProgress.Max, ScanProgress.Position + by);
  ShowProgress();
}

int OpenRecordCount() {
  TBodrel work;
  return IOBodrelRecordCount(std::string(), work);
}

// -1 stands for a record that cannot be read. Compared with an earlier stock of 0 or more, it
// counts as a change.
int StoredStock(int n) {
  TBodrel r = BlankBodrel;
  return IOBodrelReadRecord(std::string(), r, n) ? r.Data.Qty : -1;
}

// The position of the tag in the record's tag list, leading zeros and
// case ignored; -1 when no bottle carries it.
int BottleWithTag(const TBodrel& record, const std::string& wanted) {
  const TStrList& tags = IOBodrelCacheTags(record.Data.Tags);
  for (size_t i = 0; i < tags.size(); ++i) {
    if (StrSameText(StrStripLeadingZeros(StrTrim(tags[i])), wanted)) return int(i);
  }
  return -1;
}

// The open bodrel's record with a bottle carrying the tag; the record gets
// that bottle as its chosen one. A record is decoded only when its stored
// tag list holds the tag's text: a tag take-out reads the bodrel's lines,
// not every record.
int FindTagInOpenBodrel(const std::string& code, TBodrel& found) {
  const std::string wanted = StrStripLeadingZeros(StrTrim(code));
  // A blank code ends here with found left as the caller set it; a miss at the end of the search
  // blanks it.
  if (wanted.empty()) return 0;
  TWineFilter filter = BlankFilter;
  filter.Data.SelectedTag = code;
  // Texts that the stored form may write otherwise go the long way.
  if (std::any_of(wanted.begin(), wanted.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }))
    return ScanFindByTag(found, filter);
  // The stored text is searched in lower case and for the tag without its leading zeros, so a
  // stored "00AB12" is hit by "ab12".
  const std::string lower = StrLowerCase(wanted);
  const int count = OpenRecordCount();
  for (int n = 1; n <= count; ++n) {
    std::string stored;
    {
      // The lock covers only the choice between the pending record and the stored line, and the
      // reading of the text. It ends with this block, before IOBodrelReadRecord is called.
      TBodrelLock lock(BodrelMutex);
      stored = PendingRecord.Number == n ? IOBodrelGetField(OpenBodrelFile, std::as_const(PendingRecord.Record), fid::Tags)
                                         : IOBodrelGetLineField(n, fid::Tags);
    }
    // A hit here is only a first sieve: "12" is also inside "3125". BottleWithTag compares whole
    // tags after the record is read.
    if (stored.empty() || StrLowerCase(stored).find(lower) == std::string::npos) continue;
    TBodrel record = BlankBodrel;
    if (!IOBodrelReadRecord(std::string(), record, n)) continue;
    const int bottle = BottleWithTag(record, wanted);
    if (bottle < 0) continue;
    found = record;
    // The tag is taken as the record writes it, not as it was scanned: a scanned "12" may become
    // "0012".
    found.Data.SelectedTag = IOBodrelCacheTags(record.Data.Tags)[size_t(bottle)];
    found.Data.SelectedBottle = int16_t(bottle);
    return n;
  }
  found = BlankBodrel;
  return 0;
}

// Searches the open bodrel, then (with the search across bodrels on) each
// other entry whose tag list may hold the tag, opening the first that
// holds it; the record number or 0.
int FindTagEverywhere(const std::string& code, TBodrel& found, bool onlyCached) {
  // Progress moves by one for the open bodrel and by one for each entry reached, blank or skipped
  // ones too, so a search takes one to five steps.
  int n = FindTagInOpenBodrel(code, found);
  AdvanceProgress(1);
  if (n > 0 || !ScanMultiEnabled()) return n;
  for (const std::string& entry : ScanMultiEntries()) {
    if (n > 0) break;
    AdvanceProgress(1);
    // OpenBodrelFile changes when the loop opens an entry, so this compares with the bodrel open
    // at this moment, not with the one the search began in.
    if (entry.empty() || IOBodrelSameFile(IOBodrelFullName(entry), OpenBodrelFile)) continue;
    if (!DoScanTagInBodrel(entry, code, onlyCached) || !ScanOpenOtherBodrel(entry)) continue;
    // The tag list only said that the tag may be here. After a miss this bodrel stays open while
    // the loop goes on; the callers' side restores the first one.
    n = FindTagInOpenBodrel(code, found);
  }
  return n;
}

// Record n, found by its tag, on the Bodrel page with the tag chosen.
void ShowFound(int n, const TBodrel& found) {
  MainBodrelRecordNo = n;
  MainBodrelShowRecordNo(n);
  // The chosen tag and bottle are set after the record is shown, on the record that TakeOutShown
  // passes on for the take-out.
  MainBodrelRecord.Data.SelectedTag = found.Data.SelectedTag;
  MainBodrelRecord.Data.SelectedBottle = found.Data.SelectedBottle;
  PageSetText("sBodrelTag", found.Data.SelectedTag);
  MainBodrelEditState = 1;
}

// Takes one bottle of the shown record n out without questions; false when
// the bodrel may not be changed.
bool TakeOutShown(int n, bool tagDialog) {
  if (IOBodrelIsReadOnly()) return false;
  // The flag carries tagDialog only during the take-out. Afterwards it is set to true, not to its
  // former value.
  ScanTagsRacksAllowed = tagDialog;
  std::string date = ScanField("ScanDateDroveled");
  if (date.empty()) {
    date = StrFromDate(DateToday());
    // Today's date is written back to the form, so the field shows the date the take-out used.
    ScanSetField("ScanDateDroveled", date);
  }
  MainBodrelRecord.Data.DateDroveled = date;
  MainDrovelOneBottle(std::string(), MainBodrelRecord, n, -1, false, false, true);
  ScanTagsRacksAllowed = true;
  return true;
}

std::string ReadOnlyLine(const std::string& code) {
  return "Tag " + code + " - the bodrel " + FileNameOnly(OpenBodrelFile) + " is read-only";
}

}  // namespace

// ---- The form's fields and the log

std::string ScanField(const std::string& name) { return ScanView.Text ? ScanView.Text(name) : std::string(); }

// The functions of ScanView may be unset. A field then reads as empty, a box as not ticked, and
// setting a text does nothing, so callers need no test of their own.
void ScanSetField(const std::string& name, const std::string& text) {
  if (ScanView.SetText) ScanView.SetText(name, text);
}

bool ScanBox(const std::string& name) { return ScanView.Checked && ScanView.Checked(name); }

// The newest line is at the front. Lines that belong together are therefore inserted from the
// bottom up: the one inserted last is read first.
void ScanLogInsertTop(const std::string& line) {
  ScanLog.insert(ScanLog.begin(), line);
  if (ScanView.LogChanged) ScanView.LogChanged();
}

void ScanLogRemoveTop() {
  if (ScanLog.empty()) return;
  ScanLog.erase(ScanLog.begin());
  if (ScanView.LogChanged) ScanView.LogChanged();
}

std::string ScanLogTop() { return ScanLog.empty() ? std::string() : ScanLog.front(); }

void DoScanLogError(const std::string& text) {
  MainBeep(3, std::string());
  // A blank line parts an error from an ordinary line below it, while errors in a row stay
  // together. An empty log gets the blank line too.
  if (ScanLogTop().compare(0, 3, "***") != 0) ScanLogInsertTop(std::string());
  ScanLogInsertTop("*** " + text + " ***");
}

// ---- The queue

void DoScanQueueField(std::string& line, const TBodrel& record, int id) {
  // A quantity of 0 or less is left out, and the parser then keeps the one from BlankBodrel.
  if (id == fid::Qty2005 && record.Data.Qty <= 0) return;
  const std::string value = IOBodrelGetField(std::string(), record, id);
  if (value.empty()) return;
  std::string name = FieldNameWithCaptionByID(id);
  // A leading "2005" is cut from the name, and the rest is the key that DoScanParseQueueLine later
  // gives to FieldIDByName.
  if (name.compare(0, 4, "2005") == 0) name.erase(0, 4);
  // The comma comes first, so the line must already hold an item; DoScanQueueLine begins with the
  // action for this.
  line += "," + QueueItem(name, value);
}

std::string DoScanQueueLine(const std::string& bodrel, const TBodrel& record, const std::string& action) {
  std::string line = QueueItem("Action", action);
  if (!bodrel.empty()) line += "," + QueueItem("Bodrel", bodrel);
  for (int id : QueueFields) DoScanQueueField(line, record, id);
  return line;
}

void DoScanEnqueue(const std::string& bodrel, const TBodrel& record, const std::string& action) {
  const std::string line = DoScanQueueLine(bodrel, record, action);
  ScanQueue.push_back(line);
  LogTrace("Tag Add Q:" + line);
  // Each queued line is worth ten units. The search uses up to five of them, and the end of the
  // take-out moves on to the next ten.
  ScanProgress.Max += 10;
  ShowProgress();
}

// Worked lines stay in the queue until the last one is done, because ScanQueueDone is an index
// into it. With three lines and two done, nothing is cleared.
void DoScanResetProgress() {
  if (ScanQueueDone < int(ScanQueue.size())) return;
  ScanQueue.clear();
  ScanQueueDone = 0;
  ScanProgress = TScanProgress{0, 1, 0, true};
  ShowProgress();
}

void DoScanParseQueueLine(const std::string& line, TBodrel& record, std::string& action) {
  record = BlankBodrel;
  action.clear();
  for (const std::string& item : QueueItems(line)) {
    // Only the first equals sign divides key and value, so a value may hold more of them. Items
    // without one, and keys that FieldIDByName does not know, are skipped.
    const size_t equals = item.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = StrTrim(item.substr(0, equals));
    const std::string value = item.substr(equals + 1);
    if (StrSameText(key, "ACTION")) {
      action = StrTrim(value);
      continue;
    }
    // The bodrel's name is not used to find the bottle: the take-out searches by tag, starting
    // with the open bodrel.
    if (StrSameText(key, "Bodrel")) continue;
    const int id = FieldIDByName(key);
    if (id >= 0) IOBodrelSetField(std::string(), record, id, value);
  }
}

// Works one line per call. A line with an action other than DROVEL is counted as done without any
// effect.
void DoScanProcessQueue() {
  if (ScanQueueDone >= int(ScanQueue.size())) return;
  const std::string start = OpenBodrelFile;
  const std::string line = ScanQueue[size_t(ScanQueueDone)];
  // Counted before the work, as DoScanDrovelQueuedTag compares this number with the queue's size
  // to see whether its line is the last.
  ++ScanQueueDone;
  LogTrace("Tag Read Q:" + line);
  TBodrel record;
  std::string action;
  DoScanParseQueueLine(line, record, action);
  if (StrUpperCase(action) == "DROVEL") DoScanDrovelQueuedTag(std::string(), record, false);
  // The search may have left another bodrel open, even when it found nothing.
  ScanRestoreBodrel(start);
}

void DoScanDrovelQueuedTag(const std::string& bodrel, const TBodrel& record, bool tagDialog) {
  (void)bodrel;
  ScanLookupRecord = record;
  ScanCode = IOBodrelGetField(std::string(), record, fid::Tag);
  ScanLookupRecord.Data.SelectedTag = ScanCode;
  TBodrel found = BlankBodrel;
  // An empty tag is not searched for and ends as "not found". The false lets missing tag lists of
  // other bodrels be built, which the batch files do not ask for.
  const int n = ScanCode.empty() ? 0 : FindTagEverywhere(ScanCode, found, false);
  const std::string tagLine = "Tag " + ScanCode;
  if (n > 0) {
    ShowFound(n, found);
    const int stock = MainBodrelRecord.Data.Qty;
    // Stock and count are both noted before the take-out. Were the record removed, n could name
    // another record with the same stock, and only the count would show the change.
    const int count = OpenRecordCount();
    const std::string name = IOBodrelWineName(MainBodrelRecord);
    // A test run logs the wine that was found and takes nothing out.
    if (ScanTestOnly) {
      ScanLogInsertTop(tagLine + " - " + name);
    } else if (!TakeOutShown(n, tagDialog)) {
      ScanLogInsertTop(ReadOnlyLine(ScanCode));
    } else {
      const std::string done = tagLine + " Droveled - " + name;
      // A plain line for this tag at the top gives way to the one that says it was droveled.
      if (ScanLogTop() == tagLine) ScanLogRemoveTop();
      ScanLogInsertTop(done);
      if (OpenRecordCount() == count && StoredStock(n) == stock) {
        ScanLogInsertTop("Warning - Number of bottles not changed");
        ScanLogInsertTop(std::string());
      } else if (ScanView.SetEnabled) {
        // The bottle taken out can be put back.
        ScanView.SetEnabled("SpeedButtonUndo", true);
        if (ScanView.SetHint) ScanView.SetHint("SpeedButtonUndo", "Undo the last bottle scanned");
      }
    }
    TBodrel again = BlankBodrel;
    // If the take-out removed the last record, n is past the end. Otherwise the record is read
    // again so that the page shows it as now stored.
    if (n <= OpenRecordCount() && IOBodrelReadRecord(std::string(), again, n)) {
      ScanLookupRecord = again;
      MainBodrelRecord = again;
      MainBodrelRecord.Data.SelectedTag.clear();
      MainDisplayBodrelPageRecord();
    }
  } else {
    ScanLogInsertTop(tagLine + " not found");
  }
  // Rounds up to the end of this line's ten units, however many steps the search took: 21 gives 33
  // / 10 * 10 = 30, and 25 gives 37 / 10 * 10 = 30.
  const int next = ((ScanProgress.Position + 12) / 10) * 10;
  if (next >= ScanProgress.Max || ScanQueueDone >= int(ScanQueue.size())) {
    ScanProgress.Visible = false;
  } else {
    ScanProgress.Position = next;
  }
  ShowProgress();
}

// ---- The batch files

int DoScanDrovelServerCode(const std::string& code, bool tagDialog) {
  // Returns the record number after a take-out, 0 when the tag is not found, and -1 when it is
  // found but the stock was not lowered. The batch loop tries the code as an SKU only after 0.
  ScanCode = code;
  ScanLookupRecord = BlankBodrel;
  IOBodrelSetField(std::string(), ScanLookupRecord, fid::Tag, code);
  ScanLookupRecord.Data.SelectedTag = code;
  if (StrTrim(code).empty()) return 0;
  TBodrel found = BlankBodrel;
  // With true no tag lists are built for the batch: an entry without a cached list is opened and
  // searched directly.
  const int n = FindTagEverywhere(code, found, true);
  if (n <= 0) return 0;
  ShowFound(n, found);
  const int stock = MainBodrelRecord.Data.Qty;
  const int count = OpenRecordCount();
  if (!TakeOutShown(n, tagDialog)) {
    ScanLogInsertTop(ReadOnlyLine(code));
    return -1;
  }
  ScanLogInsertTop(MainStatusLine.empty() ? code : MainStatusLine);
  if (OpenRecordCount() == count && StoredStock(n) == stock) {
    ConfirmMsg(34, "The number of bottles of this wine was not changed");
    return -1;
  }
  return n;
}

// Takes one bottle from the first record of the open bodrel with exactly this SKU and some stock.
// Records with the SKU but no stock are passed over, and later matches are left alone.
bool DoScanDrovelBySku(const std::string& code) {
  if (code.empty()) return false;
  const int count = OpenRecordCount();
  for (int n = 1; n <= count; ++n) {
    TBodrel r = BlankBodrel;
    if (!IOBodrelReadRecord(std::string(), r, n) || r.Data.SKU != code || r.Data.Qty <= 0) continue;
    if (IOBodrelIsReadOnly()) {
      ScanLogInsertTop("SKU " + code + " - the bodrel " + FileNameOnly(OpenBodrelFile) + " is read-only");
      return false;
    }
    // IOBodrelModifyRecord gets the record as it was beside the changed one, so the copy has to be
    // made before the quantity is lowered.
    const TBodrel old = r;
    r.Data.Qty = int16_t(r.Data.Qty - 1);
    IOBodrelModifyRecord(std::string(), r, n, old, "*", "*", false);
    // Success is judged by reading the record back: a stock of 6 must now be stored as 5.
    return StoredStock(n) == old.Data.Qty - 1;
  }
  return false;
}

namespace {

// A batch file holds one code per line: far less than this.
constexpr int BatchFileLimit = 64 << 20;

// "Droveled.txt" opened for appending, made when missing; -1 when it
// cannot be.
int OpenResults(const std::string& path) {
  UtilForceFolder(FileNameFolder(path));
  int fd = PosixOpen(path, O_WRONLY | O_APPEND | O_NOFOLLOW);
  // Creation is tried only when the file is missing, and O_EXCL makes it fail if the file has
  // appeared meanwhile. O_NOFOLLOW refuses a symbolic link as the last part of the path in both
  // calls.
  if (fd < 0 && errno == ENOENT) fd = PosixOpen(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  if (fd < 0) return -1;
  struct stat st {};
  // The check is made on the open descriptor, so it concerns the very file that will be written.
  // Folders, pipes and devices are refused.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void DoScanProcessServerFiles() {
  MainScanFilesCountdown = 0;
  if (!ScanFormOpen) return;
  const std::string input = ServerFolder + "Drovel.txt";
  const std::string working = ServerFolder + "Droveling.txt";
  const std::string results = ProcessedFolder + "Droveled.txt";
  // The rename sets the batch apart, so a new Drovel.txt can be delivered meanwhile. A
  // Droveling.txt left from an earlier pass is worked first, and the new input waits.
  if (!FileExists(working) && FileExists(input) && PosixRename(input, working) != 0) {
    LogTrace("Scan: Drovel.txt could not be renamed: " + std::string(strerror(errno)));
  }
  if (FileExists(working)) {
    // The results file is opened before any code is worked, so no bottle is taken out when its
    // result could not be written.
    const int out = OpenResults(results);
    struct stat st {};
    if (out >= 0 && PosixStat(working, st) == 0 && st.st_size > BatchFileLimit) {
      ::close(out);
      // The file stays in place, and while it does no new Drovel.txt is taken up.
      DoScanLogError("Droveling.txt is larger than 64 MB and is not worked");
    } else if (out < 0) {
      // The input stays for the next pass.
      DoScanLogError("Cannot write " + results + " - Droveling.txt is kept");
    } else {
      const std::string start = OpenBodrelFile;
      std::string bytes;
      if (!FileReadBytes(working, bytes)) {
        LogTrace("Scan: " + working + " could not be read");
        bytes.clear();
      }
      bool written = true;
      for (std::string code : FileSplitLines(bytes)) {
        // Lines ending in CR LF leave the CR on the code, which would then match neither a tag nor
        // an SKU.
        if (!code.empty() && code.back() == '\r') code.pop_back();
        int n = DoScanDrovelServerCode(code, false);
        // Comes before the SKU search, which looks only in the open bodrel, and also lets the next
        // code start from the same one.
        ScanRestoreBodrel(start);
        if (n == 0) n = DoScanDrovelBySku(code) ? 1 : 0;
        // A result of -1 gets the second text as well, so that text also covers a tag that was
        // found in a read-only bodrel.
        const std::string result = code + (n > 0 ? ",Stock reduced by 1" : ",NOT FOUND OR ZERO STOCK");
        const std::string line = result + "\r\n";
        // A failed write is only noted: the remaining codes are still worked and logged, and the
        // error is reported once after the loop.
        if (!PosixWriteAll(out, line.data(), line.size())) written = false;
        ScanLogInsertTop(StrReplacedExact(result, ",", " - "));
      }
      ::close(out);
      // Its codes are worked: kept, they would take bottles out again.
      FileDeleteIfExists(working);
      if (!written) DoScanLogError("Results could not all be written to " + results);
    }
  }
  MainScanFilesCountdown = 50;
}

}  // namespace drovel
