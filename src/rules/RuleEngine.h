#pragma once
// The rule engine: when a wine of the open bodrel is added, taken out,
// modified, deleted or linked to a label, the first enabled rule (in the
// order of the rule names, ignoring case) that watches the event in this
// bodrel and whose filter the record passes copies or moves the wine to
// its target bodrel. Also the factory rule "[ Previous Wines ]".
#include <string>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"

namespace drovel {

inline const std::string PreviousWinesRuleName = "[ Previous Wines ]";
inline const std::string PreviousWinesFile = "Previous Wines.bxt";
// A target holding more records than this receives nothing.
constexpr int RuleTargetCapacity = 1950;

// The sorted working copy of the rule list and the names tried, refreshed
// by every run (the rules dialog works on the same list).
inline TStrList RuleWorkLines;
inline TStrList RuleNames;
inline bool RuleEngineBusy = false;
// The source record the last run's action deleted, 0 when none.
inline int RuleDeletedRecord = 0;

// Fires the rules for record n of the open bodrel; the number of the
// source record an action deleted (0 when none).
int DoRuleFireRules(const std::string& event, int n);

std::string DoRuleGetName(const std::string& definition);
// The last line of RuleWorkLines (not the header) with exactly that name.
std::string DoRuleFindDefinition(const std::string& name);

// A definition line's parts, the line padded to eight items.
struct TRuleParts {
  std::string Filter, Event, ReportPart, Action;
  bool Enabled = false;
};
// The parts; a report without columns gets its default column list.
TRuleParts DoRuleSplitDefinition(const std::string& definition);

struct TRuleFilter {
  TWineFilter Filter;
  std::string Event, WatchedBodrel, Action, TargetBodrel;
  bool Enabled = false;
};
// The blank filter with the definition's condition lines, and the event
// and action with their bodrels.
TRuleFilter DoRuleDefinitionToFilter(const std::string& definition);

// The factory rule, added once, and an empty "Previous Wines.bxt" in the
// bodrels folder.
void DoRuleCreateDefaultRules();

}  // namespace drovel
