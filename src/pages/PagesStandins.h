#pragma once
// What the pages call of work that later parts of the program bring: each
// stands in until then (listed in docs/ARCHITECTURE.md).
#include <functional>
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// The tags and racks dialog on a record (mode, views, bottles added,
// message, flag): true for OK. Until it is built it answers as a dialog not
// shown, leaving the record unchanged.
bool PagesTagEditTags(TBodrel& record, int mode, int view1, int view2, int added, const std::string& message,
                      int flag);
// The rule engine fired with an event for record n (through the rules'
// slot); the trace lets tests watch the events.
void PagesFireRules(const std::string& event, int n);
inline std::function<void(const std::string& event, int n)> PagesFireRulesTrace;
// Whether a rule moved the wine away (its record is gone) during the last
// event.
bool PagesRuleMovedWine();

}  // namespace drovel
