#pragma once
// Starting over on a wine page: the Clear button empties the current page,
// the button beside it keeps the winery and country, and the Add Wine page
// resets its wine after every add.
namespace drovel {

// The Add Wine record becomes a new wine: one bottle, twelve per case,
// bought today, the user fields' defaults; the page shows it.
void MainClearAddWineFields();
// The Add Wine page cleared for a new wine, its grid back to its headings.
void ClearAll();
void AddWineClearFields();
// The Bodrel page cleared but for its winery and country.
void ClearSome();
// The Add Wine page cleared but for its winery, region and country.
void MainClearForSearch();
void MainQueueClearForSearch();
// The current page reset for a new search: the Search page emptied, or the
// Bodrel or Add Wine page cleared with its search tab shown and its search
// box emptied; the next grid fill starts afresh.
void MainResetCurrentPage();
// The window's pages-changed callback: the page change, then the window
// served on any page but the Search page.
void MainPagesChangedHook();
void MainShowBodrelSearchTab();
void MainShowAddWineSearchTab();
// The two tool-bar buttons.
void PagesClearAllClick();
void PagesClearMostClick();
// Steps the region format and tells the user; the reminder's answer.
bool MainCycleRegionDisplay();

}  // namespace drovel
