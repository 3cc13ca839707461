/*
 * Turns wine records into rows of the Bodrel and Add Wine grids and keeps those rows right when
 * records change. A column list is first mapped to GridFieldColumns, then the headings are laid,
 * and only then does a TGridFill build cells through DisplayThisRow and hand them over in batches.
 * The column map, group text and totals are shared by both grids, so the columns must be mapped
 * again before drawing in a grid that uses another list. BodrelGridRowRecordMap runs parallel to
 * the Bodrel grid's rows and has to change with them, since it leads from a row back to its
 * record.
 */
#include "mainwindow/GridDisplay.h"

#include <algorithm>

#include "bodrel/BodrelCopy.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSort.h"
#include "bodrel/RecordHelpers.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/RulesSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefRecords.h"
#include "guide/RefValue.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridOps.h"

namespace drovel {

namespace {
// The column entry texts of the grid last mapped (for "Text:" columns).
std::vector<std::string> MappedEntries;

bool IsTextColumn(const std::string& heading) { return StrStartsText("Text:", heading); }

// Both the column map and the headings take their entries from here, so a column number means the
// same to each. Blank entries are dropped before numbering: "Winery,,Price" gives columns 0 and 1.
// Entries past GridMaxColumns are ignored.
TStrList ColumnEntries(const std::string& columnList) {
  TStrList list;
  StrCsvToList(columnList, list);
  FieldNormaliseNames(list);
  TStrList entries;
  for (const std::string& entry : list) {
    if (StrTrim(entry).empty()) continue;
    entries.push_back(entry);
    if (int(entries.size()) == GridMaxColumns) break;
  }
  return entries;
}

// An entry that names no field is its own heading, and a "Text:" entry keeps its prefix because
// DisplayThisRow later reads the literal text back out of the heading cell.
std::string HeadingOf(const std::string& entry) {
  if (IsTextColumn(entry)) return entry;
  const int id = FieldIDByName(entry);
  if (id < 0) return entry;
  return StrReplaced(FieldCaptionByID(id), "2005", "");
}
}  // namespace

// A row outside the map answers 0, the same as a heading row, so callers can ask about a row
// number without checking it first.
int BodrelGridRowRecord(int row) {
  return row >= 0 && size_t(row) < BodrelGridRowRecordMap.size() ? BodrelGridRowRecordMap[size_t(row)] : 0;
}

// Keeps the map's length, so it still matches the grid's rows while none of them leads to a
// record.
void MainClearBodrelGridRowRecord() { BodrelGridRowRecordMap.assign(BodrelGridRowRecordMap.size(), 0); }

std::string BodrelColumnListText() { return StrListToCsv(BodrelGridColumns); }
std::string AddWineColumnListText() { return StrListToCsv(SearchGridColumns); }

// When a field is listed twice the later column wins, because the map holds one column per field;
// the earlier one keeps its heading but gets no text. Literal and unknown entries use up a column
// number without entering the map, which keeps the columns after them in place.
void IOBodrelMapGridColumns(TWineGrid*, const std::string& columnList) {
  GridFieldColumns.fill(-1);
  MappedEntries.clear();
  const TStrList entries = ColumnEntries(columnList);
  for (size_t c = 0; c < entries.size(); ++c) {
    MappedEntries.push_back(entries[c]);
    if (IsTextColumn(entries[c])) continue;
    const int id = FieldIDByName(entries[c]);
    if (id >= 0 && id < GridFieldIDs) GridFieldColumns[size_t(id)] = int16_t(c);
  }
}

void IOBodrelGridHeadings(TWineGrid* grid, const std::string& columnList) {
  if (grid == &MainBodrelGrid()) {
    DisplayBottles = 0;
    DisplayValue = 0;
  }
  // Grouping is switched off here, so a caller that wants group headings has to set GridGroupField
  // after this call.
  GridGroupField = -1;
  if (!grid) return;
  const TStrList entries = ColumnEntries(columnList);
  if (entries.empty()) return;
  grid->BeginUpdate();
  grid->SetRowCount(2);
  grid->SetColCount(int(entries.size()));
  for (size_t c = 0; c < entries.size(); ++c) grid->SetCell(int(c), 0, HeadingOf(entries[c]));
  grid->ClearRow(1);
  // The emptied row shows no wine: a pick of it must not find the record
  // the row held before (a search without a match leaves it so).
  if (grid == &MainBodrelGrid()) BodrelGridRowRecordMap.assign(2, 0);
  grid->EndUpdate();
}

int32_t IOBodrelTypeLetterColor(const std::string& letter) {
  if (letter == "R") return ColorRedWine;
  if (letter == "W") return ColorWhiteWine;
  if (letter == "B") return ColorBlush;
  if (letter == "S") return ColorSparkling;
  return ColorOtherWine;
}

// The tests run in a fixed order, so a record with several type bits takes the first colour that
// fits: red and sparkling together show as red. White stands for "no type known" only when the
// variety is blank too; with a variety but no bits the wine gets the colour for other wines.
int32_t IOBodrelTypeColor(TListRecord& record) {
  const int bits = record.GetWineTypeBits();
  if ((bits == 0 && StrTrim(record.GetVariety()).empty()) || bits == TypeAny) return ColorWhite;
  if (bits & TypeRed) return ColorRedWine;
  if (bits & TypeWhite) return ColorWhiteWine;
  if (bits & TypeBlush) return ColorBlush;
  if (bits & TypeSparkling) return ColorSparkling;
  return ColorOtherWine;
}

namespace {
// Picks a readable font colour: black on the light backgrounds and where no colour is set, white
// on the rest. White wine shares its value with ColorWhite and so gets black text.
int32_t BlackOrWhiteOn(int32_t background) {
  return background == ColorWhite || background == ColorBlush || background == GridColorNone ? ColorBlack
                                                                                             : ColorWhite;
}

std::string CellText(TListRecord& record, int index, int type, double threshold) {
  std::string text = record.GetBottleStr(index, 0);
  switch (index) {
    case rfi::Country:
      // Text of up to three characters is taken for a country code. A code without a known name is
      // shown as it stands.
      if (!text.empty() && text.size() <= 3) {
        const std::string name = IniCountryNameOf(text);
        if (!name.empty()) text = name;
      }
      break;
    case rfi::WineType:
      text = text.empty() ? std::string() : IOBodrelTypeName(std::string(1, char(StrFirstCharUpper(text))), 0);
      break;
    case rfi::Merit: {
      // The merit the page shows when the row is picked: the wine's own (a
      // guide wine's of its vintage, kept hidden beside the reference
      // rating), on the scale of the reference rating.
      const int hidden = StrToIntClamped(record.GetStr(rfi::HiddenMerit));
      int merit = hidden != 0 ? hidden : record.GetMeritInt();
      // A guide row without a value or a vintage shows no merit of its own, whatever the record
      // holds.
      if (type == GridTypeGuide && (record.GetValueFloat() == 0 || record.GetVintageByte() == YearByteNone)) merit = 0;
      const int points = MeritToPoints(merit, hidden != 0 ? record.GetMeritInt() : 0);
      // Points of 50 or less, and exactly 68, leave the cell empty instead of showing a number.
      text = points > 50 && points != 68 ? std::to_string(points) : std::string();
      break;
    }
    case rfi::Value:
    case rfi::Price:
    case rfi::TotalPrice:
    case rfi::TotalValue:
    case rfi::TotalGain: {
      const double value = StrToFloatLenient(text);
      // Only amounts above the threshold lose their decimals: with a threshold of 100, 250.75 is
      // shown whole while 80.50 keeps its cents. An amount equal to the threshold is left alone.
      if (value > threshold) text = StrFromFloatDecimals(value, 0);
      // No amount reads the same whether the row came from its stored line
      // (empty) or from the record (two decimals).
      if (value == 0 && index != rfi::TotalGain) text.clear();
      break;
    }
    case rfi::HoldUntil:
    case rfi::DrinkBy:
      // Keeps the last four characters, so a longer date that ends in its year, such as "06/2012",
      // shows "2012".
      if (text.size() > 4) text = text.substr(text.size() - 4);
      break;
    case rfi::UserNotes1:
    case rfi::UserNotes2:
    case rfi::WinemakerNotes: {
      // Only the first line of a note fits the row. The carriage return itself is kept at the end
      // of the text.
      const size_t cr = text.find('\r');
      if (cr != std::string::npos) text = text.substr(0, cr + 1);
      break;
    }
    default:
      break;
  }
  return text;
}
}  // namespace

// Walks field IDs rather than columns, placing each mapped field in its column, so
// GridFieldColumns must have been built for this grid's layout. Without a grid the width comes
// from the entries last mapped. Columns no field maps to keep the row colour and stay empty unless
// they are literal ones.
TGridRow DisplayThisRow(TListRecord& record, int32_t rowColor, TWineGrid* grid, int type) {
  const int columns = grid ? grid->ColCount() : int(MappedEntries.size());
  TGridRow row(size_t(std::max(columns, 1)));
  const double threshold = StrToFloatLenient(HideDecimalsAbove);
  for (TGridCell& cell : row) cell.Color = rowColor;
  for (int id = 0; id < GridFieldIDs; ++id) {
    const int c = GridFieldColumns[size_t(id)];
    if (c < 0 || c >= columns) continue;
    const int index = TListRecord::xIDToRecordFieldIndex(id);
    if (index < 0) continue;
    TGridCell& cell = row[size_t(c)];
    cell.Text = CellText(record, index, type, threshold);
    cell.FontColor = GridColorNone;
    if (index == rfi::Best || index == rfi::Maturity) {
      // Peak and maturity cells take the record's maturity colour instead of the row colour; green
      // and red are dark enough to need white text.
      cell.Color = int32_t(TListRecord::MaturityColorCodeToColor(record.sMaturityColorCodeChar()));
      cell.FontColor = cell.Color == ColorGreen || cell.Color == ColorRed ? ColorWhite : ColorBlack;
    } else if (index == rfi::Variety || index == rfi::WineType || index == rfi::WineName) {
      cell.Color = IOBodrelTypeColor(record);
      cell.FontColor = BlackOrWhiteOn(cell.Color);
    }
  }
  // Literal columns are filled last and replace the whole cell, colour included. The text is what
  // follows the five characters of "Text:", so "Text:Cellar" shows "Cellar". Guide rows leave
  // these columns empty.
  if (type != GridTypeGuide) {
    for (int c = 0; c < columns; ++c) {
      const std::string heading = grid ? grid->Cell(c, 0)
                                       : (size_t(c) < MappedEntries.size() ? MappedEntries[size_t(c)] : "");
      if (!IsTextColumn(heading)) continue;
      row[size_t(c)] = TGridCell{heading.substr(5), ColorWhite, GridColorNone};
    }
  }
  return row;
}

// ---- Fills

TFillServer::TFillServer() : served_(std::chrono::steady_clock::now()) {}

bool TFillServer::Due() const {
  return std::chrono::steady_clock::now() - served_ >= std::chrono::milliseconds(GridFillServeMs);
}

// The hold is measured before the messages run and the clock restarts after them, so time spent in
// the window's own handlers does not count as a wait. Once set, the cut stays set for the life of
// this object, even if the pending display is cleared later.
bool TFillServer::Serve() {
  const auto now = std::chrono::steady_clock::now();
  GridFillLongestHold = std::max<int64_t>(
      GridFillLongestHold, std::chrono::duration_cast<std::chrono::microseconds>(now - served_).count());
  UtilProcessMessages(true);
  if (GridFillServed) GridFillServed();
  served_ = std::chrono::steady_clock::now();
  if (MainDisplayPending) cut_ = true;
  return !cut_;
}

// A fresh fill cuts the grid back to its heading row, dropping the blank row that
// IOBodrelGridHeadings left, and gives the record map one entry to match. A following fill leaves
// GridRowsShown running on.
TGridFill::TGridFill(TWineGrid* grid, int32_t rowColor, int type, bool fresh)
    : grid_(grid), rowColor_(rowColor), type_(type) {
  if (!fresh) {
    // Rows follow the last filled row: a spare blank row at the end goes.
    if (grid_ && grid_->RowCount() >= 2) {
      // With two or more rows the last one is never the heading row, so the headings survive even
      // if they are all empty.
      const int last = grid_->RowCount() - 1;
      bool blank = true;
      for (int c = 0; c < grid_->ColCount() && blank; ++c) blank = grid_->Cell(c, last).empty();
      if (blank) grid_->SetRowCount(last);
    }
    if (grid_ == &MainBodrelGrid()) BodrelGridRowRecordMap.resize(size_t(grid_->RowCount()), 0);
    return;
  }
  GridRowsShown = 0;
  if (grid_ == &MainBodrelGrid()) BodrelGridRowRecordMap.assign(1, 0);
  if (grid_) grid_->SetRowCount(1);
}

// Rows still waiting are written when the fill goes out of scope. The functions that append a
// single row rely on this and never flush themselves.
TGridFill::~TGridFill() { Flush(); }

// Rows and record numbers are pushed in pairs, which lets Flush append both lists side by side. A
// number below 0 or above 4000 is stored as 0, meaning that the row leads to no record. Serving
// the window comes after the flush, so handlers that run then see the rows already in the grid.
void TGridFill::Put(TGridRow row, int record) {
  rows_.push_back(std::move(row));
  records_.push_back(record < 0 || record > 4000 ? 0 : record);
  if (rows_.size() >= 50 && (server_.Due() || rows_.size() == 50)) {
    Flush();
    server_.Serve();
  }
}

void TGridFill::Flush() {
  if (rows_.empty()) return;
  if (grid_ == &MainBodrelGrid()) {
    // The map is first brought to the grid's present row count, so the new numbers start at the
    // index of the first new row. This has to happen before AppendRows, which changes that count.
    BodrelGridRowRecordMap.resize(size_t(grid_->RowCount()), 0);
    BodrelGridRowRecordMap.insert(BodrelGridRowRecordMap.end(), records_.begin(), records_.end());
  }
  if (grid_) grid_->AppendRows(std::move(rows_));
  // The rows were moved out just before; clearing puts the vector into a known empty state for the
  // next batch.
  rows_.clear();
  records_.clear();
}

// False has two meanings: a fill cut earlier adds nothing, while one cut during this call has
// already taken the record. A caller that goes on later must tell them apart by asking Cut()
// first.
bool TGridFill::AddRecord(TListRecord& record) {
  if (Cut()) return false;
  ++GridRowsShown;
  ++wines_;
  if (GridGroupField >= 0) {
    const std::string group = record.GetStr(TListRecord::xIDToRecordFieldIndex(GridGroupField));
    // Only a change from the last text makes a heading, so records must arrive sorted by the group
    // field; otherwise the same heading appears more than once.
    if (group != GridLastGroupText) {
      GridLastGroupText = group;
      const int columns = grid_ ? grid_->ColCount() : 1;
      TGridRow heading(static_cast<size_t>(columns));
      for (TGridCell& cell : heading) cell.Color = rowColor_;
      int at = -1;
      // The group text goes under the "Variety" heading for group field 6 and under "Winery"
      // otherwise or when that column is absent. If neither is there, the first column takes it.
      if (grid_ && GridGroupField == 6) at = GridColumnOfHeading(grid_, 0, "Variety");
      if (grid_ && at < 0) at = GridColumnOfHeading(grid_, 0, "Winery");
      if (at < 0) at = 0;
      heading[size_t(std::min(at, columns - 1))].Text = group;
      // A heading row shows no record.
      Put(std::move(heading), 0);
    }
  }
  Put(DisplayThisRow(record, rowColor_, grid_, type_), record.GetRecordIDInt());
  return !Cut();
}

int ListBodrelDisplayAllWines(TListBodrel& list, TWineGrid* grid) {
  int next = 0;
  return ListBodrelDisplayFrom(list, grid, 1, 0, next);
}

// Wines sit at list positions 1 to Count() - 1, so a count of 5 means four wines. The columns must
// have been mapped before the call, as only the list's own column map is built here, from
// GridFieldColumns.
int ListBodrelDisplayFrom(TListBodrel& list, TWineGrid* grid, int from, int shownBefore, int& next) {
  LogTrace("> ListBodrelDisplayAllWines");
  list.ColumnMap.fill(-1);
  for (int id = 0; id < GridFieldIDs; ++id) {
    const int c = GridFieldColumns[size_t(id)];
    if (c >= 0 && c < 20) list.ColumnMap[size_t(c)] = int16_t(TListRecord::xIDToRecordFieldIndex(id));
  }
  const bool fresh = from <= 1;
  // A continued fill skips this reset, so bottles and value go on adding up across the calls and
  // the summary covers the whole list.
  if (fresh) {
    from = 1;
    shownBefore = 0;
    DisplayBottles = 0;
    DisplayValue = 0;
  }
  const int count = list.Count();
  next = count;
  int wines = 0;
  {
    TGridFill fill(grid, BodrelColor, GridTypeBodrel, fresh);
    for (int p = from; p < count; ++p) {
      if (fill.Cut()) {
        next = p;
        break;
      }
      TListRecord& record = list.SelectRecord(p);
      const int qty = record.GetQtyInt();
      DisplayBottles += qty;
      DisplayValue += float(record.GetValueFloat() * qty);
      GridCurrentRecord = record.GetRecordIDInt();
      if (!fill.AddRecord(record)) {
        // The cut came while this wine was being added, so its row is already taken. If that was
        // position 50, the next call starts at 51 and the wine is not shown twice.
        next = p + 1;
        break;
      }
    }
    fill.Flush();
    wines = fill.Wines();
  }
  // The blank row goes in after the fill has ended, and the record map gets a 0 for it to stay as
  // long as the grid.
  if (grid && grid->RowCount() < 2) {
    // No wine: one blank row in the row colour.
    TGridRow blank(size_t(grid->ColCount()));
    for (TGridCell& cell : blank) cell.Color = BodrelColor;
    grid->AppendRows({blank});
    if (grid == &MainBodrelGrid()) BodrelGridRowRecordMap.push_back(0);
  }
  if (grid) IOBodrelGridSummary(grid, true, shownBefore + wines);
  LogTrace("< ListBodrelDisplayAllWines");
  return wines;
}

namespace {
// Tells whether a filter needs a real search. Stock, vintage and peak are blanked on a copy,
// because the direct walk over the bodrel compares those itself; whatever conditions remain need
// the search.
bool FilterHasConditions(const TWineFilter& filter) {
  TWineFilter copy = filter;
  copy.Data.Qty = 0;
  copy.Wine.Vintage = YearByteNone;
  copy.Wine.GuideVintage = YearByteNone;
  copy.Wine.Best = YearByteNone;
  return CallUpOr(RulesSlots.ListFilterConditionCount, 0, static_cast<const TWineFilter&>(copy)) > 0;
}

// The record number is set after the conversion, so the row leads back to the number the caller
// put in RecordID. The answer of AddRecord is dropped here; callers that loop have to ask the fill
// whether it was cut.
void AddBodrelRow(TGridFill& fill, TBodrel& match) {
  TListRecord record;
  TBodrel copy = match;
  record.FromOldRecord(copy);
  record.SetRecordIDInt(match.RecordID);
  fill.AddRecord(record);
}
}  // namespace

int IOBodrelDisplayWines(const std::string& file, TBodrel& record, const TWineFilter& filter, int groupField,
                         int type, const std::string& columnList, int limit, TWineGrid* grid,
                         const TSearchCallback& eachMatch) {
  LogTrace("-> IOBodrelDisplayWines");
  // Only the search branch sets this later. After a direct walk it stays 0, which keeps "of N" out
  // of the summary.
  DisplayMatchCount = 0;
  IOBodrelMapGridColumns(grid, columnList);
  IOBodrelGridHeadings(grid, columnList);
  // Outside the bodrel the default is at most 100 wines: a MaxWines of 40 gives 40, while 250
  // gives 100 and 0 or less also gives 100.
  if (limit == 0) limit = type == GridTypeBodrel ? BodrelCapacity : std::min(MaxWines > 0 ? MaxWines : 100, 100);
  if (limit < 0) limit = SearchWholeFile;
  // Has to follow IOBodrelGridHeadings, which sets the group field back to -1.
  GridGroupField = groupField;
  GridLastGroupText.clear();
  // Starting from the given record's group text means the first wines get no heading when they
  // belong to that same group.
  if (groupField >= 0) GridLastGroupText = IOBodrelGetField(file, static_cast<const TBodrel&>(record), groupField);
  const int32_t rowColor = type == GridTypeBodrel || type == GridTypeLog ? BodrelColor : ReferenceColor;
  int wines = 0;
  {
    TGridFill fill(grid, rowColor, type);
    if (type == GridTypeBodrel && !FilterHasConditions(filter)) {
      // Every record with enough stock (and the vintage and peak asked).
      LogTrace("> FastDisplayAllWines");
      TBodrel work = BlankBodrel;
      const int count = IOBodrelRecordCount(file, work);
      for (int position = 1; position <= count && fill.Wines() < limit && !fill.Cut(); ++position) {
        // A report's sorted access order is walked as the search walks it.
        const int i = AccessOrder && size_t(position) < AccessOrderMap.size() && AccessOrderMap[size_t(position)] > 0
                          ? AccessOrderMap[size_t(position)]
                          : position;
        IOBodrelReadRecord(file, work, i);
        // The filter's quantity is a minimum, while vintage and peak must match exactly and count
        // only when they are set.
        if (work.Data.Qty < filter.Data.Qty) continue;
        if (filter.Wine.Vintage != YearByteNone && work.Wine.Vintage != filter.Wine.Vintage) continue;
        if (filter.Wine.Best != YearByteNone && work.Wine.Best != filter.Wine.Best) continue;
        const float value = RefEstimateRecordValue(work, false);
        DisplayBottles += work.Data.Qty;
        DisplayValue += value * float(work.Data.Qty);
        // The number stored is the record's place in the file, not its place in the walk; the two
        // differ when a sorted access order is in use.
        work.RecordID = int16_t(i);
        AddBodrelRow(fill, work);
      }
      LogTrace("< FastDisplayAllWines");
    } else if (type == GridTypeGuide && MaxVintages == 1 && !FilterHasConditions(filter)) {
      LogTrace("> FastDisplayAllRefWines " + std::to_string(limit));
      for (int n = 1; n <= std::min<int>(RefRecords, limit) && !fill.Cut(); ++n) {
        TBodrel wine = BlankBodrel;
        RefRecordToBodrel(n, 0, wine);
        // Valued as a search of the guide values it, so that a row shows
        // the figure its wine has wherever else it is listed or picked.
        wine.Wine.Value = RefGuideWineValue(wine);
        AddBodrelRow(fill, wine);
      }
      LogTrace("< FastDisplayAllRefWines");
    } else {
      TWineFilter search = filter;
      TBodrel result = BlankBodrel;
      int matches = 0;
      // Called for each match while the search is still running. The totals are added up for
      // bodrel searches only, since guide and log wines are not stock on hand.
      const TSearchCallback row = [&](TBodrel& match) {
        ++matches;
        if (eachMatch) eachMatch(match);
        if (type == GridTypeBodrel) {
          DisplayBottles += match.Data.Qty;
          DisplayValue += match.Wine.Value * float(match.Data.Qty);
        }
        AddBodrelRow(fill, match);
      };
      const int source = type == GridTypeGuide ? SearchSourceGuide : (type == GridTypeLog ? SearchSourceLog
                                                                                           : SearchSourceBodrel);
      // The search answers with a record index; the summary wants the count.
      CallUp(RulesSlots.IOBodrelSearch, file, result, row, search, 0, limit, 1, source);
      DisplayMatchCount = matches;
    }
    // The rows must be in the grid before the guide's rows are counted below and before a second
    // fill appends the alternate wines after them.
    fill.Flush();
    wines = fill.Wines();
  }
  LogTrace("   Wines Displayed");
  if (type == GridTypeGuide && grid) {
    // The rows so far are the guide's (no spare row follows them).
    MainAddWineGuideRows = GridDataRowCount(grid);
    // The alternate wines get only what the guide left of the limit: with a limit of 100 and 60
    // guide wines, up to 40 more. They are not part of the number returned.
    if (wines < limit && AlternateBodrelEnabled == "Y") IOBodrelDisplayAlternateWines(filter, limit - wines, grid);
  }
  if (grid && grid->RowCount() < 2) grid->SetRowCount(2);
  IOBodrelGridSummary(grid, true, -1);
  LogTrace("<- IOBodrelDisplayWines");
  return wines;
}

// Grouping continues from the fill before it, because GridGroupField and GridLastGroupText are
// left as they were; a heading row appears only if this record starts a new group.
void IOBodrelGridAddRowGrouped(TBodrel& record, TWineGrid* grid, int source) {
  const int type = source == 1 ? GridTypeGuide : GridTypeBodrel;
  TGridFill fill(grid, type == GridTypeGuide ? ReferenceColor : BodrelColor, type, false);
  AddBodrelRow(fill, record);
}

void IOBodrelGridAddAlternateRow(TBodrel& record, TWineGrid* grid) {
  TGridFill fill(grid, AlternateBodrelColor, GridTypeGuide, false);
  AddBodrelRow(fill, record);
}

bool IOBodrelAlternateRecords(TListBodrel& records) {
  const std::string alternate = AlternateBodrel;
  if (alternate.empty() || !IOBodrelIsOtherFile(alternate)) {
    // The open bodrel's lines are shared, so the lock is held until the list has been built from
    // them.
    TBodrelLock lock(BodrelMutex);
    records.StringlistToListBodrel(BodrelLines, true);
    return true;
  }
  LogTrace("> ================= Open vs Copy");
  // Asked once: a fill runs on every keystroke.
  const std::shared_ptr<const TBodrelCopy> copy = IOBodrelCopyOf(alternate, false);
  if (copy) records.StringlistToListBodrel(copy->Lines, false);
  LogTrace("< ================= Open vs Copy");
  return copy != nullptr;
}

int IOBodrelDisplayAlternateWines(const TWineFilter& filter, int limit, TWineGrid* grid, TBodrel* lastWine) {
  TListBodrel all, selected;
  if (!IOBodrelAlternateRecords(all)) return 0;
  all.SelectTo(selected, filter);
  TGridFill fill(grid, AlternateBodrelColor, GridTypeGuide, false);
  for (int p = 1; p < selected.Count() && fill.Wines() < limit && !fill.Cut(); ++p) {
    TListRecord& record = selected.SelectRecord(p);
    const bool more = fill.AddRecord(record);
    // Written after each wine, so it ends up holding the last one added. It comes before the break
    // because a wine during which the fill was cut has still been added.
    if (lastWine) record.ToOldRecord(*lastWine);
    if (!more) break;
  }
  fill.Flush();
  return fill.Wines();
}

// Trimming happens even when show is false; only the status text depends on it. The grid is never
// cut below its heading row and one more.
void IOBodrelGridSummary(TWineGrid* grid, bool show, int count) {
  if (!grid) return;
  // Only a trailing blank row goes; wine rows stay.
  if (grid->RowCount() > 2) {
    bool blank = true;
    const int last = grid->RowCount() - 1;
    for (int c = 0; c < grid->ColCount() && blank; ++c) blank = grid->Cell(c, last).empty();
    if (blank) {
      grid->SetRowCount(last);
      if (grid == &MainBodrelGrid() && BodrelGridRowRecordMap.size() > size_t(last)) {
        BodrelGridRowRecordMap.resize(size_t(last));
      }
    }
  }
  const bool addWine = grid == &MainAddWineGrid();
  if (addWine) LogTrace("Rowcount= " + std::to_string(grid->RowCount()));
  const int n = GridDataRowCount(grid);
  if (!show) return;
  if (n <= 0) {
    // The count of an earlier fill must not stand over an empty grid.
    if (addWine || grid == &MainBodrelGrid()) MainStatusText("No matching wines");
    return;
  }
  if (addWine) {
    // With 40 rows and 75 matches the line reads "40 of 75 matching wines"; from 500 rows on it
    // starts with "At Least".
    std::string text = n >= 500 ? "At Least " : "";
    text += std::to_string(n);
    if (n < DisplayMatchCount) text += " of " + std::to_string(DisplayMatchCount);
    MainStatusText(text + " matching wines");
  } else if (grid == &MainBodrelGrid()) {
    // A fill that was continued passes its own count; -1 falls back to the data rows found in the
    // grid.
    const int k = count < 0 ? n : count;
    std::string text = std::to_string(k) + " matching wines  (" + std::to_string(DisplayBottles) + " bottles";
    if (BodrelShowValue != "N") text += " valued at $" + StrFromFloatDot(DisplayValue, 2);
    MainStatusText(text + ")");
  }
}

void IOBodrelGridBlankLastRow(TWineGrid* grid) {
  if (!grid || grid->RowCount() < 2) return;
  const int last = grid->RowCount() - 1;
  TGridRow blank(size_t(grid->ColCount()));
  for (TGridCell& cell : blank) cell.Color = ColorWhite;
  grid->SetRow(last, blank);
}

// Rewrites rows in place, which keeps the grid's order and position. A record that cannot be read
// leaves the rows as they are, and the full refill is used only when no row shows the record.
void IOBodrelRefreshRecordRows(int recordNo) {
  if (recordNo <= 0) return;
  TWineGrid& grid = MainBodrelGrid();
  TBodrel stored = BlankBodrel;
  if (!IOBodrelReadRecord(std::string(), stored, recordNo)) return;
  TListRecord record;
  record.FromOldRecord(stored);
  record.SetRecordIDInt(recordNo);
  // The Add Wine grid may have been filled since: map the Bodrel columns.
  IOBodrelMapGridColumns(&grid, BodrelColumnListText());
  bool shown = false;
  for (int row = 1; row < grid.RowCount(); ++row) {
    if (BodrelGridRowRecord(row) != recordNo) continue;
    grid.SetRow(row, DisplayThisRow(record, BodrelColor, &grid, GridTypeBodrel));
    shown = true;
  }
  if (!shown) IOBodrelRefreshBodrelGrid();
}

void IOBodrelGridRecordGone(int recordNo) {
  if (recordNo <= 0) return;
  TWineGrid& grid = MainBodrelGrid();
  // A fill cut short would go on from numbers that moved.
  BgndResetFillContinuation();
  MainMultiSelect.Clear();
  // Goes from the bottom up, so removing a row does not shift the rows still to be visited. With
  // record 5 gone, a row of record 7 now names 6, a row of record 5 is removed and a row of record
  // 3 stays as it is.
  for (int row = grid.RowCount() - 1; row >= 1; --row) {
    const int n = BodrelGridRowRecord(row);
    if (n > recordNo) {
      BodrelGridRowRecordMap[size_t(row)] = n - 1;
      continue;
    }
    if (n != recordNo) continue;
    if (grid.RowCount() > 2) {
      grid.RemoveRow(row);
      BodrelGridRowRecordMap.erase(BodrelGridRowRecordMap.begin() + row);
    } else {
      // The grid keeps one blank row, as after a fill of no wine.
      TGridRow blank(size_t(grid.ColCount()));
      for (TGridCell& cell : blank) cell.Color = BodrelColor;
      grid.SetRow(row, blank);
      BodrelGridRowRecordMap[size_t(row)] = 0;
    }
    // The current row follows its wine: if row 4 is removed, a current row of 9 becomes 8, and if
    // row 4 was itself current the selection falls back to 0.
    if (BodrelGridRow == row) {
      BodrelGridRow = 0;
    } else if (BodrelGridRow > row) {
      --BodrelGridRow;
    }
  }
  IOBodrelGridSummary(&grid, true, -1);
}

// Fills without grouping and without a limit, so the grid lists whatever the current page's filter
// lets through.
void IOBodrelRefreshBodrelGrid() {
  TBodrel work = BlankBodrel;
  IOBodrelDisplayWines(std::string(), work, IOBodrelCurrentPageFilter(), -1, GridTypeBodrel, BodrelColumnListText(),
                       -1, &MainBodrelGrid());
}

namespace {
bool PassesWithStock(const std::string& file, TBodrel& record, const TWineFilter& filter) {
  return record.Data.Qty > 0 &&
         CallUpOr(RulesSlots.ListFilterAccepts, true, filter, static_cast<const TBodrel&>(record));
}
}  // namespace

// The search starts after index, and an index of 0 or below starts at record 1. The record is
// overwritten by each read, so when nothing matches it no longer holds the record that index
// names; a caller that needs that one must read it again.
void IOBodrelNextMatch(const std::string& file, TBodrel& record, int& index, const TWineFilter& filter) {
  if (!IOBodrelEnsureOpen(file, record, false)) return;
  const int start = index;
  const int count = IOBodrelRecordCount(file, record);
  for (int i = std::max(1, index + 1); i <= count; ++i) {
    IOBodrelReadRecord(file, record, i);
    if (PassesWithStock(file, record, filter)) {
      index = i;
      return;
    }
  }
  index = start;
}

// Walks down to record 1, so an index of 1 or less finds nothing. As in the forward search, record
// is used as the read buffer on the way.
void IOBodrelPrevMatch(const std::string& file, TBodrel& record, int& index, const TWineFilter& filter) {
  if (!IOBodrelEnsureOpen(file, record, false)) return;
  const int start = index;
  for (int i = index - 1; i >= 1; --i) {
    IOBodrelReadRecord(file, record, i);
    if (PassesWithStock(file, record, filter)) {
      index = i;
      return;
    }
  }
  index = start;
}

// A text already in the list answers its position counted from 1, so the first entry gives 1. The
// answer 0 covers both a text just appended and an empty text, which adds a blank entry only to an
// empty list. The comparison uses the decoded text, the form in which entries are stored.
int IOBodrelListFindOrAdd(TStrList& list, const std::string& text) {
  if (text.empty()) {
    if (list.empty()) list.emplace_back();
    return 0;
  }
  const std::string decoded = StrDecodeLine(text);
  const auto at = std::find(list.begin(), list.end(), decoded);
  if (at != list.end()) return int(at - list.begin()) + 1;
  list.push_back(decoded);
  return 0;
}

}  // namespace drovel
