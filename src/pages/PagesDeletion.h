#pragma once
// Records leaving the open bodrel: the selected rows of the Bodrel grid,
// an empty shown record, every record without bottles; a field cleared in
// every record, and the bodrel's history started again. Every deletion
// clears the undo step.
#include <string>

namespace drovel {

// The Bodrel grid's "Delete This Record" (or "Delete Selected Records").
void PagesDeleteRecordClick();
// The selected rows' records, from the highest number down.
void MainDeleteSelectedRecords();
// Record n: the rules hear "Deleted" while it is still there, then it goes
// when it still holds that wine.
void MainDeleteRecord(int n, bool redisplay);
// The shown record, which has no bottles left, offered for deletion; true
// when it went.
bool MainOfferDeleteEmptyRecord();
// Every record without bottles removed, after a CSV backup, the rest
// sorted by stock.
void MainRemoveZeroStock();
// The Bodrel menu's "Remove Entries With Zero Stock".
void PagesRemoveZeroStockClick();
// The field emptied in every record that has a value in it, after asking.
void MainClearFieldInAllRecords(int field, const std::string& name, const std::string& what);
// A new, empty transaction log for the open bodrel, after asking.
void MainClearBodrelHistory();

}  // namespace drovel
