// Stand-ins for the storage routines that later work builds; each does
// nothing or reports that it is not available.
#include "BodrelIO.h"

#include "Logger.h"

namespace drovel {

bool IOBodrelSave(bool) {
  LogTrace("IOBodrelSave: saving is not available");
  return false;
}
void IOBodrelClose() {}
std::string IOBodrelTagListFileName(const std::string&) { return std::string(); }
void LogConvertOldFormat(const std::string&) {}
void LogOpenLogfile(const std::string&) {}
void LogPruneOldEntries(const std::string&) {}
void IOBodrelResetDropdownLists() {}
void IOBodrelAddToDropdowns(const std::string&, const TBodrel&) {}
void IOBodrelSortPositionsClear() {}
void DoSortByApply(const std::string&, const TStrList&) {}

void IOBodrelReadWineries() {}
void IOBodrelCreateDropdownLists() {}
void IOBodrelTick() {}
void IOBodrelAutosaveTick() {}
void IOBodrelClipboardSave() {}
void IOBodrelClipboardEnd() {}
void IOBodrelCloseAtExit() {}
std::string IOBodrelGetWineryDetails(const std::string&, const TBodrel&) { return std::string(); }

}  // namespace drovel
