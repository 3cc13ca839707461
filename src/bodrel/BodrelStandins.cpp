// Stand-ins for the storage routines that later work builds; each does
// nothing, and the open reports that bodrels cannot be opened yet.
#include "BodrelIO.h"

#include "Logger.h"

namespace drovel {

bool BodrelUserOpenBodrel(const std::string& file) {
  if (!file.empty()) LogTrace("BodrelUserOpenBodrel: opening bodrels is not available: " + file);
  return false;
}
void IOBodrelReadWineries() {}
void IOBodrelCreateDropdownLists() {}
void IOBodrelTick() {}
void IOBodrelAutosaveTick() {}
void IOBodrelClipboardSave() {}
void IOBodrelCloseAtExit() {}
void IOBodrelDeleteLock() {}

}  // namespace drovel
