#pragma once
// The record search and the rule and report definitions, filled by the rules
// (RulesInstallSlots). Empty: nothing found, the result blank; no factory
// definitions.
#include <functional>
#include <string>
#include <vector>

#include "common/DrovelTypes.h"
#include "common/Slots.h"

namespace drovel {

// The record search: the sources it reads, the count that sets no limit,
// and the routine that a search with a callback hands every match to.
constexpr int SearchSourceBodrel = 0, SearchSourceGuide = 1, SearchSourceEstimate = 3, SearchSourceLog = 4;
constexpr int SearchWholeFile = 65499;
using TSearchCallback = std::function<void(TBodrel& match)>;

struct TRulesSlots : TSlotGroup {
  TRulesSlots() : TSlotGroup("rules") {}

  DROVEL_SLOT(IOBodrelSearch, int(const std::string& file, TBodrel& result, const TSearchCallback& callback,
                                   TWineFilter& filter, int start, int count, int vintagesPerWine, int source));
  DROVEL_SLOT(IOBodrelFindNext, int(const std::string& file, TBodrel& result, const TSearchCallback& callback,
                                     TWineFilter& filter, int start, int maxMatches, int vintagesPerWine, int source));
  // The guide wine of a barcode: the record gets the barcode and, when the
  // guide has the wine, its wine part.
  DROVEL_SLOT(IOBodrelGuideMatchForBarcode, int(const std::string& file, TBodrel& record, const std::string& barcode));
  // The wine an imported line names by its price-service id (0: none) or
  // barcode (empty: none): the guide, then the bodrel, the alternate
  // reference bodrel and every country's barcode list. Empty: not found.
  DROVEL_SLOT(IOBodrelImportGuideWine, bool(uint32_t kvlId, const std::string& barcode, TBodrel& wine));
  // The record with a bottle carrying the filter's first-tag text, or the
  // record whose barcode list holds the filter's barcode (leading zeros
  // ignored); the wine of a scanned barcode in the bodrel, the alternate
  // reference bodrel or the guide.
  DROVEL_SLOT(IOBodrelFindRecordByTag, int(const std::string& file, TBodrel& result, TWineFilter& filter,
                                            int vintagesPerWine, int source));
  DROVEL_SLOT(IOBodrelFindRecordByBarcode, int(const std::string& file, TBodrel& result, TWineFilter& filter,
                                                int vintagesPerWine, int source));
  DROVEL_SLOT(IOBodrelLookupBarcode, int(const std::string& file, TBodrel& result, const std::string& barcode));
  // The smallest of the four match counters the estimate search keeps.
  DROVEL_SLOT(IOBodrelEstimateMatchCount, int());
  DROVEL_SLOT(DoRuleRefreshDialog, void(bool));
  // The rules dialog (true when closed with "Close") and the food and wine
  // matching dialog, filled by the rules' forms (RulesUiInstall).
  DROVEL_SLOT(DoRuleShowRulesDialog, bool());
  DROVEL_SLOT(DoFoodShowDialog, void());
  // A definition line with element n set to the text.
  DROVEL_SLOT(DoRuleSetElement, std::string(int n, const std::string& definition, const std::string& text));
  // The factory report definitions as the settings read completes them:
  // the one-line form of a named definition (empty: none), the factory
  // names, and the removal of a definition from a list by name.
  DROVEL_SLOT(RuleFactoryReportLine, std::string(const std::string& name));
  DROVEL_SLOT(RuleFactoryReportNames, std::vector<std::string>());
  DROVEL_SLOT(RuleDeleteDefinition, void(std::vector<std::string>& list, const std::string& name));
  DROVEL_SLOT(DoRuleCreateDefaultRules, void());
  // The rules fired for record n of the open bodrel; the number of the
  // source record a rule moved away (deleted there), 0 when none.
  DROVEL_SLOT(DoRuleFireRules, int(const std::string& event, int n));
  // Both definition lists begin with their header line.
  DROVEL_SLOT(RuleEnsureHeaderLines, void());
  // The number of conditions a filter makes, and whether a record passes
  // them (the bodrel list's selection).
  DROVEL_SLOT(ListFilterConditionCount, int(const TWineFilter& filter));
  DROVEL_SLOT(ListFilterAccepts, bool(const TWineFilter& filter, const TBodrel& record));

  // The food and wine pairing tables. Empty: no foods, empty texts.
  DROVEL_SLOT(FoodMatchStyleCSV, std::string(const std::string& foodOrStyle));
  DROVEL_SLOT(FoodVarietalToFoodGroupCSV, std::string(const std::string& variety));
  DROVEL_SLOT(FoodMatchBestVarietalCSV, std::string(const std::string& food, const std::string& style));
  DROVEL_SLOT(FoodMatchAlternateVarietalCSV, std::string(const std::string& food, const std::string& style));
  // The "Suggested Food:" and "Alternative Food:" notes of a variety text.
  DROVEL_SLOT(FoodNotesWithHeading, std::string(const std::string& variety, int typeBits));
};
inline TRulesSlots RulesSlots;

}  // namespace drovel
