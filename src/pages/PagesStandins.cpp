// Stand-ins for work that later parts of the program bring.
#include "pages/PagesStandins.h"

#include "common/RacksSlots.h"

namespace drovel {

bool PagesTagEditTags(TBodrel& record, int reminder, int activation, int mode, int added, const std::string& message,
                      int flag) {
  return CallUpOr(RacksSlots.TagEditTags, true, record, reminder, activation, mode, added, message, flag);
}
void PagesFireRules(const std::string& event, int n) {
  if (PagesFireRulesTrace) PagesFireRulesTrace(event, n);
}
bool PagesRuleMovedWine() { return false; }

}  // namespace drovel
