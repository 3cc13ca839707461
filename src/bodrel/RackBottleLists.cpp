/*
 * Keeps the tags and rack places of a record's bottles, held as four parallel lists in CSV form:
 * entry i of each list belongs to bottle i, and Data.Qty says how many bottles there are. Whatever
 * reorders or drops bottles must therefore treat all four lists alike. Compacting and sorting load
 * the lists, rebuild them in memory and write them back whole, and sorting ends with a compaction.
 * The tag functions work on the tag list alone, and RackNextTagNumber works on plain text without
 * a record.
 */
#include "bodrel/RackBottleLists.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bodrel/BodrelFields.h"
#include "bodrel/RackLabels.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// The position in this array is also the index into the four-list arrays below, so the items built
// in DoTagSortBottles must follow the same order.
constexpr int ListIDs[4] = {fid::Tags, fid::RackNames, fid::RackCols, fid::RackRows};

}  // namespace

// A quantity of zero or less gives 0, since the loop does not run.
int RackCountTaggedBottles(const TBodrel& record) {
  int count = 0;
  for (int i = 0; i < record.Data.Qty; ++i) {
    if (!IOBodrelGetField(std::string(), record, fid::TagN, i).empty()) ++count;
  }
  return count;
}

// One of name, column or row is enough, and a bottle with several of them still counts once.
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

// Closes the gaps left by bottles without any data, then cuts the lists to the quantity. With Qty
// 2 and tags A, empty, B and no locations, B moves up to the second place and survives the cut.
void DoTagCompactBottleLists(const std::string& file, TBodrel& record) {
  std::array<TStrList, 4> lists;
  size_t n = 0;
  // Bottles only move up: their labels stay as stored, in whatever style.
  for (int w = 0; w < 4; ++w) {
    StrCsvToList(IOBodrelStoredBottleList(record, ListIDs[w]), lists[size_t(w)]);
    n = std::max(n, lists[size_t(w)].size());
  }
  // Equal lengths make list[i] valid in all four lists below.
  for (TStrList& list : lists) list.resize(n);

  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    std::string joined;
    for (const TStrList& list : lists) joined += list[i];
    // A bottle is dropped when all four entries are empty or blank; a lone row label keeps it.
    if (StrTrim(joined).empty()) continue;
    // Without this test an entry already in place would be copied onto itself and then cleared.
    if (i != kept) {
      for (TStrList& list : lists) {
        list[kept] = list[i];
        list[i].clear();
      }
    }
    ++kept;
  }

  // This changes the record itself, and must come before the cast below, where a negative quantity
  // would turn into a huge size.
  if (record.Data.Qty < 0) record.Data.Qty = 0;
  n = std::min(n, size_t(record.Data.Qty));
  for (TStrList& list : lists) {
    if (list.size() > n) list.resize(n);
  }
  for (int w = 0; w < 4; ++w) IOBodrelSetField(file, record, ListIDs[w], StrListToCsv(lists[size_t(w)]));
}

void RackTidyBottleLists(const std::string& file, TBodrel& record) { DoTagCompactBottleLists(file, record); }

// Returns the first match in list order. The search covers the whole stored tag list, not just the
// first Qty entries.
std::string DoTagFindBottleTag(const TBodrel& record, const std::string& text) {
  const size_t count = IOBodrelCacheTags(record.Data.Tags).size();
  for (size_t i = 0; i < count; ++i) {
    const std::string tag = IOBodrelGetField(std::string(), record, fid::TagN, int(i));
    if (!tag.empty() && StrContainsText(text, tag)) return tag;
  }
  return std::string();
}

// Untagged bottles are skipped, so positions in the list are not bottle numbers: tags A, empty, B
// give A, B, and passing that to DoTagSetBottleTags would put B on the second bottle. A negative
// quantity is read by its size.
void DoTagGetBottleTags(const TBodrel& record, TStrList& list) {
  list.clear();
  const int count = std::abs(int(record.Data.Qty));
  for (int i = 0; i < count; ++i) {
    std::string tag = IOBodrelGetField(std::string(), record, fid::TagN, i);
    if (!tag.empty()) list.push_back(std::move(tag));
  }
}

// Bottles beyond the end of the given list lose their tags, while stored tags beyond the quantity
// stay as they are. Both kinds of quote mark are removed from the new tags.
void DoTagSetBottleTags(TBodrel& record, const TStrList& list) {
  if (record.Data.Qty <= 0) return;
  // One write of the whole list: a bottle at a time would split and join
  // the list once per bottle.
  TStrList tags;
  StrCsvToList(IOBodrelGetField(std::string(), std::as_const(record), fid::Tags), tags);
  if (tags.size() < size_t(record.Data.Qty)) tags.resize(size_t(record.Data.Qty));
  for (size_t i = 0; i < size_t(record.Data.Qty); ++i) {
    std::string tag = i < list.size() ? list[i] : std::string();
    std::erase(tag, '"');
    std::erase(tag, '\'');
    tags[i] = std::move(tag);
  }
  IOBodrelSetField(std::string(), record, fid::Tags, StrListToCsv(tags));
}

std::string DoTagBottleTagsText(const TBodrel& record) {
  TStrList tags;
  DoTagGetBottleTags(record, tags);
  std::string text;
  for (const std::string& tag : tags) {
    if (!text.empty()) text += ", ";
    text += tag;
  }
  std::erase(text, '"');
  return text;
}

namespace {

// At least width digits, zero-padded; a wider number keeps its digits.
std::string ZeroPadded(long long n, int width) {
  // A negative number is written as 0, so no minus sign gets into a sort key.
  std::string digits = std::to_string(n < 0 ? 0 : n);
  if (digits.size() < size_t(width)) digits.insert(0, size_t(width) - digits.size(), '0');
  return digits;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so that accented letters sort after ASCII where char is signed.
    const unsigned char ca = static_cast<unsigned char>(CharLower1252(a[i]));
    const unsigned char cb = static_cast<unsigned char>(CharLower1252(b[i]));
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

}  // namespace

void DoTagSortBottles(const std::string& file, TBodrel& record) {
  // Entries beyond the quantity are not loaded, so the rewrite below drops them.
  const int count = record.Data.Qty > 0 ? record.Data.Qty : 0;
  struct TBottle {
    std::string Key;
    std::array<std::string, 4> Items;
  };
  std::vector<TBottle> bottles(static_cast<size_t>(count));
  const TBodrel& r = record;
  // A new order moves no bottle in its rack: the labels go along as stored.
  TStrList columns, rows;
  StrCsvToList(IOBodrelStoredBottleList(r, fid::RackCols), columns);
  StrCsvToList(IOBodrelStoredBottleList(r, fid::RackRows), rows);
  // A stored list may be shorter than the quantity; missing entries read as empty.
  const auto entry = [](const TStrList& list, int i) { return size_t(i) < list.size() ? list[size_t(i)] : std::string(); };
  for (int i = 0; i < count; ++i) {
    TBottle& b = bottles[size_t(i)];
    b.Items = {IOBodrelGetField(file, r, fid::TagN, i), IOBodrelGetField(file, r, fid::RackName, i), entry(columns, i),
               entry(rows, i)};
    // Sorts by tag, rack name, column, row and old position. Padding makes text order follow
    // number order: 0002 comes before 0010. An empty tag leaves the key starting with "z~", which
    // puts untagged bottles after tags that begin with an ASCII letter or digit.
    b.Key = StrTrim(b.Items[0] + "z~" + b.Items[1] + "z~" + ZeroPadded(RackLabelToIndex(b.Items[2]), 4) + "z~" +
                    ZeroPadded(RackLabelToIndex(b.Items[3]), 4) + "z~" + ZeroPadded(i, 3));
  }
  std::stable_sort(bottles.begin(), bottles.end(),
                   [](const TBottle& a, const TBottle& b) { return LessIgnoringCase(a.Key, b.Key); });
  std::array<TStrList, 4> lists;
  for (TStrList& list : lists) list.reserve(bottles.size());
  for (TBottle& b : bottles) {
    for (size_t w = 0; w < 4; ++w) lists[w].push_back(std::move(b.Items[w]));
  }
  for (int w = 0; w < 4; ++w) IOBodrelSetField(file, record, ListIDs[w], StrListToCsv(lists[size_t(w)]));
  // Must follow the writes above, because it reads the lists back from the record.
  DoTagCompactBottleLists(file, record);
}

// Counts up the digits at the end of a tag: AB0012 has value 12, width 4 and prefix AB, giving
// AB0013 before StrProperCase. A tag no longer than the width has no prefix, so 7 becomes 0008.
std::string RackNextTagNumber(const std::string& tag) {
  if (tag == "------") return tag;
  const long long value = StrToIntChecked(StrNumericOnly(tag));
  const int width = std::max<int>(4, int(std::to_string(value).size()));
  long long next = value + 1;
  // A number that outgrows its width starts again at zero: 9999 is followed by 0000.
  if (std::to_string(next).size() > size_t(width)) next = 0;
  const std::string prefix = tag.size() > size_t(width) ? tag.substr(0, tag.size() - size_t(width)) : std::string();
  return StrProperCase(StrTrim(prefix + ZeroPadded(next, width)));
}

}  // namespace drovel
