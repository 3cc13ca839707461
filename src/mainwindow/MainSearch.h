#pragma once
// The search boxes: the Add Wine page's box and the Search page's "Search
// This Country" search the guide of the user's country into the Add Wine
// grid, the Bodrel page's box the open bodrel into the Bodrel grid. A
// search asked for while another runs stops that one and runs after it.
#include <string>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"

namespace drovel {

inline const std::string AddWineGridName = "StringGridAddWineWines";
inline const std::string BodrelGridName = "StringGridBodrelWines";

void MainSearchGuide(const std::string& query);
void MainSearchBodrel(const std::string& query, bool allFields);
// The Search page's "Search This Country": the Add Wine page shows the
// hits.
void MainSearchThisCountry(const std::string& query);

// Until the grids show their own columns: the one row a hit gets
// (vintage, peak, merit, value, winery, label, variety, region) and its
// headings.
TStrList MainSearchRowHeadings();
TStrList MainSearchRowCells(const TBodrel& record);

}  // namespace drovel
