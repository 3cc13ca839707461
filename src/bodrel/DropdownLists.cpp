#include "bodrel/DropdownLists.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/GuideSlots.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/Parallel.h"
#include "common/RacksSlots.h"
#include "common/SettingsBodrel.h"
#include "common/Slots.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// Upper case of the code page, a table so that the hash and the compare
// cost no call per byte.
struct TUpperTable {
  uint8_t upper[256];
  TUpperTable() {
    for (int c = 0; c < 256; ++c) upper[c] = uint8_t(CharUpper1252(char(c)));
  }
};
const TUpperTable& Upper() {
  static const TUpperTable table;
  return table;
}

int CompareText(std::string_view a, std::string_view b) {
  const uint8_t* up = Upper().upper;
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    const uint8_t x = up[uint8_t(a[i])], y = up[uint8_t(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

size_t TValueList::TFoldedHash::operator()(std::string_view text) const {
  const uint8_t* up = Upper().upper;
  uint64_t h = 14695981039346656037ull;
  for (char c : text) h = (h ^ up[uint8_t(c)]) * 1099511628211ull;
  return size_t(h);
}

bool TValueList::TFoldedEqual::operator()(std::string_view a, std::string_view b) const {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

void TValueList::Index() {
  held_.clear();
  hasLast_ = false;
  held_.reserve(values_.size());
  for (const std::string& value : values_) held_.insert(value);
}

bool TValueList::Add(std::string_view text) {
  // Records in a row often repeat a value: that one is known to be held.
  if (hasLast_ && last_ == text) return false;
  hasLast_ = true;
  if (const auto at = held_.find(text); at != held_.end()) {
    last_ = *at;
    return false;
  }
  values_.emplace_back(text);
  last_ = values_.back();
  held_.insert(last_);
  return true;
}

TStrList TValueList::Items() const {
  TStrList items(values_.begin(), values_.end());
  std::sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  return items;
}

namespace {
// No "&" and no backslash: find_first_of would make a call for every byte.
bool NothingToDecode(const std::string& stored) {
  return std::none_of(stored.begin(), stored.end(), [](char c) { return c == '&' || c == '\\'; });
}
}  // namespace

void MainListAddUnique(TValueList& list, const std::string& stored) {
  // Most values hold nothing to decode: they are looked up as they are.
  if (NothingToDecode(stored)) {
    list.Add(stored);
  } else {
    list.Add(StrDecodeLine(stored));
  }
}

int DropdownListOfField(int field) {
  for (int i = 0; i < 10; ++i)
    if (fid::UserFields[i] == field) return DropdownUserFields + i;
  switch (field) {
    case fid::RackName:
      return DropdownRackNames;
    case fid::RackColumn:
      return DropdownRackColumns;
    case fid::RackRow:
      return DropdownRackRows;
    default:
      return -1;
  }
}

void IOBodrelResetDropdownLists() {
  // An open: the records of each winery are read again with the lines.
  ++BodrelLinesStamp;
  for (size_t i = 0; i < DropdownLists.size(); ++i) {
    DropdownLists[i].Clear();
    if (i >= 2) DropdownLists[i].Add(std::string());
  }
  if (UserFieldCaptions.size() > 1 && UserFieldCaptions[1] == "Bottle Size") {
    for (const char* size : {"200 ml", "375 ml", "500 ml", "750 ml", "1.0 l", "1.5 l", "2.25 l", "3.0 l", "4.5 l",
                             "6.0 l", "9.0 l", "12.0 l", "18.0 l"})
      MainListAddUnique(DropdownLists[DropdownUserFields + 1], size);
  }
}

namespace {

// A stored list whose names the list splitter, decoding and encoding all
// leave as they are: printable bytes, "," between names, nothing quoted,
// coded or escaped.
bool PlainStoredList(const std::string& text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126 || c == '"' || c == '&' || c == '\\' || c == '/' || c == '~' || c == ';') return false;
  }
  return !StrNeedsEncoding(text);
}

}  // namespace

namespace {

// The lists a record's values go to; each is filled from its own fields
// alone, so that lists may be filled at the same time.
constexpr std::array<size_t, 17> RecordDropdowns = {
    DropdownBarcodes, DropdownCountries, DropdownWineries, DropdownLabels,     DropdownVarieties, DropdownRegions,
    DropdownRackNames, DropdownUserFields + 0, DropdownUserFields + 1, DropdownUserFields + 2,
    DropdownUserFields + 3, DropdownUserFields + 4, DropdownUserFields + 5, DropdownUserFields + 6,
    DropdownUserFields + 7, DropdownUserFields + 8, DropdownUserFields + 9};

void AddRackNames(const std::string& file, const TBodrel& record, TValueList& list) {
  // A wine's bottles mostly take turns in a few racks: a name among the
  // last few added is held already.
  std::array<std::string_view, 4> recent{};
  size_t next = 0;
  auto addRack = [&](std::string_view rack, auto&& add) {
    const auto held = recent.begin() + long(std::min(next, recent.size()));
    if (std::find(recent.begin(), held, rack) != held) return;
    add(rack);
    recent[next++ % recent.size()] = rack;
  };
  const std::string& rackNames = record.Data.RackNames;
  if (PlainStoredList(rackNames)) {
    // Names that neither decoding nor encoding changes are split where they
    // are, as the splitter splits them.
    const size_t end = rackNames.find_last_not_of(',') + 1;
    size_t i = 0;
    while (i < end && rackNames[i] == ' ') ++i;
    while (i < end) {
      const size_t start = i;
      while (i < end && rackNames[i] != ',') ++i;
      addRack(std::string_view(rackNames).substr(start, i - start), [&](std::string_view rack) { list.Add(rack); });
      if (i < end) ++i;
      while (i < end && rackNames[i] == ' ') ++i;
    }
  } else {
    TStrList items;
    StrCsvToList(IOBodrelGetField(file, record, fid::RackNames), items);
    for (const std::string& rack : items) {
      addRack(rack, [&](std::string_view) { MainListAddUnique(list, StrEncodeLine(rack)); });
    }
  }
}

// The record's values of one list added to it.
void AddToDropdown(size_t which, const std::string& file, const TBodrel& record) {
  TValueList& list = DropdownLists[which];
  switch (which) {
    case DropdownBarcodes:
      MainListAddUnique(list, StrStripLeadingZeros(record.Data.Barcode));
      return;
    case DropdownCountries:
      MainListAddUnique(list, record.Data.CountryCode);
      return;
    case DropdownWineries:
      MainListAddUnique(list, record.Wine.Names.Winery);
      return;
    case DropdownLabels:
      MainListAddUnique(list, record.Wine.Names.Label);
      return;
    case DropdownVarieties: {
      TStrList items;
      StrCsvToList(StrDecodeLine(record.Wine.Names.Variety), items);
      for (const std::string& variety : items) MainListAddUnique(list, StrEncodeLine(StrTrim(variety)));
      return;
    }
    case DropdownRegions:
      MainListAddUnique(list, CallUpOr(GuideSlots.RefRegionWithoutCountry, record.Wine.Names.Region,
                                       record.Wine.Names.Region));
      return;
    case DropdownRackNames:
      AddRackNames(file, record, list);
      return;
    default:
      break;
  }
  const size_t field = which - DropdownUserFields;
  // The stored text, when decoding leaves it as it is.
  const std::string& stored = record.Data.UserFields[field];
  if (NothingToDecode(stored)) {
    list.Add(stored);
  } else {
    MainListAddUnique(list, IOBodrelGetField(file, record, fid::UserFields[field]));
  }
}

}  // namespace

void IOBodrelAddToDropdowns(const std::string& file, const TBodrel& record) {
  for (const size_t which : RecordDropdowns) AddToDropdown(which, file, record);
}

void IOBodrelAddAllToDropdowns(const std::string& file, const std::vector<const TBodrel*>& records) {
  // Each list takes the records in their order, as one at a time would.
  ParallelSlices(RecordDropdowns.size(), 1, [&](size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      for (const TBodrel* record : records) AddToDropdown(RecordDropdowns[k], file, *record);
    }
  });
}

namespace {

// The stored winery of a record line, as a read of the record gives it:
// its item as the line reader splits it, in the stored form. Only a line
// whose first items hold a "|" or a backslash is repaired first, as the
// reader repairs it.
std::string StoredWineryOfLine(const std::string& line) {
  static const size_t column = size_t(IOBodrelColumnOfFieldID(fid::Winery2005));
  std::vector<std::pair<size_t, size_t>> spans;
  StrCsvItemSpans(line, column + 1, spans);
  TStrList items;
  if (spans.size() <= column) return std::string();
  if (std::string_view(line).substr(0, spans[column].second).find_first_of("|\\") == std::string_view::npos) {
    StrCsvToListFirst(line, items, column + 1);
  } else {
    std::string repaired = StrReplacedExact(line, "|_", " ");
    while (repaired.find("\\\\\\") != std::string::npos) repaired = StrReplacedExact(repaired, "\\\\\\", "\\\\");
    StrCsvToListFirst(repaired, items, column + 1);
  }
  return items.size() > column ? StrEncodeLine(items[column]) : std::string();
}

std::string WineryKey(const std::string& stored) { return StrLowerCase(stored); }

// The record numbers of each winery (by its key), and what they were read
// from.
struct TWineryIndex {
  bool Built = false;
  TLinesRead From;
  std::unordered_map<std::string, std::vector<int>> Records;

  bool Current() const { return Built && From.Same(); }
  void Build() {
    Records.clear();
    for (size_t n = 1; n < BodrelLines.size(); ++n) {
      Records[WineryKey(StoredWineryOfLine(BodrelLines[n]))].push_back(int(n));
    }
    Built = true;
    From.Take();
  }
};

TWineryIndex WineryIndex;

}  // namespace

std::vector<int> IOBodrelRecordsOfWinery(const std::string& storedWinery) {
  TBodrelLock lock(BodrelMutex);
  if (!WineryIndex.Current()) WineryIndex.Build();
  const std::string key = WineryKey(storedWinery);
  const auto found = WineryIndex.Records.find(key);
  std::vector<int> numbers = found == WineryIndex.Records.end() ? std::vector<int>() : found->second;
  // The pending write stands for its line.
  const int pending = PendingRecord.Number;
  if (pending > 0 && size_t(pending) < BodrelLines.size()) {
    const auto at = std::lower_bound(numbers.begin(), numbers.end(), pending);
    const bool listed = at != numbers.end() && *at == pending;
    const bool same = WineryKey(PendingRecord.Record.Wine.Names.Winery) == key;
    if (listed && !same) numbers.erase(at);
    if (!listed && same) numbers.insert(at, pending);
  }
  return numbers;
}

namespace {

struct TOpenedNamesRecord {
  bool Usable = false;
  TLinesRead From;
  // A reader keeps the names it was given while another open makes new ones.
  std::shared_ptr<std::vector<TOpenedNames>> Names = std::make_shared<std::vector<TOpenedNames>>();
};

TOpenedNamesRecord OpenedNames;

}  // namespace

void IOBodrelOpenedNamesBegin(size_t records) {
  TBodrelLock lock(BodrelMutex);
  OpenedNames.Usable = false;
  OpenedNames.Names = std::make_shared<std::vector<TOpenedNames>>(records + 1);
}

void IOBodrelOpenedNamesNote(int position, const TBodrel& record) {
  if (position < 1 || size_t(position) >= OpenedNames.Names->size()) return;
  TOpenedNames& names = (*OpenedNames.Names)[size_t(position)];
  names.Winery = record.Wine.Names.Winery;
  names.Label = record.Wine.Names.Label;
  names.Variety = record.Wine.Names.Variety;
  names.Region = record.Wine.Names.Region;
  names.CountryCode = record.Data.CountryCode;
}

void IOBodrelOpenedNamesEnd(int kept, bool usable) {
  TBodrelLock lock(BodrelMutex);
  OpenedNames.Names->resize(size_t(std::max(kept, 0)) + 1);
  OpenedNames.Usable = usable && OpenedNames.Names->size() == BodrelLines.size();
  OpenedNames.From.Take();
}

std::shared_ptr<const std::vector<TOpenedNames>> IOBodrelOpenedNames() {
  TBodrelLock lock(BodrelMutex);
  const TOpenedNamesRecord& o = OpenedNames;
  const bool current = o.Usable && BodrelIsOpen && !ClipboardMode && PendingRecord.Number == 0 && o.From.Same();
  return current ? o.Names : nullptr;
}

void IOBodrelCreateDropdownLists() {
  if (BodrelFileName.empty()) return;
  MainProcessMessages();
  TMainLockScope lock(MainUpdateLock);
  if (!lock.First()) return;
  MainStatusText("Please wait... Creating dropdown lists");
  LogTrace("Start Combo dropdown lists");
  CallUp(RacksSlots.DoTagLoadTagList, std::string());
  LogTrace("Tag lists done");
  CallUp(PagesSlots.MainBodrelPageFillDropdowns);
  LogTrace("End sorting dropdown lists");
  MainStatusText(std::string());
}

}  // namespace drovel
