#pragma once
// The record search as scanning reaches it: through the rules' slots, since
// the racks do not build on the rules. An empty slot finds nothing.
#include <string>

#include "common/RulesSlots.h"
#include "common/Slots.h"

namespace drovel {

inline int ScanFindNext(TBodrel& result, TWineFilter& filter, int start, int maxMatches, int vintagesPerWine) {
  return CallUpOr(RulesSlots.IOBodrelFindNext, 0, std::string(), result, TSearchCallback(), filter, start, maxMatches,
                  vintagesPerWine, SearchSourceBodrel);
}

// The open bodrel's record with a bottle carrying the filter's tag.
inline int ScanFindByTag(TBodrel& result, TWineFilter filter) {
  return CallUpOr(RulesSlots.IOBodrelFindRecordByTag, 0, std::string(), result, filter, SearchWholeFile,
                  SearchSourceBodrel);
}

inline int ScanFindGuideBarcode(TBodrel& result, TWineFilter& filter) {
  return CallUpOr(RulesSlots.IOBodrelFindRecordByBarcode, 0, std::string(), result, filter, 1, SearchSourceGuide);
}

inline int ScanLookupBarcode(TBodrel& result, const std::string& barcode) {
  return CallUpOr(RulesSlots.IOBodrelLookupBarcode, 0, std::string(), result, barcode);
}

}  // namespace drovel
