// The main window's commands that open the rules' dialogs.
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/RulesSlots.h"
#include "mainwindow/MainEvents.h"

namespace drovel {

void DoMainMenuRulesClick() {
  // A tick in progress may be the rules dialog's own refresh.
  if (MainTickLock != 0) return;
  CallUp(RulesSlots.DoRuleShowRulesDialog);
}

void DoMainFoodMatch1Click() {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  CallUp(PagesSlots.MainResetCurrentPage);
  CallUp(RulesSlots.DoFoodShowDialog);
}

}  // namespace drovel
