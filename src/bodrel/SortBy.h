#pragma once
// Sort descriptions: a string list whose item 0 is the apply mode
// ("Always", empty for now, "On startup or opening a bodrel") and whose
// items 1..12 are six pairs of a field name and "Up" or "Down". The dialog
// "Sort By Multiple Fields" edits one; DoSortByApply (BodrelIO.h) sorts the
// open bodrel by it.
#include <string>

#include "bodrel/BodrelSort.h"
#include "common/CommonTypes.h"

namespace drovel {

// Item n of the description; "Up" reads as empty.
std::string DoSortByListItem(int n, const TStrList& description);
// The direction letters and field IDs of a description (unknown names -1).
void DoSortByKeys(const TStrList& description, std::string& letters, TSortFields& keys);
// Runs the dialog on the description; true on OK (the description is then
// rebuilt, and without a title the open bodrel is sorted by SortByList).
bool DoSortByDialog(const std::string& title, TStrList& description);
// The same under the main window's command guard; false when it is held.
bool DoSortByDialogGuarded(const std::string& title, TStrList& description);
// Readable text of entry n of the re-sort list: "Winery (Up), Stock (Down)".
std::string DoSortByDescription(int n);
// The dialog's Help button: the help page on sorting.
void DoSortByHelp();

}  // namespace drovel
