#include "RackLabels.h"

#include <algorithm>
#include <mutex>

#include "BodrelIO.h"
#include "Csv.h"
#include "IniFile.h"
#include "Usefull.h"

namespace drovel {

namespace {

// The last rack found; the storage thread reads labels too.
std::mutex RackCacheMutex;
TRack RackCache;
std::string RackCacheKey = RackCacheNever;

// "Y" from the line, or from the setting when the line has no such item.
bool ItemIsYes(const TStrList& items, size_t i, const std::string& setting) {
  const std::string value = i < items.size() && !items[i].empty() ? items[i] : setting;
  return value == "Y";
}

int NumberOf(const std::string& text) { return StrToIntClamped(text); }

}  // namespace

std::string RackDefaultLayout() {
  std::string layout;
  for (int row = 0; row < 12; ++row) {
    if (row > 0) layout += ',';
    layout += std::string(12, 'o');
  }
  return layout;
}

void RackClear(TRack& rack) {
  rack = TRack();
}

void RackReadDefinition(TRack& rack, int n) {
  RackClear(rack);
  rack.sDefinition = n >= 0 && size_t(n) < RackLines.size() ? RackLines[size_t(n)] : std::string();
  TStrList items;
  StrCsvToList(rack.sDefinition, items);
  rack.sRackName = items.size() > 0 ? items[0] : std::string();
  rack.sLayout = items.size() > 1 && !items[1].empty() ? items[1] : RackDefaultLayout();
  rack.bColAlpha = ItemIsYes(items, 2, RackColumnsAlpha);
  rack.bRowAlpha = ItemIsYes(items, 3, RackRowsAlpha);
  const std::string depth = items.size() > 4 && !items[4].empty() ? items[4] : RackDualRows;
  rack.iRowDepth = depth == "Y" ? 2 : NumberOf(depth);
  if (rack.iRowDepth < 1) rack.iRowDepth = 1;
}

void RackFindRack(TRack& rack, const std::string& name) {
  std::lock_guard<std::mutex> lock(RackCacheMutex);
  if (name == RackCacheKey) {
    rack = RackCache;
    return;
  }
  const int line = StrCsvListFind(name, RackLines);
  if (line >= 0) {
    RackReadDefinition(rack, line);
    RackCacheKey = name;
  } else {
    RackReadDefinition(rack, 0);
    RackCacheKey = rack.sRackName;
  }
  RackCache = rack;
}

void RackInvalidateCache() {
  std::lock_guard<std::mutex> lock(RackCacheMutex);
  RackCacheKey = RackCacheNever;
}

std::string RackLocationLabel(int n, bool alpha, int depth) {
  if (n <= 0) return std::string();
  const int d = depth < 1 ? 1 : depth;
  const int p = (n - 1) / d + 1;
  const int k = (n - 1) % d + 1;
  std::string suffix;
  if (d == 2) {
    suffix = n % 2 == 1 ? " F" : " B";
  } else if (d == 3) {
    suffix = k == 1 ? ":F" : k == 2 ? ":C" : ":B";
  } else if (d > 3) {
    suffix = "." + std::to_string(k) + "/" + std::to_string(d);
  }
  std::string number;
  if (!alpha) {
    number = std::to_string(p);
  } else if (p <= 26) {
    number = std::string(1, char('A' + p - 1));
  } else {
    const int first = (p - 1) / 26;
    number = std::string(1, char('A' + first - 1)) + char('A' + (p - 26 * first) - 1);
  }
  return number + suffix;
}

int RackLabelToIndex(const std::string& label) {
  const std::string text = StrUpperCase(StrTrim(label));
  int d = 1, k = 0;
  std::string position = text;
  if (size_t blank = text.find(' '); blank != std::string::npos) {
    d = 2;
    position = text.substr(0, blank);
    if (StrTrim(text.substr(blank + 1)) == "B") k = 1;
  }
  if (size_t colon = text.find(':'); colon != std::string::npos) {
    d = 3;
    position = text.substr(0, colon);
    const std::string rest = StrTrim(text.substr(colon + 1));
    k = rest == "C" ? 1 : rest == "B" ? 2 : 0;
  }
  if (size_t dot = text.find('.'); dot != std::string::npos) {
    position = text.substr(0, dot);
    const std::string rest = text.substr(dot + 1);
    if (size_t slash = rest.find('/'); slash != std::string::npos) {
      k = std::max(NumberOf(rest.substr(0, slash)) - 1, 0);
      d = std::max(NumberOf(rest.substr(slash + 1)), 1);
    }
  }
  int p = 0;
  if (!position.empty() && position[0] >= 'A') {
    p = position[0] - 'A' + 1;
    if (position.size() > 1) p = p * 26 + (position[1] - 'A' + 1);
  } else if (!position.empty()) {
    p = NumberOf(position);
  }
  const int index = d == 1 ? p + k : (p - 1) * d + 1 + k;
  return index < 0 ? 0 : index;
}

std::string RackColumnLabel(const TRack& rack, int index) { return RackLocationLabel(index, rack.bColAlpha, 1); }

std::string RackRowLabel(const TRack& rack, int index) {
  return RackLocationLabel(index, rack.bRowAlpha, rack.iRowDepth);
}

std::string RackNormaliseColumnLabel(const TRack& rack, const std::string& label) {
  return RackColumnLabel(rack, RackLabelToIndex(label));
}

std::string RackNormaliseRowLabel(const TRack& rack, const std::string& label) {
  return RackRowLabel(rack, RackLabelToIndex(label));
}

std::string RackPositionText(const std::string& name, const std::string& first, const std::string& second) {
  std::string text = name;
  if (!name.empty()) text += ':';
  text += first;
  if (!first.empty() && !second.empty()) text += '-';
  return text + second;
}

}  // namespace drovel
