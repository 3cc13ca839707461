#pragma once
// The shopping list (the "Wine Clipboard" of the menus): wines collected
// from the Bodrel grid's selection or the Add Wine page, viewed on the
// Bodrel page while clipboard mode is on.
#include "bodrel/ListBodrel.h"

namespace drovel {

// The records of the selected Bodrel grid rows, in selection order, read
// from the open bodrel.
void MainSelectedRecordsToList(TListBodrel& list);
// Switches the Bodrel page to the shopping list until "View, Bodrel".
void MainViewShoppingList();

}  // namespace drovel
