// Stand-ins for work that later parts of the program bring.
#include "pages/PagesStandins.h"

#include "common/RacksSlots.h"
#include "common/RulesSlots.h"
#include "mainwindow/GridDisplay.h"

namespace drovel {

bool PagesTagEditTags(TBodrel& record, int reminder, int activation, int mode, int added, const std::string& message,
                      int flag) {
  return CallUpOr(RacksSlots.TagEditTags, true, record, reminder, activation, mode, added, message, flag);
}
namespace {
int RuleMovedRecord = 0;
}

void PagesFireRules(const std::string& event, int n) {
  if (PagesFireRulesTrace) PagesFireRulesTrace(event, n);
  RuleMovedRecord = CallUpOr(RulesSlots.DoRuleFireRules, 0, event, n);
  // The rows name records by number: with one gone, a row would show a
  // wine that is not there and the rows after it their neighbours'.
  if (RuleMovedRecord != 0) IOBodrelGridRecordGone(RuleMovedRecord);
}
bool PagesRuleMovedWine() { return RuleMovedRecord != 0; }

}  // namespace drovel
