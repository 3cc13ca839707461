#pragma once
// A list of wine records held in memory as TListRecord objects, for work
// that needs whole records: filling the Bodrel grid, importing, and the
// record sets of reports and rules. Entry 0 is reserved; records sit at
// positions 1..Count()-1. The list is not tied to the open bodrel: it is
// loaded from record lines and written back by whoever uses it.
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bodrel/SortKeys.h"
#include "bodrel/TListRecordClass.h"
#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"

namespace drovel {

// How the last import into a list ended: whether it read the file to its
// end, how many data lines it read, and the headings that matched no field
// (a quiet import ignores them without a question; its caller names them).
struct TImportSummary {
  bool Completed = false;
  int DataLines = 0;
  TStrList IgnoredColumns;
  bool LogRestored = false;  // the transaction log was made anew from the file
  // Positions of the records that lines were merged into: of the records
  // held before the import, the only ones it changed.
  std::set<int> MergedInto;
};

class TListBodrel {
 public:
  TListBodrel();
  TListBodrel(const TListBodrel&) = delete;
  TListBodrel& operator=(const TListBodrel&) = delete;

  void Clear();
  // Entries including entry 0; 0 when no record is held.
  int Count() const;
  // Appends a copy; a number above 0 becomes the copy's Record ID.
  void Add(const TListRecord& record, int number);
  // As Add, keeping the record itself instead of a copy made through its
  // line (an import adds thousands).
  void AddTaken(TListRecord&& record, int number);
  // A copy of the record at the position (blank past the end).
  TListRecord GetRecord(int position);
  // The stored record itself (the shared blank record past the end).
  TListRecord& SelectRecord(int position);
  // Past the end nothing is stored; the list counts as changed anyway.
  void SetRecord(int position, const TListRecord& record);
  // First position with the same Winery, Label, Variety, Vintage, User
  // Field 1 and 2 (case counts); -1 when none.
  int IndexOf(TListRecord& record);
  // Rebuilds the list from record lines (line 0 the heading); with
  // takePending, the pending record write stands for its line.
  void StringlistToListBodrel(const TStrList& lines, bool takePending);
  // Appends the records of lines from..to-1 (never line 0), as
  // StringlistToListBodrel takes them, so that a long list can be taken in
  // slices.
  void AppendLines(const TStrList& lines, size_t from, size_t to, bool takePending);
  void ToCsvList(TStrList& lines);
  std::string ToCsv();
  std::string sHeadingCsv();
  void ExpandBottleListTo(TListBodrel& target);
  void CopyTo(TListBodrel& target);
  // The records the filter's conditions accept, numbered by their position
  // here. between is asked after each record; false from it stops the
  // selection there (false is returned).
  bool SelectTo(TListBodrel& target, const TWineFilter& filter, const std::function<bool()>& between = {});
  // Sorts by a sort description (item 0 ignored, then name and direction
  // pairs); the records are renumbered 0, 1, 2... in their new order.
  void SortBy(const std::string& description);
  void SortCreateSortedList(TStrList& positions, const std::string& description);
  // Appends the records of another bodrel file (quiet: no questions, no
  // messages, only the records).
  void LoadFromFile(const std::string& file, bool quiet);
  // Appends the wines of a file of the kind "RestoreCSV", "RestoreBXT",
  // "Tab" or (any other) CSV, and takes the parts of a backup its letters
  // choose (records, log, winery details, racks, rules, report templates,
  // backups, user captions, merging, configuration, guide names). header is
  // the file's header passwords; lineCount the progress run's length.
  void ImportFromFile(const std::string& file, const std::string& kind, const std::string& letters,
                      const std::string& header, int lineCount, bool quiet);
  TImportSummary LastImport;
  // Writes the pending transaction entry and closes the transaction log.
  void Commit();

  bool Changed = false;
  // Grid column -> record field index shown there, -1 for none (filled by
  // the grid display).
  std::array<int16_t, 21> ColumnMap{};

  // The sort key of a record field.
  static TSortKeyPart SortKey(TListRecord& record, int index);
  // The record field index a sort field name stands for ("Tag" the tag
  // list; an unknown name the Record ID).
  static int SortFieldIndex(const std::string& name);

 private:
  void EnsureSlotZero();
  std::vector<std::unique_ptr<TListRecord>> records_;
};

// The record that stands for a position past the end; never changed.
TListRecord& ListBlankRecord();

}  // namespace drovel
