#pragma once
// The Search page ("Search for a Wine") and the pages' search buttons: the
// bodrel searched into the Bodrel grid, the guide of this country or of
// every country into the Add Wine grid.
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

// True while a bodrel search started from the Search page runs.
inline bool MainBodrelSearchRunning = false;
// The Add Wine grid's headings of a search over every country.
constexpr const char* AllCountriesGridHeadings = ",Vintage,Peak,Merit,Value,Winery,Label,Variety,Region,Country";

void MainSearchNeedText();
// The four buttons of the Search page enabled or disabled together.
void MainSearchButtonsEnable(bool enable);
// An empty search box, the buttons enabled and the Search page shown.
void MainSearchPageReset();
// The codes of the guides an all-countries search looks in: the current
// country's first, then every other listed one; for a barcode only those
// whose barcode list holds it.
TStrList MainSearchCountries(const std::string& text);
// True when a record of the open bodrel holds the code among its barcodes
// or its bottles' tags (leading zeros ignored).
bool MainBodrelHoldsCode(const std::string& code);

}  // namespace drovel
