#pragma once
// The display tasks of the wine grids, run by the tick scheduler a few
// ticks after a request: the Bodrel grid from the open bodrel by the
// Bodrel page's filter, the Add Wine grid from the guide, the Bodrel
// search box, and the autofit settings of both grids.
#include <functional>
#include <string>

#include "bodrel/TListRecordClass.h"
#include "common/DrovelTypes.h"
#include "common/RulesSlots.h"
#include "mainwindow/WineGrid.h"

namespace drovel {

inline bool MainBodrelAutofitPending = true;
// The shown Bodrel wine's winery details are on the page (the running
// flag, MainWineryDisplayRunning, is the command state's).
inline bool MainWineryShown = false;
// Makes a running winery display skip its remaining steps; set when the
// program ends.
inline bool BgndWineryStop = false;
inline bool MainRelayoutPending = true;
// The labels of the guide wines that match the Add Wine filter.
inline TStrList BgndHitLabels;

// A Bodrel grid fill cut by a display request goes on at the next display
// of the same wines (same filter, bodrel lines and columns, the grid as
// the fill left it) from the first wine it had not shown, keeping its rows.
// The clear commands reset it, so that their fill starts afresh.
inline bool BgndFillContinues = false;
inline int BgndFillNextRecord = 0;
void BgndResetFillContinuation();

// Addresses asked of the browser while a display runs (a click served
// inside a fill) wait until it has ended: at most three, the oldest going
// first. Showing a page without a winery site drops them, so that a site
// asked for the wine shown before never opens over the new one.
constexpr size_t BgndBrowserRequestLimit = 3;
inline TStrList BgndBrowserRequests;
// True when the address was kept for later, because a display runs.
bool MainBgndQueueBrowserRequest(const std::string& address);
// Opens the kept addresses once no display runs (the tick calls it).
void MainBgndServeBrowserRequests();
// Forgets the kept addresses; when there were any, serves the window twice.
void MainBgndClearRequests();

// One display of a page's grid (-1 the current page); the wines shown.
int BgndDisplayTask(int page);
int BgndDisplayBodrelGrid();
// From the guide, eachMatch sees every guide wine listed.
int BgndBodrelDisplayWines(const std::string& file, TBodrel& record, const TWineFilter& filter, int start,
                           bool fromGuide, const std::string& columnList, int limit, TWineGrid* grid,
                           const TSearchCallback& eachMatch = {});
int BgndDisplayRefWines(int limit);
// Adds a guide match's label to BgndHitLabels unless it is there.
void BgndCollectLabel(const TBodrel& match);
// The Bodrel search box's search (true while it runs).
inline bool BgndBodrelSearchRunning = false;
void BgndBodrelSearch();
// The Add Wine search box's fill.
void BgndDisplaySearch(const std::string& text);
// The Bodrel page's search command: searches the open bodrel into the grid
// and shows a single hit of a barcode or tag; the number of hits.
int IOBodrelSearchBodrelAndDisplay(const std::string& text, int flags, TWineGrid* grid);
void MainBgndDisplayIfPending();
// The fields of the record (its line's items) that hold the text; with
// "Select Partially Entered Tags" "Y" a field containing it counts, else
// only an equal one. The field is the one counted when exactly one did.
int BgndFindInRecord(const std::string& text, TListRecord& record, std::string& field);
// Shows the wine of the first Bodrel grid row when its tag is the page
// filter's (armed as a deferred call).
void BgndShowSingleTagHit();
// Autofit of a grid's columns by its setting ("Y", "Y1", "N1", "N", "-").
void BgndAutofitBodrelGrid();

// The wine pages' part of the display tasks is reached through PagesSlots
// (BgndShowBodrelRow, BgndStartWineryDisplay, BgndLookUpAddWineRow,
// BgndAddWineDisplayFromGrid, BgndAddWineGuideLinks, BgndSetAddWineLabelChoices).

}  // namespace drovel
