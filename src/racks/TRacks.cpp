#include "racks/TRacks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RackLabels.h"
#include "bodrel/RecordHelpers.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

int Limited(int n) { return std::clamp(n, 0, RackSizeLimit); }

// Stored layouts hold "&#000;" (and, once decoded, a zero byte) for an
// empty cell.
std::string WithEmptyCells(const std::string& layout) {
  std::string out = StrReplacedExact(layout, "&#000;", "o");
  std::replace(out.begin(), out.end(), '\0', 'o');
  return out;
}

// Old files hold "|_" for a blank inside their lists.
std::string WithBlanks(std::string text) {
  if (text.find("|_") != std::string::npos) text = StrReplacedExact(text, "|_", " ");
  return text;
}

}  // namespace

char RackTypeLetter(int typeBits) {
  switch (typeBits) {
    case TypeRed: return 'r';
    case TypeWhite: return 'w';
    case TypeSparkling: return 's';
    case TypeOther: return 'f';
    case TypeBlush: return 'b';
    default: return '?';
  }
}

// ---- One rack

void TBodrelRack::Clear() {
  Rows.clear();
  ColCount = 0;
  sRackName.clear();
  sColAlpha = "N";
  sRowAlpha = "N";
  iRowDepth = 1;
}

void TBodrelRack::ClearAllBottles() {
  for (std::string& row : Rows) {
    for (char& cell : row) {
      if (cell != '_') cell = 'o';
    }
  }
}

void TBodrelRack::SetRowCount(int n) {
  n = Limited(n);
  Rows.resize(size_t(n), std::string(size_t(ColCount), 'o'));
}

void TBodrelRack::SetColCount(int n) {
  n = Limited(n);
  for (std::string& row : Rows) row.resize(size_t(n), 'o');
  ColCount = n;
}

void TBodrelRack::EnsureRowCount(int n) {
  if (GetRowCount() < n) SetRowCount(n);
}

void TBodrelRack::EnsureColCount(int n) {
  n = Limited(n);
  if (ColCount >= n) return;
  // Cutting a longer row would lose its cells.
  for (std::string& row : Rows) {
    if (row.size() < size_t(n)) row.resize(size_t(n), 'o');
  }
  ColCount = n;
}

void TBodrelRack::SetRowCol(int r, int c, char ch) {
  if (r < 1 || c < 1 || r > RackSizeLimit || c > RackSizeLimit) return;
  EnsureRowCount(r);
  EnsureColCount(c);
  std::string& row = Rows[size_t(r) - 1];
  if (row.size() < size_t(c)) row.resize(size_t(c), 'o');
  row[size_t(c) - 1] = ch;
}

char TBodrelRack::GetRowCol(int r, int c) {
  if (r < 1 || c < 1 || r > RackSizeLimit || c > RackSizeLimit) return '\0';
  EnsureRowCount(r);
  EnsureColCount(c);
  const std::string& row = Rows[size_t(r) - 1];
  return size_t(c) <= row.size() ? row[size_t(c) - 1] : 'o';
}

void TBodrelRack::ReadLayout(const std::string& layout) {
  TStrList rows;
  StrCsvToList(WithEmptyCells(layout), rows);
  if (rows.size() > size_t(RackSizeLimit)) rows.resize(size_t(RackSizeLimit));
  // Empty rows at the end hold no place, and a list ending in empty items
  // reads back one shorter: without them a layout reads as it was written.
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  size_t longest = 0;
  for (std::string& row : rows) {
    if (row.size() > size_t(RackSizeLimit)) row.resize(size_t(RackSizeLimit));
    std::replace(row.begin(), row.end(), '\0', 'o');
    longest = std::max(longest, row.size());
  }
  // The first row gives the column count. Every row keeps its own length:
  // a rack of short rows has no place past their ends, and a save must not
  // add any.
  Rows = std::move(rows);
  ColCount = int(!Rows.empty() && !Rows[0].empty() ? Rows[0].size() : longest);
}

void TBodrelRack::CSV2Rack(const std::string& line) {
  Clear();
  // A zero byte (a decoded "&#000;") would end an item early.
  std::string text = line;
  std::replace(text.begin(), text.end(), '\0', 'o');
  TRack definition;
  RackReadDefinitionLine(definition, text);
  sRackName = definition.sRackName;
  sColAlpha = definition.bColAlpha ? "Y" : "N";
  sRowAlpha = definition.bRowAlpha ? "Y" : "N";
  iRowDepth = definition.iRowDepth;
  ReadLayout(definition.sLayout);
  // A layout without a single cell (",,") reads as a layout left out.
  if (ColCount == 0) ReadLayout(RackDefaultLayout());
}

void TBodrelRack::CSV2RackRowCol(const std::string& layout) {
  Clear();
  ReadLayout(layout);
}

std::string TBodrelRack::Rack2CSV() const {
  return StrEncodeLine(StrListToCsv({sRackName, StrListToCsv(Rows), sColAlpha, sRowAlpha, std::to_string(iRowDepth)}));
}

// ---- The list

void TBodrelRackList::Clear() {
  ++changes_;
  racks_.clear();
  rackNames_.clear();
  byName_.clear();
  grownCells_ = 0;
}

void TBodrelRackList::Add(const std::string& name, const TBodrelRack& rack) {
  const std::string& listed = name.empty() ? rack.sRackName : name;
  if (GetRackIndex(listed) >= 0) return;
  ++changes_;
  byName_.emplace(StrLowerCase(listed), int(racks_.size()));
  racks_.push_back(std::make_unique<TBodrelRack>(rack));
  rackNames_.push_back(listed);
}

void TBodrelRackList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  ++changes_;
  racks_.erase(racks_.begin() + index);
  rackNames_.erase(rackNames_.begin() + index);
  byName_.clear();
  for (size_t i = 0; i < rackNames_.size(); ++i) byName_.emplace(StrLowerCase(rackNames_[i]), int(i));
}

int TBodrelRackList::GetRackIndex(const std::string& name) const {
  const auto found = byName_.find(StrLowerCase(name));
  return found == byName_.end() ? -1 : found->second;
}

TBodrelRack* TBodrelRackList::GetRack(int index) {
  ++changes_;
  return index >= 0 && index < Count() ? racks_[size_t(index)].get() : nullptr;
}

void TBodrelRackList::AddBottles(int typeBits, const TStrList& names, const TStrList& columns, const TStrList& rows) {
  const size_t located = std::min(columns.size(), rows.size());
  TStrList trimmed(located);
  std::vector<TPlace> places;
  places.reserve(located);
  for (size_t i = 0; i < located; ++i) {
    if (i < names.size()) trimmed[i] = StrTrim(names[i]);
    places.push_back(TPlace{trimmed[i], RackLabelToIndex(rows[i]), RackLabelToIndex(columns[i])});
  }
  AddPlaces(RackTypeLetter(typeBits), places);
}

void TBodrelRackList::AddPlaces(char letter, const std::vector<TPlace>& places) {
  ++changes_;
  // Bottles of a wine mostly share a rack, or take turns in a few.
  std::vector<std::pair<std::string_view, int>> seen;
  for (const TPlace& place : places) {
    // Only a bottle with a place makes a rack: padded lists would otherwise
    // leave a rack without cells, which the next open drops.
    const int r = place.Row, c = place.Col;
    if (r < 1 || c < 1 || r > RackSizeLimit || c > RackSizeLimit) continue;
    auto known = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == place.Name; });
    if (known == seen.end()) known = seen.insert(seen.end(), {place.Name, GetRackIndex(std::string(place.Name))});
    int& index = known->second;
    const TBodrelRack* listed = index >= 0 ? racks_[size_t(index)].get() : nullptr;
    const long long rowsNow = listed ? listed->GetRowCount() : 0, columnsNow = listed ? listed->GetColCount() : 0;
    const long long growth = (r > rowsNow ? (r - rowsNow) * std::max<long long>(c, columnsNow) : 0) +
                             (c > columnsNow ? rowsNow * (c - columnsNow) : 0);
    if (grownCells_ + growth > RackBottleGrowthLimit) continue;
    grownCells_ += growth;
    if (index < 0) {
      TBodrelRack made;
      made.sRackName = std::string(place.Name);
      Add(made.sRackName, made);
      index = Count() - 1;
    }
    TBodrelRack& rack = *racks_[size_t(index)];
    // A bottle recorded on an unavailable cell leaves it unavailable: the
    // next rebuild would otherwise take it for an empty one.
    if (rack.GetRowCol(r, c) != '_') rack.SetRowCol(r, c, letter);
  }
}

namespace {

// The record line's columns the racks read.
struct TRackColumns {
  size_t Type, Names, Cols, Rows, Count;
};
const TRackColumns& RackColumns() {
  static const TRackColumns columns = [] {
    TRackColumns c{size_t(IOBodrelColumnOfFieldID(fid::WineType2005)), size_t(IOBodrelColumnOfFieldID(fid::RackNames)),
                   size_t(IOBodrelColumnOfFieldID(fid::RackCols)), size_t(IOBodrelColumnOfFieldID(fid::RackRows)), 0};
    c.Count = std::max({c.Type, c.Names, c.Cols, c.Rows}) + 1;
    return c;
  }();
  return columns;
}

// The text of an item as the splitter gives it, when that is the item's
// own bytes: unquoted, or quoted with no quote inside, and nothing the
// splitter or the old blank mark would change.
bool PlainItem(const std::string& line, std::pair<size_t, size_t> span, std::string_view& text) {
  auto [begin, end] = span;
  if (begin < end && line[begin] == '"') {
    if (end - begin < 2 || line[end - 1] != '"') return false;
    ++begin;
    --end;
  }
  text = std::string_view(line).substr(begin, end - begin);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c == '"' || c == '/' || c == '&' || c == '~' || c == '\\' ||
        (c == '|' && i + 1 < text.size() && text[i + 1] == '_')) {
      return false;
    }
  }
  return true;
}

// A plain item's list split as the splitter splits it: at "," (";" when
// there is none), blanks before an item skipped, none after the last
// separator.
void SplitPlainList(std::string_view text, std::vector<std::string_view>& items) {
  items.clear();
  const char separator = text.find(',') != std::string_view::npos ? ',' : ';';
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  while (i < n) {
    const size_t start = i;
    while (i < n && text[i] != separator) ++i;
    items.push_back(text.substr(start, i - start));
    if (i < n) ++i;
    while (i < n && text[i] == ' ') ++i;
  }
}

// RackLabelToIndex of the label, read in place for its usual forms: a
// number, or one or two letters.
int LabelIndex(std::string_view label) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto upper = [](char c) { return c >= 'a' ? c - 'a' : c - 'A'; };
  if (!label.empty() && label.size() < 10 && std::all_of(label.begin(), label.end(), digit)) {
    int n = 0;
    for (char c : label) n = n * 10 + (c - '0');
    return n;
  }
  if (label.size() == 1 && letter(label[0])) return upper(label[0]) + 1;
  if (label.size() == 2 && letter(label[0]) && letter(label[1])) return (upper(label[0]) + 1) * 26 + upper(label[1]) + 1;
  return RackLabelToIndex(std::string(label));
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool TBodrelRackList::AddPlainCSV2Racks(const std::string& recordLine) {
  const TRackColumns& at = RackColumns();
  thread_local std::vector<std::pair<size_t, size_t>> spans;
  thread_local std::vector<std::string_view> names, columns, rows;
  thread_local std::vector<TPlace> places;
  StrCsvItemSpans(recordLine, at.Count, spans);
  if (spans.size() < at.Count || recordLine.find(',') == std::string::npos) return false;
  std::string_view type, nameText, columnText, rowText;
  if (!PlainItem(recordLine, spans[at.Type], type) || !PlainItem(recordLine, spans[at.Names], nameText) ||
      !PlainItem(recordLine, spans[at.Cols], columnText) || !PlainItem(recordLine, spans[at.Rows], rowText)) {
    return false;
  }
  SplitPlainList(columnText, columns);
  if (columns.empty()) return true;
  SplitPlainList(rowText, rows);
  SplitPlainList(nameText, names);
  const size_t located = std::min(columns.size(), rows.size());
  places.clear();
  for (size_t i = 0; i < located; ++i) {
    places.push_back(TPlace{i < names.size() ? Trimmed(names[i]) : std::string_view(), LabelIndex(rows[i]),
                            LabelIndex(columns[i])});
  }
  AddPlaces(RackTypeLetter(IOBodrelWineTypeBits(std::string(type))), places);
  return true;
}

void TBodrelRackList::AddCSV2Racks(const std::string& recordLine) {
  if (AddPlainCSV2Racks(recordLine)) return;
  const TRackColumns& at = RackColumns();
  static const uint64_t others =
      ~((uint64_t(1) << at.Type) | (uint64_t(1) << at.Names) | (uint64_t(1) << at.Cols) | (uint64_t(1) << at.Rows));
  TStrList items;
  StrCsvToListSkipping(recordLine, items, others, at.Count);
  if (items.size() < at.Count) items.resize(at.Count);
  TStrList names, columns, rows;
  StrCsvToList(WithBlanks(items[at.Cols]), columns);
  if (columns.empty()) return;
  StrCsvToList(WithBlanks(items[at.Rows]), rows);
  StrCsvToList(WithBlanks(items[at.Names]), names);
  AddBottles(IOBodrelWineTypeBits(items[at.Type]), names, columns, rows);
}

void TBodrelRackList::AddRecord2Racks(const TBodrel& record) {
  TStrList names, columns, rows;
  StrCsvToList(IOBodrelGetField(std::string(), record, fid::RackCols), columns);
  if (columns.empty()) return;
  StrCsvToList(IOBodrelGetField(std::string(), record, fid::RackRows), rows);
  StrCsvToList(IOBodrelGetField(std::string(), record, fid::RackNames), names);
  AddBottles(record.Wine.TypeBits, names, columns, rows);
}

// ---- The open bodrel's racks

namespace {

// What the open bodrel's last rebuild read, when it gave its rack lines back
// unchanged: the same rack lines over records whose rack items are the same
// give them again, so that rebuild is skipped. A record line counts by its
// rack items only when the rebuild reads it in place (AddPlainCSV2Racks).
struct TLastRebuild {
  bool Valid = false;
  std::string File;
  TStrList Racks;
  TStrList Records;
  uint64_t Occupancy = 0;  // BodrelRacks.Changes() as the rebuild left it
  // The lines as last compared: while storage reports no change of them
  // (BodrelLinesStamp) they need no comparing again.
  uint64_t Stamp = 0;
  const std::string* Lines = nullptr;
};
TLastRebuild LastRebuild;

void ForgetRebuild() {
  LastRebuild.Valid = false;
  LastRebuild.Records.clear();
  LastRebuild.Racks.clear();
}

bool PlainRackItems(const std::string& line, std::vector<std::pair<size_t, size_t>>& spans,
                    std::array<std::string_view, 4>& items) {
  const TRackColumns& at = RackColumns();
  StrCsvItemSpans(line, at.Count, spans);
  if (spans.size() < at.Count || line.find(',') == std::string::npos) return false;
  const size_t columns[4] = {at.Type, at.Names, at.Cols, at.Rows};
  for (size_t k = 0; k < 4; ++k) {
    if (!PlainItem(line, spans[columns[k]], items[k])) return false;
  }
  return true;
}

bool SameRackItems(const std::string& a, const std::string& b) {
  thread_local std::vector<std::pair<size_t, size_t>> spans;
  std::array<std::string_view, 4> itemsA, itemsB;
  return PlainRackItems(a, spans, itemsA) && PlainRackItems(b, spans, itemsB) && itemsA == itemsB;
}

bool RebuildWouldRepeat() {
  if (!LastRebuild.Valid || PendingRecord.Number != 0 || LastRebuild.File != OpenBodrelFile ||
      BodrelRacks.Changes() != LastRebuild.Occupancy ||
      RackLines != LastRebuild.Racks || BodrelLines.size() != LastRebuild.Records.size()) {
    return false;
  }
  const uint64_t stamp = BodrelLinesStamp;
  if (stamp == LastRebuild.Stamp && BodrelLines.data() == LastRebuild.Lines) return true;
  std::vector<size_t> changed;
  for (size_t n = 1; n < BodrelLines.size(); ++n) {
    if (BodrelLines[n] == LastRebuild.Records[n]) continue;
    if (!SameRackItems(BodrelLines[n], LastRebuild.Records[n])) return false;
    changed.push_back(n);
  }
  for (size_t n : changed) LastRebuild.Records[n] = BodrelLines[n];
  LastRebuild.Stamp = stamp;
  LastRebuild.Lines = BodrelLines.data();
  return true;
}

TStrList RebuiltRackLines() {
  BodrelRacks.Clear();
  for (const std::string& line : RackLines) BodrelRacksAddLine(line);
  const int count = BodrelLines.empty() ? 0 : int(BodrelLines.size()) - 1;
  for (int n = 1; n <= count; ++n) {
    // A record still waiting to reach its line counts as written.
    if (n == PendingRecord.Number) {
      BodrelRacks.AddRecord2Racks(PendingRecord.Record);
    } else {
      BodrelRacks.AddCSV2Racks(BodrelLines[size_t(n)]);
    }
  }
  return BodrelRacksDefinitionLines();
}

}  // namespace

void BodrelRacksClear() {
  TBodrelLock lock(BodrelMutex);
  ForgetRebuild();
  BodrelRacks.Clear();
}

void BodrelRacksAddLine(const std::string& line) {
  TBodrelLock lock(BodrelMutex);
  LastRebuild.Valid = false;
  TBodrelRack rack;
  rack.CSV2Rack(line);
  // The letters of a stored layout are those of its last save; the
  // records say where the bottles are now.
  rack.ClearAllBottles();
  BodrelRacks.Add(std::string(), rack);
}

void RackAddRecordLineToRackList(const std::string& line) {
  TBodrelLock lock(BodrelMutex);
  LastRebuild.Valid = false;
  BodrelRacks.AddCSV2Racks(line);
}

TStrList BodrelRacksDefinitionLines() {
  TBodrelLock lock(BodrelMutex);
  TStrList lines;
  for (int i = 0; i < BodrelRacks.Count(); ++i) lines.push_back(BodrelRacks.GetRack(i)->Rack2CSV());
  return lines;
}

TStrList RackGenerateRacklist(const std::string& file) {
  TBodrelLock lock(BodrelMutex);
  const std::string target = IOBodrelFullName(file.empty() ? OpenBodrelFile : file);
  const bool open = BodrelIsOpen && IOBodrelSameFile(target, OpenBodrelFile);
  if (StrLowerCase(FileNameExt(target)) != BodrelExtension || !FileExists(target)) {
    return open ? RackLines : TStrList();
  }
  if (!open) {
    TStrList lines;
    StrCsvToList(IOBodrelReadFileRacks(target), lines);
    return lines;
  }

  if (RebuildWouldRepeat()) {
#ifdef NDEBUG
    return RackLines;
#else
    // Test builds check that the skipped rebuild would have given the same.
    const TStrList kept = RackLines;
    if (RebuiltRackLines() != kept) {
      LogTrace("RackGenerateRacklist: a skipped rebuild would have changed the rack lines");
      std::abort();
    }
    LastRebuild.Occupancy = BodrelRacks.Changes();
    return RackLines;
#endif
  }
  TStrList lines = RebuiltRackLines();
  const bool repeats = PendingRecord.Number == 0 && lines == RackLines;
  if (!repeats) {
    RackLines = std::move(lines);
    RackInvalidateCache();
  }
  ForgetRebuild();
  if (repeats) {
    LastRebuild = TLastRebuild{true, OpenBodrelFile, RackLines, BodrelLines, BodrelRacks.Changes(), BodrelLinesStamp,
                               BodrelLines.data()};
  }
  return RackLines;
}

void RackOpenOccupancyRebuilt() {
  TBodrelLock lock(BodrelMutex);
  if (!BodrelIsOpen || PendingRecord.Number != 0 || BodrelRacksDefinitionLines() != RackLines) return;
  LastRebuild = TLastRebuild{true, OpenBodrelFile, RackLines, BodrelLines, BodrelRacks.Changes(), BodrelLinesStamp,
                             BodrelLines.data()};
}

void RackForgetRebuild() {
  TBodrelLock lock(BodrelMutex);
  ForgetRebuild();
}

}  // namespace drovel
