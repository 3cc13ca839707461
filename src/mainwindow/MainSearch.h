#pragma once
// The searches of the search boxes: the Add Wine page's box and the Search
// page's "Search This Country" search the guide of the user's country into
// the Add Wine grid, the Bodrel page's box the open bodrel into the Bodrel
// grid. A search asked for while another runs stops that one and runs
// after it.
#include <string>

namespace drovel {

class TWineGrid;

void MainSearchGuide(const std::string& query);
// The search of a box's text into a wine grid (the guide, or with bodrel
// the open bodrel); the number of hits. The display tasks call it.
// allFields searches every field of the bodrel's wines, not only their names.
int MainSearchIntoGrid(const std::string& text, bool bodrel, TWineGrid* grid, bool allFields = false);
// The alternate bodrel searched with a box's text, its hits added to the
// grid in the alternate colour; the number of hits.
int MainSearchAlternateIntoGrid(const std::string& text, TWineGrid* grid);

}  // namespace drovel
