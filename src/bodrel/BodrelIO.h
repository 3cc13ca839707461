#pragma once
// The open bodrel as the rest of the program reaches it: the file's layout,
// the state held in memory, the storage call tracing and busy section,
// record reading and the one pending record write, the open with its lock
// file and access rights, and the corruption check.
//
// Exactly one bodrel is open at a time. Its records live in BodrelLines as
// record lines in the stored line form (entities, never scrambled in
// memory); line 0 is the field-name header and line n record n.
//
// The web thread saves from its own thread; besides the nesting and busy
// counters, which tell the threads when to hold back, BodrelMutex guards the
// lines, the pending write and the lists of the open bodrel. It is
// recursive: storage routines call one another.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"
#include "common/ListFile.h"

namespace drovel {

// ---- The file

inline const std::string BodrelMagic = "DrovelBodrel";
inline const std::string BodrelFormatYear = "2019";
inline const std::string BodrelExtension = ".bxt";
// Files written before this build hold rack lines of the older form.
constexpr int BodrelRackFormatBuild = 201110240;

// The names of the sections after the header line, in file order.
inline const std::string BodrelLogSectionName = "Bodrel Log";
inline const std::string WineryDetailsSectionName = "Extra Winery Details";
inline const std::string RacksSectionName = "Racks";
inline const std::string RulesSectionName = "Rules";
inline const std::string ReportTemplatesSectionName = "Report Templates";
inline const std::string BackupsSectionName = "Backups";
inline const std::string ConfigSectionName = "Config";
// The lists of a bodrel file in file order, each with its name: the record
// lines under the header line, then the sections above. The create and
// the save write through this one order.
struct TBodrelSectionLists {
  const TStrList* Log;
  const TStrList* WineryDetails;
  const TStrList* Racks;
  const TStrList* Rules;
  const TStrList* ReportTemplates;
  const TStrList* Backups;
};
std::vector<TListOut> BodrelFileLists(const std::string& header, const TStrList& records,
                                      const TBodrelSectionLists& sections);
// The layout of a new bodrel and of the wine clipboard: the bare header
// line, the records, empty sections, a nameless empty eighth list.
bool IOBodrelSavePlainFile(const std::string& file, const TStrList& records);
// The log section of a saved bodrel: the log has its own file.
inline const std::string BodrelLogSeeLogfile = "See Logfile";

// The header line's five items.
struct TBodrelHeader {
  std::string Magic;
  std::string FormatYear;
  int Build = 0;           // 0 when absent or not a number
  std::string Passwords;   // item 3: the read-only and access password hashes joined as CSV
  std::string Options;     // item 4
};
// The header line a save writes: the program's build, the two password
// hashes (either may be empty) and HeaderOptionsText.
std::string IOBodrelHeaderLine(const std::string& readOnlyHash, const std::string& accessHash);
// Missing items read as empty.
TBodrelHeader IOBodrelParseHeaderLine(const std::string& line);
// Line 0: the captions of the record line's fields, "2005" taken out.
std::string IOBodrelFieldHeaderLine();
// A barcode as the file stores it: between apostrophes unless it is empty
// or already holds one.
std::string IOBodrelBarcodeToStored(const std::string& barcode);

// ---- The open bodrel

// The most records a bodrel holds.
constexpr int BodrelCapacity = 2000;
// The longest line a bodrel file holds, and the most bytes of its records:
// far above what the program writes (notes of at most 10,000 characters,
// bottle lists, a wine's history), so that a longer line (a hole of a sparse
// file) ends the reading as damage instead of being read whole.
constexpr size_t BodrelLineLimit = size_t(4) << 20;
constexpr size_t BodrelRecordsByteLimit = size_t(256) << 20;
// The records section of a bodrel file as its readers take it: line 0 and
// at most BodrelCapacity records, within the limits above.
TListIn IOBodrelRecordsSection(std::string* name, TStrList* lines, std::function<void()> serve = {});

inline std::recursive_mutex BodrelMutex;
using TBodrelLock = std::lock_guard<std::recursive_mutex>;

// Line 0 the field-name header, line n the record line of record n.
inline TStrList BodrelLines;
// Full path of the open bodrel; empty when none is open. (BodrelFileName,
// a setting, names the current bodrel: the one routines given no file name
// work on and the one reopened at start.)
inline std::string OpenBodrelFile;
inline bool BodrelIsOpen = false;
// Changes not yet saved.
inline bool BodrelChanged = false;
// "C" once an open found the current file format.
inline std::string BodrelFormatLetter;
// The last open failed; true until the first open succeeds.
inline bool BodrelOpenFailed = true;
// An open, a close is running.
inline bool BodrelOpenGuard = false;
inline bool BodrelCloseGuard = false;
// The web service's lock reply forbids changes.
inline bool BodrelReadOnlyFlag = false;
// The open bodrel was found damaged and the user did not let it be
// repaired: it may be read, never changed.
inline bool BodrelDamagedReadOnly = false;

// The sections kept in memory. The log section's content is never read;
// the next save replaces it. RuleLines and ReportTemplateLines are the
// program's own (IniFile.h) and go into every saved file.
inline TStrList RackLines;
inline TStrList BackupList;
inline TStrList BodrelLogSectionLines;
inline TStrList WineryDetailsLines;
// Item 4 of the header line of the bodrel opened last, written back as read.
inline std::string HeaderOptionsText;

// The wine clipboard (the shopping list): while ClipboardMode is on, the
// record count, reads and writes work on ClipboardLines.
inline TStrList ClipboardLines;
inline bool ClipboardMode = false;
inline bool ClipboardChanged = false;
// A wine of a bodrel with an access password is on the clipboard: the
// clipboard then stays in memory, never written in clear.
inline bool ClipboardHoldsSealed = false;
inline const std::string ClipboardFileName = "Wine Clipboard.bxt";
void IOBodrelClipboardBegin();
// Adds the wine, or its bottles to the clipboard's record of the same wine;
// false when it has no name.
bool IOBodrelAddToClipboard(const TBodrel& record);
// Only the field-name line is left.
void IOBodrelClipboardClear();

// The one record write not yet put into BodrelLines; Number 0: none.
struct TPendingRecord {
  int Number = 0;
  std::string File;
  TBodrel Record = BlankBodrel;
};
inline TPendingRecord PendingRecord;
// Moves on with every change of the record lines or the pending write
// (IOBodrelSetChanged), every open and every close, so that what is kept
// beside the lines knows when to read them again.
inline std::atomic<uint64_t> BodrelLinesStamp{0};

// Which record lines something kept beside them was read from: the same
// while the stamp, the file and the lines' storage stay as they were.
struct TLinesRead {
  uint64_t Stamp = 0;
  std::string File;
  const std::string* Lines = nullptr;
  size_t Count = 0;

  void Take();
  bool Same() const;
};

// The fewest records whose lines the open reads on several threads at once
// before its pass; a smaller bodrel is read in the pass alone.
inline size_t BodrelReadAheadMinimum = 256;
// On while a record line is being turned into a record (on that thread).
inline thread_local bool IOBodrelParsingLine = false;
// Set once the program is closing: long storage loops stop, opens and
// creates give up.
inline std::atomic<bool> ProgramClosing{false};
// One save at a time, whichever thread starts it.
inline std::atomic<bool> BodrelSaving{false};

// ---- Access rights (the global read-only password and the open bodrel's
// access password are settings, IniFile.h; all are salted hashes)

// The open bodrel's read-only password hash.
inline std::string BodrelReadOnlyPassword;
// What the user entered at the last open: for the global password (empty:
// read-only mode accepted), and for a bodrel's read-only password (kept
// across opens, so a bodrel unlocked once opens without a question).
inline std::string EnteredGlobalPassword;
inline std::string EnteredReadOnlyPassword;

// ---- Storage call tracing and busy section

// Busy section around rewrites of the bodrel file; 0 when free. The
// storage nesting depth is TraceDepth (Neighbours.h).
inline std::atomic<int> BodrelBusyCount{0};

// Raises the nesting depth; true for the outermost storage routine.
bool IOBodrelTraceEnter();
// Writes "< " and the text to the run log when there is one; lowers the
// depth, never below 0.
void IOBodrelTraceLeave(const std::string& text = std::string());
// Enters the depth for a scope and leaves it on every way out.
class TBodrelTrace {
 public:
  TBodrelTrace() : outermost_(IOBodrelTraceEnter()) {}
  ~TBodrelTrace() { IOBodrelTraceLeave(leaveText_); }
  TBodrelTrace(const TBodrelTrace&) = delete;
  TBodrelTrace& operator=(const TBodrelTrace&) = delete;
  bool Outermost() const { return outermost_; }
  // The run-log text written on leaving.
  void LeaveText(const std::string& text) { leaveText_ = text; }

 private:
  bool outermost_;
  std::string leaveText_;
};

// True on the outermost entry.
bool IOBodrelBusyEnter();
// Enters only a free section; false, with the count unchanged, otherwise.
bool IOBodrelBusyTryEnter();
void IOBodrelBusyLeave();
bool IOBodrelIsBusy();

// ---- Records

// The record count of the bodrel (empty file: the current one), opened
// when needed; the clipboard's in clipboard mode.
int IOBodrelRecordCount(const std::string& file, TBodrel& work);
// Record n with its read repairs (old ten-point merits, impossible values);
// record 0 is the blank record. False, with the blank record, when the
// bodrel cannot be opened.
bool IOBodrelReadRecord(const std::string& file, TBodrel& record, int n);
// A value per bottle that the read repairs to 0: damage, not a price.
bool IOBodrelImpossibleValue(float value);
// Record n from the pending write or from its line; with notes, the user
// notes as display text.
bool IOBodrelRecordFromLine(const std::string& file, TBodrel& record, int n, bool withNotes);
// Rebuilds line 0 (of the clipboard in clipboard mode).
void IOBodrelSetFieldHeader(const std::string& file, TBodrel& work);
// Removes the last record line of the open bodrel; the new record count.
int IOBodrelDeleteLastRecord(const std::string& file, TBodrel& work);
// Removes record line n of the open bodrel: the later lines move up as
// they are stored, each given its new record number.
void IOBodrelRemoveRecordLine(int n);
// Gives the open bodrel's lines from the given one on the record number of
// their place.
void IOBodrelRenumberLines(size_t from);
// A copy of the open bodrel's record lines as they stand, shared by all
// that keep one (the racks' last rebuild, the open's local copy): made
// once, on every core, for as long as the lines stay as they are
// (BodrelLinesStamp).
std::shared_ptr<const TStrList> IOBodrelLinesCopy();

// Record n built from its line: all fields, or (full off) without the
// notes, picture, log, winemaker notes and web address.
void IOBodrelParseRecordLine(TBodrel& record, int n, bool full);
// The quick read (full false), and where each item of the line stands as
// StrCsvItemSpans gives it; none when the line had to be read from a
// repaired copy.
void IOBodrelParseRecordLine(TBodrel& record, int n, std::vector<std::pair<size_t, size_t>>& spans);
// The fields the open's pass reads (RecordLinePassFieldIDs) of line n of
// lines, and the items' places, for a thread of a parallel read: no lock
// taken and no window served. The caller keeps the lines unchanged
// meanwhile.
void IOBodrelParseLineForPass(const TStrList& lines, int n, TBodrel& record,
                              std::vector<std::pair<size_t, size_t>>& spans);
// A field of record n read from its line; empty when the line or the field
// is missing.
std::string IOBodrelGetLineField(int n, int id);
// A field of a stored record line.
std::string IOBodrelFieldOfLine(const std::string& line, int id);
// The CSV items of line n, after the pending write (and, with saveFirst, a
// save).
void IOBodrelReadLineFields(int n, TStrList& list, bool saveFirst);
// Sets BodrelChanged, unless a line is being parsed.
void IOBodrelSetChanged();
// Puts the pending write into its line.
void IOBodrelFlushPendingRecord();
// The line written for record n of lines, with every item whose value is
// the one the stored line reads as keeping the stored bytes.
std::string IOBodrelKeepUnchangedItems(const TStrList& lines, int n, std::string written);
// Stores record n (0: record 1) as the pending write. A record without
// winery, label and variety is never written; a write past the end of a
// bodrel in the current format is refused. With the identity check, a
// record whose stored wine is another loses its guide and price links.
void IOBodrelWriteRecord(const std::string& file, TBodrel& record, int n, bool identityCheck);
// Writes only when the stored record n is the expected wine (winery, label
// and variety exactly).
void IOBodrelWriteRecordIfSameWine(const std::string& file, TBodrel& record, int n, const TBodrel& expected);
void IOBodrelSetModifiedToday(TBodrel& record);
int IOBodrelWineryHxtIndex(const TBodrel& record);

// ---- Opening

// The user's open: header passwords, the web lock, read-only prompts, the
// open itself, then log pruning, sorting, winery details and drop-down
// lists. True when the bodrel is open and usable.
bool BodrelUserOpenBodrel(const std::string& file);
// The user's open of a web bodrel by name: a bodrel without a local copy
// (and its transaction log) is fetched from the web service first. True
// when it opened.
bool BodrelUserOpenWebBodrel(const std::string& name);
// The file a storage routine works on: the current bodrel for an empty
// name, and a name without a folder in the Bodrels folder.
std::string IOBodrelFullName(const std::string& file);
// True for two names of one file: the same text, or the same canonical
// path.
bool IOBodrelSameFile(const std::string& a, const std::string& b);
// A bodrel file whose every section ends as written (a cut-short file or
// safe-write copy does not).
bool IOBodrelFileComplete(const std::string& file);
// The first line of a file, up to its first line end; false (IOLastResult
// set) when the file cannot be opened or read.
bool IOBodrelReadFirstLine(const std::string& file, std::string& line);
// Opens the file (empty: the current bodrel) unless it is the open one;
// false when the open failed. fillLists also rebuilds the drop-down value
// lists.
bool IOBodrelEnsureOpen(const std::string& file, TBodrel& work, bool fillLists);
void IOBodrelResetRackCaches();

// ---- Access rights

bool IOBodrelIsGlobalReadOnly();
bool IOBodrelIsReadOnlyByPassword();
// Global read-only mode, the web lock, a damaged bodrel kept as it is, or
// a read-only password not entered.
bool IOBodrelIsReadOnly();
// Storage's own refusal of a change to a read-only bodrel (the commands
// refuse with a message first): true, with a run-log line naming what was
// refused, when the bodrel may not be changed.
bool IOBodrelRefusesChange(const std::string& what);
// The joined password hashes from a bodrel file's header line (empty file:
// the current bodrel); empty for a missing file or a file that is not a
// bodrel, "Password Error" when the file cannot be read.
std::string IOBodrelReadHeaderPasswords(const std::string& file);
inline const std::string HeaderPasswordError = "Password Error";
// Whether a search may read the file of these header passwords: always
// without an access password; otherwise storage asks for it, and a password
// once given is not asked again in this run.
bool IOBodrelSearchAccessGiven(const std::string& file, const std::string& passwords);
// Makes a bodrel file the open bodrel for a search. A file that is not
// there is never opened (its open would close the bodrel that is), nor one
// whose access password is not given; the open bodrel then stays.
bool IOBodrelOpenForSearch(const std::string& file);
// The keyed character scrambler of earlier builds' record lines and of the
// guide's notes file: keeps the length, changes only letters, digits and a
// few signs, and is its own inverse under the same key.
std::string IOBodrelScrambleText(uint32_t key, const std::string& text);
// What ties an encrypted record line to its place.
std::string IOBodrelRecordContext(int lineNumber);
// The stored form of record line n of a bodrel with an access password (by
// default the open bodrel's): encrypted with the key of that password
// (BodrelCipher.h); empty when the key is not held.
std::string IOBodrelScrambleLine(int lineNumber, const std::string& line);
std::string IOBodrelScrambleLine(int lineNumber, const std::string& line, const std::string& accessHash);
// A stored line back in the stored line form; false when it cannot be read
// (no key, a wrong key, a damaged or moved line). With earlierForm, a line
// that an earlier build scrambled is read once the key is held: only for a
// file that holds no sealed line at all, which the open then seals.
bool IOBodrelUnscrambleStored(int lineNumber, const std::string& stored, const std::string& accessHash,
                              std::string& text, bool earlierForm = false);
// True when no record line (1..) is sealed: a protected bodrel of an earlier
// build, whose lines the keyed scrambler wrote.
bool IOBodrelLinesOfEarlierForm(const TStrList& lines);
// Keeps a damaged file as it is, beside it as "<file>.damaged" (then "-2",
// "-3"...): a second name for it where the system allows, else a copy
// unless the file has holes. The name kept, empty when none.
std::string IOBodrelKeepDamagedCopy(const std::string& file);
// The record line back, decoded; empty when it cannot be read.
std::string IOBodrelUnscrambleLine(int lineNumber, const std::string& stored);
std::string IOBodrelUnscrambleLine(int lineNumber, const std::string& stored, const std::string& accessHash);

// Asks for the access password of a file whose header passwords name one:
// true when none is needed or the entry is right (its key is then held);
// a wrong entry is told and empties BodrelFileName when it names the file.
bool IOBodrelCheckBodrelPassword(const std::string& file, const std::string& passwords);
// The open bodrel's passwords set as typed (empty: none). A password of
// signs alone is refused with a message, as is any change of a bodrel that
// may not be changed. The access password's key is held from then on; who
// sets the read-only password counts as having entered it.
bool IOBodrelSetAccessPassword(const std::string& typed);
bool IOBodrelSetReadOnlyPassword(const std::string& typed);

// ---- Lock file

// The lock file's name without folder (empty file: the current bodrel).
std::string IOBodrelLockFileName(const std::string& file);
// Who holds a lock: its text is "<user> on <host> (process <number>)".
struct TLockHolder {
  std::string User;
  std::string Host;
  long Process = 0;
};
std::string IOBodrelLockText(const TLockHolder& holder);
// False for a text of another form (an earlier build wrote the user alone).
bool IOBodrelParseLockText(const std::string& text, TLockHolder& holder);
TLockHolder IOBodrelLockSelf();
// A lock left behind: from this machine, by this process or one that has
// ended. Any other lock is someone's, and the user decides.
bool IOBodrelLockIsLeftover(const TLockHolder& holder);
enum class TLockRead { None, Held, Strange };
// A lock's first few hundred bytes, never through a link and never waiting:
// Held with its text, None when there is none, Strange for what is no plain
// file (a link, a FIFO, a device, a folder).
TLockRead IOBodrelReadLock(const std::string& lockFile, std::string& text);
// Makes the lock file with the text in one step (O_CREAT|O_EXCL, never
// through a link); false when anything is there already (errno EEXIST) or
// it cannot be made.
bool IOBodrelCreateLockFile(const std::string& lockFile, const std::string& text);
// The open's lock step: a leftover is removed, anyone else's lock is the
// user's question (false: the open stops); the new lock is made in one step
// (O_CREAT|O_EXCL), never through what was planted in its place. A lock that
// cannot be written does not stop the open.
bool IOBodrelTakeLock(const std::string& bodrel);
// Removes the bodrel's lock unless it is read-only by password; with
// onlyOwn (the close), only a lock this process wrote.
void IOBodrelDeleteLock(const std::string& file = std::string(), bool onlyOwn = true);

// ---- Corruption check

// Warns once about records of the open bodrel that lost their wine name.
void IOBodrelCheckCorruption();

// ---- Built with later work (see docs/ARCHITECTURE.md)

// The 20 drop-down value lists: emptied, and one record's values added.
void IOBodrelResetDropdownLists();
void IOBodrelAddToDropdowns(const std::string& file, const TBodrel& record);
// The values of many records added, in their order, the lists filled on
// several threads at once; the records stay unchanged meanwhile.
void IOBodrelAddAllToDropdowns(const std::string& file, const std::vector<const TBodrel*>& records);
// Sorting: the position map of the last sort cleared, and the open bodrel
// sorted by a sort description.
void IOBodrelSortPositionsClear();
void DoSortByApply(const std::string& mode, const TStrList& description);

void IOBodrelReadWineries();
void IOBodrelCreateDropdownLists();
void IOBodrelClipboardSave();
// Reads the shopping list the last run left in the Bodrels folder, at
// start-up; a file that cannot be read is kept under another name and the
// list starts empty.
void IOBodrelClipboardLoad();
// Saves the wine clipboard when it changed and leaves clipboard mode.
void IOBodrelClipboardEnd();
// The extra winery details: one CSV line per winery in the stored line
// form, its key and its details. A wine's key is its country code and
// winery; empty for a wine without winery.
std::string IOBodrelWineryDetailsKey(const TBodrel& record);
// The key's line; -1 for none and for an empty key.
int IOBodrelWineryDetailsIndex(const std::string& key);
// The file the details are shared through.
std::string IOBodrelWineriesFile();
// The shared file could not be read: the details are not written back in
// this run.
inline bool WineriesReadOnly = false;
// The bodrel's own extra details of the wine's winery (stored form); empty
// when none.
std::string IOBodrelGetWineryDetails(const std::string& file, const TBodrel& record);
// The extra winery details changed since they were last written.
inline bool WineryDetailsChanged = false;
// Sets, replaces or (with deleteBlank and empty details) removes the
// wine's winery details and writes them.
void IOBodrelSetWineryDetails(const std::string& file, const TBodrel& record, const std::string& details,
                              bool deleteBlank);
// Drops blank details; writes the list (a dated backup of the shared file
// first) when it changed.
void IOBodrelSaveWineries();

// Fills the slots through which the common services reach storage.
void BodrelInstallSlots();

}  // namespace drovel

// Saving, closing, record changes, the transaction log and undo.
#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/TransactionLog.h"
#include "bodrel/Undo.h"
#include "common/FileResult.h"
