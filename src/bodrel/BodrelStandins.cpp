// Stand-ins for the storage routines that later work builds; each does
// nothing or reports that it is not available.
#include "BodrelIO.h"

#include "Logger.h"

namespace drovel {

bool BodrelUserOpenBodrel(const std::string& file) {
  if (!file.empty()) LogTrace("BodrelUserOpenBodrel: opening bodrels is not available: " + file);
  return false;
}

// Only the bodrel that is open already counts as open.
bool IOBodrelEnsureOpen(const std::string& file, TBodrel&, bool) {
  TBodrelTrace trace;
  BodrelOpenFailed = false;
  if (BodrelOpenGuard) return true;
  if (BodrelIsOpen && IOBodrelFullName(file) == OpenBodrelFile) return true;
  BodrelOpenFailed = true;
  return false;
}

void IOBodrelResetRackCaches() {}

bool IOBodrelSave(bool) {
  LogTrace("IOBodrelSave: saving is not available");
  return false;
}
void IOBodrelClose() {}

void IOBodrelReadWineries() {}
void IOBodrelCreateDropdownLists() {}
void IOBodrelTick() {}
void IOBodrelAutosaveTick() {}
void IOBodrelClipboardSave() {}
void IOBodrelCloseAtExit() {}
std::string IOBodrelGetWineryDetails(const std::string&, const TBodrel&) { return std::string(); }
void IOBodrelCheckCorruption() {}

}  // namespace drovel
