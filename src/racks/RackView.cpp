/*
 * Turns a rack's layout and the bottles placed in it into the grid of cells that a TRackView
 * holds, and turns an edited grid back into a layout. RackDisplayRack paints the layout first,
 * then the stored records and last TagDialogRecord, so that a later paint wins, and then clears
 * letters that no bottle backs. Cells are painted through DoTagPaintCell, which grows the grid as
 * needed. Rack cells count from 1 and index 0 lies outside the rack, so Cols and Rows are one more
 * than the rack's size. RackWriteDisplayedRack stores the grid only while bLayoutChanged is set.
 */
#include "racks/RackView.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/Main.h"
#include "common/SettingsRacks.h"
#include "common/Usefull.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "racks/DoTag.h"
#include "racks/Rack.h"
#include "racks/TRacks.h"

namespace drovel {

namespace {

// The bottles each stored line places, kept with the line they were read
// from: showing a rack reads every line, and most lines stay as they were
// from one showing to the next.
struct TKnownPlace {
  std::string Name;
  int Col;
  int Row;
};
struct TKnownLine {
  // Keeps an unread entry from passing for one read from an empty line.
  bool Read = false;
  std::string Line;
  char Letter = '?';
  std::vector<TKnownPlace> Places;
};
std::vector<TKnownLine> KnownLines;
std::string KnownLinesFile;

// Re-reads the line only when its text differs from the kept one. The result refers into
// KnownLines and ends with the next resize or clear; read is scratch space that the caller reuses
// from line to line.
const TKnownLine& KnownPlacesOf(size_t n, const std::string& line, TBodrelRackList::TLinePlaces& read) {
  TKnownLine& known = KnownLines[n];
  if (!known.Read || known.Line != line) {
    TBodrelRackList::ReadLinePlaces(line, read);
    known.Letter = read.Letter;
    known.Places.clear();
    for (const auto& p : read.Places) known.Places.push_back({std::string(p.Name), p.Col, p.Row});
    known.Line = line;
    known.Read = true;
  }
  return known;
}

// Compared as unsigned: with a signed char, letters from 0x80 up would be negative, fall below the
// blank and be trimmed away.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The trimmed names compared ignoring case, without copying them: a rack
// is drawn by looking at every bottle of the bodrel.
bool SameRack(std::string_view a, std::string_view b) {
  a = Trimmed(a);
  b = Trimmed(b);
  // Case is folded byte by byte, so names of different length cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (CharLower1252(a[i]) != CharLower1252(b[i])) return false;
  }
  return true;
}

bool IsBottle(const TRackCell& cell) {
  return cell.State == TCellState::OtherWine || cell.State == TCellState::ThisWine;
}

char RecordLetter(const TBodrel& record) { return RackTypeLetter(record.Wine.TypeBits); }

// Every located bottle of a record: rack name, column and row indexes.
struct TBottlePlace {
  std::string Name;
  int Col;
  int Row;
};
std::vector<TBottlePlace> RecordPlaces(const TBodrel& record) {
  std::vector<TBottlePlace> places;
  // Bottles without a place are in the result too. For an unnamed rack their empty name even
  // matches, so callers must drop columns and rows of 0 or less.
  for (int i = 0; i < record.Data.Qty; ++i) {
    places.push_back({IOBodrelGetField(std::string(), record, fid::RackName, i),
                      RackLabelToIndex(IOBodrelGetField(std::string(), record, fid::RackColumn, i)),
                      RackLabelToIndex(IOBodrelGetField(std::string(), record, fid::RackRow, i))});
  }
  return places;
}

}  // namespace

void TRackView::Reset(int cols, int rows) {
  // At least 2, which is index 0 and one real cell.
  Cols = std::max(2, cols);
  Rows = std::max(2, rows);
  Cells.assign(size_t(Rows), std::vector<TRackCell>(size_t(Cols)));
}

// Takes the indexes of a cell, not sizes: column 12 makes Cols 13. It does not shrink the grid.
void TRackView::Grow(int c, int r) {
  c = std::min(c, RackMaxColumns);
  r = std::min(r, RackMaxRows);
  if (r >= Rows) {
    Rows = r + 1;
    Cells.resize(size_t(Rows), std::vector<TRackCell>(size_t(Cols)));
  }
  if (c >= Cols) {
    Cols = c + 1;
    for (auto& row : Cells) row.resize(size_t(Cols));
  }
}

void RackViewRepaint(TRackView& view) {
  if (RackViewHooks.Repaint) RackViewHooks.Repaint(view);
}

void RackViewClear(TRackView& view) {
  const bool left = view.bLeftView;
  RackClear(view);
  // RackClear resets the rack's fields, so the side of the view is put back afterwards.
  view.bLeftView = left;
  view.Reset(2, 2);
  view.LeftCol = view.TopRow = 1;
}

std::string RackViewColumnLabel(const TRackView& view, int c) { return RackColumnLabel(view, c); }
std::string RackViewRowLabel(const TRackView& view, int r) { return RackRowLabel(view, r); }

void DoTagPaintCell(TRackView& view, int c, int r, TCellState state, char letter) {
  if (c <= 0 || r <= 0 || c > RackMaxColumns || r > RackMaxRows) return;
  view.Grow(c, r);
  TRackCell& cell = view.At(c, r);
  cell.State = state;
  cell.Highlit = false;
  switch (state) {
    case TCellState::Empty:
      cell.Letter = 'o';
      cell.Occupancy = 0;
      break;
    case TCellState::Unavailable:
      cell.Letter = '_';
      cell.Occupancy = 0;
      break;
    // Occupancy is left alone for a bottle; the caller sets it afterwards. A letter that comes
    // from the layout alone therefore keeps 0 in a freshly reset grid, which RackDisplayRack uses
    // to find stale ones.
    default: cell.Letter = letter; break;
  }
}

void RackDisplayRack(TRackView& view, const std::string& name, bool writeBack) {
  MainBusyOn();
  // Copied before the view changes, so the name passed in may be the view's own sRackName.
  const std::string proper = StrProperCase(StrTrim(name));
  RackShown = proper;
  // Must come before the definitions are loaded and looked up, or the rack would be shown again
  // from its old layout.
  if (writeBack) RackWriteDisplayedRack(view);
  DoTagLoadRackDefinitions();
  {
    const TRack flags = view;
    TRack found;
    RackFindRack(found, proper);
    // Replaces the rack part of the view alone; the flags that belong to the view rather than to
    // the rack are restored from the copy below.
    static_cast<TRack&>(view) = found;
    view.bActive = flags.bActive;
    view.bLeftView = flags.bLeftView;
    view.bVisible = flags.bVisible;
    view.bLayoutChanged = false;
    // No name shows the first rack: its own name, so that writing the view
    // back never renames that rack.
    view.sRackName = proper.empty() ? StrProperCase(StrTrim(found.sRackName)) : proper;
  }
  view.iRowDepth = std::clamp(view.iRowDepth, 1, RackMaxDepth);
  TStrList layout;
  StrCsvToList(view.sLayout, layout);
  if (layout.size() > size_t(RackMaxRows)) layout.resize(size_t(RackMaxRows));
  view.Reset(2, int(layout.size()) + 1);
  for (size_t k = 0; k < layout.size(); ++k) {
    const std::string& row = layout[k];
    for (size_t j = 0; j < row.size() && j < size_t(RackMaxColumns); ++j) {
      const char ch = row[j];
      // Any character other than '_', 'o' and blank is the letter of a bottle. It is painted as
      // another wine's until a record confirms it.
      const TCellState state = ch == '_'                ? TCellState::Unavailable
                               : ch == 'o' || ch == ' ' ? TCellState::Empty
                                                        : TCellState::OtherWine;
      DoTagPaintCell(view, int(j) + 1, int(k) + 1, state, ch);
    }
  }
  // The bottles: every record's placed bottles in this rack, the edited
  // one as the dialog holds it.
  int maxCol = 0, maxRow = 0;
  const auto enter = [&](int n, char letter, bool thisWine, std::string_view rackName, int col, int row) {
    if (!SameRack(rackName, view.sRackName)) return;
    // A column or row past the limit becomes 0, so the bottle is not painted and cannot stretch
    // the layout by that index.
    if (col > RackMaxColumns) col = 0;
    if (row > RackMaxRows) row = 0;
    maxCol = std::max(maxCol, col);
    maxRow = std::max(maxRow, row);
    if (col <= 0 || row <= 0) return;
    DoTagPaintCell(view, col, row, thisWine ? TCellState::ThisWine : TCellState::OtherWine, letter);
    // Painting has grown the grid to hold this cell, so it can be addressed now.
    view.At(col, row).Occupancy = n;
  };
  const auto enterRecord = [&](int n, const TBodrel& record, bool thisWine) {
    for (const TBottlePlace& p : RecordPlaces(record)) enter(n, RecordLetter(record), thisWine, p.Name, p.Col, p.Row);
  };
  {
    TBodrelLock lock(BodrelMutex);
    const int count = BodrelIsOpen && !ClipboardMode && !BodrelLines.empty() ? int(BodrelLines.size()) - 1 : 0;
    TBodrelRackList::TLinePlaces read;
    if (KnownLinesFile != OpenBodrelFile) {
      KnownLines.clear();
      KnownLinesFile = OpenBodrelFile;
    }
    // Indexed by record number, entry 0 unused. Entries whose record moved are caught by the
    // comparison of the line text.
    KnownLines.resize(size_t(count) + 1);
    for (int n = 1; n <= count; ++n) {
      // The stored line may hold places that the dialog has changed since; the edited record is
      // entered after the loop.
      if (n == TagDialogRecordNumber) continue;
      // The pending record is newer than its line, so it is read directly and its kept entry is
      // left as it was.
      if (n == PendingRecord.Number) {
        enterRecord(n, PendingRecord.Record, false);
        continue;
      }
      const TKnownLine& known = KnownPlacesOf(size_t(n), BodrelLines[size_t(n)], read);
      for (const TKnownPlace& p : known.Places) enter(n, known.Letter, false, p.Name, p.Col, p.Row);
    }
  }
  // Entered last, so the edited wine shows where it shares a cell with another. A record without a
  // number gets occupancy 0; the sweep below spares it because it looks at OtherWine cells alone.
  enterRecord(std::max(TagDialogRecordNumber, 0), TagDialogRecord, true);
  const int layoutCols = layout.empty() ? 0 : int(layout.front().size());
  // Bottles outside the stored layout enlarge it: a bottle in row 14 of a 12-row layout adds rows
  // 13 and 14.
  if (maxCol > layoutCols || maxRow > int(layout.size())) RackEnsureLayoutSize(view.sRackName, maxCol, maxRow);
  // A letter the layout kept from a bottle that has since gone.
  for (int r = 1; r < view.Rows; ++r)
    for (int c = 1; c < view.Cols; ++c) {
      TRackCell& cell = view.At(c, r);
      if (cell.State == TCellState::OtherWine && cell.Occupancy == 0)
        DoTagPaintCell(view, c, r, TCellState::Empty, 'o');
    }
  // Follows the sweep, so that places freed there are highlighted as well.
  if (RackEmptyHighlightOn) RackHighlightEmptyLocations(view);
  RackViewRepaint(view);
  if (RackViewHooks.TagGridChanged) RackViewHooks.TagGridChanged();
  MainBusyOff();
}

void RackViewForgetLines() { KnownLines.clear(); }

void RackWriteDisplayedRack(TRackView& view) {
  if (!view.bLayoutChanged) return;
  // Cleared before writing, so a second call without a new change stores nothing.
  view.bLayoutChanged = false;
  TStrList rows;
  for (int r = 1; r < view.Rows; ++r) {
    std::string row;
    for (int c = 1; c < view.Cols; ++c) {
      const TRackCell& cell = view.At(c, r);
      // An empty cell, an unavailable one and a bottle with letter 'r' give "o_r".
      row += cell.State == TCellState::Unavailable ? '_' : IsBottle(cell) ? cell.Letter : 'o';
    }
    rows.push_back(std::move(row));
  }
  view.sLayout = StrListToCsv(rows);
  RackWriteDefinition(view);
}

void DoTagResizeRackView(TRackView& view, int columns, int rows) {
  columns = std::clamp(columns, 1, RackMaxColumns);
  rows = std::clamp(rows, 1, RackMaxRows);
  while (view.Cols < columns + 1) {
    // Passing the current Cols as an index adds exactly one column, for example Cols 10 to 11, and
    // the new column 10 is then painted empty.
    view.Grow(view.Cols, 1);
    for (int r = 1; r < view.Rows; ++r) DoTagPaintCell(view, view.Cols - 1, r, TCellState::Empty, 'o');
  }
  while (view.Cols > columns + 1 && view.Cols > 2) {
    bool blocked = false;
    for (int r = 1; r < view.Rows && !blocked; ++r) blocked = IsBottle(view.At(view.Cols - 1, r));
    // A bottle in the last column ends the shrinking, so the view can stay wider than asked: going
    // from 12 columns to 8 with a bottle in column 10 stops at 10. The rows below follow the same
    // rule.
    if (blocked) break;
    for (auto& row : view.Cells) row.pop_back();
    --view.Cols;
  }
  while (view.Rows < rows + 1) {
    view.Grow(1, view.Rows);
    for (int c = 1; c < view.Cols; ++c) DoTagPaintCell(view, c, view.Rows - 1, TCellState::Empty, 'o');
  }
  while (view.Rows > rows + 1 && view.Rows > 2) {
    const auto& last = view.Cells.back();
    if (std::any_of(last.begin(), last.end(), IsBottle)) break;
    view.Cells.pop_back();
    --view.Rows;
  }
  view.bLayoutChanged = true;
  IOBodrelSetChanged();
  RackViewRepaint(view);
}

void RackPaintRecordBottles(TRackView& view) {
  for (const TBottlePlace& p : RecordPlaces(TagDialogRecord)) {
    // The places come from the dialog's record and may lie in other racks or be missing, so both
    // are checked before painting.
    if (!SameRack(p.Name, view.sRackName) || p.Col <= 0 || p.Row <= 0) continue;
    if (p.Col > RackMaxColumns || p.Row > RackMaxRows) continue;
    DoTagPaintCell(view, p.Col, p.Row, TCellState::ThisWine, RecordLetter(TagDialogRecord));
    view.At(p.Col, p.Row).Occupancy = std::max(TagDialogRecordNumber, 0);
  }
}

namespace {

// Empty places and the incoming record's places in the view, shown plain
// or highlighted, then the edited wine's bottles on top.
void PaintEmptyCells(TRackView& view, bool highlit) {
  const auto mark = [&](int c, int r) {
    if (!view.Holds(c, r) || c <= 0 || r <= 0) return;
    TRackCell& cell = view.At(c, r);
    // A place of the edited wine is emptied first; RackPaintRecordBottles at the end paints those
    // that the record still holds.
    if (cell.State == TCellState::ThisWine) DoTagPaintCell(view, c, r, TCellState::Empty, 'o');
    if (cell.State != TCellState::Empty) return;
    cell.Highlit = highlit;
  };
  for (int r = 1; r < view.Rows; ++r)
    for (int c = 1; c < view.Cols; ++c) {
      TRackCell& cell = view.At(c, r);
      // When resetting, highlighted cells of other states are included, so the marks that
      // RackDuplicateLocations left on bottles go too.
      if (cell.State == TCellState::Empty || (!highlit && cell.Highlit)) {
        cell.Highlit = false;
        mark(c, r);
      }
    }
  for (const TBottlePlace& p : RecordPlaces(TagIncomingRecord))
    if (SameRack(p.Name, view.sRackName)) mark(p.Col, p.Row);
  RackPaintRecordBottles(view);
  RackViewRepaint(view);
}

}  // namespace

void RackResetEmptyCells(TRackView& view) { PaintEmptyCells(view, false); }
void RackHighlightEmptyLocations(TRackView& view) { PaintEmptyCells(view, true); }

int RackDuplicateLocations(TRackView& view) {
  MainBusyOn();
  std::map<std::pair<int, int>, int> seen;
  const auto count = [&](const TBodrel& record) {
    for (const TBottlePlace& p : RecordPlaces(record)) {
      if (!SameRack(p.Name, view.sRackName) || p.Col <= 0 || p.Row <= 0) continue;
      ++seen[{p.Col, p.Row}];
    }
  };
  TBodrel work;
  const int records = IOBodrelRecordCount(std::string(), work);
  for (int n = 1; n <= records; ++n) {
    // The edited record is counted once, as the dialog holds it; counting its stored form too
    // would make its unmoved bottles look like duplicates.
    if (n == TagDialogRecordNumber) continue;
    TBodrel record;
    if (!IOBodrelReadRecord(std::string(), record, n)) break;
    count(record);
  }
  count(TagDialogRecord);
  int twice = 0;
  for (const auto& [place, bottles] : seen) {
    // Places outside the grid are neither marked nor counted. The result counts places, not
    // bottles: three bottles in one cell add 1.
    if (bottles < 2 || !view.Holds(place.first, place.second)) continue;
    view.At(place.first, place.second).Highlit = true;
    ++twice;
  }
  RackViewRepaint(view);
  MainBusyOff();
  return twice;
}

}  // namespace drovel
