// Stand-ins for work that later parts of the program bring.
#include "pages/PagesStandins.h"

#include "common/RulesSlots.h"

namespace drovel {

bool PagesTagEditTags(TBodrel&, int, int, int, int, const std::string&, int) { return true; }
namespace {
int RuleMovedRecord = 0;
}

void PagesFireRules(const std::string& event, int n) {
  if (PagesFireRulesTrace) PagesFireRulesTrace(event, n);
  RuleMovedRecord = CallUpOr(RulesSlots.DoRuleFireRules, 0, event, n);
}
bool PagesRuleMovedWine() { return RuleMovedRecord != 0; }

}  // namespace drovel
