#pragma once
// Rack occupancy: the open bodrel's racks as grids of cell characters in
// which every located bottle stands as the letter of its wine's type. It is
// built while a bodrel opens and rebuilt from the records before every save,
// which then writes the rebuilt racks as the bodrel's rack definition lines.
// The lists and the Racks lines are guarded by BodrelMutex: the web thread
// saves too.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/DrovelTypes.h"
#include "common/RacksSlots.h"

namespace drovel {

// The most rows and the most columns of a rack; a place beyond them is
// never entered.
constexpr int RackSizeLimit = 1000;
// The most cells that bottles may add to the racks of a list: a few damaged
// places must not make racks of millions of cells.
constexpr long long RackBottleGrowthLimit = 4000000;

// The cell letter of a bottle of a wine of these type bits: "r", "w", "s",
// "f", "b", and "?" for no type or several.
char RackTypeLetter(int typeBits);

class TBodrelRack {
 public:
  TBodrelRack() { Clear(); }

  // No rows, no columns, no name, numbered columns and rows, depth 1.
  void Clear();
  // Every cell but the unavailable ones ("_") empty ("o") again.
  void ClearAllBottles();
  // Rows of empty cells appended, or rows cut from the end; counts are kept
  // within 0..RackSizeLimit.
  void SetRowCount(int n);
  int GetRowCount() const { return int(Rows.size()); }
  // Every row extended with empty cells or cut to n.
  void SetColCount(int n);
  int GetColCount() const { return ColCount; }
  void EnsureRowCount(int n);
  // Rows shorter than n get empty cells; longer rows stay as they are.
  void EnsureColCount(int n);
  // The cell at row r, column c (1-based), the rack grown to hold it; a
  // place outside 1..RackSizeLimit leaves the rack alone.
  void SetRowCol(int r, int c, char ch);
  // The cell's character after the same growth; "o" past the end of a row,
  // a zero byte for a place outside the rack's limits.
  char GetRowCol(int r, int c);
  // Reads a definition line (stored form) as the tags and racks dialog reads
  // it: an empty layout is the default 12 x 12 one, missing label styles
  // and depth come from the settings, depth "Y" is 2. "&#000;" is an empty
  // cell; rows shorter than the first are filled with empty cells.
  void CSV2Rack(const std::string& line);
  // Clear, then the layout alone.
  void CSV2RackRowCol(const std::string& layout);
  // The definition line in the stored form the Racks list holds: name,
  // layout, "Y"/"N" for columns and rows, the depth as a number. It reads
  // back as the same rack.
  std::string Rack2CSV() const;

  int ColCount = 0;
  std::string sColAlpha;
  std::string sRowAlpha;
  int iRowDepth = 1;
  std::string sRackName;
  TStrList Rows;

 private:
  void ReadLayout(const std::string& layout);
};

// The racks by name, compared ignoring case; the list owns its racks.
class TBodrelRackList {
 public:
  void Clear();
  // Stores its own copy of the rack under the name (empty: the rack's own);
  // a name already listed is left as it is.
  void Add(const std::string& name, const TBodrelRack& rack);
  // An index outside the list changes nothing.
  void Delete(int index);
  int Count() const { return int(racks_.size()); }
  // -1 when absent.
  int GetRackIndex(const std::string& name) const;
  // The list's own rack; none outside 0..Count()-1.
  TBodrelRack* GetRack(int index);
  // Moves on with every change of the list, and every rack handed out.
  uint64_t Changes() const { return changes_; }
  // Enters the located bottles of a record line (stored form); a rack named
  // by a located bottle but not listed is made just large enough. A bottle
  // that would take the racks past RackBottleGrowthLimit is not entered.
  // spans, when given, are where the line's items stand (StrCsvItemSpans).
  void AddCSV2Racks(const std::string& recordLine, const std::vector<std::pair<size_t, size_t>>* spans = nullptr);
  void AddRecord2Racks(const TBodrel& record);

  // One located bottle: its rack's name, trimmed, and its place. Listed,
  // when not Unlooked, is the index of the rack of that name as the list
  // stood before any bottle was entered (-1: none).
  static constexpr int Unlooked = -2;
  struct TPlace {
    std::string_view Name;
    int Row;
    int Col;
    int Listed = Unlooked;
  };
  // The bottles of one record line as AddCSV2Racks enters them: the cell
  // letter of its wine and every bottle with a column and a row. The names
  // view the line or Names, so the line must outlive them.
  struct TLinePlaces {
    char Letter = '?';
    std::vector<TPlace> Places;
    TStrList Names;
  };
  static void ReadLinePlaces(const std::string& recordLine, TLinePlaces& out,
                             const std::vector<std::pair<size_t, size_t>>* spans = nullptr);
  // Looks up the rack of every place read; many threads may at once, while
  // the list does not change.
  void LookUpRacks(TLinePlaces& read) const;
  // The bottles ReadLinePlaces read entered, as AddCSV2Racks enters them.
  void AddLinePlaces(const TLinePlaces& read) {
    if (!read.Places.empty()) AddPlaces(read.Letter, read.Places);
  }
  // A cell a bottle took: rack index, row and column; Record is the
  // caller's to fill.
  struct TCell {
    int Rack;
    int Row;
    int Col;
    int Record;
  };
  // While set, every cell a bottle takes is appended to the log.
  void LogTakenCells(std::vector<TCell>* log) { taken_ = log; }

 private:
  void AddBottles(int typeBits, const TStrList& names, const TStrList& columns, const TStrList& rows);
  void AddPlaces(char letter, const std::vector<TPlace>& places);
  // The usual record line, read in place; false for a line that the general
  // reading must take (quotes or codes inside its lists).
  static bool ReadPlainLinePlaces(const std::string& recordLine, TLinePlaces& out,
                                  const std::vector<std::pair<size_t, size_t>>* spans);
  std::vector<std::unique_ptr<TBodrelRack>> racks_;
  TStrList rackNames_;
  long long grownCells_ = 0;
  uint64_t changes_ = 0;
  std::vector<TCell>* taken_ = nullptr;
  std::unordered_map<std::string, int> byName_;  // lower-cased name -> index
};

// The open bodrel's racks.
inline TBodrelRackList BodrelRacks;

// What the open asks of the occupancy: emptied, one rack added from its
// definition line (its bottles taken out again, the records bring them),
// one record's bottles entered, and the definition line of every rack.
void BodrelRacksClear();
void BodrelRacksAddLine(const std::string& line);
void RackAddRecordLineToRackList(const std::string& line, const std::vector<std::pair<size_t, size_t>>& spans);
void RackAddRecordLinesToRackList(const std::vector<TRecordLineItems>& lines);
TStrList BodrelRacksDefinitionLines();

// For the open bodrel (file empty, or naming it): the racks rebuilt from
// the rack lines and every record, the rack lines rewritten from them, and
// those lines given back. For another bodrel file: that file's rack lines;
// the open bodrel's stay as they are. Nothing for a name without the ".bxt"
// extension or a file that does not exist (the open bodrel's lines as they
// stand). A rebuild that gave the rack lines back unchanged is not run
// again: while the rack lines stay the same, the records whose rack items
// changed since are followed one by one, as long as each only empties or
// takes cells of racks already as large as its places need and no cell is
// taken twice; anything else rebuilds in full.
TStrList RackGenerateRacklist(const std::string& file);
// Full rebuilds of the open bodrel's racks so far.
inline std::atomic<uint64_t> RackFullRebuilds{0};
// The next RackGenerateRacklist rebuilds whatever changed.
void RackForgetRebuild();
// The open's occupancy taken for a rebuild that gave the rack lines back
// (RacksSlots.RackOpenOccupancyRebuilt).
void RackOpenOccupancyRebuilt();

}  // namespace drovel
