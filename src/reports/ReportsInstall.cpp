#include "reports/ReportsInstall.h"

#include "common/ReportsSlots.h"
#include "racks/RacksInstall.h"
#include "reports/DoHtml.h"
#include "rules/DoRule.h"

namespace drovel {

void ReportsInstallSlots() {
  static int installed = 0;
  if (!SlotsInstallOnce(installed)) return;
  RulesInstallSlots();
  RacksInstallSlots();
  // The reports themselves fill their slots here once they are built.
  ReportsSlots.DoHtmlDefaultPaths = DoHtmlDefaultPaths;
  ReportsSlots.DoHtmlViewSelectedWine = DoHtmlViewSelectedWine;
}

}  // namespace drovel
