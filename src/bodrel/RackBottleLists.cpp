#include "bodrel/RackBottleLists.h"

#include <algorithm>
#include <array>

#include "bodrel/BodrelFields.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

constexpr int ListIDs[4] = {fid::Tags, fid::RackNames, fid::RackCols, fid::RackRows};

}  // namespace

int RackCountTaggedBottles(const TBodrel& record) {
  int count = 0;
  for (int i = 0; i < record.Data.Qty; ++i) {
    if (!IOBodrelGetField(std::string(), record, fid::TagN, i).empty()) ++count;
  }
  return count;
}

int RackCountLocatedBottles(const TBodrel& record) {
  int count = 0;
  for (int i = 0; i < record.Data.Qty; ++i) {
    if (!IOBodrelGetField(std::string(), record, fid::RackName, i).empty() ||
        !IOBodrelGetField(std::string(), record, fid::RackColumn, i).empty() ||
        !IOBodrelGetField(std::string(), record, fid::RackRow, i).empty()) {
      ++count;
    }
  }
  return count;
}

void RackClearTagList(TBodrel& record) { IOBodrelSetField(std::string(), record, fid::Tags, ""); }

void RackClearLocations(TBodrel& record) {
  for (int id : {fid::RackNames, fid::RackRows, fid::RackCols}) IOBodrelSetField(std::string(), record, id, "");
}

void RackClearTagsAndLocations(const std::string& file, TBodrel& record) {
  RackClearTagList(record);
  RackClearLocations(record);
}

void DoTagCompactBottleLists(const std::string& file, TBodrel& record) {
  std::array<TStrList, 4> lists;
  size_t n = 0;
  for (int w = 0; w < 4; ++w) {
    StrCsvToList(IOBodrelGetField(file, record, ListIDs[w]), lists[size_t(w)]);
    n = std::max(n, lists[size_t(w)].size());
  }
  for (TStrList& list : lists) list.resize(n);

  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    std::string joined;
    for (const TStrList& list : lists) joined += list[i];
    if (StrTrim(joined).empty()) continue;
    if (i != kept) {
      for (TStrList& list : lists) {
        list[kept] = list[i];
        list[i].clear();
      }
    }
    ++kept;
  }

  if (record.Data.Qty < 0) record.Data.Qty = 0;
  n = std::min(n, size_t(record.Data.Qty));
  for (TStrList& list : lists) {
    if (list.size() > n) list.resize(n);
  }
  for (int w = 0; w < 4; ++w) IOBodrelSetField(file, record, ListIDs[w], StrListToCsv(lists[size_t(w)]));
}

void RackTidyBottleLists(const std::string& file, TBodrel& record) { DoTagCompactBottleLists(file, record); }

}  // namespace drovel
