#include "bodrel/TransactionLog.h"

#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "bodrel/BodrelCipher.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/TListRecordClass.h"
#include "bodrel/Undo.h"
#include "common/Clock.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/DoConfirm.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/Parallel.h"
#include "common/PosixFile.h"
#include "common/SafeCopy.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

// Log columns. The tags are followed by the rack names, columns and rows.
namespace lc {
constexpr int Year = 0, Month = 1, Day = 2, Type = 3, Vintage = 4, Winery = 5, Label = 6, Variety = 7, OldQty = 8,
              NewQty = 9, OldValue = 10, NewValue = 11, FirstTypeValue = 12, TotalValue = 17, Adjust = 18, Tags = 19,
              FirstUserField = 23, SKU = 33, Count = 34;
}

const std::string LogName = "Bodrel Log";
const std::string LogNameWritten = "Bodrel Log,2019";

// Keeps the writing of the pending entry from starting twice.
bool LogWritingPending = false;

std::string Item(const TStrList& items, int column) {
  return column >= 0 && size_t(column) < items.size() ? items[size_t(column)] : std::string();
}

// Value per bottle: the value, else the price.
float BottleValue(const TBodrel& r) { return r.Wine.Value != 0 ? r.Wine.Value : r.Data.Price; }

std::string Number(double x) { return StrFromFloatDot(x, 2); }

// All type bits as letters, in the log's order.
std::string TypeLetters(int bits) {
  std::string letters;
  if (bits & TypeRed) letters += 'R';
  if (bits & TypeWhite) letters += 'W';
  if (bits & TypeSparkling) letters += 'S';
  if (bits & TypeBlush) letters += 'B';
  if (bits & TypeOther) letters += 'O';
  return letters;
}

int TypeBitsOfLetters(const std::string& letters) {
  int bits = 0;
  for (char c : letters) {
    switch (c) {
      case 'R': bits |= TypeRed; break;
      case 'W': bits |= TypeWhite; break;
      case 'S': bits |= TypeSparkling; break;
      case 'B': bits |= TypeBlush; break;
      case 'O': bits |= TypeOther; break;
      default: break;
    }
  }
  return bits;
}

// One bottle as the log compares them: tag, rack name, column and row.
using TBottle = std::array<std::string, 4>;

std::vector<TBottle> Bottles(const TBodrel& r) {
  std::vector<TBottle> bottles;
  for (int b = 0; b < r.Data.Qty; ++b) {
    TBottle bottle;
    for (int k = 0; k < 4; ++k) bottle[size_t(k)] = IOBodrelGetField(std::string(), r, 215 + k, b);
    bottles.push_back(std::move(bottle));
  }
  return bottles;
}

// The bottles of a not matched one for one in b, in their order, without
// the ones that carry nothing. (Counted, not searched: a damaged record may
// hold tens of thousands of bottles.)
std::vector<TBottle> BottlesNotIn(const std::vector<TBottle>& a, const std::vector<TBottle>& b) {
  std::map<TBottle, int> unmatched;
  for (const TBottle& bottle : b) ++unmatched[bottle];
  std::vector<TBottle> rest;
  for (const TBottle& bottle : a) {
    auto found = unmatched.find(bottle);
    if (found != unmatched.end() && found->second > 0) {
      --found->second;
    } else if (bottle != TBottle{}) {
      rest.push_back(bottle);
    }
  }
  return rest;
}

// What a stored line adds to the stock values, kept with the line it was
// read from: a log entry is written for every change, and reading every
// line's columns again for each one made a run of changes grow with the
// square of the bodrel.
struct TLineStock {
  bool Read = false;
  std::string Line;
  int Bits = 0;
  float Stock = 0;
};
std::vector<TLineStock> LineStocks;
std::string LineStocksFile;

// The stock value of the open bodrel's records by type (0 the total, then
// red, white, blush, sparkling, other), from the stored lines. Only the
// early columns it needs are split off a line, and only when it changed.
std::array<float, 6> StockValues() {
  static const int typeColumn = IOBodrelColumnOfFieldID(175), valueColumn = IOBodrelColumnOfFieldID(177),
                   qtyColumn = IOBodrelColumnOfFieldID(180);
  static const size_t columns = size_t(std::max({typeColumn, valueColumn, qtyColumn})) + 1;
  if (LineStocksFile != OpenBodrelFile) {
    LineStocks.clear();
    LineStocksFile = OpenBodrelFile;
  }
  LineStocks.resize(BodrelLines.size());
  std::array<float, 6> values{};
  TStrList items;
  for (size_t n = 1; n < BodrelLines.size(); ++n) {
    TLineStock& known = LineStocks[n];
    if (!known.Read || known.Line != BodrelLines[n]) {
      StrCsvToListFirst(BodrelLines[n], items, columns);
      known.Bits = IOBodrelWineTypeBits(Item(items, typeColumn));
      known.Stock = float(StrToIntClamped(Item(items, qtyColumn))) * float(StrToFloatLenient(Item(items, valueColumn)));
      if (known.Bits == 0) known.Bits = TypeAny;
      known.Line = BodrelLines[n];
      known.Read = true;
    }
    const int bits = known.Bits;
    const float stock = known.Stock;
    values[0] += stock;
    if (bits & TypeRed) values[1] += stock;
    if (bits & TypeWhite) values[2] += stock;
    if (bits & TypeBlush) values[3] += stock;
    if (bits & TypeSparkling) values[4] += stock;
    if (bits & TypeOther) values[5] += stock;
  }
  return values;
}

// The bodrel whose log is loaded.
std::string LoadedBodrel;

const std::string LogContext = "log";

// The access hash whose key seals a bodrel's log: the open bodrel's, else
// the one in the file's header.
std::string AccessHashOf(const std::string& bodrelFile) {
  const std::string full = IOBodrelFullName(bodrelFile);
  if (full.empty() || IOBodrelSameFile(full, OpenBodrelFile)) return BodrelAccessPassword;
  if (!FileExists(full)) return std::string();
  const std::string passwords = IOBodrelReadHeaderPasswords(full);
  return passwords == HeaderPasswordError ? std::string() : StrCsvGetItem(1, passwords);
}

// No entry is written for a bodrel that may not be changed.
bool ReadOnlyTarget(const std::string& bodrelFile) {
  const std::string full = IOBodrelFullName(bodrelFile);
  return (full.empty() || full == OpenBodrelFile || IOBodrelSameFile(full, OpenBodrelFile)) &&
         IOBodrelRefusesChange("Transaction log entry");
}

// An entry of the open bodrel that could not be written holds its saves
// back until its changes are given up.
void NoteEntryLost(const std::string& bodrelFile) {
  const std::string full = IOBodrelFullName(bodrelFile);
  if (BodrelIsOpen && (full.empty() || IOBodrelSameFile(full, OpenBodrelFile))) LogEntryLost = true;
}

// Opens the entries in place and takes out those that cannot be read; their
// count. A protected bodrel's log takes only entries sealed with its own key
// (plain ones too with plain, the log of an earlier build); a plain
// bodrel's log only plain ones. Line 0 is the column names.
int OpenLogLines(TStrList& lines, const std::string& accessHash, bool plain = false) {
  std::string text;
  int bad = 0;
  size_t kept = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string& line = lines[n];
    bool good = true;
    if (IOBodrelIsEncryptedText(line)) {
      good = !accessHash.empty() && IOBodrelDecryptText(accessHash, LogContext, line, text);
      if (good) line = std::move(text);
    } else if (n > 0 && !line.empty()) {
      good = accessHash.empty() || plain;
    }
    if (!good) {
      ++bad;
      continue;
    }
    if (kept != n) lines[kept] = std::move(line);
    ++kept;
  }
  lines.resize(kept);
  return bad;
}

// A log's lines, read within a bodrel's limits; the name line read, and
// whether a line or the whole went past them. With failed, a file that
// cannot be read is not reported but answered there.
std::string LoadBounded(const std::string& fileName, TStrList& list, bool& tooLong, bool* failed = nullptr) {
  std::string name = LogName;
  TListIn section{&name, &list};
  section.LineLimit = BodrelLineLimit;
  section.ByteLimit = BodrelRecordsByteLimit;
  TListLoadReport report;
  report.Quiet = failed != nullptr;
  StrListLoad(fileName, {section}, nullptr, nullptr, false, false, false, nullptr, &report);
  tooLong = report.TooLong;
  if (failed) *failed = report.Failed;
  return name;
}

// The name line read.
std::string LoadWithRetry(const std::string& fileName, TStrList& list, bool& tooLong) {
  if (!FileExists(fileName)) {
    list.clear();
    return std::string();
  }
  try {
    return LoadBounded(fileName, list, tooLong);
  } catch (...) {
    UtilProcessMessages(true);
    QThread::msleep(1);
    UtilProcessMessages(true);
    return LoadBounded(fileName, list, tooLong);
  }
}

bool ReadableFile(const std::string& file) {
  const int fd = PosixOpenRegular(file);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int64_t FileBytes(const std::string& file) {
  struct stat st {};
  return PosixStat(file, st) == 0 && S_ISREG(st.st_mode) ? int64_t(st.st_size) : -1;
}

// The log file as this run last left it.
struct TLogFileState {
  std::string Name;    // its name line
  int64_t Bytes = -1;  // its size; -1: there is none
  int FlushForm = -1;  // it holds what a flush writes: 1, 0, or -1 not yet known
  std::string SealHash;  // the access hash its entries are sealed for ("": plain)
};
TLogFileState LoadedLog;

// True when the file holds exactly the name line and the first count lines
// as a flush writes them: the name line of a flushed log, every line
// non-empty without trailing separators, and (sealed) every entry sealed.
// Compared byte for byte as the file is read, a block at a time.
bool InFlushForm(const std::string& fileName, const std::string& name, const TStrList& lines, size_t count,
                 bool sealed) {
  if (name != LogNameWritten) return false;
  TByteFile file;
  if (!file.Open(fileName)) return false;
  std::string expected = name + "\r\n", there;
  // The file's next bytes are the expected ones.
  auto holds = [&] {
    there.resize(expected.size());
    size_t got = 0;
    while (got < there.size()) {
      const long n = file.ReadRaw(there.data() + got, there.size() - got);
      if (n <= 0) return false;
      got += size_t(n);
    }
    const bool same = there == expected;
    expected.clear();
    return same;
  };
  for (size_t n = 0; n < count && n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.empty() || line.back() == ',' || line.back() == ';') return false;
    if (sealed && n > 0 && !IOBodrelIsEncryptedText(line)) return false;
    StrListAppendLine(expected, line);
    if (expected.size() >= 65536 && !holds()) return false;
  }
  char more;
  return holds() && file.ReadRaw(&more, 1) == 0;
}

// ---- The log read ahead while the open reads the records

// A file as it stands: the same identity before and after a read means the
// read saw one version of it.
struct TFileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = -1;
  int64_t Modified = 0, Changed = 0;  // nanoseconds
  bool operator==(const TFileIdentity&) const = default;
};

bool IdentityOf(const std::string& file, TFileIdentity& identity) {
  struct stat st {};
  if (PosixStat(file, st) != 0 || !S_ISREG(st.st_mode)) return false;
  identity = {st.st_dev, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
              int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
  return true;
}

struct TLogReadAhead {
  bool Usable = false;
  TFileIdentity Identity;
  std::string Name;
  TStrList Lines;
  bool TooLong = false;
  int FlushForm = -1;
  size_t SealedLines = 0;  // entries an open without a key leaves out
};

// The read of a plain log (no access password): the lines and whether the
// file is in flush form, as LoadLog finds them. Shows nothing.
TLogReadAhead ReadLogAhead(const std::string& fileName) {
  TLogReadAhead read;
  TFileIdentity before, after;
  if (!IdentityOf(fileName, before)) return read;
  try {
    bool failed = false;
    read.Name = LoadBounded(fileName, read.Lines, read.TooLong, &failed);
    if (failed) return read;
    if (!read.TooLong) read.FlushForm = int(InFlushForm(fileName, read.Name, read.Lines, read.Lines.size(), false));
    read.SealedLines = size_t(std::count_if(read.Lines.begin(), read.Lines.end(), IOBodrelIsEncryptedText));
  } catch (...) {
    return read;
  }
  if (!IdentityOf(fileName, after) || !(after == before)) return read;
  read.Identity = after;
  read.Usable = true;
  return read;
}

// Touched on the open's thread only.
struct TLogAhead {
  std::string FileName;
  std::future<TLogReadAhead> Result;
};
std::unique_ptr<TLogAhead> LogAhead;

// The log read ahead for the file, when there is one and the file has not
// changed since; the slot is emptied either way.
bool TakeLogReadAhead(const std::string& fileName, TLogReadAhead& read) {
  if (!LogAhead) return false;
  const std::unique_ptr<TLogAhead> ahead = std::move(LogAhead);
  if (ahead->FileName != fileName) return false;
  read = ahead->Result.get();
  TFileIdentity now;
  return read.Usable && IdentityOf(fileName, now) && now == read.Identity;
}

}  // namespace

void LogReadAhead(const std::string& bodrelFile) {
  LogAhead.reset();
  const std::string fileName = LogLogfileName(bodrelFile);
  if (fileName.empty() || fileName == LogLoadedFileName || !FileExists(fileName)) return;
  try {
    auto ahead = std::make_unique<TLogAhead>();
    ahead->FileName = fileName;
    auto read = std::make_shared<std::packaged_task<TLogReadAhead()>>([fileName] { return ReadLogAhead(fileName); });
    ahead->Result = read->get_future();
    RunInBackground([read] { (*read)(); });
    LogAhead = std::move(ahead);
  } catch (const std::exception&) {
    // The open reads the log itself.
  }
}

void LogDropReadAhead() { LogAhead.reset(); }

namespace {

// The log's lines opened; false (nothing loaded) without the access
// password's key, which the log then reads nothing without. With state (the
// loaded log), an entry that cannot be read is left out and counted, the
// file kept as it is beside it and the user told; the next flush writes the
// log again without it. Without state, such a log reads as not readable.
bool LoadLog(const std::string& fileName, const std::string& bodrelFile, TStrList& list,
             TLogFileState* state = nullptr) {
  const std::string accessHash = AccessHashOf(bodrelFile);
  if (!IOBodrelAccessUnlocked(accessHash)) {
    list.clear();
    LogTrace("Transaction log not opened, its access password not entered: " + fileName);
    return false;
  }
  // A log that is there but cannot be read as a file (a FIFO, a device, no
  // rights) is not taken for an empty one, which the next save would write
  // over.
  if (FileExists(fileName) && !ReadableFile(fileName)) {
    list.clear();
    return false;
  }
  bool tooLong = false;
  std::string name;
  TLogReadAhead ahead;
  const bool readAhead = state && accessHash.empty() && TakeLogReadAhead(fileName, ahead);
  if (readAhead) {
    name = std::move(ahead.Name);
    list = std::move(ahead.Lines);
    tooLong = ahead.TooLong;
  } else {
    name = LoadWithRetry(fileName, list, tooLong);
  }
  const bool plain = state && LogTakePlainEntries;
  // A sealed log's form shows only in its lines as stored; a plain log's in
  // its lines as loaded, looked at while the file is fresh from this read
  // rather than at the first save after a change.
  int flushForm = accessHash.empty() ? -1 : int(InFlushForm(fileName, name, list, list.size(), true));
  // Without a key only sealed entries are left out: the read ahead counted them.
  const int bad = readAhead && ahead.SealedLines == 0 ? 0 : OpenLogLines(list, accessHash, plain);
  // A plain log's lines are as read when none was left out.
  if (state && flushForm < 0 && bad == 0 && !tooLong) {
    flushForm = readAhead ? ahead.FlushForm : int(InFlushForm(fileName, name, list, list.size(), false));
  }
  if ((bad > 0 || tooLong) && !state) {
    list.clear();
    LogTrace("Transaction log not read, entries cannot be read: " + fileName);
    return false;
  }
  if (!state) return true;
  state->Name = name;
  state->Bytes = FileBytes(fileName);
  state->FlushForm = flushForm;
  state->SealHash = plain ? std::string() : accessHash;
  if (bad > 0 || tooLong) {
    state->FlushForm = 0;
    const std::string copy = IOBodrelKeepDamagedCopy(fileName);
    std::string what = tooLong ? std::string("it holds a line longer than an entry can be") : std::string();
    if (bad > 0) {
      what += std::string(what.empty() ? "" : ", and ") + std::to_string(bad) +
              (bad == 1 ? " entry cannot be read" : " entries cannot be read");
    }
    LogTrace("Damaged transaction log " + fileName + ": " + what);
    ConfirmMsg(0, fileName + " is damaged: " + what + ".\r\n\r\n" +
                      (copy.empty() ? std::string("No copy of it could be kept.")
                                    : "A copy of it as it was is kept as " + copy + ".") +
                      " The entries that could be read are kept, and the next save writes the log without the "
                      "others.");
  }
  return true;
}

// The first lines of a log as stored, without loading the whole file; false
// when the file cannot be read or a line needs the full reader (a back
// reference or an early end), which the caller then uses.
bool FirstLogLines(const std::string& fileName, size_t count, TStrList& lines) {
  lines.clear();
  TByteFile file;
  if (!file.Open(fileName)) return false;
  std::string line;
  while (lines.size() < count && StrListReadLine(file, line, false)) {
    if (line == "EOF" || (!line.empty() && static_cast<unsigned char>(line[0]) >= 128)) return false;
    lines.push_back(line);
  }
  return lines.size() == count;
}

void ResetLoaded() {
  LogLoadedFileName.clear();
  LogReadPosition = -1;
  LogSavedCount = -1;
  LoadedLog = TLogFileState();
}

// The lines as the log of a bodrel with this access hash stores them: the
// line of column names (line 0 of a whole log) as it is, every entry sealed.
// False when the key is not held: an entry is never written in the clear
// for such a bodrel.
bool SealLogLinesInPlace(TStrList& stored, const std::string& accessHash, size_t firstEntry = 1) {
  if (accessHash.empty()) return true;
  for (size_t n = firstEntry; n < stored.size(); ++n) {
    if (stored[n].empty() || IOBodrelIsEncryptedText(stored[n])) continue;
    stored[n] = IOBodrelEncryptText(accessHash, LogContext, stored[n]);
    if (stored[n].empty()) return false;
  }
  return true;
}

bool SealLogLines(const TStrList& lines, const std::string& accessHash, TStrList& stored, size_t firstEntry = 1) {
  stored = lines;
  return SealLogLinesInPlace(stored, accessHash, firstEntry);
}

// Writes a log's lines, sealed as its bodrel needs; a new log gets no wider
// a mode than its bodrel.
bool WriteLog(const std::string& fileName, const std::string& bodrelFile, const std::string& name,
              const TStrList& lines) {
  TStrList stored;
  if (!SealLogLines(lines, AccessHashOf(bodrelFile), stored)) {
    LogTrace("Transaction log not sealed, not written: " + fileName);
    IOLastResult = EACCES;
    return false;
  }
  return StrListSaveToFile(fileName, name, stored, FilePermissions(IOBodrelFullName(bodrelFile)));
}

TStrList WrittenLines(const TStrList& lines) {
  // Twenty thousand entries are taken for every copy of the bodrel: on
  // every core.
  TStrList out(lines.size());
  std::atomic<bool> empties{false};
  ParallelSlices(lines.size(), 2048, [&](size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      if (lines[k].empty()) empties = true;
      out[k] = StrCsvTrimEnd(lines[k]);
    }
  });
  if (!empties) return out;
  // An empty line goes; one of separators alone stays, empty.
  size_t kept = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].empty()) continue;
    if (kept != k) out[kept] = std::move(out[k]);
    ++kept;
  }
  out.resize(kept);
  return out;
}

// The first day of a log line's month; null when the line has none.
QDate MonthOf(const TStrList& items) {
  const int year = StrToSmallInt(Item(items, lc::Year)), month = StrToSmallInt(Item(items, lc::Month));
  if (year <= 1900 || month < 1 || month > 12) return QDate();
  return QDate(year, month, 1);
}

// The first entry pruning keeps: the first of a month after the limit.
size_t FirstKeptEntry(const TStrList& lines, const QDate& limit) {
  TStrList items;
  size_t n = 1;
  for (; n < lines.size(); ++n) {
    StrCsvToListFirst(lines[n], items, lc::Count);
    const QDate month = MonthOf(items);
    if (month.isValid() && month > limit) break;
  }
  return n;
}

// The lines pruning keeps: the header, then everything from the first kept
// entry on but "EOF"; false when that is every line.
bool KeptEntries(const TStrList& lines, const QDate& limit, TStrList& kept) {
  kept.clear();
  if (lines.empty()) return false;
  const size_t first = FirstKeptEntry(lines, limit);
  if (first == 1 && std::find(lines.begin() + 1, lines.end(), "EOF") == lines.end()) return false;
  kept.push_back(lines[0]);
  for (size_t n = first; n < lines.size(); ++n) {
    if (lines[n] != "EOF") kept.push_back(lines[n]);
  }
  return true;
}

// ---- The journal of a commit

// Its first line: the mark, then the log's bytes that stay, a hash of the
// last of them (which tells the log from another), a hash of the entries,
// "B" when the bodrel's copy is part of the commit ("L": the log alone),
// and for "B" the content hashes of that copy and of the bodrel it
// replaces ("-" otherwise). For a bodrel with an access password, all after
// the mark is sealed with its key. The entries follow as the log gets
// them, then "EOF".
const std::string JournalMark = "Log Entries Pending";
const std::string JournalEnd = "EOF\r\n";
const std::string JournalContext = "journal";
constexpr int64_t JournalLookBack = 4096;
// A save's entries stay far below this; a longer file is no journal of ours
// and is never read whole.
constexpr int64_t JournalLimit = int64_t(64) << 20;

struct TJournal {
  int64_t Keep = 0;
  std::string Before;  // the hash of the log's last bytes before Keep
  std::string Entries;
  bool WithBodrel = false;
  std::string CopyHash = "-", BodrelHash = "-";  // "B": the copy's and the replaced bodrel's content
  unsigned ModeLimit = 0777;  // the bodrel's mode, which its log never exceeds
};

std::string HashText(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

bool ReadAt(int fd, char* data, size_t size, int64_t at) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, data, size, off_t(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
    at += n;
  }
  return true;
}

// The hash of the file's last bytes before position end.
bool HashBefore(int fd, int64_t end, std::string& hash) {
  const int64_t start = std::max<int64_t>(0, end - JournalLookBack);
  std::string bytes(size_t(end - start), '\0');
  if (!ReadAt(fd, bytes.data(), bytes.size(), start)) return false;
  hash = HashText(bytes);
  return true;
}

// A regular file of this user under this name (it may have a second name:
// the old file a safe write keeps), which may be removed as a leftover.
bool OwnLeftover(const std::string& file) {
  struct stat st {};
  return PosixLstat(file, st) == 0 && S_ISREG(st.st_mode) && PosixOwnedByUser(file, st);
}

bool Present(const std::string& file) {
  struct stat st {};
  return PosixLstat(file, st) == 0;
}

// The passwords of a bodrel file's header, read without a message.
std::string HeaderPasswordsOf(const std::string& file) {
  std::string first;
  return IOBodrelReadFirstLine(file, first) ? IOBodrelParseHeaderLine(first).Passwords : std::string("?");
}

// The access hash whose key seals a commit's journal: the bodrel's, or,
// when it is missing, its copy's.
std::string JournalAccessHash(const std::string& bodrel, const std::string& copy) {
  if (IOBodrelSameFile(bodrel, OpenBodrelFile)) return BodrelAccessPassword;
  const std::string& file = FileExists(bodrel) ? bodrel : copy;
  return FileExists(file) ? StrCsvGetItem(1, HeaderPasswordsOf(file)) : std::string();
}

// None: no journal (nothing there, or a log's full copy). Untrusted: not
// one this program wrote for this bodrel (another user's file, a link, a
// journal of an earlier build or one not sealed with the bodrel's key).
enum class TJournalRead { None, Cut, Whole, Untrusted };

TJournalRead ReadJournal(const std::string& file, const std::string& accessHash, TJournal& journal) {
  struct stat st {};
  if (PosixLstat(file, st) != 0) return TJournalRead::None;
  if (!PosixIsOwnFile(file) || int64_t(st.st_size) > JournalLimit) return TJournalRead::Untrusted;
  std::string bytes(size_t(st.st_size), '\0');
  const int fd = PosixOpenRegular(file, O_NOFOLLOW);
  if (fd < 0) return TJournalRead::Untrusted;
  ssize_t got = 0;
  do {
    got = ::pread(fd, bytes.data(), bytes.size(), 0);
  } while (got < 0 && errno == EINTR);
  ::close(fd);
  bytes.resize(got < 0 ? 0 : size_t(got));
  const size_t end = bytes.find("\r\n");
  if (bytes.compare(0, JournalMark.size(), JournalMark) != 0) {
    // Cut short inside its mark, or no journal at all.
    const bool cut = end == std::string::npos && JournalMark.compare(0, bytes.size(), bytes) == 0;
    return cut ? TJournalRead::Cut : TJournalRead::None;
  }
  if (end == std::string::npos) return TJournalRead::Cut;
  // The fields are digits and hexadecimal digits, or one sealed text: split
  // at the commas as they stand (the CSV reader would take "~" for a CR).
  std::string rest = bytes.substr(0, end);
  rest.erase(0, std::min(rest.size(), JournalMark.size() + 1));
  if (IOBodrelIsEncryptedText(rest)) {
    std::string opened;
    if (accessHash.empty() || !IOBodrelDecryptText(accessHash, JournalContext, rest, opened)) {
      return TJournalRead::Untrusted;
    }
    rest = std::move(opened);
  } else if (!accessHash.empty()) {
    // A protected bodrel's journal is sealed.
    return TJournalRead::Untrusted;
  }
  TStrList fields;
  StrSplitToList(',', rest, fields);
  if (fields.size() != 6) return TJournalRead::Untrusted;
  const size_t body = end + 2;
  if (bytes.size() < body + JournalEnd.size() ||
      bytes.compare(bytes.size() - JournalEnd.size(), JournalEnd.size(), JournalEnd) != 0) {
    return TJournalRead::Cut;
  }
  journal.Entries = bytes.substr(body, bytes.size() - body - JournalEnd.size());
  if (HashText(journal.Entries) != fields[2]) return TJournalRead::Cut;
  const auto [past, error] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), journal.Keep);
  if (error != std::errc() || journal.Keep < 0) return TJournalRead::Untrusted;
  journal.Before = fields[1];
  journal.WithBodrel = fields[3] == "B";
  journal.CopyHash = fields[4];
  journal.BodrelHash = fields[5];
  return TJournalRead::Whole;
}

// Only the first look: is this file a journal (whole, cut or another's), or
// something else under its name?
bool IsJournal(const std::string& file) {
  std::string first;
  TByteFile in;
  if (!in.Open(file)) return false;
  first.resize(JournalMark.size());
  const long n = in.ReadRaw(first.data(), first.size());
  first.resize(n < 0 ? 0 : size_t(n));
  return !first.empty() && JournalMark.compare(0, first.size(), first) == 0;
}

// Writes the journal and makes it durable, its name included: from then on
// the commit stands.
bool WriteJournal(const std::string& file, const std::string& logFile, const TJournal& journal,
                  const std::string& accessHash) {
  std::string fields = std::to_string(journal.Keep) + "," + journal.Before + "," + HashText(journal.Entries) + "," +
                       (journal.WithBodrel ? "B" : "L") + "," + journal.CopyHash + "," + journal.BodrelHash;
  if (!accessHash.empty()) {
    fields = IOBodrelEncryptText(accessHash, JournalContext, fields);
    if (fields.empty()) {
      IOLastResult = EACCES;
      return false;
    }
  }
  std::string text = JournalMark + "," + fields + "\r\n";
  text += journal.Entries;
  text += JournalEnd;
  struct stat st {};
  const mode_t mode = (PosixStat(logFile, st) == 0 ? mode_t(st.st_mode & 0777) : mode_t(0600)) & journal.ModeLimit;
  const int fd = PosixCreateFresh(file, mode);
  if (fd < 0) {
    IOLastResult = errno;
    return false;
  }
  bool ok = ::fchmod(fd, mode) == 0 && PosixWriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  int cause = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    cause = errno;
  }
  if (!ok) {
    PosixUnlink(file);
    IOLastResult = cause != 0 ? cause : EIO;
    return false;
  }
  PosixSyncFolder(FileNameFolder(file));
  return true;
}

enum class TApplied { Done, Foreign, Failed };

// Makes the log hold its first Keep bytes, then the entries. With check,
// the log must be the one the journal was made for: its bytes before Keep
// as they were, and after them nothing but a part of the entries, as a
// write cut short leaves them (Foreign otherwise).
TApplied ApplyJournal(const std::string& logFile, const TJournal& journal, bool check) {
  const int fd = PosixOpen(logFile, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    IOLastResult = errno;
    return errno == ENOENT ? TApplied::Foreign : TApplied::Failed;
  }
  struct TCloser {
    int fd;
    ~TCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    IOLastResult = EINVAL;
    return TApplied::Failed;
  }
  const int64_t size = st.st_size, length = int64_t(journal.Entries.size());
  // A log never stays wider than its bodrel, whose mode may have changed.
  const mode_t mode = mode_t(st.st_mode & 0777);
  if ((mode & ~mode_t(journal.ModeLimit)) != 0) ::fchmod(fd, mode & mode_t(journal.ModeLimit));
  if (check) {
    std::string hash;
    if (size < journal.Keep || size > journal.Keep + length || !HashBefore(fd, journal.Keep, hash) ||
        hash != journal.Before) {
      return TApplied::Foreign;
    }
    std::string there(size_t(size - journal.Keep), '\0');
    if (!ReadAt(fd, there.data(), there.size(), journal.Keep) || journal.Entries.compare(0, there.size(), there) != 0) {
      return TApplied::Foreign;
    }
    if (size == journal.Keep + length) return TApplied::Done;
  }
  if ((size > journal.Keep && ::ftruncate(fd, off_t(journal.Keep)) != 0) ||
      !PosixWriteAllAt(fd, journal.Entries.data(), journal.Entries.size(), off_t(journal.Keep)) ||
      ::fsync(fd) != 0) {
    IOLastResult = errno != 0 ? errno : EIO;
    return TApplied::Failed;
  }
  return TApplied::Done;
}

// Files beside a bodrel that the program did not write for it are moved
// aside as "<name>.unused" (or, when they cannot be moved, left), never put
// in place, and the user is told once.
void SetAside(const std::string& bodrel, const TStrList& files) {
  static std::set<std::string> told;
  std::string kept, left;
  for (const std::string& file : files) {
    if (!Present(file)) continue;
    const std::string aside = FileUnusedName(file + ".unused");
    if (PosixRename(file, aside) == 0) {
      kept += "\r\n" + aside;
    } else {
      left += "\r\n" + file;
    }
  }
  if (kept.empty() && left.empty()) return;
  LogTrace("Not this program's save of " + bodrel + ", not used:" + kept + left);
  // What was moved aside is not found again; what could not be moved is
  // said once a run.
  if (kept.empty() && !told.insert(bodrel + left).second) return;
  std::string text = "Files of an unfinished save were found beside " + bodrel +
                     ", but this program did not write them for it, so they were not used.";
  if (!kept.empty()) text += "\r\n\r\nThey are kept as:" + kept;
  if (!left.empty()) text += "\r\n\r\nThese could not be moved aside:" + left;
  ConfirmMsg(0, text);
}

// Completes or takes back the commit whose journal stands beside the log;
// false only when a whole journal's entries could not be written yet.
// withCopy: the bodrel's copy may still wait to be put in place (a journal
// this run left has had its copy put in place already, and a copy there
// now is the next save's).
bool RecoverJournal(const std::string& bodrel, const std::string& logFile, bool withCopy = true) {
  const std::string file = LogJournalName(logFile);
  const std::string copy = StrListPrewriteName(bodrel);
  TJournal journal;
  TJournalRead read = ReadJournal(file, JournalAccessHash(bodrel, copy), journal);
  if (read == TJournalRead::None) return true;
  bool putCopy = false;
  if (withCopy && read == TJournalRead::Whole && journal.WithBodrel) {
    // The commit's own copy, over the very bodrel it was made from, with
    // the same passwords; or, when the copy went in place already, the
    // bodrel is that copy.
    if (Present(copy)) {
      putCopy = true;
      if (!PosixIsOwnFile(copy) || IOBodrelFileHash(copy) != journal.CopyHash) {
        read = TJournalRead::Untrusted;
      } else if (FileExists(bodrel) && (HeaderPasswordsOf(copy) != HeaderPasswordsOf(bodrel) ||
                                        IOBodrelFileHash(bodrel) != journal.BodrelHash)) {
        read = TJournalRead::Untrusted;
      }
    } else if (IOBodrelFileHash(bodrel) != journal.CopyHash) {
      read = TJournalRead::Untrusted;
    }
  }
  if (read == TJournalRead::Untrusted) {
    SetAside(bodrel, withCopy ? TStrList{file, copy} : TStrList{file});
    return true;
  }
  if (read == TJournalRead::Cut) {
    LogTrace("Save cut short before its commit, taken back: " + file);
    PosixUnlink(file);
    if (withCopy && FileExists(bodrel) && PosixIsOwnFile(copy)) PosixUnlink(copy);
    return true;
  }
  LogTrace("Save cut short after its commit, completed: " + file);
  journal.ModeLimit = FilePermissions(bodrel);
  if (putCopy) {
    // What the recovery replaces is kept, as a damaged file is.
    std::string kept;
    if (FileExists(bodrel)) {
      kept = FileUnusedName(bodrel + ".replaced");
      if (PosixLink(bodrel, kept) != 0) {
        LogTrace("Save of " + bodrel + " not completed: the file it replaces cannot be kept");
        return false;
      }
    }
    if (!StrListPutInPlace(TListPrewrite{bodrel, copy})) {
      if (!kept.empty()) PosixUnlink(kept);
      return false;
    }
    if (!kept.empty()) {
      ConfirmMsg(0, bodrel + " was completed from a save that had been cut short.\r\n\r\nThe file it replaced is kept as " +
                        kept + ".");
    }
  }
  switch (ApplyJournal(logFile, journal, true)) {
    case TApplied::Failed:
      LogTrace("Journal not written into " + logFile + ": " + IOErrorText(IOLastResult));
      return false;
    case TApplied::Foreign:
      // The log was replaced since: its entries are kept aside, not lost.
      SetAside(bodrel, {file});
      return true;
    case TApplied::Done:
      break;
  }
  PosixUnlink(file);
  return true;
}

// Rewrites the log whole with its first count lines as a flush writes them,
// keeping a backup copy of the file first.
bool RewriteLog(size_t count) {
  const std::string accessHash = AccessHashOf(LoadedBodrel);
  // A log about to be sealed leaves no clear copy behind.
  if (LoadedLog.SealHash == accessHash || accessHash.empty()) IOBodrelBackupOfFile(LogLoadedFileName);
  const TStrList lines(LogLines.begin(), LogLines.begin() + long(std::min(count, LogLines.size())));
  if (!WriteLog(LogLoadedFileName, LoadedBodrel, LogNameWritten, WrittenLines(lines))) return false;
  LoadedLog.Name = LogNameWritten;
  LoadedLog.Bytes = FileBytes(LogLoadedFileName);
  LoadedLog.FlushForm = 1;
  LoadedLog.SealHash = accessHash;
  FileCommitStep("log rewritten");
  return true;
}

}  // namespace

std::string LogHeaderLine() {
  return "Year,Month,Day,Type,Vintage,Winery,Label,Variety,OldQty,NewQty,Old$,New$,Red$,White$,Blush$,Sparkling$,"
         "Other$,Total$,Adjust,Tags,Racks,Rack Cols, Rack Rows,Field 1,Field 2,Field 3,Field 4,Field 5,Field 6,"
         "Field 7,Field 8,Field 9,Field 10,SKU";
}

std::string LogLogfileName(const std::string& bodrelFile) {
  // Named from the bodrel's file name as it stands on disk.
  std::string name = FileNameOnly(bodrelFile.empty() ? BodrelFileName : bodrelFile);
  for (size_t p; (p = StrFindText(name, ".bxt")) != std::string::npos;) name.erase(p, 4);
  if (name.empty()) return std::string();
  return IOBodrelFolder(bodrelFile) + "/" + name + ".log";
}

// ---- The pending entry

void LogNoteBefore(const TBodrel& before, TListRecord* listRecord) {
  TBodrelLock lock(BodrelMutex);
  LogWritePending();
  if (listRecord) {
    listRecord->ToOldRecord(LogPendingBefore);
  } else {
    LogPendingBefore = before;
  }
}

void LogNoteAfter(const std::string& bodrelFile, const TBodrel& after, const std::string& date,
                  TListRecord* listRecord) {
  TBodrelLock lock(BodrelMutex);
  LogPendingFile = bodrelFile;
  LogPendingDate = date;
  if (listRecord) {
    listRecord->ToOldRecord(LogPendingAfter);
  } else {
    LogPendingAfter = after;
  }
}

bool LogHasPending() {
  TBodrelLock lock(BodrelMutex);
  return !LogPendingDate.empty();
}

void LogDropPending() {
  TBodrelLock lock(BodrelMutex);
  LogPendingDate.clear();
}

void LogWritePending() {
  TBodrelLock lock(BodrelMutex);
  if (LogWritingPending || LogPendingDate.empty()) return;
  LogWritingPending = true;
  // Taken out first: a nested call finds nothing pending.
  const std::string file = LogPendingFile, date = LogPendingDate;
  const TBodrel before = LogPendingBefore, after = LogPendingAfter;
  LogPendingDate.clear();
  try {
    const std::string key = before.Wine.Names.Winery + before.Wine.Names.Label + before.Wine.Names.Variety;
    const bool sameWine = after.Wine.TypeBits == before.Wine.TypeBits && after.Wine.Names.Winery == before.Wine.Names.Winery &&
                          after.Wine.Names.Label == before.Wine.Names.Label &&
                          after.Wine.Names.Variety == before.Wine.Names.Variety && after.Wine.Vintage == before.Wine.Vintage;
    if (key.empty() || sameWine) {
      LogWriteEntry(file, after, before, 0, date);
    } else {
      // Another wine: the old one goes, the new one comes.
      TBodrel removed = before;
      removed.Data.Qty = 0;
      RackClearTagsAndLocations(file, removed);
      LogWriteEntry(file, removed, before, -before.Data.Qty, date);
      TBodrel none = after;
      none.Data.Qty = 0;
      LogWriteEntry(file, after, none, after.Data.Qty, date);
    }
  } catch (...) {
    LogWritingPending = false;
    throw;
  }
  LogWritingPending = false;
}

// ---- Entries

void LogWriteEntry(const std::string& bodrelFile, const TBodrel& after, const TBodrel& before, int adjust,
                   const std::string& date) {
  TBodrelLock lock(BodrelMutex);
  if (ReadOnlyTarget(bodrelFile)) return;
  IOBodrelFlushPendingRecord();
  const int oldQty = before.Data.Qty, newQty = after.Data.Qty;
  const float oldValue = BottleValue(before), newValue = BottleValue(after);
  if (LogLogfileName(bodrelFile).empty()) return;
  if (!LogOpenLogfile(bodrelFile)) {
    LogTrace("Transaction not logged: " + LogRecordText(IOBodrelWineName(after)));
    NoteEntryLost(bodrelFile);
    return;
  }

  TStrList items(lc::Count);
  QDate day = StrToDateMultiLang(date);
  if (!day.isValid()) day = DateToday();
  items[lc::Year] = std::to_string(day.year());
  items[lc::Month] = std::to_string(day.month());
  items[lc::Day] = std::to_string(day.day());
  items[lc::Type] = TypeLetters(after.Wine.TypeBits);
  items[lc::Vintage] = IOBodrelByteToYearText(after.Wine.Vintage);
  items[lc::Winery] = IOBodrelGetField(bodrelFile, after, 170);
  items[lc::Label] = IOBodrelGetField(bodrelFile, after, 171);
  items[lc::Variety] = IOBodrelGetField(bodrelFile, after, 172);
  items[lc::OldQty] = std::to_string(oldQty);
  items[lc::NewQty] = std::to_string(newQty);
  items[lc::OldValue] = Number(oldValue);
  items[lc::NewValue] = Number(newValue);

  if (oldQty + newQty != 0 && oldValue + newValue != 0) {
    const std::array<float, 6> values = StockValues();
    // Columns: red, white, blush, sparkling, other, then the total.
    for (int t = 0; t < 5; ++t) items[size_t(lc::FirstTypeValue + t)] = Number(values[size_t(t + 1)]);
    items[lc::TotalValue] = Number(values[0]);
  } else {
    TStrList last;
    if (LogLines.size() > 1) StrCsvToListFirst(LogLines.back(), last, lc::Count);
    for (int c = lc::FirstTypeValue; c <= lc::TotalValue; ++c) {
      items[size_t(c)] = Number(StrToFloatLenient(Item(last, c)));
    }
  }
  items[lc::Adjust] = std::to_string(adjust);

  std::vector<TBottle> changed = BottlesNotIn(Bottles(before), Bottles(after));
  for (TBottle& bottle : BottlesNotIn(Bottles(after), Bottles(before))) changed.push_back(std::move(bottle));
  TBodrel scratch = BlankBodrel;
  for (size_t b = 0; b < changed.size(); ++b) {
    for (int k = 0; k < 4; ++k) IOBodrelSetField(bodrelFile, scratch, 215 + k, changed[b][size_t(k)], int(b));
  }
  for (int k = 0; k < 4; ++k) {
    std::string& item = items[size_t(lc::Tags + k)];
    item = '\'';
    item += IOBodrelGetField(bodrelFile, scratch, 203 + k);
    item += '\'';
  }
  for (int f = 0; f < 10; ++f) items[size_t(lc::FirstUserField + f)] = IOBodrelGetField(bodrelFile, after, 183 + f);
  items[lc::SKU] = IOBodrelGetField(bodrelFile, after, 211);

  std::string line = StrListToCsv(items);
  StrEncodeLineInPlace(line);
  LogLines.push_back(std::move(line));
}

void LogAppendRawLine(const std::string& bodrelFile, const std::string& line) {
  TBodrelLock lock(BodrelMutex);
  if (ReadOnlyTarget(bodrelFile)) return;
  if (LogLogfileName(bodrelFile).empty()) return;
  if (!LogOpenLogfile(bodrelFile)) {
    NoteEntryLost(bodrelFile);
    return;
  }
  LogLines.push_back(line);
}

void LogParseLine(const std::string& line, TBodrel& record) {
  record = BlankBodrel;
  if (line == "EOF" || line.find(LogName) != std::string::npos) return;
  TStrList items;
  StrCsvToListFirst(line, items, lc::Count);
  const int year = StrToSmallInt(Item(items, lc::Year));
  int month = StrToSmallInt(Item(items, lc::Month)), day = StrToSmallInt(Item(items, lc::Day));
  QDate date;
  if (year != 0 || month != 0 || day != 0) date = QDate(year, month == 0 ? 1 : month, day == 0 ? 1 : day);
  if (!date.isValid()) date = DateToday();
  const std::string dateText = StrFromDate(date);

  record.Wine.TypeBits = uint8_t(TypeBitsOfLetters(Item(items, lc::Type)));
  record.Wine.Vintage = record.Wine.GuideVintage = IOBodrelYearTextToByte(Item(items, lc::Vintage));
  IOBodrelSetField(std::string(), record, 170, Item(items, lc::Winery));
  IOBodrelSetField(std::string(), record, 171, Item(items, lc::Label));
  IOBodrelSetField(std::string(), record, 172, Item(items, lc::Variety));
  const int bottles = StrToIntClamped(Item(items, lc::NewQty)) - StrToIntClamped(Item(items, lc::OldQty)) -
                      StrToIntClamped(Item(items, lc::Adjust));
  record.Data.Qty = int16_t(std::clamp(bottles, -32768, 32767));
  record.Wine.Value = record.Data.Price = float(StrToFloatLenient(Item(items, lc::NewValue)));
  for (int k = 0; k < 4; ++k) {
    IOBodrelSetField(std::string(), record, 203 + k, StrRemoveChar(Item(items, lc::Tags + k), '\''));
  }
  for (int f = 0; f < 10; ++f) IOBodrelSetField(std::string(), record, 183 + f, Item(items, lc::FirstUserField + f));
  IOBodrelSetField(std::string(), record, 211, Item(items, lc::SKU));
  record.Data.Modified = dateText;
  if (bottles < 0) record.Data.DateDroveled = dateText;
  if (bottles > 0) record.Data.DateAdded = dateText;
}

void LogReadEntry(const std::string& bodrelFile, TBodrel& record, int n) {
  const std::string line = LogReadLine(bodrelFile, n);
  try {
    TBodrel parsed;
    LogParseLine(line, parsed);
    record = parsed;
  } catch (...) {
    LogTrace("Transaction Log problem line#" + std::to_string(n) + ": " + LogRecordText(line));
  }
}

std::string LogReadLine(const std::string& bodrelFile, int n) {
  TBodrelLock lock(BodrelMutex);
  if (!LogOpenLogfile(bodrelFile)) return "EOF";
  const std::string line = StrListGetItem(n, LogLines);
  return line.empty() ? "EOF" : line;
}

std::string LogReadNextLine(const std::string& bodrelFile) {
  TBodrelLock lock(BodrelMutex);
  if (!LogOpenLogfile(bodrelFile)) return "EOF";
  const std::string line = LogReadLine(bodrelFile, LogReadPosition);
  if (line != "EOF") ++LogReadPosition;
  return line;
}

int LogEntryCount(const std::string& bodrelFile) {
  TBodrelLock lock(BodrelMutex);
  if (!LogOpenLogfile(bodrelFile)) return 0;
  LogDirty = int(LogLines.size()) != LogSavedCount;
  return std::max(0, int(LogLines.size()) - 1);
}

// ---- The file

bool LogOpenLogfile(const std::string& bodrelFile) {
  TBodrelLock lock(BodrelMutex);
  const std::string fileName = LogLogfileName(bodrelFile);
  if (fileName.empty() || fileName == LogLoadedFileName) return true;
  LogCloseLogfile();
  LogLines.clear();
  bool opened = true;
  try {
    LogRecoverCommit(bodrelFile);
    if (FileExists(fileName)) {
      opened = LoadLog(fileName, bodrelFile, LogLines, &LoadedLog);
    } else {
      // A write that was cut short left its complete copy: beside the log,
      // or where earlier builds wrote it first.
      TStrList copies{StrListPrewriteName(fileName)};
      if (!TempFolder.empty()) copies.push_back(TempFolder + "Prewrite " + FileNameOnly(fileName));
      for (const std::string& copy : copies) {
        if (!PosixIsOwnFile(copy) || IsJournal(copy)) continue;
        LogTrace("Recovered " + fileName + " from " + copy);
        opened = LoadLog(copy, bodrelFile, LogLines, &LoadedLog);
        if (opened && PosixRename(copy, fileName) != 0 && IOBodrelCopyfile(copy, fileName, false).empty()) {
          IOLastResult = errno;
        }
        LoadedLog.Bytes = FileBytes(fileName);
        break;
      }
    }
  } catch (...) {
    opened = false;
  }
  if (!opened) {
    LogLines.clear();
    ResetLoaded();
    LogTrace("LogOpenLogfile: cannot read " + fileName);
    ConfirmMsg(0, "Cannot read " + fileName);
    return false;
  }
  if (LogLines.empty()) LogLines.push_back(LogHeaderLine());
  LogLoadedFileName = fileName;
  LoadedBodrel = bodrelFile.empty() ? BodrelFileName : bodrelFile;
  LogReadPosition = 1;
  LogSavedCount = int(LogLines.size());
  return true;
}

bool LogFlushDirtyLogfile() {
  TBodrelLock lock(BodrelMutex);
  if (LogLoadedFileName.empty()) return true;
  LogDirty = int(LogLines.size()) != LogSavedCount;
  if (!LogDirty) return true;
  // The open bodrel's entries go to disk with the changes they describe.
  if (!BodrelSaving && BodrelIsOpen && LogLoadedFileName == LogLogfileName(OpenBodrelFile) &&
      (BodrelChanged || PendingRecord.Number != 0)) {
    // A failed save keeps the entries waiting with the changes.
    if (!IOBodrelSave(false)) return false;
    if (int(LogLines.size()) == LogSavedCount) return true;
  }
  TLogCommit commit;
  if (!LogCommitBegin(std::string(), commit) || !LogCommitFinish(commit)) {
    // The lines stay waiting: the next flush tries again.
    LogTrace("Transaction log not written: " + LogLoadedFileName);
    ConfirmMsg(0, "Cannot write " + LogLoadedFileName + "\r\n\r\n" + IOErrorText(IOLastResult));
    IOLastResult = 0;
    return false;
  }
  IOBodrelUploadToWeb(LogLoadedFileName);
  return true;
}

void LogDropUnsavedEntries() {
  TBodrelLock lock(BodrelMutex);
  LogDropPending();
  LogEntryLost = false;
  if (!LogLoadedFileName.empty() && LogSavedCount >= 0 && size_t(LogSavedCount) < LogLines.size()) {
    LogLines.resize(size_t(LogSavedCount));
  }
}

void LogCloseLogfile() {
  TBodrelLock lock(BodrelMutex);
  LogWritePending();
  LogFlushDirtyLogfile();
  ResetLoaded();
}

// ---- One commit for the bodrel and its log

std::string LogJournalName(const std::string& logFile) { return StrListPrewriteName(logFile); }

std::string LogSaveAsCopyName(const std::string& file) { return file.empty() ? file : file + ".saveas"; }

bool LogCommitHasEntries(const std::string& bodrelFile) {
  TBodrelLock lock(BodrelMutex);
  return !LogLoadedFileName.empty() && LogSavedCount >= 0 && LogLoadedFileName == LogLogfileName(bodrelFile) &&
         LogLines.size() > size_t(LogSavedCount);
}

bool LogCommitBegin(const std::string& bodrelFile, TLogCommit& commit, const std::string& copyHash) {
  TBodrelLock lock(BodrelMutex);
  commit = TLogCommit();
  const bool withBodrel = !bodrelFile.empty();
  if (LogLoadedFileName.empty() || LogSavedCount < 0) return true;
  // A bodrel's commit takes its own log's entries; the loaded log may be
  // another's (whose entries then wait for their own flush).
  if (withBodrel && LogLoadedFileName != LogLogfileName(bodrelFile)) return true;
  const std::string logFile = LogLoadedFileName;
  const std::string bodrel = IOBodrelFullName(LoadedBodrel), accessHash = AccessHashOf(LoadedBodrel);
  // A commit of this run whose entries did not reach the log yet goes first.
  if (!RecoverJournal(bodrel, logFile, false)) return false;
  const size_t saved = size_t(LogSavedCount);
  // A log sealed for another password (or none) than the bodrel's now is
  // written again whole, sealed for the bodrel as it is saved.
  const bool reseal = LoadedLog.SealHash != accessHash && FileExists(logFile);
  if (LogLines.size() <= saved) return !reseal || RewriteLog(saved);
  TStrList stored;
  if (!SealLogLines(WrittenLines(TStrList(LogLines.begin() + long(saved), LogLines.end())), accessHash, stored,
                    0)) {
    LogTrace("Transaction log not sealed, not written: " + logFile);
    IOLastResult = EACCES;
    return false;
  }
  // Entries are added to a file that holds what a flush writes; any other
  // file is first rewritten so.
  if (LoadedLog.FlushForm < 0) {
    LoadedLog.FlushForm = int(FileBytes(logFile) == LoadedLog.Bytes &&
                              InFlushForm(logFile, LoadedLog.Name, LogLines, saved, false));
  }
  if ((reseal || LoadedLog.FlushForm != 1 || FileBytes(logFile) != LoadedLog.Bytes) && !RewriteLog(saved)) {
    return false;
  }
  TJournal journal;
  for (const std::string& line : stored) StrListAppendLine(journal.Entries, line);
  if (int64_t(journal.Entries.size()) + 4096 > JournalLimit) {
    LogTrace("Transaction log entries beyond what one save writes: " + logFile);
    IOLastResult = EFBIG;
    return false;
  }
  journal.Keep = LoadedLog.Bytes;
  journal.WithBodrel = withBodrel;
  journal.ModeLimit = FilePermissions(bodrel);
  if (withBodrel) {
    // The commit names the copy it puts in place and the bodrel it
    // replaces, so that no other file is ever completed with it.
    journal.CopyHash = copyHash.empty() ? IOBodrelFileHash(StrListPrewriteName(bodrel)) : copyHash;
    journal.BodrelHash = FileExists(bodrel) ? IOBodrelKnownFileHash(bodrel) : std::string("-");
    if (journal.CopyHash.empty() || journal.BodrelHash.empty()) {
      IOLastResult = errno != 0 ? errno : EIO;
      return false;
    }
  }
  const int fd = PosixOpenRegular(logFile);
  const bool hashed = fd >= 0 && HashBefore(fd, journal.Keep, journal.Before);
  if (fd >= 0) ::close(fd);
  if (!hashed) {
    IOLastResult = errno != 0 ? errno : EIO;
    return false;
  }
  if (!WriteJournal(LogJournalName(logFile), logFile, journal, accessHash)) return false;
  FileCommitStep("entries journaled");
  commit.LogFile = logFile;
  commit.Entries = std::move(journal.Entries);
  commit.Keep = journal.Keep;
  commit.ModeLimit = journal.ModeLimit;
  commit.Lines = LogLines.size();
  return true;
}

bool LogCommitFinish(const TLogCommit& commit) {
  TBodrelLock lock(BodrelMutex);
  if (commit.LogFile.empty()) return true;
  TJournal journal;
  journal.Keep = commit.Keep;
  journal.Entries = commit.Entries;
  journal.ModeLimit = commit.ModeLimit;
  const TApplied applied = ApplyJournal(commit.LogFile, journal, false);
  // The journal holds the entries whatever happens now: they count as
  // written, and a journal left standing is completed before the next
  // commit.
  if (commit.LogFile == LogLoadedFileName) {
    LogSavedCount = int(commit.Lines);
    LoadedLog.Bytes = commit.Keep + int64_t(commit.Entries.size());
  }
  if (applied != TApplied::Done) {
    LogTrace("Transaction log entries kept in " + LogJournalName(commit.LogFile) + ": " + IOErrorText(IOLastResult));
    return false;
  }
  FileCommitStep("entries written");
  PosixUnlink(LogJournalName(commit.LogFile));
  FileCommitStep("journal removed");
  return true;
}

void LogCommitTakeBack(const TLogCommit& commit) {
  if (!commit.LogFile.empty()) PosixUnlink(LogJournalName(commit.LogFile));
}

void LogRecoverCommit(const std::string& bodrelFile) {
  TBodrelLock lock(BodrelMutex);
  const std::string bodrel = IOBodrelFullName(bodrelFile);
  const std::string logFile = LogLogfileName(bodrel);
  if (bodrel.empty() || logFile.empty()) return;
  // A protected bodrel's commit is judged by its key: nothing beside it is
  // touched before its password is entered.
  if (!IOBodrelAccessUnlocked(JournalAccessHash(bodrel, StrListPrewriteName(bodrel)))) return;
  if (!RecoverJournal(bodrel, logFile)) LogTrace("Save cut short, not completed yet: " + bodrel);
  // What a safe write leaves beside a file that is in its place again
  // belongs to a write that never reached it, or is the old file; what
  // another user left there is set aside. (The log's copy is its journal
  // only when the journal was kept for a later try.)
  TStrList foreign;
  for (const std::string& file : {bodrel, logFile}) {
    if (!FileIsPlain(file)) continue;
    const std::string copy = StrListPrewriteName(file), previous = StrListPreviousName(file);
    for (const std::string& leftover : {copy, previous}) {
      if (!Present(leftover) || (leftover == copy && file == logFile && IsJournal(copy))) continue;
      if (OwnLeftover(leftover)) {
        PosixUnlink(leftover);
      } else {
        foreign.push_back(leftover);
      }
    }
  }
  // A save as cut short before its bodrel took this name leaves no copy;
  // one cut short after it still has its log to put in place.
  const std::string logCopy = LogSaveAsCopyName(logFile);
  if (FileIsPlain(bodrel) && !Present(logFile) && PosixIsOwnFile(logCopy) && PosixRename(logCopy, logFile) == 0) {
    LogTrace("Save as completed with its log: " + logFile);
  }
  for (const std::string& leftover : {LogSaveAsCopyName(bodrel), logCopy}) {
    if (!Present(leftover)) continue;
    if (OwnLeftover(leftover)) {
      PosixUnlink(leftover);
    } else {
      foreign.push_back(leftover);
    }
  }
  SetAside(bodrel, foreign);
}

void LogCreateLogfile(const std::string& bodrelFile) {
  TBodrelLock lock(BodrelMutex);
  LogCloseLogfile();
  const std::string fileName = LogLogfileName(bodrelFile);
  if (fileName.empty()) return;
  FileDeleteIfExists(LogJournalName(fileName));
  FileDeleteIfExists(fileName);
  WriteLog(fileName, bodrelFile, LogName, {LogHeaderLine()});
}

void LogDeleteLogfile(const std::string& bodrelFile) {
  TBodrelLock lock(BodrelMutex);
  LogCloseLogfile();
  const std::string fileName = LogLogfileName(bodrelFile);
  if (fileName.empty()) return;
  FileDeleteIfExists(LogJournalName(fileName));
  FileDeleteIfExists(fileName);
}

void LogPruneOldEntries(const std::string& bodrelFile) {
  TBodrelLock lock(BodrelMutex);
  const std::string fileName = LogLogfileName(bodrelFile);
  if (fileName.empty()) return;
  const QDate limit = DateToday().addDays(-(qint64(MonthsOfTransactions) * 31 + 93));
  if (fileName == LogLoadedFileName) {
    // The loaded log decides, and stays loaded: the open read it once.
    LogWritePending();
    if (!LogFlushDirtyLogfile() || !FileExists(fileName)) return;
    TStrList kept;
    if (!KeptEntries(LogLines, limit, kept)) return;
    IOBodrelBackupOfFile(fileName);
    if (!WriteLog(fileName, bodrelFile, LogName, kept)) return;
    LogLines = std::move(kept);
    LogSavedCount = int(LogLines.size());
    LogReadPosition = 1;
    LoadedLog = TLogFileState{LogName, FileBytes(fileName), 0, AccessHashOf(bodrelFile)};
    return;
  }
  LogCloseLogfile();
  if (!FileExists(fileName)) return;
  TStrList items;
  TStrList lines;
  // Usually the oldest entry is recent enough: then nothing goes and the
  // log need not be read here at all (the name line, the header, one entry).
  if (FirstLogLines(fileName, 3, lines) && IOBodrelAccessUnlocked(AccessHashOf(bodrelFile)) &&
      OpenLogLines(lines, AccessHashOf(bodrelFile)) == 0) {
    StrCsvToListFirst(lines[2], items, lc::Count);
    const QDate month = MonthOf(items);
    if (month.isValid() && month > limit) return;
  }
  try {
    if (!LoadLog(fileName, bodrelFile, lines)) return;
  } catch (...) {
    LogTrace("LogPruneOldEntries: cannot read " + fileName);
    return;
  }
  if (lines.size() < 2) return;
  TStrList kept;
  if (!KeptEntries(lines, limit, kept)) return;
  IOBodrelBackupOfFile(fileName);
  WriteLog(fileName, bodrelFile, LogName, kept);
}

void LogConvertOldFormat(const std::string& bodrelFile) {
  TBodrelLock lock(BodrelMutex);
  LogCloseLogfile();
  const std::string fileName = LogLogfileName(bodrelFile);
  if (fileName.empty() || !FileExists(fileName) || !ReadableFile(fileName)) return;
  // A protected bodrel's log is sealed, never of the old form: plain lines
  // there are not its entries, and converting would seal them as if they
  // were (but those of an earlier build's bodrel, taken at this open).
  if (!AccessHashOf(bodrelFile).empty() && !LogTakePlainEntries) return;
  // An old log starts with an entry whose year is before 2006, or with a
  // name line that gives such a year; a name line alone says nothing.
  auto oldYear = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && StrToIntClamped(text) < 2006;
  };
  auto isOld = [&](const std::string& first, TStrList& items) {
    StrCsvToListFirst(first, items, lc::Count);
    return Item(items, 0) == LogName ? oldYear(Item(items, 1)) : oldYear(Item(items, 0));
  };
  TStrList items;
  TStrList lines;
  // The first line decides; only an old log is read whole.
  if (FirstLogLines(fileName, 1, lines) && !isOld(lines[0], items)) return;
  try {
    std::string noName = StrListNoName;
    StrListLoadSingle(fileName, noName, lines);
  } catch (...) {
    LogTrace("LogConvertOldFormat: cannot read " + fileName);
    return;
  }
  if (lines.empty() || !isOld(lines[0], items)) return;
  const bool nameLine = Item(items, 0) == LogName;

  TStrList entries{LogHeaderLine()};
  size_t n = nameLine ? 1 : 0;
  while (n < lines.size()) {
    std::string joined = StrDecodeLine(lines[n++]);
    if (joined.empty() || joined == "EOF") continue;
    for (;;) {
      StrCsvToListFirst(joined, items, 18);
      if (items.size() > 17 || n >= lines.size()) break;
      const std::string next = StrDecodeLine(lines[n++]);
      if (next.empty() || next == "EOF") break;
      // The line break the old writer split at.
      joined.back() = char(static_cast<unsigned char>(joined.back()) | 0x80);
      joined += next;
    }
    // The old header ("Year,Month,..."): the new one takes its place.
    const std::string year = Item(items, 0);
    if (entries.size() == 1 && (year.empty() || year.find_first_not_of("0123456789") != std::string::npos)) continue;
    entries.push_back(StrEncodeLine(joined));
  }
  if (entries.size() <= 1) return;
  IOBodrelBackupOfFile(fileName);
  WriteLog(fileName, bodrelFile, LogNameWritten, entries);
}

bool LogSectionOfBackup(const std::string& bodrelFile, const std::string& logFile, TStrList& lines) {
  TBodrelLock lock(BodrelMutex);
  const std::string fileName = logFile.empty() ? LogLogfileName(bodrelFile) : logFile;
  std::string name = LogName;
  TStrList read;
  const std::string accessHash = AccessHashOf(bodrelFile);
  if (fileName == LogLoadedFileName && int(LogLines.size()) == LogSavedCount && FileExists(fileName)) {
    // The loaded log holds what its file holds.
    name = LoadedLog.Name;
    read = WrittenLines(LogLines);
  } else {
    try {
      StrListLoadSingle(fileName, name, read);
    } catch (...) {
      return false;
    }
    if (!IOBodrelAccessUnlocked(accessHash) || OpenLogLines(read, accessHash) > 0) return false;
  }
  lines = std::move(read);
  if (!SealLogLinesInPlace(lines, accessHash)) return false;
  if (!name.empty() && StrCsvGetItem(0, name) != LogName) lines.insert(lines.begin(), name);
  return true;
}

void LogMonthlyTotals(char mode, char direction, TLogMonthTable& table) {
  UndoClear();
  TBodrelLock lock(BodrelMutex);
  for (auto& row : table) row.fill(0);
  const std::string bodrel = OpenBodrelFile.empty() ? BodrelFileName : OpenBodrelFile;
  LogCloseLogfile();
  if (!LogOpenLogfile(bodrel)) return;
  const QDate today = DateToday();
  const int thisMonth = today.year() * 12 + today.month() - 1;
  TStrList items;
  for (size_t n = 1; n < LogLines.size(); ++n) {
    StrCsvToListFirst(LogLines[n], items, lc::Count);
    const int monthsBack = thisMonth - (StrToSmallInt(Item(items, lc::Year)) * 12 + StrToSmallInt(Item(items, lc::Month)) - 1);
    if (monthsBack < 0 || monthsBack > 11 || StrToIntClamped(Item(items, lc::Adjust)) != 0) continue;
    auto& row = table[size_t(12 - monthsBack)];
    const std::string type = Item(items, lc::Type);
    const char first = type.empty() ? ' ' : type[0];
    const size_t column = first == 'R' ? 1 : first == 'W' ? 2 : first == 'B' ? 3 : first == 'S' ? 4 : 5;
    const int oldQty = StrToIntClamped(Item(items, lc::OldQty)), newQty = StrToIntClamped(Item(items, lc::NewQty));
    float gain = float(newQty - oldQty);
    if (mode == 'B') {
      row[6] += gain;
    } else {
      row[6] = float(StrToFloatLenient(Item(items, lc::TotalValue)));
      gain = float(newQty) * float(StrToFloatLenient(Item(items, lc::NewValue))) -
             float(oldQty) * float(StrToFloatLenient(Item(items, lc::OldValue)));
    }
    if (direction == '+' && newQty > oldQty) row[column] += gain;
    if (direction == '-' && newQty < oldQty) row[column] -= gain;
    if (direction == ' ') row[column] += gain;
  }
  LogCloseLogfile();
}

}  // namespace drovel
