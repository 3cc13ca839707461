/*
 * Runs the Add Wine search or filter display a few timer ticks after it was asked for. The Select
 * methods note what is wanted and StartTimer arms the countdown, which Tick lowers until it does
 * the work at 2. MainDisplaying keeps two displays from overlapping.
 */
#include "mainwindow/TAddWineGridDisplayClass.h"

#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsWindow.h"
#include "common/Slots.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/Search.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridOps.h"

namespace drovel {

void TAddWineGridDisplay::Clear() {
  searchText_.clear();
  searchMode_ = true;
  countdown_ = 0;
}

void TAddWineGridDisplay::SelectSearch(const std::string& text) {
  if (running_ && text != runningText_) SearchInterruptRequested = true;
  searchText_ = text;
  searchMode_ = true;
  StartTimer();
}

void TAddWineGridDisplay::SelectFilter() {
  searchMode_ = false;
  StartTimer();
}

void TAddWineGridDisplay::StartTimer() {
  if (MainStartCountdown > 0) return;
  // From 5 the work runs on the third tick (4, 3, 2); a request while the countdown still runs
  // sets 4, two ticks away.
  countdown_ = countdown_ > 0 ? 4 : 5;
}

void TAddWineGridDisplay::DisplayNow() {
  if (MainStartCountdown > 0) return;
  while (countdown_ > 0) {
    const int before = countdown_;
    Tick();
    if (countdown_ == before) break;  // held back (a bodrel is opening)
  }
}

void TAddWineGridDisplay::Tick() {
  if (MainStartCountdown > 0 || countdown_ < 1 || BodrelOpening) return;
  if (--countdown_ != 2) return;
  if (MainDisplaying) {
    // Another display runs: the search waits for the next tick instead of
    // being dropped.
    countdown_ = 3;
    return;
  }
  MainDisplaying = true;
  if (searchMode_) {
    LogTrace(" Main pre Search");
    running_ = true;
    // A copy, since SelectSearch may replace searchText_ while this search runs.
    runningText_ = searchText_;
    BgndDisplaySearch(runningText_);
    running_ = false;
    LogTrace(" Main Post Search");
  } else {
    BgndDisplayTask(-1);
  }
  const std::string& autosize = AutosizeAddWineColumns;
  if (CallUpOr(MainView.GridRowCount, 0, 2) >= 3 && (autosize == "N1" || autosize == "Y1" || autosize == "Y")) {
    GridAutoFitAllColumns(2);
    MainAddWineAutofitPending = false;
    // "N1" becomes "N", so it fits the columns once; "Y1" becomes "Y", which fits them after later
    // displays too.
    AutosizeAddWineColumns = StrUpperCase(autosize.substr(0, 1));
  }
  CursorResetWait();
  MainDisplaying = false;
  if (MainDisplayPending) {
    MainRequestDisplay();
    MainDisplayPending = false;
  }
}

}  // namespace drovel
