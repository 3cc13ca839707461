#include "bodrel/ListBodrel.h"

#include <algorithm>

#include "bodrel/BodrelIO.h"
#include "bodrel/RackLabels.h"
#include "bodrel/TransactionLog.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/GuideSlots.h"
#include "common/Logger.h"
#include "common/RulesSlots.h"
#include "common/Usefull.h"

namespace drovel {

// One object serves all callers: a later call clears it, so a reference from an earlier call
// cannot be used to keep anything.
TListRecord& ListBlankRecord() {
  static TListRecord blank;
  blank.Clear();  // whatever a caller did to it, it reads empty again
  return blank;
}

TListBodrel::TListBodrel() {
  ColumnMap.fill(-1);
  EnsureSlotZero();
}

void TListBodrel::EnsureSlotZero() {
  if (records_.empty()) records_.push_back(nullptr);
}

// Entry 0 goes as well, so records_ is truly empty until EnsureSlotZero() runs, and Changed falls
// back to false.
void TListBodrel::Clear() {
  records_.clear();
  Changed = false;
}

// Three records give 4, which is also the position the next record will take. An empty list gives
// 0, not 1, so a caller wanting the next position must raise it to 1.
int TListBodrel::Count() const { return records_.size() <= 1 ? 0 : int(records_.size()); }

void TListBodrel::Add(const TListRecord& record, int number) {
  EnsureSlotZero();
  auto copy = std::make_unique<TListRecord>();
  copy->CopyFrom(record);
  if (number > 0) copy->SetRecordIDInt(number);
  records_.push_back(std::move(copy));
  Changed = true;
}

// The caller's record is moved from, so one who still needs its texts must hand over a copy.
void TListBodrel::AddTaken(TListRecord&& record, int number) {
  EnsureSlotZero();
  record.JoinBottleLists();
  if (number > 0) record.SetRecordIDInt(number);
  records_.push_back(std::make_unique<TListRecord>(std::move(record)));
  Changed = true;
}

TListRecord TListBodrel::GetRecord(int position) {
  TListRecord copy;
  if (position > 0 && size_t(position) < records_.size()) copy.CopyFrom(*records_[size_t(position)]);
  return copy;
}

TListRecord& TListBodrel::SelectRecord(int position) {
  EnsureSlotZero();
  // The reference is to an object on the heap and outlives growth and sorting of the list, but not
  // Clear() or a reload.
  if (position > 0 && size_t(position) < records_.size()) return *records_[size_t(position)];
  return ListBlankRecord();
}

void TListBodrel::SetRecord(int position, const TListRecord& record) {
  if (position > 0 && size_t(position) < records_.size()) records_[size_t(position)]->CopyFrom(record);
  Changed = true;
}

int TListBodrel::IndexOf(TListRecord& record) {
  for (size_t i = 1; i < records_.size(); ++i) {
    TListRecord& r = *records_[i];
    if (r.GetWinery() == record.GetWinery() && r.GetLabel() == record.GetLabel() &&
        r.GetVariety() == record.GetVariety() && r.GetVintage() == record.GetVintage() &&
        r.GetUserField1() == record.GetUserField1() && r.GetUserField2() == record.GetUserField2()) {
      return int(i);
    }
  }
  return -1;
}

void TListBodrel::StringlistToListBodrel(const TStrList& lines, bool takePending) {
  records_.clear();
  EnsureSlotZero();
  records_.reserve(lines.size());
  AppendLines(lines, 1, lines.size(), takePending);
}

// The line number, not the list position, is compared with the pending write. A from of 0 is
// raised to 1, and a to past the end is cut to the number of lines.
void TListBodrel::AppendLines(const TStrList& lines, size_t from, size_t to, bool takePending) {
  EnsureSlotZero();
  for (size_t i = std::max<size_t>(from, 1); i < std::min(to, lines.size()); ++i) {
    auto record = std::make_unique<TListRecord>();
    if (takePending && PendingRecord.Number == int(i)) {
      TBodrel pending = PendingRecord.Record;
      record->FromOldRecord(pending);
    } else {
      record->CsvToList(lines[i]);
    }
    records_.push_back(std::move(record));
  }
}

// The record line's own heading: the fields in line order under their
// captions, as a bodrel's header line names them.
std::string TListBodrel::sHeadingCsv() { return IOBodrelFieldHeaderLine(); }

void TListBodrel::ToCsvList(TStrList& lines) {
  lines.clear();
  lines.push_back(sHeadingCsv());
  for (size_t i = 1; i < records_.size(); ++i) lines.push_back(records_[i]->ToCsv());
}

std::string TListBodrel::ToCsv() {
  TStrList lines;
  ToCsvList(lines);
  return StrListToCsv(lines);
}

// A quantity of 3 makes three entries, each with its own bottle's tag and rack place; a quantity
// of 0 makes none. Number 0 keeps the copied Record ID, so entries of one wine share it. The
// target is cleared first and must be another list.
void TListBodrel::ExpandBottleListTo(TListBodrel& target) {
  target.Clear();
  target.EnsureSlotZero();
  for (size_t i = 1; i < records_.size(); ++i) {
    TListRecord& r = *records_[i];
    const int qty = r.GetQtyInt();
    for (int b = 0; b < qty; ++b) {
      TListRecord copy;
      copy.CopyFrom(r);
      copy.SetTags(r.GetBottleTag(b));
      copy.SetRackNames(r.GetBottleRackName(b));
      copy.SetRackCols(r.GetBottleRackCol(b));
      copy.SetRackRows(r.GetBottleRackRow(b));
      target.Add(copy, 0);
    }
  }
}

void TListBodrel::CopyTo(TListBodrel& target) {
  target.Clear();
  target.EnsureSlotZero();
  for (size_t i = 1; i < records_.size(); ++i) target.Add(*records_[i], int(i));
}

bool TListBodrel::SelectTo(TListBodrel& target, const TWineFilter& filter, const std::function<bool()>& between) {
  target.Clear();
  target.EnsureSlotZero();
  for (size_t i = 1; i < records_.size(); ++i) {
    TBodrel old = BlankBodrel;
    records_[i]->ToOldRecord(old);
    if (CallUpOr(RulesSlots.ListFilterAccepts, true, filter, static_cast<const TBodrel&>(old))) {
      target.Add(*records_[i], int(i));
    }
    if (between && !between()) return false;
  }
  return true;
}

int TListBodrel::SortFieldIndex(const std::string& name) {
  if (name == "Tag") return rfi::Tags;
  int id = FieldIDByName(name);
  if (id < 0) id = FieldIDByName("2005" + name);
  const int index = id >= 0 ? TListRecord::xIDToRecordFieldIndex(id) : -1;
  return index < 0 || index == rfi::Empty ? rfi::RecordID : index;
}

TSortKeyPart TListBodrel::SortKey(TListRecord& record, int index) {
  using namespace rfi;
  std::string text = StrUpperCase(record.GetStr(index));
  switch (index) {
    case RecordID:
    case RefYr:
    case Vintage:
    case Merit:
    case Qty:
    case QtyPerCase:
      // A blank counts as 0 so that it sorts among the numbers.
      return SortKeyNumberText(StrTrim(text).empty() ? std::string("0") : text);
    case 17:  // User Field 2: a bottle size sorts by its number
      // 750 passes both tests; 1.5 fails on its point and 0 on the lower bound, and both go to the
      // mixed key below.
      if (StrToFloatLenient(text) >= 1 && StrTrim(text).find_first_not_of("0123456789") == std::string::npos) {
        return SortKeyNumberText(text);
      }
      return SortKeyTextOrNumber(text);
    case Best:
    case Purchased:
    case Modified:
    case TasteNext:
    case HoldUntil:
    case DrinkBy:
    case Contributed:
    case DateValued:
    case DateAdded:
    case DateDroveled:
      return SortKeyText(IOBodrelDateSortKey(text));
    case RackCols:
    case RackRows: {
      TStrList items;
      StrCsvToList(text, items);
      // Only the first bottle's label orders the record, by its index rather than its spelling.
      return SortKeyNumber(RackLabelToIndex(items.empty() ? std::string() : items.front()));
    }
    case Tags:
    case RackNames: {
      TStrList items;
      StrCsvToList(text, items);
      return SortKeyTextOrNumber(items.empty() ? std::string() : items.front());
    }
    case Region: {
      TBodrel old = BlankBodrel;
      record.ToOldRecord(old);
      return SortKeyTextOrNumber(StrUpperCase(CallUpOr(GuideSlots.RefRegionForDisplay, record.GetRegion(),
                                                       static_cast<const TBodrel&>(old))));
    }
    case Maturity:
      return SortKeyNumber(record.rMaturity());
    default:
      return SortKeyTextOrNumber(text);
  }
}

void TListBodrel::SortCreateSortedList(TStrList& positions, const std::string& description) {
  TStrList items;
  StrCsvToList(description, items);
  std::vector<int> fields;
  std::vector<bool> descending;
  // Winery,A,Vintage,D after item 0 gives winery rising, then vintage falling. A last name without
  // a direction is dropped, and a direction holding D or d anywhere means descending.
  for (size_t i = 1; i + 1 < items.size(); i += 2) {
    fields.push_back(SortFieldIndex(items[i]));
    descending.push_back(items[i + 1].find_first_of("Dd") != std::string::npos);
  }
  std::vector<TSortEntry> entries;
  entries.reserve(records_.size());
  for (size_t p = 1; p < records_.size(); ++p) {
    TSortEntry e;
    e.Record = int(p);
    for (int f : fields) e.Parts.push_back(SortKey(*records_[p], f));
    entries.push_back(std::move(e));
  }
  SortEntries(entries, descending);
  LogTrace("TListBodrel Sorted list done");
  positions.clear();
  for (const TSortEntry& e : entries) positions.push_back(std::to_string(e.Record));
  LogTrace("Sort order done");
}

void TListBodrel::SortBy(const std::string& description) {
  TStrList positions;
  SortCreateSortedList(positions, description);
  std::vector<std::unique_ptr<TListRecord>> sorted;
  sorted.push_back(nullptr);
  // Each position occurs once, as the sort only reorders the entries, so no pointer is moved out
  // twice.
  for (const std::string& p : positions) sorted.push_back(std::move(records_[size_t(StrToIntClamped(p))]));
  for (size_t i = 1; i < sorted.size(); ++i) sorted[i]->SetRecordIDInt(int(i - 1));
  records_ = std::move(sorted);
  Changed = true;
}

void TListBodrel::Commit() {
  LogWritePending();
  LogCloseLogfile();
}

}  // namespace drovel
