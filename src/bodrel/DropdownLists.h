#pragma once
// The distinct values the open bodrel's records use in the fields that
// offer choices: rebuilt at every open, grown by every wine added, never
// shrunk while the bodrel stays open. Beside them, the records of each
// winery, where the add looks for stock already held.
#include <array>
#include <memory>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/DrovelTypes.h"

namespace drovel {

enum TDropdownList {
  DropdownBarcodes = 0,
  DropdownCountries = 2,
  DropdownWineries = 3,
  DropdownLabels = 4,
  DropdownVarieties = 5,
  DropdownRegions = 6,
  DropdownRackNames = 7,
  DropdownRackColumns = 8,
  DropdownRackRows = 9,
  DropdownUserFields = 10,  // user fields 1 to 10 are lists 10 to 19
  DropdownListCount = 20,
};

// Texts in order without regard to case, each once (the first spelling
// added stays). Held in the order added and sorted when asked for: an open
// adds thousands, and the lists are read far less often.
class TValueList {
 public:
  TValueList() = default;
  TValueList(const TValueList& other) : values_(other.values_) { Index(); }
  TValueList& operator=(const TValueList& other) {
    if (this != &other) {
      values_ = other.values_;
      Index();
    }
    return *this;
  }
  // False when the list already holds the text in any case.
  bool Add(std::string_view text);
  void Clear() {
    held_.clear();
    values_.clear();
    hasLast_ = false;
  }
  bool Empty() const { return values_.empty(); }
  size_t Size() const { return values_.size(); }
  TStrList Items() const;

 private:
  struct TFoldedHash {
    size_t operator()(std::string_view text) const;
  };
  struct TFoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  void Index();
  // A deque: its texts stay where they are as it grows, so the index may
  // view them.
  std::deque<std::string> values_;
  std::unordered_set<std::string_view, TFoldedHash, TFoldedEqual> held_;
  // The text last added or found, a view into values_.
  std::string_view last_;
  bool hasLast_ = false;
};

inline std::array<TValueList, DropdownListCount> DropdownLists;

// Adds the text (decoded from its stored form) unless the list already
// holds it in any case.
void MainListAddUnique(TValueList& list, const std::string& stored);
// The list of a field offering the bodrel's values (user fields 1 to 10,
// rack name, column and row); -1 for any other field.
int DropdownListOfField(int field);

// The numbers of the open bodrel's records whose winery is the stored
// text ignoring case, in order, the pending write counted as stored. Kept
// from one call to the next while the record lines stay as they were; a
// change of them (every change sets the bodrel changed) or an open has
// them read again, their winery items only.
std::vector<int> IOBodrelRecordsOfWinery(const std::string& storedWinery);

// The names of each record (stored form) as the open's consistency pass
// read them, so that the pages' choices need no second read of the lines.
struct TOpenedNames {
  std::string Winery, Label, Variety, Region, CountryCode;
};
// Index n is record n. Null once the lines are no longer those the pass
// left (any change, a pending write, the clipboard), or when a read of a
// record would itself repair it: the caller then reads the records.
std::shared_ptr<const std::vector<TOpenedNames>> IOBodrelOpenedNames();
// The pass's side: begun with the record count, each kept record noted at
// its final position, ended with the number kept (usable false when a
// record needs the read's repair).
void IOBodrelOpenedNamesBegin(size_t records);
void IOBodrelOpenedNamesNote(int position, const TBodrel& record);
void IOBodrelOpenedNamesEnd(int kept, bool usable);

}  // namespace drovel
