// Record reading from the open bodrel's lines and the one pending record
// write. A changed record is held as the pending write and goes into its
// line only when something else needs the lines, so that a run of changes
// to one record costs one line conversion.
#include <algorithm>
#include <cstring>
#include <cmath>
#include <string_view>
#include <utility>

#include "bodrel/BodrelCopy.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RackBottleLists.h"
#include "common/Clock.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/DoConfirm.h"
#include "common/GuideSlots.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Parallel.h"
#include "common/SettingsBodrel.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

uint8_t MeritAsRating(int8_t merit) { return merit > 0 ? uint8_t(merit) : uint8_t(0); }

int RecordCountOf(const TStrList& lines) { return lines.empty() ? 0 : int(lines.size()) - 1; }

TStrList& RecordLines() { return ClipboardMode ? ClipboardLines : BodrelLines; }

// Notes as the pages show them: the line form's breaks and tabs as real
// ones.
void NotesToDisplay(std::string& notes) {
  if (notes.find("&#0") == std::string::npos && notes.find("/n") == std::string::npos) return;
  notes = StrReplacedExact(notes, "/n", "\r\n");
  notes = StrReplacedExact(notes, "&#013;", "\r");
  notes = StrReplacedExact(notes, "&#010;", "\n");
  notes = StrReplacedExact(notes, "&#009;", "\t");
}

bool SameWineIgnoringCase(const TBodrel& stored, const TBodrel& record) {
  const TWineStrings& s = stored.Wine.Names;
  const TWineStrings& r = record.Wine.Names;
  auto differs = [](const std::string& a, const std::string& b) { return !a.empty() && !StrSameText(a, b); };
  return !(differs(s.Winery, r.Winery) || differs(s.Label, r.Label) || differs(s.Variety, r.Variety));
}

}  // namespace

// ---- Reading

bool IOBodrelImpossibleValue(float value) {
  return std::isnan(value) || (value != 0 && (value < 0.1f || value > 9999999.0f));
}

int IOBodrelRecordCount(const std::string& file, TBodrel& work) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  if (ClipboardMode) return RecordCountOf(ClipboardLines);
  IOBodrelEnsureOpen(file, work, false);
  return RecordCountOf(BodrelLines);
}

bool IOBodrelReadRecord(const std::string& file, TBodrel& record, int n) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  if (ClipboardMode) {
    if (n == 0 || (n == 1 && RecordCountOf(ClipboardLines) == 0)) {
      record = BlankBodrel;
    } else {
      IOBodrelParseRecordLine(record, n, true);
      record.RecordID = int16_t(n);
    }
    return true;
  }
  if (!IOBodrelEnsureOpen(file, record, false)) {
    record = BlankBodrel;
    return false;
  }
  if (n == 0 || (n == 1 && RecordCountOf(BodrelLines) == 0)) {
    record = BlankBodrel;
    return true;
  }
  IOBodrelRecordFromLine(file, record, n, true);
  // Merits of 1 to 9 come from the old ten-point scale.
  if (record.Wine.Merit > 0 && record.Wine.Merit < 10) {
    record.Wine.Merit = int8_t(record.Wine.Merit * 10);
    record.Wine.GuideMerit = uint8_t(record.Wine.Merit);
    record.Wine.RefRating = uint8_t(record.Wine.Merit);
  }
  if (IOBodrelImpossibleValue(record.Wine.Value)) {
    record.Wine.Value = 0;
    if (!IOBodrelIsReadOnly()) IOBodrelWriteRecord(file, record, n, false);
  }
  return true;
}

bool IOBodrelRecordFromLine(const std::string& file, TBodrel& record, int n, bool withNotes) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  if (PendingRecord.Number != 0 && n == PendingRecord.Number) {
    record = PendingRecord.Record;
  } else {
    IOBodrelParseRecordLine(record, n, withNotes);
  }
  if (withNotes) {
    NotesToDisplay(record.Data.UserNotes1);
    NotesToDisplay(record.Data.UserNotes2);
  }
  record.Wine.VintageCount = 1;
  return true;
}

void IOBodrelSetFieldHeader(const std::string&, TBodrel&) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  StrListPutItem(StrEncodeLine(IOBodrelFieldHeaderLine()), 0, RecordLines());
}

int IOBodrelDeleteLastRecord(const std::string& file, TBodrel& work) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  IOBodrelFlushPendingRecord();
  IOBodrelReadRecord(file, work, 1);
  int count = IOBodrelRecordCount(file, work);
  IOBodrelReadRecord(file, work, count);
  if (count > 0) {
    BodrelLines.erase(BodrelLines.begin() + count);
    --count;
    IOBodrelSetChanged();
  }
  return count;
}

void IOBodrelRenumberLines(size_t from) {
  TBodrelLock lock(BodrelMutex);
  static const size_t column = size_t(IOBodrelColumnOfFieldID(167));
  for (size_t n = std::max<size_t>(from, 1); n < BodrelLines.size(); ++n) {
    std::string& line = BodrelLines[n];
    size_t begin = 0, end = 0;
    const std::string number = std::to_string(n);
    if (!StrCsvItemSpan(line, column, begin, end)) continue;
    if (line.compare(begin, end - begin, number) != 0) line.replace(begin, end - begin, number);
  }
}

void IOBodrelRemoveRecordLine(int n) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  IOBodrelFlushPendingRecord();
  if (n < 1 || size_t(n) >= BodrelLines.size()) return;
  BodrelLines.erase(BodrelLines.begin() + n);
  IOBodrelRenumberLines(size_t(n));
  IOBodrelSetChanged();
}

// ---- Lines

namespace {

// A "|_" or a run of three backslashes.
bool NeedsLineRepair(const std::string& line) {
  const char* begin = line.data();
  const char* end = begin + line.size();
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '|', size_t(end - p)))); ++p) {
    if (p + 1 < end && p[1] == '_') return true;
  }
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\\', size_t(end - p)))); ++p) {
    if (end - p >= 3 && p[1] == '\\' && p[2] == '\\') return true;
  }
  return false;
}

// The columns a table of record line fields skips (-1).
uint64_t SkippedColumns(const std::array<int, RecordLineFieldCount + 1>& ids) {
  uint64_t mask = 0;
  for (int column = 0; column < RecordLineFieldCount; ++column) {
    if (ids[size_t(column)] < 0) mask |= uint64_t(1) << column;
  }
  return mask;
}

// The fields of ids read from the line; the items of the fields it skips
// are stepped over, not taken out of the line.
void ParseStoredLine(const std::string& stored, const TStrList& lines, int n, TBodrel& record,
                     const std::array<int, RecordLineFieldCount + 1>& ids,
                     std::vector<std::pair<size_t, size_t>>* spans = nullptr) {
  const bool wasParsing = IOBodrelParsingLine;
  IOBodrelParsingLine = true;
  struct TRestore {
    bool value;
    ~TRestore() { IOBodrelParsingLine = value; }
  } restore{wasParsing};

  // The stored line is read in place; only a line that needs a repair is
  // copied.
  std::string repaired;
  if (NeedsLineRepair(stored)) {
    repaired = StrListGetItem(n, lines);
    while (repaired.find("\\\\\\") != std::string::npos) repaired = StrReplacedExact(repaired, "\\\\\\", "\\\\");
  }
  const std::string& line = repaired.empty() ? stored : repaired;
  // The items' list is kept from one line to the next (its capacity), unless
  // a read of a line is nested in this one.
  thread_local TStrList kept;
  thread_local bool keptInUse = false;
  TStrList nested;
  const bool own = !std::exchange(keptInUse, true);
  struct TRelease {
    bool own;
    ~TRelease() {
      if (own) keptInUse = false;
    }
  } release{own};
  TStrList& texts = own ? kept : nested;
  static const uint64_t quick = SkippedColumns(RecordLineQuickFieldIDs),
                        pass = SkippedColumns(RecordLinePassFieldIDs);
  const uint64_t skipped = &ids == &RecordLineQuickFieldIDs ? quick
                           : &ids == &RecordLinePassFieldIDs ? pass
                                                             : SkippedColumns(ids);
  if (spans && repaired.empty()) {
    StrCsvToListUndecoded(line, texts, skipped, RecordLineFieldCount, spans);
  } else {
    if (spans) spans->clear();
    StrCsvToListUndecoded(line, texts, skipped, RecordLineFieldCount);
  }
  IOBodrelRecordFromLineItems(record, ids.data(), texts);
  // A bodrel keeps no rating of its own: a record's rating is its merit.
  record.Wine.RefRating = MeritAsRating(record.Wine.Merit);
}
}  // namespace

namespace {
void ParseRecordLine(TBodrel& record, int n, bool full, std::vector<std::pair<size_t, size_t>>* spans) {
  TBodrelLock lock(BodrelMutex);
  if (n == 1) {
    // Served as a line being read, as before any of the lines.
    const bool wasParsing = std::exchange(IOBodrelParsingLine, true);
    UtilProcessMessages(false);
    IOBodrelParsingLine = wasParsing;
  }
  const TStrList& lines = RecordLines();
  static const std::string none;
  ParseStoredLine(n >= 0 && size_t(n) < lines.size() ? lines[size_t(n)] : none, lines, n, record,
                  full ? RecordLineFieldIDs : RecordLineQuickFieldIDs, spans);
}
}  // namespace

void IOBodrelParseRecordLine(TBodrel& record, int n, bool full) { ParseRecordLine(record, n, full, nullptr); }

void IOBodrelParseRecordLine(TBodrel& record, int n, std::vector<std::pair<size_t, size_t>>& spans) {
  ParseRecordLine(record, n, false, &spans);
}

void IOBodrelParseLineForPass(const TStrList& lines, int n, TBodrel& record,
                              std::vector<std::pair<size_t, size_t>>& spans) {
  static const std::string none;
  ParseStoredLine(n >= 0 && size_t(n) < lines.size() ? lines[size_t(n)] : none, lines, n, record,
                  RecordLinePassFieldIDs, &spans);
}

namespace {

// The record as IOBodrelReadRecord hands it out: what a command changes
// starts from this.
void AsRead(TBodrel& record, int n) {
  NotesToDisplay(record.Data.UserNotes1);
  NotesToDisplay(record.Data.UserNotes2);
  record.Wine.VintageCount = 1;
  if (record.Wine.Merit > 0 && record.Wine.Merit < 10) {
    record.Wine.Merit = int8_t(record.Wine.Merit * 10);
    record.Wine.GuideMerit = uint8_t(record.Wine.Merit);
    record.Wine.RefRating = uint8_t(record.Wine.Merit);
  }
  record.RecordID = int16_t(n);
}

}  // namespace

void IOBodrelCopyRecord(const TBodrelCopy& copy, int n, TBodrel& record) {
  if (n <= 0 || n > copy.RecordCount()) {
    record = BlankBodrel;
    return;
  }
  ParseStoredLine(copy.Lines[size_t(n)], copy.Lines, n, record, RecordLineFieldIDs);
  AsRead(record, n);
  if (IOBodrelImpossibleValue(record.Wine.Value)) record.Wine.Value = 0;
}

std::string IOBodrelGetLineField(int n, int id) {
  TBodrelLock lock(BodrelMutex);
  return IOBodrelFieldOfLine(StrListGetItem(n, BodrelLines), id);
}

std::string IOBodrelFieldOfLine(const std::string& line, int id) {
  if (line.empty()) return std::string();
  const int column = IOBodrelColumnOfFieldID(id);
  if (RecordLineFieldIDs[size_t(column)] != id) return std::string();
  return StrCsvGetItem(column, line);
}

void IOBodrelReadLineFields(int n, TStrList& list, bool saveFirst) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  IOBodrelFlushPendingRecord();
  if (saveFirst) IOBodrelSave(false);
  StrCsvToListFirst(StrListGetItem(n, BodrelLines), list, RecordLineFieldCount);
}

void TLinesRead::Take() {
  Stamp = BodrelLinesStamp;
  File = OpenBodrelFile;
  Lines = BodrelLines.data();
  Count = BodrelLines.size();
}

bool TLinesRead::Same() const {
  return Stamp == BodrelLinesStamp && File == OpenBodrelFile && Lines == BodrelLines.data() &&
         Count == BodrelLines.size();
}

namespace {
struct TLinesCopy {
  TLinesRead From;
  std::weak_ptr<const TStrList> Copy;  // kept no longer than by those that share it
};
TLinesCopy LastLinesCopy;
}  // namespace

std::shared_ptr<const TStrList> IOBodrelLinesCopy() {
  TBodrelLock lock(BodrelMutex);
  TLinesCopy& last = LastLinesCopy;
  if (last.From.Same()) {
    if (std::shared_ptr<const TStrList> kept = last.Copy.lock()) return kept;
  }
  auto copy = std::make_shared<TStrList>(BodrelLines.size());
  ParallelSlices(BodrelLines.size(), 256, [&copy](size_t begin, size_t end) {
    std::copy(BodrelLines.begin() + long(begin), BodrelLines.begin() + long(end), copy->begin() + long(begin));
  });
  last.From.Take();
  last.Copy = copy;
  return copy;
}

// ---- The pending write

void IOBodrelSetChanged() {
  ++BodrelLinesStamp;
  if (IOBodrelParsingLine) return;
  // A bodrel that may not be changed never counts as changed, so that no
  // save writes it.
  if (IOBodrelIsReadOnly()) return;
  BodrelChanged = true;
}

namespace {

std::string_view ItemOf(const std::string& line, const std::vector<std::pair<size_t, size_t>>& spans, size_t i) {
  if (i >= spans.size()) return {};
  return std::string_view(line).substr(spans[i].first, spans[i].second - spans[i].first);
}

}  // namespace

std::string IOBodrelKeepUnchangedItems(const TStrList& lines, int n, std::string written) {
  if (n < 1 || size_t(n) >= lines.size()) return written;
  const std::string& stored = lines[size_t(n)];
  if (stored.empty() || stored == written || NeedsLineRepair(stored)) return written;
  // A stored text can read as a value that writes back in another form (an
  // empty wine type as "?", a rating "" as "0"): an item whose value the
  // record did not change keeps the bytes it was stored with.
  TBodrel before = BlankBodrel;
  ParseStoredLine(stored, lines, n, before, RecordLineFieldIDs);
  AsRead(before, n);
  if (IOBodrelImpossibleValue(before.Wine.Value)) return written;
  const std::string canonical = IOBodrelRecordToStoredLine(OpenBodrelFile, before, RecordLineFieldIDs.data());
  if (canonical == written) return stored;
  std::vector<std::pair<size_t, size_t>> s, c, w;
  StrCsvItemSpans(stored, RecordLineFieldCount, s);
  StrCsvItemSpans(canonical, RecordLineFieldCount, c);
  StrCsvItemSpans(written, RecordLineFieldCount, w);
  std::string line;
  line.reserve(written.size() + 64);
  for (size_t i = 0; i < size_t(RecordLineFieldCount); ++i) {
    const std::string_view was = ItemOf(canonical, c, i), now = ItemOf(written, w, i);
    if (i) line.push_back(',');
    line.append(was == now ? ItemOf(stored, s, i) : now);
  }
  return line;
}

void IOBodrelFlushPendingRecord() {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  if (!BodrelIsOpen || PendingRecord.Number == 0) return;
  std::string line = IOBodrelKeepUnchangedItems(
      BodrelLines, PendingRecord.Number,
      IOBodrelRecordToStoredLine(OpenBodrelFile, PendingRecord.Record, RecordLineFieldIDs.data()));
  StrListPutItem(line, PendingRecord.Number, BodrelLines);
  PendingRecord.Number = 0;
  IOBodrelSetChanged();
}

void IOBodrelWriteRecord(const std::string& file, TBodrel& record, int n, bool identityCheck) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  const TWineStrings& names = record.Wine.Names;
  if (names.Winery.empty() && names.Label.empty() && names.Variety.empty()) {
    LogTrace("Attempt to write blank bodrel record " + std::to_string(n));
    return;
  }

  if (ClipboardMode) {
    if (ClipboardLines.empty()) IOBodrelSetFieldHeader(file, record);
    // A record without a place of its own (number 0) is a new line, never
    // the field-name line.
    if (record.RecordID < 1 || size_t(record.RecordID) >= ClipboardLines.size()) {
      record.RecordID = int16_t(ClipboardLines.size());
      ClipboardLines.emplace_back();
    }
    ClipboardLines[size_t(record.RecordID)] =
        IOBodrelRecordToCsvLine(OpenBodrelFile, record, RecordLineFieldIDs.data());
    ClipboardChanged = true;
    return;
  }

  TBodrel work = BlankBodrel;
  if (!IOBodrelEnsureOpen(file, work, false)) return;
  if (IOBodrelIsReadOnly()) {
    LogTrace("IOBodrelWriteRecord: read-only bodrel, record " + std::to_string(n) + " not written");
    return;
  }
  IOBodrelFlushPendingRecord();
  const int count = IOBodrelRecordCount(file, work);
  if (n >= count + 1 && !BodrelFormatLetter.empty()) {
    LogTrace("IOBodrelWriteRecord Error ********");
    ConfirmMsg(0, "Attempt to write record " + std::to_string(n) + " to file " + OpenBodrelFile +
                      " which has only " + std::to_string(count) + " records");
    return;
  }

  // The stored wine is looked at before the new record is taken in: the
  // read may itself write (a read repair), which must not replace it.
  TBodrel toStore = record;
  if (identityCheck) {
    TBodrel stored;
    IOBodrelReadRecord(file, stored, n);
    if (!SameWineIgnoringCase(stored, record)) {
      toStore.Wine.DrovelID = 0;
      toStore.Wine.ConsensusNumber = 0;
      toStore.Wine.KvlWineID = 0;
    }
  }
  IOBodrelSetChanged();
  PendingRecord.Number = n == 0 ? 1 : n;
  PendingRecord.File = file.empty() ? BodrelFileName : file;
  PendingRecord.Record = std::move(toStore);
  PendingRecord.Record.RecordID = int16_t(PendingRecord.Number);
  // As the line will read back: a guide's rating does not survive storing.
  PendingRecord.Record.Wine.RefRating = MeritAsRating(PendingRecord.Record.Wine.Merit);
  RackTidyBottleLists(PendingRecord.File, PendingRecord.Record);
}

void IOBodrelWriteRecordIfSameWine(const std::string& file, TBodrel& record, int n, const TBodrel& expected) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  TBodrel stored;
  IOBodrelReadRecord(file, stored, n);
  const TWineStrings& s = stored.Wine.Names;
  const TWineStrings& e = expected.Wine.Names;
  if (s.Winery == e.Winery && s.Label == e.Label && s.Variety == e.Variety) {
    IOBodrelWriteRecord(file, record, n, false);
  }
}

void IOBodrelSetModifiedToday(TBodrel& record) { record.Data.Modified = StrFromDate(DateToday()); }

int IOBodrelWineryHxtIndex(const TBodrel& record) {
  return CallUpOr(GuideSlots.RefWineryHxtIndex, 0, int(record.Wine.WineryNumber));
}

}  // namespace drovel
