/*
 * Fills the shared RulesSlots table, through which lower subsystems call up into record search,
 * filters, food pairing and report definitions. One guarded function does the work: the page slots
 * go in first, then the rules' own entries, and last the guide reader. Small lambdas adapt class
 * methods to the plain calls the slots expect.
 */
#include "rules/DoRule.h"

#include "rules/SearchGuide.h"

#include "common/RulesSlots.h"
#include "pages/PagesInstall.h"
#include "rules/RecordFilter.h"
#include "rules/TListFilterClass.h"
#include "rules/Food.h"
#include "rules/TRuleOrReportClass.h"
#include "rules/ImportGuideWine.h"
#include "rules/RuleEngine.h"

namespace drovel {

namespace {

// The one-line form of a factory definition. Building one may empty the
// stored tag layouts (the reset of a tag report does); completing the
// report list at start-up must not.
std::string FactoryReportLine(const std::string& name) {
  // Both layouts are globals that DefaultReport may change, so they are copied first and put back
  // before the definition is turned into text.
  const std::string printable = TagDefaultFieldsPrintable, adhesive = TagDefaultFieldsAdhesive;
  TRuleOrReport definition;
  definition.DefaultReport(name);
  TagDefaultFieldsPrintable = printable;
  TagDefaultFieldsAdhesive = adhesive;
  return definition.ToCsv();
}

}  // namespace

void RulesInstallSlots() {
  static int installed = 0;
  // The static counter outlives the call, so a repeated call returns here and leaves the slots as
  // they stand.
  if (!SlotsInstallOnce(installed)) return;
  PagesInstallSlots();
  RulesSlots.IOBodrelSearch = IOBodrelSearch;
  RulesSlots.IOBodrelFindNext = IOBodrelFindNext;
  RulesSlots.IOBodrelGuideMatchForBarcode = IOBodrelGuideMatchForBarcode;
  RulesSlots.IOBodrelFindRecordByTag = IOBodrelFindRecordByTag;
  RulesSlots.IOBodrelFindRecordByBarcode = IOBodrelFindRecordByBarcode;
  RulesSlots.IOBodrelLookupBarcode = IOBodrelLookupBarcode;
  RulesSlots.IOBodrelImportGuideWine = IOBodrelImportGuideWine;
  RulesSlots.IOBodrelEstimateMatchCount = IOBodrelEstimateMatchCount;
  RulesSlots.RuleFactoryReportLine = FactoryReportLine;
  RulesSlots.RuleFactoryReportNames = [] { return TRuleOrReport().FactoryReportNameList(); };
  RulesSlots.RuleDeleteDefinition = [](TStrList& list, const std::string& name) { RuleDeleteDefinitionFrom(list, name); };
  RulesSlots.RuleEnsureHeaderLines = RuleEnsureHeaderLines;
  RulesSlots.DoRuleCreateDefaultRules = DoRuleCreateDefaultRules;
  RulesSlots.DoRuleFireRules = DoRuleFireRules;
  // TFood has no data of its own; a temporary for each call reads the shared tables.
  RulesSlots.FoodMatchStyleCSV = [](const std::string& food) { return TFood().MatchFoodStyleCSV(food); };
  RulesSlots.FoodVarietalToFoodGroupCSV = [](const std::string& v) { return TFood().VarietalToFoodGroupCSV(v); };
  RulesSlots.FoodMatchBestVarietalCSV = [](const std::string& food, const std::string& style) {
    return TFood().MatchBestVarietalCSV(food, style);
  };
  RulesSlots.FoodMatchAlternateVarietalCSV = [](const std::string& food, const std::string& style) {
    return TFood().MatchAlternateVarietalCSV(food, style);
  };
  RulesSlots.FoodNotesWithHeading = [](const std::string& v, int typeBits) {
    return TFood().NotesWithHeading(v, typeBits);
  };
  RulesSlots.DoRuleSetElement = DoRuleSetElement;
  RulesSlots.ListFilterConditionCount = [](const TWineFilter& filter) {
    TListFilter conditions;
    conditions.FromOldFilter(filter);
    return conditions.Count();
  };
  // The three false flags keep the cached food varieties, still test the fixed fields, and let
  // another bottle match unless the filter carries FilterSelectedBottleOnly. The record is copied,
  // so the caller's selected bottle stays put.
  RulesSlots.ListFilterAccepts = [](const TWineFilter& filter, const TBodrel& record) {
    return IOBodrelRecordMatchesFilter(std::string(), record, filter, false, false, false);
  };
  SearchGuideReader = LoadedGuideReader();
}

}  // namespace drovel
