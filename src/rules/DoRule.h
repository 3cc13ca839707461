#pragma once
// The rules subsystem's place in the program: the slots through which the
// lower subsystems reach the record search and the rule and report
// definitions.
#include "rules/RecordFilter.h"
#include "rules/RecordSearch.h"
#include "rules/TListFilterClass.h"
#include "rules/TRuleOrReportClass.h"

namespace drovel {

// Fills the rules' slots; called once at start-up, before the settings
// are read.
void RulesInstallSlots();

}  // namespace drovel
