#include "mainwindow/MainStandins.h"

#include "common/Main.h"
#include "common/Slots.h"
#include "mainwindow/MainView.h"

namespace drovel {

void MainShowAllFeatures() { CallUp(MainView.ShowAllFeatures); }
void MainBgndResize() { CallUp(MainView.Relayout); }
void MainRefreshControls() { CallUp(MainView.RefreshControls); }

void MainBgndDisplayIfPending() {
  if (MainDisplayPending && MainDisplayCountdown == 0) {
    MainDisplayPending = false;
  }
}

void BgndBodrelSearch() {}

int MainTabToPage(int tabIndex) { return tabIndex < 0 || tabIndex > 6 ? 0 : tabIndex; }

}  // namespace drovel
