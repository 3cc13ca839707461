#pragma once
// The winery details and winemaker notes of the wine shown on the Bodrel
// page, displayed by the Bodrel grid's display task once the wine is
// picked: the bodrel's own details or the guide's (of the wine's country),
// the record's notes or the guide's, the winery's web and e-mail address
// and the consensus button.
#include <string>

namespace drovel {

// Run by the Bodrel grid's display task (BgndStartWineryDisplay, which
// clears the stop flag first); each step is skipped once BgndWineryStop is
// set.
void BgndDisplayBodrelWinery();
// Another wine is shown: its details are still to come.
void BgndResetWineryDetails();

}  // namespace drovel
