#include "bodrel/RackLabels.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <map>
#include <mutex>

#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/SettingsRacks.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// The racks found by name, most often one; the storage thread reads
// labels too. A name not in the list is not kept under that name, so a
// later list is read again for it.
constexpr size_t RackCacheLimit = 64;
std::mutex RackCacheMutex;
std::map<std::string, TRack> RackCache;
// Raised whenever the cache is forgotten; starts above the threads' 0.
std::atomic<unsigned> RackCacheGeneration{1};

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
  RackReadDefinitionLine(rack, n >= 0 && size_t(n) < RackLines.size() ? RackLines[size_t(n)] : std::string());
}

void RackReadDefinitionLine(TRack& rack, const std::string& line) {
  RackClear(rack);
  rack.sDefinition = line;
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

namespace {

// The cached rack of a name, found and kept when it is not cached yet.
const TRack& CachedRack(const std::string& name) {
  if (auto cached = RackCache.find(name); cached != RackCache.end()) return cached->second;
  TRack rack;
  const int line = StrCsvListFind(name, RackLines);
  RackReadDefinition(rack, line >= 0 ? line : 0);
  if (RackCache.size() >= RackCacheLimit) RackCache.clear();
  // A name not in the list is kept under the first rack's name only.
  const std::string key = line >= 0 ? name : rack.sRackName;
  const TRack& kept = RackCache[key] = std::move(rack);
  return kept;
}

}  // namespace

void RackFindRack(TRack& rack, const std::string& name) {
  std::lock_guard<std::mutex> lock(RackCacheMutex);
  rack = CachedRack(name);
}

void RackFindRackStyle(TRack& rack, const std::string& name) {
  // The bottles of a wine mostly share one rack: the last style found on
  // this thread serves until the cache is forgotten.
  thread_local std::string lastName;
  thread_local unsigned lastGeneration = 0;
  thread_local TRack lastStyle;
  const unsigned generation = RackCacheGeneration.load();
  if (generation != lastGeneration || name != lastName) {
    std::lock_guard<std::mutex> lock(RackCacheMutex);
    const TRack& found = CachedRack(name);
    lastStyle.iRowDepth = found.iRowDepth;
    lastStyle.bRowAlpha = found.bRowAlpha;
    lastStyle.bColAlpha = found.bColAlpha;
    lastName = name;
    lastGeneration = generation;
  }
  rack.iRowDepth = lastStyle.iRowDepth;
  rack.bRowAlpha = lastStyle.bRowAlpha;
  rack.bColAlpha = lastStyle.bColAlpha;
}

void RackInvalidateCache() {
  std::lock_guard<std::mutex> lock(RackCacheMutex);
  RackCache.clear();
  ++RackCacheGeneration;
}

std::string RackLocationLabel(int n, bool alpha, int depth) {
  if (n <= 0) return std::string();
  const int d = depth < 1 ? 1 : depth;
  const int p = (n - 1) / d + 1;
  const int k = (n - 1) % d + 1;
  std::string label;
  if (!alpha) {
    label = std::to_string(p);
  } else if (p <= 26) {
    label.push_back(char('A' + p - 1));
  } else {
    const int first = (p - 1) / 26;
    label.push_back(char('A' + first - 1));
    label.push_back(char('A' + (p - 26 * first) - 1));
  }
  if (d == 2) {
    label += n % 2 == 1 ? " F" : " B";
  } else if (d == 3) {
    label.push_back(':');
    label.push_back(k == 1 ? 'F' : k == 2 ? 'C' : 'B');
  } else if (d > 3) {
    label += '.' + std::to_string(k) + '/' + std::to_string(d);
  }
  return label;
}

int RackLabelToIndex(const std::string& label) {
  // Plain numbers are the common case.
  if (!label.empty() && label.size() < 10 &&
      std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::stoi(label);
  }
  const std::string text = StrUpperCase(StrTrim(label));
  // Labels come from files: wide enough that no number of them overflows.
  long long d = 1, k = 0;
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
      k = std::max<long long>(NumberOf(rest.substr(0, slash)) - 1LL, 0);
      d = std::max<long long>(NumberOf(rest.substr(slash + 1)), 1);
    }
  }
  long long p = 0;
  if (!position.empty() && position[0] >= 'A') {
    p = position[0] - 'A' + 1;
    if (position.size() > 1) p = p * 26 + (position[1] - 'A' + 1);
  } else if (!position.empty()) {
    p = NumberOf(position);
  }
  const long long index = d == 1 ? p + k : (p - 1) * d + 1 + k;
  return index < 0 ? 0 : index > INT_MAX ? INT_MAX : int(index);
}

std::string RackColumnLabel(const TRack& rack, int index) { return RackLocationLabel(index, rack.bColAlpha, 1); }

std::string RackRowLabel(const TRack& rack, int index) {
  return RackLocationLabel(index, rack.bRowAlpha, rack.iRowDepth);
}

namespace {

// A number without leading zeros is already its own label in a numbered
// style of depth 1.
bool IsPlainNumberLabel(const std::string& label) {
  return !label.empty() && label.size() < 10 && label[0] != '0' &&
         std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One or two capital letters are already their own label in a lettered
// style of depth 1.
bool IsPlainLetterLabel(const std::string& label) {
  return (label.size() == 1 || label.size() == 2) &&
         std::all_of(label.begin(), label.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A number and " F" or " B": already a label of depth 2.
bool IsPlainDepthTwoLabel(const std::string& label) {
  const size_t n = label.size();
  return n >= 3 && label[n - 2] == ' ' && (label[n - 1] == 'F' || label[n - 1] == 'B') &&
         IsPlainNumberLabel(label.substr(0, n - 2));
}

}  // namespace

std::string RackNormaliseColumnLabel(const TRack& rack, const std::string& label) {
  if (rack.bColAlpha ? IsPlainLetterLabel(label) : IsPlainNumberLabel(label)) return label;
  return RackColumnLabel(rack, RackLabelToIndex(label));
}

std::string RackNormaliseRowLabel(const TRack& rack, const std::string& label) {
  if (!rack.bRowAlpha && rack.iRowDepth <= 1 && IsPlainNumberLabel(label)) return label;
  if (!rack.bRowAlpha && rack.iRowDepth == 2 && IsPlainDepthTwoLabel(label)) return label;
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
