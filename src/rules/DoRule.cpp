#include "rules/DoRule.h"

#include "common/Upcalls.h"

namespace drovel {

namespace {

// The one-line form of a factory definition. Building one may empty the
// stored tag layouts (the reset of a tag report does); completing the
// report list at start-up must not.
std::string FactoryReportLine(const std::string& name) {
  const std::string printable = TagDefaultFieldsPrintable, adhesive = TagDefaultFieldsAdhesive;
  TRuleOrReport definition;
  definition.DefaultReport(name);
  TagDefaultFieldsPrintable = printable;
  TagDefaultFieldsAdhesive = adhesive;
  return definition.ToCsv();
}

}  // namespace

void RulesInstallSlots() {
  Upcalls.IOBodrelSearch = IOBodrelSearch;
  Upcalls.IOBodrelFindNext = IOBodrelFindNext;
  Upcalls.IOBodrelEstimateMatchCount = IOBodrelEstimateMatchCount;
  Upcalls.RuleFactoryReportLine = FactoryReportLine;
  Upcalls.RuleFactoryReportNames = [] { return TRuleOrReport().FactoryReportNameList(); };
  Upcalls.RuleDeleteDefinition = [](TStrList& list, const std::string& name) { RuleDeleteDefinitionFrom(list, name); };
  Upcalls.RuleEnsureHeaderLines = RuleEnsureHeaderLines;
}

}  // namespace drovel
