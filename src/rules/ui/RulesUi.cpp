/*
 * Installs the rules' own slots first and then sets the three that the forms serve, so these
 * assignments stand.
 */
#include "rules/ui/RulesUi.h"

#include "common/RulesSlots.h"
#include "rules/DoRule.h"
#include "rules/ui/TRuleDialog.h"
#include "rules/ui/fMatchFood.h"

namespace drovel {

void RulesUiInstall() {
  RulesInstallSlots();
  RulesSlots.DoRuleShowRulesDialog = DoRuleShowRulesDialog;
  RulesSlots.DoFoodShowDialog = DoFoodShowDialog;
  RulesSlots.DoRuleRefreshDialog = DoRuleRefreshDialog;
}

}  // namespace drovel
