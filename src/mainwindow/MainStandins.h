#pragma once
// Main-window routines whose work arrives with later parts of the window
// (layout and command state, background grid display). Until then each
// does the least that keeps the window consistent.

namespace drovel {

void MainShowAllFeatures();
void MainBgndResize();
void MainRefreshControls();
// Re-arms a display that was asked for while another ran.
void MainBgndDisplayIfPending();
// The Bodrel page's search, run by the scheduler.
void BgndBodrelSearch();
// The page number of a top-level tab.
int MainTabToPage(int tabIndex);

}  // namespace drovel
