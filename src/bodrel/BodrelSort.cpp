/*
 * Turns field IDs and direction letters into an order of record numbers, and applies that order in
 * one of two ways. SortEntriesOf reads the records into key entries, SortEntries orders them, and
 * IOBodrelBuildSortOrder returns the result as padded text, which both users parse back into
 * numbers. IOBodrelSort moves and renumbers the lines in memory, while IOBodrelAccessSETSortOrder
 * leaves the lines alone and only fills AccessOrderMap. The access order then lasts until a reset
 * that is not blocked.
 */
#include "bodrel/BodrelSort.h"

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/Maturity.h"
#include "bodrel/RackLabels.h"
#include "bodrel/Undo.h"
#include "common/FieldNames.h"
#include "common/GuideSlots.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Progress.h"
#include "common/Usefull.h"
#include "common/WindowSlots.h"

namespace drovel {

namespace {
// The progress calls of one sort must all pass this same owner number.
constexpr int ProgressOwnerSort = 9;

// Fields whose text goes through IOBodrelDateSortKey before it is compared.
bool IsDateSortField(int f) {
  return f == 12 || f == 17 || f == 31 || f == 80 || f == 81 || f == 267 || f == 268;
}

// The entries of every record (or bottle) with their keys.
std::vector<TSortEntry> SortEntriesOf(const std::string& file, TBodrel& work, bool perBottle,
                                      const TSortFields& keys) {
  // Each read overwrites work, so the caller's record does not survive this loop.
  std::vector<TSortEntry> entries;
  const int count = IOBodrelRecordCount(file, work);
  entries.reserve(size_t(count));
  for (int i = 1; i <= count; ++i) {
    IOBodrelReadRecord(file, work, i);
    const int stock = work.Data.Qty;
    // With perBottle, a stock of 3 gives entries for bottles 0, 1 and 2. A stock of 0 or less
    // still gives one entry, with Bottle -1, so that the record is not lost from the order.
    const int bottles = perBottle && stock > 0 ? stock : 0;
    for (int b = 0; b < std::max(1, bottles); ++b) {
      TSortEntry e;
      e.Record = i;
      e.Bottle = bottles > 0 ? b : -1;
      for (int k : keys) {
        // Unused keys add no part; Directions skips the same ones, which keeps parts and
        // directions aligned.
        if (k < 0) continue;
        e.Parts.push_back(IOBodrelFieldSortKey(file, work, k, std::string(), std::max(0, b)));
      }
      entries.push_back(std::move(e));
    }
  }
  return entries;
}

// Letters are matched by the key's original place, before unused keys drop out: keys 12, -1, 8
// with two blanks and a "D" give ascending for 12 and descending for 8.
std::vector<bool> Directions(const std::string& letters, const TSortFields& keys) {
  std::vector<bool> descending;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] < 0) continue;
    const bool down = i < letters.size() && letters[i] != ' ' && letters[i] != '\t';
    descending.push_back(down);
  }
  return descending;
}
}  // namespace

TSortKeyPart IOBodrelFieldSortKey(const std::string& file, TBodrel& record, int field, const std::string& fixed,
                                  int bottle) {
  if (!fixed.empty()) return SortKeyTextOrNumber(fixed);
  switch (field) {
    case 2:
      return SortKeyNumber(record.Wine.Merit);
    case 4:
    case 5:
    case 6:
      return SortKeyText(StrUpperCase(IOBodrelGetField(file, record, field, bottle)));
    case 7:
    case 173: {
      // Both region fields sort by the display form of field 7, with the plain text of field 7 as
      // the fallback.
      const std::string region = CallUpOr(GuideSlots.RefRegionForDisplay, IOBodrelGetField(file, record, 7, bottle),
                                          static_cast<const TBodrel&>(record));
      return SortKeyText(StrUpperCase(region));
    }
    case 8:
      return SortKeyNumber(record.Data.Qty);
    case 9:
      return SortKeyNumber(IOBodrelMaturityIndex(file, record));
    case 13: {
      const std::string text = IOBodrelGetField(file, record, field, bottle);
      std::string t = StrTrim(text);
      // Only plain digits of at least 1 sort as a number: "12" does, while "0", "1.5" and an empty
      // text sort as upper-case text.
      bool whole = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
      if (whole && StrToFloatLenient(t) >= 1) return SortKeyNumberText(t);
      return SortKeyText(StrUpperCase(text));
    }
    case 217:
    case 218:
      return SortKeyNumber(RackLabelToIndex(IOBodrelGetField(file, record, field, bottle)));
    case 273:
      // The top bit is masked off and does not affect the order: a byte of 0x85 sorts as 5.
      return SortKeyNumber(record.Wine.RatingByte & 0x7F);
    default:
      break;
  }
  if (IsDateSortField(field)) return SortKeyText(StrUpperCase(IOBodrelDateSortKey(IOBodrelGetField(file, record, field, bottle))));
  if (field == 241 || field == 242 || field == 243) {
    return SortKeyNumberText(IOBodrelGetField(file, record, field, bottle));
  }
  return SortKeyTextOrNumber(IOBodrelGetField(file, record, field, bottle));
}

void IOBodrelBuildSortOrder(const std::string& file, TBodrel& work, bool perBottle, TStrList& result,
                            const std::string& letters, const TSortFields& keys) {
  LogTrace("Sort order started");
  std::vector<TSortEntry> entries = SortEntriesOf(file, work, perBottle, keys);
  LogTrace("Sort list done");
  SortEntries(entries, Directions(letters, keys));
  result.clear();
  result.reserve(entries.size());
  // Record numbers and bottle indexes as four digits, as the keys end.
  for (const TSortEntry& e : entries) {
    // Record 7 gives "0007"; per bottle, its first bottle gives "0007,0000" and a record without
    // bottles "0007,".
    std::string line = StrFromIntPadded(e.Record, 4);
    if (perBottle) line += "," + (e.Bottle >= 0 ? StrFromIntPadded(e.Bottle, 4) : std::string());
    result.push_back(std::move(line));
  }
  LogTrace("Sort order done ");
}

namespace {
// The record line with its record number (its first item) replaced.
std::string Renumbered(const std::string& line, int n) {
  // "12,abc,def" with n = 3 becomes "3,abc,def"; a line without a comma becomes the number alone.
  const size_t comma = line.find(',');
  return std::to_string(n) + (comma == std::string::npos ? std::string() : line.substr(comma));
}
}  // namespace

void IOBodrelSort(const std::string& letters, const TSortFields& keys) {
  LogTrace("IOBodrelSort");
  // From here on the busy count is held, so the function must run through to IOBodrelBusyLeave.
  if (!IOBodrelBusyTryEnter()) return;
  TBodrelTrace trace;
  LogTrace("> ListSort");
  UndoClear();
  // A pending write belongs to a record number, so it has to be settled before the numbers change.
  IOBodrelFlushPendingRecord();
  bool expected = false;
  if (BodrelSortRunning.compare_exchange_strong(expected, true)) try {
    IOBodrelCheckCorruption();
    TBodrel work = BlankBodrel;
    TStrList order;
    IOBodrelBuildSortOrder(std::string(), work, false, order, letters, keys);
    LogTrace("  ListSort sorted list created");
    SortPositionMap.fill(0);
    const int n = int(order.size());
    MainProgressBarInit(ProgressOwnerSort, 1, std::max(1, 3 * n), "Sorting", "Sorting Records", true);
    bool changed = false;
    for (int i = 1; i <= n; ++i) {
      const int r = StrToIntClamped(order[size_t(i - 1)]);
      // An order of 3, 1, 2 sets entry 3 to 1, entry 1 to 2 and entry 2 to 3.
      if (r >= 0 && r < int(SortPositionMap.size())) SortPositionMap[size_t(r)] = int16_t(i);
      if (r != i) changed = true;
    }
    // An order equal to the present one does not mark the bodrel as changed.
    if (changed && !ClipboardMode) {
      // The lines move in one step, and the window is not served meanwhile.
      TBodrelLock lock(BodrelMutex);
      const TStrList copy = BodrelLines;
      for (int i = 1; i <= n; ++i) {
        const int r = StrToIntClamped(order[size_t(i - 1)]);
        if (i < int(BodrelLines.size()) && r > 0 && r < int(copy.size())) {
          BodrelLines[size_t(i)] = Renumbered(copy[size_t(r)], i);
        }
      }
      IOBodrelSetChanged();
      // The grid's rows name records by their old numbers: none may be
      // picked until the grid shows the new order. A fill running now sees
      // the lines change and gives way; one the caller starts next is not
      // cut by this request.
      CallUp(WindowSlots.MainClearBodrelGridRowRecord);
      MainSetDisplayCountdown(3);
    }
    MainProgressBarStep(ProgressOwnerSort, 3 * n, true);
    BodrelSortRunning = false;
  } catch (...) {
    // The file order stays as it was.
    LogTrace("  ListSort failed");
    // A partly filled map must not pass for the positions of a finished sort.
    SortPositionMap.fill(0);
    BodrelSortRunning = false;
  }
  MainProgressBarDone(ProgressOwnerSort, true);
  UndoClear();
  CallUp(WindowSlots.MainForgetShownRecord);
  LogTrace("  Sort Check for Corruption");
  IOBodrelCheckCorruption();
  LogTrace("< Sort");
  IOBodrelBusyLeave();
}

// Without a single used key the access order in force stays as it is.
void IOBodrelAccessSETSortOrder(const std::string& file, TBodrel& work, const std::string& letters,
                                const TSortFields& keys) {
  bool any = false;
  for (int k : keys) any = any || k >= 0;
  if (!any) return;
  LogTrace("> IOBodrelAccessSETSortOrder " + FieldNameByID(keys[0]) + " " + FieldNameByID(keys[1]) + " " +
           FieldNameByID(keys[2]));
  TStrList order;
  IOBodrelBuildSortOrder(file, work, false, order, letters, keys);
  // Position 1 takes the first item: "0003", "0001" give entry 1 = 3 and entry 2 = 1. Entries
  // beyond the order's end keep their former values.
  for (size_t i = 0; i < order.size() && i + 1 < AccessOrderMap.size(); ++i) {
    AccessOrderMap[i + 1] = int16_t(StrToIntClamped(order[i]));
  }
  LogTrace("< IOBodrelAccessSETSortOrder " + std::to_string(AccessOrderMap[1]) + " " +
           std::to_string(AccessOrderMap[2]) + " " + std::to_string(AccessOrderMap[3]));
  // Raised only once the map is filled.
  AccessOrder = true;
}

void IOBodrelAccessResetSortOrder() {
  if (AccessOrderResetBlocked) return;
  LogTrace("IOBodrelAccessResetSortOrder");
  // Each position names the record of the same number again.
  for (size_t i = 1; i < AccessOrderMap.size(); ++i) AccessOrderMap[i] = int16_t(i);
  AccessOrder = false;
}

// A flag and not a count: one unblock ends the block however often it was set.
void IOBodrelBlockResetSortOrder() {
  LogTrace("===== Block IOBodrelAccessResetSortOrder");
  AccessOrderResetBlocked = true;
}

void IOBodrelUnblockResetSortOrder() {
  LogTrace("==== Unblock IOBodrelAccessResetSortOrder");
  AccessOrderResetBlocked = false;
}

void IOBodrelSortPositionsClear() { SortPositionMap.fill(0); }

}  // namespace drovel
