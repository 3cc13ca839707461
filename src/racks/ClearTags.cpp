/*
 * Empties tag numbers or rack places of bottles throughout the open bodrel, chosen by a number
 * range or by rack, rows and columns. The entry functions refuse a read-only bodrel and put the
 * range in order; then, under the command lock and after a question, each record is read, changed
 * in memory and written back only if something was cleared. The functions that work on a single
 * record never write it themselves. List entries are blanked instead of removed, because an
 * entry's position says which bottle it belongs to.
 */
#include "racks/ClearTags.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Main.h"
#include "common/Usefull.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/RackLabels.h"
#include "racks/DoTag.h"
#include "racks/TagDialog.h"

namespace drovel {

namespace {

const std::string NoFile;

std::string RackShownName(const std::string& rack) { return rack == ClearAnyRack ? "ALL racks" : rack; }

// A bottle list with its labels as stored: the bottles left in place keep
// them as they are.
TStrList ListOf(const TBodrel& record, int field) {
  TStrList items;
  // Relies on the ids from fid::Tags to fid::RackRows being the per-bottle lists; a field id
  // placed between them would be read as one too.
  const bool bottleList = field >= fid::Tags && field <= fid::RackRows;
  StrCsvToList(bottleList ? IOBodrelStoredBottleList(record, field) : IOBodrelGetField(NoFile, record, field), items);
  return items;
}

}  // namespace

void DoClearTagsRangeDefaults(std::string& from, std::string& to) {
  MainBusyOn();
  // The loop below reads BodrelTagList, so it is rebuilt from the records first.
  DoTagRebuildTagList(NoFile);
  MainBusyOff();
  // Both start values mean "nothing found" and are replaced by the form's defaults at the end.
  // Tags 0, 12 and 7 give the range 7 to 12, since 0 doesn't count as lowest.
  int lowest = INT_MAX, highest = 0;
  for (const std::string& tag : BodrelTagList) {
    if (tag.empty()) continue;
    const int value = StrToIntClamped(tag);
    if (value > 0) lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  from = lowest == INT_MAX ? "0" : std::to_string(lowest);
  to = highest == 0 ? "99999999" : std::to_string(highest);
}

bool DoClearTagsFieldItems(TBodrel& record, int field, int lowest, int highest) {
  // An empty field reports no change even when the whole field is to be emptied, which spares the
  // caller a write.
  if (IOBodrelGetField(NoFile, std::as_const(record), field).empty()) return false;
  if (lowest < 0) {
    IOBodrelSetField(NoFile, record, field, "");
    return true;
  }
  TStrList items = ListOf(record, field);
  bool changed = false;
  for (std::string& item : items) {
    if (item.empty()) continue;
    const int value = StrToIntClamped(StrTrim(item));
    // Both ends belong to the range. With 1 to 10, the entries 5, blank and 12 become blank, blank
    // and 12, so the third bottle keeps its tag.
    if (value < lowest || value > highest) continue;
    item.clear();
    changed = true;
  }
  // Without a match the field is not set again, so its stored text stays exactly as it was.
  if (changed) IOBodrelSetField(NoFile, record, field, StrListToCsv(items));
  return changed;
}

int DoClearTagsInBodrel(int field, const std::string& what, const std::string& description, int lowest, int highest) {
  // Held until the function returns, so it covers the question and the closing message too. The
  // result 0 can mean a refused lock, a declined question or no matching record.
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return 0;
  if (!ConfirmOKText("Are you sure you want to remove " + description + " from bottles in this bodrel?")) return 0;
  MainBusyOn();
  TBodrel work;
  const int count = IOBodrelRecordCount(NoFile, work);
  int changed = 0;
  for (int n = 1; n <= count; ++n) {
    TBodrel record;
    // A failed read ends the run; records written before it stay changed.
    if (!IOBodrelReadRecord(NoFile, record, n)) break;
    if (!DoClearTagsFieldItems(record, field, lowest, highest)) continue;
    IOBodrelWriteRecord(NoFile, record, n, false);
    ++changed;
  }
  // The tags in the records have changed, so the list is rebuilt after the last write.
  DoTagRebuildTagList(NoFile);
  DoTagLoadTagList(NoFile);
  MainBusyOff();
  MainClearAllPages();
  (void)what;
  ConfirmMsgText(description + " have been removed from bottles in this bodrel");
  return changed;
}

void DoClearTagsRangeClick(const std::string& fromText, const std::string& toText) {
  if (MainReadOnlyBodrelRefused()) return;
  int from = StrToIntClamped(StrTrim(fromText)), to = StrToIntClamped(StrTrim(toText));
  // The range may be typed either way round: 20 and 10 become 10 to 20.
  if (to < from) std::swap(from, to);
  DoClearTagsInBodrel(fid::Tags, "Tag Numbers",
                      "Tag Numbers betweeen " + std::to_string(from) + " and " + std::to_string(to), from, to);
}

int DoClearTagsRecordLocations(TBodrel& record, const std::string& rack, int lowRow, int highRow, int lowCol,
                               int highCol) {
  // The three lists run in parallel: entry i of each describes bottle i.
  TStrList names = ListOf(record, fid::RackNames), rows = ListOf(record, fid::RackRows),
           columns = ListOf(record, fid::RackCols);
  // The stock sets how far the loop goes, not the length of the lists. A negative quantity counts
  // as 0, and entries beyond the stock are left alone.
  const size_t bottles = size_t(std::max(0, int(record.Data.Qty)));
  int cleared = 0;
  for (size_t i = 0; i < bottles; ++i) {
    const std::string name = i < names.size() ? names[i] : std::string();
    // The stored name is decoded before comparing, and blanks around either name are ignored.
    // ClearAnyRack skips the test, so bottles of every rack go on to the position check.
    if (rack != ClearAnyRack && StrTrim(StrDecodeLine(name)) != StrTrim(rack)) continue;
    const int row = RackLabelToIndex(i < rows.size() ? rows[i] : std::string());
    const int column = RackLabelToIndex(i < columns.size() ? columns[i] : std::string());
    // Both row and column must lie inside, ends included. For rows 2 to 4 and columns 1 to 3, a
    // bottle at row 3, column 5 keeps its place.
    if (row < lowRow || row > highRow || column < lowCol || column > highCol) continue;
    for (TStrList* list : {&names, &rows, &columns}) {
      // A list may be shorter than the stock. It is padded with blanks up to this bottle so that
      // the entry exists: for i = 2, a list of one grows to three.
      if (list->size() <= i) list->resize(i + 1);
      (*list)[i].clear();
    }
    ++cleared;
  }
  if (cleared > 0) {
    IOBodrelSetField(NoFile, record, fid::RackNames, StrListToCsv(names));
    IOBodrelSetField(NoFile, record, fid::RackRows, StrListToCsv(rows));
    IOBodrelSetField(NoFile, record, fid::RackCols, StrListToCsv(columns));
  }
  return cleared;
}

void DoClearTagsLocations(const std::string& rack, const std::string& rowFrom, const std::string& rowTo,
                          const std::string& colFrom, const std::string& colTo) {
  if (MainReadOnlyBodrelRefused()) return;
  // Used for messages only; the matching further down needs the original value, including
  // ClearAnyRack.
  const std::string name = RackShownName(rack);
  if (StrTrim(rowFrom).empty() || StrTrim(rowTo).empty() || StrTrim(colFrom).empty() || StrTrim(colTo).empty()) {
    ConfirmMsgText("Please enter a range of Rack Locations to clear from " + name);
    return;
  }
  // Labels become indexes before they are compared, so the swaps below order positions and not
  // label texts.
  int lowRow = RackLabelToIndex(StrTrim(rowFrom)), highRow = RackLabelToIndex(StrTrim(rowTo));
  int lowCol = RackLabelToIndex(StrTrim(colFrom)), highCol = RackLabelToIndex(StrTrim(colTo));
  if (highRow < lowRow) std::swap(lowRow, highRow);
  if (highCol < lowCol) std::swap(lowCol, highCol);
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  if (!ConfirmOKText("Are you sure you want to remove selected bottle locations from " + name + " ?")) return;
  MainBusyOn();
  TBodrel work;
  const int count = IOBodrelRecordCount(NoFile, work);
  int removed = 0;
  for (int n = 1; n <= count; ++n) {
    TBodrel record;
    if (!IOBodrelReadRecord(NoFile, record, n)) break;
    const int cleared = DoClearTagsRecordLocations(record, rack, lowRow, highRow, lowCol, highCol);
    if (cleared == 0) continue;
    IOBodrelWriteRecord(NoFile, record, n, false);
    // Counts bottles, whereas DoClearTagsInBodrel counts records.
    removed += cleared;
  }
  MainBusyOff();
  MainClearAllPages();
  if (removed == 0)
    ConfirmMsgText("No occupied rack locations found in " + name);
  else
    ConfirmMsgText(std::to_string(removed) + " rack locations removed from " + name);
}

void DoClearTagsRackLabels(const std::string& rack, TStrList& columns, TStrList& rows) {
  columns.clear();
  rows.clear();
  TRack found;
  RackFindRack(found, rack);
  TStrList layout;
  StrCsvToList(found.sLayout, layout);
  // Each layout item is a row and each of its characters a column, with the first row setting the
  // width. Three items of four characters give column labels 1 to 4 and row labels 1 to 3, counted
  // from 1.
  const int columnCount = layout.empty() ? 0 : int(layout.front().size());
  for (int c = 1; c <= columnCount; ++c) columns.push_back(RackColumnLabel(found, c));
  for (int r = 1; r <= int(layout.size()); ++r) rows.push_back(RackRowLabel(found, r));
}

void DoClearTagsShowForm() {
  if (MainReadOnlyBodrelRefused()) return;
  // Calling an empty std::function would throw, so without a registered form the command does
  // nothing.
  if (TagView.ClearTagsForm) TagView.ClearTagsForm();
}

}  // namespace drovel
