#include "mainwindow/MainStandins.h"

#include <QTabWidget>

#include "common/Main.h"
#include "mainwindow/fMAIN.h"

namespace drovel {

void MainShowAllFeatures() {
  if (!MainForm) return;
  for (int i = 0; i <= 4; ++i) MainForm->WinePages->setTabVisible(i, true);
  MainForm->WinePages->setTabVisible(5, false);
}

void MainBgndResize() {}
void MainRefreshControls() {}

void MainBgndDisplayIfPending() {
  if (MainDisplayPending && MainDisplayCountdown == 0) {
    MainDisplayPending = false;
  }
}

void BgndBodrelSearch() {}

int MainTabToPage(int tabIndex) { return tabIndex < 0 || tabIndex > 6 ? 0 : tabIndex; }

}  // namespace drovel
