// Opening a bodrel, in three layers: the user's open (passwords, the web
// lock, read-only prompts, then log pruning, sorting and the drop-down
// lists), the guarded open that every storage routine calls, and the open
// proper (recovery of a missing file, the format check, the lock file, the
// sections and the consistency pass that repairs and renumbers records).
#include <algorithm>
#include <deque>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

#include "bodrel/BodrelCipher.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelFiles.h"
#include "bodrel/DropdownLists.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RackLabels.h"
#include "bodrel/RecordHelpers.h"
#include "common/CommonTypes.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/OnlineSlots.h"
#include "common/Parallel.h"
#include "common/PosixFile.h"
#include "common/Progress.h"
#include "common/RacksSlots.h"
#include "common/SafeCopy.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/Startup.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "common/WindowSlots.h"

namespace drovel {

namespace {

constexpr int ProgressOwnerConsistency = 2;
constexpr int ProgressOwnerUserOpen = 11;
// The reminder "Bodrel file format incorrect or empty".
constexpr int ReminderFormatIncorrect = 83;
constexpr int ReminderReadOnly = 55;
constexpr int ReminderSortBusy = 86;

const char* const CorruptionAdvice =
    " may be corrupted!\r\n\r\nWe recomend you restore your bodrel from a recent backup\r\n"
    "via the menu command \"Bodrel, Restore Bodrel from Backup CSV\".";

// What the consistency pass found, for its closing message.
struct TPassFindings {
  int Removed = 0;
  int FirstRemoved = 0;
  int Incorrect = 0;
  int FirstIncorrect = 0;
  int BlankKept = 0;
  int FirstBlankKept = 0;
  int Unreadable = 0;  // encrypted lines that do not open
  int FirstUnreadable = 0;
  int SealedWithoutKey = 0;  // encrypted lines in a file whose header names no access password
  int FirstSealedWithoutKey = 0;
};

// How the file ended when it was read.
struct TLoadFindings {
  bool RecordsCut = false;   // the records section has no end
  bool SectionsCut = false;  // a later section has none
  bool TooLong = false;      // a line longer than a record can be ended the reading
};

constexpr int BodrelSectionsWritten = 8;

void Note(int& count, int& first, int position) {
  if (count++ == 0) first = position;
}

// Nothing of a refused or failed open stays behind.
void ClearOpenState() {
  BodrelLines.clear();
  ++BodrelLinesStamp;
  RackLines.clear();
  BackupList.clear();
  BodrelLogSectionLines.clear();
  PendingRecord = TPendingRecord();
  OpenBodrelFile.clear();
  BodrelIsOpen = false;
  BodrelChanged = false;
  BodrelFormatLetter.clear();
  BodrelDamagedReadOnly = false;
  LogWithholdRecordText = false;
  LogEntryLost = false;
  CallUp(RacksSlots.BodrelRacksClear);
}

void RefuseFile(std::string& result) {
  ClearOpenState();
  BodrelFileName.clear();
  result.clear();
}

// A section after the records, read within the same limits.
TListIn Section(std::string* name, TStrList* lines) {
  TListIn section{name, lines};
  section.LineLimit = BodrelLineLimit;
  section.ByteLimit = BodrelRecordsByteLimit / 4;
  return section;
}

std::string LockPath(const std::string& bodrel) { return FileNameFolder(bodrel) + IOBodrelLockFileName(bodrel); }

// A save cut short is completed or taken back with its log; a bodrel file
// that a crash or a failed replacement left missing comes back from the
// safe-write copy beside it (or where earlier builds wrote it first), else
// from the old file a replacement kept.
void RecoverFromPrewrite(const std::string& file) {
  if (file.empty()) return;
  PathAdoptRawName(file);
  PathAdoptRawName(LogLogfileName(file));
  LogRecoverCommit(file);
  if (FileExists(file)) return;
  const std::string folder = FileNameFolder(file), name = FileNameOnly(file);
  TStrList copies{folder + "Pre write " + name, folder + "Prewrite " + name};
  if (!TempFolder.empty()) copies.push_back(TempFolder + "Prewrite " + name);
  copies.push_back(StrListPreviousName(file));
  for (const std::string& copy : copies) {
    // Only a copy the safe write left: never a link, a second name or
    // another user's file planted in its place.
    if (!PosixIsOwnFile(copy)) continue;
    // A copy cut short by the crash would lose what it lacks.
    if (!IOBodrelFileComplete(copy)) {
      LogTrace("Not recovered " + file + " from the incomplete " + copy);
      // Said once, though the user's open and the open proper both look.
      static std::string told;
      const std::string copyAsFound = copy + " " + std::to_string(FileGetSize(copy));
      if (told != copyAsFound) {
        ConfirmMsg(0, file + " is missing. Its safe-write copy " + copy +
                          " is incomplete and was not used.\r\n\r\nPlease restore your bodrel from a backup.");
      }
      told = copyAsFound;
      continue;
    }
    LogTrace("Recovered " + file + " from " + copy);
    if (!IOBodrelCopyfile(copy, file, true).empty()) {
      ConfirmMsg(0, file + " was missing. It was restored from its complete safe-write copy " + copy + ".");
    }
    return;
  }
}

}  // namespace

std::string IOBodrelKeepDamagedCopy(const std::string& file) {
  const std::string copy = FileUnusedName(file + ".damaged");
  // A second name for the file as it is: nothing is read, so a file of any
  // size (a sparse one whose hole would be copied as gigabytes of zeros)
  // is kept at once, and every later save puts a new file in its place.
  if (PosixLink(file, copy) == 0) return copy;
  struct stat st {};
  const bool holes = PosixStat(file, st) != 0 || int64_t(st.st_blocks) * 512 < int64_t(st.st_size);
  if (!holes && UtilFileCopy(file, copy, true, int(st.st_mode & 0777))) return copy;
  LogTrace("No copy of the damaged " + file + ": " + IOErrorText(IOLastResult));
  IOLastResult = 0;
  return std::string();
}

namespace {

// A damaged bodrel opens read-only unless the user lets it be repaired.
void DecideOnDamage(const std::string& file, const TLoadFindings& load, const TPassFindings& found) {
  std::string what;
  if (load.TooLong) {
    what = "it holds a line longer than a record can be";
  } else if (load.RecordsCut) {
    what = "it ends early, inside its records";
  } else if (load.SectionsCut) {
    what = "its sections stop early";
  }
  const int unreadable = found.Unreadable + found.SealedWithoutKey;
  if (unreadable > 0) {
    what += std::string(what.empty() ? "" : ", and ") + std::to_string(unreadable) +
            (unreadable == 1 ? " record" : " records") + " cannot be read";
  }
  // Sealed records under a header without an access password: the header
  // lost it, and no repair can read them.
  const bool headerLost = found.SealedWithoutKey > 0;
  if (headerLost) what += " (they are protected by a password its header no longer names)";
  if (what.empty()) return;
  LogTrace("Damaged bodrel " + file + ": " + what);
  const std::string copy = IOBodrelKeepDamagedCopy(file);
  std::string text = file + " is damaged: " + what + ".\r\n\r\n";
  if (copy.empty()) {
    text += "No copy of it could be kept, so it opens read-only and nothing in it is changed.";
  } else {
    text += "A copy of it as it was is kept as " + copy + ".";
  }
  if (headerLost) text += "\r\n\r\nIt opens read-only, and nothing in it is changed.";
  if (copy.empty() || headerLost || IOBodrelIsReadOnly()) {
    ConfirmMsg(0, text);
  } else if (ConfirmYesNo(0, text + "\r\n\r\nRepair it? Yes opens it for changes: what could be read is kept, and "
                                    "the next save writes it so. No opens it read-only.",
                          true) == mrYes) {
    LogTrace("Damaged bodrel " + file + " repaired");
    BodrelChanged = true;
    return;
  }
  BodrelDamagedReadOnly = true;
  BodrelChanged = false;
}

std::string UpgradeMessage(const std::string& file) {
  const std::string site = CompanyWebSite.empty() ? std::string("the maker's web site") : CompanyWebSite;
  const std::string support = CompanySupportEmail.empty() ? std::string("our support address") : CompanySupportEmail;
  return file +
         " was created using the 2004 version or earlier and its file format is no longer supported.\r\n\r\n"
         "Please follow the following steps to upgrade your bodrel to the latest version\r\n"
         "     a) UNINSTALL this version of The Droveled Bodrel\r\n"
         "     b) Install the 2004 version of The Droveled Bodrel from the archive page of " +
         site +
         "\r\n"
         "     c) Backup this bodrel from the 2004 version to a CSV file\r\n"
         "     d) Install the current version of The Droveled Bodrel\r\n"
         "     e) Create a new bodrel then RESTORE the exported CSV file you created in step (c)\r\n"
         "         using the menu command \"Bodrel, Restore from Bacup CSV file\"\r\n\r\n"
         "If you need assistance, please send an e-mail to " +
         support;
}

// The dates a repair fills from their estimates when empty.
constexpr std::pair<int, int> EstimatedDates[] = {{fid::TasteNext2005, fid::EstTasteNext},
                                                  {fid::HoldUntil2005, fid::EstHoldUntil},
                                                  {fid::DrinkBy2005, fid::EstDrinkBy}};

// The record with the renumbering, trims and fills that a current record
// needs; true when it changed.
bool RepairRecord(const std::string& file, TBodrel& r, int position, TPassFindings& found) {
  bool changed = false;
  if (r.RecordID != position) {
    if (r.RecordID == 0) Note(found.Incorrect, found.FirstIncorrect, position);
    r.RecordID = int16_t(position);
    changed = true;
  }
  for (const auto& [date, estimate] : EstimatedDates) {
    if (!IOBodrelGetField(file, std::as_const(r), date).empty()) continue;
    const std::string text = IOBodrelGetField(file, std::as_const(r), estimate);
    if (text.empty()) continue;
    IOBodrelSetField(file, r, date, text);
    changed = true;
  }
  if (r.Data.Image.find("\\\\\\") != std::string::npos) {
    std::string path = StrDecodeLine(r.Data.Image);
    while (path.find("\\\\\\") != std::string::npos) path = StrReplacedExact(path, "\\\\\\", "\\\\");
    r.Data.Image = StrEncodeLine(path);
    changed = true;
  }
  TWineStrings& names = r.Wine.Names;
  for (std::string* name : {&names.Winery, &names.Variety, &names.Label, &names.Region}) {
    const std::string trimmed = StrTrim(*name);
    if (trimmed.size() != name->size()) {
      *name = trimmed;
      changed = true;
    }
  }
  if (names.Winery.empty() && names.Variety.empty() && names.Label.empty()) {
    Note(found.BlankKept, found.FirstBlankKept, position);
  }
  std::string& log = r.Data.Log;
  if (log.find("--------") != std::string::npos) {
    log = StrReplacedExact(log, "--------&#013;&#010;", " - ");
    log = StrReplacedExact(log, "--------", "");
    log = StrReplacedExact(log, "Record Modified.&#013;&#010;", "Record Changed - ");
    log = StrReplacedExact(log, "Droveled&#013;&#010;", "Droveled - ");
    changed = true;
  }
  return changed;
}

// Whether RepairRecord would change the record, or note it, at the given
// position: read only, so that it may run where the record was read.
bool RepairWouldTouch(const std::string& file, const TBodrel& r, int position) {
  if (r.RecordID != position) return true;
  for (const auto& [date, estimate] : EstimatedDates) {
    if (IOBodrelGetField(file, r, date).empty() && !IOBodrelGetField(file, r, estimate).empty()) return true;
  }
  if (r.Data.Image.find("\\\\\\") != std::string::npos) return true;
  const TWineStrings& names = r.Wine.Names;
  for (const std::string* name : {&names.Winery, &names.Variety, &names.Label, &names.Region}) {
    if (StrNeedsTrim(*name)) return true;
  }
  if (names.Winery.empty() && names.Variety.empty() && names.Label.empty()) return true;
  return r.Data.Log.find("--------") != std::string::npos;
}

std::string RecordsLine(int count, int first, const std::string& file, const std::string& what) {
  std::string line = "Record " + std::to_string(first);
  if (count > 1) line += " (and " + std::to_string(count - 1) + " others)";
  return line + " of " + file + "\r\n " + what;
}

// Says what the pass did, and only that.
void ReportFindings(const TPassFindings& found, const std::string& file) {
  TStrList lines;
  if (found.Incorrect > 0) {
    lines.push_back(RecordsLine(found.Incorrect, found.FirstIncorrect, file,
                                "had an incorrect format and has been renumbered."));
  }
  if (found.Removed > 0) {
    lines.push_back(
        RecordsLine(found.Removed, found.FirstRemoved, file, "had a blank wine name and has been removed."));
  }
  if (found.BlankKept > 0) {
    lines.push_back(RecordsLine(found.BlankKept, found.FirstBlankKept, file, "has a blank wine name."));
  }
  if (lines.empty()) return;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  ConfirmMsg(0, text + "\r\n" + file + CorruptionAdvice);
}

// Takes the apostrophes of the stored form out of the barcode item of a
// record line in place; false when the line must be rebuilt for that.
// The item places of the line (spans, when known) follow the change.
bool StripBarcodeApostrophes(std::string& line, std::vector<std::pair<size_t, size_t>>& spans) {
  static const size_t column = size_t(
      std::find(RecordLineFieldIDs.begin(), RecordLineFieldIDs.end(), int(fid::Barcode2005)) -
      RecordLineFieldIDs.begin());
  size_t begin = 0, end = 0;
  if (spans.size() > column) {
    std::tie(begin, end) = spans[column];
  } else if (!StrCsvItemSpan(line, column, begin, end)) {
    return false;
  }
  if (begin == end || line[begin] == '"') return false;
  const auto kept = std::remove(line.begin() + long(begin), line.begin() + long(end), '\'');
  if (kept == line.begin() + long(end)) return false;
  const size_t removed = size_t(line.begin() + long(end) - kept);
  line.erase(kept, line.begin() + long(end));
  if (spans.size() > column) {
    spans[column].second -= removed;
    for (size_t i = column + 1; i < spans.size(); ++i) {
      spans[i].first -= removed;
      spans[i].second -= removed;
    }
  }
  return true;
}

// Dashes of an old log text: the record is read whole for its repair.
// Dashes in the notes leave it as it reads; a line too short to hold a
// log is read whole as before.
bool OldLogText(const std::string& line) {
  static const size_t column = size_t(IOBodrelColumnOfFieldID(fid::Log2005));
  if (line.find("--------") == std::string::npos) return false;
  size_t begin = 0, end = 0;
  if (!StrCsvItemSpan(line, column, begin, end)) return true;
  return std::string_view(line).substr(begin, end - begin).find("--------") != std::string_view::npos;
}

bool BareLineBreak(const std::string& text) { return text == "\r\n" || text == "\n" || text == "\r"; }

// A record line read before the pass, with what the pass asks of the line.
struct TReadAhead {
  TBodrel Record;
  std::vector<std::pair<size_t, size_t>> Spans;
  bool Read = false;      // Record holds the fields the pass reads, Spans the items' places
  bool Sealed = false;    // the line is sealed, with no key to read it
  bool LongTexts = false;
  bool Unstored = false;
  // The pass has nothing to do with the record if it stays at its place
  // (no record before it removed): its names are noted already.
  bool Plain = false;
  bool ImpossibleValue = false;
};

// Whether the line's log or picture path must be read whole for a repair.
bool HasLongTextRepair(const std::string& line) {
  return OldLogText(line) || line.find("\\\\\\") != std::string::npos;
}

// The quick reads of the records of an open bodrel of no access password,
// taken on every core: each reads only its own lines, and the pass, which
// changes them, waits for all. A bodrel of a few records is read in the
// pass alone.
std::vector<TReadAhead> ReadAhead(const std::string& file, int count) {
  std::vector<TReadAhead> ahead;
  if (ClipboardMode || count <= 0 || size_t(count) < BodrelReadAheadMinimum) return ahead;
  ahead.resize(size_t(count));
  try {
    ParallelSlices(size_t(count), std::max<size_t>(1, BodrelReadAheadMinimum / 8), [&](size_t begin, size_t end) {
      for (size_t k = begin; k < end; ++k) {
        const std::string& line = BodrelLines[k + 1];
        TReadAhead& read = ahead[k];
        if (IOBodrelIsEncryptedText(line)) {
          read.Sealed = true;
          continue;
        }
        IOBodrelParseLineForPass(BodrelLines, int(k + 1), read.Record, read.Spans);
        read.LongTexts = HasLongTextRepair(line);
        read.Unstored = StrHasEntityBytes(line);
        read.Read = true;
        // What the pass does with a record that stays at its place and needs
        // no repair is done here.
        TBodrel& record = read.Record;
        const TWineStrings& names = record.Wine.Names;
        const int position = int(k + 1);
        read.ImpossibleValue = IOBodrelImpossibleValue(record.Wine.Value);
        read.Plain = !read.LongTexts && !read.Unstored &&
                     !(names.Winery.empty() && names.Label.empty() && names.Variety.empty() && names.Region.empty()) &&
                     !RepairWouldTouch(file, record, position);
        if (read.Plain && record.Data.Barcode.find('\'') != std::string::npos) {
          read.Plain = StripBarcodeApostrophes(BodrelLines[k + 1], read.Spans);
          if (read.Plain) std::erase(record.Data.Barcode, '\'');
        }
        if (read.Plain) IOBodrelOpenedNamesNote(position, record);
      }
    });
  } catch (const std::exception&) {
    ahead.clear();  // the pass reads every line itself
  }
  return ahead;
}

void ConsistencyPass(const std::string& file, const std::string& given, int build, const std::string& accessHash,
                     bool fillLists, const TLoadFindings& load) {
  MainBusyOn();
  BodrelOpenFailed = false;
  OpenBodrelFile = file;
  const int count = BodrelLines.empty() ? 0 : int(BodrelLines.size()) - 1;
  LogTrace("> IO 5: Check consistency of " + std::to_string(count) + " records");
  MainStatusText("Please wait... Checking bodrel consistency");
  if (fillLists) IOBodrelResetDropdownLists();

  const std::string racksBefore = StrListToCsv(RackLines);
  CallUp(RacksSlots.BodrelRacksClear);
  if (RacksSlots.BodrelRacksAddLine) {
    for (const std::string& line : RackLines) RacksSlots.BodrelRacksAddLine(line);
  }

  LogTrace("  IO 5.1");
  MainProgressBarInit(ProgressOwnerConsistency, 1, count, "Opening " + given, "Opening Bodrel", true);
  // Removed records close up: kept is the position a record ends up at.
  const bool readOnly = IOBodrelIsReadOnly();
  // A protected bodrel of an earlier build: its scrambled lines are read
  // this once and sealed by the next save.
  const bool earlierForm = !accessHash.empty() && count > 0 && IOBodrelLinesOfEarlierForm(BodrelLines);
  TPassFindings found, again;
  int kept = 0;
  TBodrel r, reread;
  std::vector<std::pair<size_t, size_t>> spans;
  IOBodrelOpenedNamesBegin(size_t(count));
  std::vector<TReadAhead> ahead = accessHash.empty() ? ReadAhead(file, count) : std::vector<TReadAhead>();
  // Records read ahead stay where they were read, and the drop-down lists
  // are filled from them after the pass, several lists at once. A record
  // whose names the repair trims is listed as it was read.
  const bool listsAfter = fillLists && !ahead.empty();
  std::vector<const TBodrel*> listed;
  std::deque<TBodrel> listedAsRead;
  if (listsAfter) listed.reserve(size_t(count));
  // So are the rack entries, from the lines as the pass leaves them.
  const bool racksAfter = !ahead.empty() && RacksSlots.RackAddRecordLinesToRackList;
  std::vector<const std::vector<std::pair<size_t, size_t>>*> rackSpans;
  if (racksAfter) rackSpans.assign(size_t(count), nullptr);
  bool namesUsable = true;
  auto served = [&](int position) {
    if (position % 10 != 0) return;
    MainProgressBarStep(ProgressOwnerConsistency, position, true);
    MainStatusText("Please wait... Checking bodrel consistency " + std::to_string(position));
    UtilProcessMessages(false);
  };
  for (int i = 1; i <= count && !ProgramClosing; ++i) {
    const int position = kept + 1;
    std::string& line = BodrelLines[size_t(position)];
    if (position != i) line = std::move(BodrelLines[size_t(i)]);
    TReadAhead* read = ahead.empty() ? nullptr : &ahead[size_t(i - 1)];
    // A record that cannot be read is kept in the damaged copy, never
    // taken for a blank one; the records around it are read.
    if (!accessHash.empty()) {
      std::string opened;
      if (!IOBodrelUnscrambleStored(i, line, accessHash, opened, earlierForm)) {
        Note(found.Unreadable, found.FirstUnreadable, i);
        continue;
      }
      line = std::move(opened);
    } else if (read ? read->Sealed : IOBodrelIsEncryptedText(line)) {
      Note(found.SealedWithoutKey, found.FirstSealedWithoutKey, i);
      continue;
    }
    if (read && read->Plain && position == i) {
      kept = position;
      served(position);
      if (listsAfter) {
        listed.push_back(&read->Record);
      } else if (fillLists) {
        IOBodrelAddToDropdowns(file, read->Record);
      }
      namesUsable = namesUsable && !read->ImpossibleValue;
      if (racksAfter) {
        rackSpans[size_t(position - 1)] = &read->Spans;
      } else {
        CallUp(RacksSlots.RackAddRecordLineToRackList, std::as_const(line), std::as_const(read->Spans));
      }
      continue;
    }
    // Most records need nothing: they are read without their long texts
    // and their lines stay as they are, the barcode's apostrophes taken out
    // in place. A record that changes, or whose log or picture path needs
    // a repair, is read whole and its line rebuilt.
    TBodrel* record = &r;
    std::vector<std::pair<size_t, size_t>>* lineSpans = &spans;
    if (read && read->Read) {
      record = &read->Record;
      lineSpans = &read->Spans;
    } else {
      IOBodrelParseRecordLine(r, position, spans);
    }
    TBodrel& quick = *record;
    const TWineStrings& names = quick.Wine.Names;
    if (names.Winery.empty() && names.Label.empty() && names.Variety.empty() && names.Region.empty()) {
      Note(found.Removed, found.FirstRemoved, position);
      continue;
    }
    kept = position;
    served(position);
    const bool apostrophes = quick.Data.Barcode.find('\'') != std::string::npos;
    std::erase(quick.Data.Barcode, '\'');
    if (listsAfter) {
      const bool trims = StrNeedsTrim(names.Winery) || StrNeedsTrim(names.Label) || StrNeedsTrim(names.Variety) ||
                         StrNeedsTrim(names.Region);
      listed.push_back(trims ? &listedAsRead.emplace_back(quick) : &quick);
    } else if (fillLists) {
      IOBodrelAddToDropdowns(file, quick);
    }
    const bool longTexts = read && read->Read ? read->LongTexts : HasLongTextRepair(line);
    // A line of a damaged file may hold raw control bytes (or bytes from
    // 128 up), which the stored form writes as entities: read again after a
    // save, its items would split otherwise. It is rebuilt as it reads now.
    const bool unstored = read && read->Read ? read->Unstored : StrHasEntityBytes(line);
    bool changed = RepairRecord(file, quick, position, found);
    namesUsable = namesUsable && !IOBodrelImpossibleValue(quick.Wine.Value);
    if (!changed && !longTexts && !unstored && (!apostrophes || StripBarcodeApostrophes(line, *lineSpans))) {
      IOBodrelOpenedNamesNote(position, quick);
      // The racks read the line's items where the read found them.
      if (racksAfter) {
        rackSpans[size_t(position - 1)] = lineSpans;
      } else {
        CallUp(RacksSlots.RackAddRecordLineToRackList, std::as_const(line), std::as_const(*lineSpans));
      }
      continue;
    }
    IOBodrelParseRecordLine(r, position, true);
    std::erase(r.Data.Barcode, '\'');
    changed = RepairRecord(file, r, position, again) || changed;
    if (changed) {
      RackTidyBottleLists(file, r);
      if (!readOnly) BodrelChanged = true;
    }
    line = IOBodrelRecordToStoredLine(file, r, RecordLineFieldIDs.data());
    // The names as a later read of the rebuilt line gives them.
    IOBodrelParseRecordLine(reread, position, false);
    IOBodrelOpenedNamesNote(position, reread);
    if (!racksAfter) {
      CallUp(RacksSlots.RackAddRecordLineToRackList, std::as_const(line), std::vector<std::pair<size_t, size_t>>());
    }
  }
  if (listsAfter) IOBodrelAddAllToDropdowns(file, listed);
  if (racksAfter) {
    std::vector<TRecordLineItems> racked(static_cast<size_t>(kept));
    for (int n = 1; n <= kept; ++n) racked[size_t(n - 1)] = {&BodrelLines[size_t(n)], rackSpans[size_t(n - 1)]};
    RacksSlots.RackAddRecordLinesToRackList(racked);
  }
  listed = {};
  // A hundred thousand texts: let go while the open goes on.
  auto released = std::make_shared<std::pair<std::vector<TReadAhead>, std::deque<TBodrel>>>(std::move(ahead),
                                                                                           std::move(listedAsRead));
  ReleaseLater([released = std::move(released)]() mutable { released.reset(); });
  BodrelLines.resize(size_t(kept) + 1);
  // Lines of another file, or of another read of it, may sit where the last
  // ones did.
  ++BodrelLinesStamp;
  if (found.Removed > 0 && !readOnly) BodrelChanged = true;
  DecideOnDamage(file, load, found);
  if (earlierForm && !IOBodrelIsReadOnly()) {
    LogTrace("  Lines of an earlier build, sealed at the next save: " + file);
    BodrelChanged = true;
  }

  LogTrace("  IO 5.2 Cleanup racks");
  std::erase_if(RackLines, [](const std::string& line) {
    const std::string name = StrCsvGetItem(1, line);
    return name.empty() || BareLineBreak(name);
  });
  if (build < BodrelRackFormatBuild && RacksSlots.BodrelRacksDefinitionLines) {
    RackLines = RacksSlots.BodrelRacksDefinitionLines();
  }
  if (StrListToCsv(RackLines) != racksBefore) {
    RackInvalidateCache();
    IOBodrelSetChanged();
  } else if (!ProgramClosing) {
    CallUp(RacksSlots.RackOpenOccupancyRebuilt);
  }

  LogTrace("  IO 5.3 Cleanup logfile");
  // The log of an earlier build's protected bodrel holds its entries plain.
  LogTakePlainEntries = earlierForm;
  // The log of a bodrel that may not be changed stays as it is.
  if (!readOnly) LogConvertOldFormat(file);
  LogOpenLogfile(file);
  LogTakePlainEntries = false;
  MainProgressBarDone(ProgressOwnerConsistency, true);
  MainStatusText("");
  LogTrace("> IO 5: Checking complete");
  ReportFindings(found, file);
  IOBodrelOpenedNamesEnd(kept, namesUsable && !ProgramClosing);
  MainBusyOff();
}

// The open proper; the stored passwords of the file (read-only first).
std::string OpenTheBodrel(const std::string& given, TBodrel& work, bool fillLists, bool& passStarted) {
  const std::string file = IOBodrelFullName(given);
  std::string result = IniPasswordsJoin(BodrelReadOnlyPassword, BodrelAccessPassword);
  const bool same = !file.empty() && IOBodrelSameFile(file, OpenBodrelFile);
  if (same) return result;
  if (ProgramClosing) {
    // Another file cannot be opened now; that is a failure, not an open.
    BodrelOpenFailed = true;
    return result;
  }
  LogTrace("> IOBodrelOpenTheBodrel " + given);
  RecoverFromPrewrite(file);

  UndoClear();
  if (PendingRecord.Number != 0 && !PendingRecord.File.empty()) IOBodrelFlushPendingRecord();
  if (!IOBodrelClose()) {
    // The open bodrel kept changes that could not be saved; it stays open.
    BodrelOpenFailed = true;
    LogTrace("< IOBodrelOpenTheBodrel " + given);
    return result;
  }
  ClearOpenState();

  BodrelOpenFailed = true;
  if (ProgramClosing) return result;

  if (FileExists(file)) {
    LogTrace("> IO 2: IOBodrelOpen " + file);
    std::string first;
    if (!IOBodrelReadFirstLine(file, first)) {
      IOResultOK(314, "Cannot open " + file);
      result.clear();
      LogTrace("< IOBodrelOpenTheBodrel " + given);
      return result;
    }
    BodrelFormatLetter.clear();
    const char c = first.empty() ? '\0' : first[0];
    if (c == '\x06') {
      ConfirmMsg(0, UpgradeMessage(file));
      RefuseFile(result);
    } else if (first.empty()) {
      ConfirmMsg(0, "Sorry, " + file + " is an empty file.\r\n\r\nPlease restore your bodrel from a backup CSV file");
      RefuseFile(result);
    } else if ((c != 'D' && c != '"') || IOBodrelParseHeaderLine(first).Magic != BodrelMagic) {
      ConfirmMsg(ReminderFormatIncorrect, "");
      RefuseFile(result);
    } else {
      // The lock test and the pass see the passwords of this file, not of
      // the bodrel open before.
      result = IOBodrelReadHeaderPasswords(file);
      {
        TBodrelLock lock(BodrelMutex);
        BodrelReadOnlyPassword = StrCsvGetItem(0, result);
        BodrelAccessPassword = StrCsvGetItem(1, result);
      }
      // Without the access password's key nothing of the file is read.
      if (!IOBodrelAccessUnlocked(BodrelAccessPassword)) {
        LogTrace("  Access password not entered: " + file);
        ConfirmMsg(0, "Cannot open " + file + "\r\n\r\nIts access password has not been entered.");
        LogTrace("< IOBodrelOpenTheBodrel " + given);
        return result;
      }
      LogWithholdRecordText = !BodrelAccessPassword.empty();
      const bool locks = !IOBodrelIsReadOnlyByPassword();
      if (locks && !IOBodrelTakeLock(file)) {
        BodrelFileName.clear();
        LogTrace("< IOBodrelOpenTheBodrel " + given);
        return result;
      }
      if (ProgramClosing) {
        if (locks) FileDeleteIfExists(LockPath(file));
        return result;
      }

      // The log is read beside the records and the pass; a sealed log is
      // read where its key is at hand.
      if (BodrelAccessPassword.empty()) LogReadAhead(file);
      TBodrelLock lock(BodrelMutex);
      CallUp(RacksSlots.BodrelRacksClear);
      std::string header, logName, detailsName, racksName, rulesName, templatesName, backupsName, eighthName;
      TStrList scratch;
      TListLoadReport report;
      // Line 0 and the records: no more than a bodrel holds is ever read.
      StrListLoad(file,
                  {IOBodrelRecordsSection(&header, &BodrelLines), Section(&logName, &BodrelLogSectionLines),
                   Section(&detailsName, &scratch), Section(&racksName, &RackLines), Section(&rulesName, &scratch),
                   Section(&templatesName, &scratch), Section(&backupsName, &BackupList),
                   Section(&eighthName, &scratch)},
                  nullptr, nullptr, false, false, false, nullptr, &report);
      const TBodrelHeader parsed = IOBodrelParseHeaderLine(header);
      HeaderOptionsText = parsed.Options;
      if (report.Overflow) {
        LogTrace("  More records than the capacity: " + file);
        ConfirmMsg(0, file + " holds more wines than a bodrel can hold (" + std::to_string(BodrelCapacity) +
                          ").\r\n\r\nIt was not opened, and nothing in it was changed.");
        if (locks) IOBodrelDeleteLock(file);
        RefuseFile(result);
      } else if (parsed.Magic != BodrelMagic) {
        ConfirmMsg(ReminderFormatIncorrect, "");
        if (locks) IOBodrelDeleteLock(file);
        RefuseFile(result);
      } else {
        TLoadFindings load;
        load.TooLong = report.TooLong;
        load.RecordsCut = report.SectionsEnded < 1;
        load.SectionsCut = report.SectionsEnded < BodrelSectionsWritten;
        BodrelFormatLetter = "C";
        BodrelIsOpen = true;
        // Line 0 is always there, so that line n is record n.
        if (BodrelLines.empty()) BodrelLines.push_back(StrEncodeLine(IOBodrelFieldHeaderLine()));
        work = BlankBodrel;
        passStarted = true;
        ConsistencyPass(file, given, parsed.Build, BodrelAccessPassword, fillLists, load);
        if (ProgramClosing) {
          ClearOpenState();
          BodrelOpenFailed = true;
        }
      }
    }
  } else {
    if (!file.empty()) ConfirmMsg(0, "Cannot open " + file);
    OpenBodrelFile.clear();
    BodrelFileName.clear();
    BodrelIsOpen = false;
  }
  LogDropReadAhead();
  LogTrace("< IOBodrelOpenTheBodrel " + given);
  return result;
}

// The password box asked until it is left empty or holds the password.
std::string AskPassword(const std::string& question, const std::string& hash) {
  const std::string prompt = question +
                             "Please enter the password to allow bodrel modifications, "
                             "or leave the password blank to open the bodrel in read-only mode";
  for (;;) {
    const std::string entry = StrAlphanumericOnly(ConfirmPasswordBox("Password Entry", prompt, ""));
    if (entry.empty() || IniPasswordMatches(hash, entry)) return entry;
    ConfirmMsg(0, "Sorry - password entered does not match the current password.");
  }
}

std::string ReplyStatus(const std::string& reply) { return StrCsvGetItem(0, reply); }

std::string WebLock(const std::string& file) {
  return CallUpOr(OnlineSlots.WebImmediateBodrelLock, WebReplyUnreachable, file);
}

}  // namespace

TListIn IOBodrelRecordsSection(std::string* name, TStrList* lines, std::function<void()> serve) {
  TListIn section{name, lines, size_t(BodrelCapacity) + 1};
  section.LineLimit = BodrelLineLimit;
  section.ByteLimit = BodrelRecordsByteLimit;
  section.Serve = std::move(serve);
  return section;
}

bool IOBodrelFileComplete(const std::string& file) {
  // A name to read each section's name line into.
  std::vector<std::string> names(BodrelSectionsWritten, "section");
  std::vector<TListIn> sections;
  for (std::string& name : names) sections.push_back(Section(&name, nullptr));
  TListLoadReport report;
  StrListLoad(file, sections, nullptr, nullptr, false, false, false, nullptr, &report);
  return report.SectionsEnded >= BodrelSectionsWritten && !report.TooLong;
}

bool IOBodrelSameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // Both must exist: a file not yet there is no open bodrel.
  return FileExists(a) && FileExists(b) && PathSameFile(a, b);
}

void IOBodrelResetRackCaches() {
  RackInvalidateCache();
  IOBodrelClearBottleListCache();
}

bool IOBodrelEnsureOpen(const std::string& file, TBodrel& work, bool fillLists) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  BodrelOpenFailed = false;
  if (BodrelOpenGuard) return true;
  // The usual case: the open bodrel itself, asked for by every record read.
  if (BodrelIsOpen && IOBodrelSameFile(IOBodrelFullName(file), OpenBodrelFile)) return true;

  BodrelOpenGuard = true;
  struct TGuard {
    ~TGuard() { BodrelOpenGuard = false; }
  } guard;
  IOBodrelResetRackCaches();
  std::string passwords;
  bool passStarted = false;
  try {
    passwords = OpenTheBodrel(file, work, fillLists, passStarted);
  } catch (const std::exception& e) {
    LogTrace("IOBodrelEnsureOpen: " + std::string(e.what()));
    if (!passStarted) {
      ClearOpenState();
      BodrelOpenFailed = true;
    }
  }
  // A bodrel that stayed open keeps its passwords.
  if (BodrelOpenFailed && BodrelIsOpen) return false;
  if (BodrelOpenFailed) passwords.clear();
  BodrelReadOnlyPassword = StrCsvGetItem(0, passwords);
  BodrelAccessPassword = StrCsvGetItem(1, passwords);
  return !BodrelOpenFailed;
}

bool BodrelUserOpenBodrel(const std::string& file) {
  LogTrace(">  BodrelUserOpenBodrel " + file);
  TBodrelTrace trace;
  bool ok = true, opened = false;
  std::string name = FileNameOnly(file);
  if (name.size() >= 4 && StrSameText(name.substr(name.size() - 4), BodrelExtension)) name.resize(name.size() - 4);
  MainProgressBarInit(ProgressOwnerUserOpen, 1, 6, "Opening " + file, "Opening " + name, true);
  MainProgressBarStep(ProgressOwnerUserOpen, 2, true);

  // The passwords asked for are those of the file that will open.
  RecoverFromPrewrite(IOBodrelFullName(file));
  const std::string passwords = IOBodrelReadHeaderPasswords(IOBodrelFullName(file));
  MainProgressBarStep(ProgressOwnerUserOpen, 3, true);
  std::string reply = "0";
  std::string notice;
  const bool web = CallUpOr(OnlineSlots.WebIsWebBodrel, false, file);
  if (passwords == HeaderPasswordError) {
    // The file cannot be read; that was said, and no password can help.
    ok = false;
  } else if (!StrCsvGetItem(1, passwords).empty()) {
    // Storage asks itself: the entry derives the key that opens the records.
    ok = IOBodrelCheckBodrelPassword(file, passwords);
  }
  if (ok) {
    BodrelOpening = true;
    LogTrace("> BodrelIO: BodrelOpen \"" + file + "\"");
    if (web) {
      StartupCloseSplash();
      CallUp(OnlineSlots.DoWebShowProgress);
      reply = WebLock(file);
      if (ReplyStatus(reply) == "15") {
        if (ConfirmOK(0, "You are already logged in via another session.\r\n\r\nDo you want to logout the other session?")) {
          CallUp(OnlineSlots.WebImmediateForceLogout);
          reply = WebLock(file);
        } else {
          ok = false;
          CallUp(OnlineSlots.DoWebHideProgress);
        }
      }
      if (ok && ReplyStatus(reply) == "7") {
        LogTrace(" WebOpen: Upload non existent web bodrel " + file);
        const std::string full = IOBodrelFullName(file);
        if (FileExists(full)) {
          const std::string upload = CallUpOr(OnlineSlots.WebImmediateUploadFile, WebReplyUnreachable, full);
          const std::string log = FileNameReplaceExt(full, ".log");
          if (ReplyStatus(upload) == "0" && FileExists(log)) {
            CallUpOr(OnlineSlots.WebImmediateUploadFile, WebReplyUnreachable, log);
          }
        }
        reply = WebLock(file);
      }
    }
  }
  if (ProgramClosing) ok = false;

  const std::string status = ReplyStatus(reply);
  if (ok) {
    {
      TBodrelLock lock(BodrelMutex);
      BodrelReadOnlyFlag = status != "0";
    }
    if (status != "0") {
      LogTrace(" BodrelUserOpenBodrel Make Read-Only CSV " + ReplyStatus(reply));
      FileDeleteIfExists(LockPath(IOBodrelFullName(file)));
      if (status == "98") {
        notice = "Sorry, the Web Bodrel Server is currently unavailable\r\n\r\nYou can still view the local copy of " +
                 file + " in Read-Only Mode";
      } else if (status != "8") {
        notice = "Sorry, the Web Bodrel is currently unavailable\r\n\r\nYou can still view the local copy of " + file +
                 " in Read-Only Mode\r\n\r\n" +
                 (!WebUserName.empty() && !WebPassword.empty()
                      ? StrCsvGetItem(5, reply)
                      : std::string("Please log in to your Web Bodrel Account via the menu command \"Bodrel, Web "
                                    "Bodrel\")"));
      }
    }
    if (status != "8") {
      EnteredGlobalPassword.clear();
      if (!GlobalReadOnlyPassword.empty()) {
        EnteredGlobalPassword = AskPassword("Global read-only mode\r\n\r\n", GlobalReadOnlyPassword);
      }
      const std::string readOnlyHash = StrCsvGetItem(0, passwords);
      if (!readOnlyHash.empty() && !IniPasswordMatches(readOnlyHash, EnteredReadOnlyPassword)) {
        EnteredReadOnlyPassword = AskPassword(IOBodrelFileWithExt(file) + " is read-only\r\n\r\n", readOnlyHash);
      }
    } else {
      const std::string user = StrCsvGetItem(5, reply);
      notice = "This Web Bodrel is locked by " + user +
               "\r\n\r\nYou can still view the bodrel in Read-Only Mode, but cannot make changes until \r\n" + user +
               " has closed the bodrel";
    }
    if (web) CallUp(OnlineSlots.DoWebHideProgress);
  }

  if (ok) {
    LogTrace(" BodrelUserOpenBodrel OK to Open " + ReplyStatus(reply));
    MainProgressBarStep(ProgressOwnerUserOpen, 4, true);
    TBodrel work = BlankBodrel;
    opened = IOBodrelEnsureOpen(file, work, true);
  }
  if (ProgramClosing) ok = false;

  if (ok) {
    CallUp(WindowSlots.MainForgetShownRecord);
    CallUp(RacksSlots.BodrelRackNamesClear);
    const std::string tagList = IOBodrelTagListFileName(file);
    if (!tagList.empty()) FileDeleteIfExists(tagList);
    if (opened) {
      BodrelFileName = OpenBodrelFile;
      IOBodrelRefreshBodrelCaption();
      const std::string folder = FileNameFolder(OpenBodrelFile);
      if (!folder.empty()) {
        BodrelsFolder = folder;
        WineriesFolder = folder + "Wineries/";
        UtilForceFolder(WineriesFolder);
      }
      const bool readOnly = IOBodrelIsReadOnly();
      if (!readOnly) LogPruneOldEntries(OpenBodrelFile);
      // A damaged bodrel kept as it is was told so already.
      if (readOnly && !BodrelDamagedReadOnly) ConfirmMsg(ReminderReadOnly, notice);
    } else {
      ok = false;
    }
  }
  if (ok) {
    CallUp(WindowSlots.MainClearBodrelGridRowRecord);
    IOBodrelSortPositionsClear();
    const std::string mode = SortByList.empty() ? std::string() : SortByList.front();
    if (!mode.empty() && mode != "Now") {
      MainProgressBarStep(ProgressOwnerUserOpen, 5, true);
      MainStatusText("Please wait... Sorting the bodrel");
      if (MainSaveLock == 0) {
        DoSortByApply(mode, SortByList);
      } else {
        ConfirmMsg(ReminderSortBusy, "");
      }
      MainStatusText("Please wait... Sorted the bodrel");
    }
  } else {
    if (!ProgramClosing) BodrelFileName.clear();
    IOBodrelShowBodrelName();
  }

  if (ProgramClosing) {
    opened = false;
    StartupCloseSplash();
  } else {
    MainRefreshButtons();
    IOBodrelReadWineries();
    IOBodrelCreateDropdownLists();
    BodrelOpening = false;
  }
  MainProgressBarDone(ProgressOwnerUserOpen, true);
  return ok && opened;
}

}  // namespace drovel
