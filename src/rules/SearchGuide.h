#pragma once
// What the record search reads of the loaded wine guide: its records,
// their vintages, its winery, label and variety lists and where a winery
// or a letter begins. A reader over the guide's own routines is installed
// in SearchGuideReader by the rules' start-up (the guide sits below the
// rules and cannot name this class); while there is none, searches of the
// guide find nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

class TSearchGuideReader {
 public:
  virtual ~TSearchGuideReader() = default;

  // Guide records are numbered 1..RecordCount().
  virtual int RecordCount() = 0;
  // Record n as a wine record at its latest vintage: names from the
  // guide's lists, the wine part, the country code; blank out of range.
  virtual void RecordToBodrel(int n, TBodrel& record) = 0;
  // The five vintage bytes of the wine's vintage `step` years after its
  // first (its wine part's vintage-map index and count say which).
  virtual void ReadVintageRun(TWinedata& wine, int step) = 0;
  // The record of a wine-guide id; -1 when none.
  virtual int IndexOfWineID(uint32_t id) = 0;

  // The winery names by winery number.
  virtual const TStrList& WineryNames() = 0;
  virtual bool WineryExists(const std::string& winery) = 0;
  // Where the records of a winery number, or of a label number, begin:
  // the first record whose number is at least the given one; 0 when none.
  virtual int FirstRecordOfWinery(int wineryNumber) = 0;
  virtual int FirstRecordFromLabel(int labelNumber) = 0;
  virtual const TStrList& LabelNames() = 0;
  virtual const TStrList& VarietyNames() = 0;
  // The record just before the first of the winery's initial letter
  // (letters before "A" as "A"); 0 for no name.
  virtual int FirstIndexOfLetter(const std::string& winery) = 0;

  // The numbers of record n's winery, label and variety in WineryNames(),
  // LabelNames() and VarietyNames() (a number beyond its list is no name),
  // read without making the record, so that a search can test the names
  // first; false when the reader cannot tell them.
  struct TNameNumbers {
    uint32_t Winery = 0, Label = 0, Variety = 0;
  };
  virtual bool NameNumbers(int n, TNameNumbers& numbers) { return false; }
};

inline std::shared_ptr<TSearchGuideReader> SearchGuideReader;

// The reader over the loaded wine guide, whichever country that is;
// RulesInstallSlots installs it.
std::shared_ptr<TSearchGuideReader> LoadedGuideReader();

}  // namespace drovel
