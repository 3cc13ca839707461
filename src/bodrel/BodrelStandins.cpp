// Stand-ins for the storage routines that later work builds; each does
// nothing or reports that it is not available.
#include "bodrel/BodrelIO.h"

namespace drovel {

void IOBodrelReadWineries() {}
std::string IOBodrelGetWineryDetails(const std::string&, const TBodrel&) { return std::string(); }
void IOBodrelSetWineryDetails(const std::string&, const TBodrel&, const std::string&, bool) {}
void IOBodrelSaveWineries() { WineryDetailsChanged = false; }

}  // namespace drovel
