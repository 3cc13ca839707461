// Stand-ins for the storage routines that later work builds; each does
// nothing or reports that it is not available.
#include "bodrel/BodrelIO.h"
#include "common/PagesSlots.h"
#include "common/Slots.h"

namespace drovel {

void IOBodrelResetDropdownLists() {}
void IOBodrelAddToDropdowns(const std::string&, const TBodrel&) {}

void IOBodrelReadWineries() {}
// Until the value lists are kept, the Bodrel page reads its choices from
// the records.
void IOBodrelCreateDropdownLists() { CallUp(PagesSlots.MainBodrelPageFillDropdowns); }
void IOBodrelClipboardSave() {}
void IOBodrelClipboardEnd() {}
std::string IOBodrelGetWineryDetails(const std::string&, const TBodrel&) { return std::string(); }
void IOBodrelSetWineryDetails(const std::string&, const TBodrel&, const std::string&, bool) {}
void IOBodrelSaveWineries() { WineryDetailsChanged = false; }

}  // namespace drovel
