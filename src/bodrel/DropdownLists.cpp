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
#include "common/RacksSlots.h"
#include "common/SettingsBodrel.h"
#include "common/Slots.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

int CompareText(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    const auto x = uint8_t(CharUpper1252(a[i])), y = uint8_t(CharUpper1252(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

bool TValueList::TLessIgnoringCase::operator()(const std::string& a, const std::string& b) const {
  return CompareText(a, b) < 0;
}

void MainListAddUnique(TValueList& list, const std::string& stored) {
  // Most values hold nothing to decode: they are looked up as they are.
  if (stored.find_first_of("&\\") == std::string::npos) {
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

void IOBodrelAddToDropdowns(const std::string& file, const TBodrel& record) {
  auto& lists = DropdownLists;
  MainListAddUnique(lists[DropdownBarcodes], StrStripLeadingZeros(record.Data.Barcode));
  MainListAddUnique(lists[DropdownCountries], record.Data.CountryCode);
  MainListAddUnique(lists[DropdownWineries], record.Wine.Names.Winery);
  MainListAddUnique(lists[DropdownLabels], record.Wine.Names.Label);
  TStrList items;
  StrCsvToList(StrDecodeLine(record.Wine.Names.Variety), items);
  for (const std::string& variety : items) MainListAddUnique(lists[DropdownVarieties], StrEncodeLine(StrTrim(variety)));
  MainListAddUnique(lists[DropdownRegions],
                    CallUpOr(GuideSlots.RefRegionWithoutCountry, record.Wine.Names.Region, record.Wine.Names.Region));
  StrCsvToList(IOBodrelGetField(file, record, fid::RackNames), items);
  // A wine's bottles mostly take turns in a few racks: a name among the
  // last few added is held already.
  std::array<const std::string*, 4> recent{};
  size_t next = 0;
  for (const std::string& rack : items) {
    if (std::any_of(recent.begin(), recent.end(), [&](const std::string* r) { return r && *r == rack; })) continue;
    MainListAddUnique(lists[DropdownRackNames], StrEncodeLine(rack));
    recent[next++ % recent.size()] = &rack;
  }
  for (int i = 0; i < 10; ++i)
    MainListAddUnique(lists[DropdownUserFields + size_t(i)], IOBodrelGetField(file, record, fid::UserFields[i]));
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

// The open bodrel's lines as something was read from them: it holds while
// they stay as they were.
struct TLinesRead {
  uint64_t Stamp = 0;
  std::string File;
  const std::string* Lines = nullptr;
  size_t Count = 0;

  void Take() {
    Stamp = BodrelLinesStamp;
    File = OpenBodrelFile;
    Lines = BodrelLines.data();
    Count = BodrelLines.size();
  }
  bool Same() const {
    return Stamp == BodrelLinesStamp && File == OpenBodrelFile && Lines == BodrelLines.data() &&
           Count == BodrelLines.size();
  }
};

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
