#include "racks/TRacks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RackLabels.h"
#include "bodrel/RecordHelpers.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/Parallel.h"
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
  thread_local std::vector<std::pair<std::string_view, int>> seen;
  seen.clear();
  for (const TPlace& place : places) {
    // Only a bottle with a place makes a rack: padded lists would otherwise
    // leave a rack without cells, which the next open drops.
    const int r = place.Row, c = place.Col;
    if (r < 1 || c < 1 || r > RackSizeLimit || c > RackSizeLimit) continue;
    if (place.Listed >= 0) {
      // The usual bottle: a cell inside a rack listed before; nothing grows.
      TBodrelRack& rack = *racks_[size_t(place.Listed)];
      if (size_t(r) <= rack.Rows.size() && c <= rack.ColCount && size_t(c) <= rack.Rows[size_t(r) - 1].size()) {
        char& cell = rack.Rows[size_t(r) - 1][size_t(c) - 1];
        if (cell != '_') {
          cell = letter;
          if (taken_) taken_->push_back(TCell{place.Listed, r, c, 0});
        }
        continue;
      }
    }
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
    if (rack.GetRowCol(r, c) != '_') {
      rack.SetRowCol(r, c, letter);
      if (taken_) taken_->push_back(TCell{index, r, c, 0});
    }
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
  // A numbered row of depth 2: "3 F" is the front of row 3, "3 B" its back.
  if (label.size() >= 3 && label.size() < 10 && letter(label.back()) && label[label.size() - 2] == ' ' &&
      std::all_of(label.begin(), label.end() - 2, digit)) {
    long long n = 0;
    for (char c : label.substr(0, label.size() - 2)) n = n * 10 + (c - '0');
    const long long index = (n - 1) * 2 + 1 + ((label.back() == 'B' || label.back() == 'b') ? 1 : 0);
    return index < 0 ? 0 : int(index);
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

bool TBodrelRackList::ReadPlainLinePlaces(const std::string& recordLine, TLinePlaces& out,
                                          const std::vector<std::pair<size_t, size_t>>* given) {
  const TRackColumns& at = RackColumns();
  thread_local std::vector<std::pair<size_t, size_t>> found;
  thread_local std::vector<std::string_view> names, columns, rows;
  if (!given || given->size() < at.Count) StrCsvItemSpans(recordLine, at.Count, found);
  const std::vector<std::pair<size_t, size_t>>& spans = given && given->size() >= at.Count ? *given : found;
  if (spans.size() < at.Count || recordLine.find(',') == std::string::npos) return false;
  std::string_view type, nameText, columnText, rowText;
  if (!PlainItem(recordLine, spans[at.Type], type) || !PlainItem(recordLine, spans[at.Names], nameText) ||
      !PlainItem(recordLine, spans[at.Cols], columnText) || !PlainItem(recordLine, spans[at.Rows], rowText)) {
    return false;
  }
  out.Letter = RackTypeLetter(IOBodrelWineTypeBits(std::string(type)));
  SplitPlainList(columnText, columns);
  if (columns.empty()) return true;
  SplitPlainList(rowText, rows);
  SplitPlainList(nameText, names);
  const size_t located = std::min(columns.size(), rows.size());
  for (size_t i = 0; i < located; ++i) {
    out.Places.push_back(TPlace{i < names.size() ? Trimmed(names[i]) : std::string_view(), LabelIndex(rows[i]),
                                LabelIndex(columns[i])});
  }
  return true;
}

void TBodrelRackList::ReadLinePlaces(const std::string& recordLine, TLinePlaces& out,
                                     const std::vector<std::pair<size_t, size_t>>* spans) {
  out.Letter = '?';
  out.Places.clear();
  out.Names.clear();
  if (ReadPlainLinePlaces(recordLine, out, spans)) return;
  out.Places.clear();
  const TRackColumns& at = RackColumns();
  static const uint64_t others =
      ~((uint64_t(1) << at.Type) | (uint64_t(1) << at.Names) | (uint64_t(1) << at.Cols) | (uint64_t(1) << at.Rows));
  TStrList items;
  StrCsvToListSkipping(recordLine, items, others, at.Count);
  if (items.size() < at.Count) items.resize(at.Count);
  out.Letter = RackTypeLetter(IOBodrelWineTypeBits(items[at.Type]));
  TStrList names, columns, rows;
  StrCsvToList(WithBlanks(items[at.Cols]), columns);
  if (columns.empty()) return;
  StrCsvToList(WithBlanks(items[at.Rows]), rows);
  StrCsvToList(WithBlanks(items[at.Names]), names);
  const size_t located = std::min(columns.size(), rows.size());
  // Every name is in place before a place views it.
  out.Names.resize(located);
  for (size_t i = 0; i < located && i < names.size(); ++i) out.Names[i] = StrTrim(names[i]);
  for (size_t i = 0; i < located; ++i) {
    out.Places.push_back(TPlace{out.Names[i], RackLabelToIndex(rows[i]), RackLabelToIndex(columns[i])});
  }
}

void TBodrelRackList::LookUpRacks(TLinePlaces& read) const {
  const TPlace* last = nullptr;
  for (TPlace& place : read.Places) {
    place.Listed = last && last->Name == place.Name ? last->Listed : GetRackIndex(std::string(place.Name));
    last = &place;
  }
}

void TBodrelRackList::AddCSV2Racks(const std::string& recordLine,
                                   const std::vector<std::pair<size_t, size_t>>* spans) {
  thread_local TLinePlaces read;
  ReadLinePlaces(recordLine, read, spans);
  AddLinePlaces(read);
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

// The record lines a rebuild read: the copy of them it shared (taken once
// for all that keep one), and the lines followed since.
class TReadLines {
 public:
  TReadLines() = default;
  explicit TReadLines(std::shared_ptr<const TStrList> shared)
      : shared_(std::move(shared)), count_(shared_ ? shared_->size() : 0) {}
  size_t size() const { return count_; }
  const std::string& operator[](size_t n) const {
    if (!since_.empty()) {
      const auto followed = since_.find(n);
      if (followed != since_.end()) return followed->second;
    }
    static const std::string none;
    return shared_ && n < shared_->size() ? (*shared_)[n] : none;
  }
  void Follow(size_t n, const std::string& line) {
    since_[n] = line;
    count_ = std::max(count_, n + 1);
  }

 private:
  std::shared_ptr<const TStrList> shared_;
  std::unordered_map<size_t, std::string> since_;
  size_t count_ = 0;
};

// What the open bodrel's last rebuild read, when it gave its rack lines back
// unchanged: then every bottle stands inside its rack's rows and no rack
// grew. The same rack lines over records whose rack items are the same give
// them again, so that rebuild is skipped; a record whose items changed is
// followed alone, cell by cell. A record line counts by its rack items only
// when the rebuild reads it in place (ReadPlainLinePlaces).
struct TLastRebuild {
  bool Valid = false;
  std::string File;
  TStrList Racks;
  TReadLines Records;
  uint64_t Occupancy = 0;  // BodrelRacks.Changes() as the rebuild left it
  // The lines as last compared: while storage reports no change of them
  // (BodrelLinesStamp) they need no comparing again.
  uint64_t Stamp = 0;
  const std::string* Lines = nullptr;
  // Per rack and cell (rows of Widths cells): how many bottles stand on it
  // and the last record among theirs, whose letter it shows (-1: none, or
  // not known). Without them (racks too large) no record is followed.
  struct TTaken {
    uint32_t Count = 0;
    int Last = -1;
  };
  bool Counted = false;
  std::vector<std::vector<TTaken>> Taken;
  std::vector<int> Widths;
};
TLastRebuild LastRebuild;

// Racks with more cells than this are rebuilt, not followed.
constexpr size_t FollowedCellLimit = 4 * 1000 * 1000;

void ForgetRebuild() {
  LastRebuild = TLastRebuild();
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

void CountTaken(const std::vector<TBodrelRackList::TCell>& taken) {
  TLastRebuild& last = LastRebuild;
  last.Counted = false;
  last.Taken.assign(size_t(BodrelRacks.Count()), {});
  last.Widths.assign(size_t(BodrelRacks.Count()), 0);
  size_t total = 0;
  for (int i = 0; i < BodrelRacks.Count(); ++i) {
    const TBodrelRack& rack = *BodrelRacks.GetRack(i);
    size_t width = 0;
    for (const std::string& row : rack.Rows) width = std::max(width, row.size());
    total += width * rack.Rows.size();
    if (total > FollowedCellLimit) return;
    last.Widths[size_t(i)] = int(width);
    last.Taken[size_t(i)].resize(width * rack.Rows.size());
  }
  for (const TBodrelRackList::TCell& cell : taken) {
    std::vector<TLastRebuild::TTaken>& cells = last.Taken[size_t(cell.Rack)];
    const size_t at = size_t(cell.Row - 1) * size_t(last.Widths[size_t(cell.Rack)]) + size_t(cell.Col - 1);
    if (at >= cells.size()) return;
    ++cells[at].Count;
    cells[at].Last = std::max(cells[at].Last, cell.Record);
  }
  last.Counted = true;
}

// A cell of the racks that a record's bottle stands on.
struct TSpot {
  int Rack;
  int Row;
  int Col;
  size_t At;  // in LastRebuild.Taken[Rack]
};

// 1: the place is a cell of a listed rack inside its rows; 0: the rebuild
// leaves it alone (no place, or an unavailable cell); -1: the rebuild
// would grow or make a rack for it.
int SpotOf(const TBodrelRackList::TPlace& place, TSpot& spot) {
  const int r = place.Row, c = place.Col;
  if (r < 1 || c < 1 || r > RackSizeLimit || c > RackSizeLimit) return 0;
  const int index = BodrelRacks.GetRackIndex(std::string(place.Name));
  if (index < 0) return -1;
  const TBodrelRack& rack = *BodrelRacks.GetRack(index);
  if (r > rack.GetRowCount() || c > rack.GetColCount() || size_t(c) > rack.Rows[size_t(r) - 1].size()) return -1;
  if (rack.Rows[size_t(r) - 1][size_t(c) - 1] == '_') return 0;
  spot = TSpot{index, r, c, size_t(r - 1) * size_t(LastRebuild.Widths[size_t(index)]) + size_t(c - 1)};
  return 1;
}

// Takes the bottles of record n's line before out of the racks and those of
// its line after in. A cell shows the letter of the last record on it, so
// a cell that record n leaves to records before it is not known here:
// false, as for a place a rebuild would grow a rack for.
bool FollowRecord(int n, const std::string& before, const std::string& after, std::vector<char>& touched) {
  thread_local TBodrelRackList::TLinePlaces gone, come;
  thread_local std::vector<TSpot> spots;
  TBodrelRackList::ReadLinePlaces(before, gone);
  TBodrelRackList::ReadLinePlaces(after, come);
  spots.clear();
  TSpot spot{};
  auto cell = [](const TSpot& s) -> TLastRebuild::TTaken& { return LastRebuild.Taken[size_t(s.Rack)][s.At]; };
  for (const TBodrelRackList::TPlace& place : gone.Places) {
    const int found = SpotOf(place, spot);
    if (found < 0) return false;
    if (found == 0) continue;
    TLastRebuild::TTaken& taken = cell(spot);
    if (taken.Count == 0) return false;
    --taken.Count;
    if (taken.Count == 0 || taken.Last == n) taken.Last = -1;
    spots.push_back(spot);
  }
  for (const TBodrelRackList::TPlace& place : come.Places) {
    const int found = SpotOf(place, spot);
    if (found < 0) return false;
    if (found == 0) continue;
    TLastRebuild::TTaken& taken = cell(spot);
    // A last record not known was n itself, after every other one.
    if (taken.Count == 0 || taken.Last <= n) taken.Last = n;
    ++taken.Count;
    spots.push_back(spot);
  }
  for (const TSpot& s : spots) {
    const TLastRebuild::TTaken& taken = cell(s);
    if (taken.Count > 0 && taken.Last < 0) return false;
  }
  for (const TSpot& s : spots) {
    const TLastRebuild::TTaken& taken = cell(s);
    if (taken.Count > 0 && taken.Last != n) continue;
    BodrelRacks.GetRack(s.Rack)->Rows[size_t(s.Row) - 1][size_t(s.Col) - 1] = taken.Count == 0 ? 'o' : come.Letter;
    touched[size_t(s.Rack)] = 1;
  }
  return true;
}

// The rack lines made to show the records as they are now, by following
// each record changed since the last rebuild; false when a full rebuild
// must, the racks then as they are left part way.
bool FollowChanges() {
  TLastRebuild& last = LastRebuild;
  if (!last.Valid || PendingRecord.Number != 0 || last.File != OpenBodrelFile ||
      BodrelRacks.Changes() != last.Occupancy || RackLines != last.Racks ||
      BodrelLines.size() < last.Records.size()) {
    return false;
  }
  const uint64_t stamp = BodrelLinesStamp;
  if (stamp == last.Stamp && BodrelLines.data() == last.Lines && BodrelLines.size() == last.Records.size()) {
    return true;
  }
  static const std::string none;
  std::vector<size_t> changed;
  std::vector<char> touched(size_t(BodrelRacks.Count()), 0);
  for (size_t n = 1; n < BodrelLines.size(); ++n) {
    const bool known = n < last.Records.size();
    const std::string& before = known ? last.Records[n] : none;
    if (known && BodrelLines[n] == before) continue;
    if (!(known && SameRackItems(BodrelLines[n], before)) &&
        (!last.Counted || !FollowRecord(int(n), before, BodrelLines[n], touched))) {
      return false;
    }
    changed.push_back(n);
  }
  // Every line past those read is among the changed ones.
  for (size_t n : changed) last.Records.Follow(n, BodrelLines[n]);
  bool moved = false;
  for (size_t i = 0; i < touched.size(); ++i) {
    if (!touched[i]) continue;
    std::string line = BodrelRacks.GetRack(int(i))->Rack2CSV();
    if (line == RackLines[i]) continue;
    RackLines[i] = std::move(line);
    moved = true;
  }
  if (moved) {
    RackInvalidateCache();
    last.Racks = RackLines;
  }
  last.Occupancy = BodrelRacks.Changes();
  last.Stamp = stamp;
  last.Lines = BodrelLines.data();
  return true;
}

void AddRackLine(const std::string& line) {
  TBodrelRack rack;
  rack.CSV2Rack(line);
  // The letters of a stored layout are those of its last save; the
  // records say where the bottles are now.
  rack.ClearAllBottles();
  BodrelRacks.Add(std::string(), rack);
}

TStrList RebuiltRackLines(std::vector<TBodrelRackList::TCell>* taken) {
  BodrelRacks.Clear();
  for (const std::string& line : RackLines) AddRackLine(line);
  BodrelRacks.LogTakenCells(taken);
  const int count = BodrelLines.empty() ? 0 : int(BodrelLines.size()) - 1;
  for (int n = 1; n <= count; ++n) {
    // A record still waiting to reach its line counts as written.
    if (n == PendingRecord.Number) {
      BodrelRacks.AddRecord2Racks(PendingRecord.Record);
    } else {
      BodrelRacks.AddCSV2Racks(BodrelLines[size_t(n)]);
    }
    if (taken) {
      for (size_t i = taken->size(); i > 0 && (*taken)[i - 1].Record == 0; --i) (*taken)[i - 1].Record = n;
    }
  }
  BodrelRacks.LogTakenCells(nullptr);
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
  AddRackLine(line);
}

void RackAddRecordLineToRackList(const std::string& line, const std::vector<std::pair<size_t, size_t>>& spans) {
  TBodrelLock lock(BodrelMutex);
  LastRebuild.Valid = false;
  BodrelRacks.AddCSV2Racks(line, &spans);
}

void RackAddRecordLinesToRackList(const std::vector<TRecordLineItems>& lines) {
  TBodrelLock lock(BodrelMutex);
  LastRebuild.Valid = false;
  // Reading a line touches nothing else; entering its bottles must keep
  // the lines' order (a rack is made where its first bottle stands).
  std::vector<TBodrelRackList::TLinePlaces> read(lines.size());
  ParallelSlices(lines.size(), 128, [&](size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      if (!lines[k].Line) continue;
      TBodrelRackList::ReadLinePlaces(*lines[k].Line, read[k], lines[k].Spans);
      BodrelRacks.LookUpRacks(read[k]);
    }
  });
  for (const TBodrelRackList::TLinePlaces& places : read) BodrelRacks.AddLinePlaces(places);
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

  if (FollowChanges()) {
#ifndef NDEBUG
    // Test builds check that a full rebuild would have given the same.
    const TStrList kept = RackLines;
    if (RebuiltRackLines(nullptr) != kept) {
      LogTrace("RackGenerateRacklist: the racks followed the records to other lines than a rebuild gives");
      std::abort();
    }
    LastRebuild.Occupancy = BodrelRacks.Changes();
#endif
    return RackLines;
  }
  ++RackFullRebuilds;
  std::vector<TBodrelRackList::TCell> taken;
  TStrList lines = RebuiltRackLines(&taken);
  const bool repeats = PendingRecord.Number == 0 && lines == RackLines;
  if (!repeats) {
    RackLines = std::move(lines);
    RackInvalidateCache();
  }
  ForgetRebuild();
  if (repeats) {
    LastRebuild.Valid = true;
    LastRebuild.File = OpenBodrelFile;
    LastRebuild.Racks = RackLines;
    LastRebuild.Records = TReadLines(IOBodrelLinesCopy());
    LastRebuild.Stamp = BodrelLinesStamp;
    LastRebuild.Lines = BodrelLines.data();
    CountTaken(taken);
    LastRebuild.Occupancy = BodrelRacks.Changes();
  }
  return RackLines;
}

void RackOpenOccupancyRebuilt() {
  TBodrelLock lock(BodrelMutex);
  if (!BodrelIsOpen || PendingRecord.Number != 0 || BodrelRacksDefinitionLines() != RackLines) return;
  LastRebuild = TLastRebuild{true,
                             OpenBodrelFile,
                             RackLines,
                             TReadLines(IOBodrelLinesCopy()),
                             BodrelRacks.Changes(),
                             BodrelLinesStamp,
                             BodrelLines.data()};
}

void RackForgetRebuild() {
  TBodrelLock lock(BodrelMutex);
  ForgetRebuild();
}

}  // namespace drovel
