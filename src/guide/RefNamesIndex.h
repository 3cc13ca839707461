#pragma once
// The guide wines of each winery and label (ignoring case), so that a run
// of exact guide searches by name, one per bodrel wine, need not read the
// guide from its first wine each time: a search for a wine without a
// winery has no winery to start from.
#include <string>
#include <unordered_map>
#include <vector>

#include "common/DrovelTypes.h"

namespace drovel {

class TRefNamesIndex {
 public:
  // Where an exact guide search (no callback, from the start) with this
  // filter may begin instead of the guide's start and find the same wine:
  // just before the first wine that has its names, its variety (when
  // given) and its vintage (when given, and the wine lists vintages), or
  // the guide's end when none has. 0 (the start) for any filter the search
  // itself starts well or treats otherwise past the start.
  int SearchStart(const TWineFilter& filter);

 private:
  struct TTable {
    const void* Data = nullptr;  // the guide's records it was built from
    int Records = -1;
    size_t Wineries = 0, Labels = 0;
    std::unordered_map<std::string, std::vector<int>> Wines;  // in guide order
  };
  TTable& Current();
  // The guide indexes (from 1) whose winery and label are these (stored
  // forms, ignoring case).
  const std::vector<int>& WinesOf(const std::string& winery, const std::string& label);
  std::unordered_map<std::string, TTable> tables_;  // by country
};

}  // namespace drovel
