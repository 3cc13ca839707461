#include "bodrel/DropdownLists.h"

#include <algorithm>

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
    const auto x = uint8_t(CharUpper1252(a[i])), y = uint8_t(CharUpper1252(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool LessText(const std::string& a, const std::string& b) { return CompareText(a, b) < 0; }

}  // namespace

void MainListAddUnique(TStrList& sorted, const std::string& stored) {
  const std::string text = StrDecodeLine(stored);
  const auto at = std::lower_bound(sorted.begin(), sorted.end(), text, LessText);
  if (at != sorted.end() && CompareText(*at, text) == 0) return;
  sorted.insert(at, text);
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
  for (size_t i = 0; i < DropdownLists.size(); ++i) {
    DropdownLists[i].clear();
    if (i >= 2) DropdownLists[i].push_back(std::string());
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
  for (const std::string& rack : items) MainListAddUnique(lists[DropdownRackNames], StrEncodeLine(rack));
  for (int i = 0; i < 10; ++i)
    MainListAddUnique(lists[DropdownUserFields + size_t(i)], IOBodrelGetField(file, record, fid::UserFields[i]));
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
