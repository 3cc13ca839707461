// Stand-ins for work that later parts of the program bring.
#include "pages/PagesStandins.h"

namespace drovel {

bool PagesTagEditTags(TBodrel&, int, int, int, int, const std::string&, int) { return true; }
void PagesFireRules(const std::string& event, int n) {
  if (PagesFireRulesTrace) PagesFireRulesTrace(event, n);
}
bool PagesRuleMovedWine() { return false; }

}  // namespace drovel
