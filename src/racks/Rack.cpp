/*
 * Finds, replaces and reshapes the definition lines in RackLines, and shifts the bottles recorded
 * in a rack. RackLineIndex decides which line a name means, and changes go through the
 * two-argument RackDefinitionLine, which forgets the rack cache and marks the bodrel changed. A
 * layout is comma text with one item for a row and one character for a cell.
 * RackLayoutResizeTopLeft works on that text alone and RackMoveBottleLocations on the records
 * alone, so a caller that shifts a rack needs both, with matching offsets.
 */
#include "racks/Rack.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Main.h"
#include "common/SettingsRacks.h"
#include "common/Usefull.h"
#include "racks/TRacks.h"

namespace drovel {

namespace {

// The line index of the rack; -1 when absent. An empty name is line 0.
int RackLineIndex(const std::string& name) {
  if (name.empty()) return RackLines.empty() ? -1 : 0;
  const std::string wanted = StrTrim(name);
  for (size_t i = 0; i < RackLines.size(); ++i) {
    if (StrSameText(StrTrim(StrCsvGetItem(0, RackLines[i])), wanted)) return int(i);
  }
  return -1;
}

// The closing comma gives the line an empty item 1, so RackLineLayout finds an empty layout.
std::string NameOnlyLine(const std::string& name) { return StrEncodeLine(StrCsvQuote(',', name)) + ","; }

std::string StoredLine(const TStrList& items) { return StrEncodeLine(StrListToCsv(items)); }

// A layout's rows, and the layout of rows.
TStrList LayoutRows(const std::string& layout) {
  TStrList rows;
  StrCsvToList(layout, rows);
  return rows;
}

}  // namespace

std::string RackDefinitionLine(const std::string& name) {
  TBodrelLock lock(BodrelMutex);
  const int index = RackLineIndex(name);
  return index >= 0 ? RackLines[size_t(index)] : NameOnlyLine(name);
}

std::string RackDefinitionLine(const std::string& name, const std::string& newLine) {
  TBodrelLock lock(BodrelMutex);
  const int index = RackLineIndex(name);
  if (index >= 0) {
    RackLines[size_t(index)] = newLine;
  } else {
    RackLines.push_back(newLine);
  }
  RackInvalidateCache();
  IOBodrelSetChanged();
  return newLine;
}

std::string RackLineLayout(const std::string& line) { return StrCsvGetItem(1, line); }

std::string RackLineLayout(const std::string& line, const std::string& newLayout) {
  TStrList items;
  StrCsvToList(line, items);
  // Replaces item 1 alone; the label styles and the depth in the later items stay.
  StrListPutItem(newLayout, 1, items);
  return StoredLine(items);
}

void RackWriteDefinition(const TRack& rack) {
  // Items 0 to 4 are name, layout, column letters, row letters and depth. The whole line is
  // replaced. A changed name that is not in the list is appended, and the line under the former
  // name stays.
  RackDefinitionLine(rack.sRackName, StoredLine({rack.sRackName, rack.sLayout, rack.bColAlpha ? "Y" : "N",
                                                 rack.bRowAlpha ? "Y" : "N", std::to_string(rack.iRowDepth)}));
}

void RackEnsureLayoutSize(const std::string& name, int columns, int rows) {
  columns = std::clamp(columns, 0, RackSizeLimit);
  rows = std::clamp(rows, 0, RackSizeLimit);
  // Held from reading the line to storing it, so no other thread can change the list in between.
  // RackDefinitionLine locks again inside, so the mutex has to allow the same thread to take it
  // twice.
  TBodrelLock lock(BodrelMutex);
  std::string line = RackDefinitionLine(name);
  if (line.empty()) line = RackDefinitionLine(name, NameOnlyLine(name));
  TStrList layout = LayoutRows(RackLineLayout(line));
  if (layout.size() < size_t(rows)) layout.resize(size_t(rows));
  // With the layout "ooo,ooo", 2 columns and 3 rows the result is "ooo,ooo,oo": short or new rows
  // are filled up, longer ones are not cut.
  for (size_t r = 0; r < size_t(rows); ++r) {
    if (layout[r].size() < size_t(columns)) layout[r].resize(size_t(columns), 'o');
  }
  RackDefinitionLine(name, RackLineLayout(line, StrListToCsv(layout)));
}

// For "oor,ooo", one row more and one column less: the new top row copies the first row's width,
// giving "ooo,oor,ooo", and the cut at the left leaves "oo,or,oo".
std::string RackLayoutResizeTopLeft(const std::string& layout, int rowsDelta, int columnsDelta) {
  // The limits also make the negations below valid, which the lowest int would overflow.
  rowsDelta = std::clamp(rowsDelta, -RackSizeLimit, RackSizeLimit);
  columnsDelta = std::clamp(columnsDelta, -RackSizeLimit, RackSizeLimit);
  TStrList rows = LayoutRows(layout);
  for (int i = 0; i < rowsDelta; ++i) {
    rows.insert(rows.begin(), std::string(rows.empty() ? 0 : rows.front().size(), 'o'));
  }
  for (int i = 0; i < columnsDelta; ++i) {
    for (std::string& row : rows) row.insert(row.begin(), 'o');
  }
  for (int i = 0; i < -rowsDelta && !rows.empty(); ++i) rows.erase(rows.begin());
  // A positive delta erases 0 characters, and a row shorter than the cut ends up empty.
  for (std::string& row : rows) row.erase(0, std::min(row.size(), size_t(std::max(0, -columnsDelta))));
  return StrListToCsv(rows);
}

void RackMoveBottleLocations(const std::string& oldName, const std::string& newName, int rowOffset,
                             int columnOffset) {
  MainBusyOn();
  TRack style;
  RackFindRack(style, oldName);
  TBodrel work;
  const int count = IOBodrelRecordCount(std::string(), work);
  for (int n = 1; n <= count; ++n) {
    TBodrel record;
    if (!IOBodrelReadRecord(std::string(), record, n)) break;
    bool moved = false;
    for (int i = 0; i < record.Data.Qty; ++i) {
      // As every rack lookup, the name ignoring case.
      if (!StrSameText(IOBodrelGetField(std::string(), std::as_const(record), fid::RackName, i), oldName)) continue;
      const std::string column = IOBodrelGetField(std::string(), std::as_const(record), fid::RackColumn, i);
      const std::string row = IOBodrelGetField(std::string(), std::as_const(record), fid::RackRow, i);
      // Without both labels there is no place to shift; such a bottle keeps its old rack name as
      // well.
      if (column.empty() || row.empty()) continue;
      // Added as long long so that a large index plus the offset cannot overflow before the clamp.
      // Index 3 with offset 2 gives 5; results below 0 become 0.
      const long long newColumn = RackLabelToIndex(column) + (long long)columnOffset;
      const long long newRow = RackLabelToIndex(row) + (long long)rowOffset;
      const std::string columnLabel = RackColumnLabel(style, int(std::clamp(newColumn, 0LL, (long long)INT32_MAX)));
      const std::string rowLabel = RackRowLabel(style, int(std::clamp(newRow, 0LL, (long long)INT32_MAX)));
      IOBodrelSetField(std::string(), record, fid::RackName, newName, i);
      IOBodrelSetField(std::string(), record, fid::RackColumn, columnLabel, i);
      IOBodrelSetField(std::string(), record, fid::RackRow, rowLabel, i);
      moved = true;
    }
    if (moved) IOBodrelWriteRecord(std::string(), record, n, false);
  }
  // One save after the loop covers the records written in it.
  IOBodrelSave(false);
  MainBusyOff();
}

int RackCellFontColor(const std::string& cell) {
  // An empty string is read as ' ' and so gets the default colour, not that of an empty cell.
  switch (cell.empty() ? ' ' : cell[0]) {
    case 'o': return 0xFF0000;
    case '_': return 0x008000;
    case 'r': return 0x000080;
    case 'w': return 0xFFFFFF;
    case 's': return 0x808000;
    case 'b': return 0xCCCCFF;
    default: return 0x800080;
  }
}

int RackCellBackColor(const std::string& cell) {
  switch (cell.empty() ? ' ' : cell[0]) {
    case 'o': return RackEmptyCellColor;
    case '_': return RackUnavailableColor;
    default: return RackOtherWineCellColor;
  }
}

bool RackLastBottleUnlocated() {
  const TBodrel& r = TagDialogRecord;
  if (r.Data.Qty <= 0) return true;
  const int last = r.Data.Qty - 1;
  // All three fields must be empty; a bottle with just a row already counts as located.
  return IOBodrelGetField(std::string(), r, fid::RackName, last).empty() &&
         IOBodrelGetField(std::string(), r, fid::RackColumn, last).empty() &&
         IOBodrelGetField(std::string(), r, fid::RackRow, last).empty();
}

}  // namespace drovel
